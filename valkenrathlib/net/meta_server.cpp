// The lobby server's endpoint: joining machines, the version and type
// answers, the collection of what clients send, and the broadcast of the
// server's own commands.

#include "net/meta_server.h"

#include "files/version.h"
#include "net/game_server.h"
#include "net/net_message.h"
#include "net/network_settings.h"
#include "net/session.h"
#include "platform/log.h"

#include <algorithm>
#include <cassert>

namespace
{
// Packets the transport holds for one peer at most, and those waiting
// behind them before the peer is dropped.
constexpr int MAX_PACKETS_IN_TRANSPORT = 32;
// Counted per peer. The queues hold shared pointers, so a packet meant for many peers is stored
// once, however many backlogs it waits in.
constexpr std::size_t MAX_BACKLOG_PACKETS = 65536;
// Bursts of requests and acknowledgements from thousands of peers
// overflow the default socket buffers, and every datagram lost costs a
// peer a retransmission time-out.
constexpr int SOCKET_BUFFER_BYTES = 4 << 20;
// Held packets up to this many go at the next update; more wait for the
// hand-over interval.
constexpr std::size_t FEW_HELD_PACKETS = 1024;
constexpr std::chrono::milliseconds HAND_OVER_INTERVAL{25};

// Null on failure, with the reason logged. The server object is then built all the same, and
// Update and the posting methods check for the missing transport.
std::unique_ptr<CNetTransport> MetaServerMakeTransport(const std::string& hostName, std::uint16_t port, int peerLimit)
{
    // The name localhost is not resolved and leaves the address at 0.
    std::uint32_t address = 0;
    if (hostName != "localhost" && !ResolveNetAddress(hostName, address))
    {
        LOG(LOG_CATEGORY_ERROR) << "Cannot start the meta server: no address for \"" << hostName << "\"" << std::endl;
        return nullptr;
    }
    SNetTransportOptions options;
    options.m_Address = address;
    options.m_Port = port;
    options.m_Bind = true;
    // The inner max keeps the upper bound at 1 or more, as clamp is undefined when its bounds
    // cross. With a setting of 4000, a limit of 10000 gives 4000 slots and a limit of 0 gives 1.
    options.m_PeerSlots = std::clamp(peerLimit, 1, std::max(1, SNetworkSettings::Get().m_MetaServerPeerSlots));
    options.m_SocketBufferBytes = SOCKET_BUFFER_BYTES;
    // The backlogs bound what each peer has in flight: a window narrowed on
    // a slow round trip would leave the transport walking the queued
    // packets on every send.
    options.m_FullWindows = true;
    options.m_MaxPacketBytes = SNetworkSettings::Get().m_MetaServerMaxPacketBytes;
    std::string error;
    std::unique_ptr<CNetTransport> transport = MakeEnetTransport(options, error);
    if (!transport)
        LOG(LOG_CATEGORY_ERROR) << "Cannot start the meta server: " << error << std::endl;
    return transport;
}
} // namespace

CMetaServer::CMetaServer(CSession& session, const std::string& hostName, std::uint16_t port, int peerLimit)
    : CMetaServer(session, MetaServerMakeTransport(hostName, port, peerLimit), port)
{
}

// The constructing thread becomes the update thread. PostCommand and PostToEach assert that they
// run on it, so the server must be built on the thread that will post.
CMetaServer::CMetaServer(CSession& session, std::unique_ptr<CNetTransport> transport, std::uint16_t port)
    : CNetworkEndpoint(session, std::move(transport), port), m_UpdateThread(std::this_thread::get_id())
{
    if (m_Transport)
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "META SERVER STARTED" << std::endl;
}

CMetaServer::~CMetaServer() = default;

// There is nothing to open, as the transport was made before the constructor ran. The answer is
// true even when that failed.
bool CMetaServer::Connect(bool, int)
{
    return true;
}

void CMetaServer::Disconnect(int)
{
}

int CMetaServer::QueryServer(double)
{
    return 4;
}

