// The multiplayer menu in a real window on the tiny world, driven by pushed
// SDL events: the menu with its placeholder row, the local network scan
// finding a hosted game (and not one of another type), keeping its row
// across fetches and dropping it when the host leaves, the scan stopped
// into an offline session, and the way back. Then machines that are
// programs of their own on the loopback network: this one hosts from the
// menu, and clients join it by a typed address: one of another version is
// refused, one reaches the setup, one whose name is taken joins again under
// another, and one the host has banned is refused. The first client, leader
// of its faction, chooses the victory conditions for every machine, and it
// and the host play three days from the setup in step.

#include "ai/script_api.h"
#include "application/in_game_idler.h"
#include "application/orv_application.h"
#include "commands/clock_commands.h"
#include "country/country.h"
#include "frontend/front_end.h"
#include "frontend/game_name_member.h"
#include "frontend/metaserver_interface.h"
#include "frontend/multiplayer_configurations.h"
#include "frontend/multiplayer_menu_view.h"
#include "gamesetup/game_setup.h"
#include "gamesetup/human_item.h"
#include "gamesetup/victory_conditions_view.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gamestate/step_watch.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/edit_box.h"
#include "gui/icon.h"
#include "institutions/faction.h"
#include "institutions/victory_conditions.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "net/network_settings.h"
#include "net/session.h"
#include "net/session_configuration.h"
#include "net/session_endpoint.h"
#include "persistence/keywords.h"
#include "persistence/lua_state.h"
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
#include <thread>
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

constexpr std::int32_t PLAYED_HOURS = 3 * 24;

// The victory conditions chosen, faction by faction.
std::string ChosenVictoryConditions()
{
    std::string text;
    for (const auto& [faction, choices] : CCurrentGameState::Get().GetVictoryConditions().GetChoices())
    {
        text += faction->GetTag() + ":";
        for (const auto& [name, date] : choices)
            text += " " + name + "@" + date;
        text += ";";
    }
    return text;
}

// The first of the countries that leads its faction; none when none does.
CCountryTag FactionLeaderOf(const std::vector<CCountryTag>& countries)
{
    for (const CCountryTag& tag : countries)
        if (const CCountry* country = tag.GetIndex() != 0 ? tag.GetCountry() : nullptr)
            if (country->GetFaction().IsValid() && country->GetFaction().GetFactionLeader() == tag)
                return tag;
    return CCountryTag();
}

CIcon* ShieldOf(const CGameSetup& setup, const CCountryTag& tag)
{
    for (CIcon* shield : setup.GetShields())
        if (shield->GetCountryIndex() == tag.GetIndex())
            return shield;
    return nullptr;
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
        SetLuaStateInitialiser(nullptr);
        CGameState::SetThreadSetting(m_SavedThreads);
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
        return window != nullptr &&
               TypeIntoEditBox(Window(), window->FindEditBox(name), text, [this] { RunFrames(2); });
    }
    bool OpenMenu() const
    {
        return Click(FrontEnd().GetMainMenuWindow(), "multi_player_button") &&
               FrontEnd().GetCurrentScreen() == CFrontEnd::SCREEN_MULTIPLAYER;
    }
    CGameSetup& Setup() const
    {
        return *dynamic_cast<CGameSetup*>(FrontEnd().GetScreen(CFrontEnd::SCREEN_GAME_SETUP));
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
    int m_SavedThreads = CGameState::GetThreadSetting();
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

    // The online lobby opens from its button, leaving the flag, and its
    // login window's Back returns to the menu.
    CSettings::GetInstance().SetSimple(true);
    ASSERT_TRUE(Click(&Menu().GetMainWindow(), "metaserver"));
    EXPECT_EQ(FrontEnd().GetCurrentScreen(), CFrontEnd::SCREEN_LOBBY);
    auto* lobby = dynamic_cast<CMetaserverInterface*>(FrontEnd().GetScreen(CFrontEnd::SCREEN_LOBBY));
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(Click(lobby->GetWindow(CMetaserverInterface::LOGIN_WINDOW), "BackButton"));
    EXPECT_TRUE(CSettings::GetInstance().IsSimple());
    EXPECT_EQ(FrontEnd().GetCurrentScreen(), CFrontEnd::SCREEN_MULTIPLAYER);
    ASSERT_TRUE(Click(&Menu().GetMainWindow(), "back"));
    EXPECT_EQ(FrontEnd().GetCurrentScreen(), CFrontEnd::SCREEN_MAIN_MENU);
    EXPECT_FALSE(CSettings::GetInstance().IsSimple());
}

