// The lobby screen's login: the fixed local credential answered at once, or
// the lobby session to the server, connected step by step from the frames,
// then the login request; and the screen's answer to each result.

#include "frontend/metaserver_interface.h"

#include "application/orv_application.h"
#include "frontend/front_end.h"
#include "frontend/lobby_game_list.h"
#include "frontend/multiplayer_configurations.h"
#include "gui/edit_box.h"
#include "gui/window.h"
#include "lobby/lobby_command.h"
#include "net/game_client.h"
#include "net/network_settings.h"
#include "net/session_configuration.h"
#include "rules/game_settings.h"
#include "text/localised_text.h"

namespace
{
// A missing window or box reads as empty text, and blanks around the entry are trimmed, so they do
// not count as part of a name or password.
std::string TypedText(const CWindow* window, const char* edit)
{
    const CEditBox* box = window != nullptr ? window->FindEditBox(edit) : nullptr;
    return TrimBlanks(box != nullptr ? box->GetText() : std::string());
}

// Changes only the letters a to z and leaves every other byte as it is, whatever the locale. For
// 'c' it computes 99 - 97 + 65 = 67, which is 'C'.
std::string ToUpper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Null when there is no session or its endpoint is not a game client. Both callers treat that as a
// failed connection.
CGameClient* ClientOf(CSession* session)
{
    return session != nullptr ? dynamic_cast<CGameClient*>(&session->GetEndpoint()) : nullptr;
}
} // namespace

// Falls back to a default CVersion without an application. The same version goes into the lobby
// session and into the games hosted and joined.
CVersion CMetaserverInterface::GetVersion() const
{
    const COrvApplication* application = m_FrontEnd.GetApplication();
    return application != nullptr ? application->GetSessionVersion() : CVersion();
}

void CMetaserverInterface::OnLogin()
{
    const CWindow* login = GetWindow(LOGIN_WINDOW);
    const std::string name = TypedText(login, "LoginNameEditbox");
    const std::string password = TypedText(login, "LoginPassEditbox");
    CSettings& settings = CSettings::GetInstance();
    // The name is remembered before the answer is known, so a refused login is offered again too.
    // After a server login OnLoggedIn replaces it with the handler's name.
    settings.SetLastPlayer(name);
    // A settings file that cannot be written keeps the old name.
    settings.Save();
    // The local credential needs no connection and goes straight to the handler. Any other entry,
    // an empty one included, starts a connection first.
    if (CLoginHandler::IsLocalCredential(name, password))
        LoginWithHandler(name, password);
    else
        StartServerLogin(name, password);
}

// A second login drops the first session and its handler, so only the new
// request can be answered.
void CMetaserverInterface::StartServerLogin(const std::string& name, const std::string& password)
{
    CloseLobbySession();
    if (m_LoginHandler != nullptr)
        m_LoginHandler->RemoveObserver(this);
    m_LoginHandler.reset();
    // Clears what the previous login left behind. Were m_ConnectionLost to stay set, IsOnline
    // would remain false after a successful login.
    m_Local = false;
    m_ConnectionLost = false;
    m_LobbySession = std::make_unique<CSession>(LOBBY_CLIENT_SESSION_NAME, CSettings::GetInstance().GetServerAddress(),
                                                CSessionConfiguration::MODE_CLIENT,
                                                CSettings::GetInstance().GetLobbyPort(), 1, 0, 0, GetVersion());
    // The application gets a plain pointer while this screen keeps the ownership;
    // CloseLobbySession clears it again.
    if (COrvApplication* application = m_FrontEnd.GetApplication())
        application->SetLobbySession(m_LobbySession.get());
    // Reset first, because a direct assignment would build the new handler while the old one still
    // exists.
    m_ServerMessages.reset();
    m_ServerMessages = std::make_unique<CServerMessagehandler>(*this);
    CGameClient* client = ClientOf(m_LobbySession.get());
    // A connection that cannot even start is reported here and its session closed. m_Connecting
    // stays false, so Update does not step it.
    if (client == nullptr || !client->StartConnect(false))
    {
        SetResultText(GetLocalisedText("MS_CONNECTION_FAILED"));
        CloseLobbySession();
        return;
    }
    // The answer comes in a later frame, so name and password are kept until FinishConnection
    // passes them to the login handler.
    m_PendingName = name;
    m_PendingPassword = password;
    m_Connecting = true;
}

// Called by Update while m_Connecting is set. A pending result leaves the flag on, and the next
// frame tries again.
void CMetaserverInterface::StepConnection()
{
    CGameClient* client = ClientOf(m_LobbySession.get());
    const CGameClient::EConnectProgress progress =
        client != nullptr ? client->StepConnect(0) : CGameClient::EConnectProgress::FAILED;
    if (progress == CGameClient::EConnectProgress::PENDING)
        return;
    // Cleared before the result is handled, so that the steps end with either outcome and IsOnline
    // can become true after the login.
    m_Connecting = false;
    FinishConnection(progress == CGameClient::EConnectProgress::SUCCEEDED);
}

