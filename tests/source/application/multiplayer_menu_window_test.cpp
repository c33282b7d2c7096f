// The multiplayer menu in a real window on the tiny world, driven by pushed
// SDL events: the menu with its placeholder row, the local network scan
// finding a hosted game (and not one of another type), keeping its row
// across fetches and dropping it when the host leaves, the scan stopped
// into an offline session, and the way back. Then machines that are
// programs of their own on the loopback network: this one hosts from the
// menu, and clients join it by a typed address: one of another version is
// refused, one that reaches the setup, one whose name is taken and who
// joins again under another, and one the host has banned.

#include "application/orv_application.h"
#include "frontend/front_end.h"
#include "frontend/game_name_member.h"
#include "frontend/multiplayer_configurations.h"
#include "frontend/multiplayer_menu_view.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "net/network_settings.h"
#include "net/session.h"
#include "net/session_configuration.h"
#include "net/session_endpoint.h"
#include "platform/sdl_window.h"
#include "rules/game_settings.h"
#include "support/child_process.h"
#include "support/free_port.h"
#include "support/golden_frame.h"
#include "support/pushed_mouse.h"
#include "support/read_file.h"
#include "support/temp_folder.h"
#include "support/tiny_world_application.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <arpa/inet.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr const char* PEER_ROLE = "KORVANE_MP_PEER_ROLE";
constexpr const char* PEER_PORT = "KORVANE_MP_PEER_PORT";
constexpr const char* PEER_NAME = "KORVANE_MP_PEER_NAME";
constexpr const char* PEER_USER = "KORVANE_MP_PEER_USER";
constexpr const char* PEER_OUT = "KORVANE_MP_PEER_OUT";
constexpr const char* PEER_STOP = "KORVANE_MP_PEER_STOP";

std::uint32_t Loopback(int last)
{
    return htonl(0x7F000000u | static_cast<std::uint32_t>(last));
}

// The ids and names of the game's players, in the order the game holds them.
std::string PlayerOrder()
{
    std::string order;
    for (const CHumanPlayer& player : CCurrentGameState::Get().GetHumanPlayers())
        order += std::to_string(player.GetId()) + ":" + player.GetName() + " ";
    return order;
}

class MultiplayerMenuWindow : public ::testing::Test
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
        SNetworkSettings::Get() = m_SavedNetwork;
        CSettings::GetInstance().SetSimple(true);
    }

    bool Start(const std::filesystem::path& userFolder = std::filesystem::path())
    {
        m_World = std::make_unique<CTinyWorldApplication>("multiplayer_menu_user", SCREEN_WIDTH, SCREEN_HEIGHT, true,
                                                          SFirstGameOptions(), userFolder, true);
        EXPECT_TRUE(m_World->GetProblem().empty()) << m_World->GetProblem();
        return m_World->Get() != nullptr;
    }
    COrvApplication& App() const { return *m_World->Get(); }
    CFrontEnd& FrontEnd() const { return *dynamic_cast<CFrontEnd*>(App().GetCurrentIdler()); }
    CMultiplayerMenuView& Menu() const
    {
        return *dynamic_cast<CMultiplayerMenuView*>(FrontEnd().GetScreen(CFrontEnd::SCREEN_MULTIPLAYER));
    }
    SDL_Window* Window() const { return dynamic_cast<CSdlWindow*>(App().GetWindow())->GetSdlWindow(); }
    void RunFrames(int count) const
    {
        for (int frame = 0; frame < count; ++frame)
        {
            m_World->RunFrames(1);
            if (m_EachFrame)
                m_EachFrame();
        }
    }
    template <class TCondition>
    bool RunUntil(TCondition done, int seconds) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            RunFrames(1);
        }
        return true;
    }

    bool ClickElement(const CGuiObject* element) const
    {
        const SGuiPoint at = RestPointerOnButton(Window(), *App().GetGraphics(), element, [this] { RunFrames(2); });
        if (at.m_X == 0)
            return false;
        PushClick(Window(), at);
        RunFrames(3);
        return true;
    }
    bool Click(const CWindow* window, const char* name) const
    {
        return window != nullptr && ClickElement(window->FindButton(name));
    }
    // Clicks into the edit box, wipes what it holds with backspaces and types.
    bool Type(const CWindow* window, const char* name, const char* text) const
    {
        CEditBox* edit = window != nullptr ? window->FindEditBox(name) : nullptr;
        if (edit == nullptr)
            return false;
        const SGuiPoint corner = edit->GetPosition();
        const SGuiPoint at{static_cast<std::int16_t>(corner.m_X + 12), static_cast<std::int16_t>(corner.m_Y + 8)};
        PushMotion(Window(), at);
        RunFrames(2);
        PushClick(Window(), at);
        RunFrames(2);
        for (std::size_t i = edit->GetText().size(); i > 0; --i)
            PushKeyPress(Window(), SDLK_END, SDL_SCANCODE_END);
        for (std::size_t i = edit->GetText().size(); i > 0; --i)
            PushKeyPress(Window(), SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
        RunFrames(2);
        PushText(Window(), text);
        RunFrames(2);
        return edit->GetText() == text;
    }
    bool OpenMenu() const
    {
        return Click(FrontEnd().GetMainMenuWindow(), "multi_player_button") &&
               FrontEnd().GetCurrentScreen() == CFrontEnd::SCREEN_MULTIPLAYER;
    }
    CListBox& Games() const { return *Menu().GetMainWindow().FindListBox("games"); }
    CButton& MenuButton(const char* name) const
    {
        return *dynamic_cast<CButton*>(Menu().GetMainWindow().FindButton(name));
    }
    bool Logged(const char* key) const
    {
        const std::vector<std::string>& keys = Menu().GetLogKeys();
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }
    void CompareFrame(const char* golden) const
    {
        std::vector<std::uint8_t> frame;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(App().GetGraphics()->GetDevice()->ReadPresentedFrame(frame, width, height));
        const std::string gl = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        golden_frame::CompareWithGolden(KORVANE_MULTIPLAYER_GOLDEN_DIR, golden, frame, width, height, gl);
    }

    // The name typed, then the address typed into the naming window, and its
    // confirm.
    bool JoinByAddress(const char* name, const char* address) const
    {
        if (!Type(&Menu().GetMainWindow(), "playername", name) || !Click(&Menu().GetMainWindow(), "join_direct"))
            return false;
        return Type(Menu().GetNamingWindow(), "edit", address) && Click(Menu().GetNamingWindow(), "ok_host_button");
    }

    SNetworkSettings m_SavedNetwork;
    std::unique_ptr<CTinyWorldApplication> m_World;
    std::function<void()> m_EachFrame;
};

