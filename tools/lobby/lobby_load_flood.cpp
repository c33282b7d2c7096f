// The load tool's flood of connections from one address.

#include "lobby_load_flood.h"

#include "net/net_transport.h"

#include <arpa/inet.h>

#include <algorithm>
#include <string>

namespace
{
constexpr int CONNECTIONS_A_TRANSPORT = 100;
}

CLoadFlood::CLoadFlood(std::uint32_t address, std::uint16_t serverPort, int connections)
{
    for (int opened = 0; opened < connections; opened += CONNECTIONS_A_TRANSPORT)
    {
        SNetTransportOptions options;
        options.m_Address = address;
        options.m_Bind = true;
        options.m_PeerSlots = CONNECTIONS_A_TRANSPORT;
        std::string error;
        std::unique_ptr<CNetTransport> transport = MakeEnetTransport(options, error);
        if (!transport)
            break;
        for (int i = 0; i < std::min(CONNECTIONS_A_TRANSPORT, connections - opened); ++i)
            transport->Connect(htonl(0x7F000001u), serverPort);
        transport->Flush();
        m_Transports.push_back(std::move(transport));
        m_Connected.emplace_back();
    }
}

CLoadFlood::~CLoadFlood() = default;

void CLoadFlood::Poll()
{
    for (std::size_t at = 0; at < m_Transports.size(); ++at)
    {
        SNetEvent event;
        while (m_Transports[at]->Service(0, event) > 0)
        {
            if (event.m_Kind == SNetEvent::CONNECT && m_Connected[at].insert(event.m_Peer).second)
                ++m_Connects;
            else if (event.m_Kind == SNetEvent::DISCONNECT)
                m_Connected[at].erase(event.m_Peer);
        }
    }
    m_MostConnected = std::max(m_MostConnected, GetConnected());
}

int CLoadFlood::GetConnected() const
{
    int connected = 0;
    for (const auto& peers : m_Connected)
        connected += static_cast<int>(peers.size());
    return connected;
}
