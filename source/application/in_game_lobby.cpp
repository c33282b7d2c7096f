// The in-game lobby: the room and its window, built when the shell enters a
// multiplayer game.

#include "application/in_game_lobby.h"

#include "application/in_game_idler.h"
#include "application/ingame_lobby_window.h"
#include "commands/game_room.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "net/session.h"

CInGameLobby::CInGameLobby(CInGameIdler& shell, CSession& session, const std::string& localPlayerName)
    : m_Room(std::make_unique<CGameRoom>(session, localPlayerName))
{
    // The window comes before the opening, so any notice the room raises while it opens already
    // has a hook to reach.
    BuildWindow(shell);
    m_Room->OpenLobby();
}

CInGameLobby::CInGameLobby(CInGameIdler& shell, std::unique_ptr<CGameRoom> joinedRoom) : m_Room(std::move(joinedRoom))
{
    BuildWindow(shell);
    m_Room->OpenJoinedLobby();
}

void CInGameLobby::BuildWindow(CInGameIdler& shell)
{
    // Without a GUI the room runs alone and m_Window stays null, which is why the other methods
    // test it.
    if (shell.GetGui() == nullptr)
        return;
    m_Window = std::make_unique<CIngameLobbyWindow>(shell, *m_Room);
    // The hook holds this and uses m_Window untested, so it must be cleared before the window
    // goes.
    m_Room->SetNoticeHook([this](const std::string& key) { m_Window->ShowNotice(key); });
    m_Window->Show();
}

// The window goes first: it reads the room.
CInGameLobby::~CInGameLobby()
{
    m_Room->SetNoticeHook(nullptr);
    m_Window.reset();
}

void CInGameLobby::Update()
{
    // Arrival, joiners and lobby are handled in that order; the window comes last and so shows the
    // room as this frame left it.
    m_Room->ArriveInTakenUpGame();
    m_Room->ServeJoiningPlayers();
    m_Room->UpdateLobby();
    if (m_Window != nullptr)
        m_Window->Update();
}

bool CInGameLobby::IsSessionLive() const
{
    // A room that is done but still holds the clock has started without being live yet.
    return m_Room->IsDone() && !m_Room->IsHoldingClock();
}

bool CInGameLobby::HasStarted() const
{
    return m_Room->IsDone();
}

void CInGameLobby::OnGameStarted()
{
    m_Room->SetDone();
    // Hidden rather than destroyed, so that Reopen can show the same window again.
    if (m_Window != nullptr)
        m_Window->Hide();
}

void CInGameLobby::Reopen()
{
    m_Room->Reenter();
    if (m_Window != nullptr)
        m_Window->Show();
}

// Every machine of a multiplayer game enters it through the lobby: the
// game stands until the host's start has run here.
void CInGameIdler::BuildInGameLobby()
{
    CSession* session = GetSession();
    // An existing lobby is kept, so a repeated call changes nothing.
    if (!IsMultiplayerGame() || session == nullptr || m_HotJoinLobby != nullptr)
        return;
    m_Paused = true;
    // The move empties m_JoinedRoom, so a lobby built later makes its own room from the session.
    if (m_JoinedRoom != nullptr)
        SetHotJoinLobby(std::make_unique<CInGameLobby>(*this, std::move(m_JoinedRoom)));
    else
        SetHotJoinLobby(
            std::make_unique<CInGameLobby>(*this, *session, CCurrentGameState::Get().GetLocalHumanPlayer().GetName()));
    BuildLobbyChat();
}

void CInGameIdler::SetJoinedRoom(std::unique_ptr<CGameRoom> room)
{
    m_JoinedRoom = std::move(room);
}

void CInGameIdler::StartGame()
{
    StartMultiplayerHandler();
}

void CInGameIdler::ReopenLobby()
{
    if (m_HotJoinLobby != nullptr)
        m_HotJoinLobby->Reopen();
}