// A host of this process that the scan probes: its configuration's type,
// address and name.
std::unique_ptr<CSession> MakeScannedHost(int type, int last, const char* name, int port)
{
    char address[32];
    std::snprintf(address, sizeof(address), "127.0.0.%d", last);
    auto host = std::make_unique<CSession>(CSessionConfiguration("ScannedHost", address, port, name, 0, type,
                                                                 CSessionConfiguration::MODE_HOST, 1, CVersion(),
                                                                 true));
    host->GetEndpoint().SetServiceTimeout(0);
    return host;
}

TEST_F(MultiplayerMenuWindow, TheScanListsHostedGamesAsTheyComeAndGo)
{
    if (!Start())
        GTEST_SKIP() << m_World->GetSkipReason();
    const int port = FindFreeUdpPort();
    ASSERT_GT(port, 0);
    SNetworkSettings& network = SNetworkSettings::Get();
    network.m_GamePort = static_cast<std::uint16_t>(port);
    network.m_LocalAddressOverride = Loopback(1);
    network.m_ScanFirstAddress = 1;
    network.m_ScanLastAddress = 2;
    network.m_ScanRetrySeconds = 0.2;
    ASSERT_TRUE(OpenMenu());
    RunFrames(3);
    ASSERT_EQ(Games().GetRowCount(), 1);
    const auto* placeholder = dynamic_cast<const CGameNameMember*>(Games().GetOptions().front());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetConfiguration().GetStatus(), 0);
    EXPECT_TRUE(MenuButton("join").IsDisabled());
    CompareFrame("multiplayer_menu");

    std::unique_ptr<CSession> hosted = MakeScannedHost(HOSTED_GAME_TYPE, 1, "Spring offensive", port);
    std::unique_ptr<CSession> other = MakeScannedHost(JOINED_GAME_TYPE, 2, "Not for the list", port);
    m_EachFrame = [&] {
        for (CSession* host : {hosted.get(), other.get()})
            if (host != nullptr)
                host->Update();
    };
    ASSERT_TRUE(Click(&Menu().GetMainWindow(), "scan"));
    ASSERT_TRUE(RunUntil([&] { return Menu().GetFoundGames().size() == 1; }, 30));
    RunFrames(2);
    ASSERT_EQ(Games().GetRowCount(), 1);
    auto* row = dynamic_cast<CGameNameMember*>(Games().GetOptions().front());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetConfiguration().GetGameName(), "Spring offensive");
    EXPECT_EQ(row->GetConfiguration().GetAddress(), Loopback(1));
    ASSERT_TRUE(ClickElement(row->GetCheckBox()));
    EXPECT_TRUE(row->IsSelected());
    EXPECT_FALSE(MenuButton("join").IsDisabled());
    // Fetch after fetch the row stays, its choice with it; the other type
    // never comes.
    RunFrames(40);
    ASSERT_EQ(Games().GetRowCount(), 1);
    EXPECT_EQ(Games().GetOptions().front(), row);
    EXPECT_TRUE(row->IsSelected());

    hosted->GetEndpoint().Disconnect(100);
    hosted.reset();
    ASSERT_TRUE(RunUntil([&] { return Menu().GetFoundGames().empty(); }, 30));
    RunFrames(2);
    ASSERT_EQ(Games().GetRowCount(), 1);
    EXPECT_EQ(dynamic_cast<const CGameNameMember*>(Games().GetOptions().front())->GetConfiguration().GetStatus(), 0);
    EXPECT_TRUE(MenuButton("join").IsDisabled());

    ASSERT_TRUE(Click(&Menu().GetMainWindow(), "scan"));
    EXPECT_EQ(App().GetSession()->GetSessionName(), CSession::INITIAL_SESSION_NAME);
    EXPECT_FALSE(App().GetSession()->GetEndpoint().IsScanning());
    m_EachFrame = nullptr;
    other.reset();

    // The lobby's screen is not there: its way leaves the flag and the menu.
    CSettings::GetInstance().SetSimple(true);
    Menu().OnMetaserver();
    EXPECT_TRUE(CSettings::GetInstance().IsSimple());
    EXPECT_EQ(FrontEnd().GetCurrentScreen(), CFrontEnd::SCREEN_MULTIPLAYER);
    ASSERT_TRUE(Click(&Menu().GetMainWindow(), "back"));
    EXPECT_EQ(FrontEnd().GetCurrentScreen(), CFrontEnd::SCREEN_MAIN_MENU);
    EXPECT_FALSE(CSettings::GetInstance().IsSimple());
}

