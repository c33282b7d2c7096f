// The game host: joining machines, the relay of commands, the heartbeat, and
// the refusal of what a peer may not send.

#include "net/game_server.h"

#include "files/version.h"
#include "net/net_message.h"
#include "net/network_settings.h"
#include "net/session.h"
#include "persistence/keywords.h"
#include "platform/log.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace
{
// Makes the listening transport, or returns null after logging the reason; the server then runs
// without a network. "localhost" turns into address 0, another non-empty name must resolve and
// replaces the address passed in, and an empty name keeps that address.
std::unique_ptr<CNetTransport> GameServerMakeTransport(const std::string& hostName, std::uint32_t address,
                                                       std::uint16_t port, int peerLimit, std::uint32_t incoming,
                                                       std::uint32_t outgoing)
{
    if (hostName == "localhost")
        address = 0;
    else if (!hostName.empty() && !ResolveNetAddress(hostName, address))
    {
        LOG(LOG_CATEGORY_ERROR) << "Cannot host a game: no address for \"" << hostName << "\"" << std::endl;
        return nullptr;
    }
    const SNetworkSettings& settings = SNetworkSettings::Get();
    SNetTransportOptions options;
    options.m_Address = address;
    options.m_Port = port;
    options.m_Bind = true;
    // At least one slot and at most the settings' number: with 8 in the settings, a limit of 0
    // gives 1 and a limit of 12 gives 8. The inner max keeps the upper bound from falling below 1,
    // which std::clamp does not allow.
    options.m_PeerSlots = std::clamp(peerLimit, 1, std::max(1, settings.m_HostPeerSlots));
    options.m_IncomingBandwidth = incoming;
    options.m_OutgoingBandwidth = outgoing;
    std::string error;
    std::unique_ptr<CNetTransport> transport = MakeEnetTransport(options, error);
    if (!transport)
        LOG(LOG_CATEGORY_ERROR) << "Cannot host a game: " << error << std::endl;
    return transport;
}

// Control messages that only a host sends: a peer that sends one is confused
// or hostile.
bool GameServerIsHostMessage(std::uint32_t type)
{
    // Two of these tests are ranges over the numeric order of the message types, so a type
    // inserted inside a range is refused from clients without any change here.
    return type <= MESSAGE_TICK_HEARTBEAT || type == MESSAGE_SUCCESSOR_ID || type == MESSAGE_REJOIN_REFUSED ||
           (type >= MESSAGE_HOT_JOIN_ACCEPTED && type <= MESSAGE_VERSION_INFO) || type == MESSAGE_GAME_STATUS ||
           type == MESSAGE_CHECK_VERSION;
}

bool GameServerIsKnownMessage(std::uint32_t type)
{
    // MESSAGE_KEEP_ALIVE is the upper bound: a type numbered above it is refused until this line
    // names the new last type.
    return type <= MESSAGE_KEEP_ALIVE;
}

// What a peer may ask before it has a machine id.
bool GameServerIsAllowedWithoutId(std::uint32_t type)
{
    // HandleControlPacket uses this list for a closed peer too, so the handlers of these requests
    // must cope with a peer that is being dropped.
    return type == MESSAGE_CONNECTION_REQUEST || type == MESSAGE_REJOIN_REQUEST || type == MESSAGE_TYPE_REQUEST ||
           type == MESSAGE_VERSION_REQUEST || type == MESSAGE_GAME_INFO_REQUEST;
}

// The only commands that a client may send to one peer alone: the pieces of a
// large-file transfer. Any other would run on the host alone.
bool GameServerIsTargetable(int type)
{
    return type == TOKEN_starttransfer || type == TOKEN_sendchunk;
}

// Without the escape bytes of colours and icons and the control bytes.
std::string GameServerCleanName(const std::string& name, std::size_t limit)
{
    std::string clean;
    for (const char c : name)
    {
        // Where char is signed, bytes from 0x80 up are negative and would all count as below 0x20;
        // the cast keeps accented letters in the name.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || byte == 0xA7 || byte == 0xA3)
            continue;
        clean.push_back(c);
    }
    // Cut after the cleaning, so that removed bytes do not use up the limit.
    if (clean.size() > limit)
        clean.resize(limit);
    return clean;
}
} // namespace

// The transport is made first, by the delegated constructor, and the name is then resolved again
// only to fill m_BindAddress. A name that does not resolve leaves 0 there.
CGameServer::CGameServer(CSession& session, const std::string& hostName, std::uint32_t address, std::uint16_t port,
                         int peerLimit, std::uint32_t incomingBandwidth, std::uint32_t outgoingBandwidth)
    : CGameServer(session,
                  GameServerMakeTransport(hostName, address, port, peerLimit, incomingBandwidth, outgoingBandwidth),
                  port)
{
    // The large-file server listens where the game's transport does.
    if (hostName == "localhost" || (!hostName.empty() && !ResolveNetAddress(hostName, address)))
        address = 0;
    m_BindAddress = address;
}

