// The game client: the join, the host's messages and commands, and the probe.

#include "net/game_client.h"

#include "files/version.h"
#include "net/game_server.h"
#include "net/net_message.h"
#include "net/network_settings.h"
#include "net/session.h"
#include "persistence/reader.h"
#include "platform/log.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

namespace
{
// Gives null, with the reason logged, when no transport can be made. The client is constructed all
// the same; StartConnect, Update and QueryServer test for the null and do nothing with the network
// then.
std::unique_ptr<CNetTransport> GameClientMakeTransport(std::uint32_t incoming, std::uint32_t outgoing,
                                                       const std::string& sessionName)
{
    const SNetworkSettings& settings = SNetworkSettings::Get();
    SNetTransportOptions options;
    // A lobby client sends saved games up to the lobby's data bound.
    if (sessionName == LOBBY_CLIENT_SESSION_NAME)
        options.m_MaxPacketBytes = std::max(settings.m_MetaServerMaxPacketBytes, settings.m_MaxGameStateBytes);
    options.m_Address = settings.m_ClientBindAddress;
    options.m_Bind = settings.m_ClientBindAddress != 0;
    options.m_PeerSlots = settings.m_ClientPeerSlots;
    options.m_IncomingBandwidth = incoming;
    options.m_OutgoingBandwidth = outgoing;
    std::string error;
    std::unique_ptr<CNetTransport> transport = MakeEnetTransport(options, error);
    if (!transport)
        LOG(LOG_CATEGORY_ERROR) << "Cannot join a game: " << error << std::endl;
    return transport;
}

double GameClientSecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Messages whose value is a machine id.
bool GameClientNamesMachine(std::uint32_t type)
{
    // HandleControlPacket checks the value of these types against the range of machine ids before
    // it acts on them. A new message that carries a machine id belongs in this list, or its value
    // reaches the session unchecked.
    return type == MESSAGE_MACHINE_ID_ASSIGNED || type == MESSAGE_MACHINE_JOINED || type == MESSAGE_MACHINE_LEFT ||
           type == MESSAGE_MACHINE_KICKED;
}

void GameClientLogVersion(const char* title, const CVersion& version)
{
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << title << " " << version.GetVersionText() << std::endl;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "exe: " << version.GetExecutable() << std::endl;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "file: " << version.GetData() << std::endl;
}
} // namespace

// The constructor below stores the address as given; a host name then replaces it with the
// resolved one. Without a name the address also becomes the session's successor address, which is
// the first that QueryServer tries.
CGameClient::CGameClient(CSession& session, const std::string& hostName, std::uint32_t address, std::uint16_t port,
                         std::uint32_t incomingBandwidth, std::uint32_t outgoingBandwidth)
    : CGameClient(session,
                  GameClientMakeTransport(incomingBandwidth, outgoingBandwidth, session.GetSessionName()), address,
                  port)
{
    m_HostName = hostName;
    if (hostName.empty())
        m_Session.SetSuccessorAddress(address);
    else if (!ResolveNetAddress(hostName, m_ServerAddress))
    {
        LOG(LOG_CATEGORY_ERROR) << "No address for the game server \"" << hostName << "\"" << std::endl;
        // An address of 0 makes StartConnect fail at once, so a name that does not resolve never
        // leads to a connection attempt.
        m_ServerAddress = 0;
    }
}

// The base is initialised first and has been handed the transport, so the scan must get its
// pointer from m_Transport and not from the parameter. The scan only borrows it: as a member of
// this class it is destroyed before the base that owns the transport.
CGameClient::CGameClient(CSession& session, std::unique_ptr<CNetTransport> transport, std::uint32_t serverAddress,
                         std::uint16_t port)
    : CNetworkEndpoint(session, std::move(transport), port),
      m_ServerAddress(serverAddress),
      m_Scan(session, m_Transport.get(), port)
{
}

CGameClient::~CGameClient() = default;

// Ticks from 0 to HIGHEST_STAMPED_TICK are stamped as they are, others as 0. Without the lower
// test a tick of -1 would be cast to 65535, which is the value of UNSTAMPED.
std::uint16_t CGameClient::StampTick() const
{
    const int tick = m_Session.GetNetworkTick();
    return static_cast<std::uint16_t>(tick > HIGHEST_STAMPED_TICK || tick < 0 ? 0 : tick);
}

