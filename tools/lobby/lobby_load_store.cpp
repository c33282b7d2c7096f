// The load tool's store.

#include "lobby_load_store.h"

#include "lobby/lobby_password.h"
#include "lobby/lobby_store.h"
#include "lobby/postgres_database.h"
#include "lobby/sqlite_database.h"
#include "maths/md5.h"

namespace
{
constexpr unsigned long LOWEST_HASH_COST = 1;

// Each statement's rows, prefixed with its table's name.
const std::vector<std::pair<const char*, const char*>>& DumpStatements()
{
    static const std::vector<std::pair<const char*, const char*>> statements = {
        {"users", "SELECT username, type, status FROM \"users\" ORDER BY username"},
        {"logins", "SELECT username, loggedin FROM \"conclave_users\" ORDER BY username"},
        {"games", "SELECT creator, name, status, ladder, password, type FROM \"created_conclave_games\""
                  " ORDER BY creator, name, status"},
        {"stored", "SELECT g.creator, s.games FROM \"conclave_stored_games\" s LEFT JOIN \"created_conclave_games\" g"
                   " ON g.id = s.id ORDER BY 1, 2"},
        {"players", "SELECT u.username, g.creator FROM \"users_in_conclavegames\" p JOIN \"users\" u"
                    " ON u.id = p.\"user\" LEFT JOIN \"created_conclave_games\" g ON g.id = p.game ORDER BY 1, 2"},
        {"ladder", "SELECT u.username, l.started, l.finnished, l.won, l.lost, l.draw, l.score FROM \"conclave_ladder\" l"
                   " JOIN \"users\" u ON u.id = l.\"user\" ORDER BY 1"},
    };
    return statements;
}
} // namespace

std::string SLoadStore::GetServerInfo() const
{
    return m_PostgresInfo + " options='-c search_path=" + m_Schema + "'";
}

std::unique_ptr<CSqlDatabase> LobbyLoadStore::Open(const SLoadStore& store)
{
    if (!store.IsPostgres())
        return std::make_unique<CSqliteDatabase>(store.m_SqlitePath);
    CPostgresDatabase::SSettings settings;
    settings.m_ConnectionInfo = store.GetServerInfo();
    return std::make_unique<CPostgresDatabase>(settings);
}

void LobbyLoadStore::MakeUsers(const SLoadStore& where, int count, bool firstIsAdministrator)
{
    if (where.IsPostgres())
    {
        CPostgresDatabase::SSettings settings;
        settings.m_ConnectionInfo = where.m_PostgresInfo;
        CPostgresDatabase(settings).Query("CREATE SCHEMA \"" + where.m_Schema + "\"");
    }
    const std::unique_ptr<CSqlDatabase> database = Open(where);
    CLobbyStore store(*database, CLobbyStore::DEFAULT_GAME);
    store.CreateSchema();
    database->Query("BEGIN");
    for (int i = 0; i < count; ++i)
    {
        const std::string name = "load" + std::to_string(i);
        store.AddUser(name, LobbyPassword::Hash(MD5::HexDigestOf("pw" + std::to_string(i)), LOWEST_HASH_COST),
                      i == 0 && firstIsAdministrator ? "admin" : "normal");
        database->Query("INSERT INTO \"conclave_users\" (username) VALUES ($1)", {name});
    }
    database->Query("COMMIT");
}

void LobbyLoadStore::Drop(const SLoadStore& where)
{
    if (!where.IsPostgres())
        return;
    CPostgresDatabase::SSettings settings;
    settings.m_ConnectionInfo = where.m_PostgresInfo;
    CPostgresDatabase(settings).Query("DROP SCHEMA IF EXISTS \"" + where.m_Schema + "\" CASCADE");
}

std::vector<std::string> LobbyLoadStore::Dump(const SLoadStore& where)
{
    const std::unique_ptr<CSqlDatabase> database = Open(where);
    std::vector<std::string> lines;
    for (const auto& [table, statement] : DumpStatements())
    {
        const CQueryResult rows = database->Query(statement);
        for (const auto& row : rows.GetRows())
        {
            std::string line = table;
            for (const std::string& field : row)
                line += " " + field;
            lines.push_back(line);
        }
    }
    return lines;
}