// Takes ownership of the transport. A null one is allowed: the methods that can run without it
// test for it, and the host then runs only its own commands.
CGameServer::CGameServer(CSession& session, std::unique_ptr<CNetTransport> transport, std::uint16_t port)
    : CNetworkEndpoint(session, std::move(transport), port)
{
}

CGameServer::~CGameServer() = default;

// The host has nobody to join, so there is nothing to wait for and both arguments are ignored.
bool CGameServer::Connect(bool, int)
{
    return true;
}

// Asks each connected peer to disconnect, waits for their confirmations and then resets every
// slot. The wait comes from the settings, not from the argument. The peer and machine tables are
// cleared directly, so no machine is reported as left, neither to the session nor to the clients.
void CGameServer::Disconnect(int)
{
    if (!m_Transport)
        return;
    const int count = m_Transport->GetPeerCount();
    int open = 0;
    // A slot whose address and port are both 0 is taken as unused; counting it would make the loop
    // below wait for a confirmation that cannot come.
    for (int peer = 0; peer < count; ++peer)
        if (m_Transport->GetPeerAddress(peer) != 0 || m_Transport->GetPeerPort(peer) != 0)
        {
            m_Transport->DisconnectPeer(peer);
            ++open;
        }
    m_Transport->Flush();
    // The clients hear of it at once rather than after their time-out.
    const auto deadline = CClock::now() + std::chrono::milliseconds(SNetworkSettings::Get().m_DisconnectWaitMs);
    SNetEvent event;
    while (open > 0 && CClock::now() < deadline)
    {
        // Waits in slices of 5 ms so that the deadline is checked often. Packets that still arrive
        // here are dropped, as only confirmations count.
        const int result = m_Transport->Service(5, event);
        if (result < 0)
            break;
        if (result > 0 && event.m_Kind == SNetEvent::DISCONNECT)
            --open;
    }
    // Frees the slots of the peers that did not confirm in time.
    for (int peer = 0; peer < count; ++peer)
        m_Transport->ResetPeer(peer);
    m_Transport->Flush();
    m_Peers.clear();
    m_Machines.clear();
}

// Sends bytes that the caller has already encoded. It looks into them for the answer to a hot-join
// request, because that answer is what lets the peer ask again: HandleHotJoinRequest refuses a
// second request while m_HotJoinPending is set.
void CGameServer::SendToPeer(const std::uint8_t* bytes, std::size_t size, std::uint32_t address, std::uint16_t port)
{
    if (!m_Transport)
        return;
    const int peer = m_Transport->FindPeer(address, port, true);
    SControlMessage message;
    if (peer >= 0 && DecodeControlMessage(bytes, size, message) &&
        (message.m_Type == MESSAGE_HOT_JOIN_ACCEPTED || message.m_Type == MESSAGE_HOT_JOIN_DECLINED))
        GetPeerState(peer).m_HotJoinPending = false;
    SendMessage(bytes, size, peer, true);
}

std::uint16_t CGameServer::StampTick() const
{
    const int tick = m_Session.GetNetworkTick();
    // A tick that does not fit the stamp becomes 0. A bare cast would turn tick 65541 into 5,
    // which looks like a real early tick.
    return static_cast<std::uint16_t>(tick > HIGHEST_STAMPED_TICK || tick < 0 ? 0 : tick);
}

// Two ways out. An ordinary command gets an identity and waits in m_Queue for SendCommands. A
// targeted asynchronous one gets no identity, goes to its peer at once and does not run here;
// without a transport or a matching peer it is dropped silently.
void CGameServer::PostCommand(std::unique_ptr<CCommand> command)
{
    if (!command)
        return;
    command->SetTickStamp(StampTick());
    command->SetSender(CCommand::HOST_MACHINE_ID);
    if (!command->IsTargetAsynchronous())
    {
        // The counter is shared with HandleCommandPacket, so host and client commands are numbered
        // in one series. The numbers are not the order of sending: a host command numbered 8 may
        // still wait in m_Queue while a client's command numbered 9 is relayed.
        command->SetIdentity(m_NextIdentity.fetch_add(1));
        const std::lock_guard<std::mutex> guard(m_QueueLock);
        m_Queue.push_back(std::move(command));
        return;
    }
    if (!m_Transport)
        return;
    const int peer = m_Transport->FindPeer(command->GetTargetAddress(), command->GetTargetPort(), false);
    if (peer < 0)
        return;
    const CByteBuffer packet = WriteCommandPacket(*command);
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Sending targeted asynchronous command: " << command->GetType() << std::endl;
    m_Transport->Send(peer, COMMAND_CHANNEL, packet.GetData(), packet.GetSize());
}

