// The program's in-game shell hosting a multiplayer game in a real window on
// the tiny world, with the headless driver joining it over 127.0.0.1: the
// launch road of the front end makes the shell, whose frames run the
// computer's countries on the host, and both machines hash every hour alike.
// Needs a display (the CTest entry runs it under Xvfb) and skips without one.

#include "ai/script_api.h"
#include "application/in_game_lobby.h"
#include "application/ingame_lobby_window.h"
#include "application/in_game_idler.h"
#include "application/message_dialog.h"
#include "application/orv_application.h"
#include "commands/game_room.h"
#include "commands/player_commands.h"
#include "commands/setup_commands.h"
#include "country/country_database.h"
#include "files/version.h"
#include "gui/window.h"
#include "frontend/front_end.h"
#include "frontend/front_end_state.h"
#include "gamestate/current_game_state.h"
#include "gamestate/data_checksum.h"
#include "gamestate/new_game.h"
#include "institutions/ideology_data.h"
#include "lobby/channel_chat.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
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
#include "vfs/byte_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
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

std::string FormatHash(std::uint64_t hash)
{
    char text[24];
    std::snprintf(text, sizeof(text), "%016" PRIx64, hash);
    return text;
}

// The save without its player line, which names each machine's own country.
std::string WithoutPlayer(const std::string& save)
{
    return std::regex_replace(save, std::regex("\nplayer=\"[A-Z0-9]*\"\n"), "\n");
}

