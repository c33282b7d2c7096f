// The lobby server's loop.

#include "lobby/metaserver_loop.h"

#include "lobby/lobby_command.h"
#include "lobby/lobby_commands.h"
#include "lobby/lobby_store.h"
#include "lobby/metaserver_application.h"
#include "net/net_message.h"
#include "net/session.h"
#include "net/session_endpoint.h"
#include "platform/exception.h"
#include "platform/log.h"

#include <algorithm>
#include <deque>
#include <ostream>
#include <unordered_set>

namespace
{
// Idle sessions are looked for this often, not on every turn: the walk
// over thousands of sessions would be most of an idle turn.
constexpr std::chrono::milliseconds IDLE_CHECK_INTERVAL{100};
// The longest wait for network events: an idle server sleeps in it, and the
// finished login checks are taken at most this late.
constexpr int SERVICE_TIMEOUT_MS = 10;

// Tells whether a command type belongs to the lobby, by a linear search of the registered tokens.
bool IsLobbyToken(int token)
{
    const std::vector<int>& tokens = GetLobbyCommandTypeTokens();
    return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
}
} // namespace

CMetaserverLoop::CMetaserverLoop(CMetaserverApplication& application, const std::string& listen, int port,
                                 const CVersion& version)
    : m_Application(application)
{
    // The prototypes are registered before the session exists, so they are in place when the first
    // packet has to be read.
    RegisterLobbyCommandPrototypes();
    m_Session = std::make_unique<CSession>(METASERVER_SESSION_NAME, listen, CSessionConfiguration::MODE_META_SERVER,
                                           port, 0, 0, 0, version);
    SetServiceTimeout(SERVICE_TIMEOUT_MS);
}

CMetaserverLoop::~CMetaserverLoop()
{
    // The logouts need the session, so they run before the members are destroyed. The endpoint
    // then gets one last update.
    m_Application.LogoutEveryone();
    m_Session->GetEndpoint().Update(false);
}

bool CMetaserverLoop::HasFailed() const
{
    return m_Session->GetState() == CSession::STATE_FAILED;
}

void CMetaserverLoop::SetServiceTimeout(int milliseconds)
{
    m_Session->GetEndpoint().SetServiceTimeout(milliseconds);
}

void CMetaserverLoop::Turn()
{
    m_Session->Update();
    const auto start = std::chrono::steady_clock::now();
    std::deque<SReceivedCommand>& requests = m_Session->GetEndpoint().GetReceivedRequests();
    while (!requests.empty())
    {
        // The request is taken out of the queue before it runs, so one that throws is not met
        // again, and a change to the queue meanwhile cannot touch it.
        const SReceivedCommand received = std::move(requests.front());
        requests.pop_front();
        RunRequest(received);
    }
    // Lost connections are dealt with after the queue, so requests received before the drop still
    // run.
    m_Application.EndLostSessions(m_Session->TakeLostMachines());
    const auto now = CMetaserverApplication::CClock::now();
    // With a check at 0 ms, a turn at 60 ms skips this and one at 110 ms checks again and restarts
    // the interval.
    if (now - m_LastIdleCheck >= IDLE_CHECK_INTERVAL)
    {
        m_LastIdleCheck = now;
        m_Application.EndIdleSessions(now);
        EndConnectionsWithoutLogin(now);
    }
    m_Application.ApplyFinishedLogins();
    m_Application.RateLadderGames();
    RecordTurn(std::chrono::steady_clock::now() - start);
}

