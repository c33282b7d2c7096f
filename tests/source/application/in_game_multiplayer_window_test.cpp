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
#include "gui/gui_text_box.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/window.h"
#include "frontend/front_end.h"
#include "frontend/front_end_state.h"
#include "gamestate/current_game_state.h"
#include "gamestate/data_checksum.h"
#include "gamestate/human_player.h"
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
#include "text/localised_text.h"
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

    // The program hosting the game of its player "Host" on the tiny world,
    // launched through the front end, the clock at the top speed; null
    // without a display (m_World then tells why) or on a failure.
    CInGameIdler* LaunchHostedGame()
    {
        // The program's start-up binds the game's classes in every script
        // state before the first is made: without them the computer's
        // scripts get none of their arguments.
        SetLuaStateInitialiser(RegisterScriptApi);
        // Both machines run their passes on their main threads: the leak
        // check of the window tests leaves thread-local storage out of its
        // roots, and the passes' thread-local scratch of a pool thread alive
        // at the exit would count as lost.
        CGameState::SetThreadSetting(1);
        // The world's texts read, as both programs read them: the names of
        // the units made in play come from them and are saved.
        m_World = std::make_unique<CTinyWorldApplication>("in_game_mp_user", SCREEN_WIDTH, SCREEN_HEIGHT, true,
                                                          SFirstGameOptions());
        EXPECT_TRUE(m_World->GetProblem().empty()) << m_World->GetProblem();
        if (m_World->Get() == nullptr)
            return nullptr;
        COrvApplication& app = *m_World->Get();
        auto* frontEnd = dynamic_cast<CFrontEnd*>(app.GetCurrentIdler());
        m_Port = FindFreeUdpPort();
        if (frontEnd == nullptr || m_Port <= 0)
            return nullptr;
        SNetworkSettings::Get().m_LargeFileTcpPort = 0;
        // The data's checksum, as the driver makes it: a machine of other
        // data would be refused.
        CVersion version(COrvApplication::VERSION_TEXT);
        CreateDataChecksum(version, app.GetClock(), nullptr);
        frontEnd->ReplaceSession(std::make_unique<CSession>("HostSession", "127.0.0.1",
                                                            CSessionConfiguration::MODE_HOST,
                                                            static_cast<std::uint16_t>(m_Port),
                                                            CSession::INITIAL_PEER_LIMIT, 0, 0, version));
        CSession& session = *app.GetSession();
        if (session.GetState() == CSession::STATE_FAILED)
            return nullptr;
        // As the program's start-up and the game setup's join do, this
        // machine makes its run-time identities in its own slot's range: the
        // joining machine takes the game's transfer only under an identity
        // of the host's.
        CIdRegistry& registry = CIdRegistry::GetInstance();
        registry.SetMachineId(std::max<std::uint32_t>(registry.GetCounter(), 1),
                              static_cast<std::uint16_t>(session.GetMachineId()));
        session.SetLobbyOpen(true);
        SetMultiplayerMode(SETUP_HOST);
        frontEnd->SetMultiplayer(true);
        const CCountryTag hostCountry = CCountryDataBase::GetInstance().GetTag(HOST_COUNTRY);
        if (!StartNewGame(nullptr) || !hostCountry.IsValid())
            return nullptr;
        session.PostCommand(std::make_unique<CAddPlayer>("Host", session.GetMachineId(), true, false));
        session.PostCommand(
            std::make_unique<CSetCountryControllerCommand>(hostCountry, CCountryTag(), session.GetMachineId()));
        frontEnd->LobbyStartGame();
        CInGameIdler* shell = nullptr;
        if (!RunUntil([&] { return (shell = dynamic_cast<CInGameIdler*>(app.GetCurrentIdler())) != nullptr; }, 60))
            return nullptr;
        CCurrentGameState::Get().SetSpeed(CGameState::FASTEST_SPEED);
        return shell;
    }

    // The headless driver joining the host as the named player of the
    // country, its output, hashes and save in the folder.
    std::unique_ptr<CChildProcess> JoinDriver(const CTempFolder& work, const std::string& name,
                                              const char* country, const std::string& files) const
    {
        const std::filesystem::path data = GetGeneratedWorld(EWorldSize::TINY).m_Folder / "data";
        const auto quoted = [](const std::filesystem::path& path) { return "'" + path.string() + "'"; };
        return std::make_unique<CChildProcess>(
            quoted(KORVANE_SIM_PATH) + " --userdir " + quoted(work.GetPath() / (files + "_user")) + " --data " +
                quoted(data) + " --join 127.0.0.1:" + std::to_string(m_Port) + " --name " + name + " --country " +
                country + " --threads 1 --hash-every-hour " + quoted(work.GetPath() / (files + ".hashes")) +
                " --save " + quoted(work.GetPath() / (files + ".sav")) + " --timeout 300",
            work.GetPath() / (files + ".out"));
    }

    // The host's start pressed in the lobby's window: the game runs and the
    // lobby goes.
    bool PressLobbyStart(CInGameIdler& shell, CInGameLobby& lobby)
    {
        COrvApplication& app = *m_World->Get();
        SDL_Window* window = dynamic_cast<CSdlWindow*>(app.GetWindow())->GetSdlWindow();
        if (lobby.GetWindow() == nullptr || lobby.GetWindow()->GetWindow() == nullptr)
            return false;
        const CWindow& shown = *lobby.GetWindow()->GetWindow();
        const SGuiPoint startAt = FindPointOnButton(*app.GetGraphics(), shown.FindButton("start_button"));
        EXPECT_NE(startAt.m_X, 0);
        PushClick(window, startAt);
        const bool live = RunUntil([&] { return shell.IsSessionLive(); }, END_SECONDS);
        EXPECT_FALSE(shown.IsVisible()) << "the lobby goes once the game runs";
        return live;
    }

    // The joined machine may run some hours behind the keeper of time: the
    // quit, which ends it at once, waits until it has hashed the paused hour.
    // The files are the driver's, without their endings.
    ::testing::AssertionResult QuitWithDriver(CSession& session, CChildProcess& driver,
                                              const std::filesystem::path& files)
    {
        const auto lines = [&] { return LinesOfFile(ReadFile(files.string() + ".hashes")); };
        const auto output = [&] { return ReadFile(files.string() + ".out"); };
        const auto caughtUp = [&] {
            const std::vector<std::string> hashes = lines();
            return !hashes.empty() && !m_HostHashes.empty() && hashes.back() == m_HostHashes.rbegin()->second;
        };
        if (!RunUntil(caughtUp, END_SECONDS))
            return ::testing::AssertionFailure()
                   << "the joined machine's last hour: " << (lines().empty() ? "none" : lines().back());
        session.PostCommand(std::make_unique<CQuit>());
        if (!RunUntil([&] { return driver.HasExited(); }, END_SECONDS))
            return ::testing::AssertionFailure() << output();
        if (const int code = driver.Wait(); code != 0)
            return ::testing::AssertionFailure() << "exit " << code << ": " << output();
        return ::testing::AssertionSuccess();
    }

    // Every popup answered, up to the seconds.
    bool ClearPopups(CInGameIdler& shell, SDL_Window* window, std::int32_t fromHour)
    {
        return RunUntil(
            [&] {
                AnswerPopups(shell, window, fromHour);
                return shell.FindFrontDialog() == nullptr && !m_ClickPending;
            },
            END_SECONDS);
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
    int m_Port = 0;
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
    CInGameIdler* shell = LaunchHostedGame();
    if (m_World->Get() == nullptr)
        GTEST_SKIP() << m_World->GetSkipReason();
    ASSERT_NE(shell, nullptr);
    COrvApplication& app = *m_World->Get();
    CSession& session = *app.GetSession();
    CCurrentGameState& state = CCurrentGameState::Get();
    const CCountryTag hostCountry = CCountryDataBase::GetInstance().GetTag(HOST_COUNTRY);
    ASSERT_TRUE(shell->IsMultiplayerGame());
    ASSERT_TRUE(shell->IsPaused()) << "a game starts paused";
    ASSERT_FALSE(state.GetAIs().empty()) << "the host holds the computer's countries";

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
    std::unique_ptr<CChildProcess> driver = JoinDriver(work, "bert", CLIENT_COUNTRY, "client");
    CChildProcess& client = *driver;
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
    ASSERT_TRUE(PressLobbyStart(*shell, *lobby));
    const std::int32_t start = state.GetDate().GetHours();
    // A popup the game's start opened holds the keyboard: it is answered first.
    ASSERT_TRUE(ClearPopups(*shell, window, start));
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
    ASSERT_TRUE(QuitWithDriver(session, client, work.GetPath() / "client"));
    shell->SetHotJoinLobby(nullptr);
    const auto clientLines = [&] { return LinesOfFile(ReadFile(work.GetPath() / "client.hashes")); };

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
// A player who quits comes back under its name on a machine of another id:
// the host's lobby, reopened on every machine, halts the game with its
// notices, serves the machine the running game and gives it the player's
// record and country; the host's start plays on, and both machines hash
// every hour alike from the new machine's first.
TEST_F(InGameMultiplayerWindow, APlayerWhoQuitsComesBackThroughTheReopenedLobby)
{
    CInGameIdler* shell = LaunchHostedGame();
    if (m_World->Get() == nullptr)
        GTEST_SKIP() << m_World->GetSkipReason();
    ASSERT_NE(shell, nullptr);
    SDL_Window* window = dynamic_cast<CSdlWindow*>(m_World->Get()->GetWindow())->GetSdlWindow();
    CSession& session = *m_World->Get()->GetSession();
    CCurrentGameState& state = CCurrentGameState::Get();
    auto* lobby = dynamic_cast<CInGameLobby*>(shell->GetHotJoinLobby());
    ASSERT_NE(lobby, nullptr);
    CGameRoom& room = lobby->GetRoom();
    std::string hostSave;
    session.SetExecutedObserver([&hostSave](const CCommand& command) {
        if (command.GetType() == TOKEN_quit && hostSave.empty())
        {
            CByteBuffer save;
            CCurrentGameState::Get().WriteSharedGameInto(save, false);
            hostSave.assign(reinterpret_cast<const char*>(save.GetData()), save.GetSize());
        }
    });
    const auto bert = [&state]() -> const CHumanPlayer* {
        for (const CHumanPlayer& player : state.GetHumanPlayers())
            if (player.GetName() == "bert")
                return &player;
        return nullptr;
    };
    const CCountryTag clientCountry = CCountryDataBase::GetInstance().GetTag(CLIENT_COUNTRY);

    CTempFolder work("in_game_rejoin");
    ASSERT_TRUE(work.IsMade());
    std::unique_ptr<CChildProcess> first = JoinDriver(work, "bert", CLIENT_COUNTRY, "first");
    ASSERT_TRUE(RunUntil([&] { return room.GetArrivedCount() >= 2 && room.CanStart() && !room.IsHoldingClock(); },
                         JOIN_SECONDS))
        << ReadFile(work.GetPath() / "first.out");
    ASSERT_NE(bert(), nullptr);
    const int firstId = bert()->GetId();
    ASSERT_TRUE(PressLobbyStart(*shell, *lobby));
    const std::int32_t start = state.GetDate().GetHours();
    ASSERT_TRUE(ClearPopups(*shell, window, start));
    PushKeyPress(window, SDLK_PAUSE, SDL_SCANCODE_PAUSE);
    ASSERT_TRUE(RunUntil([&] { return !shell->IsPaused(); }, END_SECONDS));
    ASSERT_TRUE(RunUntil(
        [&] {
            AnswerPopups(*shell, window, start);
            return state.GetDate().GetHours() >= start + 3;
        },
        PLAY_SECONDS));

    // The first machine ends at once; the host lets it go.
    first.reset();
    const auto present = [&session](int machineId) {
        const std::vector<int>& machines = session.GetMachineIds();
        return std::find(machines.begin(), machines.end(), machineId) != machines.end();
    };
    ASSERT_TRUE(RunUntil(
        [&] {
            AnswerPopups(*shell, window, start);
            return !present(firstId);
        },
        PLAY_SECONDS));

    CListBox& log = *lobby->GetWindow()->GetWindow()->FindListBox("chatlog");
    const int rowsBefore = log.GetRowCount();
    std::unique_ptr<CChildProcess> second = JoinDriver(work, "bert", CLIENT_COUNTRY, "second");
    ASSERT_TRUE(RunUntil(
        [&] {
            AnswerPopups(*shell, window, start);
            return !shell->IsSessionLive() && lobby->GetWindow()->GetWindow()->IsVisible();
        },
        JOIN_SECONDS))
        << ReadFile(work.GetPath() / "second.out");
    std::vector<std::string> notices;
    const CListBox::TRows& rows = log.GetOptions();
    for (auto row = rows.begin() + std::min<std::ptrdiff_t>(rowsBefore, std::ssize(rows)); row != rows.end(); ++row)
        if (const CGuiTextBox* text = (*row)->GetWindow()->FindTextBox("messagelogtext"))
            notices.push_back(text->GetShownText());
    ASSERT_GE(notices.size(), 2u);
    EXPECT_EQ(notices[0], GetLocalisedText("HOTJOIN_LOBBY_REENTER"));
    EXPECT_EQ(notices[1], GetLocalisedText("WAITING_FOR_PLAYERS"));
    ASSERT_TRUE(RunUntil([&] { return room.GetArrivedCount() >= 3 && room.CanStart() && !room.IsHoldingClock(); },
                         JOIN_SECONDS))
        << ReadFile(work.GetPath() / "second.out");
    ASSERT_NE(bert(), nullptr);
    EXPECT_NE(bert()->GetId(), firstId);
    EXPECT_TRUE(present(bert()->GetId())) << "the record plays from the new machine";
    EXPECT_EQ(bert()->GetCountry(), clientCountry);
    EXPECT_EQ(state.GetHumanPlayers().size(), 2u) << "the player came back, no new one";
    EXPECT_EQ(state.GetController(clientCountry.GetIndex()), CCurrentGameState::CONTROLLER_REMOTE_HUMAN);

    ASSERT_TRUE(ClearPopups(*shell, window, start));
    ASSERT_TRUE(PressLobbyStart(*shell, *lobby));
    const std::int32_t restart = state.GetDate().GetHours();
    ASSERT_TRUE(RunUntil(
        [&] {
            AnswerPopups(*shell, window, start);
            return state.GetDate().GetHours() >= restart + 12;
        },
        PLAY_SECONDS))
        << "the host's clock stands at " << state.GetDate().ToString();
    ASSERT_TRUE(ClearPopups(*shell, window, start));
    PushKeyPress(window, SDLK_PAUSE, SDL_SCANCODE_PAUSE);
    ASSERT_TRUE(RunUntil([&] { return shell->IsPaused(); }, END_SECONDS));
    ASSERT_TRUE(QuitWithDriver(session, *second, work.GetPath() / "second"));
    shell->SetHotJoinLobby(nullptr);

    EXPECT_TRUE(state.GetStepWatch().GetDesyncs().empty());
    const std::vector<std::string> hashes = LinesOfFile(ReadFile(work.GetPath() / "second.hashes"));
    ASSERT_GE(hashes.size(), 12u);
    std::int32_t firstHour = -1;
    EXPECT_EQ(hashes, HostLinesFrom(hashes.front(), firstHour));
    EXPECT_LE(firstHour, restart + 1) << "the machine that came back ran from the restart";
    ASSERT_FALSE(hostSave.empty());
    EXPECT_TRUE(WithoutPlayer(ReadFile(work.GetPath() / "second.sav")) == WithoutPlayer(hostSave))
        << "the machines wrote the same game";
}
} // namespace
