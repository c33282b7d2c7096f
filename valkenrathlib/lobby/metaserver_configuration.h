#pragma once
// The lobby server's configuration, read from a data-script file: the
// channels it offers, the game whose tables it serves, its store and its
// network settings. The database login's user name and password are read but
// never written, and the password is never logged.

#include "files/version.h"
#include "lobby/lobby_database.h"
#include "lobby/metaserver_channel.h"
#include "persistence/persistent.h"

#include <string>
#include <string_view>
#include <vector>

class CMetaserverConfiguration : public CPersistent
{
public:
    static constexpr const char* DEFAULT_PASSWORD = "mobu47kel";
    static constexpr int DEFAULT_PORT = 1635;

    CMetaserverConfiguration();

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    // Reads the file at the real path; false when it cannot be read. Errors
    // inside it (a malformed or unknown token, an unclosed block, a value out
    // of its range, a file without settings) are logged with their line and
    // token, kept in GetErrors, and reading goes on.
    bool ReadFile(const std::string& path);
    // "<file> line <n>: <key>: <what is wrong>", one for each error.
    const std::vector<std::string>& GetErrors() const { return m_Errors; }

    bool UsesPostgres() const { return m_Backend == "postgresql"; }
    // The SQLite file: the database setting, beside the configuration file
    // when it is a relative path.
    std::string GetSqlitePath() const;
    SLobbyDatabaseSettings GetDatabaseSettings() const;

    std::vector<CMetaserverChannel> m_Channels;
    std::string m_Name = "metaserver";
    // The database host.
    std::string m_Address = "localhost";
    std::string m_Game;
    std::string m_VersionText;
    int m_Port = DEFAULT_PORT;
    std::string m_User = "root";
    std::string m_Password = DEFAULT_PASSWORD;
    CVersion m_Version;
    // "sqlite" or "postgresql".
    std::string m_Backend = "sqlite";
    std::string m_Database = "lobby.db";
    // The address the server binds to; "localhost" binds to every address.
    std::string m_Listen = "localhost";
    int m_IdleTimeoutSeconds = 60;
    std::string m_MessageOfTheDay;
    // The most channels users may make with "/join".
    int m_ChannelLimit = 50;
    // A PostgreSQL connection string ("host=/tmp port=5433 dbname=lobby"),
    // used instead of address, user, password and database when set.
    std::string m_ConnectionInfo;
    // Connections one address may hold at once.
    int m_ConnectionsPerAddress = 16;
    // Seconds a connection may stay without a logged-in session.
    int m_LoginTimeoutSeconds = 30;

private:
    // Reads a whole number into the value, or records the error when it is
    // no number or out of [low, high].
    void ReadBounded(CReader& reader, int& value, int low, int high);
    // The key is the reader's current one unless given.
    void AddError(const CReader& reader, const std::string& what, std::string_view key = {});
    // The keys the keyword list lacks, by their text.
    bool ReadNamedMember(CReader& reader);

    std::string m_Folder;
    std::vector<std::string> m_Errors;
};