// The lines of the driver's hash file, each hour's date and hash.
std::vector<std::string> LinesOfFile(const std::string& text)
{
    std::vector<std::string> hashes;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        hashes.push_back(line);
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

// What holds a pause that a key did not turn: the pause's kind and holder,
// whatever held the keyboard, and the pauses the host ran.
std::string PauseState(const CInGameIdler& shell, std::map<int, int>& hostCommands)
{
    std::ostringstream text;
    text << "paused " << shell.IsPaused() << ", forced " << shell.IsForcedPause() << ", requester '"
         << shell.GetPauseRequester() << "', hold " << shell.GetPauseHold() << ", dialog "
         << (shell.FindFrontDialog() != nullptr) << ", keyboard held " << shell.IsKeyboardHeldByDialog()
         << ", live " << shell.IsSessionLive() << ", pauses run " << hostCommands[TOKEN_pausegame];
    return text.str();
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
            // The clock stands at the newest hash's hour when it is first seen.
            const CCurrentGameState& state = CCurrentGameState::Get();
            if (const std::optional<SHourHash> hash = state.GetStepWatch().GetLatestOwn())
                m_HostHashes.try_emplace(hash->m_Hour, state.GetDate().ToString() + " " + FormatHash(hash->m_Hash));
        }
        return true;
    }

    // The host's popups answered as its player answers them, one click a
    // frame: a choice popup's callback first (which keeps it open), then its
    // agree button; another popup's close button. Popups opened before the
    // hour are left open.
    void AnswerPopups(CInGameIdler& shell, SDL_Window* window, std::int32_t fromHour)
    {
        if (m_ClickPending)
        {
            m_ClickPending = false;
            return;
        }
        auto* popup = dynamic_cast<CMessageDialog*>(shell.FindFrontDialog());
        if (popup == nullptr || popup->GetWindow() == nullptr ||
            CCurrentGameState::Get().GetDate().GetHours() < fromHour)
            return;
        const char* button = CMessageDialog::CENTRE_OK;
        if (popup->GetMessage().GetType()->HasOption())
            button = m_Declined.insert(popup).second ? CMessageDialog::DECLINE_BUTTON : CMessageDialog::AGREE_BUTTON;
        const SGuiPoint at =
            FindPointOnButton(*m_World->Get()->GetGraphics(), popup->GetWindow()->FindButton(button));
        if (at.m_X == 0)
            return;
        PushClick(window, at);
        m_ClickPending = true;
        ++m_Clicks;
    }

    // The host's lines from the hour whose line is the given one: an hour
    // the host hashed before the joined machine took the game is not on the
    // other's file. Empty when the host never hashed that line.
    std::vector<std::string> HostLinesFrom(const std::string& first, std::int32_t& firstHour) const
    {
        std::vector<std::string> lines;
        for (const auto& [hour, line] : m_HostHashes)
        {
            if (lines.empty() && line != first)
                continue;
            if (lines.empty())
                firstHour = hour;
            lines.push_back(line);
        }
        return lines;
    }

    SNetworkSettings m_SavedSettings = SNetworkSettings::Get();
    int m_SavedThreads = CGameState::GetThreadSetting();
    std::unique_ptr<CTinyWorldApplication> m_World;
    std::map<std::int32_t, std::string> m_HostHashes;
    std::set<const CMessageDialog*> m_Declined;
    bool m_ClickPending = false;
    int m_Clicks = 0;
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
    // The world's texts read, as both programs read them: the names of the
    // units made in play come from them and are saved.
    m_World = std::make_unique<CTinyWorldApplication>("in_game_mp_user", SCREEN_WIDTH, SCREEN_HEIGHT, true,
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
    std::string hostSave;
    session.SetExecutedObserver([&hostCommands, &hostSave](const CCommand& command) {
        if (command.GetSender() == CCommand::HOST_MACHINE_ID && !command.IsTargetAsynchronous())
            ++hostCommands[command.GetType()];
        // The game as the joined machine writes it when the quit arrives.
        if (command.GetType() == TOKEN_quit && hostSave.empty())
        {
            CByteBuffer save;
            CCurrentGameState::Get().WriteSharedGameInto(save, false);
            hostSave.assign(reinterpret_cast<const char*>(save.GetData()), save.GetSize());
        }
    });
    // Every machine enters through the shell's lobby, whose room serves the
    // machine that joins and holds the game until the host's start.
    auto* lobby = dynamic_cast<CInGameLobby*>(shell->GetHotJoinLobby());
    ASSERT_NE(lobby, nullptr);
    CGameRoom& room = lobby->GetRoom();
    ASSERT_FALSE(shell->IsSessionLive()) << "the game stands in the lobby";

    CTempFolder work("in_game_multiplayer");
    ASSERT_TRUE(work.IsMade());
    const std::filesystem::path data = GetGeneratedWorld(EWorldSize::TINY).m_Folder / "data";
    const auto quoted = [](const std::filesystem::path& path) { return "'" + path.string() + "'"; };
    CChildProcess client(quoted(KORVANE_SIM_PATH) + " --userdir " + quoted(work.GetPath() / "client_user") +
                             " --data " + quoted(data) + " --join 127.0.0.1:" + std::to_string(port) +
                             " --name bert --country " + CLIENT_COUNTRY + " --threads 1 --hash-every-hour " +
                             quoted(work.GetPath() / "client.hashes") + " --save " +
                             quoted(work.GetPath() / "client.sav") + " --timeout 300",
                         work.GetPath() / "client.out");
    const auto clientOutput = [&] { return ReadFile(work.GetPath() / "client.out"); };
    // The lobby may start as soon as nobody is missing, and the joining
    // machine is no player of the game before its arrival: the start waits
    // for it (the host's own arrival and the client's), so that the joined
    // machine runs every hour from the first.
    ASSERT_TRUE(RunUntil([&] { return room.GetArrivedCount() >= 2 && room.CanStart() && !room.IsHoldingClock(); },
                         JOIN_SECONDS))
        << clientOutput();
    EXPECT_FALSE(shell->IsSessionLive()) << "the game waits for the host's start";
    EXPECT_TRUE(shell->IsPaused()) << "the join ran in the pause";

    // The host's start, pressed in the lobby's window; then the player's
    // Pause key, through the window's input road, both times.
    SDL_Window* window = dynamic_cast<CSdlWindow*>(app.GetWindow())->GetSdlWindow();
    ASSERT_NE(lobby->GetWindow(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return lobby->GetWindow()->GetWindow() != nullptr; }, END_SECONDS));
    const SGuiPoint startAt =
        FindPointOnButton(*app.GetGraphics(), lobby->GetWindow()->GetWindow()->FindButton("start_button"));
    ASSERT_NE(startAt.m_X, 0);
    PushClick(window, startAt);
    ASSERT_TRUE(RunUntil([&] { return shell->IsSessionLive(); }, END_SECONDS));
    EXPECT_FALSE(lobby->GetWindow()->GetWindow()->IsVisible()) << "the lobby goes once the game runs";
    const std::int32_t start = state.GetDate().GetHours();
    // A popup the game's start opened holds the keyboard: it is answered first.
    ASSERT_TRUE(RunUntil(
        [&] {
            AnswerPopups(*shell, window, start);
            return shell->FindFrontDialog() == nullptr && !m_ClickPending;
        },
        END_SECONDS));
    PushKeyPress(window, SDLK_PAUSE, SDL_SCANCODE_PAUSE);
    ASSERT_TRUE(RunUntil([&] { return !shell->IsPaused(); }, END_SECONDS)) << PauseState(*shell, hostCommands);

    // Popups of the host's player's messages, which neither pause a game of
    // several machines nor change the game: a choice whose callback centres
    // the map, a plain one and the election's. They stay open half a day of
    // play, and then they and every popup the play opens are answered with
    // the mouse.
    CMessageHandler& handler = CMessageHandler::GetInstance();
    const auto show = [&](const char* type, CMessage::CPayload payload) {
        ShowMessage(handler, shell, &CInGameIdler::GoToMessageProvince,
                    CMessage(handler.GetMessageType(type), {}, nullptr, {}, std::move(payload), hostCountry));
    };
    show(MESSAGE_DIPLOEXPIRE, nullptr);
    show(MESSAGE_WEDECLWAR, nullptr);
    handler.GetMessageType(MESSAGE_ELECTIONRESULTS)->SetPopupStyle(CMessageType::POPUP_STYLE_ELECTION);
    show(MESSAGE_ELECTIONRESULTS, std::make_shared<CIdeologyData>());
    const auto popups = [&] {
        std::set<const CUpdateable*> open;
        for (const SUpdateableNode& node : shell->GetUpdateables())
            if (dynamic_cast<const CMessageDialog*>(node.m_Updateable) != nullptr)
                open.insert(node.m_Updateable);
        return open;
    };
    const auto popupCount = [&] { return static_cast<int>(popups().size()); };
    const std::set<const CUpdateable*> shown = popups();
    ASSERT_EQ(shown.size(), 3u);
    const std::int32_t answerFrom = state.GetDate().GetHours() + 12;
    bool closedEarly = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (state.GetDate().GetHours() < answerFrom)
            {
                const std::set<const CUpdateable*> open = popups();
                closedEarly = closedEarly || !std::includes(open.begin(), open.end(), shown.begin(), shown.end());
            }
            AnswerPopups(*shell, window, answerFrom);
            return state.GetDate().GetHours() >= start + DAYS * 24;
        },
        PLAY_SECONDS))
        << "the host's clock stands at " << state.GetDate().ToString();
    EXPECT_FALSE(closedEarly) << "the popups stayed open while the game ran";
    ASSERT_TRUE(RunUntil(
        [&] {
            AnswerPopups(*shell, window, answerFrom);
            return popupCount() == 0;
        },
        END_SECONDS))
        << popupCount() << " popups left";
    EXPECT_GE(m_Clicks, 4) << "a click on each popup and the choice's callback";
    // The popups held the keyboard while they were open: the Pause key
    // reaches the game now.
    PushKeyPress(window, SDLK_PAUSE, SDL_SCANCODE_PAUSE);
    ASSERT_TRUE(RunUntil([&] { return shell->IsPaused(); }, END_SECONDS)) << PauseState(*shell, hostCommands);

    // The game's chat took the host's state, registered its player and put
    // it in the general channel and in one faction channel.
    const CChannelChat* chat = shell->GetLobbyChat();
    ASSERT_NE(chat, nullptr);
    EXPECT_TRUE(chat->IsSynchronised());
    EXPECT_EQ(chat->GetOwnId(), session.GetMachineId());
    EXPECT_EQ(chat->GetUserName(chat->GetOwnId()), "Host");
    EXPECT_TRUE(chat->GetChannel(CChannelChat::GENERAL_CHANNEL).HasMember(chat->GetOwnId()));
    int factionChannels = 0;
    for (int channel = 1; channel < CChannelChat::PERMANENT_CHANNELS; ++channel)
        factionChannels += chat->GetChannel(channel).HasMember(chat->GetOwnId()) ? 1 : 0;
    EXPECT_EQ(factionChannels, 1);
    // The joined machine may run some hours behind the keeper of time: the
    // quit, which ends it at once, waits until it has hashed the paused hour.
    const auto clientLines = [&] { return LinesOfFile(ReadFile(work.GetPath() / "client.hashes")); };
    const auto clientCaughtUp = [&] {
        const std::vector<std::string> lines = clientLines();
        return !lines.empty() && !m_HostHashes.empty() && lines.back() == m_HostHashes.rbegin()->second;
    };
    ASSERT_TRUE(RunUntil(clientCaughtUp, END_SECONDS)) << "the joined machine's last hour: "
                                                        << (clientLines().empty() ? "none" : clientLines().back());
    session.PostCommand(std::make_unique<CQuit>());
    ASSERT_TRUE(RunUntil([&] { return client.HasExited(); }, END_SECONDS)) << clientOutput();
    EXPECT_EQ(client.Wait(), 0) << clientOutput();
    shell->SetHotJoinLobby(nullptr);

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
    const std::vector<std::string> clientHashes = clientLines();
    // The joined machine took the game in the lobby: it hashes every hour
    // from the first after the start, as the host does.
    ASSERT_GE(clientHashes.size(), static_cast<std::size_t>(DAYS * 24))
        << "first " << (clientHashes.empty() ? "none" : clientHashes.front()) << ", last "
        << (clientHashes.empty() ? "none" : clientHashes.back());
    std::int32_t clientFirstHour = -1;
    EXPECT_EQ(clientHashes, HostLinesFrom(clientHashes.front(), clientFirstHour));
    EXPECT_GE(clientFirstHour, start);
    EXPECT_LE(clientFirstHour, start + 1) << "the joined machine's first hour: " << clientHashes.front();
    ASSERT_FALSE(hostSave.empty());
    EXPECT_TRUE(WithoutPlayer(ReadFile(work.GetPath() / "client.sav")) == WithoutPlayer(hostSave))
        << "the machines wrote the same game";
}
} // namespace
