#pragma once
// The session: the one object through which a game, its setup and the lobby
// exchange commands with the other machines. It owns an endpoint; code that
// changes the game posts commands to that endpoint, and once per frame the
// owner calls Update, which executes the commands the endpoint made ready in
// one fixed order, so that every machine's copy of the game stays alike.

#include "files/version.h"
#include "net/command.h"
#include "net/prepared_command.h"
#include "net/session_configuration.h"
#include "vfs/byte_buffer.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <cstddef>
#include <string>
#include <vector>

class CSessionEndpoint;

// A machine that left the host's game, as the host knew it.
struct SLostPeer
{
    int m_MachineId = 0;
    std::uint32_t m_Address = 0;
    std::uint16_t m_Port = 0;
};

class CSessionInfoObserver
{
public:
    virtual ~CSessionInfoObserver();
    // A numbered event of the session (see CSession::EEvent).
    virtual void OnSessionChanged(int event) = 0;
    // A new application message arrived.
    virtual void OnApplicationMessage();
};

// Read-only work on a batch of commands before it runs, on as many threads
// as it likes; the commands take it as they execute, in order, where it
// still holds. Executed follows each command that ran, Finish the batch's
// last command.
class CCommandBatchPreparer
{
public:
    virtual ~CCommandBatchPreparer() = default;
    virtual void Prepare(const CCommandList& batch) = 0;
    virtual void Executed(const CCommandList& batch, std::size_t index) = 0;
    virtual void Finish() = 0;
};

class CSession
{
public:
    enum EState : int
    {
        STATE_NOT_CONNECTED = 0,
        STATE_AWAITING_TICK = 2,
        STATE_FAILED = 3,
        STATE_RUNNING = 4,
        STATE_ID_RECEIVED = 5,
        STATE_SYNCH_DATA_RECEIVED = 6,
        STATE_REFUSED = 7,
        STATE_KICKED = 8,
        STATE_BANNED = 9,
        STATE_HOLDING = 10,
        STATE_HOT_JOIN_ACCEPTED = 11,
        STATE_HOT_JOINING = 12,
        STATE_HOT_JOIN_DECLINED = 13,
        STATE_VERSION_MISMATCH = 14,
    };
    enum EEvent : int
    {
        EVENT_RUNNING = 0,
        EVENT_REFUSED = 2,
        EVENT_HOST_LOST = 3,
        EVENT_MACHINES_LEFT = 5,
        EVENT_MACHINE_CONNECTED = 6,
        EVENT_FAILED = 7,
        EVENT_SYNCH_DATA_RECEIVED = 8,
        EVENT_KICKED = 9,
        EVENT_HOST_LOST_FOLLOW_UP = 11,
        EVENT_HOT_JOIN = 12,
        EVENT_HOT_JOIN_DECLINED = 13,
    };
    static constexpr int RECENT_IDENTITY_LIMIT = 100;
    // Every fifth replayed command, Synchronise runs an update to keep the
    // transport alive.
    static constexpr int SYNCHRONISE_UPDATE_INTERVAL = 5;
    // The name, address text, port and peer limit of the session that the
    // application and the game setup make for a game on one machine.
    static constexpr const char* INITIAL_SESSION_NAME = "InitialSession";
    static constexpr const char* INITIAL_ADDRESS_TEXT = "NoAdress";
    static constexpr int INITIAL_PORT = 666;
    static constexpr int INITIAL_PEER_LIMIT = 32;
    // The peers a meta server asks for; its endpoint keeps to the transport's
    // limit.
    static constexpr int META_SERVER_PEER_LIMIT = 10000;

    // Mode: 0 client, 1 host, 2 local, 3 and above meta server (the lobby
    // server; it starts not connected). A host, client or meta server whose
    // transport cannot be made is failed (state 3).
    CSession(const std::string& sessionName, const std::string& addressText, int mode, int port, int peerLimit,
             int incomingBandwidth, int outgoingBandwidth, const CVersion& ownVersion);
    explicit CSession(const CSessionConfiguration& configuration);
    using FEndpointMaker = std::function<std::unique_ptr<CSessionEndpoint>(CSession&)>;
    // A session of the mode whose endpoint the maker makes (tests and fuzz
    // targets bring endpoints over transports of their own).
    CSession(const std::string& sessionName, int mode, const CVersion& ownVersion, const FEndpointMaker& makeEndpoint);
    CSession(const CSession&) = delete;
    CSession& operator=(const CSession&) = delete;
    ~CSession();

    // The live session registered under the name, or null.
    static CSession* FindSession(const std::string& name);

    // One frame of work; false only in the refused and failed states.
    bool Update();
    void ExecuteEarlyCommands();
    // Replays the received synchronisation data on a joining machine.
    void Synchronise();
    // A machine that joins a running game and receives the host's game whole:
    // the received kept commands are kept for later joiners but not replayed,
    // and the session holds (state 10) until the game is loaded. While it
    // holds, targeted commands run as they arrive and every other command
    // waits.
    void SynchroniseHolding();
    // The waiting commands are already in the game that is coming: dropped.
    void DropHeldCommands();
    std::size_t GetHeldCommandCount() const { return m_HeldCommands.size(); }
    // The game is loaded: the session runs (state 4), and the waiting
    // commands run at the next update, before any that arrive later.
    void EndHold();

