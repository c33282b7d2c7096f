// A player who quit a running game comes back from the program's own
// multiplayer menu. The headless driver hosts the tiny world's game for
// "Host" and a first driver plays it for "bert", who quits after the first
// day (the driver is killed). The program, in a real window, joins the host
// by the typed address under bert's name, driven by pushed events: the host
// lets it in, the program takes the host's game up behind its shell and
// plays bert's country in the game's lobby and on, hashing every hour as the
// host does and ending with the same game. Needs a display (the CTest entry
// runs it under Xvfb) and skips without one.

#include "ai/script_api.h"
#include "application/in_game_idler.h"
#include "application/in_game_lobby.h"
#include "application/ingame_lobby_window.h"
#include "application/orv_application.h"
#include "commands/game_room.h"
#include "country/country_database.h"
#include "frontend/front_end.h"
#include "frontend/multiplayer_menu_view.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gamestate/step_watch.h"
#include "gui/window.h"
#include "net/network_settings.h"
#include "net/session.h"
#include "net/session_endpoint.h"
#include "persistence/keywords.h"
#include "persistence/lua_state.h"
#include "platform/sdl_window.h"
#include "rules/game_settings.h"
#include "support/child_process.h"
#include "support/free_port.h"
#include "support/pushed_mouse.h"
#include "support/read_file.h"
#include "support/run_until.h"
#include "support/temp_folder.h"
#include "support/tiny_world_application.h"
#include "tools/worldgen/generated_world_fixture.h"
#include "vfs/byte_buffer.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
// The host plays the first day with the first machine, then waits for the
// returning one and plays the second day with it.
constexpr int DAYS = 2;
constexpr std::size_t HOURS_BEFORE_RETURN = 24;
constexpr int STEP_SECONDS = 120;
constexpr const char* RETURNING_NAME = "bert";
constexpr const char* RETURNING_COUNTRY = "ENG";

std::string WithoutPlayer(const std::string& save)
{
    return std::regex_replace(save, std::regex("\nplayer=\"[A-Z0-9]*\"\n"), "\n");
}

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

class ReturningPlayerWindow : public ::testing::Test
{
protected:
    // The main menu, not the quick starts.
    void SetUp() override { CSettings::GetInstance().SetSimple(false); }
    void TearDown() override
    {
        m_World.reset();
        m_Drivers.clear();
        CSettings::GetInstance().SetSimple(true);
        SetLuaStateInitialiser(nullptr);
        CGameState::SetThreadSetting(m_SavedThreads);
        SNetworkSettings::Get() = m_SavedSettings;
    }

    // The driver of the role, with its files named after it in the work folder.
    CChildProcess& StartDriver(const std::string& name, const std::string& arguments)
    {
        const std::filesystem::path data = GetGeneratedWorld(EWorldSize::TINY).m_Folder / "data";
        const auto quoted = [](const std::filesystem::path& path) { return "'" + path.string() + "'"; };
        m_Drivers.push_back(std::make_unique<CChildProcess>(
            quoted(KORVANE_SIM_PATH) + " --userdir " + quoted(File(name + "_user")) + " --data " + quoted(data) +
                " --threads 1 --timeout 300 --hash-every-hour " + quoted(File(name + ".hashes")) + " --save " +
                quoted(File(name + ".sav")) + " " + arguments,
            File(name + ".out")));
        return *m_Drivers.back();
    }
    std::filesystem::path File(const std::string& name) const { return m_Work.GetPath() / name; }
    std::string Read(const std::string& name) const { return ReadFile(File(name)); }

    template <class TCondition>
    bool RunUntil(TCondition done, int seconds)
    {
        return StepUntil([this] { m_World->RunFrames(1); }, done, seconds);
    }

    SDL_Window* Window() const { return dynamic_cast<CSdlWindow*>(m_World->Get()->GetWindow())->GetSdlWindow(); }
    CFrontEnd* FrontEnd() const { return dynamic_cast<CFrontEnd*>(m_World->Get()->GetCurrentIdler()); }
    CInGameIdler* Shell() const { return dynamic_cast<CInGameIdler*>(m_World->Get()->GetCurrentIdler()); }
    bool Click(const CWindow* window, const char* name)
    {
        const CGuiObject* button = window != nullptr ? window->FindButton(name) : nullptr;
        const SGuiPoint at = RestPointerOnButton(Window(), *m_World->Get()->GetGraphics(), button,
                                                 [this] { m_World->RunFrames(2); });
        if (at.m_X == 0)
            return false;
        PushClick(Window(), at);
        m_World->RunFrames(3);
        return true;
    }
    bool Type(const CWindow* window, const char* name, const char* text)
    {
        return window != nullptr &&
               TypeIntoEditBox(Window(), window->FindEditBox(name), text, [this] { m_World->RunFrames(2); });
    }

