// The online lobby in a real window on the tiny world, driven by pushed
// SDL events, against the lobby server program on loopback: from the
// multiplayer menu a wrong password, then the login into the lobby with its
// channel and users, a chat line that comes back, "/join" into another
// channel, and a game with a password created there, which opens the game
// setup as its host. A second program of its own logs in as the other
// user, sees the game, meets "BAD PASSWORD" and with the right password
// goes through the multiplayer menu into the setup as a client. The host's
// play asks the server, whose notice starts both games; both play two days
// with their lobby sessions open and sending keep-alives, and hash every
// hour and save alike.
// A saved game hosted from the lobby and joined by the headless driver plays
// ten days with the lobby session, the in-game lobby and the chat windows
// live; the driver playing that save alone with both players decides alike.

#include "application/in_game_idler.h"
#include "application/in_game_screen.h"
#include "application/lobby_keep_alive.h"
#include "application/orv_application.h"
#include "ai/script_api.h"
#include "commands/clock_commands.h"
#include "commands/setup_commands.h"
#include "country/country_database.h"
#include "frontend/front_end.h"
#include "frontend/lobby_game_list.h"
#include "frontend/lobby_channels.h"
#include "frontend/metaserver_interface.h"
#include "frontend/multiplayer_menu_view.h"
#include "gamesetup/game_setup.h"
#include "gamestate/current_game_state.h"
#include "gui/check_box.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "gui/button.h"
#include "gui/edit_box.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "gui/chat_window.h"
#include "lobby/lobby_game_info.h"
#include "net/network_settings.h"
#include "net/session.h"
#include "net/session_configuration.h"
#include "persistence/keywords.h"
#include "persistence/lua_state.h"
#include "platform/sdl_window.h"
#include "rules/game_settings.h"
#include "support/child_process.h"
#include "support/free_port.h"
#include "support/in_game_lobby_start.h"
#include "support/golden_frame.h"
#include "support/lobby_server_child.h"
#include "support/pushed_mouse.h"
#include "support/read_file.h"
#include "support/saved_game_row.h"
#include "support/shared_save.h"
#include "support/stepped_clock.h"
#include "support/temp_folder.h"
#include "support/tiny_world_application.h"
#include "text/localised_text.h"
#include "tools/worldgen/generated_world_fixture.h"
#include "valkenrathlib/lobby/metaserver_harness.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <utility>

namespace
{
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr std::int32_t PLAYED_HOURS = 2 * 24;
// What the joining program is told by its environment.
constexpr const char* PEER_FOLDER = "KORVANE_LOBBY_PEER_FOLDER";
constexpr const char* PEER_LOBBY_PORT = "KORVANE_LOBBY_PEER_LOBBY_PORT";
constexpr const char* PEER_GAME_PORT = "KORVANE_LOBBY_PEER_GAME_PORT";
constexpr const char* HOST_PASSWORD = "plum";

std::string InstantText(const CWindow* window, const char* name)
{
    const CInstantTextBox* box = window != nullptr ? window->FindInstantTextBox(name) : nullptr;
    return box != nullptr ? box->GetShownText() : std::string();
}

std::filesystem::path PeerFolder()
{
    return std::getenv(PEER_FOLDER);
}
// The word of one program to the other for the step, written whole.
void Tell(const std::filesystem::path& folder, const std::string& step, const std::string& text)
{
    WriteFileWhole(folder / ("word." + step), text);
}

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
        m_EachFrame = nullptr;
        m_World.reset();
        SetLuaStateInitialiser(nullptr);
        CGameState::SetThreadSetting(m_SavedThreads);
        m_Server.reset();
        m_ServerFolder.reset();
        SNetworkSettings::Get() = m_SavedNetwork;
        CSettings::GetInstance().SetLobbyPort(CSettings::DEFAULT_LOBBY_PORT);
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
            RunFrame();
        }
        return true;
    }
    void RunFrame() const
    {
        m_World->RunFrames(1);
        if (m_EachFrame)
            m_EachFrame();
    }
    // The world of a program that plays: its scripts get the game's
    // classes and its passes stay on the main thread, as the other's.
    bool StartWorld(const std::filesystem::path& userFolder)
    {
        SetLuaStateInitialiser(RegisterScriptApi);
        CGameState::SetThreadSetting(1);
        m_World = std::make_unique<CTinyWorldApplication>("lobby_client_user", SCREEN_WIDTH, SCREEN_HEIGHT, true,
                                                          SFirstGameOptions(), userFolder, true);
        EXPECT_TRUE(m_World->GetProblem().empty()) << m_World->GetProblem();
        return m_World->Get() != nullptr;
    }
    void UsePorts(int lobbyPort, int gamePort) const
    {
        CSettings::GetInstance().SetLobbyPort(static_cast<std::uint16_t>(lobbyPort));
        SNetworkSettings::Get().m_GamePort = static_cast<std::uint16_t>(gamePort);
        SNetworkSettings::Get().m_LargeFileTcpPort = 0;
        CSettings::GetInstance().SetServerAddress("127.0.0.1");
    }
    // The other program's word for the step; frames run while it comes.
    std::string AwaitWord(const std::filesystem::path& folder, const std::string& step, int seconds = 180) const
    {
        const std::filesystem::path path = folder / ("word." + step);
        if (!RunUntil([&] { return std::filesystem::exists(path); }, seconds))
            return std::string();
        return ReadFile(path);
    }
    void OpenLobby() const
    {
        ASSERT_TRUE(Click(FrontEnd().GetMainMenuWindow(), "multi_player_button"));
        auto& menu = *dynamic_cast<CMultiplayerMenuView*>(FrontEnd().GetScreen(CFrontEnd::SCREEN_MULTIPLAYER));
        ASSERT_TRUE(Click(&menu.GetMainWindow(), "metaserver"));
        ASSERT_EQ(FrontEnd().GetCurrentScreen(), CFrontEnd::SCREEN_LOBBY);
    }
    CGameSetup& GameSetup() const
    {
        return *dynamic_cast<CGameSetup*>(FrontEnd().GetScreen(CFrontEnd::SCREEN_GAME_SETUP));
    }
    // The running game's shell, once the setup's launch reached it.
    CInGameIdler* AwaitShell() const
    {
        CInGameIdler* shell = nullptr;
        RunUntil([&] { return (shell = dynamic_cast<CInGameIdler*>(App().GetCurrentIdler())) != nullptr; }, 120);
        return shell;
    }
    bool StartFromTheInGameLobby(CInGameIdler& shell, int players) const
    {
        return ::StartFromTheInGameLobby(
            shell, players, [this](auto done, int seconds) { return RunUntil(done, seconds); },
            [this](const CGuiObject* element) { return ClickElement(element); });
    }
    // The keep-alives of the lobby session that the running game keeps go
    // by a clock that moves a second with every frame from here on.
    void StepKeepAliveClockWithFrames()
    {
        auto clock = std::make_unique<CSteppedClock>();
        CSteppedClock* stepped = clock.get();
        App().SetLobbyKeepAliveClock(std::move(clock));
        m_EachFrame = [stepped] { stepped->m_Seconds += 1.0; };
    }
    int KeepAlivesSent() const
    {
        const CLobbyKeepAlive* keepAlive = App().GetLobbyKeepAlive();
        return keepAlive != nullptr ? keepAlive->GetCount() : -1;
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
    int m_SavedThreads = CGameState::GetThreadSetting();
    std::function<void()> m_EachFrame;
    std::unique_ptr<CTinyWorldApplication> m_World;
    std::unique_ptr<CTempFolder> m_ServerFolder;
    std::unique_ptr<CLobbyServerChild> m_Server;
};