    CSessionEndpoint& GetEndpoint() const { return *m_Endpoint; }
    // Hands the command to the endpoint (PostCommand).
    void PostCommand(std::unique_ptr<CCommand> command);
    // The endpoint's share of posting a command that may be prepared off the
    // main thread (CSessionEndpoint::Prepare), and the rest of it, counted as
    // a post.
    bool CanPrepareCommands() const;
    SPreparedCommand PrepareCommand(CCommand& command) const;
    void PostPrepared(std::unique_ptr<CCommand> command, SPreparedCommand prepared);
    // The commands handed to the endpoint for every machine (not the
    // targeted ones) since the session was made.
    std::uint64_t GetPostedCommandCount() const { return m_PostedCommands; }
    // Told of every command that runs, right after it ran, in the order
    // they run (digests, end points of a run). Null: nobody.
    using FExecutedObserver = std::function<void(const CCommand&)>;
    void SetExecutedObserver(FExecutedObserver observer) { m_ExecutedObserver = std::move(observer); }
    // Told of every command that was due to run but was refused as invalid.
    void SetRefusedObserver(FExecutedObserver observer) { m_RefusedObserver = std::move(observer); }
    // Any number of listeners beside the two observers above: each hears
    // the commands that ran and those refused, as long as its owner keeps
    // it; one that has gone is dropped.
    struct SCommandListener
    {
        FExecutedObserver m_Executed;
        FExecutedObserver m_Refused;
    };
    void AddCommandListener(std::weak_ptr<SCommandListener> listener) { m_Listeners.push_back(std::move(listener)); }
    // Told, on the host, of every client's command it refused on arrival
    // (over the machine's rate, or invalid there): no machine runs it.
    void SetDroppedObserver(FExecutedObserver observer) { m_DroppedObserver = std::move(observer); }
    void TellDropped(const CCommand& command) const
    {
        if (m_DroppedObserver)
            m_DroppedObserver(command);
    }

    void AddObserver(CSessionInfoObserver* observer);
    void RemoveObserver(CSessionInfoObserver* observer);
    void RaiseEvent(int event);

    int GetState() const { return m_State; }
    void SetState(int state);
    // Stores the state and tells no one (the endpoints' own transitions).
    void SetStateSilently(int state) { m_State = state; }
    int GetSessionType() const { return m_SessionType; }
    // This machine keeps time and runs the computer opponent.
    bool HasAuthority() const { return m_Authority; }
    const std::string& GetSessionName() const { return m_SessionName; }
    int GetNetworkTick() const { return m_NetworkTick; }
    void SetNetworkTick(int tick) { m_NetworkTick = tick; }
    void AdvanceNetworkTick() { ++m_NetworkTick; }

    int GetMachineId() const { return m_MachineId; }
    void SetMachineId(int machineId);
    int GetNextMachineId() const { return m_NextMachineId; }
    void SetNextMachineId(int machineId) { m_NextMachineId = machineId; }
    const std::vector<int>& GetMachineIds() const { return m_MachineIds; }
    void AddMachine(int machineId);
    // Removes every entry of the id (each counted as lost once) and answers the
    // first remaining other id, 0 when there is none.
    int RemoveMachine(int machineId);
    std::vector<int> TakeLostMachines();
    void BanMachine(int machineId);
    bool IsBanned(std::uint32_t address) const;

    void PostApplicationMessage(const CByteBuffer& payload);
    const std::vector<CByteBuffer>& GetApplicationMessages() const { return m_ApplicationMessages; }
    void SetSynchronisationData(const CByteBuffer& data) { m_SynchronisationData = data; }
    // The received kept commands, not read yet; none before the host sent them.
    const std::optional<CByteBuffer>& GetSynchronisationData() const { return m_SynchronisationData; }
    void SendHotJoinAccepted(std::uint32_t address, std::uint16_t port);

    const CVersion& GetOwnVersion() const { return m_OwnVersion; }
    void SetOwnVersion(const CVersion& version) { m_OwnVersion = version; }
    const CVersion& GetPeerVersion() const { return m_PeerVersion; }
    void SetPeerVersion(const CVersion& version) { m_PeerVersion = version; }
    const CSessionConfiguration& GetConfiguration() const { return m_Configuration; }
    std::vector<CSessionConfiguration> GetLocalGames();
    int QueryServer(double timeoutFactor);
    int GetGameTypeFilter() const { return m_GameTypeFilter; }
    void SetGameTypeFilter(int type) { m_GameTypeFilter = type; }

    // Clones of the executed commands that a machine joining later replays.
    const CCommandList& GetSynchList() const { return m_SynchList; }
    CCommandList& GetSynchList() { return m_SynchList; }
    const std::deque<std::uint32_t>& GetRecentIdentities() const { return m_RecentIdentities; }
    bool IsExecuting() const { return m_Executing; }

