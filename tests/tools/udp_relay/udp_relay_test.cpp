// The lossy UDP relay over loopback sockets: seeded impairments within their
// bounds and repeatable, bytes never altered, a reordered datagram swapped
// with its neighbour, one upstream socket per client, the bound on held
// datagrams, loopback addresses only, and the program's lifetime and counters.

#include "support/read_file.h"
#include "support/temp_folder.h"
#include "udp_relay.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <signal.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves declaring environ to the program; RunRelayProgram hands it to posix_spawn, so the
// child runs in the test's own environment.
extern char** environ;

namespace
{
constexpr std::uint32_t LOOPBACK = 0x7F000001;

// One end of a conversation through the relay, host or client alike: a UDP socket bound to the
// loopback. It owns its descriptor, and a copy would close the same one twice, hence no copying.
class CSocket
{
public:
    CSocket()
    {
        // Non-blocking, because the thread that reads these sockets also steps the relay: a
        // blocking read on an empty queue would stop both.
        m_Fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(LOOPBACK);
        // The port is still zero here, so the kernel picks a free one; getsockname then reads back
        // which.
        bind(m_Fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(m_Fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
    }
    ~CSocket() { close(m_Fd); }
    CSocket(const CSocket&) = delete;
    CSocket& operator=(const CSocket&) = delete;

    void SendTo(std::uint16_t port, const std::vector<std::uint8_t>& bytes) const
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(LOOPBACK);
        address.sin_port = htons(port);
        sendto(m_Fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    }
    // Every datagram waiting, with the port it came from.
    std::vector<std::pair<std::uint16_t, std::vector<std::uint8_t>>> ReceiveAll() const
    {
        std::vector<std::pair<std::uint16_t, std::vector<std::uint8_t>>> received;
        // Larger than any UDP payload over IPv4 (65507 bytes), so no datagram is cut short.
        std::vector<std::uint8_t> buffer(65536);
        while (true)
        {
            sockaddr_in source{};
            // Set anew for each call, since recvfrom overwrites it with the size of the address it
            // stored.
            socklen_t length = sizeof(source);
            const ssize_t size =
                recvfrom(m_Fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&source), &length);
            // An empty queue ends the loop here, as does any other error. A datagram without bytes
            // has size 0 and is still recorded.
            if (size < 0)
                return received;
            received.emplace_back(ntohs(source.sin_port), std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + size));
        }
    }
    std::uint16_t GetPort() const { return m_Port; }

private:
    int m_Fd = -1;
    std::uint16_t m_Port = 0;
};

// Datagram i: its number, then bytes that depend on it, of a length that
// depends on it too.
std::vector<std::uint8_t> MakeDatagram(std::uint32_t i)
{
    // Lengths run from 4 to 203 bytes, so the number always fits: i = 1 gives 41, i = 6 gives 4 +
    // 222 % 200 = 26.
    std::vector<std::uint8_t> bytes(4 + (i * 37) % 200);
    // Lowest byte first, the order NumberOf reads: 300 becomes 44, 1, 0, 0.
    for (int b = 0; b < 4; ++b)
        bytes[b] = static_cast<std::uint8_t>(i >> (8 * b));
    // Only the low byte is kept: for i = 2 the byte at b = 4 is 262 + 28 = 290, stored as 34.
    for (std::size_t b = 4; b < bytes.size(); ++b)
        bytes[b] = static_cast<std::uint8_t>(i * 131 + b * 7);
    return bytes;
}

// Reads back the number MakeDatagram put in front, from which a test can rebuild the whole
// expected datagram. Bytes missing from a shorter input count as zero, so an empty one gives 0.
std::uint32_t NumberOf(const std::vector<std::uint8_t>& bytes)
{
    std::uint32_t i = 0;
    for (int b = 0; b < 4 && b < static_cast<int>(bytes.size()); ++b)
        i |= static_cast<std::uint32_t>(bytes[b]) << (8 * b);
    return i;
}

// Sets only the two ends and a fixed seed; each test adds the impairments it wants. No listen port
// is chosen, so tests ask GetListenPort once Open has succeeded.
SUdpRelayOptions MakeOptions(const CSocket& host)
{
    SUdpRelayOptions options;
    options.m_ListenAddress = LOOPBACK;
    options.m_ForwardAddress = LOOPBACK;
    options.m_ForwardPort = host.GetPort();
    options.m_Seed = 7;
    return options;
}

// Steps the relay until nothing is held and the sockets are quiet.
void Drain(CUdpRelay& relay)
{
    // The number of steps is fixed, so this also returns while datagrams with a long delay are
    // still held, as in the test of the bound.
    for (int i = 0; i < 100; ++i)
        relay.Step(5);
}

// Sends the datagrams from the client a few at a time, stepping the relay
// between them so that no socket buffer overflows; what reached the host.
std::vector<std::vector<std::uint8_t>> SendThrough(CUdpRelay& relay, const CSocket& client, const CSocket& host,
                                                   std::uint32_t count)
{
    std::vector<std::vector<std::uint8_t>> received;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        client.SendTo(relay.GetListenPort(), MakeDatagram(i));
        // True at i = 19, 39, 59 and so on: at most twenty datagrams gather at the relay before it
        // steps, and the host's socket is emptied in the same round.
        if (i % 20 == 19)
        {
            relay.Step(0);
            for (auto& [port, bytes] : host.ReceiveAll())
                received.push_back(std::move(bytes));
        }
    }
    // Collects the rest: datagrams sent since the last full twenty and those the relay still holds
    // for a delay or a neighbour.
    for (int i = 0; i < 100; ++i)
    {
        relay.Step(5);
        for (auto& [port, bytes] : host.ReceiveAll())
            received.push_back(std::move(bytes));
    }
    return received;
}

