#pragma once
// The endpoint of a machine that joins a game of several machines. It probes a
// server for its version and game type, connects and asks for a machine id,
// takes in the host's control messages and commands, and sends this machine's
// commands to the host. It takes packets only from the host it connected to.
//
// Connecting is pollable: StartConnect, then StepConnect from each frame until
// it is no longer pending; Connect does both and blocks.

#include "net/local_game_scan.h"
#include "net/net_endpoint.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

struct SNetEvent;

class CGameClient : public CNetworkEndpoint
{
public:
    static constexpr int HIGHEST_STAMPED_TICK = 0x7FFF;

    enum class EConnectProgress
    {
        PENDING,
        SUCCEEDED,
        FAILED,
    };

    // The server by host name (looked up, else dotted) or, for an empty
    // name, by address word, which then is also the session's successor
    // address. The transport binds no port; the settings may give it a local
    // address.
    CGameClient(CSession& session, const std::string& hostName, std::uint32_t address, std::uint16_t port,
                std::uint32_t incomingBandwidth, std::uint32_t outgoingBandwidth);
    // Over a transport that the caller made, with the server's address word.
    CGameClient(CSession& session, std::unique_ptr<CNetTransport> transport, std::uint32_t serverAddress,
                std::uint16_t port);
    ~CGameClient() override;

    // Blocks until the join ended (see StepConnect): true when the session
    // runs, has its game state, or was banned or found another version.
    bool Connect(bool probeOnly, int unused) override;
    // Connect with the transport's wait cut to the seconds (the join itself
    // keeps the settings' time).
    bool ConnectWithin(double transportSeconds);
    // Starts the transport connection to the server; false when none starts.
    bool StartConnect(bool probeOnly = false);
    // One step of the join; waits up to waitMs for the transport.
    EConnectProgress StepConnect(int waitMs);
    // Tells the host and waits (bounded) for the transport to confirm.
    void Disconnect(int timeoutMs) override;
    // Any thread: a targeted asynchronous command goes to the host at once;
    // any other takes the next identity and waits for SendCommands, unless
    // the settings' most commands already wait: then it is refused and
    // logged.
    void PostCommand(std::unique_ptr<CCommand> command) override;
    void Update(bool synchronising) override;
    // The server's game type (0 when none came in the time).
    int QueryServer(double timeoutFactor) override;
    void SendCommands() override;
    bool AllCommandsSent(int tick) const override;
    std::uint32_t GetLocalAddress() const override { return m_ServerAddress; }
    void CopyWaitingCommands(CCommandList& commands) override;

    // The games hosted on the local network (see CLocalGameScan); while the
    // incremental scan runs, Update does nothing.
    std::vector<CSessionConfiguration> GetLocalGames() override;
    void StartLocalScan() override;
    const std::vector<CSessionConfiguration>& UpdateLocalScan() override;
    void StopLocalScan() override;
    bool IsScanning() const override;
    const CLocalGameScan& GetLocalScan() const { return m_Scan; }

    int GetServerPeer() const { return m_ServerPeer; }

private:
    enum class EConnectPhase
    {
        IDLE,
        AWAITING_TRANSPORT,
        AWAITING_SESSION,
    };

    void HandleServerEvent(const SNetEvent& event);
    // A peer that is not the server: its connection is dropped.
    void HandleStranger(const SNetEvent& event);
    void HandleCommandPacket(const CByteBuffer& packet);
    void HandleControlPacket(const CByteBuffer& packet);
    void SendKeepAlive();
    // The server was silent too long: it is lost as if its connection had
    // ended, and the connection is dropped.
    void LoseSilentServer();
    void CheckVersion();
    bool IsJoinEnded() const;
    EConnectProgress FinishConnect(bool made);
    std::uint16_t StampTick() const;

    std::string m_HostName;
    std::uint32_t m_ServerAddress = 0;
    int m_ServerPeer = -1;
    int m_LastSendTick = 0;
    std::atomic<bool> m_AllSent{true};
    std::optional<CClock::time_point> m_LastUpdateEnd;
    std::mutex m_QueueLock;
    std::deque<std::unique_ptr<CCommand>> m_Queue;
    // The commands refused over the queue's bound, under the queue's lock.
    CRefusalLog m_OutgoingLog;
    std::atomic<std::uint32_t> m_NextIdentity{1};
    int m_LastHeartbeat = 0;
    bool m_Kicked = false;
    bool m_ServerLost = false;
    // The keep-alive clock's time of the server's latest event.
    CClock::time_point m_LastHeard{};
    // Keep-alives go out once the host has given this machine its id.
    bool m_HasMachineId = false;
    EConnectPhase m_ConnectPhase = EConnectPhase::IDLE;
    bool m_ProbeOnly = false;
    // The transport's wait of ConnectWithin; below 0 the settings' time.
    double m_TransportSeconds = -1.0;
    CClock::time_point m_PhaseStart{};
    CRefusalLog m_Log;
    CLocalGameScan m_Scan;
};
