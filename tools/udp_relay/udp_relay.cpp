// The lossy UDP relay: its command line, its sockets and its poll loop.

#include "udp_relay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace
{
// A UDP payload over IPv4 is at most 65507 bytes, so a buffer of this size takes in any datagram
// whole.
constexpr std::size_t LARGEST_DATAGRAM = 65536;
constexpr int LONGEST_DELAY_MS = 60000;
// 604800 seconds. The bound also refuses an infinite value, and keeps the product with 1000 in Run
// well inside 64 bits.
constexpr double LONGEST_LIFETIME_SECONDS = 7.0 * 24 * 3600;
// Each direction's generator is seeded apart from the other's, so that the
// decisions of one direction do not depend on the traffic of the other.
constexpr std::uint64_t DOWN_SEED_SALT = 0x9E3779B97F4A7C15ull;

bool IsLoopback(std::uint32_t address)
{
    return (address >> 24) == 127;
}

sockaddr_in MakeAddress(std::uint32_t address, std::uint16_t port)
{
    sockaddr_in raw{};
    raw.sin_family = AF_INET;
    raw.sin_addr.s_addr = htonl(address);
    raw.sin_port = htons(port);
    return raw;
}

// Reads the whole text as a number from 0 to 1. errno is cleared first because strtod sets it only
// on a range error. An empty text leaves end at its start, "0.5x" leaves it on the x, and NaN
// fails both comparisons, so each of these is refused.
bool ParseProbability(const char* text, double& value)
{
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text, &end);
    return errno == 0 && end != text && *end == '\0' && value >= 0.0 && value <= 1.0;
}

bool ParseWhole(const std::string& text, long limit, long& value)
{
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    // The empty text needs its own test: strtol yields 0 for it with end on the terminator, which
    // would otherwise pass as a valid zero.
    return errno == 0 && !text.empty() && *end == '\0' && value >= 0 && value <= limit;
}

// "MIN-MAX" milliseconds, MIN not above MAX.
bool ParseDelay(const std::string& text, int& minimum, int& maximum)
{
    // The first dash splits the text, so "5-20" gives 5 and 20. "-5-20" leaves an empty minimum
    // and "5--20" a negative maximum, and ParseWhole refuses both.
    const std::size_t dash = text.find('-');
    long low = 0;
    long high = 0;
    if (dash == std::string::npos || !ParseWhole(text.substr(0, dash), LONGEST_DELAY_MS, low) ||
        !ParseWhole(text.substr(dash + 1), LONGEST_DELAY_MS, high) || low > high)
        return false;
    minimum = static_cast<int>(low);
    maximum = static_cast<int>(high);
    return true;
}

bool ParseSeconds(const char* text, double& value)
{
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text, &end);
    return errno == 0 && end != text && *end == '\0' && value >= 0.0 && value <= LONGEST_LIFETIME_SECONDS;
}

// Returns a bound socket that the caller must close, or -1. It has to be non-blocking, because
// ReceiveFrom reads until recvfrom fails and would otherwise hang once the queue is empty.
int OpenSocket(std::uint32_t address, std::uint16_t port)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const sockaddr_in raw = MakeAddress(address, port);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&raw), sizeof(raw)) != 0)
    {
        close(fd);
        return -1;
    }
    return fd;
}

// A uniform draw in [0, 1) from the generator.
double Draw(std::mt19937_64& random)
{
    // The shift keeps the top 53 of 64 bits, as many as a double holds exactly, and the factor is
    // 1 / 2^53. The result stays below 1, so a probability of 1 always hits under a "less than"
    // test and a probability of 0 never does.
    return static_cast<double>(random() >> 11) * (1.0 / 9007199254740992.0);
}
} // namespace

bool ParseLoopbackAddress(const std::string& text, std::uint32_t& address, std::uint16_t& port, bool allowPortZero)
{
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos)
        return false;
    in_addr raw{};
    if (inet_pton(AF_INET, text.substr(0, colon).c_str(), &raw) != 1 || !IsLoopback(ntohl(raw.s_addr)))
        return false;
    long value = 0;
    if (!ParseWhole(text.substr(colon + 1), 65535, value) || (value == 0 && !allowPortZero))
        return false;
    // The outputs are written only once address and port have both passed, so a refused text
    // leaves them as they were.
    address = ntohl(raw.s_addr);
    port = static_cast<std::uint16_t>(value);
    return true;
}

