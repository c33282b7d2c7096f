// The online lobby's windows, its buttons, the keep-alive and the ways back
// to the login window and the multiplayer menu.

#include "frontend/metaserver_interface.h"

#include "application/orv_application.h"
#include "frontend/front_end.h"
#include "frontend/lobby_channels.h"
#include "frontend/lobby_game_list.h"
#include "gui/button.h"
#include "gui/edit_box.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/window.h"
#include "lobby/lobby_game_info.h"
#include "lobby/lobby_requests.h"
#include "net/session_endpoint.h"
#include "platform/clock.h"
#include "rules/game_settings.h"
#include "sound/sound_configurator.h"
#include "text/localised_text.h"

#include <utility>

namespace
{
// One row of the table that wires a button to a method. Window and button are looked up by name
// when binding, so a name that finds nothing leaves that row without effect.
struct SButtonBinding
{
    const char* m_Window;
    const char* m_Button;
    void (CMetaserverInterface::*m_Handler)();
};

// The row order matters: BindButtons pairs row i with m_Glues[i], both when it attaches and when
// it detaches. A window's row needs that window in WINDOW_TYPES too, since GetWindow finds nothing
// else.
constexpr SButtonBinding BUTTONS[] = {
    {CMetaserverInterface::MAIN_LOGIN_WINDOW, "BackButton", &CMetaserverInterface::OnBack},
    {CMetaserverInterface::LOGIN_WINDOW, "BackButton", &CMetaserverInterface::OnBack},
    {CMetaserverInterface::MAIN_WINDOW, "Backbutton", &CMetaserverInterface::OnBack},
    {CMetaserverInterface::NETWORK_INFO_WINDOW, "OK_Button", &CMetaserverInterface::OnBack},
    {CMetaserverInterface::LOGIN_WINDOW, "LoginButton", &CMetaserverInterface::OnLogin},
    {CMetaserverInterface::MAIN_WINDOW, "CreateGame", &CMetaserverInterface::OnCreateGame},
    {CMetaserverInterface::CREATE_GAME_WINDOW, "StartGameButton", &CMetaserverInterface::OnStartGame},
    {CMetaserverInterface::CREATE_GAME_WINDOW, "BackButton", &CMetaserverInterface::OnCancel},
    {CMetaserverInterface::JOIN_PASSWORD_WINDOW, "BackButton", &CMetaserverInterface::OnCancel},
    {CMetaserverInterface::JOIN_PASSWORD_WINDOW, "JoinGameButton", &CMetaserverInterface::OnJoinWithPassword},
    {CMetaserverInterface::CONNECTION_FAILED_WINDOW, "OK_Button", &CMetaserverInterface::OnHideConnectionFailure},
};

// The edit boxes of passwords, which show the mask for every character.
constexpr std::pair<const char*, const char*> PASSWORD_BOXES[] = {
    {CMetaserverInterface::LOGIN_WINDOW, CMetaserverInterface::PASSWORD_BOX},
    {CMetaserverInterface::CREATE_GAME_WINDOW, "HostPassEditBox"},
    {CMetaserverInterface::JOIN_PASSWORD_WINDOW, "HostEditBox"},
};

// Fixes the index of each window: BuildWindows fills m_Windows in this order and GetWindow reads
// the same position back. A new window has to be listed here before any lookup by its name can
// succeed.
constexpr const char* WINDOW_TYPES[] = {
    CMetaserverInterface::MAIN_LOGIN_WINDOW,  CMetaserverInterface::LOGIN_WINDOW,
    CMetaserverInterface::MAIN_WINDOW,        CMetaserverInterface::CREATE_GAME_WINDOW,
    CMetaserverInterface::JOIN_PASSWORD_WINDOW, CMetaserverInterface::CONNECTION_FAILED_WINDOW,
    CMetaserverInterface::NETWORK_INFO_WINDOW,
};

// Accepts null, so callers can pass the result of GetWindow straight on, even when a window could
// not be created.
void ShowWindow(CWindow* window, bool shown)
{
    if (window == nullptr)
        return;
    if (shown)
        window->Show();
    else
        window->Hide();
}
} // namespace

// The windows must exist before the buttons are bound, because BindButtons looks the buttons up
// inside them.
CMetaserverInterface::CMetaserverInterface(CFrontEnd& frontEnd, std::unique_ptr<CClock> clock)
    : m_FrontEnd(frontEnd), m_Clock(std::move(clock))
{
    if (m_Clock != nullptr)
        m_Clock->Start();
    BuildWindows();
    BindButtons(true);
}

