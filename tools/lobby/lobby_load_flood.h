#pragma once
// The load tool's flood: one loopback address opens thousands of
// connections to the server and holds them without ever logging in, spread
// over a few transports bound to that address. It counts how many the
// server let stand at once.

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class CNetTransport;

class CLoadFlood
{
public:
    // Opens the connections from the address word (network order).
    CLoadFlood(std::uint32_t address, std::uint16_t serverPort, int connections);
    ~CLoadFlood();
    CLoadFlood(const CLoadFlood&) = delete;
    CLoadFlood& operator=(const CLoadFlood&) = delete;

    bool IsUsable() const { return !m_Transports.empty(); }
    // Services every transport.
    void Poll();
    int GetConnected() const;
    int GetMostConnected() const { return m_MostConnected; }
    int GetConnects() const { return m_Connects; }

private:
    std::vector<std::unique_ptr<CNetTransport>> m_Transports;
    std::vector<std::set<int>> m_Connected;
    int m_MostConnected = 0;
    int m_Connects = 0;
};