// Arguments come in pairs of name and value. A name given twice takes its last value, and the
// first bad one ends the parsing, with the options before it already written.
bool ParseUdpRelayArguments(int argc, const char* const* argv, SUdpRelayOptions& options, std::string& error)
{
    bool listen = false;
    bool forward = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string name = argv[i];
        if (i + 1 >= argc)
        {
            error = "no value for " + name;
            return false;
        }
        // Steps onto the value, so that the loop's own increment lands on the next name.
        const char* value = argv[++i];
        bool good = true;
        if (name == "--listen")
            good = listen = ParseLoopbackAddress(value, options.m_ListenAddress, options.m_ListenPort, true);
        else if (name == "--forward")
            good = forward = ParseLoopbackAddress(value, options.m_ForwardAddress, options.m_ForwardPort, false);
        else if (name == "--seed")
        {
            errno = 0;
            char* end = nullptr;
            options.m_Seed = std::strtoull(value, &end, 10);
            good = errno == 0 && end != value && *end == '\0';
        }
        else if (name == "--drop")
            good = ParseProbability(value, options.m_Drop);
        else if (name == "--duplicate")
            good = ParseProbability(value, options.m_Duplicate);
        else if (name == "--reorder")
            good = ParseProbability(value, options.m_Reorder);
        else if (name == "--delay-ms")
            good = ParseDelay(value, options.m_DelayMinMs, options.m_DelayMaxMs);
        else if (name == "--lifetime")
            good = ParseSeconds(value, options.m_LifetimeSeconds);
        else if (name == "--stats")
            options.m_StatsFile = value;
        else
        {
            error = "unknown argument " + name;
            return false;
        }
        if (!good)
        {
            error = "bad value for " + name + " (addresses are 127.x.y.z:PORT only): " + value;
            return false;
        }
    }
    if (!listen || !forward)
    {
        error = "--listen and --forward are required";
        return false;
    }
    return true;
}

// Once nothing is held any more, up_out + down_out equals up_in + down_in less dropped and
// overflow, plus duplicated: 100 in with 10 dropped and 5 duplicated make 95 out.
std::string SUdpRelayCounters::ToText() const
{
    std::string text;
    const auto line = [&text](const char* key, std::uint64_t value) {
        text += key;
        text += "=" + std::to_string(value) + "\n";
    };
    line("up_in", m_In[0]);
    line("up_out", m_Out[0]);
    line("down_in", m_In[1]);
    line("down_out", m_Out[1]);
    line("dropped", m_Dropped);
    line("duplicated", m_Duplicated);
    line("reordered", m_Reordered);
    line("delayed", m_Delayed);
    line("overflow", m_Overflow);
    return text;
}

CUdpRelay::CUdpRelay(const SUdpRelayOptions& options) : m_Options(options)
{
    m_Random[UP].seed(options.m_Seed);
    m_Random[DOWN].seed(options.m_Seed ^ DOWN_SEED_SALT);
    m_StartMs = NowMs();
}

// The relay owns its sockets, which is why it cannot be copied. The listening one is still -1 if
// Open did not succeed.
CUdpRelay::~CUdpRelay()
{
    for (const SClient& client : m_Clients)
        close(client.m_Upstream);
    if (m_Listen >= 0)
        close(m_Listen);
}

bool CUdpRelay::Open()
{
    // Checked here as well as in the parser, since options can also be filled in by other code.
    if (!IsLoopback(m_Options.m_ListenAddress) || !IsLoopback(m_Options.m_ForwardAddress))
    {
        m_Error = "the relay binds and forwards to loopback addresses only";
        return false;
    }
    m_Listen = OpenSocket(m_Options.m_ListenAddress, m_Options.m_ListenPort);
    if (m_Listen < 0)
    {
        m_Error = std::string("cannot bind the listening address: ") + std::strerror(errno);
        return false;
    }
    sockaddr_in bound{};
    socklen_t length = sizeof(bound);
    // With port 0 the system picks the port, so the real one has to be read back from the socket.
    getsockname(m_Listen, reinterpret_cast<sockaddr*>(&bound), &length);
    m_BoundPort = ntohs(bound.sin_port);
    // The lifetime counts from the successful bind and not from the construction.
    m_StartMs = NowMs();
    return true;
}

// A steady clock, so that a change of the computer's time neither releases held datagrams early
// nor stalls them.
std::int64_t CUdpRelay::NowMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void CUdpRelay::Run(const volatile std::sig_atomic_t* stop)
{
    const auto lifetimeMs = static_cast<std::int64_t>(m_Options.m_LifetimeSeconds * 1000.0);
    while (stop == nullptr || *stop == 0)
    {
        const std::int64_t ran = NowMs() - m_StartMs;
        if (lifetimeMs > 0 && ran >= lifetimeMs)
            return;
        // Waits at most 100 ms, so that a stop flag set just before the poll is still noticed
        // soon. Near the end the rest of the lifetime is shorter: at 200 of 250 ms the step gets
        // 50.
        Step(lifetimeMs > 0 ? static_cast<int>(std::min<std::int64_t>(100, lifetimeMs - ran)) : 100);
    }
}

