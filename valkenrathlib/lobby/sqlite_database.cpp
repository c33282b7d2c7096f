// The SQLite lobby store.

#include "lobby/sqlite_database.h"

#include "platform/exception.h"

#include <sqlite3.h>

#include <memory>

namespace
{
[[noreturn]] void Fail(sqlite3* database, const std::string& statement)
{
    throw CDatabaseException(__FILE__, __LINE__,
                             std::string(database ? sqlite3_errmsg(database) : "no database") + " in: " + statement);
}

struct SStatementCloser
{
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
} // namespace

CSqliteDatabase::CSqliteDatabase(const std::string& path)
{
    if (sqlite3_open_v2(path.c_str(), &m_Database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    {
        // The message is copied into a string first, because SQLite's text belongs to the
        // connection that the next line closes. A failed open usually still yields a handle; it is
        // null only when memory for it ran out.
        const std::string message = m_Database ? sqlite3_errmsg(m_Database) : "out of memory";
        sqlite3_close(m_Database);
        m_Database = nullptr;
        throw CDatabaseException(__FILE__, __LINE__, "Cannot open " + path + ": " + message);
    }
    sqlite3_busy_timeout(m_Database, BUSY_TIMEOUT_MS);
    Query("PRAGMA journal_mode=WAL");
    // With the log, a commit waits for no disk flush; the store stays whole
    // after any crash, and only a power loss may take its last commits.
    // Every statement is its own commit and holds the server's loop.
    Query("PRAGMA synchronous=NORMAL");
}

CSqliteDatabase::~CSqliteDatabase() { sqlite3_close(m_Database); }

CQueryResult CSqliteDatabase::Query(const std::string& statement, const std::vector<CSqlValue>& values)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(m_Database, statement.c_str(), static_cast<int>(statement.size()), &raw, nullptr) !=
        SQLITE_OK)
        Fail(m_Database, statement);
    // Finalizes the statement on return and on throw alike; Fail has already read the error
    // message by the time unwinding gets here.
    const std::unique_ptr<sqlite3_stmt, SStatementCloser> prepared(raw);
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        // SQLite numbers "$1"-style names by first appearance, so in "b = $2 AND a = $1" the name
        // $2 has index 1. Looking the index up by name keeps values[0] with $1; a value whose name
        // the statement lacks is skipped.
        const std::string name = "$" + std::to_string(i + 1);
        const int index = sqlite3_bind_parameter_index(raw, name.c_str());
        if (index == 0)
            continue;
        const CSqlValue& value = values[i];
        const int bound = value.IsNumber() ? sqlite3_bind_int64(raw, index, value.GetNumber())
                                           : sqlite3_bind_text(raw, index, value.GetText().data(),
                                                               static_cast<int>(value.GetText().size()), SQLITE_TRANSIENT);
        if (bound != SQLITE_OK)
            Fail(m_Database, statement);
    }
    CQueryResult result;
    for (;;)
    {
        const int step = sqlite3_step(raw);
        if (step == SQLITE_DONE)
            return result;
        if (step != SQLITE_ROW)
            Fail(m_Database, statement);
        CQueryResult::CRow row;
        for (int column = 0; column < sqlite3_column_count(raw); ++column)
        {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, column));
            // The byte count is asked for after the text conversion and keeps embedded zero bytes.
            // An SQL NULL arrives as a null pointer and becomes an empty text, so callers cannot
            // tell the two apart.
            row.emplace_back(text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(raw, column)))
                                  : std::string());
        }
        result.AddRow(std::move(row));
    }
}