// Begins a join and returns without waiting for the server. True means only that the attempt is
// under way: StepConnect must then be called until it answers something other than PENDING.
bool CGameClient::StartConnect(bool probeOnly)
{
    // Set before the tests, so that after a failed start StepConnect answers FAILED instead of
    // going on with an earlier attempt.
    m_ConnectPhase = EConnectPhase::IDLE;
    if (!m_Transport || m_ServerAddress == 0)
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Connection Failed" << std::endl;
        return false;
    }
    if (!m_LastUpdateEnd)
        m_LastUpdateEnd = CClock::now();
    m_ServerPeer = m_Transport->Connect(m_ServerAddress, m_Port);
    m_Transport->Flush();
    if (m_ServerPeer < 0)
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Connection Failed" << std::endl;
        return false;
    }
    // These clear what an earlier attempt left behind. A stale m_ServerLost would fail the new
    // join as soon as it waits for the session, and a stale m_HasMachineId would let keep-alives
    // out before the server has assigned an id.
    m_ServerLost = false;
    m_HasMachineId = false;
    m_LastHeard = m_KeepAlive.Now();
    m_ProbeOnly = probeOnly;
    m_ConnectPhase = EConnectPhase::AWAITING_TRANSPORT;
    m_PhaseStart = CClock::now();
    return true;
}

// Ended does not mean joined: a ban and a version mismatch count too, and StepConnect reports
// SUCCEEDED for them. A caller must look at the session's state to learn how the join came out.
bool CGameClient::IsJoinEnded() const
{
    const int state = m_Session.GetState();
    return state == CSession::STATE_RUNNING || state == CSession::STATE_SYNCH_DATA_RECEIVED ||
           state == CSession::STATE_BANNED || state == CSession::STATE_VERSION_MISMATCH;
}

// One step of a join in two phases. In the first this method takes the transport's events itself
// and sends the connection request once the server has answered; in the second it runs the
// session's Update and watches its state. Each phase has its own time limit.
CGameClient::EConnectProgress CGameClient::StepConnect(int waitMs)
{
    const SNetworkSettings& settings = SNetworkSettings::Get();
    if (m_ConnectPhase == EConnectPhase::AWAITING_TRANSPORT)
    {
        SNetEvent event;
        int result = m_Transport->Service(waitMs, event);
        bool connected = false;
        // Only the first call waits, up to waitMs; the later ones pass 0 and take what is already
        // there. The request goes out after the loop, so a disconnect queued behind the connect
        // still ends the attempt before anything is sent.
        for (; result > 0; result = m_Transport->Service(0, event))
        {
            if (event.m_Peer != m_ServerPeer)
            {
                HandleStranger(event);
                continue;
            }
            if (event.m_Kind == SNetEvent::CONNECT)
            {
                LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Found server..." << std::endl;
                connected = !m_ProbeOnly;
                m_LastHeard = m_KeepAlive.Now();
            }
            else if (event.m_Kind == SNetEvent::DISCONNECT)
                return FinishConnect(false);
        }
        if (result < 0)
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Network service call failed" << std::endl;
        if (connected)
        {
            SendControl(m_ServerPeer, MESSAGE_CONNECTION_REQUEST, 0, "Failed to send message to",
                        WriteVersionRecord(m_Session.GetOwnVersion()));
            m_Transport->Flush();
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Requesting machine id" << std::endl;
            m_ConnectPhase = EConnectPhase::AWAITING_SESSION;
            // The clock starts afresh, so m_JoinSeconds counts from the request and not from the
            // start of the attempt.
            m_PhaseStart = CClock::now();
            return EConnectProgress::PENDING;
        }
        // A negative m_TransportSeconds means no override. ConnectWithin(2.0) gives the transport
        // 2 seconds; otherwise m_TransportSeconds is -1.0 and m_ConnectSeconds holds. An override
        // of 0 is a real limit and gives up in the first step that finds no connection.
        const double limit = m_TransportSeconds >= 0.0 ? m_TransportSeconds : settings.m_ConnectSeconds;
        if (GameClientSecondsSince(m_PhaseStart) >= limit)
            return FinishConnect(false);
        return EConnectProgress::PENDING;
    }
    if (m_ConnectPhase == EConnectPhase::AWAITING_SESSION)
    {
        if (!IsJoinEnded())
            m_Session.Update();
        // Asked again after the update and before the tests for loss and time, so a join that
        // completes in its last step still counts although the limit has passed.
        if (IsJoinEnded())
            return FinishConnect(true);
        if (m_ServerLost || GameClientSecondsSince(m_PhaseStart) >= settings.m_JoinSeconds)
            return FinishConnect(false);
        if (waitMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        return EConnectProgress::PENDING;
    }
    // Reached when no attempt is under way, which includes calls made after FinishConnect has
    // closed one.
    return EConnectProgress::FAILED;
}

// Ends either phase. A made connection keeps its peer for Update to serve; a failed one is
// disconnected, reset and forgotten, so that later events count as a stranger's. The idle phase
// also lets Update take the transport's events again.
CGameClient::EConnectProgress CGameClient::FinishConnect(bool made)
{
    m_ConnectPhase = EConnectPhase::IDLE;
    if (made)
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Connection Succeeded" << std::endl;
        return EConnectProgress::SUCCEEDED;
    }
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Connection Failed" << std::endl;
    m_Transport->Flush();
    m_Transport->DisconnectPeer(m_ServerPeer);
    m_Transport->ResetPeer(m_ServerPeer);
    m_ServerPeer = -1;
    return EConnectProgress::FAILED;
}

