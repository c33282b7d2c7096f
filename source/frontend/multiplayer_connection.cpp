// The multiplayer menu's connection procedure, its log and the session's
// notifications while it connects.

#include "frontend/multiplayer_menu_view.h"

#include "application/orv_application.h"
#include "commands/game_room.h"
#include "frontend/front_end.h"
#include "frontend/multiplayer_configurations.h"
#include "gamestate/current_game_state.h"
#include "gui/element_texts.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/window.h"
#include "net/game_client.h"
#include "net/session_endpoint.h"
#include "persistence/id_registry.h"
#include "platform/log.h"
#include "sound/sound_configurator.h"
#include "text/localised_text.h"

#include <algorithm>

namespace
{
constexpr const char* LOG_LIST = "info_list";

// Whether the attempt connected: within the seconds for a network client.
bool AttemptConnection(CSession& session, double seconds)
{
    if (auto* client = dynamic_cast<CGameClient*>(&session.GetEndpoint()))
        return client->ConnectWithin(seconds);
    return session.GetEndpoint().Connect(false, 0);
}

// A connected client's transport carries the game once the host gave it
// its id and game.
bool IsStarted(const CSession& session)
{
    const int state = session.GetState();
    return state == CSession::STATE_SYNCH_DATA_RECEIVED || state == CSession::STATE_RUNNING;
}
} // namespace

std::unique_ptr<CSession> CMultiplayerMenuView::AttemptConnections(const CSessionConfiguration& configuration)
{
    const CVersion version = GetVersion();
    int attempt = 0;
    for (const double seconds : ATTEMPT_SECONDS)
    {
        ++attempt;
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Connection attempt " << attempt << " to \""
                                         << configuration.GetAddressText() << "\" port " << configuration.GetPort()
                                         << " within " << seconds << " s" << std::endl;
        auto session = std::make_unique<CSession>(configuration);
        session->SetOwnVersion(version);
        if (AttemptConnection(*session, seconds))
            return session;
    }
    return nullptr;
}

void CMultiplayerMenuView::Connect()
{
    CSoundConfigurator::PlayUnlessPlaying(CONNECT_SOUND);
    m_MainWindow.Hide();
    m_ConnectWindow.Show();
    const CSessionConfiguration configuration = m_FrontEnd.GetConnectRequest().m_Configuration;
    std::unique_ptr<CSession> connected = AttemptConnections(configuration);
    AddLogLine("CONNECTING");
    if (connected == nullptr)
    {
        FailConnection("GAME_NOT_FOUND");
        return;
    }
    CSession* made = m_FrontEnd.ReplaceSession(std::move(connected));
    if (made == nullptr)
    {
        FailConnection("CONNECTION_FAILED");
        return;
    }
    CSession& session = *made;
    if (session.GetState() == CSession::STATE_VERSION_MISMATCH)
    {
        FailConnection("BAD_VERSION");
        return;
    }
    PrepareSetup();
    RegisterWith(session);
    const bool started = IsStarted(session);
    if (session.GetState() == CSession::STATE_BANNED)
    {
        FailConnection("BANNED");
        return;
    }
    if (!started)
    {
        FailConnection("CONNECTION_FAILED");
        return;
    }
    if (session.GetState() == CSession::STATE_SYNCH_DATA_RECEIVED && CGameRoom::HoldsEnteredGame(session))
    {
        JoinEnteredGame(session);
        return;
    }
    const bool running = session.GetState() == CSession::STATE_RUNNING;
    session.Synchronise();
    // A game whose host had nothing to replay is running already: it was
    // ready before the menu listened.
    if (running && m_Observed == &session)
        OnSessionChanged(CSession::EVENT_RUNNING);
}

// The session holds what arrives until the host's game is loaded; the room
// receives the game and the shell's lobby announces the arrival. The player
// comes back under the typed name; the host decides whether it may.
void CMultiplayerMenuView::JoinEnteredGame(CSession& session)
{
    session.SetLobbyOpen(true);
    CIdRegistry::GetInstance().SetMachineSlot(static_cast<std::uint16_t>(session.GetMachineId()));
    session.SynchroniseHolding();
    auto room = std::make_unique<CGameRoom>(session, m_FrontEnd.GetConnectRequest().m_PlayerName);
    room->LeaveTakeUpToShell();
    if (!room->AskToJoin())
    {
        room.reset();
        FailConnection("CONNECTION_FAILED");
        return;
    }
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "The host's game runs: asked to join it" << std::endl;
    m_FrontEnd.SetJoinedRoom(std::move(room));
}

