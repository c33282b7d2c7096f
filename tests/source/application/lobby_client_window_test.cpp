// The online lobby in a real window on the tiny world, driven by pushed SDL
// events, against the lobby server program on loopback: from the
// multiplayer menu a wrong password, then the login into the lobby with its
// channel and users, a chat line that comes back, "/join" into another
// channel, and a game created there, which opens the game setup as its host
// and whose play the server launches.

#include "application/in_game_idler.h"
#include "application/orv_application.h"
#include "frontend/front_end.h"
#include "frontend/lobby_channels.h"
#include "frontend/metaserver_interface.h"
#include "frontend/multiplayer_menu_view.h"
#include "gamesetup/game_setup.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "gui/button.h"
#include "gui/edit_box.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "lobby/lobby_game_info.h"
#include "net/network_settings.h"
#include "net/session.h"
#include "net/session_configuration.h"
#include "platform/sdl_window.h"
#include "rules/game_settings.h"
#include "support/free_port.h"
#include "support/golden_frame.h"
#include "support/lobby_server_child.h"
#include "support/pushed_mouse.h"
#include "support/temp_folder.h"
#include "support/tiny_world_application.h"
#include "text/localised_text.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>

namespace
{
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;

class LobbyClientWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedNetwork = SNetworkSettings::Get();
        CSettings::GetInstance().SetSimple(false);
    }
    void TearDown() override
    {
        m_World.reset();
        m_Server.reset();
        m_ServerFolder.reset();
        SNetworkSettings::Get() = m_SavedNetwork;
        CSettings::GetInstance().SetSimple(true);
    }

    COrvApplication& App() const { return *m_World->Get(); }
    CFrontEnd& FrontEnd() const { return *dynamic_cast<CFrontEnd*>(App().GetCurrentIdler()); }
    CMetaserverInterface& Lobby() const
    {
        return *dynamic_cast<CMetaserverInterface*>(FrontEnd().GetScreen(CFrontEnd::SCREEN_LOBBY));
    }
    SDL_Window* Window() const { return dynamic_cast<CSdlWindow*>(App().GetWindow())->GetSdlWindow(); }
    template <class TCondition>
    bool RunUntil(TCondition done, int seconds) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            m_World->RunFrames(1);
        }
        return true;
    }
    bool ClickElement(const CGuiObject* element) const
    {
        const SGuiPoint at =
            RestPointerOnButton(Window(), *App().GetGraphics(), element, [this] { m_World->RunFrames(2); });
        if (at.m_X == 0)
            return false;
        PushClick(Window(), at);
        m_World->RunFrames(3);
        return true;
    }
    bool Click(const CWindow* window, const char* name) const
    {
        return window != nullptr && ClickElement(window->FindButton(name));
    }
    bool Type(const CWindow* window, const char* name, const char* text) const
    {
        return window != nullptr &&
               TypeIntoEditBox(Window(), window->FindEditBox(name), text, [this] { m_World->RunFrames(2); });
    }
    void PressEnter() const
    {
        PushKeyPress(Window(), SDLK_RETURN, SDL_SCANCODE_RETURN);
        m_World->RunFrames(3);
    }
    CWindow* LobbyWindow(const char* name) const { return Lobby().GetWindow(name); }
    bool ChatHas(const std::string& part) const
    {
        CChannelHandler* channels = Lobby().GetChannelHandler();
        if (channels == nullptr)
            return false;
        for (CStandardlistboxItem* row : channels->GetChat().GetChatList()->GetOptions())
            if (const CGuiTextBox* box = row->GetWindow()->FindTextBox(CChatMessagehandler::ROW_TEXT);
                box != nullptr && box->GetShownText().find(part) != std::string::npos)
                return true;
        return false;
    }
    void CompareFrame(const char* golden) const
    {
        m_World->RunFrames(2);
        std::vector<std::uint8_t> frame;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(App().GetGraphics()->GetDevice()->ReadPresentedFrame(frame, width, height));
        const std::string gl = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        golden_frame::CompareWithGolden(KORVANE_LOBBY_CLIENT_GOLDEN_DIR, golden, frame, width, height, gl);
    }

    SNetworkSettings m_SavedNetwork;
    std::unique_ptr<CTinyWorldApplication> m_World;
    std::unique_ptr<CTempFolder> m_ServerFolder;
    std::unique_ptr<CLobbyServerChild> m_Server;
};

