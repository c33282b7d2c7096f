// The ENet transport behind CNetTransport, and the address helpers.

#include "net/net_transport.h"

#include "net/net_message.h"
#include "net/network_settings.h"

#include <enet/enet.h>

#include <arpa/inet.h>
#include <cstdlib>
#include <ifaddrs.h>
#include <mutex>
#include <netinet/in.h>
#include <vector>

namespace
{
// Both statics are shared by every caller. A failed start is remembered as well: call_once does
// not run again after the lambda returned, so later calls return false without a second try. The
// shutdown is registered only after a start that worked.
bool InitialiseEnetOnce()
{
    static std::once_flag once;
    static bool initialised = false;
    std::call_once(once, [] {
        initialised = enet_initialize() == 0;
        if (initialised)
            std::atexit(enet_deinitialize);
    });
    return initialised;
}

class CEnetTransport : public CNetTransport
{
public:
    // The host must not be null, since m_Waiting is sized from it. The transport owns it from here
    // on.
    CEnetTransport(ENetHost* host, bool fullWindows) : m_Host(host), m_FullWindows(fullWindows) {}
    // Destroying the host resets its peers and so frees their packets, which calls OnPacketFreed.
    // Members outlive the destructor's body, so the counters in m_Waiting are still there to be
    // lowered.
    ~CEnetTransport() override { enet_host_destroy(m_Host); }
    CEnetTransport(const CEnetTransport&) = delete;
    CEnetTransport& operator=(const CEnetTransport&) = delete;