// Takes things down in the order they depend on each other: the buttons are detached while their
// windows still exist, the handlers go before the session, and the windows come last.
CMetaserverInterface::~CMetaserverInterface()
{
    BindButtons(false);
    DeleteLobbyHandlers();
    m_RetiredServerMessages.reset();
    m_GameLauncher.reset();
    if (m_LoginHandler != nullptr)
        m_LoginHandler->RemoveObserver(this);
    m_LoginHandler.reset();
    // Has to precede CloseLobbySession. After a handover m_LobbySession is null, so the close
    // finds nothing to disconnect; in the other order the session of a running game would be ended
    // here.
    HandOverLobbySession();
    CloseLobbySession();
    for (CWindow*& window : m_Windows)
        if (window != nullptr)
        {
            window->Hide();
            window->Destroy();
            window = nullptr;
        }
}

// Creates the windows and sets their first state: two login windows shown, the others hidden,
// password boxes masked, the version line filled and the focus in the name box.
void CMetaserverInterface::BuildWindows()
{
    CGui* gui = m_FrontEnd.GetGui();
    for (const char* type : WINDOW_TYPES)
    {
        CWindow* window = gui != nullptr ? gui->CreateWindowIn(type, m_FrontEnd.GetObjectGroup()) : nullptr;
        // A null is stored as well when there is no GUI or the creation fails. Skipping it would
        // shift the later windows against WINDOW_TYPES, and GetWindow would return the wrong one.
        m_Windows.push_back(window);
        // Compares pointers, not text. That works because WINDOW_TYPES is filled from these same
        // constants.
        const bool shownAtFirst = type == MAIN_LOGIN_WINDOW || type == LOGIN_WINDOW;
        ShowWindow(window, shownAtFirst);
    }
    for (const auto& [window, edit] : PASSWORD_BOXES)
        if (CWindow* shown = GetWindow(window))
            if (CEditBox* box = shown->FindEditBox(edit))
                box->SetMask(PASSWORD_MASK);
    if (CWindow* login = GetWindow(LOGIN_WINDOW))
        SetElementText(*login, VERSION_TEXT, GetLocalisedText("MS_OWN_VERSION") + "\n" + GetVersion().GetRecordText());
    if (CWindow* login = GetWindow(LOGIN_WINDOW); login != nullptr && gui != nullptr)
        gui->SetFocus(login->FindEditBox("LoginNameEditbox"));
}

// A password typed for a connection that is gone is typed anew.
void CMetaserverInterface::ForgetPassword()
{
    // Only a lost connection drops the stored passwords, so m_ConnectionLost must be set before
    // this is called. The box below is emptied either way.
    if (m_ConnectionLost)
    {
        m_PendingPassword.clear();
        m_Password.clear();
        // Slot 1 of the application's login text holds the password and slot 0 the user name, as
        // OnLoggedIn fills them; the name is left in place.
        if (COrvApplication* application = m_FrontEnd.GetApplication())
            application->SetLobbyLoginText(1, std::string());
    }
    CWindow* login = GetWindow(LOGIN_WINDOW);
    if (CEditBox* box = login != nullptr ? login->FindEditBox(PASSWORD_BOX) : nullptr)
    {
        box->SetText("");
        box->UpdateDisplayedText();
    }
}

// Compares the text of the names, so any equal string finds the window. Returns null for an
// unknown name, for a window that was not created and for a call before BuildWindows has reached
// that entry.
CWindow* CMetaserverInterface::GetWindow(const char* name) const
{
    for (std::size_t i = 0; i < std::size(WINDOW_TYPES) && i < m_Windows.size(); ++i)
        if (std::string_view(WINDOW_TYPES[i]) == name)
            return m_Windows[i];
    return nullptr;
}

