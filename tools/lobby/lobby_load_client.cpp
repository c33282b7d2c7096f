// A simulated lobby client of the load tool.

#include "lobby_load_client.h"

#include "files/version.h"
#include "gui/chat_message.h"
#include "lobby/lobby_answers.h"
#include "lobby/lobby_command.h"
#include "net/net_message.h"
#include "net/net_transport.h"

#include <arpa/inet.h>

namespace
{
constexpr const char* CHAT_KIND = "chat";

std::uint32_t LoopbackAddressOf(int index)
{
    const std::uint32_t spread = static_cast<std::uint32_t>(index);
    return htonl((127u << 24) | ((1u + spread / 62500u) << 16) | ((spread / 250u % 250u) << 8) | (spread % 250u + 1u));
}
} // namespace

CLoadClient::CLoadClient(int index, std::uint16_t serverPort)
{
    SNetTransportOptions options;
    options.m_Address = LoopbackAddressOf(index);
    options.m_Bind = true;
    std::string error;
    m_Transport = MakeEnetTransport(options, error);
    if (m_Transport)
        m_Peer = m_Transport->Connect(htonl(0x7F000001u), serverPort);
}

CLoadClient::~CLoadClient() = default;

void CLoadClient::RequestId()
{
    const CByteBuffer message = EncodeControlMessage(MESSAGE_CONNECTION_REQUEST, 0, WriteVersionRecord(CVersion()));
    m_Transport->Send(m_Peer, CONTROL_CHANNEL, message.GetData(), message.GetSize());
    m_Transport->Flush();
}

void CLoadClient::Poll()
{
    if (!m_Transport)
        return;
    SNetEvent event;
    while (m_Transport->Service(0, event) > 0)
    {
        if (event.m_Kind == SNetEvent::CONNECT)
        {
            m_Connected = true;
            m_Peer = event.m_Peer;
        }
        if (event.m_Kind != SNetEvent::RECEIVE)
            continue;
        if (event.m_Channel == CONTROL_CHANNEL)
            ++m_ControlMessages;
        else if (event.m_Channel == COMMAND_CHANNEL)
            if (auto command = ReadCommandPacket(event.m_Packet.GetData(), event.m_Packet.GetSize(),
                                                 LOBBY_CLIENT_SESSION_NAME))
                OnCommand(std::move(command));
    }
}

void CLoadClient::OnCommand(std::unique_ptr<CCommand> command)
{
    if (const auto* chat = dynamic_cast<const CDistributeChat*>(command.get()); chat && chat->m_Message)
    {
        const std::string& text = chat->m_Message->GetMessage();
        for (auto& [line, waiting] : m_WaitingChat)
            if (!waiting.empty() && text.size() >= line.size() && text.compare(text.size() - line.size(), line.size(), line) == 0)
            {
                Finish(waiting);
                if (waiting.empty())
                    m_WaitingChat.erase(line);
                break;
            }
        ++m_Notices;
        return;
    }
    if (auto found = m_WaitingByToken.find(command->GetType()); found != m_WaitingByToken.end())
        Finish(found->second);
    if (dynamic_cast<const CChatUsersChange*>(command.get()) != nullptr)
        ++m_Notices;
    else
        m_Answers.push_back(std::move(command));
}

void CLoadClient::Finish(std::deque<SPending>& waiting)
{
    if (waiting.empty())
        return;
    const SPending pending = waiting.front();
    waiting.pop_front();
    m_Latencies[pending.m_Kind].push_back(
        std::chrono::duration<double, std::milli>(CClock::now() - pending.m_Sent).count());
}

void CLoadClient::Send(const CCommand& command)
{
    const CByteBuffer packet = WriteCommandPacket(command);
    m_Transport->Send(m_Peer, COMMAND_CHANNEL, packet.GetData(), packet.GetSize());
    m_Transport->Flush();
}

void CLoadClient::SendTimed(const CCommand& command, const std::string& kind, int answerToken)
{
    m_WaitingByToken[answerToken].push_back({kind, CClock::now()});
    Send(command);
}

void CLoadClient::SendChat(const CCommand& command, const std::string& line)
{
    m_WaitingChat[line].push_back({CHAT_KIND, CClock::now()});
    Send(command);
}

void CLoadClient::ClearAnswers()
{
    m_Answers.clear();
    m_Notices = 0;
}

std::size_t CLoadClient::GetPendingCount() const
{
    std::size_t pending = 0;
    for (const auto& entry : m_WaitingByToken)
        pending += entry.second.size();
    for (const auto& entry : m_WaitingChat)
        pending += entry.second.size();
    return pending;
}

std::map<std::string, std::size_t> CLoadClient::GetLost() const
{
    std::map<std::string, std::size_t> lost;
    for (const auto& entry : m_WaitingByToken)
        for (const SPending& pending : entry.second)
            ++lost[pending.m_Kind];
    for (const auto& entry : m_WaitingChat)
        lost[CHAT_KIND] += entry.second.size();
    return lost;
}