TEST(UdpRelay, SeededImpairmentsStayWithinBoundsRepeatAndLeaveBytesAlone)
{
    constexpr std::uint32_t COUNT = 3000;
    // Filled at the end of the first run and compared in the second, so it has to outlive the
    // relay of either.
    SUdpRelayCounters first;
    for (int run = 0; run < 2; ++run)
    {
        CSocket host;
        CSocket client;
        SUdpRelayOptions options = MakeOptions(host);
        options.m_Drop = 0.1;
        options.m_Duplicate = 0.05;
        options.m_Reorder = 0.1;
        options.m_DelayMinMs = 0;
        options.m_DelayMaxMs = 3;
        CUdpRelay relay(options);
        ASSERT_TRUE(relay.Open()) << relay.GetError();
        const std::vector<std::vector<std::uint8_t>> received = SendThrough(relay, client, host, COUNT);

        const SUdpRelayCounters& counters = relay.GetCounters();
        // Index 0 is the way from client to host, index 1 the way back.
        EXPECT_EQ(counters.m_In[0], COUNT);
        EXPECT_EQ(counters.m_Out[0], received.size());
        // A drop takes one arrival away and a duplicate adds one: 300 dropped and 135 duplicated
        // would leave 3000 - 300 + 135 = 2835.
        EXPECT_EQ(counters.m_Out[0], COUNT - counters.m_Dropped + counters.m_Duplicated);
        EXPECT_NEAR(static_cast<double>(counters.m_Dropped), COUNT * 0.1, COUNT * 0.03);
        // Duplicates are drawn from the datagrams that were not dropped: 3000 * 0.9 * 0.05 = 135,
        // give or take 60.
        EXPECT_NEAR(static_cast<double>(counters.m_Duplicated), COUNT * 0.9 * 0.05, COUNT * 0.02);
        // A datagram that follows a reordered one takes its place and is not
        // reordered itself: about r = 0.1 (1 - r) of those that go.
        EXPECT_NEAR(static_cast<double>(counters.m_Reordered), COUNT * 0.9 * 0.1 / 1.1, COUNT * 0.03);
        EXPECT_GT(counters.m_Delayed, COUNT / 2);
        // The sum above has no term for overflow, so it holds only while this stays zero.
        EXPECT_EQ(counters.m_Overflow, 0u);
        std::map<std::uint32_t, int> seen;
        for (const std::vector<std::uint8_t>& bytes : received)
        {
            ++seen[NumberOf(bytes)];
            // Length and content are both rebuilt from the number, so no copy of what was sent has
            // to be kept.
            EXPECT_EQ(bytes, MakeDatagram(NumberOf(bytes)));
        }
        // Duplicates share a number and fall together in the map, which leaves one entry for each
        // datagram that was not dropped.
        EXPECT_EQ(seen.size(), COUNT - counters.m_Dropped);
        if (run == 0)
            first = counters;
        else
            EXPECT_EQ(counters.ToText(), first.ToText()) << "the same seed decides alike";
    }
}