// One client of the loopback test below, a program of its own. Its role
// says what it meets: "join" reaches the setup, "taken" meets a name in use
// and joins again under the name "Cara", "version" and "banned" are
// refused. It writes what it met and the setup's players, then waits.
class MultiplayerMenuPeer : public MultiplayerMenuWindow
{
};

TEST_F(MultiplayerMenuPeer, JoinsTheHostByItsAddress)
{
    const char* role = std::getenv(PEER_ROLE);
    if (role == nullptr)
        return;
    if (!Start(std::getenv(PEER_USER)))
        GTEST_SKIP() << m_World->GetSkipReason();
    SNetworkSettings::Get().m_GamePort = static_cast<std::uint16_t>(std::atoi(std::getenv(PEER_PORT)));
    SNetworkSettings::Get().m_LargeFileTcpPort = 0;
    const std::string wanted = role;
    ASSERT_TRUE(OpenMenu());
    ASSERT_TRUE(JoinByAddress(std::getenv(PEER_NAME), "  127.0.0.1 "));
    std::ofstream out(std::getenv(PEER_OUT) + std::string(".part"));
    if (wanted == "version" || wanted == "banned")
    {
        const char* key = wanted == "version" ? "BAD_VERSION" : "BANNED";
        ASSERT_TRUE(RunUntil([&] { return Logged(key); }, 30));
        out << key << " " << App().GetSession()->GetSessionName() << "\n";
    }
    else
    {
        if (wanted == "taken")
        {
            ASSERT_TRUE(RunUntil([&] { return Logged("NAME_TAKEN"); }, 30));
            RunFrames(3);
            out << "NAME_TAKEN ";
            ASSERT_TRUE(Click(&Menu().GetConnectWindow(), "back"));
            EXPECT_EQ(App().GetSession()->GetSessionName(), CSession::INITIAL_SESSION_NAME);
            ASSERT_TRUE(JoinByAddress("Cara", "127.0.0.1"));
        }
        ASSERT_TRUE(RunUntil([&] { return FrontEnd().GetCurrentScreen() == CFrontEnd::SCREEN_GAME_SETUP; }, 30));
        const std::size_t players = static_cast<std::size_t>(wanted == "taken" ? 3 : 2);
        ASSERT_TRUE(RunUntil([&] { return CCurrentGameState::Get().GetHumanPlayers().size() >= players; }, 30));
        RunFrames(5);
        out << "setup " << CSettings::GetInstance().GetLastHost() << " " << PlayerOrder() << "\n";
    }
    out.close();
    std::filesystem::rename(std::getenv(PEER_OUT) + std::string(".part"), std::getenv(PEER_OUT));
    const std::filesystem::path stop = std::getenv(PEER_STOP);
    EXPECT_TRUE(RunUntil([&] { return std::filesystem::exists(stop); }, 120));
}