// Attaches or detaches the click observers for the whole table. Detaching leaves the glue objects
// in m_Glues, which are freed with the screen.
void CMetaserverInterface::BindButtons(bool bind)
{
    if (bind)
        m_Glues.clear();
    for (std::size_t i = 0; i < std::size(BUTTONS); ++i)
    {
        CWindow* window = GetWindow(BUTTONS[i].m_Window);
        auto* button = window != nullptr ? dynamic_cast<CButton*>(window->FindButton(BUTTONS[i].m_Button)) : nullptr;
        if (bind)
        {
            // A glue is made even when the button is missing, so that m_Glues keeps one entry for
            // each table row. Each is held by pointer, so its address, which the button is given,
            // stays the same when the vector grows.
            m_Glues.push_back(std::make_unique<TGlue>(this));
            m_Glues.back()->m_OnClick = BUTTONS[i].m_Handler;
            if (button != nullptr)
                button->AddObserver(m_Glues.back().get());
        }
        else if (button != nullptr && i < m_Glues.size())
            button->RemoveObserver(m_Glues[i].get());
    }
}

bool CMetaserverInterface::IsShownScreen() const
{
    return m_FrontEnd.GetCurrentScreen() == CFrontEnd::SCREEN_LOBBY;
}

// 0 stands for no login handler.
std::uint32_t CMetaserverInterface::GetUserId() const
{
    return m_LoginHandler != nullptr ? m_LoginHandler->GetUserId() : 0;
}

void CMetaserverInterface::SetResultText(const std::string& text) const
{
    if (CWindow* login = GetWindow(LOGIN_WINDOW))
        SetElementText(*login, RESULT_TEXT, text);
}

std::string CMetaserverInterface::GetResultText() const
{
    const CWindow* login = GetWindow(LOGIN_WINDOW);
    const CGuiTextBox* box = login != nullptr ? login->FindTextBox(RESULT_TEXT) : nullptr;
    return box != nullptr ? box->GetShownText() : std::string();
}

// Only the constructor starts a clock; one passed here is used as it comes. m_LastKeepAlive keeps
// the time read from the clock before it.
void CMetaserverInterface::SetClock(std::unique_ptr<CClock> clock)
{
    m_Clock = std::move(clock);
}

// Without a clock the time stays 0.0, so the difference tested in Update does not grow.
double CMetaserverInterface::GetClockTime() const
{
    return m_Clock != nullptr ? m_Clock->GetTime() : 0.0;
}

// When offline or without a session the command is destroyed unsent and the caller gets no sign of
// it.
void CMetaserverInterface::PostToLobby(std::unique_ptr<CCommand> command) const
{
    if (m_LobbySession != nullptr && !m_Local)
        m_LobbySession->PostCommand(std::move(command));
}

// Each condition rules out one state: no session, the offline login, a lost connection, a
// connection still being made, and a login not yet answered or refused. SendKeepAlive relies on
// the two null checks here.
bool CMetaserverInterface::IsOnline() const
{
    return m_LobbySession != nullptr && !m_Local && !m_ConnectionLost && !m_Connecting &&
           m_LoginHandler != nullptr && m_LoginHandler->GetResult() == CLoginHandler::RESULT_LOGGED_IN;
}

// A screen that comes back from the setup or the multiplayer menu has no
// game of its own any more.
void CMetaserverInterface::Show()
{
    // Comes before the choice of window, so the last game is forgotten whether the lobby or the
    // login window follows.
    ClearCurrentGame();
    // An offline login has the result RESULT_LOCAL, not RESULT_LOGGED_IN, so coming back from it
    // leads to the login window.
    if (m_LobbySession != nullptr && m_LoginHandler != nullptr &&
        m_LoginHandler->GetResult() == CLoginHandler::RESULT_LOGGED_IN && !m_ConnectionLost)
    {
        ShowLobby();
        return;
    }
    ShowLoginWindow();
    SetResultText("");
}

// Offers the last player's name from the settings and an empty password box. It hides nothing
// itself.
void CMetaserverInterface::ShowLoginWindow()
{
    CWindow* login = GetWindow(LOGIN_WINDOW);
    ShowWindow(login, true);
    if (login == nullptr)
        return;
    if (CEditBox* name = login->FindEditBox("LoginNameEditbox"))
    {
        name->SetText(CSettings::GetInstance().GetLastPlayer());
        name->UpdateDisplayedText();
    }
    ForgetPassword();
}

// Drops the game and also the connection that JoinGame gave the application. HandOverLobbySession
// reads m_CurrentGame, so after this call the session is closed with the screen instead of being
// handed over.
void CMetaserverInterface::ClearCurrentGame()
{
    m_CurrentGame.reset();
    if (COrvApplication* application = m_FrontEnd.GetApplication())
        application->SetLobbyConnection(nullptr);
}