    // Every hour this machine runs leaves its hash line, as the driver
    // writes it at the end of the hour; the game is written when the quit
    // runs.
    void WatchHours(CSession& session)
    {
        session.SetExecutedObserver([this](const CCommand& command) {
            CCurrentGameState& state = CCurrentGameState::Get();
            if (command.GetType() == TOKEN_daily_tick)
                if (const std::optional<SHourHash> hash = state.GetStepWatch().GetLatestOwn())
                    m_Hashes.push_back(state.GetDate().ToString() + " " + FormatHash(hash->m_Hash));
            if (command.GetType() == TOKEN_quit && m_Save.empty())
            {
                CByteBuffer save;
                state.WriteSharedGameInto(save, false);
                m_Save.assign(reinterpret_cast<const char*>(save.GetData()), save.GetSize());
            }
        });
    }

    CTempFolder m_Work{"returning_player"};
    SNetworkSettings m_SavedSettings = SNetworkSettings::Get();
    int m_SavedThreads = CGameState::GetThreadSetting();
    std::vector<std::unique_ptr<CChildProcess>> m_Drivers;
    std::unique_ptr<CTinyWorldApplication> m_World;
    std::vector<std::string> m_Hashes;
    std::string m_Save;
};

// bert's first machine plays the first day and quits; the program comes back
// as bert through the menu's join by address. The host serves it the running
// game, whose record of bert and country now play from the program: its
// shell enters the game's lobby, the host's start lets it play, and every
// hour of the second day and the game at the end are the host's.
TEST_F(ReturningPlayerWindow, APlayerWhoQuitComesBackThroughTheMultiplayerMenuAndPlaysInStep)
{
    // As the program's start-up does: the computer's scripts get the game's
    // classes. The passes run on the main thread for the leak check.
    SetLuaStateInitialiser(RegisterScriptApi);
    CGameState::SetThreadSetting(1);
    ASSERT_TRUE(m_Work.IsMade());
    const int port = FindFreeUdpPort();
    ASSERT_GT(port, 0);
    SNetworkSettings::Get().m_GamePort = static_cast<std::uint16_t>(port);
    SNetworkSettings::Get().m_LargeFileTcpPort = 0;
    m_World = std::make_unique<CTinyWorldApplication>("returning_player_user", SCREEN_WIDTH, SCREEN_HEIGHT, true,
                                                      SFirstGameOptions(), std::filesystem::path(), true);
    ASSERT_TRUE(m_World->GetProblem().empty()) << m_World->GetProblem();
    if (m_World->Get() == nullptr)
        GTEST_SKIP() << m_World->GetSkipReason();
    ASSERT_NE(FrontEnd(), nullptr);

    const std::string address = "127.0.0.1:" + std::to_string(port);
    CChildProcess& host = StartDriver("host", "--host " + address + " --tcp-port 0 --clients 1 --name Host --country GER" +
                                                  " --days " + std::to_string(DAYS) + " --test-await-join 1");
    ASSERT_TRUE(SleepUntil([&] { return Read("host.out").find("hosting on") != std::string::npos; }, STEP_SECONDS))
        << Read("host.out");
    CChildProcess& first = StartDriver("first", "--join " + address + " --name " + RETURNING_NAME + " --country " +
                                                    RETURNING_COUNTRY);
    ASSERT_TRUE(SleepUntil([&] { return LinesOf(Read("host.hashes")).size() >= HOURS_BEFORE_RETURN; }, STEP_SECONDS))
        << Read("host.out") << Read("first.out");
    kill(first.GetPid(), SIGKILL);
    first.Wait();

    // The menu: Multiplayer, the name, the join by address.
    ASSERT_TRUE(Click(FrontEnd()->GetMainMenuWindow(), "multi_player_button"));
    auto* menu = dynamic_cast<CMultiplayerMenuView*>(FrontEnd()->GetScreen(CFrontEnd::SCREEN_MULTIPLAYER));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(FrontEnd()->GetCurrentScreen(), CFrontEnd::SCREEN_MULTIPLAYER);
    ASSERT_TRUE(Type(&menu->GetMainWindow(), "playername", RETURNING_NAME));
    ASSERT_TRUE(Click(&menu->GetMainWindow(), "join_direct"));
    ASSERT_TRUE(Type(menu->GetNamingWindow(), "edit", "127.0.0.1"));
    ASSERT_TRUE(Click(menu->GetNamingWindow(), "ok_host_button"));
    CSession* joined = m_World->Get()->GetSession();
    ASSERT_NE(joined, nullptr);
    ASSERT_NE(FrontEnd()->GetJoinedRoom(), nullptr) << "the host's game runs: the menu asks to join it";
    WatchHours(*joined);

    // The menu goes with the front end at the switch to the shell.
    std::vector<std::string> log;
    const auto describe = [&] {
        std::string text = "log:";
        for (const std::string& key : log)
            text += " " + key;
        CSession* session = m_World->Get()->GetSession();
        text += "\nsession state " + std::to_string(session != nullptr ? session->GetState() : -1);
        if (const CGameRoom* room = FrontEnd() != nullptr ? FrontEnd()->GetJoinedRoom() : nullptr)
            text += ", room arrival " + std::to_string(static_cast<int>(room->GetArrival())) + " " + room->GetError();
        text += Shell() != nullptr ? ", in the shell\n" : ", in the front end\n";
        if (Shell() != nullptr)
            text += "started " + std::to_string(Shell()->HasGameStarted()) + "\n";
        const std::string host = Read("host.out");
        text += host.substr(host.size() > 3000 ? host.size() - 3000 : 0);
        std::string system = ReadFile(m_World->GetUserFolder() / "logs" / "system.log");
        return text + system.substr(system.size() > 20000 ? system.size() - 20000 : 0);
    };
    ASSERT_TRUE(RunUntil(
        [&] {
            if (FrontEnd() != nullptr)
                log = menu->GetLogKeys();
            CInGameIdler* shell = Shell();
            return shell != nullptr && shell->HasGameStarted();
        },
        STEP_SECONDS))
        << describe();
    EXPECT_NE(std::find(log.begin(), log.end(), "HOTJOIN_ACCEPTED"), log.end()) << describe();
    CInGameIdler& shell = *Shell();
    EXPECT_EQ(m_World->Get()->GetSession(), joined) << "the shell plays on the session that joined";
    auto* lobby = dynamic_cast<CInGameLobby*>(shell.GetHotJoinLobby());
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->GetRoom().GetArrival(), CGameRoom::EArrival::LOADED);
    ASSERT_NE(lobby->GetWindow(), nullptr);
    EXPECT_FALSE(lobby->GetWindow()->GetWindow()->IsVisible()) << "the host's start closed the lobby";

    // bert's record and country play from this machine.
    CCurrentGameState& state = CCurrentGameState::Get();
    const CCountryTag country = CCountryDataBase::GetInstance().GetTag(RETURNING_COUNTRY);
    EXPECT_EQ(state.GetHumanPlayers().size(), 2u) << "the player came back, no new one";
    EXPECT_EQ(state.GetLocalHumanPlayer().GetName(), RETURNING_NAME);
    EXPECT_EQ(state.GetLocalHumanPlayer().GetCountry(), country);
    EXPECT_EQ(state.GetLocalTag(), country);
    EXPECT_EQ(state.GetController(country.GetIndex()), CCurrentGameState::CONTROLLER_LOCAL_HUMAN);

    // The second day; the host writes its game at the quit and waits for this
    // machine to leave.
    ASSERT_TRUE(RunUntil([&] { return !m_Save.empty(); }, STEP_SECONDS)) << Read("host.out");
    ASSERT_TRUE(SleepUntil([&] { return std::filesystem::exists(File("host.sav")); }, STEP_SECONDS));
    joined->GetEndpoint().Disconnect(SNetworkSettings::Get().m_DisconnectWaitMs);
    EXPECT_EQ(host.Wait(), 0) << Read("host.out");

    const std::vector<std::string> hostHashes = LinesOf(Read("host.hashes"));
    ASSERT_EQ(hostHashes.size(), static_cast<std::size_t>(DAYS) * 24u) << Read("host.out");
    EXPECT_EQ(m_Hashes, std::vector<std::string>(hostHashes.begin() + HOURS_BEFORE_RETURN, hostHashes.end()))
        << "every hour since the return hashes as the host's";
    EXPECT_TRUE(WithoutPlayer(m_Save) == WithoutPlayer(Read("host.sav")))
        << "the machines wrote the same game";
    EXPECT_TRUE(state.GetStepWatch().GetDesyncs().empty());
    shell.SetHotJoinLobby(nullptr);
}
} // namespace
