// Fuzzes the UDP relay: the first byte chooses what the rest is. Even: the
// impairments (drop, duplicate, reorder, seed) and a run of datagrams from
// two clients and back from the host, relayed over loopback; every datagram
// that arrives is one that was sent, byte for byte, and the counts add up.
// Odd: a command line, NUL-separated; what parses is in range.

#include "fuzz_input.h"
#include "udp_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <utility>
#include <set>
#include <string>
#include <vector>

namespace
{
// In host byte order, as are the addresses CheckArguments tests; CUdpSocket::Address does the swap
// to network order.
constexpr std::uint32_t LOOPBACK = 0x7F000001;

class CUdpSocket
{
public:
    CUdpSocket()
    {
        // Non-blocking is what lets Drain end: with nothing waiting, recvfrom returns a negative
        // size instead of stalling the fuzzer.
        m_Socket = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in address = Address(LOOPBACK, 0);
        fuzz::Require(m_Socket >= 0 && bind(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0,
                      "A loopback socket binds");
        // The bind asked for port 0, so the system picked a free one; it has to be read back
        // before anyone can send here.
        socklen_t length = sizeof(address);
        getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
    }
    ~CUdpSocket() { close(m_Socket); }
    static sockaddr_in Address(std::uint32_t host, std::uint16_t port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(host);
        address.sin_port = htons(port);
        return address;
    }
    void SendTo(const std::string& bytes, const sockaddr_in& to) const
    {
        // The result is ignored on purpose: the checks only concern datagrams that arrive, so one
        // that is never sent breaks nothing.
        sendto(m_Socket, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
    }
    // The datagrams waiting, and where the last came from.
    std::vector<std::string> Drain(sockaddr_in* from = nullptr) const
    {
        std::vector<std::string> received;
        // Larger than any UDP payload over IPv4, so no datagram is cut short and then mistaken for
        // a changed one.
        std::vector<char> buffer(65536);
        while (true)
        {
            sockaddr_in source{};
            socklen_t length = sizeof(source);
            const ssize_t size =
                recvfrom(m_Socket, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&source), &length);
            // Only a negative size ends the loop. An empty datagram has size 0 and is kept as an
            // empty string.
            if (size < 0)
                return received;
            // Left untouched when nothing waits, so a caller keeps the address it learned earlier.
            if (from != nullptr)
                *from = source;
            received.emplace_back(buffer.data(), static_cast<std::size_t>(size));
        }
    }
    std::uint16_t GetPort() const { return m_Port; }

private:
    int m_Socket = -1;
    std::uint16_t m_Port = 0;
};

void CheckArguments(const std::uint8_t* data, std::size_t size)
{
    // The first word fills the program name's place in argv.
    std::vector<std::string> words{"korvane-udp-relay"};
    std::string word;
    // Each NUL closes a word, and the last word is added after the loop: "a", NUL, "b" gives two
    // words, a trailing NUL gives an empty last one.
    for (std::size_t at = 0; at < size; ++at)
        if (data[at] == 0)
            words.push_back(std::exchange(word, std::string()));
        else
            word.push_back(static_cast<char>(data[at]));
    words.push_back(word);
    // The pointers lead into the strings of words, so words must be complete before this and stay
    // unchanged until parsing is done.
    std::vector<const char*> argv;
    for (const std::string& each : words)
        argv.push_back(each.c_str());
    SUdpRelayOptions options;
    std::string error;
    if (!ParseUdpRelayArguments(static_cast<int>(argv.size()), argv.data(), options, error))
        return;
    fuzz::Require(options.m_Drop >= 0.0 && options.m_Drop <= 1.0 && options.m_Duplicate >= 0.0 &&
                      options.m_Duplicate <= 1.0 && options.m_Reorder >= 0.0 && options.m_Reorder <= 1.0,
                  "The rates are shares");
    fuzz::Require(options.m_DelayMinMs >= 0 && options.m_DelayMinMs <= options.m_DelayMaxMs, "The delays are ordered");
    fuzz::Require((options.m_ListenAddress >> 24) == 127 && (options.m_ForwardAddress >> 24) == 127,
                  "Only loopback addresses");
    fuzz::Require(options.m_LifetimeSeconds >= 0.0, "The lifetime is not negative");
}

void CheckRelay(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return;
    // The sockets outlive a single input, so leftovers of an earlier run are drained first; they
    // would not be in this run's sent set.
    static const CUdpSocket host;
    static const CUdpSocket clients[2];
    host.Drain();
    for (const CUdpSocket& client : clients)
        client.Drain();
    SUdpRelayOptions options;
    options.m_ListenAddress = LOOPBACK;
    options.m_ForwardAddress = LOOPBACK;
    options.m_ForwardPort = host.GetPort();
    // Maps a byte onto 0 to 1 with both ends reachable: 0 is never, 51 is 0.2, 255 is 1.
    options.m_Drop = data[0] / 255.0;
    options.m_Duplicate = data[1] / 255.0;
    options.m_Reorder = data[2] / 255.0;
    options.m_Seed = data[3];
    CUdpRelay relay(options);
    fuzz::Require(relay.Open(), "The relay opens on loopback");
    const sockaddr_in relayAddress = CUdpSocket::Address(LOOPBACK, relay.GetListenPort());
    std::set<std::string> sent;
    std::vector<std::string> arrived;
    sockaddr_in upstream{};
    // The host can answer only after a datagram has reached it, since that shows the address the
    // relay forwards from. Until then a "from the host" datagram goes out from a client instead.
    bool knowsUpstream = false;
    // Each datagram: a byte (bit 0: from the host, bit 1: which client), a
    // length byte and that many bytes.
    std::size_t at = 4;
    while (at + 2 <= size)
    {
        const int kind = data[at];
        const std::size_t length = data[at + 1];
        at += 2;
        // A length running past the input ends the run; the datagrams before it still count.
        if (at + length > size)
            break;
        const std::string bytes(reinterpret_cast<const char*>(data + at), length);
        at += length;
        // A set, so equal datagrams and the relay's duplicates all match one entry.
        sent.insert(bytes);
        if ((kind & 1) != 0 && knowsUpstream)
            host.SendTo(bytes, upstream);
        else
            clients[(kind >> 1) & 1].SendTo(bytes, relayAddress);
        relay.Step(0);
        // Drained after every datagram, so the next one can already be a reply to upstream.
        for (std::string& each : host.Drain(&upstream))
        {
            knowsUpstream = true;
            arrived.push_back(std::move(each));
        }
    }
    for (int step = 0; step < 3; ++step)
        relay.Step(0);
    for (std::string& each : host.Drain())
        arrived.push_back(std::move(each));
    for (const CUdpSocket& client : clients)
        for (std::string& each : client.Drain())
            arrived.push_back(std::move(each));
    for (const std::string& each : arrived)
        fuzz::Require(sent.count(each) == 1, "Every datagram that arrives was sent, unchanged");
    const SUdpRelayCounters& counters = relay.GetCounters();
    // m_Duplicated is one count for both directions, so the bound for each direction is a loose
    // one.
    for (const int direction : {0, 1})
        fuzz::Require(counters.m_Out[direction] <= counters.m_In[direction] + counters.m_Duplicated,
                      "No direction sends more than it took and doubled");
    fuzz::Require(counters.m_Dropped <= counters.m_In[0] + counters.m_In[1], "Only what came in is dropped");
}

void WriteUdpRelaySeeds(const std::filesystem::path& folder)
{
    // The leading zero is the even selector byte that LLVMFuzzerTestOneInput strips. Then come the
    // three rates, 32 / 255 or about 0.125 each, and the seed 7.
    std::string relay{'\0', '\x20', '\x20', '\x20', '\x07'};
    for (int i = 0; i < 6; ++i)
    {
        // Kinds cycle through 0 to 3, and the length byte must match the bytes appended: i = 2
        // gives kind 2, the second client, with length 10 and ten times 'c'.
        relay.push_back(static_cast<char>(i % 4));
        relay.push_back(static_cast<char>(8 + i));
        relay.append(8 + i, static_cast<char>('a' + i));
    }
    std::ofstream(folder / "datagrams.bin", std::ios::binary) << relay;
    // The NULs are added as single characters because one inside a literal would end it when
    // converted to a string. The leading 1 is the odd selector byte.
    const std::string arguments = std::string("\x01--listen") + '\0' + "127.0.0.1:0" + '\0' + "--forward" + '\0' +
                                  "127.0.0.1:1638" + '\0' + "--drop" + '\0' + "0.05" + '\0' + "--delay-ms" + '\0' +
                                  "5-20" + '\0' + "--seed" + '\0' + "3";
    std::ofstream(folder / "arguments.bin", std::ios::binary) << arguments;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::WriteSeedsWhenAsked(WriteUdpRelaySeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // Only the low bit selects; the byte is then dropped, so both checks see their own data from
    // index 0.
    if ((data[0] & 1) != 0)
        CheckArguments(data + 1, size - 1);
    else
        CheckRelay(data + 1, size - 1);
    return 0;
}
