// What the lobby server does with the logins, the keep-alive and the logout.

#include "lobby/lobby_requests.h"
#include "lobby/metaserver_application.h"

namespace
{
// Hands both kinds of login to the application along with the address, port and machine of their
// connection, and lets it admit or end sessions. The two logins differ only in the client id and
// in whether an answer is wanted.
void BeginLogin(const CVerifiedCommand& request, const std::string& name, const std::string& password,
                const CID& loginClient, bool answered)
{
    CMetaserverApplication* application = CMetaserverApplication::Find();
    if (application == nullptr)
        return;
    application->BeginLogin({name, password, request.GetTargetAddress(), request.GetTargetPort(),
                             request.GetSender(), loginClient, answered});
}
} // namespace

void CRequestLogin::Execute()
{
    BeginLogin(*this, m_Name, m_Password, m_LoginClient, true);
}

void CInGameLogin::Execute()
{
    BeginLogin(*this, m_Name, m_Password, CID(), false);
}

void CKeepAlive::Execute()
{
    if (CMetaserverApplication* application = CMetaserverApplication::Find())
        application->Admit(*this);
}

void CLogout::Execute()
{
    CMetaserverApplication* application = CMetaserverApplication::Find();
    // The user to log out is the one Admit returns, not a name taken from the request.
    if (application != nullptr)
        application->Logout(application->Admit(*this));
}
