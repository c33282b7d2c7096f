// The program's in-game shell hosting a multiplayer game in a real window on
// the tiny world, with the headless driver joining it over 127.0.0.1: the
// launch road of the front end makes the shell, whose frames run the
// computer's countries on the host, and both machines hash every hour alike.
// Needs a display (the CTest entry runs it under Xvfb) and skips without one.

#include "ai/script_api.h"
#include "application/hot_join_lobby.h"
#include "application/in_game_idler.h"
#include "application/orv_application.h"
#include "commands/game_room.h"
#include "commands/player_commands.h"
#include "commands/setup_commands.h"
#include "country/country_database.h"
#include "files/version.h"
#include "frontend/front_end.h"
#include "frontend/front_end_state.h"
#include "gamestate/current_game_state.h"
#include "gamestate/data_checksum.h"
#include "gamestate/new_game.h"
#include "net/largefile_handler.h"
#include "net/network_settings.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/lua_state.h"
#include "platform/sdl_window.h"
#include "support/child_process.h"
#include "support/free_port.h"
#include "support/pushed_mouse.h"
#include "support/read_file.h"
#include "support/temp_folder.h"
#include "support/tiny_world_application.h"
#include "tools/worldgen/generated_world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int DAYS = 2;
constexpr const char* HOST_COUNTRY = "GER";
constexpr const char* CLIENT_COUNTRY = "ENG";
// Bounds of the steps: the join, the game days and the client's end.
constexpr int JOIN_SECONDS = 120;
constexpr int PLAY_SECONDS = 180;
constexpr int END_SECONDS = 60;

// The network half of the hot-join lobby in the lobby's place: it serves
// the machine that asks to join, and holds the game while one is on its way.
class CRoomLobby : public IHotJoinLobby
{
public:
    explicit CRoomLobby(CGameRoom& room) : m_Room(room) {}
    void Update() override { m_Room.ServeJoiningPlayers(); }
    bool IsSessionLive() const override { return !m_Room.IsHoldingClock(); }

private:
    CGameRoom& m_Room;
};

std::string FormatHash(std::uint64_t hash)
{
    char text[24];
    std::snprintf(text, sizeof(text), "%016" PRIx64, hash);
    return text;
}

// The hashes of the driver's hash file, one a line after the date.
std::vector<std::string> HashesOfFile(const std::string& text)
{
    std::vector<std::string> hashes;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        hashes.push_back(line.substr(line.rfind(' ') + 1));
    return hashes;
}

// The commands of the clock and of the players, which the host posts without
// its computer opponents.
bool IsClockOrPlayerCommand(int type)
{
    static const std::set<int> types = {TOKEN_daily_tick,  TOKEN_client_ping,   TOKEN_pausegame,
                                        TOKEN_addplayer,   TOKEN_set_controller, TOKEN_playerconnected,
                                        TOKEN_quit,        TOKEN_setrandom,      TOKEN_increase_game_speed,
                                        TOKEN_decrease_game_speed};
    return types.count(type) > 0;
}

class InGameMultiplayerWindow : public ::testing::Test
{
protected:
    void TearDown() override
    {
        SetLuaStateInitialiser(nullptr);
        CGameState::SetThreadSetting(m_SavedThreads);
        SetMultiplayerMode(SETUP_SINGLE_PLAYER);
        SNetworkSettings::Get() = m_SavedSettings;
    }

    // Runs frames until the condition holds; false after the seconds. Every
    // hour that the host's frames ran leaves its hash.
    template <class TCondition>
    bool RunUntil(TCondition done, int seconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            m_World->RunFrames(1);
            if (const std::optional<SHourHash> hash = CCurrentGameState::Get().GetStepWatch().GetLatestOwn())
                m_HostHashes[hash->m_Hour] = FormatHash(hash->m_Hash);
        }
        return true;
    }

    std::vector<std::string> HostHashes() const
    {
        std::vector<std::string> hashes;
        for (const auto& [hour, hash] : m_HostHashes)
            hashes.push_back(hash);
        return hashes;
    }

    SNetworkSettings m_SavedSettings = SNetworkSettings::Get();
    int m_SavedThreads = CGameState::GetThreadSetting();
    std::unique_ptr<CTinyWorldApplication> m_World;
    std::map<std::int32_t, std::string> m_HostHashes;
};

