// The lobby screen's games: announcing one, hosting it once the server
// confirmed it, and joining one through the multiplayer menu, with its
// password when it has one.

#include "frontend/metaserver_interface.h"

#include "application/orv_application.h"
#include "frontend/front_end.h"
#include "frontend/front_end_state.h"
#include "frontend/lobby_channels.h"
#include "frontend/multiplayer_configurations.h"
#include "gui/check_box.h"
#include "gui/edit_box.h"
#include "gui/element_texts.h"
#include "gui/window.h"
#include "lobby/lobby_game_info.h"
#include "lobby/lobby_requests.h"
#include "net/network_settings.h"
#include "net/session_configuration.h"
#include "net/session_endpoint.h"
#include "rules/game_settings.h"
#include "text/localised_text.h"

namespace
{
std::string EditText(const CWindow* window, const char* name)
{
    const CEditBox* edit = window != nullptr ? window->FindEditBox(name) : nullptr;
    return edit != nullptr ? edit->GetText() : std::string();
}

void ShowInFront(CWindow* window)
{
    if (window == nullptr)
        return;
    window->Show();
    window->BringToFront();
}
} // namespace

// The window stays open until the server confirms the game.
void CMetaserverInterface::OnStartGame()
{
    CWindow* create = GetWindow(CREATE_GAME_WINDOW);
    if (m_Local)
    {
        if (create != nullptr)
            create->Hide();
        return;
    }
    const CCheckBox* usePassword = create != nullptr ? create->FindCheckBox("UsePasswordCheckBox") : nullptr;
    auto game = std::make_unique<CLobbyGameInfo>();
    game->m_Status = 0;
    game->m_Type = 2;
    if (m_LobbySession != nullptr)
        game->m_Address = m_LobbySession->GetEndpoint().GetLocalAddress();
    game->m_Port = CSettings::GetInstance().GetLobbyPort();
    game->m_Name = EditText(create, "HostEditBox");
    game->m_Creator = m_UserName;
    game->m_Identity = 0;
    game->m_Ladder = false;
    game->m_Password = usePassword != nullptr && usePassword->IsChecked() ? EditText(create, "HostPassEditBox") : "";
    m_AnnouncedGame = std::move(game);
    PostToLobby(std::make_unique<CAnnounceGame>(m_UserName, m_Password, m_AnnouncedGame.get(), true));
}

void CMetaserverInterface::KeepCurrentGame(const CLobbyGameInfo& game)
{
    m_CurrentGame = std::make_unique<CLobbyGameInfo>(game);
}

// The game session is hosted on the game port; the lobby session stays open
// and the front end goes on updating it.
void CMetaserverInterface::LaunchHostedGame(const CLobbyGameInfo& game)
{
    HideAll();
    const CVersion version = GetVersion();
    const CSessionConfiguration configuration =
        MakeHostConfiguration(EditText(GetWindow(CREATE_GAME_WINDOW), "HostEditBox"), version);
    SConnectRequest& request = m_FrontEnd.GetConnectRequest();
    request.m_PlayerName = m_UserName;
    request.m_Configuration = configuration;
    request.m_Host = true;
    auto session = std::make_unique<CSession>(configuration);
    session->SetOwnVersion(version);
    CSession* hosted = m_FrontEnd.ReplaceSession(std::move(session));
    // A port another program holds leaves the session failed: nothing hosts.
    if (hosted != nullptr && hosted->GetState() == CSession::STATE_FAILED)
    {
        m_FrontEnd.ReplaceSession(MakeOfflineSession());
        ShowLobby();
        m_ChannelHandler->GetChat().AddLocalLine(GetLocalisedText("MS_CONNECTION_FAILED"));
        return;
    }
    KeepCurrentGame(game);
    if (hosted != nullptr)
        hosted->GetEndpoint().Connect(false, 0);
    SetMultiplayerMode(SETUP_HOST);
    if (CFrontEndView* setup = m_FrontEnd.GetScreen(CFrontEnd::SCREEN_GAME_SETUP))
        setup->Reset();
    m_FrontEnd.SetScreen(CFrontEnd::SCREEN_GAME_SETUP);
}

void CMetaserverInterface::RequestJoin(const CLobbyGameInfo* game)
{
    CWindow* password = GetWindow(JOIN_PASSWORD_WINDOW);
    if (m_Local || game == nullptr)
    {
        m_PasswordGame.reset();
        ShowInFront(password);
        return;
    }
    if (game->m_Password.empty())
    {
        JoinGame(*game);
        return;
    }
    m_PasswordGame = std::make_unique<CLobbyGameInfo>(*game);
    if (password != nullptr)
    {
        SetElementText(*password, JOIN_PASSWORD_TITLE, GetLocalisedText("MS_GAME_PASSWORD"));
        if (CEditBox* edit = password->FindEditBox("HostEditBox"))
        {
            edit->SetText("");
            edit->UpdateDisplayedText();
        }
    }
    ShowInFront(password);
}

// The list shows others a game's password only as its verifier; the typed
// text is checked against that here, and by the server again on entry.
void CMetaserverInterface::OnJoinWithPassword()
{
    CWindow* window = GetWindow(JOIN_PASSWORD_WINDOW);
    CEditBox* edit = window != nullptr ? window->FindEditBox("HostEditBox") : nullptr;
    if (m_PasswordGame == nullptr || edit == nullptr)
        return;
    const std::string typed = edit->GetText();
    if (!typed.empty() && LobbyGamePasswordVerifier(m_PasswordGame->m_Identity, typed) == m_PasswordGame->m_Password)
    {
        CLobbyGameInfo game(*m_PasswordGame);
        game.m_Password = typed;
        window->Hide();
        JoinGame(game);
        return;
    }
    // The box is masked: the refusal shows in the title, the box starts anew.
    SetElementText(*window, JOIN_PASSWORD_TITLE, GetLocalisedText("BAD PASSWORD"));
    edit->SetText("");
    edit->UpdateDisplayedText();
}

// The multiplayer menu connects to the game as soon as it shows.
void CMetaserverInterface::JoinGame(const CLobbyGameInfo& game)
{
    HideAll();
    KeepCurrentGame(game);
    const CSessionConfiguration configuration(MULTIPLAYER_SESSION_NAME, "", SNetworkSettings::Get().m_GamePort,
                                              game.m_Name, game.m_Address, JOINED_GAME_TYPE,
                                              CSessionConfiguration::MODE_CLIENT, 1, GetVersion(), false);
    SConnectRequest& request = m_FrontEnd.GetConnectRequest();
    request.m_PlayerName = m_UserName;
    request.m_Configuration = configuration;
    request.m_Host = false;
    if (COrvApplication* application = m_FrontEnd.GetApplication())
        application->SetLobbyConnection(std::make_unique<CSessionConfiguration>(configuration));
    SetMultiplayerMode(SETUP_CLIENT);
    m_FrontEnd.SetScreen(CFrontEnd::SCREEN_MULTIPLAYER);
}