// Blocks the calling thread, in steps of about 5 ms, until the join ends or one of the two limits
// runs out. The second argument has no effect.
bool CGameClient::Connect(bool probeOnly, int)
{
    if (!StartConnect(probeOnly))
        return false;
    EConnectProgress progress = EConnectProgress::PENDING;
    while (progress == EConnectProgress::PENDING)
        progress = StepConnect(5);
    return progress == EConnectProgress::SUCCEEDED;
}

bool CGameClient::ConnectWithin(double transportSeconds)
{
    m_TransportSeconds = transportSeconds;
    const bool made = Connect(false, 0);
    // Back to no override, so that a later plain Connect uses the limit from the settings.
    m_TransportSeconds = -1.0;
    return made;
}

// Asks the server to disconnect and waits a bounded time for the answer; without one the peer is
// reset from this side alone. Other events that arrive during the wait are discarded. Does nothing
// when there is no server peer, so a second call is harmless.
void CGameClient::Disconnect(int timeoutMs)
{
    if (!m_Transport || m_ServerPeer < 0)
        return;
    m_Transport->Flush();
    m_Transport->DisconnectPeer(m_ServerPeer);
    // The wait is held between 0 and the setting: with a setting of 500, a timeoutMs of 2000 gives
    // 500 and -1 gives 0, which skips the loop and goes straight to the reset.
    const int waitMs = std::min(std::max(timeoutMs, 0), SNetworkSettings::Get().m_DisconnectWaitMs);
    const CClock::time_point start = CClock::now();
    SNetEvent event;
    while (GameClientSecondsSince(start) * 1000.0 < waitMs)
    {
        const int result = m_Transport->Service(5, event);
        if (result < 0)
            break;
        if (result > 0 && event.m_Kind == SNetEvent::DISCONNECT && event.m_Peer == m_ServerPeer)
        {
            std::cout << "Disconnection succeeded." << std::endl;
            m_Session.SetState(CSession::STATE_NOT_CONNECTED);
            m_ServerPeer = -1;
            return;
        }
    }
    m_Transport->ResetPeer(m_ServerPeer);
    m_ServerPeer = -1;
}

