// The game setup's side of the online lobby: while a game announced in the
// lobby is set up, the setup keeps the lobby server told. A client enters
// the server's game, keep-alives go out whenever more than ten seconds have
// passed, play asks the server to launch the game, whose notice starts it,
// and Back takes the game out of the lobby or leaves it.

#include "gamesetup/game_setup.h"

#include "frontend/front_end.h"
#include "frontend/metaserver_interface.h"
#include "lobby/lobby_game_info.h"
#include "lobby/lobby_requests.h"
#include "net/session.h"
#include "platform/clock.h"
#include "text/localised_text.h"

CMetaserverInterface* CGameSetup::FindLobbyClient() const
{
    auto* lobby = dynamic_cast<CMetaserverInterface*>(m_FrontEnd.GetScreen(CFrontEnd::SCREEN_LOBBY));
    return lobby != nullptr && lobby->GetCurrentGame() != nullptr ? lobby : nullptr;
}

void CGameSetup::TakeLobbyClient()
{
    m_LobbyClient = FindLobbyClient();
}

void CGameSetup::SetKeepAliveClock(std::unique_ptr<CClock> clock)
{
    m_KeepAliveClock = std::move(clock);
}

// The time of the last keep-alive stays: a later visit sends its first one
// once the clock passes it by more than ten seconds.
void CGameSetup::RestartKeepAliveClock()
{
    if (m_KeepAliveClock == nullptr)
        return;
    m_KeepAliveClock->Reset();
    m_KeepAliveClock->Start();
}

// The server looks games up by their creator.
void CGameSetup::EnterLobbyGame() const
{
    const CSession* session = GetSession();
    const CLobbyGameInfo* game = m_LobbyClient != nullptr ? m_LobbyClient->GetCurrentGame() : nullptr;
    if (game == nullptr || (session != nullptr && session->HasAuthority()))
        return;
    m_LobbyClient->PostToLobby(std::make_unique<CJoinGame>(m_LobbyClient->GetUserName(), m_LobbyClient->GetPassword(),
                                                           game->m_Creator, game->m_Password, true));
}

void CGameSetup::UpdateLobbyKeepAlive()
{
    if (m_LobbyClient == nullptr || m_KeepAliveClock == nullptr)
        return;
    const double now = m_KeepAliveClock->GetTime();
    if (now - m_LastKeepAlive <= LOBBY_KEEP_ALIVE_SECONDS)
        return;
    m_LobbyClient->PostToLobby(std::make_unique<CKeepAlive>(m_LobbyClient->GetUserName(), m_LobbyClient->GetPassword()));
    m_LastKeepAlive = now;
}

// Without the lobby server's connection no launch notice can come: the game
// starts as one of the local network.
bool CGameSetup::RequestLobbyLaunch()
{
    if (m_LobbyClient == nullptr || m_LobbyClient->GetCurrentGame() == nullptr)
        return false;
    if (!m_LobbyClient->IsOnline())
    {
        AddChatLine(GetLocalisedText("MS_LAUNCH_WITHOUT_LOBBY"));
        return false;
    }
    m_LobbyClient->PostToLobby(std::make_unique<CLaunchGame>(m_LobbyClient->GetUserName(), m_LobbyClient->GetPassword(),
                                                             nullptr, m_LobbyClient->GetCurrentGame()->m_Identity));
    return true;
}

// Only the machine with authority posts the start: a client's would be
// refused on every machine.
void CGameSetup::OnGameLaunched()
{
    const CSession* session = GetSession();
    if (m_LobbyClient == nullptr || session == nullptr || !session->HasAuthority())
        return;
    PostSeedAndStart();
}

void CGameSetup::LeaveLobbyGame(bool host)
{
    const CLobbyGameInfo* game = m_LobbyClient != nullptr ? m_LobbyClient->GetCurrentGame() : nullptr;
    if (game == nullptr || !m_InLobbyGame)
        return;
    m_InLobbyGame = false;
    if (m_KeepAliveClock != nullptr)
        m_KeepAliveClock->Stop();
    const std::string& user = m_LobbyClient->GetUserName();
    const std::string& password = m_LobbyClient->GetPassword();
    if (host)
        m_LobbyClient->PostToLobby(std::make_unique<CRemoveGame>(user, password, game->m_Creator));
    else
        m_LobbyClient->PostToLobby(
            std::make_unique<CJoinGame>(user, password, game->m_Creator, game->m_Password, false));
}