// Turns the waiting commands into packets, appends what those packets read back as to the host's
// own list, and broadcasts them. Without a transport the host still gets its commands.
void CGameServer::SendCommands()
{
    std::deque<std::unique_ptr<CCommand>> batch;
    {
        // The lock is held only for the swap, so a thread that posts does not wait for the writing
        // and sending below. What it posts meanwhile goes out with the next call.
        const std::lock_guard<std::mutex> guard(m_QueueLock);
        batch.swap(m_Queue);
    }
    if (batch.empty())
        return;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Sending " << batch.size() << " commands" << std::endl;
    const std::string& name = m_Session.GetSessionName();
    for (const auto& command : batch)
    {
        // The host runs what the clients read: the command read back from
        // the very bytes that go out.
        const CByteBuffer packet = WriteCommandPacket(*command);
        std::unique_ptr<CCommand> copy = ReadCommandPacket(packet.GetData(), packet.GetSize(), name);
        // A command that cannot be read back is neither run here nor sent, which keeps host and
        // clients on the same stream.
        if (!copy)
            continue;
        m_CommandsToExecute.push_back(std::move(copy));
        if (m_Transport)
            m_Transport->Broadcast(COMMAND_CHANNEL, packet.GetData(), packet.GetSize());
    }
}

// The methods here only append to this list, client commands before the host's own within one
// Update. The reference lets the caller take the commands out.
CCommandList& CGameServer::GetCommands()
{
    return m_CommandsToExecute;
}

// Adds clones, because the queue keeps ownership of its commands and still has to send them. The
// lock is needed since other threads may post during the copy.
void CGameServer::CopyWaitingCommands(CCommandList& commands)
{
    CSessionEndpoint::CopyWaitingCommands(commands);
    const std::lock_guard<std::mutex> guard(m_QueueLock);
    for (const auto& command : m_Queue)
        commands.push_back(command->Clone(command->GetSourceName()));
}

int CGameServer::QueryServer(double)
{
    return 3;
}

// One network tick of the host: take every waiting packet, drop lost peers, relay and send
// commands, then advance the tick. Without a transport only the queued commands are handled and
// the tick stays as it is.
void CGameServer::Update(bool)
{
    if (!m_Transport)
    {
        SendCommands();
        return;
    }
    m_KeepAlive.BeginUpdate();
    RefillBuckets();
    SNetEvent event;
    while (true)
    {
        // A result of 0 means that nothing more waits and a negative one that the call failed;
        // both end the loop, and the rest of the update still runs.
        const int result = m_Transport->Service(m_ServiceTimeout, event);
        if (result < 0)
        {
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Network service call failed" << std::endl;
            break;
        }
        if (result == 0)
            break;
        HandleEvent(event);
    }
    // Only once every waiting packet was taken: a peer's news may have
    // waited in the transport while this machine was busy.
    DropSilentMachines();
    DropUnjoinedPeers();
    // What the clients sent is relayed, and the host's own commands go out,
    // only after every packet of this update was taken, in the order the host
    // runs them: what any client has run has then run here before the host
    // checks a client's command, so no answer to a command the host has not
    // yet run is refused.
    RelayClientCommands();
    SendCommands();
    SendKeepAlives();
    m_Transport->Flush();
    // Sent before the tick advances, so it carries the tick that this update belongs to. The
    // counter runs from 0 up to and including the period: with a period of 10 a heartbeat goes out
    // in one of eleven updates.
    if (m_HeartbeatCounter == HEARTBEAT_PERIOD)
        BroadcastControl(MESSAGE_TICK_HEARTBEAT, m_Session.GetNetworkTick());
    m_Session.AdvanceNetworkTick();
    m_HeartbeatCounter = m_HeartbeatCounter == HEARTBEAT_PERIOD ? 0 : m_HeartbeatCounter + 1;
    if (m_MachineLeft)
    {
        // Several machines lost in one update raise a single event. The flag is cleared first, so
        // that a departure noted while the event is handled is kept for the next update.
        m_MachineLeft = false;
        m_Session.RaiseEvent(CSession::EVENT_MACHINES_LEFT);
    }
}

// Finds the peer's state or creates it on first use. A new state starts with a full bucket, so a
// peer's first packets are not refused.
CGameServer::SPeerState& CGameServer::GetPeerState(int peer)
{
    const auto [it, added] = m_Peers.try_emplace(peer);
    if (added)
    {
        it->second.m_Bucket = SNetworkSettings::Get().m_PacketBucketSize;
        it->second.m_LastRefill = CClock::now();
        // These two times come from the keep-alive clock, since DropSilentMachines and
        // DropUnjoinedPeers measure them with it; the refill time is compared with CClock in
        // TakePacket.
        it->second.m_LastHeard = it->second.m_ConnectedAt = m_KeepAlive.Now();
    }
    return it->second;
}