// Two ways out. An asynchronous command is written and sent at once, with no identity and no tick
// stamp given here; any other waits in m_Queue until SendCommands. The sender is set before the
// two part, so both carry this machine's id.
void CGameClient::PostCommand(std::unique_ptr<CCommand> command)
{
    if (!command)
        return;
    m_AllSent = false;
    command->SetSender(m_Session.GetMachineId());
    if (command->IsTargetAsynchronous())
    {
        const CByteBuffer packet = WriteCommandPacket(*command);
        if (!m_Transport || m_Transport->Send(m_ServerPeer, COMMAND_CHANNEL, packet.GetData(), packet.GetSize()) < 0)
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Failed to post order!" << std::endl;
        return;
    }
    const std::lock_guard<std::mutex> guard(m_QueueLock);
    const std::size_t bound = SNetworkSettings::Get().m_MaxOutgoingCommands;
    // Tested before an identity is taken, so a refused command leaves no gap in the numbers. It is
    // logged and destroyed with this call.
    if (m_Queue.size() >= bound)
        return m_OutgoingLog.Log("this machine", "a command of type " + std::to_string(command->GetType()) +
                                                     " over the bound of " + std::to_string(bound) +
                                                     " commands waiting to go out");
    // The number and the place in the queue are taken under the same lock, so identities follow
    // the queue's order even when several threads post.
    command->SetIdentity(m_NextIdentity.fetch_add(1));
    m_Queue.push_back(std::move(command));
}

void CGameClient::SendCommands()
{
    std::deque<std::unique_ptr<CCommand>> batch;
    {
        // The lock is held for the swap alone, so a posting thread need not wait for the writing
        // and sending. A command posted meanwhile goes out with the next call.
        const std::lock_guard<std::mutex> guard(m_QueueLock);
        batch.swap(m_Queue);
    }
    if (batch.empty())
        return;
    LOG(LOG_CATEGORY_KERNEL_FINE) << "Sending " << batch.size() << " commands on tick " << m_Session.GetNetworkTick()
                                  << std::endl;
    for (const auto& command : batch)
    {
        // Stamped when sent, not when posted: a command posted on tick 40 and sent on tick 42
        // carries 42.
        command->SetTickStamp(StampTick());
        m_LastSendTick = m_Session.GetNetworkTick();
        m_AllSent = true;
        const CByteBuffer packet = WriteCommandPacket(*command);
        if (!m_Transport || m_Transport->Send(m_ServerPeer, COMMAND_CHANNEL, packet.GetData(), packet.GetSize()) < 0)
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Error while sending orders." << std::endl;
    }
    if (m_Transport)
        m_Transport->Flush();
}

// The comparison is strict: after a sending on tick 42 this is false for tick 42 and true for 43.
// PostCommand clears m_AllSent and SendCommands sets it again.
bool CGameClient::AllCommandsSent(int tick) const
{
    return m_AllSent && m_LastSendTick < tick;
}

// Appends the base's waiting commands first, then clones of those not sent yet. Clones are needed
// because m_Queue keeps its own commands for SendCommands; the lock keeps posting threads from
// changing the queue during the walk.
void CGameClient::CopyWaitingCommands(CCommandList& commands)
{
    CSessionEndpoint::CopyWaitingCommands(commands);
    const std::lock_guard<std::mutex> guard(m_QueueLock);
    for (const auto& command : m_Queue)
        commands.push_back(command->Clone(command->GetSourceName()));
}