// The range is checked before the cast, so a tick too large for 16 bits becomes 0 and does not
// wrap round to a small, plausible one.
std::uint16_t CMetaServer::StampTick() const
{
    const int tick = m_Session.GetNetworkTick();
    return static_cast<std::uint16_t>(tick > HIGHEST_STAMPED_TICK || tick < 0 ? 0 : tick);
}

// A targeted asynchronous command goes to its one peer and is not run here. Any other command is
// queued twice, as a copy to execute and as bytes to broadcast, and leaves with the next
// SendCommands.
void CMetaServer::PostCommand(std::unique_ptr<CCommand> command)
{
    // The lists below have no lock.
    assert(std::this_thread::get_id() == m_UpdateThread);
    if (!command)
        return;
    // Both stamps must be set before the packet is written, since the bytes are what the clients
    // and the server's own copy are read from.
    command->SetTickStamp(StampTick());
    command->SetSender(CCommand::HOST_MACHINE_ID);
    CByteBuffer packet = WriteCommandPacket(*command);
    if (command->IsTargetAsynchronous())
    {
        // The target is found by address and port. When no admitted peer has that endpoint, the
        // command is dropped silently.
        const auto found = m_PeersByEndpoint.find(EndpointKey(command->GetTargetAddress(), command->GetTargetPort()));
        if (m_Transport && found != m_PeersByEndpoint.end())
            QueueForPeer(found->second, std::make_shared<const CByteBuffer>(std::move(packet)));
        return;
    }
    // The server runs what its clients read: the command read back from the
    // very bytes that go out.
    std::unique_ptr<CCommand> copy = ReadCommandPacket(packet.GetData(), packet.GetSize(), m_Session.GetSessionName());
    // A command that cannot be read back is neither run nor sent, so the server never executes
    // something its clients did not get.
    if (!copy)
        return;
    m_CommandsToExecute.push_back(std::move(copy));
    m_PendingBroadcasts.push_back(std::move(packet));
}

// Writes the packet once and shares it among the targets. Nothing is run on the server itself,
// unknown targets are skipped, and a target named twice gets the packet twice.
void CMetaServer::PostToEach(std::unique_ptr<CCommand> command, const std::vector<STarget>& targets)
{
    assert(std::this_thread::get_id() == m_UpdateThread);
    if (!command || !m_Transport)
        return;
    command->SetTickStamp(StampTick());
    command->SetSender(CCommand::HOST_MACHINE_ID);
    const auto packet = std::make_shared<const CByteBuffer>(WriteCommandPacket(*command));
    for (const STarget& target : targets)
        if (const auto found = m_PeersByEndpoint.find(EndpointKey(target.m_Address, target.m_Port));
            found != m_PeersByEndpoint.end())
            QueueForPeer(found->second, packet);
}

// A peer enters the release order when its list stops being empty, so it is not entered again for
// each packet. The count is of packets per peer: one packet for three peers adds 3.
void CMetaServer::QueueForPeer(int peer, const std::shared_ptr<const CByteBuffer>& packet)
{
    auto& held = m_Held[peer];
    if (held.empty())
        m_HeldPeers.push_back(peer);
    held.push_back(packet);
    ++m_HeldCount;
}

void CMetaServer::ReleaseHeld()
{
    const CClock::time_point now = CClock::now();
    // With 1024 packets held they go at once; with 1025 they wait until 25 ms have passed since
    // the last release.
    if (m_HeldCount == 0 || (m_HeldCount > FEW_HELD_PACKETS && now - m_LastRelease < HAND_OVER_INTERVAL))
        return;
    m_LastRelease = now;
    const std::vector<int> peers = std::move(m_HeldPeers);
    // A moved-from vector is valid but its content is not specified, so it is emptied explicitly.
    m_HeldPeers.clear();
    for (const int peer : peers)
    {
        const auto found = m_Held.find(peer);
        // HandleConnect and HandleDisconnect discard a peer's packets but leave its number in the
        // release order. Such a number, or one entered twice after new packets came, finds nothing
        // here.
        if (found == m_Held.end())
            continue;
        const std::vector<std::shared_ptr<const CByteBuffer>> packets = std::move(found->second);
        m_Held.erase(found);
        for (const auto& packet : packets)
            if (m_Peers.count(peer) != 0)
                Deliver(peer, packet);
    }
    m_HeldCount = 0;
}