TEST_F(MultiplayerMenuWindow, ClientsJoinTheMenusHostByATypedAddress)
{
    if (!Start())
        GTEST_SKIP() << m_World->GetSkipReason();
    const int port = FindFreeUdpPort();
    ASSERT_GT(port, 0);
    SNetworkSettings::Get().m_GamePort = static_cast<std::uint16_t>(port);
    SNetworkSettings::Get().m_LargeFileTcpPort = 0;
    ASSERT_TRUE(OpenMenu());
    ASSERT_TRUE(Type(&Menu().GetMainWindow(), "playername", "Host"));
    ASSERT_TRUE(Click(&Menu().GetMainWindow(), "host"));
    ASSERT_TRUE(Type(Menu().GetNamingWindow(), "edit", "Spring"));
    ASSERT_TRUE(Click(Menu().GetNamingWindow(), "ok_host_button"));
    ASSERT_EQ(FrontEnd().GetCurrentScreen(), CFrontEnd::SCREEN_GAME_SETUP);
    CSession& session = *App().GetSession();
    EXPECT_EQ(session.GetMode(), CSessionConfiguration::MODE_HOST);
    EXPECT_EQ(session.GetConfiguration().GetGameName(), "Spring");
    EXPECT_TRUE(FrontEnd().GetConnectRequest().m_Host);
    ASSERT_TRUE(RunUntil([] { return CCurrentGameState::Get().GetHumanPlayers().size() == 1; }, 10));

    CTempFolder work("multiplayer_menu_loopback");
    ASSERT_TRUE(work.IsMade());
    const std::filesystem::path stop = work.GetPath() / "stop";
    std::vector<std::unique_ptr<CChildProcess>> peers;
    // Runs a client of the role and waits for what it met.
    auto runPeer = [&](const std::string& role, const char* name) {
        const std::filesystem::path user = work.GetPath() / role;
        const std::filesystem::path out = work.GetPath() / (role + ".out");
        std::filesystem::create_directories(user);
        const std::string command = "env " + std::string(PEER_ROLE) + "=" + role + " " + PEER_PORT + "=" +
                                    std::to_string(port) + " " + PEER_NAME + "=" + name + " " + PEER_USER + "='" +
                                    user.string() + "' " + PEER_OUT + "='" + out.string() + "' " + PEER_STOP + "='" +
                                    stop.string() + "' '" + OwnProgram() + "' --gtest_filter=MultiplayerMenuPeer.*";
        peers.push_back(std::make_unique<CChildProcess>(command, work.GetPath() / (role + ".log")));
        const bool met = RunUntil([&] { return std::filesystem::exists(out); }, 120);
        EXPECT_TRUE(met) << ReadFile(work.GetPath() / (role + ".log")).substr(0, 6000);
        return met ? ReadFile(out) : std::string();
    };

    const CVersion own = session.GetOwnVersion();
    CVersion other = own;
    other.SetData(own.GetData() + 1);
    session.SetOwnVersion(other);
    EXPECT_EQ(runPeer("version", "Vera"), "BAD_VERSION " + std::string(CSession::INITIAL_SESSION_NAME) + "\n");
    session.SetOwnVersion(own);

    const std::string joined = runPeer("join", "Anna");
    ASSERT_TRUE(RunUntil([] { return CCurrentGameState::Get().GetHumanPlayers().size() == 2; }, 30));
    const std::string taken = runPeer("taken", "Anna");
    ASSERT_TRUE(RunUntil([] { return CCurrentGameState::Get().GetHumanPlayers().size() == 3; }, 30));
    RunFrames(10);
    // Every machine holds the players in the order of their ids.
    EXPECT_EQ(joined.rfind("setup 127.0.0.1 ", 0), 0u) << joined;
    EXPECT_EQ(taken, "NAME_TAKEN setup 127.0.0.1 " + PlayerOrder() + "\n");
    const std::vector<CHumanPlayer>& players = CCurrentGameState::Get().GetHumanPlayers();
    EXPECT_TRUE(std::is_sorted(players.begin(), players.end(), [](const CHumanPlayer& a, const CHumanPlayer& b) {
        return a.GetId() < b.GetId();
    }));

    // The clients all come from one address: banning one bars the next.
    const CHumanPlayer& anna = *std::find_if(players.begin(), players.end(),
                                             [](const CHumanPlayer& player) { return player.GetName() == "Anna"; });
    session.BanMachine(anna.GetId());
    EXPECT_EQ(runPeer("banned", "Bodo"), "BANNED " + std::string(CSession::INITIAL_SESSION_NAME) + "\n");

    std::ofstream(stop) << "done";
    for (std::unique_ptr<CChildProcess>& peer : peers)
        EXPECT_EQ(peer->Wait(), 0);
}
} // namespace
