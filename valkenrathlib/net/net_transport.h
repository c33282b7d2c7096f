#pragma once
// The reliable UDP transport of the game host and the game client, as an
// interface: the endpoints see peers by their index in the transport's peer
// table and packets as byte buffers; the ENet transport behind it lives in
// net_transport.cpp alone. Tests and fuzz targets drive the endpoints over a
// transport of their own.

#include "vfs/byte_buffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct SNetEvent
{
    enum EKind
    {
        NONE,
        CONNECT,
        DISCONNECT,
        RECEIVE,
    };
    EKind m_Kind = NONE;
    int m_Peer = -1;
    int m_Channel = 0;
    CByteBuffer m_Packet;
};

class CNetTransport
{
public:
    virtual ~CNetTransport();

    // One event into the argument: 1, none: 0, a failure of the transport: -1.
    // Waits up to the time-out for an event.
    virtual int Service(int timeoutMs, SNetEvent& event) = 0;
    // Starts a connection with both channels; the new peer's index, or -1.
    virtual int Connect(std::uint32_t address, std::uint16_t port) = 0;
    // Reliable; 0 when queued, negative when the peer cannot take it.
    virtual int Send(int peer, int channel, const std::uint8_t* bytes, std::size_t size) = 0;
    // Reliable, to every connected peer.
    virtual void Broadcast(int channel, const std::uint8_t* bytes, std::size_t size) = 0;
    // Packets given to Send for the peer that it has neither delivered (and
    // seen acknowledged) nor dropped; 0 for a transport that does not count.
    virtual int GetWaitingPackets(int peer) const;
    virtual void Flush() = 0;
    // Asks the peer to disconnect now, dropping what is queued for it.
    virtual void DisconnectPeer(int peer) = 0;
    // Asks the peer to disconnect once everything queued for it was delivered.
    virtual void DisconnectPeerLater(int peer) = 0;
    // Forgets the peer at once; the other side is not told.
    virtual void ResetPeer(int peer) = 0;

    virtual int GetPeerCount() const = 0;
    virtual bool IsPeerConnected(int peer) const = 0;
    // An unused slot has address and port 0.
    virtual std::uint32_t GetPeerAddress(int peer) const = 0;
    virtual std::uint16_t GetPeerPort(int peer) const = 0;
    // The index of the peer with the address and port, -1 when none; among
    // connected peers only, or in any state but unused.
    int FindPeer(std::uint32_t address, std::uint16_t port, bool connectedOnly) const;
};

struct SNetTransportOptions
{
    // The address word (as the transport holds it; 0: any) and port to bind;
    // a port of 0 binds none, as a client's transport.
    std::uint32_t m_Address = 0;
    std::uint16_t m_Port = 0;
    bool m_Bind = false;
    int m_PeerSlots = 1;
    std::uint32_t m_IncomingBandwidth = 0;
    std::uint32_t m_OutgoingBandwidth = 0;
    // The socket's receive and send buffers, when above the library's
    // default (the system caps them).
    int m_SocketBufferBytes = 0;
    // The peers' reliable windows stay full, never narrowed when round trips
    // grow: for an owner that bounds what it queues for each peer itself.
    bool m_FullWindows = false;
    // The largest packet either way (0: the settings' game-state bound).
    std::size_t m_MaxPacketBytes = 0;
};

// The ENet transport; null, with the reason in the error, when it cannot be
// made (the address or port cannot be bound, the library fails to start).
std::unique_ptr<CNetTransport> MakeEnetTransport(const SNetTransportOptions& options, std::string& error);

// The address word of a host name or dotted address; false when neither.
bool ResolveNetAddress(const std::string& name, std::uint32_t& address);
// The address word as dotted text.
std::string FormatNetAddress(std::uint32_t address);
// This machine's address: the settings' override, else the first IPv4
// address of a network interface other than the loopback one, else 127.0.0.1.
std::uint32_t FindLocalNetAddress();