TEST_F(LobbyClientWindow, TheMetaserverButtonLogsInChatsAndHostsAGameTheServerLaunches)
{
    m_World = std::make_unique<CTinyWorldApplication>("lobby_client_user", SCREEN_WIDTH, SCREEN_HEIGHT, true,
                                                      SFirstGameOptions(), std::filesystem::path(), true);
    ASSERT_TRUE(m_World->GetProblem().empty()) << m_World->GetProblem();
    if (m_World->Get() == nullptr)
        GTEST_SKIP() << m_World->GetSkipReason();
    m_ServerFolder = std::make_unique<CTempFolder>("lobby_client_server");
    ASSERT_TRUE(m_ServerFolder->IsMade());
    const int lobbyPort = FindFreeUdpPort();
    const int gamePort = FindFreeUdpPort();
    ASSERT_TRUE(lobbyPort > 0 && gamePort > 0 && lobbyPort != gamePort);
    m_Server = std::make_unique<CLobbyServerChild>(m_ServerFolder->GetPath(), lobbyPort);
    m_Server->WriteConfiguration(CLobbyServerChild::VersionRecord(App().GetSessionVersion()));
    ASSERT_TRUE(m_Server->AddUser("alice", "apple"));
    ASSERT_TRUE(m_Server->Start()) << m_Server->Output();
    SNetworkSettings::Get().m_LobbyPort = static_cast<std::uint16_t>(lobbyPort);
    SNetworkSettings::Get().m_GamePort = static_cast<std::uint16_t>(gamePort);
    SNetworkSettings::Get().m_LargeFileTcpPort = 0;
    CSettings::GetInstance().SetServerAddress("127.0.0.1");
    CSettings::GetInstance().SetLastPlayer("alice");

    ASSERT_TRUE(Click(FrontEnd().GetMainMenuWindow(), "multi_player_button"));
    auto& menu = *dynamic_cast<CMultiplayerMenuView*>(FrontEnd().GetScreen(CFrontEnd::SCREEN_MULTIPLAYER));
    ASSERT_TRUE(Click(&menu.GetMainWindow(), "metaserver"));
    ASSERT_EQ(FrontEnd().GetCurrentScreen(), CFrontEnd::SCREEN_LOBBY);
    CWindow* login = LobbyWindow(CMetaserverInterface::LOGIN_WINDOW);
    ASSERT_TRUE(login != nullptr && login->IsVisible());
    EXPECT_EQ(login->FindEditBox("LoginNameEditbox")->GetText(), "alice");

    ASSERT_TRUE(Type(login, "LoginPassEditbox", "pear"));
    ASSERT_TRUE(Click(login, "LoginButton"));
    ASSERT_TRUE(RunUntil([&] { return Lobby().GetResultText() == GetLocalisedText("Bad password!"); }, 30))
        << Lobby().GetResultText();
    CompareFrame("lobby_client_bad_password");

    ASSERT_TRUE(Type(login, "LoginPassEditbox", "apple"));
    ASSERT_TRUE(Click(login, "LoginButton"));
    ASSERT_TRUE(RunUntil(
        [&] {
            const CChannelHandler* channels = Lobby().GetChannelHandler();
            return channels != nullptr && channels->GetCurrentChannel() == "GENERAL" &&
                   channels->GetUserList()->GetRowCount() == 1 && channels->GetChannelList()->GetRowCount() == 2;
        },
        30));
    EXPECT_FALSE(login->IsVisible());
    EXPECT_EQ(App().GetLobbySession(), Lobby().GetLobbySession());
    EXPECT_EQ(App().GetLobbyLoginText(0), "alice");
    CompareFrame("lobby_client_lobby");

    CWindow* chat = Lobby().GetChannelHandler()->GetChat().GetWindow();
    ASSERT_TRUE(Type(chat, "ChatWindowEditBox", "good morning"));
    PressEnter();
    ASSERT_TRUE(RunUntil([&] { return ChatHas("good morning"); }, 30));
    ASSERT_TRUE(Type(chat, "ChatWindowEditBox", "/join Other"));
    ASSERT_TRUE(Click(chat, "ChatSendButton"));
    ASSERT_TRUE(RunUntil([&] { return Lobby().GetChannelHandler()->GetCurrentChannel() == "Other"; }, 30));

    ASSERT_TRUE(Click(LobbyWindow(CMetaserverInterface::MAIN_WINDOW), "CreateGame"));
    CWindow* create = LobbyWindow(CMetaserverInterface::CREATE_GAME_WINDOW);
    ASSERT_TRUE(create->IsVisible());
    EXPECT_EQ(create->FindEditBox("HostEditBox")->GetText(), "alice's Game");
    ASSERT_TRUE(Click(create, "StartGameButton"));
    ASSERT_TRUE(RunUntil([&] { return FrontEnd().GetCurrentScreen() == CFrontEnd::SCREEN_GAME_SETUP; }, 30));
    CSession& session = *App().GetSession();
    EXPECT_EQ(session.GetMode(), CSessionConfiguration::MODE_HOST);
    EXPECT_EQ(session.GetConfiguration().GetPort(), gamePort);
    EXPECT_EQ(FrontEnd().GetConnectRequest().m_PlayerName, "alice");
    auto& setup = *dynamic_cast<CGameSetup*>(FrontEnd().GetScreen(CFrontEnd::SCREEN_GAME_SETUP));
    ASSERT_EQ(setup.GetLobbyClient(), &Lobby());
    const int gameId = Lobby().GetCurrentGame()->m_Identity;

    // Play asks the server, whose notice starts the game.
    ASSERT_TRUE(RunUntil([&] { return !setup.GetShields().empty(); }, 30));
    ASSERT_TRUE(ClickElement(setup.GetShields().front()));
    CButton* play = dynamic_cast<CButton*>(setup.GetWindow()->FindButton("play_button"));
    ASSERT_TRUE(RunUntil([&] { return !play->IsDisabled(); }, 30)) << setup.GetPlayTooltip();
    ASSERT_TRUE(ClickElement(play));
    ASSERT_TRUE(RunUntil([&] { return dynamic_cast<CInGameIdler*>(App().GetCurrentIdler()) != nullptr; }, 60));
    const auto rows = m_Server->Query("SELECT status FROM \"created_conclave_games\" WHERE id = " +
                                      std::to_string(gameId));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "RUNNING_LOBBY");
    EXPECT_NE(App().GetLobbySession(), nullptr) << "the lobby session stays open in the game";
}
} // namespace
