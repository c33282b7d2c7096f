// Fuzzes the TCP client's receive path: the input's first word is the blob
// length the client was told to expect, the rest is what a server sends it
// after its hello, up to the close. Whatever comes, the client either
// delivers blobs of the expected length or fails with a TCP exception.

#include "net/tcp_socket.h"
#include "platform/exception.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
int g_Listener = -1;
std::uint16_t g_Port = 0;
constexpr std::uint32_t LARGEST_EXPECTED = 1u << 20;

void Require(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

int AcceptOne()
{
    pollfd watched{g_Listener, POLLIN, 0};
    if (::poll(&watched, 1, 2000) <= 0)
        return -1;
    return ::accept(g_Listener, nullptr, nullptr);
}

void SendAll(int socket, const std::uint8_t* data, std::size_t size)
{
    while (size > 0)
    {
        const ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_Listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Require(::bind(g_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0, "bind");
    Require(::listen(g_Listener, 8) == 0, "listen");
    socklen_t length = sizeof(address);
    ::getsockname(g_Listener, reinterpret_cast<sockaddr*>(&address), &length);
    g_Port = ntohs(address.sin_port);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    std::uint32_t expected = 0;
    std::memcpy(&expected, data, 4);
    expected %= LARGEST_EXPECTED;
    CTcpClient client(htonl(INADDR_LOOPBACK), g_Port, 2, 77);
    client.Open();
    const int server = AcceptOne();
    Require(server >= 0, "accept");
    for (int i = 0; i < 1000 && !client.IsHelloSent(); ++i)
        client.Update();
    Require(client.IsHelloSent(), "hello sent");
    // The hello is read first, so that the close is an orderly end and not a
    // reset (after which the client would reconnect).
    std::uint8_t hello[CTcpSocket::HELLO_BYTES];
    std::size_t read = 0;
    while (read < sizeof(hello))
    {
        const ssize_t got = ::recv(server, hello + read, sizeof(hello) - read, 0);
        Require(got > 0, "the hello arrives");
        read += static_cast<std::size_t>(got);
    }
    SendAll(server, data + 4, size - 4);
    ::close(server);

    client.ExpectBlob(expected);
    bool failed = false;
    for (int i = 0; i < 100000 && !failed; ++i)
    {
        try
        {
            client.Update();
        }
        catch (const CTcpException&)
        {
            failed = true;
        }
        if (std::optional<CByteBuffer> blob = client.TakeReceivedBlob())
        {
            Require(blob->GetSize() == expected, "a blob of the expected length");
            client.ExpectBlob(expected);
        }
    }
    Require(failed, "the server's close is noticed");
    Require(!client.IsOpen(), "a failed client is closed");
    return 0;
}