TEST(UdpRelay, AReorderedDatagramGoesAfterItsNeighbour)
{
    CSocket host;
    CSocket client;
    SUdpRelayOptions options = MakeOptions(host);
    // Every datagram that may be reordered is, but the one following it may not be. The six
    // therefore form three swapped pairs, and their even count leaves none waiting for a
    // neighbour.
    options.m_Reorder = 1.0;
    CUdpRelay relay(options);
    ASSERT_TRUE(relay.Open()) << relay.GetError();
    std::vector<std::uint32_t> order;
    for (std::uint32_t i = 0; i < 6; ++i)
    {
        client.SendTo(relay.GetListenPort(), MakeDatagram(i));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // One datagram is sent per step. Were 0 let go before 1 had come, the list would begin
        // with 0.
        relay.Step(20);
        for (const auto& [port, bytes] : host.ReceiveAll())
            order.push_back(NumberOf(bytes));
    }
    EXPECT_EQ(order, (std::vector<std::uint32_t>{1, 0, 3, 2, 5, 4}));
    EXPECT_EQ(relay.GetCounters().m_Reordered, 3u);
}

TEST(UdpRelay, EachClientHasItsOwnUpstreamAndGetsItsOwnAnswers)
{
    CSocket host;
    CSocket first;
    CSocket second;
    CUdpRelay relay(MakeOptions(host));
    ASSERT_TRUE(relay.Open()) << relay.GetError();
    first.SendTo(relay.GetListenPort(), MakeDatagram(1));
    second.SendTo(relay.GetListenPort(), MakeDatagram(2));
    // From datagram number to the source port the host saw, which is how the host tells the two
    // clients apart.
    std::map<std::uint32_t, std::uint16_t> upstreamOf;
    for (int i = 0; i < 50 && upstreamOf.size() < 2; ++i)
    {
        relay.Step(5);
        for (const auto& [port, bytes] : host.ReceiveAll())
            upstreamOf[NumberOf(bytes)] = port;
    }
    // Must stop the test on failure: operator[] below would insert port 0 for a datagram that
    // never came.
    ASSERT_EQ(upstreamOf.size(), 2u);
    EXPECT_NE(upstreamOf[1], upstreamOf[2]);
    EXPECT_NE(upstreamOf[1], relay.GetListenPort());
    // The host answers each on its upstream port.
    host.SendTo(upstreamOf[1], MakeDatagram(11));
    host.SendTo(upstreamOf[2], MakeDatagram(22));
    // A stranger that writes to an upstream socket is not the host: ignored.
    CSocket stranger;
    // The stranger shares the host's address, so only its port gives it away.
    stranger.SendTo(upstreamOf[1], MakeDatagram(99));
    Drain(relay);
    const auto atFirst = first.ReceiveAll();
    const auto atSecond = second.ReceiveAll();
    ASSERT_EQ(atFirst.size(), 1u);
    ASSERT_EQ(atSecond.size(), 1u);
    EXPECT_EQ(atFirst[0].second, MakeDatagram(11));
    EXPECT_EQ(atSecond[0].second, MakeDatagram(22));
    // The client must see the answer come from the port it wrote to, not from the upstream socket
    // that received it.
    EXPECT_EQ(atFirst[0].first, relay.GetListenPort());
    // Three datagrams reached the upstream sockets, but the stranger's is not counted as received.
    EXPECT_EQ(relay.GetCounters().m_In[1], 2u);
    EXPECT_EQ(relay.GetCounters().m_Out[1], 2u);
}

