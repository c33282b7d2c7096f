// The PostgreSQL lobby store.

#include "lobby/postgres_database.h"

#include "platform/exception.h"
#include "platform/log.h"

#include <libpq-fe.h>

#include <algorithm>
#include <memory>

namespace
{
struct SResultClearer
{
    void operator()(PGresult* result) const { PQclear(result); }
};

// Seconds a connection attempt waits for the server at most: the server's
// loop waits with it.
constexpr const char* CONNECT_TIMEOUT_SECONDS = "3";
} // namespace

CPostgresDatabase::CPostgresDatabase(const SSettings& settings) : m_Settings(settings)
{
    std::string error;
    if (!Connect(error))
        throw CDatabaseException(__FILE__, __LINE__, "Cannot connect to the lobby store: " + error);
}

CPostgresDatabase::~CPostgresDatabase() { PQfinish(m_Connection); }

bool CPostgresDatabase::Connect(std::string& error)
{
    PQfinish(m_Connection);
    // The lobby's texts are Windows-1252 bytes; the server converts them to
    // its own encoding and back. With a connection string, its own words
    // come first and the encoding and time-out are added to them.
    const SSettings& s = m_Settings;
    const bool byText = !s.m_ConnectionInfo.empty();
    const char* keys[] = {"dbname", "host", "port", "user", "password", "connect_timeout", "client_encoding", nullptr};
    const char* values[] = {byText ? s.m_ConnectionInfo.c_str() : s.m_Database.c_str(),
                            byText ? nullptr : s.m_Host.c_str(),
                            byText ? nullptr : s.m_Port.c_str(),
                            byText ? nullptr : s.m_User.c_str(),
                            byText ? nullptr : s.m_Password.c_str(),
                            CONNECT_TIMEOUT_SECONDS,
                            "WIN1252",
                            nullptr};
    m_Connection = PQconnectdbParams(keys, values, byText ? 1 : 0);
    if (PQstatus(m_Connection) == CONNECTION_OK)
    {
        // The server's notices ("drop cascades to ...") are no errors.
        PQsetNoticeProcessor(m_Connection, [](void*, const char*) {}, nullptr);
        return true;
    }
    error = PQerrorMessage(m_Connection);
    PQfinish(m_Connection);
    m_Connection = nullptr;
    return false;
}

bool CPostgresDatabase::IsConnected() const
{
    return m_Connection != nullptr && PQstatus(m_Connection) == CONNECTION_OK;
}

void CPostgresDatabase::Reconnect()
{
    const CClock::time_point now = CClock::now();
    if (now < m_NextAttempt)
        throw CDatabaseException(__FILE__, __LINE__, "The lobby store is away; the next attempt to reach it is due");
    std::string error;
    if (Connect(error))
    {
        ++m_Reconnects;
        m_BackOff = std::chrono::milliseconds(0);
        LOG(LOG_CATEGORY_METASERVER) << "Reconnected to the lobby store" << std::endl;
        return;
    }
    m_BackOff = m_BackOff.count() == 0 ? m_Settings.m_FirstBackOff : std::min(m_BackOff * 2, m_Settings.m_LongestBackOff);
    m_NextAttempt = now + m_BackOff;
    LOG(LOG_CATEGORY_METASERVER) << "The lobby store is away (next attempt in " << m_BackOff.count()
                                 << " ms): " << error << std::flush;
    throw CDatabaseException(__FILE__, __LINE__, "Cannot reach the lobby store: " + error);
}

CQueryResult CPostgresDatabase::Query(const std::string& statement, const std::vector<CSqlValue>& values)
{
    // A broken connection found before the statement went out: once made
    // again, the statement runs as if nothing had happened.
    if (!IsConnected())
        Reconnect();
    bool connectionLost = false;
    try
    {
        return Run(statement, values, connectionLost);
    }
    catch (const CDatabaseException&)
    {
        if (!connectionLost)
            throw;
    }
    // The server went away since the last statement (a restart): the
    // statement failed on the dead connection and never reached the new
    // server, so it runs once more on a new connection.
    m_NextAttempt = CClock::time_point{};
    Reconnect();
    return Run(statement, values, connectionLost);
}

CQueryResult CPostgresDatabase::Run(const std::string& statement, const std::vector<CSqlValue>& values,
                                    bool& connectionLost)
{
    std::vector<const char*> texts;
    for (const CSqlValue& value : values)
        texts.push_back(value.GetText().c_str());
    const std::unique_ptr<PGresult, SResultClearer> answer(PQexecParams(
        m_Connection, statement.c_str(), static_cast<int>(texts.size()), nullptr, texts.data(), nullptr, nullptr, 0));
    const ExecStatusType status = PQresultStatus(answer.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    {
        connectionLost = PQstatus(m_Connection) != CONNECTION_OK;
        throw CDatabaseException(__FILE__, __LINE__, std::string(PQerrorMessage(m_Connection)) + " in: " + statement);
    }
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
