#pragma once
// Helpers of the network tests that run machines on the loopback network:
// addresses, ports of their own, and a peer that speaks the protocol by hand.

#include "net/net_message.h"
#include "net/net_transport.h"
#include "support/free_port.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

inline std::uint32_t TestLoopbackAddress(int last)
{
    return htonl(0x7F000000u | static_cast<std::uint32_t>(last));
}

// A port for every test of every process, apart from the other network
// tests' range: test programs run side by side. The ranges of the programs
// overlap, so a port another program holds now is passed over.
inline std::uint16_t TestNextPort(int base)
{
    static int counter = 0;
    return static_cast<std::uint16_t>(NextFreeUdpPortOf(base + (getpid() % 1000) * 16, counter));
}

// Runs the step until the condition holds or the seconds pass; whether it held.
inline bool TestPumpUntil(const std::function<void()>& step, const std::function<bool()>& done, double seconds = 10.0)
{
    const auto start = std::chrono::steady_clock::now();
    while (!done())
    {
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds)
            return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// One transport bound to 127.0.0.<last> (port 0: any) that records every
// control message and lets the test send raw bytes.
class CRawPeer
{
public:
    CRawPeer(int last, std::uint16_t port, int slots = 1)
    {
        SNetTransportOptions options;
        options.m_Address = TestLoopbackAddress(last);
        options.m_Port = port;
        options.m_Bind = true;
        options.m_PeerSlots = slots;
        std::string error;
        m_Transport = MakeEnetTransport(options, error);
    }
    void ConnectTo(int last, std::uint16_t port) { m_Peer = m_Transport->Connect(TestLoopbackAddress(last), port); }
    // Services the transport; the handler sees every event first.
    void Poll(const std::function<void(const SNetEvent&)>& handler = nullptr)
    {
        SNetEvent event;
        while (m_Transport->Service(0, event) > 0)
        {
            if (handler)
                handler(event);
            if (event.m_Kind == SNetEvent::CONNECT)
            {
                m_Connected = true;
                m_Peer = event.m_Peer;
            }
            if (event.m_Kind == SNetEvent::DISCONNECT)
                m_Disconnected = true;
            SControlMessage message;
            if (event.m_Kind == SNetEvent::RECEIVE && event.m_Channel == CONTROL_CHANNEL &&
                DecodeControlMessage(event.m_Packet.GetData(), event.m_Packet.GetSize(), message))
                m_Received.emplace_back(message.m_Type, message.m_Value);
            if (event.m_Kind == SNetEvent::RECEIVE && event.m_Channel == COMMAND_CHANNEL)
                m_Commands.push_back(event.m_Packet);
        }
    }
    void SendControl(std::uint32_t type, std::int32_t value, const CByteBuffer& payload = CByteBuffer())
    {
        const CByteBuffer message = EncodeControlMessage(type, value, payload);
        SendBytes(CONTROL_CHANNEL, message);
    }
    void SendBytes(int channel, const CByteBuffer& bytes)
    {
        m_Transport->Send(m_Peer, channel, bytes.GetData(), bytes.GetSize());
        m_Transport->Flush();
    }

    std::unique_ptr<CNetTransport> m_Transport;
    int m_Peer = -1;
    bool m_Connected = false;
    bool m_Disconnected = false;
    std::vector<std::pair<std::uint32_t, std::int32_t>> m_Received;
    std::vector<CByteBuffer> m_Commands;
};
