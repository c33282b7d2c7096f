/*
 * Sends go through the one transport that the endpoint owns, on the control channel, either to a
 * peer slot or to every peer. Without a transport each sender returns before touching it, so a
 * failed endpoint can still be called. Refusal logging stands apart: it needs no transport, only
 * the clock and the settings.
 */
#include "net/net_endpoint.h"

#include "net/net_message.h"
#include "net/network_settings.h"
#include "platform/log.h"

CNetworkEndpoint::CNetworkEndpoint(CSession& session, std::unique_ptr<CNetTransport> transport, std::uint16_t port)
    : CSessionEndpoint(session), m_Transport(std::move(transport))
{
    m_Port = port;
    // Frames poll: only the blocking waits wait.
    m_ServiceTimeout = 0;
}

int CNetworkEndpoint::SendMessage(const std::uint8_t* bytes, std::size_t size, int peerIndex, bool)
{
    if (!m_Transport)
        return -1;
    // Index -1 means every peer. This path reports 0 once the broadcast is handed over, so a
    // caller learns of failure only from a send to one peer.
    if (peerIndex == -1)
    {
        m_Transport->Broadcast(CONTROL_CHANNEL, bytes, size);
        return 0;
    }
    const int result = m_Transport->Send(peerIndex, CONTROL_CHANNEL, bytes, size);
    if (result < 0)
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Failed to send message to " << DescribePeer(peerIndex) << std::endl;
    return result;
}

void CNetworkEndpoint::SendToPeer(const std::uint8_t* bytes, std::size_t size, std::uint32_t address,
                                  std::uint16_t port)
{
    if (!m_Transport)
        return;
    SendMessage(bytes, size, m_Transport->FindPeer(address, port, true), true);
}

int CNetworkEndpoint::SendControl(int peer, std::uint32_t type, std::int32_t value, const char* failureText,
                                  const CByteBuffer& payload)
{
    if (!m_Transport)
        return -1;
    const CByteBuffer message = EncodeControlMessage(type, value, payload);
    const int result = m_Transport->Send(peer, CONTROL_CHANNEL, message.GetData(), message.GetSize());
    // A null text keeps the failure out of the log; the caller still gets the negative result.
    if (result < 0 && failureText != nullptr)
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << failureText << " " << DescribePeer(peer) << std::endl;
    return result;
}

void CNetworkEndpoint::BroadcastControl(std::uint32_t type, std::int32_t value)
{
    if (!m_Transport)
        return;
    const CByteBuffer message = EncodeControlMessage(type, value);
    m_Transport->Broadcast(CONTROL_CHANNEL, message.GetData(), message.GetSize());
}

std::string CNetworkEndpoint::DescribePeer(int peer) const
{
    if (!m_Transport)
        return "0 0";
    return std::to_string(m_Transport->GetPeerAddress(peer)) + " " + std::to_string(m_Transport->GetPeerPort(peer));
}

void CNetworkEndpoint::CRefusalLog::Log(const std::string& peer, const std::string& reason)
{
    const CClock::time_point now = CClock::now();
    // The window opens with a refusal, not on a fixed grid, and m_Muted outlives it. With a limit
    // of 5, eight refusals within one window write five lines; the first line of the next window
    // adds "(3 more refused unlogged)".
    if (now - m_WindowStart >= std::chrono::seconds(1))
    {
        m_WindowStart = now;
        m_Lines = 0;
    }
    if (m_Lines >= SNetworkSettings::Get().m_RefusalLinesPerSecond)
    {
        ++m_Muted;
        return;
    }
    ++m_Lines;
    std::string line = "Refused from " + peer + ": " + reason;
    if (m_Muted > 0)
        line += " (" + std::to_string(m_Muted) + " more refused unlogged)";
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << line << std::endl;
    // Cleared only after a line has carried the count, so no muted refusal is reported twice.
    m_Muted = 0;
}
