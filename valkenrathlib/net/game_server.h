#pragma once
// The endpoint of the machine that hosts a game of several machines. It hands
// out machine ids, names a successor, answers the questions of joining and
// probing machines, brings a joining machine up to date, stamps and numbers
// every command and relays every command to every machine in one order, the
// order in which every machine executes them.
//
// Every packet is untrusted: a peer spends from a packet bucket and each
// command for the shared stream from its machine's command bucket, sends
// commands only once it has a machine id, and every command it sends carries
// its own machine id as the sender, whatever the packet said.

#include "net/net_endpoint.h"
#include "net/rate_bucket.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct SNetEvent;
struct SControlMessage;

class CGameServer : public CNetworkEndpoint
{
public:
    // The network tick above which commands are stamped 0.
    static constexpr int HIGHEST_STAMPED_TICK = 0x7FFF;
    static constexpr int HEARTBEAT_PERIOD = 10;
    // The highest machine id: the identity registry has run-time types for
    // this many machines.
    static constexpr int HIGHEST_MACHINE_ID = 4710;

    // Binds to the host name ("localhost": any address; else looked up, else
    // dotted) or, for an empty name, to the address word. A bind failure is
    // logged and leaves the endpoint failed.
    CGameServer(CSession& session, const std::string& hostName, std::uint32_t address, std::uint16_t port,
                int peerLimit, std::uint32_t incomingBandwidth, std::uint32_t outgoingBandwidth);
    // Over a transport that the caller made.
    CGameServer(CSession& session, std::unique_ptr<CNetTransport> transport, std::uint16_t port);
    ~CGameServer() override;

    bool Connect(bool probeOnly, int unused) override;
    // Tells every peer, waits a bounded time for the transport to confirm,
    // then forgets them.
    void Disconnect(int timeoutMs) override;
    void SendToPeer(const std::uint8_t* bytes, std::size_t size, std::uint32_t address, std::uint16_t port) override;
    // Any thread: stamps the tick, the host's slot and, unless targeted
    // asynchronous, the next identity, and queues it; a targeted asynchronous
    // command goes at once to its peer alone and never runs here.
    void PostCommand(std::unique_ptr<CCommand> command) override;
    void Update(bool synchronising) override;
    CCommandList& GetCommands() override;
    int QueryServer(double timeoutFactor) override;
    // Takes the queued commands once: each runs here at the next session
    // update and goes to every machine.
    void SendCommands() override;
    void CopyWaitingCommands(CCommandList& commands) override;
    // Tells every machine, removes the machine, and disconnects its peer once
    // the message was delivered; nothing more from it runs.
    void KickMachine(int machineId) override;
    std::uint32_t GetMachineAddress(int machineId) const override;
    std::uint16_t GetMachinePort(int machineId) const override;
    std::uint32_t GetLocalAddress() const override;
    std::uint32_t GetBindAddress() const override { return m_BindAddress; }

    int GetSuccessorId() const { return m_SuccessorId; }
    // The machine id of the transport's peer; 0 for a peer without one.
    int GetPeerMachineId(int peer) const;

private:
    struct SMachineRecord
    {
        std::uint32_t m_Address = 0;
        std::uint16_t m_Port = 0;
        int m_Peer = -1;
    };
    struct SPeerState
    {
        int m_MachineId = 0;
        // Kicked or banned: nothing it sends is taken any more.
        bool m_Closed = false;
        bool m_HotJoinPending = false;
        double m_Bucket = 0.0;
        CClock::time_point m_LastRefill{};
        // The peer is over the rate from its first refused packet for as
        // long as each refusal follows the one before within the kick time:
        // the packets that the refill lets through in between do not end it.
        std::optional<CClock::time_point> m_OverRateSince;
        CClock::time_point m_LastRefusal{};
        // The machine's commands for the shared stream.
        CRateBucket m_Commands;
        CRefusalLog m_Log;
        // The keep-alive clock's time of the peer's latest packet, and of its
        // connection.
        CClock::time_point m_LastHeard{};
        CClock::time_point m_ConnectedAt{};
    };

    void HandleEvent(const SNetEvent& event);
    void HandleDisconnect(int peer);
    void HandleCommandPacket(int peer, SPeerState& state, const CByteBuffer& packet);
    void HandleControlPacket(int peer, SPeerState& state, const CByteBuffer& packet);
    void HandleConnectionRequest(int peer, SPeerState& state, const SControlMessage& message);
    void HandleHotJoinRequest(int peer, SPeerState& state, const SControlMessage& message);
    void SendGameType(int peer);
    void SendGameInfo(int peer);
    void AddNewMachine(int peer, SPeerState& state);
    void NameSuccessor(int leavingMachine);
    void SendKeepAlives();
    // A machine silent for too long is lost as if its connection had ended,
    // and its connection is dropped.
    void DropSilentMachines();
    void DropUnjoinedPeers();
    // Spends one packet from the peer's bucket; false (kicking a peer that
    // stayed over the rate too long) when the bucket is empty.
    bool TakePacket(int peer, SPeerState& state);
    void RefillBuckets();
    // Spends one of the machine's commands; false (kicking a machine that
    // stayed over the command rate too long) when it has none left.
    bool TakeCommand(int peer, SPeerState& state);
    void Refuse(int peer, SPeerState& state, const std::string& reason);
    // Disconnects the peer once what is queued for it was delivered.
    void Close(int peer, SPeerState& state);
    SPeerState& GetPeerState(int peer);
    std::uint16_t StampTick() const;
    void RelayClientCommands();

    std::map<int, SMachineRecord> m_Machines;
    std::unordered_map<int, SPeerState> m_Peers;
    int m_SuccessorId = 0;
    int m_HeartbeatCounter = 0;
    bool m_MachineLeft = false;
    std::mutex m_QueueLock;
    std::deque<std::unique_ptr<CCommand>> m_Queue;
    // The clients' commands taken in this update, relayed once it has taken
    // them all.
    std::vector<CByteBuffer> m_Relayed;
    std::atomic<std::uint32_t> m_NextIdentity{1};
    mutable std::optional<std::uint32_t> m_LocalAddress;
    std::uint32_t m_BindAddress = 0;
};
