// The choice of the lobby server's database.

#include "lobby/lobby_database.h"

#include "lobby/postgres_database.h"
#include "lobby/sqlite_database.h"

// Picks the database by m_Postgres and hands its ownership to the caller: SQLite, the default,
// takes only m_SqlitePath, while PostgreSQL gets the other five values copied field by field and
// ignores that path.
std::unique_ptr<CSqlDatabase> OpenLobbyDatabase(const SLobbyDatabaseSettings& settings)
{
    if (!settings.m_Postgres)
        return std::make_unique<CSqliteDatabase>(settings.m_SqlitePath);
    CPostgresDatabase::SSettings postgres;
    postgres.m_Host = settings.m_Address;
    postgres.m_User = settings.m_User;
    postgres.m_Password = settings.m_Password;
    postgres.m_Database = settings.m_Database;
    postgres.m_ConnectionInfo = settings.m_ConnectionInfo;
    return std::make_unique<CPostgresDatabase>(postgres);
}
