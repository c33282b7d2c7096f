// The load tool's store.

#include "lobby_load_store.h"

#include "lobby/lobby_password.h"
#include "lobby/lobby_store.h"
#include "lobby/sqlite_database.h"
#include "maths/md5.h"

namespace
{
constexpr unsigned long LOWEST_HASH_COST = 1;

// Each statement's rows, prefixed with its table's name.
const std::vector<std::pair<const char*, const char*>>& DumpStatements()
{
    static const std::vector<std::pair<const char*, const char*>> statements = {
        {"users", "SELECT username, idletime, type, status FROM \"users\" ORDER BY username"},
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

void LobbyLoadStore::MakeUsers(const std::string& path, int count)
{
    CSqliteDatabase database(path);
    CLobbyStore store(database, CLobbyStore::DEFAULT_GAME);
    store.CreateSchema();
    database.Query("BEGIN");
    for (int i = 0; i < count; ++i)
    {
        const std::string name = "load" + std::to_string(i);
        store.AddUser(name, LobbyPassword::Hash(MD5::HexDigestOf("pw" + std::to_string(i)), LOWEST_HASH_COST),
                      "normal");
        database.Query("INSERT INTO \"conclave_users\" (username) VALUES ($1)", {name});
    }
    database.Query("COMMIT");
}

std::vector<std::string> LobbyLoadStore::Dump(const std::string& path)
{
    CSqliteDatabase database(path);
    std::vector<std::string> lines;
    for (const auto& [table, statement] : DumpStatements())
    {
        const CQueryResult rows = database.Query(statement);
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