// A packet goes straight to the transport only when the peer has no backlog. Otherwise it would
// overtake older packets, even if the transport has room again. With 32 packets already in the
// transport, the next one opens a backlog.
void CMetaServer::Deliver(int peer, const std::shared_ptr<const CByteBuffer>& packet)
{
    const auto backlog = m_Backlogs.find(peer);
    if (backlog == m_Backlogs.end() && m_Transport->GetWaitingPackets(peer) < MAX_PACKETS_IN_TRANSPORT)
    {
        m_Transport->Send(peer, COMMAND_CHANNEL, packet->GetData(), packet->GetSize());
        return;
    }
    std::deque<std::shared_ptr<const CByteBuffer>>& waiting =
        backlog == m_Backlogs.end() ? m_Backlogs[peer] : backlog->second;
    if (waiting.size() < MAX_BACKLOG_PACKETS)
    {
        waiting.push_back(packet);
        return;
    }
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Peer " << DescribePeer(peer) << " fell " << MAX_BACKLOG_PACKETS
                                     << " packets behind: dropped" << std::endl;
    // At the limit the peer loses its whole backlog and is closed, because leaving out single
    // packets would give it a command stream with gaps.
    m_Backlogs.erase(peer);
    if (const auto state = m_Peers.find(peer); state != m_Peers.end())
        Close(peer, state->second);
}

// Tops each transport queue up to the limit, oldest packet first.
void CMetaServer::FeedBacklogs()
{
    for (auto backlog = m_Backlogs.begin(); backlog != m_Backlogs.end();)
    {
        const int peer = backlog->first;
        std::deque<std::shared_ptr<const CByteBuffer>>& waiting = backlog->second;
        while (!waiting.empty() && m_Transport->GetWaitingPackets(peer) < MAX_PACKETS_IN_TRANSPORT)
        {
            m_Transport->Send(peer, COMMAND_CHANNEL, waiting.front()->GetData(), waiting.front()->GetSize());
            waiting.pop_front();
        }
        // An emptied backlog must be erased and not merely left empty: Deliver and SendCommands
        // take the mere presence of an entry as a sign that packets are waiting.
        backlog = waiting.empty() ? m_Backlogs.erase(backlog) : std::next(backlog);
    }
}

void CMetaServer::SendCommands()
{
    if (m_PendingBroadcasts.empty())
        return;
    LOG(LOG_CATEGORY_KERNEL_FINE) << "Sending " << m_PendingBroadcasts.size() << " commands" << std::endl;
    for (CByteBuffer& packet : m_PendingBroadcasts)
    {
        if (!m_Transport)
            break;
        // A broadcast reaches the peers directly and would pass by a backlog, so it is used only
        // while no peer has one. A single slow peer therefore switches all peers to queued
        // sending.
        if (m_Backlogs.empty())
        {
            m_Transport->Broadcast(COMMAND_CHANNEL, packet.GetData(), packet.GetSize());
            continue;
        }
        // Behind what waits for each peer; a peer that is not connected takes nothing.
        const auto shared = std::make_shared<const CByteBuffer>(std::move(packet));
        // Queued packets are not sent in this call; they leave with a later ReleaseHeld, at the
        // earliest in the next update.
        for (const auto& entry : m_Peers)
            QueueForPeer(entry.first, shared);
    }
    m_PendingBroadcasts.clear();
}

