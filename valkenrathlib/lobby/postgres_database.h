#pragma once
// The lobby store on a PostgreSQL server, one statement at a time in
// autocommit.

#include "lobby/sql_database.h"

#include <string>

struct pg_conn;

class CPostgresDatabase : public CSqlDatabase
{
public:
    struct SSettings
    {
        std::string m_Host;
        std::string m_Port;
        std::string m_User;
        std::string m_Password;
        std::string m_Database;
    };

    // Connects; throws CDatabaseException when it cannot.
    explicit CPostgresDatabase(const SSettings& settings);
    CPostgresDatabase(const CPostgresDatabase&) = delete;
    CPostgresDatabase& operator=(const CPostgresDatabase&) = delete;
    ~CPostgresDatabase() override;

    CQueryResult Query(const std::string& statement, const std::vector<CSqlValue>& values = {}) override;
    EDialect GetDialect() const override { return EDialect::POSTGRES; }

private:
    pg_conn* m_Connection = nullptr;
};