// One turn of the client: take the packets, test for silence, send the waiting commands and the
// keep-alive, and act on a kick last. The early returns for a lost server skip the sending, as
// there is no longer a peer to send to.
void CGameClient::Update(bool)
{
    // Until the transport connected, StepConnect takes the events; a scan
    // takes them while it runs.
    if (!m_Transport || m_ConnectPhase == EConnectPhase::AWAITING_TRANSPORT || m_Scan.IsScanning())
        return;
    const CClock::time_point now = CClock::now();
    if (m_LastUpdateEnd && now - *m_LastUpdateEnd > std::chrono::seconds(1))
        LOG(LOG_CATEGORY_KERNEL_FINE) << "Long update! " << std::chrono::duration<double>(now - *m_LastUpdateEnd).count()
                                      << " since last update. " << std::endl;
    m_KeepAlive.BeginUpdate();
    SNetEvent event;
    // The state is asked before each event, so a ban carried by one packet stops the reading
    // before the next is taken.
    while (m_Session.GetState() != CSession::STATE_BANNED)
    {
        const int result = m_Transport->Service(m_ServiceTimeout, event);
        if (result < 0)
        {
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Error while updating" << std::endl;
            break;
        }
        if (result == 0)
            break;
        // After a loss m_ServerPeer is -1, and an event is then a stranger's whatever peer it
        // names.
        if (event.m_Peer != m_ServerPeer || m_ServerPeer < 0)
        {
            HandleStranger(event);
            continue;
        }
        if (event.m_Kind == SNetEvent::DISCONNECT)
        {
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Server lost!" << std::endl;
            m_Session.SetHostLost();
            // Lets StepConnect end a join that is still waiting for the session, instead of
            // running to its time limit.
            m_ServerLost = true;
            m_ServerPeer = -1;
            return;
        }
        // Any event from the server counts as a sign of life, not just a keep-alive.
        m_LastHeard = m_KeepAlive.Now();
        HandleServerEvent(event);
    }
    // Only once every waiting packet was taken: the server's news may have
    // waited in the transport while this machine was busy.
    if (m_ServerPeer >= 0 && m_KeepAlive.IsSilent(m_LastHeard))
        return LoseSilentServer();
    SendCommands();
    SendKeepAlive();
    // HandleControlPacket only notes the kick; the connection is closed here, after the reading
    // loop is done with the peer. The flag is cleared first, so that it cannot end a later
    // connection as well.
    if (m_Kicked)
    {
        m_Kicked = false;
        m_Session.SetState(CSession::STATE_KICKED);
        m_Transport->DisconnectPeer(m_ServerPeer);
        m_Transport->Flush();
    }
    m_LastUpdateEnd = CClock::now();
}

// Nothing goes out before the server has assigned a machine id. The turn is asked for last, so
// none is taken while there is nobody to send to.
void CGameClient::SendKeepAlive()
{
    if (m_HasMachineId && m_ServerPeer >= 0 && m_KeepAlive.TakeKeepAliveTurn())
        SendControl(m_ServerPeer, MESSAGE_KEEP_ALIVE, 0, nullptr);
}

// Ends like the disconnect event in Update, but the transport has reported no loss here, so the
// peer must also be disconnected and reset from this side.
void CGameClient::LoseSilentServer()
{
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Server lost! Silent for " << m_KeepAlive.GetSilentSeconds(m_LastHeard)
                                     << " seconds" << std::endl;
    m_Transport->DisconnectPeer(m_ServerPeer);
    m_Transport->Flush();
    m_Transport->ResetPeer(m_ServerPeer);
    m_Session.SetHostLost();
    m_ServerLost = true;
    m_ServerPeer = -1;
}

// A client accepts nobody: an incoming connection is logged and reset, a packet is logged and
// dropped, and a stranger's disconnect passes without a word. The join, Update and the probe all
// send foreign events here.
void CGameClient::HandleStranger(const SNetEvent& event)
{
    if (event.m_Kind == SNetEvent::CONNECT)
    {
        m_Log.Log(DescribePeer(event.m_Peer), "an incoming connection");
        m_Transport->ResetPeer(event.m_Peer);
    }
    else if (event.m_Kind == SNetEvent::RECEIVE)
        m_Log.Log(DescribePeer(event.m_Peer), "a packet from a peer that is not the server");
}

void CGameClient::HandleServerEvent(const SNetEvent& event)
{
    if (event.m_Kind != SNetEvent::RECEIVE)
        return;
    if (event.m_Channel == COMMAND_CHANNEL)
        HandleCommandPacket(event.m_Packet);
    else if (event.m_Channel == CONTROL_CHANNEL)
        HandleControlPacket(event.m_Packet);
}