void CUdpRelay::Step(int timeoutMs)
{
    const std::int64_t now = NowMs();
    std::int64_t wait = timeoutMs;
    // The poll must wake for the earliest held datagram: with a time-out of 100 and one due in 30
    // ms it waits 30. An overdue one gives 0, as a negative time-out would make poll wait without
    // limit.
    if (!m_Held.empty())
        wait = std::min(wait, std::max<std::int64_t>(0, m_Held.begin()->first.first - now));
    for (const int direction : {UP, DOWN})
        if (m_Reordered[direction])
            wait = std::min(wait, std::max<std::int64_t>(0, m_ReorderedSinceMs[direction] + REORDER_HOLD_LIMIT_MS - now));
    // The listening socket comes first and client i at i + 1, hence the "- 1" below. Clients that
    // ReceiveFrom adds meanwhile do not disturb this list; they are polled from the next step on.
    std::vector<pollfd> sockets;
    sockets.push_back(pollfd{m_Listen, POLLIN, 0});
    for (const SClient& client : m_Clients)
        sockets.push_back(pollfd{client.m_Upstream, POLLIN, 0});
    const int ready = poll(sockets.data(), sockets.size(), static_cast<int>(wait));
    if (ready > 0)
        for (std::size_t i = 0; i < sockets.size(); ++i)
            if ((sockets[i].revents & POLLIN) != 0)
                ReceiveFrom(sockets[i].fd, static_cast<int>(i) - 1);
    // Runs after a time-out too, since that is how delayed datagrams leave when no traffic
    // arrives.
    SendDue();
}

// Reads every datagram waiting on the socket: the listening one (client -1)
// or the client's upstream one.
void CUdpRelay::ReceiveFrom(int socket, int client)
{
    std::vector<std::uint8_t> buffer(LARGEST_DATAGRAM);
    while (true)
    {
        sockaddr_in source{};
        socklen_t length = sizeof(source);
        const ssize_t size =
            recvfrom(socket, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&source), &length);
        // Only a negative size ends the loop, normally because the queue is empty. A size of 0 is
        // a valid empty datagram and is relayed.
        if (size < 0)
            return;
        const std::uint32_t address = ntohl(source.sin_addr.s_addr);
        const std::uint16_t port = ntohs(source.sin_port);
        SHeld datagram;
        datagram.m_Bytes.assign(buffer.begin(), buffer.begin() + size);
        if (client < 0)
        {
            const int index = FindOrOpenClient(address, port);
            // Counted before the client is checked, so a datagram refused for want of an upstream
            // socket shows both in up_in and in overflow.
            ++m_Counters.m_In[UP];
            if (index < 0)
            {
                ++m_Counters.m_Overflow;
                continue;
            }
            datagram.m_Direction = UP;
            datagram.m_Socket = m_Clients[index].m_Upstream;
            datagram.m_Address = m_Options.m_ForwardAddress;
            datagram.m_Port = m_Options.m_ForwardPort;
        }
        else
        {
            // Only the host answers on an upstream socket.
            if (address != m_Options.m_ForwardAddress || port != m_Options.m_ForwardPort)
                continue;
            ++m_Counters.m_In[DOWN];
            datagram.m_Direction = DOWN;
            // Answers leave by the listening socket, so that the client sees them come from the
            // address it sent to.
            datagram.m_Socket = m_Listen;
            datagram.m_Address = m_Clients[client].m_Address;
            datagram.m_Port = m_Clients[client].m_Port;
        }
        Impair(std::move(datagram));
    }
}

// Returns the client's index, or -1 when the table is full or no socket could be opened. Clients
// are only ever appended, so an index stays valid for the relay's life.
int CUdpRelay::FindOrOpenClient(std::uint32_t address, std::uint16_t port)
{
    for (std::size_t i = 0; i < m_Clients.size(); ++i)
        if (m_Clients[i].m_Address == address && m_Clients[i].m_Port == port)
            return static_cast<int>(i);
    if (m_Clients.size() >= MOST_CLIENTS)
        return -1;
    // Port 0 gives each client a port of its own, by which the host tells the clients apart.
    const int upstream = OpenSocket(m_Options.m_ListenAddress, 0);
    if (upstream < 0)
        return -1;
    m_Clients.push_back(SClient{address, port, upstream});
    return static_cast<int>(m_Clients.size()) - 1;
}