// One turn of the server: release what was held, handle all events that have arrived, end silent
// connections, then send. What the session posts between two updates is thus picked up by the next
// one.
void CMetaServer::Update(bool)
{
    if (!m_Transport)
        return;
    // Ids of machines that left become free one update late. A newcomer in the same update cannot
    // get such an id before the observers have heard that its former holder left.
    m_FreeMachineIds.insert(m_LeftMachineIds.begin(), m_LeftMachineIds.end());
    m_LeftMachineIds.clear();
    ReleaseHeld();
    SNetEvent event;
    // Only the first call waits: under a steady stream of packets a wait on
    // each call would hold every request back until a quiet gap.
    int timeout = m_ServiceTimeout;
    while (true)
    {
        const int result = m_Transport->Service(timeout, event);
        timeout = 0;
        // An error ends the reading of events for this update only; the sending below still takes
        // place.
        if (result < 0)
        {
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Error while updating" << std::endl;
            break;
        }
        if (result == 0)
            break;
        HandleEvent(event);
    }
    // Runs after the events, so a connection request that arrived in this update still counts in
    // time.
    EndSilentConnections();
    // Backlogs are fed before the new commands go out. This keeps older packets ahead, and a
    // backlog emptied here lets SendCommands broadcast again.
    FeedBacklogs();
    SendCommands();
    m_Transport->Flush();
    // Raised once per update, however many machines left, and only after their records are gone.
    if (m_MachineLeft)
    {
        m_MachineLeft = false;
        m_Session.RaiseEvent(CSession::EVENT_MACHINES_LEFT);
    }
}

// A new peer starts with a full bucket, so it may send a burst at once. An existing state is
// returned unchanged.
CMetaServer::SPeerState& CMetaServer::GetPeerState(int peer)
{
    const auto [it, added] = m_Peers.try_emplace(peer);
    if (added)
    {
        it->second.m_Bucket = SNetworkSettings::Get().m_PacketBucketSize;
        it->second.m_LastRefill = CClock::now();
    }
    return it->second;
}

void CMetaServer::HandleEvent(const SNetEvent& event)
{
    switch (event.m_Kind)
    {
    case SNetEvent::CONNECT: HandleConnect(event.m_Peer); return;
    case SNetEvent::DISCONNECT: HandleDisconnect(event.m_Peer); return;
    case SNetEvent::RECEIVE:
    {
        SPeerState& state = GetPeerState(event.m_Peer);
        // The rate is checked before the channel, so a packet on any channel costs the peer a
        // token, even one that is then ignored.
        if (!TakePacket(event.m_Peer, state))
            return;
        if (event.m_Channel == COMMAND_CHANNEL)
            HandleCommandPacket(event.m_Peer, state, event.m_Packet);
        else if (event.m_Channel == CONTROL_CHANNEL)
            HandleControlPacket(event.m_Peer, state, event.m_Packet);
        return;
    }
    default: return;
    }
}

std::uint64_t CMetaServer::EndpointKey(std::uint32_t address, std::uint16_t port)
{
    // The address is widened before the shift, or its upper half would be lost. The port fills the
    // low 16 bits, so no two endpoints share a key: address 1 and port 5 give 65541.
    return (static_cast<std::uint64_t>(address) << 16) | port;
}

// Clears both directions of the index. The endpoint may by now belong to a newer peer, so its
// entry is erased only while it still names this one.
void CMetaServer::ForgetEndpoint(int peer)
{
    const auto found = m_EndpointsByPeer.find(peer);
    if (found == m_EndpointsByPeer.end())
        return;
    const auto indexed = m_PeersByEndpoint.find(found->second);
    if (indexed != m_PeersByEndpoint.end() && indexed->second == peer)
        m_PeersByEndpoint.erase(indexed);
    m_EndpointsByPeer.erase(found);
}