// The size is checked before the packet is parsed. Where the command then goes depends on how far
// the session has come: to execution, to the lists kept for a game still being loaded, or to the
// pending ones while only an id is known. In a state not listed the packet is dropped unread. A
// packet that yields no command is ignored.
void CGameClient::HandleCommandPacket(const CByteBuffer& packet)
{
    const std::string& name = m_Session.GetSessionName();
    // A lobby answer may carry a stored saved game.
    const SNetworkSettings& settings = SNetworkSettings::Get();
    const std::size_t bound = name == LOBBY_CLIENT_SESSION_NAME ? settings.m_MetaServerMaxPacketBytes
                                                                : settings.m_MaxCommandPacketBytes;
    if (packet.GetSize() > bound)
        return m_Log.Log(DescribePeer(m_ServerPeer), "a command of " + std::to_string(packet.GetSize()) + " bytes");
    switch (m_Session.GetState())
    {
    case CSession::STATE_AWAITING_TICK:
    case CSession::STATE_RUNNING:
    case CSession::STATE_HOLDING:
    case CSession::STATE_HOT_JOIN_ACCEPTED:
    case CSession::STATE_HOT_JOINING:
        if (std::unique_ptr<CCommand> command = ReadCommandPacket(packet.GetData(), packet.GetSize(), name))
            m_CommandsToExecute.push_back(std::move(command));
        return;
    case CSession::STATE_SYNCH_DATA_RECEIVED:
        LOG(LOG_CATEGORY_KERNEL_FINE) << "EARLY COMMAND RECEIVED" << std::endl;
        if (std::unique_ptr<CCommand> command = ReadCommandPacket(packet.GetData(), packet.GetSize(), name))
        {
            // The game state has come but the game does not run yet. Asynchronous commands are set
            // apart as early ones; the others join the synch list behind what it already holds.
            if (command->IsTargetAsynchronous())
                GetEarlyCommands().push_back(std::move(command));
            else
                m_Session.GetSynchList().push_back(std::move(command));
        }
        return;
    case CSession::STATE_ID_RECEIVED:
        if (std::unique_ptr<CCommand> command = ReadCommandPacket(packet.GetData(), packet.GetSize(), name))
            GetPendingCommands().push_back(std::move(command));
        return;
    default: return;
    }
}