// The host is the program: its front end launches the multiplayer game on a
// host session and the driver joins the running game. Its shell's frames run
// the computer opponents, the pause goes to both machines through commands,
// and every hour the two machines hash alike.
TEST_F(InGameMultiplayerWindow, TheHostsComputerCountriesPlayInStepWithAJoinedMachine)
{
    // The program's start-up binds the game's classes in every script state
    // before the first is made: without them the computer's scripts get none
    // of their arguments.
    SetLuaStateInitialiser(RegisterScriptApi);
    // Both machines run their passes on their main threads: the leak check of
    // the window tests leaves thread-local storage out of its roots, and the
    // passes' thread-local scratch of a pool thread alive at the exit would
    // count as lost.
    CGameState::SetThreadSetting(1);
    m_World = std::make_unique<CTinyWorldApplication>("in_game_mp_user", SCREEN_WIDTH, SCREEN_HEIGHT, false,
                                                      SFirstGameOptions());
    ASSERT_TRUE(m_World->GetProblem().empty()) << m_World->GetProblem();
    if (m_World->Get() == nullptr)
        GTEST_SKIP() << m_World->GetSkipReason();
    COrvApplication& app = *m_World->Get();
    auto* frontEnd = dynamic_cast<CFrontEnd*>(app.GetCurrentIdler());
    ASSERT_NE(frontEnd, nullptr);
    const int port = FindFreeUdpPort();
    ASSERT_GT(port, 0);
    SNetworkSettings::Get().m_LargeFileTcpPort = 0;

    // The data's checksum, as the driver makes it: a machine of other data
    // would be refused.
    CVersion version(COrvApplication::VERSION_TEXT);
    CreateDataChecksum(version, app.GetClock(), nullptr);
    frontEnd->ReplaceSession(std::make_unique<CSession>("HostSession", "127.0.0.1", CSessionConfiguration::MODE_HOST,
                                                        static_cast<std::uint16_t>(port), CSession::INITIAL_PEER_LIMIT,
                                                        0, 0, version));
    CSession& session = *app.GetSession();
    ASSERT_NE(session.GetState(), CSession::STATE_FAILED);
    // As the program's start-up and the game setup's join do, this machine
    // makes its run-time identities in its own slot's range: the joining
    // machine takes the game's transfer only under an identity of the host's.
    CIdRegistry& registry = CIdRegistry::GetInstance();
    registry.SetMachineId(std::max<std::uint32_t>(registry.GetCounter(), 1),
                          static_cast<std::uint16_t>(session.GetMachineId()));
    session.SetLobbyOpen(true);
    SetMultiplayerMode(SETUP_HOST);
    frontEnd->SetMultiplayer(true);
    ASSERT_TRUE(StartNewGame(nullptr));
    CCurrentGameState& state = CCurrentGameState::Get();
    const CCountryTag hostCountry = CCountryDataBase::GetInstance().GetTag(HOST_COUNTRY);
    ASSERT_TRUE(hostCountry.IsValid());
    session.PostCommand(std::make_unique<CAddPlayer>("Host", session.GetMachineId(), true, false));
    session.PostCommand(std::make_unique<CSetCountryControllerCommand>(hostCountry, CCountryTag(), session.GetMachineId()));
    frontEnd->LobbyStartGame();
    CInGameIdler* shell = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (shell = dynamic_cast<CInGameIdler*>(app.GetCurrentIdler())) != nullptr; }, 60));
    ASSERT_TRUE(shell->IsMultiplayerGame());
    ASSERT_TRUE(shell->IsPaused()) << "a game starts paused";
    ASSERT_FALSE(state.GetAIs().empty()) << "the host holds the computer's countries";
    state.SetSpeed(CGameState::FASTEST_SPEED);

    std::map<int, int> hostCommands;
    session.SetExecutedObserver([&hostCommands](const CCommand& command) {
        if (command.GetSender() == CCommand::HOST_MACHINE_ID && !command.IsTargetAsynchronous())
            ++hostCommands[command.GetType()];
    });
    // The game setup's listener of its save transfers went with the front
    // end: the progress of the running game's transfer reaches the room.
    ASSERT_EQ(CLargefileHandlerInterface::Find(), nullptr);
    auto room = std::make_unique<CGameRoom>(session, "Host");
    shell->SetHotJoinLobby(std::make_unique<CRoomLobby>(*room));

    CTempFolder work("in_game_multiplayer");
    ASSERT_TRUE(work.IsMade());
    const std::filesystem::path data = GetGeneratedWorld(EWorldSize::TINY).m_Folder / "data";
    const auto quoted = [](const std::filesystem::path& path) { return "'" + path.string() + "'"; };
    CChildProcess client(quoted(KORVANE_SIM_PATH) + " --userdir " + quoted(work.GetPath() / "client_user") +
                             " --data " + quoted(data) + " --join 127.0.0.1:" + std::to_string(port) +
                             " --name bert --country " + CLIENT_COUNTRY + " --threads 1 --hash-every-hour " +
                             quoted(work.GetPath() / "client.hashes") + " --timeout 300",
                         work.GetPath() / "client.out");
    const auto clientOutput = [&] { return ReadFile(work.GetPath() / "client.out"); };
    ASSERT_TRUE(RunUntil([&] { return room->GetArrivedCount() >= 1 && shell->IsSessionLive(); }, JOIN_SECONDS))
        << clientOutput();
    EXPECT_TRUE(shell->IsPaused()) << "the join ran in the pause";

    // The player's Pause key, through the window's input road, both times.
    SDL_Window* window = dynamic_cast<CSdlWindow*>(app.GetWindow())->GetSdlWindow();
    const std::int32_t start = state.GetDate().GetHours();
    PushKeyPress(window, SDLK_PAUSE, SDL_SCANCODE_PAUSE);
    ASSERT_TRUE(RunUntil([&] { return state.GetDate().GetHours() >= start + DAYS * 24; }, PLAY_SECONDS))
        << "the host's clock stands at " << state.GetDate().ToString();
    PushKeyPress(window, SDLK_PAUSE, SDL_SCANCODE_PAUSE);
    ASSERT_TRUE(RunUntil([&] { return shell->IsPaused(); }, END_SECONDS));
    session.PostCommand(std::make_unique<CQuit>());
    ASSERT_TRUE(RunUntil([&] { return client.HasExited(); }, END_SECONDS)) << clientOutput();
    EXPECT_EQ(client.Wait(), 0) << clientOutput();
    shell->SetHotJoinLobby(nullptr);
    room.reset();

    int computerCommands = 0;
    std::string counts;
    for (const auto& [type, count] : hostCommands)
    {
        counts += std::to_string(type) + ":" + std::to_string(count) + " ";
        if (!IsClockOrPlayerCommand(type))
            computerCommands += count;
    }
    EXPECT_GT(computerCommands, 0) << "the computer's countries posted nothing; the host ran " << counts;
    EXPECT_EQ(hostCommands[TOKEN_pausegame], 2) << "the shell's pause went out as commands";
    EXPECT_TRUE(state.GetStepWatch().GetDesyncs().empty());
    const std::vector<std::string> clientHashes = HashesOfFile(ReadFile(work.GetPath() / "client.hashes"));
    EXPECT_GE(clientHashes.size(), static_cast<std::size_t>(DAYS * 24));
    EXPECT_EQ(clientHashes, HostHashes());
}
} // namespace