void CMetaServer::HandleConnect(int peer)
{
    // A peer number can come back without its disconnect having been handled. The old connection's
    // count is taken back first, or its address would slowly use up its allowance.
    if (const auto old = m_Peers.find(peer); old != m_Peers.end() && old->second.m_Counted)
        --m_ConnectionsByAddress[old->second.m_Address];
    m_Peers.erase(peer);
    m_Backlogs.erase(peer);
    // Packets held for the former holder of this peer number must not reach the new one.
    if (const auto held = m_Held.find(peer); held != m_Held.end())
    {
        m_HeldCount -= held->second.size();
        m_Held.erase(held);
    }
    SPeerState& state = GetPeerState(peer);
    ForgetEndpoint(peer);
    const std::uint32_t address = m_Transport->GetPeerAddress(peer);
    // Kept in the state because the count must later be taken back from this same address.
    state.m_Address = address;
    state.m_ConnectedAt = CClock::now();
    int& connections = m_ConnectionsByAddress[address];
    // With a limit of 4, the fifth connection of an address is refused. It is closed before it is
    // counted, so its disconnect does not lower the count of the others.
    if (connections >= SNetworkSettings::Get().m_MetaServerPeersPerAddress)
    {
        ++m_RefusedConnections;
        // At most one line a second is logged; the total in it also covers the refusals that were
        // not logged.
        if (state.m_ConnectedAt - m_LastRefusedLine >= std::chrono::seconds(1))
        {
            m_LastRefusedLine = state.m_ConnectedAt;
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "A connection of " << DescribePeer(peer) << " over its address's "
                                             << connections << " refused (" << m_RefusedConnections
                                             << " so far)" << std::endl;
        }
        Close(peer, state);
        return;
    }
    ++connections;
    state.m_Counted = true;
    const std::uint64_t key = EndpointKey(address, m_Transport->GetPeerPort(peer));
    // Only admitted peers are entered, so commands cannot be targeted at a refused one. An older
    // peer with the same endpoint is replaced, which is why ForgetEndpoint compares before it
    // erases.
    m_PeersByEndpoint[key] = peer;
    m_EndpointsByPeer[peer] = key;
    LOG(LOG_CATEGORY_KERNEL_FINE) << "CONNECTION DETECTED" << std::endl;
}

// Looks at the peers at most once a second, so a peer can outstay the limit by about that long.
// Close leaves the state in the map, which keeps the loop's iteration valid.
void CMetaServer::EndSilentConnections()
{
    const CClock::time_point now = CClock::now();
    if (now - m_LastJoinSweep < std::chrono::seconds(1))
        return;
    m_LastJoinSweep = now;
    const double limit = SNetworkSettings::Get().m_MetaServerJoinSeconds;
    for (auto& [peer, state] : m_Peers)
        if (state.m_MachineId == 0 && !state.m_Closed &&
            std::chrono::duration<double>(now - state.m_ConnectedAt).count() >= limit)
        {
            LOG(LOG_CATEGORY_KERNEL_FINE) << "Peer " << DescribePeer(peer) << " asked for no machine id" << std::endl;
            Close(peer, state);
        }
}

// Goes from machine to endpoint to peer and only closes the connection. The machine's record, its
// id and the notice to observers are dealt with when the disconnect event reaches
// HandleDisconnect.
void CMetaServer::KickMachine(int machineId)
{
    const auto record = m_Machines.find(machineId);
    if (record == m_Machines.end())
        return;
    const auto found = m_PeersByEndpoint.find(EndpointKey(record->second.m_Address, record->second.m_Port));
    if (found == m_PeersByEndpoint.end())
        return;
    if (const auto state = m_Peers.find(found->second); state != m_Peers.end())
        Close(found->second, state->second);
}

// Undoes what HandleConnect and AddNewMachine set up. A peer that never got a machine id leaves
// without the session hearing of it.
void CMetaServer::HandleDisconnect(int peer)
{
    ForgetEndpoint(peer);
    m_Backlogs.erase(peer);
    if (const auto held = m_Held.find(peer); held != m_Held.end())
    {
        m_HeldCount -= held->second.size();
        m_Held.erase(held);
    }
    const auto found = m_Peers.find(peer);
    if (found != m_Peers.end() && found->second.m_Counted)
    {
        const auto counted = m_ConnectionsByAddress.find(found->second.m_Address);
        // Erased at zero, so the map does not grow with every address ever seen.
        if (counted != m_ConnectionsByAddress.end() && --counted->second <= 0)
            m_ConnectionsByAddress.erase(counted);
    }
    // Read before the state is erased below; 0 stands for a peer without a machine.
    const int machineId = found == m_Peers.end() ? 0 : found->second.m_MachineId;
    m_Peers.erase(peer);
    const auto record = m_Machines.find(machineId);
    if (machineId == 0 || record == m_Machines.end())
        return;
    m_Session.RemoveMachine(machineId);
    // Needs the address and port from the record, so the record is erased only afterwards.
    m_Session.AddLostPeer(machineId, record->second.m_Address, record->second.m_Port);
    m_Machines.erase(record);
    m_LeftMachineIds.push_back(machineId);
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Client Dissconnneced" << std::endl;
    m_MachineLeft = true;
}

