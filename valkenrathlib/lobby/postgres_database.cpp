// The PostgreSQL lobby store.

#include "lobby/postgres_database.h"

#include "platform/exception.h"

#include <libpq-fe.h>

#include <memory>

namespace
{
struct SResultClearer
{
    void operator()(PGresult* result) const { PQclear(result); }
};
} // namespace

CPostgresDatabase::CPostgresDatabase(const SSettings& settings)
{
    // The lobby's texts are Windows-1252 bytes; the server converts them to
    // its own encoding and back.
    const char* keys[] = {"host", "port", "user", "password", "dbname", "connect_timeout", "client_encoding", nullptr};
    const char* values[] = {settings.m_Host.c_str(),     settings.m_Port.c_str(),     settings.m_User.c_str(),
                            settings.m_Password.c_str(), settings.m_Database.c_str(), "10",
                            "WIN1252",                   nullptr};
    m_Connection = PQconnectdbParams(keys, values, 0);
    if (PQstatus(m_Connection) != CONNECTION_OK)
    {
        const std::string message = PQerrorMessage(m_Connection);
        PQfinish(m_Connection);
        m_Connection = nullptr;
        throw CDatabaseException(__FILE__, __LINE__, "Cannot connect to the lobby store: " + message);
    }
}

CPostgresDatabase::~CPostgresDatabase() { PQfinish(m_Connection); }

CQueryResult CPostgresDatabase::Query(const std::string& statement, const std::vector<CSqlValue>& values)
{
    std::vector<const char*> texts;
    for (const CSqlValue& value : values)
        texts.push_back(value.GetText().c_str());
    const std::unique_ptr<PGresult, SResultClearer> answer(PQexecParams(
        m_Connection, statement.c_str(), static_cast<int>(texts.size()), nullptr, texts.data(), nullptr, nullptr, 0));
    const ExecStatusType status = PQresultStatus(answer.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw CDatabaseException(__FILE__, __LINE__, std::string(PQerrorMessage(m_Connection)) + " in: " + statement);
    CQueryResult result;
    for (int row = 0; row < PQntuples(answer.get()); ++row)
    {
        CQueryResult::CRow fields;
        for (int column = 0; column < PQnfields(answer.get()); ++column)
            fields.emplace_back(PQgetvalue(answer.get(), row, column),
                                static_cast<std::size_t>(PQgetlength(answer.get(), row, column)));
        result.AddRow(std::move(fields));
    }
    return result;
}
