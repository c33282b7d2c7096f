#include "frontend/lobby_login_handler.h"

#include "lobby/lobby_requests.h"
#include "net/session.h"

CLoginHandler::CLoginHandler(CSession* session) : m_Session(session)
{
    if (m_Session != nullptr)
        RegisterId(LobbyIdentities::LOGIN_HANDLER);
}

CLoginHandler::~CLoginHandler()
{
    if (IsRegistered())
        UnregisterId();
}

bool CLoginHandler::IsLocalCredential(const std::string& name, const std::string& password)
{
    return name == LOCAL_CREDENTIAL && password == LOCAL_CREDENTIAL;
}

void CLoginHandler::Login(const std::string& name, const std::string& password)
{
    m_UserName = name;
    m_Password = password;
    m_UserId = 0;
    if (IsLocalCredential(name, password))
    {
        OnLoginResult(RESULT_LOCAL, 0, 0);
        return;
    }
    if (m_Session != nullptr)
        m_Session->PostCommand(std::make_unique<CRequestLogin>(name, password, LobbyIdentities::LOGIN_HANDLER));
}

void CLoginHandler::OnLoginResult(int result, std::uint32_t userId, int userType)
{
    m_Result = result;
    m_UserId = userId;
    m_UserType = userType;
    NotifyLoginChanged();
}
