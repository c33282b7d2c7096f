#pragma once
// UDP ports of 127.0.0.1 that nothing holds now.

#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

inline bool IsUdpPortFree(int port);

// One that nothing holds now, below the system's ephemeral range (32768 on),
// so that no socket the system numbers itself (a client's, the lobby's) takes
// it between this look and the bind of the server it is meant for; each
// process walks a block of its own. 0 when none could be had.
inline int FindFreeUdpPort()
{
    constexpr int FIRST = 20000;
    constexpr int BLOCK = 16;
    constexpr int BLOCKS = (32768 - FIRST) / BLOCK;
    static int counter = 0;
    const int first = FIRST + static_cast<int>(getpid() % BLOCKS) * BLOCK;
    for (int tries = 0; tries < BLOCK * 4; ++tries)
    {
        // Past its own block a process looks in the next ones.
        const int step = counter++;
        const int port = first + (step % BLOCK) + (step / BLOCK % 4) * BLOCK;
        if (port < 32768 && IsUdpPortFree(port))
            return port;
    }
    return 0;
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