void CGameServer::HandleEvent(const SNetEvent& event)
{
    switch (event.m_Kind)
    {
    case SNetEvent::CONNECT:
        // A peer number can be used again by a later connection. The old state must go first, or
        // the newcomer would inherit its machine id, its closed mark or its empty bucket.
        m_Peers.erase(event.m_Peer);
        GetPeerState(event.m_Peer);
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "CONNECTION DETECTED" << std::endl;
        return;
    case SNetEvent::DISCONNECT: HandleDisconnect(event.m_Peer); return;
    case SNetEvent::RECEIVE:
    {
        SPeerState& state = GetPeerState(event.m_Peer);
        // Set before the rate check: a refused packet still proves that the peer is there.
        state.m_LastHeard = m_KeepAlive.Now();
        // Both channels draw on the same bucket, and a packet on any other channel costs a token
        // too before it is ignored.
        if (!TakePacket(event.m_Peer, state))
            return;
        if (event.m_Channel == COMMAND_CHANNEL)
            HandleCommandPacket(event.m_Peer, state, event.m_Packet);
        else if (event.m_Channel == CONTROL_CHANNEL)
            HandleControlPacket(event.m_Peer, state, event.m_Packet);
        return;
    }
    default: LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Unhandled network event" << std::endl; return;
    }
}

// Forgets the peer and, if it had joined, takes its machine out of the session and tells the
// others. A kicked machine ends here as well: KickMachine leaves its record in place, so the
// clients get MESSAGE_MACHINE_LEFT for it after MESSAGE_MACHINE_KICKED.
void CGameServer::HandleDisconnect(int peer)
{
    const auto found = m_Peers.find(peer);
    // Read before the erase, which makes the iterator invalid. A peer that never joined gives 0
    // and leaves without any notice.
    const int machineId = found == m_Peers.end() ? 0 : found->second.m_MachineId;
    m_Peers.erase(peer);
    const auto record = m_Machines.find(machineId);
    if (machineId == 0 || record == m_Machines.end())
        return;
    m_Session.RemoveMachine(machineId);
    m_Session.AddLostPeer(machineId, record->second.m_Address, record->second.m_Port);
    // Erased only after the address and port were handed to the session, and before NameSuccessor
    // looks for a machine that still has a record.
    m_Machines.erase(record);
    if (machineId == m_SuccessorId)
        NameSuccessor(machineId);
    BroadcastControl(MESSAGE_MACHINE_LEFT, machineId);
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Client Dissconnneced" << std::endl;
    m_MachineLeft = true;
}

void CGameServer::SendKeepAlives()
{
    if (!m_KeepAlive.TakeKeepAliveTurn())
        return;
    // Goes through the machines rather than the peers, so a connection without a machine id gets
    // no keep-alive. Neither does a kicked machine whose connection is still closing.
    for (const auto& [machineId, record] : m_Machines)
    {
        const auto found = m_Peers.find(record.m_Peer);
        if (found != m_Peers.end() && !found->second.m_Closed)
            SendControl(record.m_Peer, MESSAGE_KEEP_ALIVE, 0, nullptr);
    }
}

// Collects first and drops afterwards, because HandleDisconnect erases from m_Peers and would
// break a loop over it. Peers without a machine id are left to DropUnjoinedPeers. If machines 7
// and 4 fall silent together, 4 is reported first.
void CGameServer::DropSilentMachines()
{
    // By machine id, so that the machines that vanished together leave in
    // one order on every machine.
    std::map<int, int> silent;
    for (const auto& [peer, state] : m_Peers)
        if (state.m_MachineId != 0 && m_KeepAlive.IsSilent(state.m_LastHeard))
            silent.emplace(state.m_MachineId, peer);
    for (const auto& [machineId, peer] : silent)
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Machine " << machineId << " at " << DescribePeer(peer)
                                         << " silent for " << m_KeepAlive.GetSilentSeconds(m_Peers.at(peer).m_LastHeard)
                                         << " seconds: lost" << std::endl;
        // Disconnected before it is reported, so that nothing more is queued
        // for it; the reset spares the transport's wait for an answer.
        m_Transport->DisconnectPeer(peer);
        m_Transport->Flush();
        m_Transport->ResetPeer(peer);
        // Called by hand, since a peer that was reset produces no disconnect event to bring the
        // control flow here.
        HandleDisconnect(peer);
    }
}

