#pragma once
// One simulated lobby client of the load tool: its own ENet transport bound
// to a loopback address of its own, connected to the server, given a machine
// id, sending requests as packets and keeping the answers it receives,
// re-made from their bytes (never executed). It times each request that
// waits for an answer, from send to answer.

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CCommand;
class CNetTransport;

class CLoadClient
{
public:
    using CClock = std::chrono::steady_clock;

    // Bound to 127.<a>.<b>.<c> from the index; null transport when it cannot bind.
    CLoadClient(int index, std::uint16_t serverPort);
    ~CLoadClient();
    CLoadClient(const CLoadClient&) = delete;
    CLoadClient& operator=(const CLoadClient&) = delete;

    bool IsUsable() const { return m_Transport != nullptr; }
    bool IsConnected() const { return m_Connected; }
    bool IsJoined() const { return m_ControlMessages >= 2; }
    // Asks for a machine id once connected.
    void RequestId();
    // Services the transport: every answer is kept, and an awaited one ends its timing.
    void Poll();
    void Send(const CCommand& command);
    // Sends and waits for an answer of the kind's token; chat waits for its
    // own line to come back.
    void SendTimed(const CCommand& command, const std::string& kind, int answerToken);
    void SendChat(const CCommand& command, const std::string& line);

    // The answers kept: every command but the channel's notices and chat
    // lines, which are only counted.
    const std::vector<std::unique_ptr<CCommand>>& GetAnswers() const { return m_Answers; }
    // Every command received since the last clearing, kept or counted.
    std::size_t GetReceivedCount() const { return m_Answers.size() + m_Notices; }
    void ClearAnswers();
    std::size_t GetPendingCount() const;
    // Milliseconds from send to answer, by kind; and those still waiting.
    const std::map<std::string, std::vector<double>>& GetLatencies() const { return m_Latencies; }
    std::map<std::string, std::size_t> GetLost() const;

    std::string m_Name;
    std::string m_Password;
    std::uint32_t m_UserId = 0;
    int m_LoginResult = -1;

private:
    struct SPending
    {
        std::string m_Kind;
        CClock::time_point m_Sent;
    };

    void OnCommand(std::unique_ptr<CCommand> command);
    void Finish(std::deque<SPending>& waiting);

    std::unique_ptr<CNetTransport> m_Transport;
    int m_Peer = -1;
    bool m_Connected = false;
    int m_ControlMessages = 0;
    std::vector<std::unique_ptr<CCommand>> m_Answers;
    std::size_t m_Notices = 0;
    std::map<int, std::deque<SPending>> m_WaitingByToken;
    std::map<std::string, std::deque<SPending>> m_WaitingChat;
    std::map<std::string, std::vector<double>> m_Latencies;
};
