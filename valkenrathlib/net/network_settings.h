#pragma once
// The limits of the game host and the game client: time limits, sizes and
// rates. One process-wide set; the owner of the sessions changes it before it
// makes them (the tests use short time limits).

#include <cstddef>
#include <cstdint>

// The session over which a client talks to the lobby server.
constexpr const char* LOBBY_CLIENT_SESSION_NAME = "METASERVER_CLIENTSESSION";

struct SNetworkSettings
{
    // How long Connect waits for the transport connection, then for the
    // session to reach a state that ends the join.
    double m_ConnectSeconds = 3.0;
    double m_JoinSeconds = 30.0;
    // QueryServer waits its factor times this.
    double m_QuerySecondsPerFactor = 5.0;
    // The longest a closing connection waits for the transport to confirm it.
    int m_DisconnectWaitMs = 1000;
    // A peer is dropped when its oldest unacknowledged reliable packet is this
    // old, or the shorter time once the packet reached the retransmission limit.
    std::uint32_t m_PeerTimeoutMaximumMs = 60000;
    std::uint32_t m_PeerTimeoutMinimumMs = 30000;
    // Every machine of a game sends each peer a keep-alive this often; a
    // peer heard from for none of the silence time has vanished and is
    // lost at once (0: only the transport's time-outs above drop it).
    double m_KeepAliveSeconds = 1.0;
    double m_PeerSilenceSeconds = 10.0;
    // A connection that has no machine id this long after it was made (it
    // asked nothing, or only for the game's type, version or info) is closed,
    // so that the host's peer slots go to machines that join (0: never).
    double m_JoinWithinSeconds = 5.0;

    // Peer slots of the host's transport, and the bandwidths (0: no limit).
    int m_HostPeerSlots = 32;
    std::uint32_t m_IncomingBandwidth = 0;
    std::uint32_t m_OutgoingBandwidth = 0;
    // The client's slots: the transport also probes other servers.
    int m_ClientPeerSlots = 255;
    // The local address a client binds (0: none chosen); a ban is by address,
    // so machines on one computer can differ by it.
    std::uint32_t m_ClientBindAddress = 0;

    // Bounds of what a peer may send.
    std::size_t m_MaxCommandPacketBytes = 64 * 1024;
    std::size_t m_MaxControlPayloadBytes = 4 * 1024;
    // The game state of a joining machine, and the largest packet either way.
    std::size_t m_MaxGameStateBytes = 16 * 1024 * 1024;
    // What the host buffers of one peer's unread input.
    std::size_t m_MaxWaitingBytes = 1024 * 1024;
    // Each peer spends one from a bucket per packet; the bucket refills by
    // the rate a second and by the allowance for every host update.
    double m_PacketBucketSize = 1000.0;
    double m_PacketsPerSecond = 50.0;
    double m_PacketsPerTick = 8.0;
    // The commands of each machine that enter the game's shared stream: at
    // most the burst at once, refilled by the rate a second and by the rate
    // an update of the host, so that a host running the game as fast as it
    // can takes the commands that come with that pace; those over it are
    // refused before the host runs or relays them. A burst sent in one go
    // still meets the burst alone. A player's orders and the rules' own
    // commands stay far below.
    double m_CommandBurst = 500.0;
    double m_CommandsPerSecond = 250.0;
    double m_CommandsPerUpdate = 2.0;
    // A peer that stays over the packet or the command rate this long is
    // kicked.
    double m_OverRateKickSeconds = 10.0;
    // The commands a client holds for its next send; those posted over it are
    // refused here and logged.
    std::size_t m_MaxOutgoingCommands = 4096;
    // Refusal lines logged for one peer a second; the refusals between are
    // counted on the next line.
    int m_RefusalLinesPerSecond = 1;
    // The longest player name a hot join may carry.
    std::size_t m_MaxPlayerNameBytes = 64;

    // This machine's address as the host announces it; 0: found from the
    // network interfaces.
    std::uint32_t m_LocalAddressOverride = 0;

    // The local network scan: the last bytes of the addresses probed by the
    // blocking pass and by the incremental scan, the wait of each service
    // call, the pause before the incremental scan probes the silent
    // addresses again, and how long the blocking pass listens after its last
    // probe.
    int m_ScanFirstAddress = 1;
    int m_ScanLastBlockingAddress = 254;
    int m_ScanLastAddress = 255;
    int m_ScanServiceWaitMs = 35;
    double m_ScanRetrySeconds = 5.0;
    int m_ScanDrainMs = 200;
    // The longest game text a found game lists.
    std::size_t m_MaxGameTextBytes = 256;

    // The lobby server's endpoint: its most peers (the transport's limit), and
    // the received commands that wait for the lobby, for one peer and in all.
    int m_MetaServerPeerSlots = 4095;
    std::size_t m_MaxUnreadRequestsPerPeer = 64;
    std::size_t m_MaxUnreadRequests = 10000;
    // The highest machine id it gives; the ids of machines that left are
    // given again.
    int m_MetaServerHighestMachineId = 4710;
    // The connections one address may hold at once (more are sent away as
    // they come), and how long a connection may go without asking for its
    // machine id.
    int m_MetaServerPeersPerAddress = 16;
    // A lobby request may carry a saved game of up to the lobby's data bound
    // (32 MiB, written as base64): the lobby server's packets may be this
    // large. Such large requests wait to be read one for each machine, and
    // a few in all; the others keep to the command bound above.
    std::size_t m_MetaServerMaxPacketBytes = 48 * 1024 * 1024;
    std::size_t m_MetaServerLargeRequestsWaiting = 4;
    double m_MetaServerJoinSeconds = 10.0;

    // The port of the host's large-file server (0: one the system picks; the
    // start of each transfer carries the port in use).
    std::uint16_t m_LargeFileTcpPort = 1634;

    // The port of a hosted game, of a game joined by its address and of the
    // local network scan (tests choose free ones).
    static constexpr std::uint16_t GAME_PORT = 1633;
    std::uint16_t m_GamePort = GAME_PORT;

    static SNetworkSettings& Get();
};