// One client of the loopback test below, a program of its own. Its role
// says what it meets: "join" reaches the setup, picks the nation the host
// names, accepts its faction's victory conditions and plays three days;
// "taken" meets a name in use, joins again under the name "Cara" and tells
// the victory choice it executed; "version" and "banned" are refused. Each
// step's outcome goes to a file of its own, and each waits for the host's
// word before it begins, so that the programs start up side by side.
class MultiplayerMenuPeer : public MultiplayerMenuWindow
{
protected:
    // The outcome of the step, written whole under its name.
    static void Tell(const char* step, const std::string& text)
    {
        const std::string out = std::getenv(PEER_OUT) + std::string(".") + step;
        std::ofstream(out + ".part") << text;
        std::filesystem::rename(out + ".part", out);
    }
    static std::filesystem::path WordPath(const char* step)
    {
        return std::filesystem::path(std::getenv(PEER_STOP)).parent_path() / ("word." + std::string(step));
    }
    // The host's word for the step, its text; frames run while it comes.
    std::string AwaitWord(const char* step) const
    {
        EXPECT_TRUE(RunUntil([&] { return std::filesystem::exists(WordPath(step)); }, 300)) << step;
        return ReadFile(WordPath(step));
    }
    // The word to join, before this machine is part of any game: the wait
    // leaves the processor to the machines already playing.
    static void AwaitWordToJoin(const char* step)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
        while (!std::filesystem::exists(WordPath(step)) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    void ReachTheSetup(const std::string& role)
    {
        if (role == "taken")
        {
            ASSERT_TRUE(RunUntil([&] { return Logged("NAME_TAKEN"); }, 30));
            RunFrames(3);
            ASSERT_TRUE(Click(&Menu().GetConnectWindow(), "back"));
            EXPECT_EQ(App().GetSession()->GetSessionName(), CSession::INITIAL_SESSION_NAME);
            ASSERT_TRUE(JoinByAddress("Cara", "127.0.0.1"));
        }
        ASSERT_TRUE(RunUntil([&] { return FrontEnd().GetCurrentScreen() == CFrontEnd::SCREEN_GAME_SETUP; }, 30));
        const std::size_t players = static_cast<std::size_t>(role == "taken" ? 3 : 2);
        ASSERT_TRUE(RunUntil([&] { return CCurrentGameState::Get().GetHumanPlayers().size() >= players; }, 30));
        RunFrames(5);
        Tell("setup", std::string(role == "taken" ? "NAME_TAKEN " : "") + "setup " +
                          CSettings::GetInstance().GetLastHost() + " " + PlayerOrder() + "\n");
    }
    // The shield of the named country, clicked; then the victory window
    // opened from its button and accepted.
    void PickAndChooseVictory(const std::string& tagText)
    {
        CGameSetup& setup = Setup();
        const CCountryTag tag = CCountryTag::FromText(tagText);
        ASSERT_TRUE(RunUntil([&] { return ShieldOf(setup, tag) != nullptr; }, 60)) << tagText;
        ASSERT_TRUE(ClickElement(ShieldOf(setup, tag)));
        CCurrentGameState& state = CCurrentGameState::Get();
        ASSERT_TRUE(RunUntil([&] { return state.GetLocalTag() == tag; }, 30));
        CButton* button = dynamic_cast<CButton*>(setup.GetWindow()->FindButton("victoryconditions_button"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(RunUntil([&] { return !button->IsDisabled(); }, 30)) << "the country leads its faction";
        ASSERT_TRUE(ClickElement(button));
        CSelectVictoryConditionsView* view = setup.GetVictoryView();
        ASSERT_TRUE(view != nullptr && view->IsVisible());
        ASSERT_TRUE(Click(view->GetWindow(), "accept_button"));
        ASSERT_FALSE(view->IsVisible());
    }
    // Three days of the game the host started, and the state hash at their
    // end.
    void PlayThreeDays()
    {
        CInGameIdler* shell = nullptr;
        ASSERT_TRUE(RunUntil([&] { return (shell = dynamic_cast<CInGameIdler*>(App().GetCurrentIdler())) != nullptr; },
                             120))
            << "the client enters the host's game: " << Setup().GetPlayTooltip();
        const std::int32_t last = CCurrentGameState::Get().GetDate().GetHours() + PLAYED_HOURS - 1;
        const CStepWatch& watch = CCurrentGameState::Get().GetStepWatch();
        ASSERT_TRUE(RunUntil([&] { return watch.FindOwn(last).has_value(); }, 300));
        Tell("played", std::to_string(*watch.FindOwn(last)) + " " + CCurrentGameState::Get().GetLocalTag().ToString());
    }
};

TEST_F(MultiplayerMenuPeer, JoinsTheHostByItsAddress)
{
    const char* role = std::getenv(PEER_ROLE);
    if (role == nullptr)
        return;
    // The game's scripts get the game's classes, and the passes stay on
    // the main thread, as the host's.
    SetLuaStateInitialiser(RegisterScriptApi);
    CGameState::SetThreadSetting(1);
    if (!Start(std::getenv(PEER_USER)))
        GTEST_SKIP() << m_World->GetSkipReason();
    SNetworkSettings::Get().m_GamePort = static_cast<std::uint16_t>(std::atoi(std::getenv(PEER_PORT)));
    SNetworkSettings::Get().m_LargeFileTcpPort = 0;
    const std::string wanted = role;
    AwaitWordToJoin(role);
    ASSERT_TRUE(OpenMenu());
    ASSERT_TRUE(JoinByAddress(std::getenv(PEER_NAME), "  127.0.0.1 "));
    if (wanted == "version" || wanted == "banned")
    {
        const char* key = wanted == "version" ? "BAD_VERSION" : "BANNED";
        ASSERT_TRUE(RunUntil([&] { return Logged(key); }, 30));
        Tell("setup", key + std::string(" ") + App().GetSession()->GetSessionName() + "\n");
        return;
    }
    ReachTheSetup(wanted);
    if (HasFatalFailure())
        return;
    App().GetSession()->SetExecutedObserver([](const CCommand& command) {
        if (command.GetType() == TOKEN_choose_victory_conditions)
            Tell("victory", std::to_string(command.GetSender()) + " " + ChosenVictoryConditions());
    });
    if (wanted == "join")
    {
        PickAndChooseVictory(AwaitWord("pick"));
        PlayThreeDays();
        EXPECT_TRUE(RunUntil([] { return std::filesystem::exists(std::getenv(PEER_STOP)); }, 300));
    }
    else
        AwaitWord("banned");
    if (CSession* session = App().GetSession())
        session->SetExecutedObserver(nullptr);
}

// The host of the menu and its clients, each a program of its own: all
// start up at once, and each client joins when the host gives it the word.
// The host and the first client then pick their nations, the client, leader
// of its faction, chooses its victory conditions, which every machine takes,
// and the two play three days from the setup in step.
TEST_F(MultiplayerMenuWindow, ClientsJoinTheMenusHostByATypedAddressAndPlayWithIt)
{
    SetLuaStateInitialiser(RegisterScriptApi);
    CGameState::SetThreadSetting(1);
    if (!Start())
        GTEST_SKIP() << m_World->GetSkipReason();
    const int port = FindFreeUdpPort();
    ASSERT_GT(port, 0);
    SNetworkSettings::Get().m_GamePort = static_cast<std::uint16_t>(port);
    SNetworkSettings::Get().m_LargeFileTcpPort = 0;

    CTempFolder work("multiplayer_menu_loopback");
    ASSERT_TRUE(work.IsMade());
    const std::filesystem::path stop = work.GetPath() / "stop";
    const auto word = [&](const std::string& step, const std::string& text = "go") {
        const std::filesystem::path path = work.GetPath() / ("word." + step);
        std::ofstream(path.string() + ".part") << text;
        std::filesystem::rename(path.string() + ".part", path);
    };
    struct SPeer
    {
        const char* m_Role;
        const char* m_Name;
        std::unique_ptr<CChildProcess> m_Process;
    };
    SPeer peers[] = {{"version", "Vera", nullptr}, {"join", "Anna", nullptr}, {"taken", "Anna", nullptr},
                     {"banned", "Bodo", nullptr}};
    for (SPeer& peer : peers)
    {
        const std::string role = peer.m_Role;
        const std::filesystem::path user = work.GetPath() / role;
        std::filesystem::create_directories(user);
        const std::string command = "env " + std::string(PEER_ROLE) + "=" + role + " " + PEER_PORT + "=" +
                                    std::to_string(port) + " " + PEER_NAME + "=" + peer.m_Name + " " + PEER_USER +
                                    "='" + user.string() + "' " + PEER_OUT + "='" +
                                    (work.GetPath() / role).string() + ".out' " + PEER_STOP + "='" + stop.string() +
                                    "' '" + OwnProgram() + "' --gtest_filter=MultiplayerMenuPeer.*";
        peer.m_Process = std::make_unique<CChildProcess>(command, work.GetPath() / (role + ".log"));
    }
    // What the client of the role told of the step, once it is there.
    const auto told = [&](const std::string& role, const char* step) {
        const std::filesystem::path out = work.GetPath() / (role + ".out." + step);
        const bool met = RunUntil([&] { return std::filesystem::exists(out); }, 300);
        EXPECT_TRUE(met) << role << " " << step << "\n"
                         << ReadFile(work.GetPath() / (role + ".log")).substr(0, 6000);
        return met ? ReadFile(out) : std::string();
    };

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

    const CVersion own = session.GetOwnVersion();
    CVersion other = own;
    other.SetData(own.GetData() + 1);
    session.SetOwnVersion(other);
    word("version");
    EXPECT_EQ(told("version", "setup"), "BAD_VERSION " + std::string(CSession::INITIAL_SESSION_NAME) + "\n");
    session.SetOwnVersion(own);

    word("join");
    const std::string joined = told("join", "setup");
    ASSERT_TRUE(RunUntil([] { return CCurrentGameState::Get().GetHumanPlayers().size() == 2; }, 30));
    word("taken");
    const std::string taken = told("taken", "setup");
    ASSERT_TRUE(RunUntil([] { return CCurrentGameState::Get().GetHumanPlayers().size() == 3; }, 30));
    RunFrames(10);
    // Every machine holds the players in the order of their ids.
    EXPECT_EQ(joined.rfind("setup 127.0.0.1 ", 0), 0u) << joined;
    EXPECT_EQ(taken, "NAME_TAKEN setup 127.0.0.1 " + PlayerOrder() + "\n");
    const std::vector<CHumanPlayer>& players = CCurrentGameState::Get().GetHumanPlayers();
    EXPECT_TRUE(std::is_sorted(players.begin(), players.end(), [](const CHumanPlayer& a, const CHumanPlayer& b) {
        return a.GetId() < b.GetId();
    }));
    const auto idOf = [&](const char* name) {
        return std::find_if(players.begin(), players.end(),
                            [&](const CHumanPlayer& player) { return player.GetName() == name; })
            ->GetId();
    };
    const int anna = idOf("Anna");
    const int cara = idOf("Cara");

    // The host takes a nation of the start; the client the one leading a
    // faction, whose conditions it chooses for every machine.
    CGameSetup& setup = Setup();
    const CCountryTag leader = FactionLeaderOf(setup.GetStartCountries());
    ASSERT_TRUE(leader.IsValid()) << "a country of the start leads a faction";
    CIcon* hostShield = nullptr;
    for (CIcon* shield : setup.GetShields())
        if (shield->GetCountryIndex() != leader.GetIndex())
            hostShield = shield;
    ASSERT_NE(hostShield, nullptr);
    ASSERT_TRUE(ClickElement(hostShield));
    const CCountryTag hostCountry = CCurrentGameState::Get().GetLocalTag();
    ASSERT_EQ(hostCountry.GetIndex(), hostShield->GetCountryIndex());
    std::string hostVictory;
    session.SetExecutedObserver([&hostVictory](const CCommand& command) {
        if (command.GetType() == TOKEN_choose_victory_conditions)
            hostVictory = std::to_string(command.GetSender()) + " " + ChosenVictoryConditions();
    });
    word("pick", leader.ToString());
    const std::string joinedVictory = told("join", "victory");
    const std::string takenVictory = told("taken", "victory");
    ASSERT_TRUE(RunUntil([&] { return !hostVictory.empty(); }, 30));
    session.SetExecutedObserver(nullptr);
    EXPECT_EQ(hostVictory.rfind(std::to_string(anna) + " ", 0), 0u) << hostVictory;
    EXPECT_NE(hostVictory, std::to_string(anna) + " ") << "conditions were chosen";
    EXPECT_EQ(joinedVictory, hostVictory);
    EXPECT_EQ(takenVictory, hostVictory);

    // The clients all come from one address: banning one from its row bars
    // the next.
    CListBox* rows = setup.FindList("multiplayer", "multiplayer_list");
    ASSERT_NE(rows, nullptr);
    CHumanItem* caraRow = nullptr;
    for (CStandardlistboxItem* option : rows->GetOptions())
        if (auto* row = dynamic_cast<CHumanItem*>(option); row != nullptr && row->GetPlayer().GetId() == cara)
            caraRow = row;
    ASSERT_NE(caraRow, nullptr);
    ASSERT_TRUE(ClickElement(caraRow->FindButton("button_ban")));
    word("banned");
    EXPECT_EQ(told("banned", "setup"), "BANNED " + std::string(CSession::INITIAL_SESSION_NAME) + "\n");
    ASSERT_TRUE(RunUntil([] { return CCurrentGameState::Get().GetHumanPlayers().size() == 2; }, 30));

    CButton* play = dynamic_cast<CButton*>(setup.GetWindow()->FindButton("play_button"));
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !play->IsDisabled(); }, 30)) << setup.GetPlayTooltip();
    ASSERT_TRUE(ClickElement(play));
    CInGameIdler* shell = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (shell = dynamic_cast<CInGameIdler*>(App().GetCurrentIdler())) != nullptr; }, 60));
    CCurrentGameState& state = CCurrentGameState::Get();
    EXPECT_EQ(state.GetLocalTag(), hostCountry);
    const std::int32_t last = state.GetDate().GetHours() + PLAYED_HOURS - 1;
    state.SetSpeed(CGameState::FASTEST_SPEED);
    ASSERT_TRUE(RunUntil([&] { return shell->IsSessionLive(); }, 60));
    session.PostCommand(std::make_unique<CPauseGame>("Host", false));
    ASSERT_TRUE(RunUntil([&] { return state.GetStepWatch().FindOwn(last).has_value(); }, 300))
        << "the host's clock stands at " << state.GetDate().ToString();
    EXPECT_EQ(told("join", "played"), std::to_string(*state.GetStepWatch().FindOwn(last)) + " " + leader.ToString());
    EXPECT_TRUE(state.GetStepWatch().GetDesyncs().empty());

    std::ofstream(stop) << "done";
    for (SPeer& peer : peers)
        EXPECT_EQ(peer.m_Process->Wait(), 0) << ReadFile(work.GetPath() / (std::string(peer.m_Role) + ".log"));
}
} // namespace