    int Service(int timeoutMs, SNetEvent& event) override
    {
        ENetEvent raw;
        // A negative wait becomes 0, a plain poll. Cast as it is, -1 would become 4294967295 ms, a
        // wait of about 49 days.
        const int result = enet_host_service(m_Host, &raw, static_cast<enet_uint32>(timeoutMs < 0 ? 0 : timeoutMs));
        // The event is left as the caller passed it when nothing came or the service failed.
        if (result <= 0)
            return result;
        // Clears what an earlier call left, so that a CONNECT does not carry the packet of the
        // RECEIVE before it.
        event = SNetEvent();
        // ENet keeps its peers in one array, so the pointer difference is the slot index that the
        // other methods take.
        event.m_Peer = static_cast<int>(raw.peer - m_Host->peers);
        switch (raw.type)
        {
        case ENET_EVENT_TYPE_CONNECT:
            event.m_Kind = SNetEvent::CONNECT;
            // For a connection the other side opened, this is the first place that can set the
            // time-outs.
            ApplyTimeouts(raw.peer);
            if (m_FullWindows)
                enet_peer_throttle_configure(raw.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                             ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
            break;
        case ENET_EVENT_TYPE_DISCONNECT: event.m_Kind = SNetEvent::DISCONNECT; break;
        case ENET_EVENT_TYPE_RECEIVE:
            event.m_Kind = SNetEvent::RECEIVE;
            event.m_Channel = raw.channelID;
            event.m_Packet = CByteBuffer(raw.packet->data, raw.packet->dataLength);
            // A received packet belongs to the caller of enet_host_service, so each one must be
            // destroyed here or it leaks.
            enet_packet_destroy(raw.packet);
            break;
        default: event.m_Kind = SNetEvent::NONE; break;
        }
        return 1;
    }

    // The address is in network byte order and the port in host byte order, as ENetAddress holds
    // them. The index comes back while the handshake is still under way; the peer can be sent to
    // only after Service has reported its CONNECT. ENet gives null when no slot is free.
    int Connect(std::uint32_t address, std::uint16_t port) override
    {
        ENetAddress target;
        target.host = address;
        target.port = port;
        ENetPeer* peer = enet_host_connect(m_Host, &target, CHANNEL_COUNT, 0);
        if (peer == nullptr)
            return -1;
        // Set here as well as at CONNECT, so that the attempt itself runs under the settings'
        // time-outs.
        ApplyTimeouts(peer);
        return static_cast<int>(peer - m_Host->peers);
    }

    int Send(int peer, int channel, const std::uint8_t* bytes, std::size_t size) override
    {
        if (!IsIndex(peer))
            return -1;
        ENetPacket* packet = enet_packet_create(bytes, size, ENET_PACKET_FLAG_RELIABLE);
        // Nothing was counted yet, so this exit leaves the slot's count alone.
        if (packet == nullptr)
            return -1;
        // ENet frees a reliable packet once its peer acknowledged it, or
        // when the peer is reset.
        int& waiting = m_Waiting[static_cast<std::size_t>(peer)];
        // Counted before the send, because a failed send frees the packet through the same
        // callback and takes the one off again. With 3 waiting, a refused send goes to 4 and back
        // to 3.
        ++waiting;
        packet->userData = &waiting;
        packet->freeCallback = &CEnetTransport::OnPacketFreed;
        const int result = enet_peer_send(&m_Host->peers[peer], static_cast<enet_uint8>(channel), packet);
        // A failed send leaves the packet with the caller unless ENet already queued some fragment
        // of it, which shows as a reference count above 0; destroying it then would leave the
        // queue with a freed packet.
        if (result < 0 && packet->referenceCount == 0)
            enet_packet_destroy(packet);
        return result;
    }

    // These packets carry no free callback, so GetWaitingPackets does not include them. ENet frees
    // the packet itself when no peer took it.
    void Broadcast(int channel, const std::uint8_t* bytes, std::size_t size) override
    {
        ENetPacket* packet = enet_packet_create(bytes, size, ENET_PACKET_FLAG_RELIABLE);
        if (packet != nullptr)
            enet_host_broadcast(m_Host, static_cast<enet_uint8>(channel), packet);
    }

    void Flush() override { enet_host_flush(m_Host); }

    void DisconnectPeer(int peer) override
    {
        if (IsIndex(peer))
            enet_peer_disconnect(&m_Host->peers[peer], 0);
    }

    void DisconnectPeerLater(int peer) override
    {
        if (IsIndex(peer))
            enet_peer_disconnect_later(&m_Host->peers[peer], 0);
    }

    void ResetPeer(int peer) override
    {
        // Packets still queued for the peer are freed by the reset, which lowers its waiting
        // count, and no DISCONNECT event follows from Service.
        if (IsIndex(peer))
            enet_peer_reset(&m_Host->peers[peer]);
    }

    int GetPeerCount() const override { return static_cast<int>(m_Host->peerCount); }

    int GetWaitingPackets(int peer) const override
    {
        return IsIndex(peer) ? m_Waiting[static_cast<std::size_t>(peer)] : 0;
    }

    bool IsPeerConnected(int peer) const override
    {
        return IsIndex(peer) && m_Host->peers[peer].state == ENET_PEER_STATE_CONNECTED;
    }

    std::uint32_t GetPeerAddress(int peer) const override
    {
        return IsUsed(peer) ? m_Host->peers[peer].address.host : 0;
    }

    std::uint16_t GetPeerPort(int peer) const override { return IsUsed(peer) ? m_Host->peers[peer].address.port : 0; }

private:
    // The sign is tested before the cast: -1, the index of a failed Connect, would otherwise turn
    // into a huge unsigned number.
    bool IsIndex(int peer) const { return peer >= 0 && static_cast<std::size_t>(peer) < m_Host->peerCount; }
    // Any state but disconnected counts, so a peer still connecting or closing has an address and
    // FindPeer can find it. The slot of a closed connection may still hold the old address, which
    // is why the getters give 0 for it.
    bool IsUsed(int peer) const
    {
        return IsIndex(peer) && m_Host->peers[peer].state != ENET_PEER_STATE_DISCONNECTED;
    }
    // A reset puts the library's default time-outs back: set them on every
    // new connection.
    static void ApplyTimeouts(ENetPeer* peer)
    {
        // The 0 passed below keeps ENet's own retransmission limit; the two times are read from
        // the settings at each call, so a change reaches the connections made after it.
        const SNetworkSettings& settings = SNetworkSettings::Get();
        enet_peer_timeout(peer, 0, settings.m_PeerTimeoutMinimumMs, settings.m_PeerTimeoutMaximumMs);
    }

    // userData points into m_Waiting, which therefore must not be resized while packets are in
    // flight.
    static void ENET_CALLBACK OnPacketFreed(ENetPacket* packet) { --*static_cast<int*>(packet->userData); }

    // Must stay declared before m_Waiting, whose initialiser reads the peer count through it:
    // members are initialised in the order of their declaration.
    ENetHost* m_Host;
    bool m_FullWindows;
    // Per peer slot, the packets of Send not freed yet.
    std::vector<int> m_Waiting = std::vector<int>(m_Host->peerCount, 0);
};
} // namespace

CNetTransport::~CNetTransport() = default;

int CNetTransport::GetWaitingPackets(int) const
{
    return 0;
}

// Built on the virtual getters alone, so it works over any transport. The lowest matching index
// wins.
int CNetTransport::FindPeer(std::uint32_t address, std::uint16_t port, bool connectedOnly) const
{
    const int count = GetPeerCount();
    for (int peer = 0; peer < count; ++peer)
    {
        if (connectedOnly && !IsPeerConnected(peer))
            continue;
        // Unused slots report 0 for both parts, so a search for address 0 and port 0 would match
        // the first of them without the last test.
        if (GetPeerAddress(peer) == address && GetPeerPort(peer) == port && (address != 0 || port != 0))
            return peer;
    }
    return -1;
}

std::unique_ptr<CNetTransport> MakeEnetTransport(const SNetTransportOptions& options, std::string& error)
{
    if (!InitialiseEnetOnce())
    {
        error = "the network library could not be started";
        return nullptr;
    }
    ENetAddress address;
    address.host = options.m_Address;
    address.port = options.m_Port;
    // A null address lets the system choose the local port. ENet takes at most 4095 peers; a
    // larger count, or a negative one after the cast, gives a null host and the error below.
    ENetHost* host = enet_host_create(options.m_Bind ? &address : nullptr, static_cast<std::size_t>(options.m_PeerSlots),
                                      CHANNEL_COUNT, options.m_IncomingBandwidth, options.m_OutgoingBandwidth);
    if (host == nullptr)
    {
        error = "no transport for " + FormatNetAddress(options.m_Address) + ":" + std::to_string(options.m_Port) +
                " with " + std::to_string(options.m_PeerSlots) + " peers";
        return nullptr;
    }
    const SNetworkSettings& settings = SNetworkSettings::Get();
    // ENet puts its own defaults into a new host, so the bounds are set after its creation and
    // before the first Service. With m_MaxPacketBytes at 0 and unchanged settings the bound is 16
    // MiB.
    host->maximumPacketSize = options.m_MaxPacketBytes > 0 ? options.m_MaxPacketBytes : settings.m_MaxGameStateBytes;
    host->maximumWaitingData = settings.m_MaxWaitingBytes;
    if (options.m_SocketBufferBytes > 0)
    {
        enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, options.m_SocketBufferBytes);
        enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, options.m_SocketBufferBytes);
    }
    return std::make_unique<CEnetTransport>(host, options.m_FullWindows);
}

