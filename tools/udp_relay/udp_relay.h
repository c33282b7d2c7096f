#pragma once
// A relay of UDP datagrams between the machines of a game on this computer
// that stands in for a bad network: it drops, duplicates, delays and
// reorders datagrams, each direction by its own seeded generator, and never
// alters their bytes. It binds loopback addresses only, and opens one
// upstream socket for each client source so that the host sees every client
// as its own peer. One thread, one poll loop.

#include <csignal>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

struct SUdpRelayOptions
{
    // Addresses and ports in host order.
    std::uint32_t m_ListenAddress = 0;
    std::uint16_t m_ListenPort = 0;
    std::uint32_t m_ForwardAddress = 0;
    std::uint16_t m_ForwardPort = 0;
    std::uint64_t m_Seed = 1;
    double m_Drop = 0.0;
    double m_Duplicate = 0.0;
    double m_Reorder = 0.0;
    int m_DelayMinMs = 0;
    int m_DelayMaxMs = 0;
    // Seconds until the relay ends (0: until it is told to stop).
    double m_LifetimeSeconds = 0.0;
    std::string m_StatsFile;
};

// "127.x.y.z:PORT" into host-order address and port; false for any other
// address (only loopback), a port that does not parse or port 0 when a real
// port is required.
bool ParseLoopbackAddress(const std::string& text, std::uint32_t& address, std::uint16_t& port, bool allowPortZero);

// The relay's command line into the options; false with the reason.
bool ParseUdpRelayArguments(int argc, const char* const* argv, SUdpRelayOptions& options, std::string& error);

struct SUdpRelayCounters
{
    // Per direction: 0 from the clients to the host, 1 back.
    std::uint64_t m_In[2] = {0, 0};
    std::uint64_t m_Out[2] = {0, 0};
    std::uint64_t m_Dropped = 0;
    std::uint64_t m_Duplicated = 0;
    std::uint64_t m_Reordered = 0;
    std::uint64_t m_Delayed = 0;
    std::uint64_t m_Overflow = 0;

    // "key=value" lines, as --stats writes them.
    std::string ToText() const;
};

class CUdpRelay
{
public:
    static constexpr std::size_t MOST_HELD = 10000;
    // The most clients that get an upstream socket; datagrams of others are
    // dropped and counted as overflow.
    static constexpr std::size_t MOST_CLIENTS = 64;
    // A datagram held for reordering goes anyway when no other of its
    // direction has followed within this time.
    static constexpr int REORDER_HOLD_LIMIT_MS = 250;

    explicit CUdpRelay(const SUdpRelayOptions& options);
    ~CUdpRelay();
    CUdpRelay(const CUdpRelay&) = delete;
    CUdpRelay& operator=(const CUdpRelay&) = delete;

    // False when the listening socket could not be bound; the reason in GetError.
    bool Open();
    // The bound listening port (in host order), useful when 0 was asked for.
    std::uint16_t GetListenPort() const { return m_BoundPort; }
    const std::string& GetError() const { return m_Error; }

    // Waits for datagrams or for held ones to fall due, at most the time-out,
    // and relays what it can.
    void Step(int timeoutMs);
    // Steps until the lifetime is over or the stop flag is set.
    void Run(const volatile std::sig_atomic_t* stop);

    const SUdpRelayCounters& GetCounters() const { return m_Counters; }
    std::size_t GetHeldCount() const { return m_Held.size() + (m_Reordered[0] ? 1 : 0) + (m_Reordered[1] ? 1 : 0); }

private:
    enum EDirection
    {
        UP = 0,
        DOWN = 1,
    };
    struct SHeld
    {
        std::int64_t m_DueMs = 0;
        std::uint64_t m_Order = 0;
        EDirection m_Direction = UP;
        // The socket it leaves by, and where to.
        int m_Socket = -1;
        std::uint32_t m_Address = 0;
        std::uint16_t m_Port = 0;
        std::vector<std::uint8_t> m_Bytes;
    };
    struct SClient
    {
        std::uint32_t m_Address = 0;
        std::uint16_t m_Port = 0;
        int m_Upstream = -1;
    };

    void ReceiveFrom(int socket, int client);
    void Impair(SHeld datagram);
    void Hold(SHeld datagram);
    void SendDue();
    void Send(const SHeld& datagram);
    int FindOrOpenClient(std::uint32_t address, std::uint16_t port);
    std::int64_t NowMs() const;

    SUdpRelayOptions m_Options;
    std::string m_Error;
    int m_Listen = -1;
    std::uint16_t m_BoundPort = 0;
    std::vector<SClient> m_Clients;
    std::mt19937_64 m_Random[2];
    // Held datagrams, in the order they fall due and then of arrival.
    std::multimap<std::pair<std::int64_t, std::uint64_t>, SHeld> m_Held;
    std::uint64_t m_NextOrder = 0;
    // The datagram of each direction that waits for the next one to arrive,
    // and then goes right after it.
    std::optional<SHeld> m_Reordered[2];
    std::int64_t m_ReorderedSinceMs[2] = {0, 0};
    std::int64_t m_StartMs = 0;
    SUdpRelayCounters m_Counters;
};
