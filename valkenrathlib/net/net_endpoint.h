#pragma once
// What the game host and the game client share: the transport, the senders of
// control messages over it, and the muting of the log lines that a peer's
// refused packets cause.

#include "net/keep_alive_watch.h"
#include "net/net_transport.h"
#include "net/session_endpoint.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

class CNetworkEndpoint : public CSessionEndpoint
{
public:
    // Without a transport (null) the endpoint has failed and does nothing.
    CNetworkEndpoint(CSession& session, std::unique_ptr<CNetTransport> transport, std::uint16_t port);

    void SendToPeer(const std::uint8_t* bytes, std::size_t size, std::uint32_t address, std::uint16_t port) override;
    int SendMessage(const std::uint8_t* bytes, std::size_t size, int peerIndex, bool reliable) override;
    bool HasFailed() const override { return !m_Transport; }

    CNetTransport* GetTransport() const { return m_Transport.get(); }
    // The clock of the keep-alives and of the peers' silence (the tests
    // bring one of their own; null: the steady clock).
    void SetKeepAliveClock(CKeepAliveWatch::FNow now) { m_KeepAlive.SetClock(std::move(now)); }

protected:
    using CClock = std::chrono::steady_clock;

    // Sends the control message on the control channel to the peer; the
    // transport's result, a failure logged with the text and the peer.
    int SendControl(int peer, std::uint32_t type, std::int32_t value, const char* failureText,
                    const CByteBuffer& payload = CByteBuffer());
    void BroadcastControl(std::uint32_t type, std::int32_t value);
    // "<address word> <port>" of the peer, the address as an unsigned number.
    std::string DescribePeer(int peer) const;

    // A few lines a second for each peer; the rest are counted and their
    // number logged with the next line that is let through.
    class CRefusalLog
    {
    public:
        void Log(const std::string& peer, const std::string& reason);

    private:
        CClock::time_point m_WindowStart{};
        int m_Lines = 0;
        int m_Muted = 0;
    };

    std::unique_ptr<CNetTransport> m_Transport;
    CKeepAliveWatch m_KeepAlive;
};