// The output is written only on success. Looking up a host name can block the calling thread.
bool ResolveNetAddress(const std::string& name, std::uint32_t& address)
{
    if (name.empty())
        return false;
    ENetAddress resolved;
    resolved.port = 0;
    if (enet_address_set_host(&resolved, name.c_str()) != 0 &&
        enet_address_set_host_ip(&resolved, name.c_str()) != 0)
        return false;
    address = resolved.host;
    return true;
}

// The word is in network byte order, as ENet and in_addr hold it.
std::string FormatNetAddress(std::uint32_t address)
{
    in_addr raw;
    raw.s_addr = address;
    char text[INET_ADDRSTRLEN] = {};
    return inet_ntop(AF_INET, &raw, text, sizeof(text)) != nullptr ? std::string(text) : std::string();
}

// The result is in network byte order, and so must the override be.
std::uint32_t FindLocalNetAddress()
{
    if (const std::uint32_t chosen = SNetworkSettings::Get().m_LocalAddressOverride; chosen != 0)
        return chosen;
    std::uint32_t found = htonl(INADDR_LOOPBACK);
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return found;
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next)
    {
        // An interface without an address has a null ifa_addr, which must be tested before its
        // family is read.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        const std::uint32_t address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
        if ((ntohl(address) >> 24) == 127)
            continue;
        found = address;
        break;
    }
    freeifaddrs(interfaces);
    return found;
}
