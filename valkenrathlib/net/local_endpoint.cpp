// The local endpoint and the process-wide list of live local endpoints.

#include "net/local_endpoint.h"

#include "net/net_message.h"
#include "net/session.h"
#include "platform/log.h"

#include <algorithm>
#include <vector>

namespace
{
// Endpoints are made and destroyed on the main thread; posts only read the list.
std::vector<CLocalEndpoint*>& GetLiveEndpoints()
{
    static std::vector<CLocalEndpoint*> endpoints;
    return endpoints;
}
} // namespace

CLocalEndpoint::CLocalEndpoint(CSession& session) : CSessionEndpoint(session)
{
    GetLiveEndpoints().push_back(this);
}

// Without the removal, a later PostCommand from another endpoint would push into a destroyed
// queue.
CLocalEndpoint::~CLocalEndpoint()
{
    auto& endpoints = GetLiveEndpoints();
    endpoints.erase(std::remove(endpoints.begin(), endpoints.end(), this), endpoints.end());
}

bool CLocalEndpoint::Connect(bool, int)
{
    // SetState tells the observers only when the session was not running.
    m_Session.SetState(CSession::STATE_RUNNING);
    return true;
}

void CLocalEndpoint::Disconnect(int)
{
    m_Session.SetState(CSession::STATE_NOT_CONNECTED);
}

// Delivers to every live endpoint of the process, the poster's own included. The command is
// written to a packet and each endpoint reads its own copy, so no two sessions share an object;
// the original is destroyed on return.
void CLocalEndpoint::PostCommand(std::unique_ptr<CCommand> command)
{
    if (!command)
        return;
    const int sender = m_Session.GetMachineId();
    command->SetSender(sender);
    // Tested after the sender is set, so that the check can take the sender into account. An
    // invalid command is dropped before it uses up an identity.
    if (!command->IsValidAtPost())
        return;
    command->SetTickStamp(StampTick());
    if (!command->IsTargetAsynchronous())
        command->SetIdentity(m_NextIdentity.fetch_add(1));

    // Written once, then read in place for every endpoint.
    CByteBuffer packet = WriteCommandPacket(*command);
    for (CLocalEndpoint* endpoint : GetLiveEndpoints())
    {
        std::unique_ptr<CCommand> copy = ReadCommandPacket(packet, endpoint->m_Session.GetSessionName());
        // A packet that cannot be read for one session is skipped there only; the other endpoints
        // still get theirs.
        if (!copy)
            continue;
        copy->SetSender(sender);
        endpoint->Push(std::move(copy));
    }
}

// A tick outside 0 to HIGHEST_STAMPED_TICK is stamped as 0 instead of being cut to 16 bits by the
// cast.
std::uint16_t CLocalEndpoint::StampTick() const
{
    const int tick = m_Session.GetNetworkTick();
    return static_cast<std::uint16_t>(tick > HIGHEST_STAMPED_TICK || tick < 0 ? 0 : tick);
}

// A prepared command holds a single copy for a single queue, so preparing works only while this is
// the one live endpoint.
bool CLocalEndpoint::CanPrepare() const
{
    const std::vector<CLocalEndpoint*>& endpoints = GetLiveEndpoints();
    return endpoints.size() == 1 && endpoints.front() == this;
}

// The identity is not known yet: the packet carries the command's own, and
// only the copy read back takes the one it gets when posted.
SPreparedCommand CLocalEndpoint::Prepare(CCommand& command) const
{
    SPreparedCommand prepared;
    prepared.m_Endpoint = this;
    prepared.m_Sender = m_Session.GetMachineId();
    prepared.m_TickStamp = StampTick();
    command.SetSender(prepared.m_Sender);
    prepared.m_Valid = command.IsValidAtPost();
    if (!prepared.m_Valid)
        return prepared;
    command.SetTickStamp(prepared.m_TickStamp);
    CByteBuffer packet = WriteCommandPacket(command);
    prepared.m_Copy = ReadCommandPacket(packet, m_Session.GetSessionName());
    if (prepared.m_Copy)
        prepared.m_Copy->SetSender(prepared.m_Sender);
    return prepared;
}

// What was prepared goes stale when the sender, the tick or the set of endpoints changes. A
// command stamped at tick 40 no longer matches once the session is at tick 41.
bool CLocalEndpoint::IsPreparedHere(const SPreparedCommand& prepared) const
{
    return prepared.m_Endpoint == this && prepared.m_Sender == m_Session.GetMachineId() &&
           prepared.m_TickStamp == StampTick() && CanPrepare();
}

// Uses the prepared copy when it still matches, and otherwise posts the command from the start,
// which also covers a null command.
void CLocalEndpoint::PostPrepared(std::unique_ptr<CCommand> command, SPreparedCommand prepared)
{
    if (!command || !IsPreparedHere(prepared))
    {
        PostCommand(std::move(command));
        return;
    }
    if (!prepared.m_Valid)
        return;
    const bool asynchronous = command->IsTargetAsynchronous();
    // Drawn before the test for a missing copy, so an unreadable command uses up a number just as
    // it does in PostCommand.
    const std::uint32_t identity = asynchronous ? 0 : m_NextIdentity.fetch_add(1);
    if (!prepared.m_Copy)
        return;
    if (!asynchronous)
        prepared.m_Copy->SetIdentity(identity);
    Push(std::move(prepared.m_Copy));
}

void CLocalEndpoint::Push(std::unique_ptr<CCommand> command)
{
    const std::lock_guard<std::mutex> guard(m_QueueLock);
    m_Queue.push_back(std::move(command));
}

void CLocalEndpoint::Update(bool)
{
    // The queue is swapped out under the lock and worked through after it, so that posting threads
    // wait only for the swap. Commands posted from then on are left for the next update.
    std::deque<std::unique_ptr<CCommand>> taken;
    {
        const std::lock_guard<std::mutex> guard(m_QueueLock);
        taken.swap(m_Queue);
    }
    for (auto& command : taken)
        m_CommandsToExecute.push_back(std::move(command));
    m_Session.AdvanceNetworkTick();
}

int CLocalEndpoint::QueryServer(double)
{
    return 3;
}

// Nothing is left to send, because posting already puts the copies into the queues.
void CLocalEndpoint::SendCommands()
{
}

// Adds clones of the commands that Update has not taken yet, in posting order and under the lock;
// the queue itself stays as it is.
void CLocalEndpoint::CopyWaitingCommands(CCommandList& commands)
{
    CSessionEndpoint::CopyWaitingCommands(commands);
    const std::lock_guard<std::mutex> guard(m_QueueLock);
    for (const auto& command : m_Queue)
        commands.push_back(command->Clone(command->GetSourceName()));
}