    // The in-game lobby is open: players may join the running game.
    bool IsLobbyOpen() const { return m_LobbyOpen; }
    void SetLobbyOpen(bool open) { m_LobbyOpen = open; }
    void SetHostLost() { m_HostLost = true; }
    // The host was lost at some time (the flag above is cleared when reported).
    bool WasHostLost() const { return m_HostWasLost; }
    // A game of several machines: this session hosts or joins one.
    bool IsMultiplayer() const
    {
        return m_Mode == CSessionConfiguration::MODE_HOST || m_Mode == CSessionConfiguration::MODE_CLIENT;
    }
    int GetMode() const { return m_Mode; }
    void AddLostPeer(int machineId, std::uint32_t address, std::uint16_t port)
    {
        m_LostPeers.push_back({machineId, address, port});
    }
    const std::vector<SLostPeer>& GetLostPeers() const { return m_LostPeers; }
    int GetPeerLimit() const { return m_PeerLimit; }
    bool GetHotJoinAnswer() const { return m_HotJoinAnswer; }
    void SetHotJoinAnswer(bool accepted) { m_HotJoinAnswer = accepted; }
    const std::string& GetJoiningPlayerName() const { return m_JoiningPlayerName; }
    int GetJoiningPeer() const { return m_JoiningPeer; }
    void SetJoiningPlayer(const std::string& name, int peer)
    {
        m_JoiningPlayerName = name;
        m_JoiningPeer = peer;
    }
    std::uint32_t GetSuccessorAddress() const { return m_SuccessorAddress; }
    void SetSuccessorAddress(std::uint32_t address) { m_SuccessorAddress = address; }

    // The preparer of every session's batches; null for none.
    static void SetBatchPreparer(CCommandBatchPreparer* preparer);
    // Called before any command of any session runs, whichever way it
    // runs; null for nothing.
    using FBeforeCommand = void (*)();
    static void SetBeforeCommand(FBeforeCommand hook);

    // Logs each executed command's type and identity; the "randomlog" option.
    static void SetRandomLog(bool on);
    static bool IsRandomLog();

private:
    void Start(int mode, int sessionType);
    void MakeEndpoint(int mode, std::uint32_t addressWord);
    // Events 3 and 11 once, when the host was lost.
    void ReportHostLost();
    void ExecuteCommands();
    void ExecuteEarlyList();
    void RecordIdentity(std::uint32_t identity);
    bool IsRecent(std::uint32_t identity) const;
    // Execute when valid, else the invalid-order line with the tick stamp;
    // whether it was valid.
    bool ExecuteIfValid(CCommand& command);
    void TellExecuted(const CCommand& command) const;
    void TellRefused(const CCommand& command) const;
    // The listeners still kept, each told through the member given.
    void TellListeners(const CCommand& command, FExecutedObserver SCommandListener::*member) const;
    // While holding: the endpoint's targeted commands run, the others wait.
    void SortHeldArrivals();

    int m_GameTypeFilter = 0;
    int m_State = STATE_NOT_CONNECTED;
    int m_SessionType = 0;
    bool m_Authority = false;
    std::unique_ptr<CSessionEndpoint> m_Endpoint;
    std::uint32_t m_SuccessorAddress = 0;
    CCommandList m_ExecutionVector;
    int m_NetworkTick = 0;
    std::vector<int> m_MachineIds;
    int m_NextMachineId = 2;
    int m_MachineId = 1;
    std::vector<int> m_LostMachines;
    std::string m_AddressText;
    int m_Port = 0;
    int m_PeerLimit = 0;
    int m_IncomingBandwidth = 0;
    int m_OutgoingBandwidth = 0;
    int m_Mode = CSessionConfiguration::MODE_LOCAL;
    std::vector<SLostPeer> m_LostPeers;
    bool m_HostWasLost = false;
    std::string m_SessionName;
    CCommandList m_SynchList;
    std::vector<std::uint32_t> m_BannedAddresses;
    std::vector<CByteBuffer> m_ApplicationMessages;
    std::optional<CByteBuffer> m_SynchronisationData;
    CSessionConfiguration m_Configuration;
    CVersion m_OwnVersion;
    CVersion m_PeerVersion;
    std::deque<std::uint32_t> m_RecentIdentities;
    bool m_Executing = false;
    bool m_HotJoinAnswer = false;
    std::string m_JoiningPlayerName;
    int m_JoiningPeer = 0;
    bool m_HostLost = false;
    bool m_LobbyOpen = false;
    std::vector<CSessionInfoObserver*> m_Observers;
    CCommandList m_HeldCommands;
    std::atomic<std::uint64_t> m_PostedCommands{0};
    FExecutedObserver m_ExecutedObserver;
    FExecutedObserver m_RefusedObserver;
    FExecutedObserver m_DroppedObserver;
    mutable std::vector<std::weak_ptr<SCommandListener>> m_Listeners;
};
