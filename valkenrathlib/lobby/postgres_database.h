#pragma once
// The lobby store on a PostgreSQL server, one statement at a time in
// autocommit. A lost connection is made again: a statement that finds the
// connection broken reconnects once at once and runs again; while the
// server stays away, further attempts wait a back-off that doubles up to
// its longest, and statements in between fail at once, so that the server's
// loop never waits on a database that is down.

#include "lobby/sql_database.h"

#include <chrono>
#include <string>

struct pg_conn;

class CPostgresDatabase : public CSqlDatabase
{
public:
    using CClock = std::chrono::steady_clock;

    struct SSettings
    {
        std::string m_Host;
        std::string m_Port;
        std::string m_User;
        std::string m_Password;
        std::string m_Database;
        // A connection string ("host=... port=..."); set, it is used instead
        // of the fields above.
        std::string m_ConnectionInfo;
        // The first wait after a failed reconnect, and the longest.
        std::chrono::milliseconds m_FirstBackOff{250};
        std::chrono::milliseconds m_LongestBackOff{8000};
    };

    // Connects; throws CDatabaseException when it cannot.
    explicit CPostgresDatabase(const SSettings& settings);
    CPostgresDatabase(const CPostgresDatabase&) = delete;
    CPostgresDatabase& operator=(const CPostgresDatabase&) = delete;
    ~CPostgresDatabase() override;

    CQueryResult Query(const std::string& statement, const std::vector<CSqlValue>& values = {}) override;
    EDialect GetDialect() const override { return EDialect::POSTGRES; }

    bool IsConnected() const;
    // Connections made again since the first.
    int GetReconnectCount() const { return m_Reconnects; }

private:
    // A new connection; the error text when it fails.
    bool Connect(std::string& error);
    // Within the back-off, or when the new connection fails: throws.
    void Reconnect();
    CQueryResult Run(const std::string& statement, const std::vector<CSqlValue>& values, bool& connectionLost);

    SSettings m_Settings;
    pg_conn* m_Connection = nullptr;
    CClock::time_point m_NextAttempt{};
    std::chrono::milliseconds m_BackOff{0};
    int m_Reconnects = 0;
};