// Once the game is read the shell takes it up; the menu hears the session
// no more.
void CMultiplayerMenuView::UpdateJoinedRoom()
{
    CGameRoom* room = m_FrontEnd.GetJoinedRoom();
    if (room == nullptr || m_FrontEnd.IsLaunchRequested())
        return;
    const CGameRoom::EArrival arrival = room->UpdateArrival();
    if (arrival == CGameRoom::EArrival::FAILED)
    {
        FailConnection("CONNECTION_FAILED");
        return;
    }
    if (arrival != CGameRoom::EArrival::RECEIVED)
        return;
    Unregister();
    m_FrontEnd.SetMultiplayer(true);
    m_FrontEnd.RequestLaunch();
}

void CMultiplayerMenuView::FailConnection(const char* key)
{
    AddLogLine(key);
    ResetSession();
    m_FrontEnd.SetCursor(CFrontEnd::CURSOR_NORMAL);
}

void CMultiplayerMenuView::AddLogLine(const char* key)
{
    m_LogKeys.emplace_back(key);
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Connection log: " << key << std::endl;
    CListBox* log = m_ConnectWindow.FindListBox(LOG_LIST);
    if (log == nullptr)
        return;
    auto* line = new CStandardlistboxItem(m_FrontEnd.GetGui(), m_FrontEnd.GetObjectGroup(), LOG_LINE_TYPE);
    if (CWindow* window = line->GetWindow())
        SetElementText(*window, LOG_LINE_TEXT, GetLocalisedText(key));
    log->AddRow(line, true);
}

void CMultiplayerMenuView::RegisterWith(CSession& session)
{
    Unregister();
    session.AddObserver(this);
    m_Observed = &session;
}

// The session may be gone already: the front end deletes a replaced one.
void CMultiplayerMenuView::Unregister()
{
    if (m_Observed == nullptr)
        return;
    if (CSession* session = GetSession(); session == m_Observed)
        session->RemoveObserver(this);
    m_Observed = nullptr;
}

void CMultiplayerMenuView::ResetSession()
{
    CSession* session = GetSession();
    if (session != nullptr && session->GetSessionName() == CSession::INITIAL_SESSION_NAME)
        return;
    Unregister();
    if (session != nullptr)
        session->GetEndpoint().Disconnect(CLOSE_WAIT_MS);
    m_FrontEnd.ReplaceSession(MakeOfflineSession());
}

void CMultiplayerMenuView::OnConnectionBack()
{
    const COrvApplication* application = m_FrontEnd.GetApplication();
    if (application != nullptr && application->GetLobbyConnection() != nullptr)
    {
        m_FrontEnd.SetScreen(CFrontEnd::SCREEN_LOBBY);
        return;
    }
    m_MainWindow.Show();
    m_ConnectWindow.Hide();
    CCurrentGameState::Get().GetHumanPlayers().clear();
    m_ClosePending = false;
    ResetSession();
}

void CMultiplayerMenuView::PrepareSetup()
{
    if (CFrontEndView* setup = m_FrontEnd.GetScreen(CFrontEnd::SCREEN_GAME_SETUP))
        setup->Reset();
}

void CMultiplayerMenuView::OnSessionChanged(int event)
{
    if (event == CSession::EVENT_RUNNING)
        OnReady();
    else if (event == CSession::EVENT_HOT_JOIN)
        OnHotJoinAnswer();
}

// The name clash is found here, against the players the host's game holds;
// the host hears of it only as a connection that closed.
void CMultiplayerMenuView::OnReady()
{
    const std::string& name = m_FrontEnd.GetConnectRequest().m_PlayerName;
    const std::vector<CHumanPlayer>& players = CCurrentGameState::Get().GetHumanPlayers();
    const bool taken = std::any_of(players.begin(), players.end(),
                                   [&name](const CHumanPlayer& player) { return player.GetName() == name; });
    if (taken)
    {
        AddLogLine("NAME_TAKEN");
        // The session is telling this: its transport closes at the next frame.
        m_ClosePending = true;
        m_FrontEnd.SetCursor(CFrontEnd::CURSOR_NORMAL);
        PrepareSetup();
        return;
    }
    Unregister();
    m_FrontEnd.SetScreen(CFrontEnd::SCREEN_GAME_SETUP);
    m_FrontEnd.SetCursor(CFrontEnd::CURSOR_NORMAL);
}

void CMultiplayerMenuView::OnHotJoinAnswer()
{
    const CSession* session = GetSession();
    if (session != nullptr && session->GetHotJoinAnswer())
    {
        AddLogLine("HOTJOIN_ACCEPTED");
        return;
    }
    AddLogLine("HOTJOIN_DECLINED");
    m_ResetPending = true;
    m_FrontEnd.SetCursor(CFrontEnd::CURSOR_NORMAL);
}

void CMultiplayerMenuView::CloseRefusedSession()
{
    CSession* session = GetSession();
    if (session == nullptr || session != m_Observed)
        return;
    Unregister();
    session->GetEndpoint().Disconnect(CLOSE_WAIT_MS);
    session->Update();
}