void CMetaserverLoop::EndConnectionsWithoutLogin(std::chrono::steady_clock::time_point now)
{
    // The map is built anew on each check. Machines that have logged in or gone away are not
    // carried over, so their waiting time starts afresh if they turn up without a login again.
    std::map<int, std::chrono::steady_clock::time_point> waiting;
    const std::unordered_set<int> checking = m_Application.GetMachinesWithPendingLogins();
    for (const int machineId : m_Session->GetMachineIds())
    {
        // The server's own machine is in the list too and must not be sent away.
        if (machineId == m_Session->GetMachineId() || m_Application.FindUserOfMachine(machineId) != nullptr ||
            checking.count(machineId) != 0)
            continue;
        const auto found = m_WithoutLogin.find(machineId);
        // A machine seen for the first time starts waiting now. With a time-out of 30 s, for
        // example, it is kept at 29.9 s and sent away at the first check from 30 s on.
        const auto since = found == m_WithoutLogin.end() ? now : found->second;
        if (now - since < m_Application.GetLoginTimeout())
        {
            waiting.emplace(machineId, since);
            continue;
        }
        LOG(LOG_CATEGORY_METASERVER) << "Machine " << machineId << " did not log in: sent away" << std::endl;
        m_Session->GetEndpoint().KickMachine(machineId);
    }
    m_WithoutLogin = std::move(waiting);
}

void CMetaserverLoop::RecordTurn(std::chrono::steady_clock::duration work)
{
    // Fractions are cut off, so 1999 ns counts as 1. Turns of equal length share one entry, which
    // keeps the map smaller than a list of turns.
    const std::int64_t micro = std::chrono::duration_cast<std::chrono::microseconds>(work).count();
    ++m_TurnMicroseconds[micro];
    ++m_Turns;
    m_LongestTurn = std::max(m_LongestTurn, micro);
}

void CMetaserverLoop::PrintStatistics(std::ostream& out) const
{
    for (const auto& [type, count] : m_Counts)
        out << "requests " << type << " " << count.m_Requests << " statements " << count.m_Statements << "\n";
    std::int64_t median = 0;
    std::uint64_t seen = 0;
    // The map is sorted by length, so the first entry that brings the count to half of the turns
    // is the median. Turns of 3, 3, 8 and 20 give 3, as 2 * 2 >= 4. Without turns it stays 0.
    for (const auto& [micro, turns] : m_TurnMicroseconds)
    {
        seen += turns;
        median = micro;
        if (seen * 2 >= m_Turns)
            break;
    }
    out << "failed requests " << m_FailedRequests << "\n";
    out << "turns " << m_Turns << " median_us " << median << " longest_us " << m_LongestTurn << std::endl;
}

void CMetaserverLoop::RunRequest(const SReceivedCommand& received)
{
    std::unique_ptr<CCommand> command =
        ReadCommandPacket(received.m_Payload.GetData(), received.m_Payload.GetSize(), received.m_SourceName);
    // The cast gives null for a command of another type and for no command at all, so one test
    // covers both. command keeps the ownership.
    auto* request = dynamic_cast<CVerifiedCommand*>(command.get());
    if (request == nullptr || !IsLobbyToken(request->GetType()))
    {
        LOG(LOG_CATEGORY_METASERVER) << "A command of machine " << received.m_SenderMachineId
                                     << " that is no lobby request dropped" << std::endl;
        return;
    }
    // The stamps come from the connection and replace whatever the packet held. They must be set
    // before Execute, which uses them as the address of its answers.
    request->SetTargetAddress(received.m_SenderAddress);
    request->SetTargetPort(received.m_SenderPort);
    request->SetSender(received.m_SenderMachineId);
    // An invalid request is dropped here and appears in none of the counts.
    if (!request->IsValid())
        return;
    // The store only has a running total, so the request's share is the difference: 120 before and
    // 123 after make 3 statements.
    const std::uint64_t before = m_Application.GetStore().GetStatementCount();
    try
    {
        request->Execute();
    }
    catch (const CException& exception)
    {
        ++m_FailedRequests;
        LOG(LOG_CATEGORY_METASERVER) << "Request " << request->GetType() << " of machine "
                                     << received.m_SenderMachineId << " failed: " << exception.GetText() << std::endl;
    }
    catch (const std::exception& exception)
    {
        ++m_FailedRequests;
        LOG(LOG_CATEGORY_METASERVER) << "Request " << request->GetType() << " of machine "
                                     << received.m_SenderMachineId << " failed: " << exception.what() << std::endl;
    }
    // Reached after a caught failure too, so a failed request counts here with the statements it
    // ran, as well as in m_FailedRequests.
    SRequestCount& count = m_Counts[request->GetType()];
    ++count.m_Requests;
    count.m_Statements += m_Application.GetStore().GetStatementCount() - before;
}
