#pragma once
// Loopback helpers for the tests of the TCP layer: a raw listening or
// connecting socket that a test scripts byte by byte, and a bounded pump that
// updates the layer's sockets until a condition holds.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace loopback
{
inline std::uint32_t Address()
{
    return htonl(INADDR_LOOPBACK);
}

// Runs step until done holds, at most the time given; whether done held.
inline bool Pump(const std::function<void()>& step, const std::function<bool()>& done,
                 std::chrono::milliseconds limit = std::chrono::milliseconds(5000))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

inline void LittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A socket a test owns, closed with it.
class CRawSocket
{
public:
    CRawSocket() = default;
    explicit CRawSocket(int socket) : m_Socket(socket) {}
    CRawSocket(CRawSocket&& other) noexcept : m_Socket(other.m_Socket) { other.m_Socket = -1; }
    CRawSocket& operator=(CRawSocket&& other) noexcept
    {
        std::swap(m_Socket, other.m_Socket);
        return *this;
    }
    ~CRawSocket() { Close(); }

    void Close()
    {
        if (m_Socket >= 0)
            ::close(m_Socket);
        m_Socket = -1;
    }
    // Closes with a reset instead of an orderly end.
    void Reset()
    {
        linger abort{1, 0};
        ::setsockopt(m_Socket, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
        Close();
    }
    int Get() const { return m_Socket; }
    bool IsOpen() const { return m_Socket >= 0; }

    bool SendAll(const std::vector<std::uint8_t>& bytes) const
    {
        std::size_t sent = 0;
        while (sent < bytes.size())
        {
            const ssize_t done = ::send(m_Socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (done <= 0)
                return false;
            sent += static_cast<std::size_t>(done);
        }
        return true;
    }
    // What arrives within the wait; empty when the peer closed or nothing came.
    std::vector<std::uint8_t> Receive(std::chrono::milliseconds wait = std::chrono::milliseconds(200)) const
    {
        pollfd watched{m_Socket, POLLIN, 0};
        if (::poll(&watched, 1, static_cast<int>(wait.count())) <= 0)
            return {};
        std::vector<std::uint8_t> bytes(65536);
        const ssize_t read = ::recv(m_Socket, bytes.data(), bytes.size(), 0);
        bytes.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
        return bytes;
    }
    // Whether the peer closed the connection within the wait.
    bool SeesClose(std::chrono::milliseconds wait = std::chrono::milliseconds(2000)) const
    {
        const auto end = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < end)
        {
            pollfd watched{m_Socket, POLLIN, 0};
            if (::poll(&watched, 1, 20) <= 0)
                continue;
            char byte = 0;
            const ssize_t read = ::recv(m_Socket, &byte, 1, 0);
            if (read <= 0)
                return true;
        }
        return false;
    }

private:
    int m_Socket = -1;
};

// A blocking connection to the loopback port.
inline CRawSocket Connect(std::uint16_t port)
{
    CRawSocket made(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = Address();
    address.sin_port = htons(port);
    if (::connect(made.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        made.Close();
    return made;
}

// A listening socket on a loopback port the system picks.
class CRawListener
{
public:
    CRawListener() : m_Socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = Address();
        ::bind(m_Socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        ::listen(m_Socket.Get(), 8);
        socklen_t length = sizeof(address);
        ::getsockname(m_Socket.Get(), reinterpret_cast<sockaddr*>(&address), &length);
        m_Port = ntohs(address.sin_port);
    }
    std::uint16_t GetPort() const { return m_Port; }
    // The next connection, or a closed socket when none comes in the wait.
    CRawSocket Accept(std::chrono::milliseconds wait = std::chrono::milliseconds(2000)) const
    {
        pollfd watched{m_Socket.Get(), POLLIN, 0};
        if (::poll(&watched, 1, static_cast<int>(wait.count())) <= 0)
            return CRawSocket();
        return CRawSocket(::accept(m_Socket.Get(), nullptr, nullptr));
    }

private:
    CRawSocket m_Socket;
    std::uint16_t m_Port = 0;
};
} // namespace loopback
