/*
 * Queued events wait in a first-in first-out queue until Service hands them over one at a time,
 * and a peer slot becomes connected or is cleared by that delivery rather than by the queueing.
 * Sending goes the other way: Send and Broadcast append copies to one list in call order, which a
 * test reads afterwards. No time passes and no socket is touched, so a test drives the whole
 * exchange by what it queues and how often it calls Service.
 */
#pragma once
// A transport in memory for the host's and the client's tests and fuzz
// targets: events are queued by the test, everything sent is recorded.

#include "net/net_transport.h"

#include <deque>
#include <functional>
#include <vector>

class CFakeTransport : public CNetTransport
{
public:
    struct SSent
    {
        int m_Peer; // -1: broadcast
        int m_Channel;
        CByteBuffer m_Bytes;
    };
    struct SPeer
    {
        std::uint32_t m_Address = 0;
        std::uint16_t m_Port = 0;
        bool m_Connected = false;
        bool m_DisconnectAsked = false;
    };

    explicit CFakeTransport(int slots = 8) : m_Peers(static_cast<std::size_t>(slots)) {}

    // A peer that connected from the address and port.
    void QueueConnect(int peer, std::uint32_t address, std::uint16_t port)
    {
        // Address and port are readable at once, before Service delivers the event; the index is
        // not checked here, so it must be below the slot count.
        m_Peers[static_cast<std::size_t>(peer)].m_Address = address;
        m_Peers[static_cast<std::size_t>(peer)].m_Port = port;
        Queue(SNetEvent::CONNECT, peer, 0, CByteBuffer());
    }
    void QueueDisconnect(int peer) { Queue(SNetEvent::DISCONNECT, peer, 0, CByteBuffer()); }
    void QueueReceive(int peer, int channel, const CByteBuffer& bytes)
    {
        Queue(SNetEvent::RECEIVE, peer, channel, bytes);
    }
    void Queue(SNetEvent::EKind kind, int peer, int channel, const CByteBuffer& bytes)
    {
        SNetEvent event;
        event.m_Kind = kind;
        event.m_Peer = peer;
        event.m_Channel = channel;
        event.m_Packet = bytes;
        m_Incoming.push_back(std::move(event));
    }

    int Service(int, SNetEvent& event) override
    {
        if (m_Incoming.empty())
            return 0;
        event = std::move(m_Incoming.front());
        m_Incoming.pop_front();
        // An event with a peer outside the slots is still delivered, but changes no slot.
        if (IsIndex(event.m_Peer))
        {
            // The slot changes before the caller sees the event: after a DISCONNECT,
            // GetPeerAddress already gives 0.
            SPeer& peer = m_Peers[static_cast<std::size_t>(event.m_Peer)];
            if (event.m_Kind == SNetEvent::CONNECT)
                peer.m_Connected = true;
            else if (event.m_Kind == SNetEvent::DISCONNECT)
                peer = SPeer();
        }
        return 1;
    }
    int Connect(std::uint32_t address, std::uint16_t port) override
    {
        // A slot is free while address and port are both 0. Taking one does not connect it: Send
        // to it returns -1 until a CONNECT event is serviced.
        for (std::size_t i = 0; i < m_Peers.size(); ++i)
            if (m_Peers[i].m_Address == 0 && m_Peers[i].m_Port == 0)
            {
                m_Peers[i].m_Address = address;
                m_Peers[i].m_Port = port;
                return static_cast<int>(i);
            }
        return -1;
    }
    int Send(int peer, int channel, const std::uint8_t* bytes, std::size_t size) override
    {
        if (!IsPeerConnected(peer))
            return -1;
        m_Sent.push_back({peer, channel, CByteBuffer(bytes, size)});
        return 0;
    }
    void Broadcast(int channel, const std::uint8_t* bytes, std::size_t size) override
    {
        // Recorded once with peer -1, however many peers are connected, even none.
        m_Sent.push_back({-1, channel, CByteBuffer(bytes, size)});
        if (m_OnBroadcast)
            m_OnBroadcast(channel, m_Sent.back().m_Bytes);
    }
    void Flush() override {}
    void DisconnectPeer(int peer) override
    {
        // Only the request is noted: the peer stays connected, and Send still works, until a
        // DISCONNECT is serviced or ResetPeer clears the slot.
        if (IsIndex(peer))
            m_Peers[static_cast<std::size_t>(peer)].m_DisconnectAsked = true;
    }
    void DisconnectPeerLater(int peer) override { DisconnectPeer(peer); }
    void ResetPeer(int peer) override
    {
        if (IsIndex(peer))
            m_Peers[static_cast<std::size_t>(peer)] = SPeer();
    }
    int GetPeerCount() const override { return static_cast<int>(m_Peers.size()); }
    bool IsPeerConnected(int peer) const override
    {
        return IsIndex(peer) && m_Peers[static_cast<std::size_t>(peer)].m_Connected;
    }
    std::uint32_t GetPeerAddress(int peer) const override
    {
        return IsIndex(peer) ? m_Peers[static_cast<std::size_t>(peer)].m_Address : 0;
    }
    std::uint16_t GetPeerPort(int peer) const override
    {
        return IsIndex(peer) ? m_Peers[static_cast<std::size_t>(peer)].m_Port : 0;
    }

    // The sign is tested before the cast, which would turn -1 into a huge index.
    bool IsIndex(int peer) const { return peer >= 0 && static_cast<std::size_t>(peer) < m_Peers.size(); }

    // A peer's answer to what the host sends: it may queue what comes back.
    std::function<void(int channel, const CByteBuffer& bytes)> m_OnBroadcast;
    std::deque<SNetEvent> m_Incoming;
    std::vector<SSent> m_Sent;
    std::vector<SPeer> m_Peers;
};