// Closes connections that hold a slot without becoming a machine. The time counts from the
// connection, not from the last packet: with a limit of 30 seconds, a peer that keeps asking for
// the version is still closed after 30. A limit of 0 or less turns this off.
void CGameServer::DropUnjoinedPeers()
{
    const double limit = SNetworkSettings::Get().m_JoinWithinSeconds;
    if (limit <= 0.0)
        return;
    std::vector<int> unjoined;
    for (const auto& [peer, state] : m_Peers)
        if (state.m_MachineId == 0 && m_KeepAlive.GetSilentSeconds(state.m_ConnectedAt) > limit)
            unjoined.push_back(peer);
    for (const int peer : unjoined)
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Peer " << DescribePeer(peer) << " did not join within " << limit
                                         << " seconds: its connection is closed" << std::endl;
        m_Transport->DisconnectPeer(peer);
        m_Transport->Flush();
        m_Transport->ResetPeer(peer);
        // Erasing the state is enough, as such a peer has no machine that the session or the
        // clients know of.
        m_Peers.erase(peer);
    }
}

// Picks the next successor in the order of the session's machine ids and announces its id and
// address together. If no machine is left, both become 0 without a broadcast, and AddNewMachine
// names the next machine that joins.
void CGameServer::NameSuccessor(int leavingMachine)
{
    // The host keeps no record of itself: the successor is the first other
    // machine that still has one.
    for (const int id : m_Session.GetMachineIds())
    {
        const auto record = m_Machines.find(id);
        if (id == leavingMachine || record == m_Machines.end())
            continue;
        m_SuccessorId = id;
        m_Session.SetSuccessorAddress(record->second.m_Address);
        BroadcastControl(MESSAGE_SUCCESSOR_ID, id);
        // The control value is signed: an address word with its top bit set travels as a negative
        // number of the same 32 bits.
        BroadcastControl(MESSAGE_SUCCESSOR_ADDRESS, static_cast<std::int32_t>(record->second.m_Address));
        return;
    }
    m_SuccessorId = 0;
    m_Session.SetSuccessorAddress(0);
}

// The allowance of a peer has two sources: this grant for each update, and the one for elapsed
// time in TakePacket. Both stop at the bucket size: with a size of 100 and 5 per tick, 98 becomes
// 100, not 103.
void CGameServer::RefillBuckets()
{
    const SNetworkSettings& settings = SNetworkSettings::Get();
    for (auto& [peer, state] : m_Peers)
        state.m_Bucket = std::min(settings.m_PacketBucketSize, state.m_Bucket + settings.m_PacketsPerTick);
}

// Takes one token for a packet, or refuses it and kicks a peer that stays over the rate too long.
// With 50 packets per second, 0.1 seconds since the last call add 5 tokens.
bool CGameServer::TakePacket(int peer, SPeerState& state)
{
    const SNetworkSettings& settings = SNetworkSettings::Get();
    const CClock::time_point now = CClock::now();
    const double seconds = std::chrono::duration<double>(now - state.m_LastRefill).count();
    // Moved on for refused packets too, or the same stretch of time would be credited again at the
    // next packet.
    state.m_LastRefill = now;
    state.m_Bucket = std::min(settings.m_PacketBucketSize, state.m_Bucket + seconds * settings.m_PacketsPerSecond);
    // A flood arrives in pulses (the sender's transport backs off while the
    // host's queue for it is full): it stays one stretch over the rate while
    // refusals come within the kick time of each other.
    const bool episodeOver =
        std::chrono::duration<double>(now - state.m_LastRefusal).count() > settings.m_OverRateKickSeconds;
    if (state.m_Bucket >= 1.0)
    {
        state.m_Bucket -= 1.0;
        // A packet that gets through in the middle of a flood does not end the stretch; only a
        // long enough pause since the last refusal does.
        if (episodeOver)
            state.m_OverRateSince.reset();
        return true;
    }
    if (!state.m_OverRateSince || episodeOver)
        state.m_OverRateSince = now;
    state.m_LastRefusal = now;
    Refuse(peer, state, "over the packet rate");
    // With a kick time of 0 the first refusal kicks. The closed mark prevents a second kick,
    // because packets of a peer that is being closed still pass through here.
    if (std::chrono::duration<double>(now - *state.m_OverRateSince).count() >= settings.m_OverRateKickSeconds &&
        !state.m_Closed)
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Peer " << DescribePeer(peer) << " stayed over the packet rate: kicked"
                                         << std::endl;
        if (state.m_MachineId != 0)
            KickMachine(state.m_MachineId);
        else
            Close(peer, state);
    }
    return false;
}

// A second limit, for commands alone, on top of the packet rate in TakePacket. The caller has
// already made sure that the peer has a machine id, so the kick below names a real machine.
bool CGameServer::TakeCommand(int peer, SPeerState& state)
{
    const SNetworkSettings& settings = SNetworkSettings::Get();
    const CRateBucket::SLimits limits{settings.m_CommandBurst, settings.m_CommandsPerSecond,
                                      settings.m_CommandsPerUpdate, settings.m_OverRateKickSeconds};
    const CClock::time_point now = CClock::now();
    if (state.m_Commands.Take(limits, now, m_Session.GetNetworkTick()))
        return true;
    Refuse(peer, state, "a command over the machine's command rate");
    if (state.m_Commands.IsOverTooLong(limits, now) && !state.m_Closed)
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Machine " << state.m_MachineId << " at " << DescribePeer(peer)
                                         << " stayed over the command rate: kicked" << std::endl;
        KickMachine(state.m_MachineId);
    }
    return false;
}