// A token bucket: time refills it up to its size, and an accepted packet costs 1. At 50 packets a
// second, a bucket of 0.2 holds 0.7 after 10 ms and refuses; 10 ms later it holds 1.2, accepts and
// keeps 0.2.
bool CMetaServer::TakePacket(int peer, SPeerState& state)
{
    if (state.m_Closed)
        return false;
    const SNetworkSettings& settings = SNetworkSettings::Get();
    const CClock::time_point now = CClock::now();
    const double seconds = std::chrono::duration<double>(now - state.m_LastRefill).count();
    state.m_LastRefill = now;
    state.m_Bucket = std::min(settings.m_PacketBucketSize, state.m_Bucket + seconds * settings.m_PacketsPerSecond);
    if (state.m_Bucket >= 1.0)
    {
        state.m_Bucket -= 1.0;
        // An accepted packet ends the spell over the rate, so the kick time is counted from the
        // first refusal after it.
        state.m_OverRateSince.reset();
        return true;
    }
    if (!state.m_OverRateSince)
        state.m_OverRateSince = now;
    Refuse(peer, state, "over the packet rate");
    if (std::chrono::duration<double>(now - *state.m_OverRateSince).count() >= settings.m_OverRateKickSeconds)
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Peer " << DescribePeer(peer) << " stayed over the packet rate: dropped"
                                         << std::endl;
        Close(peer, state);
    }
    return false;
}

// Only logs. The packet is lost, but the peer stays connected unless the caller also closes it.
void CMetaServer::Refuse(int peer, SPeerState& state, const std::string& reason)
{
    state.m_Log.Log(DescribePeer(peer), reason);
}

// The mark makes TakePacket ignore whatever the peer still sends. The state itself stays until the
// disconnect event, because HandleDisconnect needs it to take back the address count and remove
// the machine.
void CMetaServer::Close(int peer, SPeerState& state)
{
    state.m_Closed = true;
    m_Transport->Flush();
    m_Transport->DisconnectPeerLater(peer);
}

// Two bounds apply, one for all unread requests and one for each machine. With 10 allowed per
// machine, the eleventh is refused while ten wait, even if the whole list has room.
bool CMetaServer::HasRoomForRequest(int machineId) const
{
    const SNetworkSettings& settings = SNetworkSettings::Get();
    if (m_ReceivedRequests.size() >= settings.m_MaxUnreadRequests)
        return false;
    const auto waiting =
        std::count_if(m_ReceivedRequests.begin(), m_ReceivedRequests.end(),
                      [machineId](const SReceivedCommand& request) { return request.m_SenderMachineId == machineId; });
    return static_cast<std::size_t>(waiting) < settings.m_MaxUnreadRequestsPerPeer;
}

// Large means above the ordinary packet bound. A machine may have one such request waiting, and
// all machines together no more than the setting allows; ordinary requests are not counted.
bool CMetaServer::HasRoomForLargeRequest(int machineId) const
{
    const std::size_t bound = SNetworkSettings::Get().m_MaxCommandPacketBytes;
    std::size_t waiting = 0;
    for (const SReceivedCommand& request : m_ReceivedRequests)
    {
        if (request.m_Payload.GetSize() <= bound)
            continue;
        if (request.m_SenderMachineId == machineId)
            return false;
        ++waiting;
    }
    return waiting < SNetworkSettings::Get().m_MetaServerLargeRequestsWaiting;
}