TEST(UdpRelay, HoldsAtMostItsBoundAndCountsTheRest)
{
    CSocket host;
    CSocket client;
    SUdpRelayOptions options = MakeOptions(host);
    // Equal bounds fix the delay at a minute, far beyond the sending and draining below, so
    // nothing falls due during the test.
    options.m_DelayMinMs = 60000;
    options.m_DelayMaxMs = 60000;
    CUdpRelay relay(options);
    ASSERT_TRUE(relay.Open()) << relay.GetError();
    constexpr std::uint32_t COUNT = CUdpRelay::MOST_HELD + 200;
    for (std::uint32_t i = 0; i < COUNT; ++i)
    {
        client.SendTo(relay.GetListenPort(), MakeDatagram(i));
        // Stepping during the sending keeps the relay's socket buffer from overflowing; datagrams
        // lost there would be missing from m_In.
        if (i % 20 == 19)
            relay.Step(0);
    }
    Drain(relay);
    EXPECT_EQ(relay.GetCounters().m_In[0], COUNT);
    EXPECT_LE(relay.GetHeldCount(), CUdpRelay::MOST_HELD);
    // Each datagram is either held or counted as overflow. With at most MOST_HELD held, at least
    // 200 must have overflowed.
    EXPECT_EQ(relay.GetHeldCount() + relay.GetCounters().m_Overflow, COUNT);
    EXPECT_EQ(relay.GetCounters().m_Out[0], 0u);
    EXPECT_TRUE(host.ReceiveAll().empty());
}

TEST(UdpRelay, ArgumentsAcceptLoopbackAddressesOnly)
{
    // Each refused case has one thing wrong. Any 127.x.x.x address will do but no host name, and
    // port 0 is accepted for listening, not for forwarding.
    const struct
    {
        std::vector<const char*> m_Arguments;
        bool m_Good;
    } cases[] = {
        {{"--listen", "127.0.0.1:0", "--forward", "127.0.0.1:5000", "--delay-ms", "0-30", "--drop", "0.03"}, true},
        {{"--listen", "127.0.0.2:4000", "--forward", "127.1.2.3:5000"}, true},
        {{"--listen", "0.0.0.0:4000", "--forward", "127.0.0.1:5000"}, false},
        {{"--listen", "10.0.0.1:4000", "--forward", "127.0.0.1:5000"}, false},
        {{"--listen", "127.0.0.1:4000", "--forward", "192.168.1.2:5000"}, false},
        {{"--listen", "localhost:4000", "--forward", "127.0.0.1:5000"}, false},
        {{"--listen", "127.0.0.1:4000", "--forward", "127.0.0.1:0"}, false},
        {{"--listen", "127.0.0.1:4000"}, false},
        {{"--listen", "127.0.0.1:4000", "--forward", "127.0.0.1:5000", "--drop", "1.5"}, false},
        {{"--listen", "127.0.0.1:4000", "--forward", "127.0.0.1:5000", "--delay-ms", "30-0"}, false},
        {{"--listen", "127.0.0.1:4000", "--forward", "127.0.0.1:5000", "--seed"}, false},
        {{"--listen", "127.0.0.1:4000", "--forward", "127.0.0.1:5000", "--garble", "1"}, false},
    };
    for (const auto& c : cases)
    {
        // The parser takes a whole argv, so the program's name has to come first.
        std::vector<const char*> argv = {"korvane-udp-relay"};
        argv.insert(argv.end(), c.m_Arguments.begin(), c.m_Arguments.end());
        SUdpRelayOptions options;
        std::string error;
        EXPECT_EQ(ParseUdpRelayArguments(static_cast<int>(argv.size()), argv.data(), options, error), c.m_Good)
            << c.m_Arguments[1] << " " << error;
    }
}