// Only writes to the log. The connection and the peer's state stay as they are, so the caller has
// to return and, where needed, close the peer itself.
void CGameServer::Refuse(int peer, SPeerState& state, const std::string& reason)
{
    state.m_Log.Log(DescribePeer(peer), reason);
}

void CGameServer::Close(int peer, SPeerState& state)
{
    // The peer stays in m_Peers until its disconnect event comes; until then this mark keeps its
    // commands and most control messages out.
    state.m_Closed = true;
    m_Transport->Flush();
    // The later form lets what is already queued, such as a ban or kick notice, go out before the
    // connection ends.
    m_Transport->DisconnectPeerLater(peer);
}

// Checks a client's command, cheapest tests first, then puts it into the host's list and keeps its
// packet for RelayClientCommands. A refused command is neither run nor relayed, so host and
// clients stay alike.
void CGameServer::HandleCommandPacket(int peer, SPeerState& state, const CByteBuffer& packet)
{
    if (state.m_MachineId == 0 || state.m_Closed)
        return Refuse(peer, state, "a command from a peer without a machine id");
    if (packet.GetSize() > SNetworkSettings::Get().m_MaxCommandPacketBytes)
        return Refuse(peer, state, "a command of " + std::to_string(packet.GetSize()) + " bytes");
    LOG(LOG_CATEGORY_KERNEL_FINE) << "COMMAND RECEIVED" << std::endl;
    std::unique_ptr<CCommand> command =
        ReadCommandPacket(packet.GetData(), packet.GetSize(), m_Session.GetSessionName());
    if (!command)
        return Refuse(peer, state, "a malformed command");
    // The sender is set from the connection, whatever the packet says, so a client cannot issue a
    // command in another machine's name.
    command->SetSender(state.m_MachineId);
    if (command->IsTargetAsynchronous() && !GameServerIsTargetable(command->GetType()))
        return Refuse(peer, state, "a targeted asynchronous command of type " + std::to_string(command->GetType()));
    // Refused before it runs here or goes out, so that every machine runs
    // the same commands; a large file's pieces stay out of the stream.
    if (!command->IsTargetAsynchronous() && !TakeCommand(peer, state))
        return m_Session.TellDropped(*command);
    // Through the peer's refusal log: a peer that sends invalid commands by
    // the thousand must not flood the log.
    if (!command->IsValid())
    {
        if (!command->IsTargetAsynchronous())
            m_Session.TellDropped(*command);
        return Refuse(peer, state,
                      "COMMAND LOST! " + std::to_string(command->GetType()) +
                          "; Sent: " + std::to_string(command->GetTickStamp()) +
                          "; Received: " + std::to_string(m_Session.GetNetworkTick()));
    }
    // Transfer pieces are for the host alone: they get no identity and are not relayed.
    if (command->IsTargetAsynchronous())
    {
        m_CommandsToExecute.push_back(std::move(command));
        return;
    }
    // Must come before the packet is written: the clients are to read the host's identity and
    // sender, not what the client sent.
    command->SetIdentity(m_NextIdentity.fetch_add(1));
    const CByteBuffer relayed = WriteCommandPacket(*command);
    LOG(LOG_CATEGORY_KERNEL_FINE) << "New Command to all: " << command->GetType() << std::endl;
    // The packet was written above because the move leaves the pointer empty.
    m_CommandsToExecute.push_back(std::move(command));
    m_Relayed.push_back(relayed);
}

// The packets go out in the order in which the commands entered the host's list. No peer is left
// out, so the sender gets its own command back as well, now under the host's identity.
void CGameServer::RelayClientCommands()
{
    for (const CByteBuffer& packet : m_Relayed)
        m_Transport->Broadcast(COMMAND_CHANNEL, packet.GetData(), packet.GetSize());
    m_Relayed.clear();
}