// Every datagram draws the same four numbers in the same order, whatever is
// decided, so that a seed gives the same decisions for the same traffic.
void CUdpRelay::Impair(SHeld datagram)
{
    std::mt19937_64& random = m_Random[datagram.m_Direction];
    const bool drop = Draw(random) < m_Options.m_Drop;
    const bool duplicate = Draw(random) < m_Options.m_Duplicate;
    const bool reorder = Draw(random) < m_Options.m_Reorder;
    const double delayDraw = Draw(random);
    if (drop)
    {
        ++m_Counters.m_Dropped;
        return;
    }
    // One datagram can add two entries, itself and its duplicate, so room for both is required:
    // with 9998 held it is taken, with 9999 refused. This comes after the draws, so a full store
    // does not shift the random sequence.
    if (GetHeldCount() + 2 > MOST_HELD)
    {
        ++m_Counters.m_Overflow;
        return;
    }
    const std::int64_t now = NowMs();
    const EDirection direction = datagram.m_Direction;
    // Each direction has one place for a waiting datagram. If it is taken, a second one drawn for
    // reordering goes the normal way and releases the first.
    if (reorder && !m_Reordered[direction])
    {
        ++m_Counters.m_Reordered;
        // The duplicate leaves at once, without a delay, while the original waits for a successor.
        if (duplicate)
        {
            ++m_Counters.m_Duplicated;
            Send(datagram);
        }
        m_ReorderedSinceMs[direction] = now;
        m_Reordered[direction] = std::move(datagram);
        return;
    }
    const int span = m_Options.m_DelayMaxMs - m_Options.m_DelayMinMs;
    // Spreads the draw evenly over the whole milliseconds from minimum to maximum, both included.
    // For 10-20 the span is 10, and a draw of 0.5 gives 5.5, cut to 5, so 15 ms; min caps the
    // result at the maximum.
    const int delay = m_Options.m_DelayMinMs + std::min(span, static_cast<int>(delayDraw * (span + 1)));
    if (delay > 0)
        ++m_Counters.m_Delayed;
    datagram.m_DueMs = now + delay;
    if (duplicate)
    {
        ++m_Counters.m_Duplicated;
        Hold(datagram);
    }
    // Kept aside because the datagram is moved away on the next line.
    const std::int64_t due = datagram.m_DueMs;
    Hold(std::move(datagram));
    // The datagram held for reordering goes right after this one.
    if (m_Reordered[direction])
    {
        // With the same due time, the later order number puts it behind: if B is due at 1020 with
        // order 5, the waiting A gets 1020 and order 6 and leaves second.
        m_Reordered[direction]->m_DueMs = due;
        Hold(std::move(*m_Reordered[direction]));
        m_Reordered[direction].reset();
    }
}

void CUdpRelay::Hold(SHeld datagram)
{
    // The running number makes each key unique and keeps datagrams due in the same millisecond in
    // the order they were held.
    datagram.m_Order = m_NextOrder++;
    const auto key = std::make_pair(datagram.m_DueMs, datagram.m_Order);
    m_Held.emplace(key, std::move(datagram));
}

void CUdpRelay::SendDue()
{
    // The time is read once, so the loop works against a fixed limit. A datagram without a delay
    // is already due here and leaves in the step that received it.
    const std::int64_t now = NowMs();
    while (!m_Held.empty() && m_Held.begin()->first.first <= now)
    {
        const SHeld datagram = std::move(m_Held.begin()->second);
        m_Held.erase(m_Held.begin());
        Send(datagram);
    }
    // Without this, the last datagram of a burst would wait for a successor that may never come.
    for (const EDirection direction : {UP, DOWN})
        if (m_Reordered[direction] && now - m_ReorderedSinceMs[direction] >= REORDER_HOLD_LIMIT_MS)
        {
            Send(*m_Reordered[direction]);
            m_Reordered[direction].reset();
        }
}

void CUdpRelay::Send(const SHeld& datagram)
{
    const sockaddr_in target = MakeAddress(datagram.m_Address, datagram.m_Port);
    // Counts attempts: a datagram that sendto fails to pass on is still in the figure.
    ++m_Counters.m_Out[datagram.m_Direction];
    // A full socket buffer loses the datagram, as a network would.
    sendto(datagram.m_Socket, datagram.m_Bytes.data(), datagram.m_Bytes.size(), 0,
           reinterpret_cast<const sockaddr*>(&target), sizeof(target));
}