// Decoding, the payload's size and the range of machine ids are settled before the switch, so its
// cases act on values that passed these tests. A new message gets the ordinary payload bound
// unless it is named beside the game state.
void CGameClient::HandleControlPacket(const CByteBuffer& packet)
{
    SControlMessage message;
    if (!DecodeControlMessage(packet.GetData(), packet.GetSize(), message))
        return;
    const SNetworkSettings& settings = SNetworkSettings::Get();
    const std::size_t limit =
        message.m_Type == MESSAGE_GAME_STATE ? settings.m_MaxGameStateBytes : settings.m_MaxControlPayloadBytes;
    if (message.m_Payload.GetSize() > limit)
        return m_Log.Log(DescribePeer(m_ServerPeer),
                         "a control payload of " + std::to_string(message.m_Payload.GetSize()) + " bytes");
    const std::int32_t value = message.m_Value;
    if (GameClientNamesMachine(message.m_Type) && (value < 1 || value > CGameServer::HIGHEST_MACHINE_ID))
        return m_Log.Log(DescribePeer(m_ServerPeer), "machine id " + std::to_string(value) + " out of range");
    CSession& session = m_Session;
    switch (message.m_Type)
    {
    case MESSAGE_MACHINE_ID_ASSIGNED:
        m_HasMachineId = true;
        session.SetMachineId(value);
        // With id 3 assigned the next becomes 4; a message that machine 4 joined then makes it 5.
        session.SetNextMachineId(value + 1);
        session.SetStateSilently(CSession::STATE_ID_RECEIVED);
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "ASYNCHRONOUSLY_CONNECTED" << std::endl;
        return;
    case MESSAGE_SUCCESSOR_ADDRESS: session.SetSuccessorAddress(static_cast<std::uint32_t>(value)); return;
    case MESSAGE_MACHINE_JOINED:
        session.AddMachine(value);
        session.SetNextMachineId(value + 1);
        return;
    case MESSAGE_MACHINE_LEFT: session.RemoveMachine(value); return;
    case MESSAGE_TICK_RESET:
        // The reset is what turns a waiting machine into a running one. In other states it changes
        // only the tick.
        if (session.GetState() == CSession::STATE_AWAITING_TICK)
            session.SetState(CSession::STATE_RUNNING);
        session.SetNetworkTick(value);
        m_LastHeartbeat = value;
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Tick reset to " << value << std::endl;
        return;
    case MESSAGE_TICK_HEARTBEAT:
        // A machine waiting for its tick expects a reset; a heartbeat in its place is taken as a
        // refusal.
        if (session.GetState() == CSession::STATE_AWAITING_TICK)
        {
            session.SetStateSilently(CSession::STATE_REFUSED);
            return;
        }
        // A heartbeat that repeats the last value moves the tick on by one, another value sets it.
        // With the last heartbeat and the tick both at 40, a value of 40 gives 41, while 45 gives
        // 45.
        session.SetNetworkTick(value == m_LastHeartbeat ? session.GetNetworkTick() + 1 : value);
        m_LastHeartbeat = session.GetNetworkTick();
        return;
    case MESSAGE_REJOIN_REFUSED: session.SetStateSilently(CSession::STATE_REFUSED); return;
    case MESSAGE_HOT_JOIN_ACCEPTED:
        session.SetHotJoinAnswer(true);
        session.RaiseEvent(CSession::EVENT_HOT_JOIN);
        // A machine that holds for the host's game keeps holding until the
        // game is loaded.
        if (session.GetState() != CSession::STATE_HOT_JOIN_ACCEPTED &&
            session.GetState() != CSession::STATE_HOLDING)
            session.SetState(CSession::STATE_HOT_JOIN_ACCEPTED);
        return;
    case MESSAGE_HOT_JOIN_DECLINED:
        if (session.GetState() != CSession::STATE_HOT_JOIN_DECLINED)
            session.SetState(CSession::STATE_HOT_JOIN_DECLINED);
        session.SetHotJoinAnswer(false);
        // Raised after the state and the answer are set, so that whoever handles the event finds
        // both.
        session.RaiseEvent(CSession::EVENT_HOT_JOIN);
        return;
    case MESSAGE_GAME_STATE:
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Reading Game State" << std::endl;
        // An empty payload leaves the synchronisation data as they were, but the state below still
        // moves on.
        if (!message.m_Payload.IsEmpty())
            session.SetSynchronisationData(message.m_Payload);
        // A mismatch must outlast the game state's arrival, since IsJoinEnded and the caller read
        // the outcome of the join from it.
        if (session.GetState() != CSession::STATE_VERSION_MISMATCH)
        {
            if (session.GetState() != CSession::STATE_SYNCH_DATA_RECEIVED)
                session.SetState(CSession::STATE_SYNCH_DATA_RECEIVED);
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "WAITING FOR SYNCHCOMPLETE" << std::endl;
        }
        return;
    case MESSAGE_MACHINE_KICKED:
        // Another machine's kick only takes it out of the session; this machine's own is left for
        // Update to carry out.
        if (value == session.GetMachineId())
            m_Kicked = true;
        else
            session.RemoveMachine(value);
        return;
    case MESSAGE_BANNED: session.SetStateSilently(CSession::STATE_BANNED); return;
    case MESSAGE_VERSION_INFO:
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Application Message received" << std::endl;
        // Kept for CheckVersion, which reads it when MESSAGE_CHECK_VERSION comes. The version must
        // therefore arrive before the request to check it.
        session.PostApplicationMessage(message.m_Payload);
        return;
    case MESSAGE_CHECK_VERSION: CheckVersion(); return;
    // The packet itself was the news: the server is there.
    case MESSAGE_KEEP_ALIVE:
        if (!CKeepAliveWatch::IsWellFormed(message))
            m_Log.Log(DescribePeer(m_ServerPeer), "a malformed keep-alive");
        return;
    default: return;
    }
}

// Compares the first application message with this machine's own version. A match changes nothing;
// a missing or unreadable record counts as a mismatch, but then no peer version is set.
void CGameClient::CheckVersion()
{
    const auto& messages = m_Session.GetApplicationMessages();
    CVersion version;
    const bool read = !messages.empty() && ReadVersionRecord(messages.front(), version);
    if (read && CVersion::IsEqual(version, m_Session.GetOwnVersion()))
        return;
    m_Session.SetStateSilently(CSession::STATE_VERSION_MISMATCH);
    if (read)
        m_Session.SetPeerVersion(version);
}