void CMetaServer::HandleCommandPacket(int peer, SPeerState& state, const CByteBuffer& packet)
{
    if (state.m_MachineId == 0)
        return Refuse(peer, state, "a command from a peer without a machine id");
    if (packet.GetSize() > SNetworkSettings::Get().m_MetaServerMaxPacketBytes)
        return Refuse(peer, state, "a command of " + std::to_string(packet.GetSize()) + " bytes");
    // Packets between the ordinary and the highest bound are accepted only on these terms, and
    // must then pass the ordinary room check too.
    if (packet.GetSize() > SNetworkSettings::Get().m_MaxCommandPacketBytes &&
        !HasRoomForLargeRequest(state.m_MachineId))
        return Refuse(peer, state, "a large command while others wait to be read");
    if (!HasRoomForRequest(state.m_MachineId))
        return Refuse(peer, state, "a command while too many wait to be read");
    LOG(LOG_CATEGORY_KERNEL_FINE) << "COMMAND RECEIVED" << std::endl;
    SReceivedCommand request(packet, m_Session.GetSessionName());
    // The sender is taken from the transport and the peer's state, not from the packet, so a
    // client cannot pass itself off as another machine.
    request.m_SenderAddress = m_Transport->GetPeerAddress(peer);
    request.m_SenderPort = m_Transport->GetPeerPort(peer);
    request.m_SenderMachineId = state.m_MachineId;
    m_ReceivedRequests.push_back(std::move(request));
}

// Version and type requests are answered before a machine id is given, so a client can check the
// server before it joins. Unknown message types are ignored without a log line.
void CMetaServer::HandleControlPacket(int peer, SPeerState& state, const CByteBuffer& packet)
{
    SControlMessage message;
    if (!DecodeControlMessage(packet.GetData(), packet.GetSize(), message))
        return Refuse(peer, state, "a control message cut short");
    if (message.m_Payload.GetSize() > SNetworkSettings::Get().m_MaxControlPayloadBytes)
        return Refuse(peer, state, "a control payload of " + std::to_string(message.m_Payload.GetSize()) + " bytes");
    switch (message.m_Type)
    {
    case MESSAGE_CONNECTION_REQUEST: HandleConnectionRequest(peer, state, message); return;
    case MESSAGE_TYPE_REQUEST:
        LOG(LOG_CATEGORY_KERNEL_FINE) << "Type requested" << std::endl;
        SendControl(peer, MESSAGE_GAME_TYPE, m_Session.GetSessionType(), "Failed to send type to");
        return;
    case MESSAGE_VERSION_REQUEST: SendVersion(peer); return;
    // The lobby sends its clients nothing unasked for minutes on end, while
    // a client drops a server it has not heard from for the silence time:
    // the answer to the client's keep-alive tells it the server is there.
    case MESSAGE_KEEP_ALIVE:
        if (state.m_MachineId != 0)
            SendControl(peer, MESSAGE_KEEP_ALIVE, 0, "Failed to send a keep-alive to");
        return;
    default: return;
    }
}

// Two messages, always the version record first and the session type after it.
void CMetaServer::SendVersion(int peer)
{
    LOG(LOG_CATEGORY_KERNEL_FINE) << "Sending Version..." << std::endl;
    SendControl(peer, MESSAGE_VERSION_INFO, 0, "Failed to send version",
                WriteVersionRecord(m_Session.GetOwnVersion()));
    LOG(LOG_CATEGORY_KERNEL_FINE) << "Sending Type..." << std::endl;
    SendControl(peer, MESSAGE_GAME_TYPE, m_Session.GetSessionType(), "Failed to send type to");
}

