#pragma once
// Opens the lobby server's database: an SQLite file, or a PostgreSQL
// database on the configured host.

#include <memory>
#include <string>

class CSqlDatabase;

struct SLobbyDatabaseSettings
{
    bool m_Postgres = false;
    // The PostgreSQL host, user, password and database (empty: the server's
    // default for the user).
    std::string m_Address;
    std::string m_User;
    std::string m_Password;
    std::string m_Database;
    // A PostgreSQL connection string; set, it replaces the four above.
    std::string m_ConnectionInfo;
    std::string m_SqlitePath = "lobby.db";
};

// Throws CDatabaseException when the database cannot be opened.
std::unique_ptr<CSqlDatabase> OpenLobbyDatabase(const SLobbyDatabaseSettings& settings);