// Asks a server for its game type over a peer of its own, apart from m_ServerPeer, and blocks
// until the answer or the limit. The probe sends a version request once connected and stops at the
// game type. 0 means no type was learnt: no address, no transport, no connection or no answer in
// time.
int CGameClient::QueryServer(double timeoutFactor)
{
    std::uint32_t address = m_Session.GetSuccessorAddress();
    // A host name is resolved afresh and wins over the rest. Without one the session's successor
    // address is used, and the client's own server address only when that is 0.
    if (!m_HostName.empty() && !ResolveNetAddress(m_HostName, address))
        return 0;
    if (m_HostName.empty() && address == 0)
        address = m_ServerAddress;
    if (!m_Transport)
        return 0;
    const int probe = m_Transport->Connect(address, m_Port);
    if (probe < 0)
        return 0;
    const SNetworkSettings& settings = SNetworkSettings::Get();
    // With a factor of 2 and 1.5 seconds per factor in the settings, the probe waits 3 seconds.
    const double limit = timeoutFactor * settings.m_QuerySecondsPerFactor;
    const CClock::time_point start = CClock::now();
    int type = 0;
    SNetEvent event;
    while (type == 0 && GameClientSecondsSince(start) < limit)
    {
        if (m_Transport->Service(20, event) <= 0)
            continue;
        if (event.m_Peer != probe)
        {
            if (event.m_Peer != m_ServerPeer)
                HandleStranger(event);
            continue;
        }
        if (event.m_Kind == SNetEvent::CONNECT)
            SendControl(probe, MESSAGE_VERSION_REQUEST, 0, "Failed to send message to");
        else if (event.m_Kind == SNetEvent::RECEIVE && event.m_Channel == CONTROL_CHANNEL)
        {
            SControlMessage message;
            if (!DecodeControlMessage(event.m_Packet.GetData(), event.m_Packet.GetSize(), message))
                continue;
            if (message.m_Type == MESSAGE_VERSION_INFO &&
                message.m_Payload.GetSize() <= settings.m_MaxControlPayloadBytes)
            {
                LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Version message received" << std::endl;
                CVersion version;
                const bool read = ReadVersionRecord(message.m_Payload, version);
                // A mismatch is recorded in the session but does not end the loop, so the game
                // type is still waited for and returned.
                if (!read || !CVersion::IsEqual(version, m_Session.GetOwnVersion()))
                {
                    m_Session.SetStateSilently(CSession::STATE_VERSION_MISMATCH);
                    m_Session.SetPeerVersion(version);
                    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Bad bad version" << std::endl;
                    GameClientLogVersion("Other Version", version);
                    GameClientLogVersion("My Version", m_Session.GetOwnVersion());
                }
            }
            else if (message.m_Type == MESSAGE_GAME_TYPE)
                type = message.m_Value;
        }
        LOG(LOG_CATEGORY_KERNEL_FINE) << "Type received " << type << std::endl;
    }
    m_Transport->Flush();
    m_Transport->DisconnectPeer(probe);
    // The closing has a clock of its own, so it gets its full wait even when the query used up its
    // limit. The reset after the loop follows whichever way the wait ended.
    const CClock::time_point closing = CClock::now();
    while (GameClientSecondsSince(closing) * 1000.0 < settings.m_DisconnectWaitMs)
    {
        const int result = m_Transport->Service(5, event);
        if (result < 0 || (result > 0 && event.m_Kind == SNetEvent::DISCONNECT && event.m_Peer == probe))
            break;
    }
    m_Transport->ResetPeer(probe);
    return type;
}

// Scans in a single call, where StartLocalScan, UpdateLocalScan and StopLocalScan spread the work
// over many. The scan uses the client's own transport, and two readers of it would take each
// other's events; hence the test for a running scan in Update.
std::vector<CSessionConfiguration> CGameClient::GetLocalGames()
{
    return m_Scan.ScanAll();
}

void CGameClient::StartLocalScan()
{
    m_Scan.Start();
}

// Gives a reference and not a copy, so a caller that wants to keep the games beyond the next step
// must copy them.
const std::vector<CSessionConfiguration>& CGameClient::UpdateLocalScan()
{
    return m_Scan.Step();
}

void CGameClient::StopLocalScan()
{
    m_Scan.Stop();
}

bool CGameClient::IsScanning() const
{
    return m_Scan.IsScanning();
}
