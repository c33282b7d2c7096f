#pragma once
// UDP ports of 127.0.0.1 that nothing holds now.

#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// One as the system hands it out; 0 when none could be had.
inline int FindFreeUdpPort()
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        close(fd);
    return port;
}

// Whether the port could be bound now: a test program's server that holds it
// would take the packets meant for another program's server on it.
inline bool IsUdpPortFree(int port)
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool free = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return free;
}

// The next of the 16 ports from the first that the counter walks round, one
// that nothing holds now where one of the 16 is free.
inline int NextFreeUdpPortOf(int first, int& counter)
{
    constexpr int PORTS = 16;
    int port = first + counter++ % PORTS;
    for (int tries = 1; tries < PORTS && !IsUdpPortFree(port); ++tries)
        port = first + counter++ % PORTS;
    return port;
}