// A request passes four checks in turn: no id yet, not banned, equal version, an id left. Only a
// ban closes the connection at once.
void CMetaServer::HandleConnectionRequest(int peer, SPeerState& state, const SControlMessage& message)
{
    if (state.m_MachineId != 0)
        return Refuse(peer, state, "a second connection request");
    if (m_Session.IsBanned(m_Transport->GetPeerAddress(peer)))
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Banned client attempt" << std::endl;
        SendControl(peer, MESSAGE_BANNED, 0, "Failed to send ban to");
        // The ban message is sent before the close, which flushes it out ahead of the disconnect.
        Close(peer, state);
        return;
    }
    CVersion version;
    if (!ReadVersionRecord(message.m_Payload, version) || !CVersion::IsEqual(version, m_Session.GetOwnVersion()))
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Connection request of another version from " << DescribePeer(peer)
                                         << std::endl;
        // The peer is told the server's version and stays connected. It may ask again, until
        // EndSilentConnections ends it for having no machine id.
        SendControl(peer, MESSAGE_VERSION_INFO, 0, "Failed to send version",
                    WriteVersionRecord(m_Session.GetOwnVersion()));
        SendControl(peer, MESSAGE_CHECK_VERSION, 0, nullptr);
        return;
    }
    const int machineId = TakeMachineId();
    if (machineId == 0)
    {
        SendControl(peer, MESSAGE_REJOIN_REFUSED, 0, nullptr);
        return Refuse(peer, state, "no machine id left");
    }
    AddNewMachine(peer, state, machineId);
}

// Uses a freed id before it takes a new one from the session. 0 means that none is left, which is
// why it can also mark a peer without a machine.
int CMetaServer::TakeMachineId()
{
    if (!m_FreeMachineIds.empty())
        return m_FreeMachineIds.extract(m_FreeMachineIds.begin()).value();
    const int highest = std::min(SNetworkSettings::Get().m_MetaServerHighestMachineId, CGameServer::HIGHEST_MACHINE_ID);
    const int machineId = m_Session.GetNextMachineId();
    // The highest id is itself still given out: with a highest of 100, a next id of 100 is taken
    // and 101 yields 0. The session's counter is not moved on failure.
    if (machineId > highest)
        return 0;
    m_Session.SetNextMachineId(machineId + 1);
    return machineId;
}

void CMetaServer::AddNewMachine(int eventPeer, SPeerState& state, int machineId)
{
    const std::uint32_t address = m_Transport->GetPeerAddress(eventPeer);
    const std::uint16_t port = m_Transport->GetPeerPort(eventPeer);
    const int peer = m_Transport->FindPeer(address, port, false);
    // The id goes out before the game state, so the client knows which machine it is when the
    // state arrives.
    SendControl(peer, MESSAGE_MACHINE_ID_ASSIGNED, machineId, nullptr);
    LOG(LOG_CATEGORY_KERNEL_FINE) << "Assigning machine id " << machineId << std::endl;
    // The record, the session's machine and the peer's id are all in place before the event is
    // raised, so an observer can already look up the newcomer's address.
    m_Machines[machineId] = SMachineRecord{address, port};
    m_Session.AddMachine(machineId);
    state.m_MachineId = machineId;
    m_Transport->Flush();
    // A failure is only logged: the machine stays joined and the event is still raised.
    if (SendGameState(peer) < 0)
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Failed to send gamestate to " << DescribePeer(peer) << std::endl;
    m_Session.RaiseEvent(CSession::EVENT_MACHINE_CONNECTED);
    m_Transport->Flush();
    LOG(LOG_CATEGORY_KERNEL_FINE) << "New Client Connected" << std::endl;
}

// An unknown machine gives all bits set, and GetMachinePort does the same with 0xFFFF, so callers
// must compare with these values before using the result.
std::uint32_t CMetaServer::GetMachineAddress(int machineId) const
{
    const auto record = m_Machines.find(machineId);
    return record == m_Machines.end() ? 0xFFFFFFFFu : record->second.m_Address;
}

std::uint16_t CMetaServer::GetMachinePort(int machineId) const
{
    const auto record = m_Machines.find(machineId);
    return record == m_Machines.end() ? 0xFFFF : record->second.m_Port;
}