// The joining program of the test below, on the host's lobby server and
// game port. It logs in as "bob" when the host's game is there, joins it
// with a wrong password and then the right one, takes a country the host
// did not take, and plays until the host's pause after two days; it tells
// the host its last hour's hash, its keep-alives and its save.
class LobbyClientPeer : public LobbyClientWindow
{
};

TEST_F(LobbyClientPeer, JoinsTheHostsGameFromTheLobby)
{
    if (std::getenv(PEER_FOLDER) == nullptr)
        return;
    const std::filesystem::path folder = PeerFolder();
    if (!StartWorld(folder / "user"))
        GTEST_SKIP() << m_World->GetSkipReason();
    UsePorts(std::atoi(std::getenv(PEER_LOBBY_PORT)), std::atoi(std::getenv(PEER_GAME_PORT)));
    const std::string hostCountry = AwaitWord(folder, "hosted");
    ASSERT_FALSE(hostCountry.empty());
    OpenLobby();
    CWindow* login = LobbyWindow(CMetaserverInterface::LOGIN_WINDOW);
    ASSERT_TRUE(Type(login, "LoginNameEditbox", "bob"));
    ASSERT_TRUE(Type(login, "LoginPassEditbox", "banana"));
    ASSERT_TRUE(Click(login, "LoginButton"));
    ASSERT_TRUE(RunUntil([&] { return Lobby().GetGameList() != nullptr && Lobby().IsOnline(); }, 30))
        << Lobby().GetResultText();

    // The host's game in the list, its row checked and joined. A lost
    // connection would take the list away.
    ASSERT_TRUE(Click(Lobby().GetGameList()->GetWindow(), "RefreshButton"));
    const auto hostsRow = [&]() -> CGameSelectionOption* {
        const CGameList* games = Lobby().GetGameList();
        if (games == nullptr)
            return nullptr;
        for (CStandardlistboxItem* option : games->GetList()->GetOptions())
            if (auto* row = dynamic_cast<CGameSelectionOption*>(option); row != nullptr && row->GetGame().m_Creator == "alice")
                return row;
        return nullptr;
    };
    ASSERT_TRUE(RunUntil([&] { return hostsRow() != nullptr; }, 30));
    ASSERT_TRUE(ClickElement(hostsRow()->GetCheckBox()));
    ASSERT_TRUE(Click(Lobby().GetGameList()->GetWindow(), "JoinButton"));
    CWindow* password = LobbyWindow(CMetaserverInterface::JOIN_PASSWORD_WINDOW);
    ASSERT_TRUE(password->IsVisible());
    ASSERT_TRUE(Type(password, "HostEditBox", "pear"));
    ASSERT_TRUE(Click(password, "JoinGameButton"));
    const std::string refused = InstantText(password, CMetaserverInterface::JOIN_PASSWORD_TITLE);
    const int screenAfterRefusal = FrontEnd().GetCurrentScreen();
    ASSERT_TRUE(Type(password, "HostEditBox", HOST_PASSWORD));
    ASSERT_TRUE(Click(password, "JoinGameButton"));
    ASSERT_TRUE(RunUntil([&] { return FrontEnd().GetCurrentScreen() == CFrontEnd::SCREEN_GAME_SETUP; }, 60));
    CGameSetup& setup = GameSetup();
    const bool fromLobby = setup.GetLobbyClient() == &Lobby();
    const int hostIndex = CCountryTag::FromText(hostCountry).GetIndex();
    CIcon* shield = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (CIcon* each : setup.GetShields())
                if (each->GetCountryIndex() != hostIndex)
                    shield = each;
            return shield != nullptr;
        },
        60));
    ASSERT_TRUE(ClickElement(shield));
    Tell(folder, "joined",
         refused + "\n" + std::to_string(screenAfterRefusal) + " " + std::to_string(fromLobby) + " " +
             std::to_string(App().GetSession()->HasAuthority()) + "\n");

    CInGameIdler* shell = AwaitShell();
    ASSERT_NE(shell, nullptr) << setup.GetPlayTooltip();
    StepKeepAliveClockWithFrames();
    CCurrentGameState& state = CCurrentGameState::Get();
    const std::int32_t last = state.GetDate().GetHours() + PLAYED_HOURS - 1;
    std::string save;
    RecordSaveAtThePause(*App().GetSession(), last, save);
    ASSERT_TRUE(RunUntil([&] { return state.GetStepWatch().FindOwn(last).has_value() && !save.empty(); }, 300));
    App().GetSession()->SetExecutedObserver(nullptr);
    WriteFileWhole(folder / "peer.save", save);
    Tell(folder, "played", std::to_string(*state.GetStepWatch().FindOwn(last)) + " " + std::to_string(KeepAlivesSent()));
    EXPECT_FALSE(AwaitWord(folder, "stop").empty());
}

