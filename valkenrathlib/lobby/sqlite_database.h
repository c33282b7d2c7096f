#pragma once
// The lobby store in one SQLite file, written ahead in a log (WAL) and
// waiting a while for a busy file.

#include "lobby/sql_database.h"

#include <string>

struct sqlite3;

class CSqliteDatabase : public CSqlDatabase
{
public:
    static constexpr int BUSY_TIMEOUT_MS = 5000;

    // Opens or makes the file; throws CDatabaseException when it cannot.
    explicit CSqliteDatabase(const std::string& path);
    CSqliteDatabase(const CSqliteDatabase&) = delete;
    CSqliteDatabase& operator=(const CSqliteDatabase&) = delete;
    ~CSqliteDatabase() override;

    CQueryResult Query(const std::string& statement, const std::vector<CSqlValue>& values = {}) override;
    EDialect GetDialect() const override { return EDialect::SQLITE; }

private:
    sqlite3* m_Database = nullptr;
};