// Runs once a frame. The retired handler can be freed here because the call that retired it has
// returned by then.
void CMetaserverInterface::Update()
{
    m_RetiredServerMessages.reset();
    if (m_Connecting)
        StepConnection();
    // The limit itself is not enough: with the last keep-alive at 20.0 seconds, nothing is sent at
    // 30.0, while a frame at 30.1 sends one and counts on from 30.1.
    if (IsOnline() && GetClockTime() - m_LastKeepAlive > KEEP_ALIVE_SECONDS)
        SendKeepAlive();
}

// Dereferences the session and the login handler unchecked, so it may be called only when IsOnline
// holds.
void CMetaserverInterface::SendKeepAlive()
{
    m_LobbySession->PostCommand(
        std::make_unique<CKeepAlive>(m_LoginHandler->GetUserName(), m_LoginHandler->GetPassword()));
    m_LastKeepAlive = GetClockTime();
    ++m_KeepAliveCount;
}

// Leaves NETWORK_INFO_WINDOW alone; OnBack hides that one itself. The channel handler and the game
// list are hidden but kept, so showing them again needs no rebuilding.
void CMetaserverInterface::HideAll()
{
    for (const char* name : {MAIN_LOGIN_WINDOW, LOGIN_WINDOW, MAIN_WINDOW})
        ShowWindow(GetWindow(name), false);
    if (m_ChannelHandler != nullptr)
        m_ChannelHandler->Hide();
    if (m_GameList != nullptr)
        m_GameList->Hide();
    for (const char* name : {CREATE_GAME_WINDOW, CONNECTION_FAILED_WINDOW, JOIN_PASSWORD_WINDOW})
        ShowWindow(GetWindow(name), false);
}

// Builds the game list and the channel handler on the first visit after a login and reuses them
// later. Hiding everything first clears whatever window the player came from.
void CMetaserverInterface::ShowLobby()
{
    HideAll();
    ShowWindow(GetWindow(MAIN_WINDOW), true);
    if (m_GameList == nullptr)
        m_GameList = std::make_unique<CGameList>(*this);
    if (m_ChannelHandler == nullptr)
        m_ChannelHandler = std::make_unique<CChannelHandler>(*this);
    m_ChannelHandler->Show();
    // Needs the channel handler made above, since the message goes into its chat. A message that
    // arrived earlier has been waiting in m_MessageOfTheDay.
    ShowMessageOfTheDay();
    m_GameList->Show();
}

// The logout leaves with a bounded flush of the transport; the server also
// ends a session whose connection drops.
void CMetaserverInterface::OnBack()
{
    HideAll();
    // The logout must be posted before CloseLobbySession, which destroys the session that carries
    // it. Offline there is no server to tell.
    if (m_LobbySession != nullptr && m_LoginHandler != nullptr && !m_Local)
        m_LobbySession->PostCommand(std::make_unique<CLogout>(m_LoginHandler->GetUserName(),
                                                              m_LoginHandler->GetPassword(),
                                                              m_LoginHandler->GetUserName()));
    CloseLobbySession();
    ShowWindow(GetWindow(NETWORK_INFO_WINDOW), false);
    ClearCurrentGame();
    m_FrontEnd.SetScreen(CFrontEnd::SCREEN_MULTIPLAYER);
    DeleteLobbyHandlers();
}

// Safe to call without a session: it then only stops the connecting, which keeps Update from
// stepping a session that is gone.
void CMetaserverInterface::CloseLobbySession()
{
    m_Connecting = false;
    if (m_LobbySession == nullptr)
        return;
    // The screen stops listening first, so that its own disconnect is not taken by
    // OnSessionChanged for a lost connection.
    m_LobbySession->RemoveObserver(this);
    m_LobbySession->Update();
    m_LobbySession->GetEndpoint().Disconnect(CLOSE_WAIT_MS);
    // The application holds a plain pointer to the session, which has to be cleared before the
    // session is destroyed. It is left alone when it points to another session.
    if (COrvApplication* application = m_FrontEnd.GetApplication();
        application != nullptr && application->GetLobbySession() == m_LobbySession.get())
        application->SetLobbySession(nullptr);
    m_LobbySession.reset();
}