TEST_F(LobbyClientWindow, TheMetaserverButtonLogsInChatsAndHostsAGameAJoinedProgramPlays)
{
    if (!StartWorld(std::filesystem::path()))
        GTEST_SKIP() << m_World->GetSkipReason();
    m_ServerFolder = std::make_unique<CTempFolder>("lobby_client_server");
    ASSERT_TRUE(m_ServerFolder->IsMade());
    const std::filesystem::path folder = m_ServerFolder->GetPath();
    const int lobbyPort = FindFreeUdpPort();
    const int gamePort = FindFreeUdpPort();
    ASSERT_TRUE(lobbyPort > 0 && gamePort > 0 && lobbyPort != gamePort);
    m_Server = std::make_unique<CLobbyServerChild>(folder, lobbyPort);
    m_Server->WriteConfiguration(CLobbyServerChild::VersionRecord(App().GetSessionVersion()));
    ASSERT_TRUE(m_Server->AddUser("alice", "apple"));
    ASSERT_TRUE(m_Server->AddUser("bob", "banana"));
    ASSERT_TRUE(m_Server->Start()) << m_Server->Output();
    UsePorts(lobbyPort, gamePort);
    CSettings::GetInstance().SetLastPlayer("alice");

    OpenLobby();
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

    // The joining program starts up once this one's frames are taken, and
    // waits for the word.
    std::filesystem::create_directories(folder / "user");
    CChildProcess peer("env " + std::string(PEER_FOLDER) + "='" + folder.string() + "' " + PEER_LOBBY_PORT + "=" +
                           std::to_string(lobbyPort) + " " + PEER_GAME_PORT + "=" + std::to_string(gamePort) + " '" +
                           OwnProgram() + "' --gtest_filter=LobbyClientPeer.JoinsTheHostsGameFromTheLobby",
                       folder / "peer.log");
    const auto peerLog = [&] {
        const std::string log = ReadFile(folder / "peer.log");
        return log.substr(log.size() > 6000 ? log.size() - 6000 : 0);
    };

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
    ASSERT_TRUE(ClickElement(create->FindCheckBox("UsePasswordCheckBox")));
    ASSERT_TRUE(Type(create, "HostPassEditBox", HOST_PASSWORD));
    ASSERT_TRUE(Click(create, "StartGameButton"));
    ASSERT_TRUE(RunUntil([&] { return FrontEnd().GetCurrentScreen() == CFrontEnd::SCREEN_GAME_SETUP; }, 30));
    CSession& session = *App().GetSession();
    EXPECT_EQ(session.GetMode(), CSessionConfiguration::MODE_HOST);
    EXPECT_EQ(session.GetConfiguration().GetPort(), gamePort);
    EXPECT_EQ(FrontEnd().GetConnectRequest().m_PlayerName, "alice");
    CGameSetup& setup = GameSetup();
    ASSERT_EQ(setup.GetLobbyClient(), &Lobby());
    ASSERT_EQ(Lobby().GetCurrentGame()->m_Password, HOST_PASSWORD);
    const int gameId = Lobby().GetCurrentGame()->m_Identity;
    ASSERT_TRUE(RunUntil([&] { return !setup.GetShields().empty(); }, 30));
    ASSERT_TRUE(ClickElement(setup.GetShields().front()));
    CCurrentGameState& state = CCurrentGameState::Get();
    const CCountryTag hostCountry = state.GetLocalTag();
    ASSERT_TRUE(hostCountry.IsValid());

    // The other program finds the game, is refused the wrong password, and
    // enters the setup as a client of the lobby's game.
    Tell(folder, "hosted", hostCountry.ToString());
    const std::string joined = AwaitWord(folder, "joined");
    ASSERT_FALSE(joined.empty()) << peerLog();
    EXPECT_EQ(joined, GetLocalisedText("BAD PASSWORD") + "\n" + std::to_string(CFrontEnd::SCREEN_LOBBY) + " 1 0\n");
    const auto clientHasCountry = [&] {
        for (const CHumanPlayer& player : state.GetHumanPlayers())
            if (player.GetName() == "bob" && player.GetCountry().IsValid())
                return true;
        return false;
    };
    CButton* play = dynamic_cast<CButton*>(setup.GetWindow()->FindButton("play_button"));
    ASSERT_TRUE(RunUntil([&] { return clientHasCountry() && !play->IsDisabled(); }, 60)) << setup.GetPlayTooltip();

    // Play asks the server, whose notice starts both games.
    ASSERT_TRUE(ClickElement(play));
    CInGameIdler* shell = AwaitShell();
    ASSERT_NE(shell, nullptr) << setup.GetPlayTooltip();
    const auto rows = m_Server->Query("SELECT status FROM \"created_conclave_games\" WHERE id = " +
                                      std::to_string(gameId));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "RUNNING_LOBBY");
    EXPECT_EQ(m_Server->Query("SELECT COUNT(*) FROM \"users_in_conclavegames\" WHERE game = " +
                              std::to_string(gameId))[0][0],
              "2");
    ASSERT_NE(App().GetLobbySession(), nullptr) << "the lobby session stays open in the game";

    // The running game keeps the lobby told: the first keep-alive more than
    // ten seconds after the game took the session, then whenever more than
    // ten seconds have passed.
    auto clock = std::make_unique<CSteppedClock>();
    CSteppedClock* stepped = clock.get();
    App().SetLobbyKeepAliveClock(std::move(clock));
    for (const auto& [seconds, sent] : {std::pair{10.0, 0}, {10.5, 1}, {20.5, 1}, {20.6, 2}})
    {
        SCOPED_TRACE(seconds);
        stepped->m_Seconds = seconds;
        RunFrame();
        EXPECT_EQ(KeepAlivesSent(), sent);
    }

    // Both machines play two days, keep-alives going out all along, and
    // hash every hour and save alike.
    StepKeepAliveClockWithFrames();
    const std::int32_t last = state.GetDate().GetHours() + PLAYED_HOURS - 1;
    std::string save;
    RecordSaveAtThePause(*App().GetSession(), last, save);
    state.SetSpeed(CGameState::FASTEST_SPEED);
    ASSERT_TRUE(StartFromTheInGameLobby(*shell, 2)) << peerLog();
    session.PostCommand(std::make_unique<CPauseGame>("alice", false));
    ASSERT_TRUE(RunUntil([&] { return state.GetStepWatch().FindOwn(last).has_value(); }, 300))
        << "the host's clock stands at " << state.GetDate().ToString();
    session.PostCommand(std::make_unique<CPauseGame>("alice", true));
    ASSERT_TRUE(RunUntil([&] { return !save.empty(); }, 60));
    session.SetExecutedObserver(nullptr);
    const std::string played = AwaitWord(folder, "played");
    ASSERT_FALSE(played.empty()) << peerLog();
    std::istringstream told(played);
    std::string peerHash;
    int peerKeepAlives = 0;
    told >> peerHash >> peerKeepAlives;
    EXPECT_EQ(peerHash, std::to_string(*state.GetStepWatch().FindOwn(last)));
    EXPECT_TRUE(state.GetStepWatch().GetDesyncs().empty());
    EXPECT_TRUE(ReadFile(folder / "peer.save") == save) << "the machines wrote the same game";
    EXPECT_GT(KeepAlivesSent(), 2);
    EXPECT_GT(peerKeepAlives, 0);
    EXPECT_EQ(m_Server->Output().find("logged out"), std::string::npos) << m_Server->Output();
    Tell(folder, "stop", "done");
    EXPECT_EQ(peer.Wait(), 0) << peerLog();

    // The lobby server goes: the game says so and sends it nothing more (the
    // keep-alive goes with its clock).
    m_EachFrame = nullptr;
    SNetworkSettings::Get().m_PeerSilenceSeconds = 0.5;
    m_Server->Kill();
    ASSERT_TRUE(RunUntil([&] { return App().IsLobbyConnectionLost(); }, 30));
    RunFrame();
    const std::vector<std::string>& notices = shell->GetShownNotices();
    EXPECT_NE(std::find(notices.begin(), notices.end(), CInGameIdler::LOBBY_LOST_NOTICE), notices.end());
    EXPECT_EQ(App().GetLobbyKeepAlive(), nullptr);
}
} // namespace

