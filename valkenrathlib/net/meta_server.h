#pragma once
// The endpoint of the lobby server's session. It accepts machines like a game
// host, gives each a machine id and the kept commands, and answers version
// and type questions; it collects what its clients send, each command with
// its sender, for the session's owner, and executes and broadcasts its own
// commands. It has no heartbeat, no successor and no identity numbering, and
// tells no client of the others. The id of a machine that left is given
// again from the next update on, once the session's owner has seen it go,
// so that a long-running server never runs out of ids. Its session starts
// not connected: the server's own commands run once the session's owner has
// set it running.
//
// Every packet is untrusted: a peer spends from a packet bucket, sends
// commands only once it has a machine id, and has a bounded number of
// commands waiting to be read. One address holds a bounded number of
// connections, and a connection that asks for no machine id in time goes.
//
// The transport holds a bounded number of packets for each peer: the rest
// wait here in order and go as the peer acknowledges, so that a fan-out to
// many peers never piles up in the transport's queues (which it walks on
// every send). A peer whose backlog overflows is dropped.
//
// Every packet for a peer is held until the next update. When many are
// held (a chat line to thousands of members), they are handed over at most
// every few milliseconds, so that each peer's datagram carries several: the
// sends of a busy server cost one datagram per peer per hand-over, not one
// per turn.

#include "net/net_endpoint.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct SNetEvent;
struct SControlMessage;

class CMetaServer : public CNetworkEndpoint
{
public:
    static constexpr int HIGHEST_STAMPED_TICK = 0x7FFF;

    // Binds to the host name ("localhost": any address; else looked up, else
    // dotted) and the port, with at most the settings' peers. A bind failure
    // is logged and leaves the endpoint failed.
    CMetaServer(CSession& session, const std::string& hostName, std::uint16_t port, int peerLimit);
    // Over a transport that the caller made.
    CMetaServer(CSession& session, std::unique_ptr<CNetTransport> transport, std::uint16_t port);
    ~CMetaServer() override;

    bool Connect(bool probeOnly, int unused) override;
    void Disconnect(int timeoutMs) override;
    // On the update's thread only. A targeted asynchronous command goes at
    // once to its peer; any other runs here at the next session update and
    // goes to every client at the end of the next endpoint update.
    void PostCommand(std::unique_ptr<CCommand> command) override;
    // Written once for all targets; targets without a connected peer are
    // skipped.
    void PostToEach(std::unique_ptr<CCommand> command, const std::vector<STarget>& targets) override;
    void Update(bool synchronising) override;
    int QueryServer(double timeoutFactor) override;
    void SendCommands() override;
    std::uint32_t GetMachineAddress(int machineId) const override;
    std::uint16_t GetMachinePort(int machineId) const override;
    // The machine's connection closes.
    void KickMachine(int machineId) override;

private:
    struct SMachineRecord
    {
        std::uint32_t m_Address = 0;
        std::uint16_t m_Port = 0;
    };
    struct SPeerState
    {
        int m_MachineId = 0;
        // Banned or over the rate: nothing it sends is taken any more.
        bool m_Closed = false;
        double m_Bucket = 0.0;
        CClock::time_point m_LastRefill{};
        std::optional<CClock::time_point> m_OverRateSince;
        CRefusalLog m_Log;
        std::uint32_t m_Address = 0;
        // Counted among its address's connections.
        bool m_Counted = false;
        CClock::time_point m_ConnectedAt{};
    };

    void HandleEvent(const SNetEvent& event);
    void HandleConnect(int peer);
    void HandleDisconnect(int peer);
    // Closes the connections that asked for no machine id in time.
    void EndSilentConnections();
    void HandleCommandPacket(int peer, SPeerState& state, const CByteBuffer& packet);
    void HandleControlPacket(int peer, SPeerState& state, const CByteBuffer& packet);
    void HandleConnectionRequest(int peer, SPeerState& state, const SControlMessage& message);
    void SendVersion(int peer);
    void AddNewMachine(int peer, SPeerState& state, int machineId);
    // The lowest free id, else the next new one; 0 when none is left.
    int TakeMachineId();
    // Spends one packet from the peer's bucket; false (closing a peer that
    // stayed over the rate too long) when the bucket is empty.
    bool TakePacket(int peer, SPeerState& state);
    bool HasRoomForRequest(int machineId) const;
    // No large request of the machine waits, and only a few of others.
    bool HasRoomForLargeRequest(int machineId) const;
    void Refuse(int peer, SPeerState& state, const std::string& reason);
    void Close(int peer, SPeerState& state);
    SPeerState& GetPeerState(int peer);
    std::uint16_t StampTick() const;

    static std::uint64_t EndpointKey(std::uint32_t address, std::uint16_t port);
    void ForgetEndpoint(int peer);
    // A command packet for the peer: to the transport while it holds few,
    // else behind the peer's backlog.
    void QueueForPeer(int peer, const std::shared_ptr<const CByteBuffer>& packet);
    // Hands the backlogs over as far as the transport takes them.
    void FeedBacklogs();
    // To the transport while it holds few, else behind the peer's backlog.
    void Deliver(int peer, const std::shared_ptr<const CByteBuffer>& packet);
    // The held packets go, in order, when few are held or the hand-over is due.
    void ReleaseHeld();

    std::map<int, SMachineRecord> m_Machines;
    std::unordered_map<int, SPeerState> m_Peers;
    // The connected peers by address and port: a targeted command finds its
    // peer without a walk over every slot.
    std::unordered_map<std::uint64_t, int> m_PeersByEndpoint;
    std::unordered_map<int, std::uint64_t> m_EndpointsByPeer;
    std::vector<CByteBuffer> m_PendingBroadcasts;
    std::unordered_map<int, std::deque<std::shared_ptr<const CByteBuffer>>> m_Backlogs;
    // Packets for each peer waiting for the next hand-over, in order, and
    // the peers in the order they were first given one.
    std::unordered_map<int, std::vector<std::shared_ptr<const CByteBuffer>>> m_Held;
    std::vector<int> m_HeldPeers;
    std::size_t m_HeldCount = 0;
    CClock::time_point m_LastRelease{};
    // Ids of machines that left: free from the next update on, once the
    // session's owner has seen them go.
    std::vector<int> m_LeftMachineIds;
    std::set<int> m_FreeMachineIds;
    bool m_MachineLeft = false;
    std::unordered_map<std::uint32_t, int> m_ConnectionsByAddress;
    CClock::time_point m_LastJoinSweep{};
    // Connections refused over their address's limit, logged now and then.
    std::uint64_t m_RefusedConnections = 0;
    CClock::time_point m_LastRefusedLine{};
    std::thread::id m_UpdateThread;
};