// A game set up through the lobby outlives the front end: its session stays
// logged in for the game, with the application.
void CMetaserverInterface::HandOverLobbySession()
{
    COrvApplication* application = m_FrontEnd.GetApplication();
    // Hands over only an online session that belongs to a current game and that the application
    // already knows as its lobby session. Otherwise nothing changes and the destructor closes it.
    if (m_CurrentGame == nullptr || m_Local || m_LobbySession == nullptr || application == nullptr ||
        application->GetLobbySession() != m_LobbySession.get())
        return;
    // The session outlives this screen, so it must not keep the screen as an observer.
    m_LobbySession->RemoveObserver(this);
    application->AdoptLobbySession(std::move(m_LobbySession));
}

// ShowLobby makes the channel handler and the game list again when needed, but m_ServerMessages is
// made only by StartServerLogin, so server messages need a new login.
void CMetaserverInterface::DeleteLobbyHandlers()
{
    m_ChannelHandler.reset();
    m_GameList.reset();
    m_ServerMessages.reset();
}

void CMetaserverInterface::OnCreateGame()
{
    HideAll();
    CWindow* create = GetWindow(CREATE_GAME_WINDOW);
    if (create == nullptr)
        return;
    if (CEditBox* name = create->FindEditBox("HostEditBox"))
    {
        // Suggests a name the player can edit: the user PLAYER gets "PLAYER's Game". An earlier
        // entry is overwritten each time the window opens.
        name->SetText(m_UserName + "'s Game");
        name->UpdateDisplayedText();
    }
    create->Show();
    create->BringToFront();
}

// Serves the create window and the password window alike, so it hides both and brings back the
// lobby that HideAll may have hidden.
void CMetaserverInterface::OnCancel()
{
    ShowWindow(GetWindow(CREATE_GAME_WINDOW), false);
    ShowWindow(GetWindow(JOIN_PASSWORD_WINDOW), false);
    ShowWindow(GetWindow(MAIN_WINDOW), true);
    if (m_ChannelHandler != nullptr)
        m_ChannelHandler->Show();
    if (m_GameList != nullptr)
        m_GameList->Show();
}

void CMetaserverInterface::OnHideConnectionFailure()
{
    ShowWindow(GetWindow(CONNECTION_FAILED_WINDOW), false);
}

// A lost connection to the lobby server leads back to the login window; the
// session stays until the next login replaces it.
void CMetaserverInterface::OnSessionChanged(int event)
{
    if (event != CSession::EVENT_HOST_LOST_FOLLOW_UP)
        return;
    m_ConnectionLost = true;
    CSoundConfigurator::PlayUnlessPlaying(LOST_SOUND);
    HideAll();
    // Deletes the message handler at once, unlike OnNotConnected, which that handler itself calls.
    DeleteLobbyHandlers();
    ShowWindow(GetWindow(LOGIN_WINDOW), true);
    ForgetPassword();
    SetResultText(GetLocalisedText("MS_CONNECTION_LOST"));
}

// The handler that heard the notice is still running: it goes at the next
// frame.
void CMetaserverInterface::OnNotConnected()
{
    // Set before ForgetPassword, which clears the stored passwords only when this flag is on. It
    // also makes IsOnline false, so the keep-alives stop.
    m_ConnectionLost = true;
    HideAll();
    m_ChannelHandler.reset();
    // Moving the handler keeps it alive until Update runs; a reset here would destroy the object
    // whose method is still on the call stack.
    m_RetiredServerMessages = std::move(m_ServerMessages);
    ShowWindow(GetWindow(LOGIN_WINDOW), true);
    ForgetPassword();
    SetResultText(GetLocalisedText("MS_CONNECTION_LOST"));
}

// Shown in the chat when it is there (the login's answer built it), and kept
// for the chat of the next visit of this login.
void CMetaserverInterface::OnMessageOfTheDay(const std::string& text)
{
    m_MessageOfTheDay = text;
    ShowMessageOfTheDay();
}

// Does nothing until both the chat and a text exist, so the message and the lobby may arrive in
// either order. Clearing the text afterwards keeps a later ShowLobby from adding it twice.
void CMetaserverInterface::ShowMessageOfTheDay()
{
    if (m_ChannelHandler == nullptr || m_MessageOfTheDay.empty())
        return;
    m_ChannelHandler->GetChat().AddServerText(m_MessageOfTheDay);
    m_MessageOfTheDay.clear();
}