namespace
{
// The lobby server's sample configuration that a player is given, with the
// version line the game's main menu shows; the test puts a free port and
// this game's record in.
constexpr const char* SAMPLE_CONFIGURATION = "listen = \"127.0.0.1\"\n"
                                             "port = 1635\n"
                                             "motd = \"Welcome to the lobby\"\n"
                                             "channellist = { channel = { name = \"General\" } channel = { name = "
                                             "\"Staff\" password = \"s3cret\" } }\n"
                                             "version = { executable = 0 data = 0 name = \"Kvnr 1.0\" }\n";

std::string SampleConfiguration(int port, const CVersion& version)
{
    std::string text = SAMPLE_CONFIGURATION;
    const auto replaceLine = [&text](const std::string& start, const std::string& line) {
        const std::size_t at = text.find(start);
        text.replace(at, text.find('\n', at) - at, line);
    };
    replaceLine("port = ", "port = " + std::to_string(port));
    replaceLine("version = ", "version = { " + version.GetRecordText() + " }");
    return text;
}

// The sample configuration's server on loopback: from the multiplayer menu
// a player logs in, lands in the first channel with the message of the day,
// chats without stray letters, lists the games and hosts one, which a
// second client finds in its list.
class LobbyReadmeWindow : public LobbyClientWindow
{
};

TEST_F(LobbyReadmeWindow, TheSampleConfigurationLetsAPlayerChatHostAndBeListed)
{
    if (!StartWorld(std::filesystem::path()))
        GTEST_SKIP() << m_World->GetSkipReason();
    m_ServerFolder = std::make_unique<CTempFolder>("lobby_readme_server");
    ASSERT_TRUE(m_ServerFolder->IsMade());
    const int lobbyPort = FindFreeUdpPort();
    const int gamePort = FindFreeUdpPort();
    ASSERT_TRUE(lobbyPort > 0 && gamePort > 0 && lobbyPort != gamePort);
    m_Server = std::make_unique<CLobbyServerChild>(m_ServerFolder->GetPath(), lobbyPort);
    m_Server->WriteConfigurationText(SampleConfiguration(lobbyPort, App().GetSessionVersion()));
    ASSERT_TRUE(m_Server->AddUser("alice", "apple"));
    ASSERT_TRUE(m_Server->AddUser("bob", "banana"));
    ASSERT_TRUE(m_Server->Start()) << m_Server->Output();
    UsePorts(lobbyPort, gamePort);
    CSettings::GetInstance().SetLastPlayer("");

    // The login window shows the version record the configuration holds.
    OpenLobby();
    CWindow* login = LobbyWindow(CMetaserverInterface::LOGIN_WINDOW);
    const CGuiTextBox* version = login->FindTextBox(CMetaserverInterface::VERSION_TEXT);
    ASSERT_NE(version, nullptr);
    EXPECT_NE(version->GetShownText().find(App().GetSessionVersion().GetRecordText()), std::string::npos)
        << version->GetShownText();
    for (const char* edit : {"LoginNameEditbox", "LoginPassEditbox"})
        EXPECT_EQ(login->FindEditBox(edit)->GetText(), "") << edit;
    ASSERT_TRUE(Type(login, "LoginNameEditbox", "alice"));
    ASSERT_TRUE(Type(login, "LoginPassEditbox", "apple"));
    EXPECT_EQ(login->FindEditBox("LoginPassEditbox")->GetShownText().find("apple"), std::string::npos);
    ASSERT_TRUE(Click(login, "LoginButton"));
    ASSERT_TRUE(RunUntil(
        [&] {
            const CChannelHandler* channels = Lobby().GetChannelHandler();
            return channels != nullptr && channels->GetCurrentChannel() == "General";
        },
        30))
        << Lobby().GetResultText();
    EXPECT_TRUE(ChatHas("Welcome to the lobby"));

    CWindow* chat = Lobby().GetChannelHandler()->GetChat().GetWindow();
    EXPECT_EQ(chat->FindEditBox("ChatWindowEditBox")->GetText(), "");
    ASSERT_TRUE(Type(chat, "ChatWindowEditBox", "good morning"));
    PressEnter();
    ASSERT_TRUE(RunUntil([&] { return ChatHas("good morning"); }, 30));
    EXPECT_TRUE(ChatHas("alice\xA7W: good morning"));
    EXPECT_FALSE(ChatHas("W: Wgood"));
    CompareFrame("lobby_readme_chat");

    // Away to a channel of one's own and back by a click on the first
    // channel's name.
    ASSERT_TRUE(Type(chat, "ChatWindowEditBox", "/join Other"));
    PressEnter();
    ASSERT_TRUE(RunUntil([&] { return Lobby().GetChannelHandler()->GetCurrentChannel() == "Other"; }, 30));
    CChannelSelectionOption* general = nullptr;
    for (CStandardlistboxItem* option : Lobby().GetChannelHandler()->GetChannelList()->GetOptions())
        if (auto* row = dynamic_cast<CChannelSelectionOption*>(option);
            row != nullptr && row->GetChannelName() == "General")
            general = row;
    ASSERT_NE(general, nullptr);
    ASSERT_TRUE(ClickElement(general->GetNameButton()));
    ASSERT_TRUE(RunUntil([&] { return Lobby().GetChannelHandler()->GetCurrentChannel() == "General"; }, 30));

    // The games listed, then one hosted.
    ASSERT_TRUE(Click(Lobby().GetGameList()->GetWindow(), "RefreshButton"));
    ASSERT_TRUE(Click(LobbyWindow(CMetaserverInterface::MAIN_WINDOW), "CreateGame"));
    CWindow* create = LobbyWindow(CMetaserverInterface::CREATE_GAME_WINDOW);
    ASSERT_TRUE(create->IsVisible());
    ASSERT_TRUE(Click(create, "StartGameButton"));
    ASSERT_TRUE(RunUntil([&] { return FrontEnd().GetCurrentScreen() == CFrontEnd::SCREEN_GAME_SETUP; }, 30));

    // A second client finds it in its list.
    CLobbyTestClient bob(9, static_cast<std::uint16_t>(lobbyPort), App().GetSessionVersion());
    const auto pumpUntil = [&](const std::function<bool()>& done) {
        return RunUntil(
            [&] {
                bob.Poll();
                return done();
            },
            30);
    };
    ASSERT_TRUE(pumpUntil([&] { return bob.IsConnected(); }));
    bob.RequestId();
    ASSERT_TRUE(pumpUntil([&] { return bob.IsJoined(); }));
    bob.Send(CRequestLogin("bob", "banana", LobbyIdentities::LOGIN_HANDLER));
    ASSERT_TRUE(pumpUntil([&] { return !bob.Answers<CLoginResponse>().empty(); }));
    bob.Send(CLobbyRequest("bob", "banana", CLobbyRequest::GAMES));
    ASSERT_TRUE(pumpUntil([&] { return !bob.Answers<CGameListReply>().empty(); }));
    const CGameListReply& listed = *bob.Answers<CGameListReply>().front();
    ASSERT_EQ(listed.m_Games.GetCount(), 1u);
    EXPECT_EQ(listed.m_Games.Get().front()->m_Creator, "alice");
}

constexpr const char* START_SAVE = "lobby_start.kvnr";
constexpr const char* HOST_COUNTRY = "GER";
constexpr const char* CLIENT_COUNTRY = "ENG";
constexpr const char* CLIENT_NAME = "bert";
constexpr std::int32_t LONG_PLAYED_HOURS = 10 * 24;

std::string Quoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

// The host is this program, its game hosted from the lobby on a saved game;
// the headless driver joins the running game; then the driver plays the
// save alone with both players.
class LobbyGameAndSimWindow : public LobbyClientWindow
{
protected:
    void TearDown() override
    {
        if (HasFailure() && m_ServerFolder != nullptr && std::getenv("KORVANE_KEEP_COMPARISON") != nullptr)
            std::filesystem::copy(Work(), std::getenv("KORVANE_KEEP_COMPARISON"),
                                  std::filesystem::copy_options::recursive);
        LobbyClientWindow::TearDown();
    }
    // korvane-sim on the tiny world with the arguments, its output in the
    // file of the name.
    CChildProcess* StartSim(const std::string& arguments, const std::string& name)
    {
        const std::filesystem::path data = GetGeneratedWorld(EWorldSize::TINY).m_Folder / "data";
        m_Sims.push_back(std::make_unique<CChildProcess>(Quoted(KORVANE_SIM_PATH) + " --data " + Quoted(data) +
                                                             " --userdir " + Quoted(Work() / (name + "_user")) +
                                                             " --threads 1 " + arguments,
                                                         Work() / (name + ".out")));
        return m_Sims.back().get();
    }
    std::string RunSim(const std::string& arguments, const std::string& name)
    {
        const int exit = StartSim(arguments, name)->Wait();
        const std::string output = ReadFile(Work() / (name + ".out"));
        EXPECT_EQ(exit, 0) << output.substr(output.size() > 4000 ? output.size() - 4000 : 0);
        return output;
    }
    std::filesystem::path Work() const { return m_ServerFolder->GetPath(); }