// A server of another version keeps its session until the next login or
// Back; a server that never answered loses it at once.
void CMetaserverInterface::FinishConnection(bool connected)
{
    // Tested before the connected flag, since a version mismatch would otherwise be reported as a
    // plain failure or go on to the login. The session pointer is valid here: m_Connecting is set
    // only with a session, and CloseLobbySession clears both.
    if (m_LobbySession->GetState() == CSession::STATE_VERSION_MISMATCH)
    {
        m_LobbySession->AddObserver(this);
        SetResultText(GetLocalisedText("MS_BAD_VERSION") + "\n" + m_LobbySession->GetPeerVersion().GetVersionText());
        return;
    }
    if (!connected)
    {
        SetResultText(GetLocalisedText("MS_CONNECTION_FAILED"));
        CloseLobbySession();
        return;
    }
    // From here on a dropped connection reaches OnSessionChanged, including one that drops while
    // the login is still unanswered.
    m_LobbySession->AddObserver(this);
    LoginWithHandler(m_PendingName, m_PendingPassword);
}

// The local credential's handler has no session: it answers itself.
void CMetaserverInterface::LoginWithHandler(const std::string& name, const std::string& password)
{
    // The old handler is silenced and removed before the new one exists, so OnLoginChanged reads
    // only the result of the current request.
    if (m_LoginHandler != nullptr)
        m_LoginHandler->RemoveObserver(this);
    m_LoginHandler.reset();
    const bool local = CLoginHandler::IsLocalCredential(name, password);
    m_LoginHandler = std::make_unique<CLoginHandler>(local ? nullptr : m_LobbySession.get());
    // Observing must begin before Login, because the local credential can be answered inside that
    // call. OnLoginChanged may therefore run while the handler is still working, and nothing it
    // calls may destroy m_LoginHandler.
    m_LoginHandler->AddObserver(this);
    m_LoginHandler->Login(name, password);
}

void CMetaserverInterface::OnLoginChanged()
{
    // A refusal changes only the result text: the login window and the session stay, and the next
    // server login replaces the session. Results without a case leave the text as it is.
    switch (m_LoginHandler != nullptr ? m_LoginHandler->GetResult() : CLoginHandler::RESULT_NONE)
    {
    case CLoginHandler::RESULT_LOGGED_IN: OnLoggedIn(); return;
    case CLoginHandler::RESULT_LOCAL: OnLocalLogin(); return;
    case CLoginHandler::RESULT_BAD_PASSWORD: SetResultText(GetLocalisedText("Bad password!")); return;
    case CLoginHandler::RESULT_BAD_USER: SetResultText(GetLocalisedText("Bad username!")); return;
    case CLoginHandler::RESULT_BANNED: SetResultText(GetLocalisedText("You have been banned!")); return;
    case CLoginHandler::RESULT_ALREADY_LOGGED_IN: SetResultText(GetLocalisedText("User allready logged in.")); return;
    default: return;
    }
}

void CMetaserverInterface::OnLoggedIn()
{
    SetResultText(GetLocalisedText("Login Successfull"));
    // Taken from the handler rather than the edit boxes, which the player may have changed while
    // the request was under way.
    m_UserName = m_LoginHandler->GetUserName();
    m_Password = m_LoginHandler->GetPassword();
    CSettings::GetInstance().SetLastPlayer(m_UserName);
    // A server login after an offline one is no longer local: it sends
    // keep-alives and logs out.
    m_Local = false;
    m_GameLauncher.reset();
    m_GameLauncher = std::make_unique<COrvGameLauncher>(*this);
    // Counts the first interval from the login, so the first keep-alive is due a little over ten
    // seconds later and not at once.
    m_LastKeepAlive = GetClockTime();
    if (COrvApplication* application = m_FrontEnd.GetApplication())
    {
        application->SetLobbyLoginText(0, m_UserName);
        application->SetLobbyLoginText(1, m_Password);
    }
    EnterLobby();
}

// Replaces any server session with a local one. The screen does not observe it, and with m_Local
// set PostToLobby sends nothing and IsOnline is false, so no keep-alive follows.
void CMetaserverInterface::OnLocalLogin()
{
    CloseLobbySession();
    m_LobbySession = std::make_unique<CSession>(CSessionConfiguration(
        LOCAL_SESSION_NAME, "", 0, "", 0, 0, CSessionConfiguration::MODE_LOCAL, 1, GetVersion(), false));
    if (COrvApplication* application = m_FrontEnd.GetApplication())
        application->SetLobbySession(m_LobbySession.get());
    m_Local = true;
    m_ConnectionLost = false;
    SetResultText(GetLocalisedText("Login Successfull"));
    // Offline, the upper-case form of the credential serves as both user name and password,
    // whatever case the player typed.
    m_UserName = ToUpper(CLoginHandler::LOCAL_CREDENTIAL);
    m_Password = m_UserName;
    m_GameLauncher.reset();
    m_GameLauncher = std::make_unique<COrvGameLauncher>(*this);
    EnterLobby();
}

// Comes last in both logins, because ShowLobby builds the game list and the channel handler around
// this screen, whose user name and m_Local must be settled by then.
void CMetaserverInterface::EnterLobby()
{
    if (CWindow* login = GetWindow(LOGIN_WINDOW))
        login->Hide();
    if (CWindow* mainLogin = GetWindow(MAIN_LOGIN_WINDOW))
        mainLogin->Hide();
    ShowLobby();
}