// Each test relies on the one before it: the type and payload are used only once the message has
// decoded, and a type reaches the switch only if a client may send it in the peer's present state.
void CGameServer::HandleControlPacket(int peer, SPeerState& state, const CByteBuffer& packet)
{
    SControlMessage message;
    if (!DecodeControlMessage(packet.GetData(), packet.GetSize(), message))
        return Refuse(peer, state, "a control message cut short");
    if (message.m_Payload.GetSize() > SNetworkSettings::Get().m_MaxControlPayloadBytes)
        return Refuse(peer, state, "a control payload of " + std::to_string(message.m_Payload.GetSize()) + " bytes");
    // A peer may send these at the packet rate for as long as it likes: the
    // line goes through its refusal log.
    if (GameServerIsHostMessage(message.m_Type) || !GameServerIsKnownMessage(message.m_Type))
        return Refuse(peer, state, "Unknown message received");
    if ((state.m_MachineId == 0 || state.m_Closed) && !GameServerIsAllowedWithoutId(message.m_Type))
        return Refuse(peer, state, "control message " + std::to_string(message.m_Type) + " without a machine id");
    switch (message.m_Type)
    {
    case MESSAGE_CONNECTION_REQUEST: HandleConnectionRequest(peer, state, message); return;
    // A rejoin is always refused; the only way in is a new connection request.
    case MESSAGE_REJOIN_REQUEST: SendControl(peer, MESSAGE_REJOIN_REFUSED, 0, nullptr); return;
    case MESSAGE_TYPE_REQUEST:
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Type request received." << std::endl;
        SendGameType(peer);
        return;
    case MESSAGE_VERSION_REQUEST:
        // One request brings two answers, the version and then the game type.
        SendControl(peer, MESSAGE_VERSION_INFO, 0, "Failed to send version",
                    WriteVersionRecord(m_Session.GetOwnVersion()));
        SendGameType(peer);
        return;
    case MESSAGE_HOT_JOIN_REQUEST: HandleHotJoinRequest(peer, state, message); return;
    case MESSAGE_GAME_INFO_REQUEST: SendGameInfo(peer); return;
    // The packet itself was the news: the peer is there.
    case MESSAGE_KEEP_ALIVE:
        if (!CKeepAliveWatch::IsWellFormed(message))
            Refuse(peer, state, "a malformed keep-alive");
        return;
    // Reached by a type that passes the checks above but has no case here.
    default: Refuse(peer, state, "Unknown message received"); return;
    }
}

void CGameServer::SendGameType(int peer)
{
    SendControl(peer, MESSAGE_GAME_TYPE, m_Session.GetSessionType(), "Failed to send type to");
}

// Answers with three packets in a fixed order: game type, status, name.
void CGameServer::SendGameInfo(int peer)
{
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Gameinfo request received." << std::endl;
    const CSessionConfiguration& configuration = m_Session.GetConfiguration();
    SendControl(peer, MESSAGE_GAME_TYPE, m_Session.GetSessionType(), "Failed to send game info to");
    SendControl(peer, MESSAGE_GAME_STATUS, configuration.GetStatus(), nullptr);
    const std::string& name = configuration.GetGameName();
    // The name goes out as bare bytes, without a message type in front or a terminator behind, so
    // its place after the status is what identifies it. Changing the order breaks the reader.
    if (m_Transport->Send(peer, CONTROL_CHANNEL, reinterpret_cast<const std::uint8_t*>(name.data()), name.size()) < 0)
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Failed to send game info to " << DescribePeer(peer) << std::endl;
}

// Lets a peer join if it is new, not banned, of the same version, and an id is left. A banned peer
// is closed. One of another version stays connected and may try again until DropUnjoinedPeers ends
// it.
void CGameServer::HandleConnectionRequest(int peer, SPeerState& state, const SControlMessage& message)
{
    // The closed mark is tested here too, because HandleControlPacket lets this request through
    // for closed peers.
    if (state.m_MachineId != 0 || state.m_Closed)
        return Refuse(peer, state, "a second connection request");
    if (m_Session.IsBanned(m_Transport->GetPeerAddress(peer)))
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Banned client attempt" << std::endl;
        SendControl(peer, MESSAGE_BANNED, 0, "Failed to send ban to");
        Close(peer, state);
        return;
    }
    CVersion version;
    // A version record that cannot be read counts as another version.
    if (!ReadVersionRecord(message.m_Payload, version) || !CVersion::IsEqual(version, m_Session.GetOwnVersion()))
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Connection request of another version from " << DescribePeer(peer)
                                         << std::endl;
        SendControl(peer, MESSAGE_VERSION_INFO, 0, "Failed to send version",
                    WriteVersionRecord(m_Session.GetOwnVersion()));
        SendControl(peer, MESSAGE_CHECK_VERSION, 0, nullptr);
        return;
    }
    // Ids of machines that left are not handed out again here, so this bounds the joins over the
    // session's life, not the machines present.
    if (m_Session.GetNextMachineId() > HIGHEST_MACHINE_ID)
    {
        SendControl(peer, MESSAGE_REJOIN_REFUSED, 0, nullptr);
        return Refuse(peer, state, "no machine id left");
    }
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Connection request received" << std::endl;
    AddNewMachine(peer, state);
}