// Runs the relay's program with the arguments until it ends, sending it
// SIGTERM after the given seconds unless negative; its exit status and the
// seconds it ran.
std::pair<int, double> RunRelayProgram(std::vector<const char*> arguments, double termAfter)
{
    // The vector is the function's own copy, so the path in front and the null that ends an argv
    // do not reach the caller's.
    arguments.insert(arguments.begin(), KORVANE_UDP_RELAY_PATH);
    arguments.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    // Any result but zero means no child was started, so there is nothing to signal or wait for.
    if (posix_spawn(&pid, KORVANE_UDP_RELAY_PATH, nullptr, nullptr, const_cast<char**>(arguments.data()), environ) != 0)
        return {-1, 0.0};
    if (termAfter >= 0.0)
    {
        std::this_thread::sleep_for(std::chrono::duration<double>(termAfter));
        // Even if the program has already ended, its pid stays reserved until waitpid below, so
        // the signal cannot hit another process.
        kill(pid, SIGTERM);
    }
    int status = 0;
    // Waits without a limit: with a negative termAfter the arguments must make the program end by
    // itself.
    waitpid(pid, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A program killed by the signal instead of exiting on it gives -1, which the tests tell from
    // exit code 0.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, seconds};
}

TEST(UdpRelay, TheProgramEndsAfterItsLifetimeOrOnSigtermAndWritesItsCounters)
{
    CTempFolder work("udp_relay_test");
    ASSERT_TRUE(work.IsMade());
    // Only lends a port to forward to. Nothing is sent through the relay, so all its counters must
    // be written as zero.
    CSocket host;
    const std::string forward = "127.0.0.1:" + std::to_string(host.GetPort());
    for (const bool byLifetime : {true, false})
    {
        const std::string stats = (work.GetPath() / (byLifetime ? "lifetime.stats" : "term.stats")).string();
        // The vector holds bare pointers into forward and stats, so both strings must live until
        // the program has been started.
        std::vector<const char*> arguments = {"--listen", "127.0.0.1:0", "--forward", forward.c_str(), "--stats",
                                              stats.c_str()};
        if (byLifetime)
            arguments.insert(arguments.end(), {"--lifetime", "1"});
        // Each run has one way to end: the first gets a lifetime and no signal, the second SIGTERM
        // after half a second and no lifetime.
        const auto [code, seconds] = RunRelayProgram(arguments, byLifetime ? -1.0 : 0.5);
        EXPECT_EQ(code, 0) << byLifetime;
        // The lower bounds, a little under 1 and 0.5 seconds, show that the program did not end
        // early.
        EXPECT_GE(seconds, byLifetime ? 0.9 : 0.4);
        EXPECT_LT(seconds, 30.0);
        const std::string text = ReadFile(stats);
        for (const char* key : {"up_in=0", "up_out=0", "down_in=0", "down_out=0", "dropped=0", "duplicated=0",
                                "reordered=0", "delayed=0", "overflow=0"})
            EXPECT_NE(text.find(key), std::string::npos) << key << " in " << text;
    }
    // A relay asked to listen beyond the loopback refuses to start.
    EXPECT_EQ(RunRelayProgram({"--listen", "0.0.0.0:0", "--forward", forward.c_str(), "--lifetime", "1"}, -1.0).first,
              2);
}
} // namespace