    // Each frame steps the keep-alive clock a second and keeps the hash of
    // every hour the host ran by its hour, as the driver's hash file has it.
    void HashEveryHour(CSteppedClock* stepped)
    {
        m_EachFrame = [this, stepped] {
            stepped->m_Seconds += 1.0;
            CCurrentGameState& state = CCurrentGameState::Get();
            if (const std::optional<SHourHash> hash = state.GetStepWatch().GetLatestOwn())
                m_Hashes.try_emplace(hash->m_Hour, state.GetDate().ToString() + " " + FormatHash(hash->m_Hash));
        };
    }
    std::string HashesAfter(std::int32_t first, std::int32_t last) const
    {
        std::string lines;
        for (const auto& [hour, line] : m_Hashes)
            if (hour > first && hour <= last)
                lines += line + "\n";
        return lines;
    }

    std::vector<std::unique_ptr<CChildProcess>> m_Sims;
    std::map<std::int32_t, std::string> m_Hashes;
};

TEST_F(LobbyGameAndSimWindow, ASavedGameHostedFromTheLobbyPlaysTenDaysAsTheDriverPlaysItsSave)
{
    m_ServerFolder = std::make_unique<CTempFolder>("lobby_game_sim");
    ASSERT_TRUE(m_ServerFolder->IsMade());
    const std::filesystem::path saves = Work() / "user" / "save games";
    std::filesystem::create_directories(saves);
    const std::filesystem::path start = saves / START_SAVE;
    RunSim("--country " + std::string(HOST_COUNTRY) + " --hours 0 --save " + Quoted(start), "start");
    ASSERT_TRUE(std::filesystem::exists(start));
    if (!StartWorld(Work() / "user"))
        GTEST_SKIP() << m_World->GetSkipReason();
    const int lobbyPort = FindFreeUdpPort();
    const int gamePort = FindFreeUdpPort();
    ASSERT_TRUE(lobbyPort > 0 && gamePort > 0 && lobbyPort != gamePort);
    m_Server = std::make_unique<CLobbyServerChild>(Work(), lobbyPort);
    m_Server->WriteConfiguration(CLobbyServerChild::VersionRecord(App().GetSessionVersion()));
    ASSERT_TRUE(m_Server->AddUser("alice", "apple"));
    ASSERT_TRUE(m_Server->Start()) << m_Server->Output();
    UsePorts(lobbyPort, gamePort);
    CSettings::GetInstance().SetLastPlayer("alice");

    // Logged in, a game created; the setup takes the save up and the
    // host's country, and play launches through the server.
    OpenLobby();
    CWindow* login = LobbyWindow(CMetaserverInterface::LOGIN_WINDOW);
    ASSERT_TRUE(Type(login, "LoginPassEditbox", "apple"));
    ASSERT_TRUE(Click(login, "LoginButton"));
    ASSERT_TRUE(RunUntil([&] { return Lobby().GetGameList() != nullptr && Lobby().IsOnline(); }, 30))
        << Lobby().GetResultText();
    ASSERT_TRUE(Click(LobbyWindow(CMetaserverInterface::MAIN_WINDOW), "CreateGame"));
    ASSERT_TRUE(Click(LobbyWindow(CMetaserverInterface::CREATE_GAME_WINDOW), "StartGameButton"));
    ASSERT_TRUE(RunUntil([&] { return FrontEnd().GetCurrentScreen() == CFrontEnd::SCREEN_GAME_SETUP; }, 30));
    CGameSetup& setup = GameSetup();
    ASSERT_EQ(setup.GetLobbyClient(), &Lobby());
    // The host's country by its shield, which the save taken up keeps.
    const int hostIndex = CCountryDataBase::GetInstance().GetTag(HOST_COUNTRY).GetIndex();
    CIcon* shield = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (CIcon* each : setup.GetShields())
                if (each->GetCountryIndex() == hostIndex)
                    shield = each;
            return shield != nullptr;
        },
        30));
    ASSERT_TRUE(ClickElement(shield));
    ASSERT_TRUE(Click(setup.GetWindow(), "savedgame_tab"));
    CSavegameItem* row = FindSavedGameRow(setup, START_SAVE);
    ASSERT_NE(row, nullptr) << "the tab lists the save";
    ASSERT_TRUE(ClickElement(row->GetCheckBox()));
    CCurrentGameState& state = CCurrentGameState::Get();
    ASSERT_TRUE(RunUntil([&] { return state.IsLoadedGame(); }, 30));
    CButton* play = dynamic_cast<CButton*>(setup.GetWindow()->FindButton("play_button"));
    ASSERT_TRUE(RunUntil([&] { return state.GetLocalTag().GetIndex() == hostIndex && !play->IsDisabled(); }, 30))
        << setup.GetPlayTooltip();
    ASSERT_TRUE(ClickElement(play));
    CInGameIdler* shell = AwaitShell();
    ASSERT_NE(shell, nullptr) << setup.GetPlayTooltip();
    CSession& session = *App().GetSession();
    ASSERT_NE(App().GetLobbySession(), nullptr) << "the lobby session stays open in the game";
    state.SetSpeed(CGameState::FASTEST_SPEED);

    // The driver joins the game standing in the in-game lobby; the host's
    // start is pressed there.
    CChildProcess* client = StartSim("--join 127.0.0.1:" + std::to_string(gamePort) + " --name " + CLIENT_NAME +
                                         " --country " + CLIENT_COUNTRY + " --hash-every-hour " +
                                         Quoted(Work() / "client.hashes") + " --save " +
                                         Quoted(Work() / "client.kvnr") + " --timeout 600 --test-passive",
                                     "client");
    const auto clientOutput = [&] { return ReadFile(Work() / "client.out"); };
    ASSERT_TRUE(StartFromTheInGameLobby(*shell, 2)) << clientOutput();
    ASSERT_TRUE(shell->IsPaused()) << "the game starts paused";

    // The chat windows stand open all the days, the shell's frame
    // refreshing them.
    CChatWindow* chat = shell->GetChatWindow();
    ASSERT_NE(chat, nullptr);
    chat->Open();
    CWindow* recipients = shell->GetScreen()->GetChatWindow();
    ASSERT_NE(recipients, nullptr);
    recipients->Show();
    auto clock = std::make_unique<CSteppedClock>();
    CSteppedClock* stepped = clock.get();
    App().SetLobbyKeepAliveClock(std::move(clock));
    HashEveryHour(stepped);
    // The paused frames after the start run the computer's first step.
    RunFrame();
    RunFrame();
    const std::int32_t first = state.GetDate().GetHours();
    std::string pauseSave;
    std::string quitSave;
    // The players as the game seated them, for the driver alone.
    std::string players;
    session.SetExecutedObserver([&](const CCommand& command) {
        const bool pause = command.GetType() == TOKEN_pausegame && pauseSave.empty() &&
                           state.GetDate().GetHours() >= first + LONG_PLAYED_HOURS;
        const bool quit = command.GetType() == TOKEN_quit && quitSave.empty();
        if (pause)
        {
            // The host's game as the program saves it, its waiting commands
            // with it, as the driver's save holds them.
            const std::vector<std::uint8_t> save = state.WriteSavedGame(false);
            pauseSave.assign(save.begin(), save.end());
            for (const CHumanPlayer& player : state.GetHumanPlayers())
                players += " --player " + player.GetName() + ":" + player.GetCountry().ToString() + ":" +
                           std::to_string(player.GetId());
        }
        if (quit)
        {
            CByteBuffer save;
            state.WriteSharedGameInto(save, false);
            quitSave.assign(reinterpret_cast<const char*>(save.GetData()), save.GetSize());
        }
    });
    session.PostCommand(std::make_unique<CPauseGame>("alice", false));
    ASSERT_TRUE(RunUntil([&] { return state.GetDate().GetHours() >= first + LONG_PLAYED_HOURS - 1; }, 600))
        << "the host's clock stands at " << state.GetDate().ToString() << "\n" << clientOutput();
    session.PostCommand(std::make_unique<CPauseGame>("alice", true));
    ASSERT_TRUE(RunUntil([&] { return !pauseSave.empty(); }, 30));
    const std::int32_t last = state.GetDate().GetHours();
    EXPECT_TRUE(chat->IsExpanded() && recipients->IsVisible()) << "the chat windows stayed open";

    // The driver catches up with the paused hour and quits with the host.
    const std::string lastLine = m_Hashes.rbegin()->second;
    ASSERT_TRUE(RunUntil(
        [&] {
            const std::vector<std::string> lines = SplitLines(ReadFile(Work() / "client.hashes"));
            return !lines.empty() && lines.back() == lastLine;
        },
        120))
        << clientOutput();
    session.PostCommand(std::make_unique<CQuit>());
    ASSERT_TRUE(RunUntil([&] { return client->HasExited() && !quitSave.empty(); }, 60)) << clientOutput();
    EXPECT_EQ(client->Wait(), 0) << clientOutput();
    session.SetExecutedObserver(nullptr);
    EXPECT_TRUE(state.GetStepWatch().GetDesyncs().empty());
    EXPECT_EQ(HashesAfter(first, last), ReadFile(Work() / "client.hashes")) << "the joined machine's hours";
    EXPECT_TRUE(SaveWithoutPlayer(quitSave) == SaveWithoutPlayer(ReadFile(Work() / "client.kvnr")))
        << "the joined machine's save";
    EXPECT_NE(App().GetLobbySession(), nullptr) << "the lobby session lived through the days";
    EXPECT_GT(KeepAlivesSent(), 2);
    EXPECT_EQ(m_Server->Output().find("logged out"), std::string::npos) << m_Server->Output();

    // The driver alone, both players seated as the game seated them.
    ASSERT_EQ(players, " --player alice:GER:1 --player " + std::string(CLIENT_NAME) + ":" + CLIENT_COUNTRY + ":2");
    RunSim("--load " + Quoted(start) + players + " --hours " + std::to_string(last - first) +
               " --hash-every-hour " + Quoted(Work() / "alone.hashes") + " --save " + Quoted(Work() / "alone.kvnr"),
           "alone");
    EXPECT_EQ(HashesAfter(first, last), ReadFile(Work() / "alone.hashes")) << "the driver's hours alone";
    EXPECT_TRUE(SaveWithoutPlayer(pauseSave) == SaveWithoutPlayer(ReadFile(Work() / "alone.kvnr")))
        << "the driver's save alone";
}
} // namespace