// Gives the peer its id, introduces it and the other machines to each other, and then sends the
// tick and the game state. The order matters to the newcomer, which must know its own id before
// anything else.
void CGameServer::AddNewMachine(int eventPeer, SPeerState& state)
{
    const int machineId = m_Session.GetNextMachineId();
    m_Session.SetNextMachineId(machineId + 1);
    const std::uint32_t address = m_Transport->GetPeerAddress(eventPeer);
    const std::uint16_t port = m_Transport->GetPeerPort(eventPeer);
    const int peer = m_Transport->FindPeer(address, port, true);
    SendControl(peer, MESSAGE_MACHINE_ID_ASSIGNED, machineId, nullptr);
    // Sent before AddMachine, so the list does not yet hold the newcomer. If the session has
    // machines 1 and 2 and the new one is 3, it is told of 1 and 2 here and hears of 3 with
    // everyone else below.
    for (const int id : m_Session.GetMachineIds())
        SendControl(peer, MESSAGE_MACHINE_JOINED, id, nullptr);
    m_Machines[machineId] = SMachineRecord{address, port, eventPeer};
    m_Session.AddMachine(machineId);
    BroadcastControl(MESSAGE_MACHINE_JOINED, machineId);
    // The first machine to join while there is no successor takes that role. The broadcasts below
    // are sent at every join, as the newcomer has to learn the present successor.
    if (m_SuccessorId == 0)
    {
        m_SuccessorId = machineId;
        m_Session.SetSuccessorAddress(address);
    }
    BroadcastControl(MESSAGE_SUCCESSOR_ID, m_SuccessorId);
    BroadcastControl(MESSAGE_SUCCESSOR_ADDRESS, static_cast<std::int32_t>(m_Session.GetSuccessorAddress()));
    SendControl(peer, MESSAGE_TICK_RESET, m_Session.GetNetworkTick(), nullptr);
    // From here on the peer's commands are accepted, and a second connection request is refused.
    state.m_MachineId = machineId;
    m_Transport->Flush();
    // A failure is only logged: the machine stays in the session.
    if (SendGameState(peer) < 0)
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Failed to send gamestate to " << DescribePeer(peer) << std::endl;
    m_Session.RaiseEvent(CSession::EVENT_MACHINE_CONNECTED);
    m_Transport->Flush();
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "New Client Connected" << std::endl;
}

void CGameServer::HandleHotJoinRequest(int peer, SPeerState& state, const SControlMessage& message)
{
    if (state.m_HotJoinPending)
        return Refuse(peer, state, "a second hot-join request");
    std::string name;
    if (!ReadStringPayload(message.m_Payload, name))
        return Refuse(peer, state, "a hot-join request without a name");
    // Set only once the name could be read, so a malformed request does not block a later good
    // one. SendToPeer clears it when the answer goes out.
    state.m_HotJoinPending = true;
    m_Session.SetJoiningPlayer(GameServerCleanName(name, SNetworkSettings::Get().m_MaxPlayerNameBytes), peer);
    m_Session.RaiseEvent(CSession::EVENT_HOT_JOIN);
}

// The notice goes out first, while the kicked machine is still connected, so that it hears of it
// too. Its record and a successor role stay until HandleDisconnect sees the connection end. For an
// id without a record, the notice and the removal from the session still take place.
void CGameServer::KickMachine(int machineId)
{
    BroadcastControl(MESSAGE_MACHINE_KICKED, machineId);
    if (m_Transport)
        m_Transport->Flush();
    m_Session.RemoveMachine(machineId);
    const auto record = m_Machines.find(machineId);
    if (record == m_Machines.end() || !m_Transport)
        return;
    Close(record->second.m_Peer, GetPeerState(record->second.m_Peer));
}

// Gives a value of all ones for an unknown id. A kicked machine still has its address here until
// its connection has ended.
std::uint32_t CGameServer::GetMachineAddress(int machineId) const
{
    const auto record = m_Machines.find(machineId);
    return record == m_Machines.end() ? 0xFFFFFFFFu : record->second.m_Address;
}

std::uint16_t CGameServer::GetMachinePort(int machineId) const
{
    const auto record = m_Machines.find(machineId);
    return record == m_Machines.end() ? 0xFFFF : record->second.m_Port;
}

// The address is looked up at the first call and kept, so a later change of the machine's address
// is not noticed.
std::uint32_t CGameServer::GetLocalAddress() const
{
    if (!m_LocalAddress)
        m_LocalAddress = FindLocalNetAddress();
    return *m_LocalAddress;
}

// Returns 0 for an unknown peer, for one that has not joined, and for one being closed, so a
// kicked machine no longer counts as a machine to the caller.
int CGameServer::GetPeerMachineId(int peer) const
{
    const auto found = m_Peers.find(peer);
    return found == m_Peers.end() || found->second.m_Closed ? 0 : found->second.m_MachineId;
}
