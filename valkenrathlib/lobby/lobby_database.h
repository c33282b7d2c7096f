#pragma once
// Opens the lobby server's database: an SQLite file unless a database host
// is configured, PostgreSQL on that host otherwise (the configuration has no
// database name: the server's default for the user is taken).

#include <memory>
#include <string>

class CSqlDatabase;

struct SLobbyDatabaseSettings
{
    // The database host; empty for the SQLite file.
    std::string m_Address;
    std::string m_User;
    std::string m_Password;
    std::string m_SqlitePath = "lobby.db";
};

// Throws CDatabaseException when the database cannot be opened.
std::unique_ptr<CSqlDatabase> OpenLobbyDatabase(const SLobbyDatabaseSettings& settings);
