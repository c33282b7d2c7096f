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
    // inside it are logged with their line and token, and reading goes on.
    bool ReadFile(const std::string& path);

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

private:
    std::string m_Folder;
};
