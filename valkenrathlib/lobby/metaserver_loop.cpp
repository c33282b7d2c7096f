// The lobby server's loop.

#include "lobby/metaserver_loop.h"

#include "lobby/lobby_command.h"
#include "lobby/lobby_commands.h"
#include "lobby/metaserver_application.h"
#include "net/net_message.h"
#include "net/session.h"
#include "net/session_endpoint.h"
#include "platform/log.h"

#include <algorithm>
#include <deque>

namespace
{
bool IsLobbyToken(int token)
{
    const std::vector<int>& tokens = GetLobbyCommandTypeTokens();
    return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
}
} // namespace

CMetaserverLoop::CMetaserverLoop(CMetaserverApplication& application, const std::string& listen, int port,
                                 const CVersion& version)
    : m_Application(application)
{
    RegisterLobbyCommandPrototypes();
    m_Session = std::make_unique<CSession>(METASERVER_SESSION_NAME, listen, CSessionConfiguration::MODE_META_SERVER,
                                           port, 0, 0, 0, version);
}

CMetaserverLoop::~CMetaserverLoop()
{
    m_Application.LogoutEveryone();
    m_Session->GetEndpoint().Update(false);
}

bool CMetaserverLoop::HasFailed() const
{
    return m_Session->GetState() == CSession::STATE_FAILED;
}

void CMetaserverLoop::SetServiceTimeout(int milliseconds)
{
    m_Session->GetEndpoint().SetServiceTimeout(milliseconds);
}

void CMetaserverLoop::Turn()
{
    m_Session->Update();
    std::deque<SReceivedCommand>& requests = m_Session->GetEndpoint().GetReceivedRequests();
    while (!requests.empty())
    {
        const SReceivedCommand received = std::move(requests.front());
        requests.pop_front();
        RunRequest(received);
    }
    m_Application.EndLostSessions(m_Session->TakeLostMachines());
    m_Application.EndIdleSessions(CMetaserverApplication::CClock::now());
    m_Application.ApplyFinishedLogins();
}

void CMetaserverLoop::RunRequest(const SReceivedCommand& received)
{
    std::unique_ptr<CCommand> command =
        ReadCommandPacket(received.m_Payload.GetData(), received.m_Payload.GetSize(), received.m_SourceName);
    auto* request = dynamic_cast<CVerifiedCommand*>(command.get());
    if (request == nullptr || !IsLobbyToken(request->GetType()))
    {
        LOG(LOG_CATEGORY_METASERVER) << "A command of machine " << received.m_SenderMachineId
                                     << " that is no lobby request dropped" << std::endl;
        return;
    }
    request->SetTargetAddress(received.m_SenderAddress);
    request->SetTargetPort(received.m_SenderPort);
    request->SetSender(received.m_SenderMachineId);
    if (request->IsValid())
        request->Execute();
}
