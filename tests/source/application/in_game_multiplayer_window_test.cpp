// The program's in-game shell hosting a multiplayer game in a real window on
// the tiny world, with the headless driver joining it over 127.0.0.1: the
// launch road of the front end makes the shell, whose frames run the
// computer's countries on the host, and both machines hash every hour alike.
// The chat's lines reach both machines, the host takes a joined machine
// that stopped out of the game, and a player who quit comes back under its
// name. Ten days with the host's player opening every window in turn keep
// both machines alike. Needs a display (the CTest entry runs it under Xvfb) and skips
// without one.

#include "ai/ai_script_context.h"
#include "ai/script_api.h"
#include "application/chat_recipient_rows.h"
#include "application/in_game_lobby.h"
#include "application/ingame_lobby_window.h"
#include "application/in_game_idler.h"
#include "application/in_game_screen.h"
#include "application/message_dialog.h"
#include "application/multiplayer_handler.h"
#include "application/orv_application.h"
#include "application/orv_dialog.h"
#include "commands/game_room.h"
#include "commands/player_commands.h"
#include "commands/setup_commands.h"
#include "commands/chat_buffer.h"
#include "console/console.h"
#include "country/country_database.h"
#include "files/version.h"
#include "gamestate/human_player.h"
#include "gui/edit_box.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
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
#include "graphics/device/device.h"
#include "platform/sdl_window.h"
#include "screens/battle_plan_manager.h"
#include "screens/country_view.h"
#include "screens/goto_box.h"
#include "screens/ledger/statistics_ledger.h"
#include "screens/side_menu.h"
#include "screens/top_bar.h"
#include "screens/triggered_modifiers_view.h"
#include "screens/victory_conditions_window.h"
#include "support/child_process.h"
#include "support/free_port.h"
#include "support/golden_frame.h"
#include "support/pushed_mouse.h"
#include "support/read_file.h"
#include "support/stepped_clock.h"
#include "support/temp_folder.h"
#include "support/tiny_world_application.h"
#include "text/localised_text.h"
#include "tools/worldgen/generated_world_fixture.h"
#include "vfs/byte_buffer.h"
#include "worldgen/multiplayer_window_writer.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int DAYS = 2;
// The days of the run with every window opened in turn.
constexpr int EVERY_WINDOW_DAYS = 10;
constexpr const char* HOST_COUNTRY = "GER";
constexpr const char* CLIENT_COUNTRY = "ENG";
// Bounds of the steps: the join, the game days and the client's end.
constexpr int JOIN_SECONDS = 120;
constexpr int PLAY_SECONDS = 180;
constexpr int END_SECONDS = 60;
// The network's silence time, after which a machine that stopped without a
// word is lost, and what a loaded machine may add to it.
constexpr int LOST_SECONDS = 60;
// The shade of the map behind the chat's texts and the lost-player window
// at the hour the game stood at.
constexpr int MAP_SHADE_STEPS = 6;
constexpr std::int16_t LOST_WINDOW_TEXT_HEIGHT = 105;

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
            RunFrame();
        }
        return true;
    }
    // One frame of the host, whose hour leaves its hash.
    void RunFrame()
    {
        m_World->RunFrames(1);
        // The clock stands at the newest hash's hour when it is first seen.
        CCurrentGameState& state = CCurrentGameState::Get();
        if (const std::optional<SHourHash> hash = state.GetStepWatch().GetLatestOwn())
            m_HostHashes.try_emplace(hash->m_Hour, state.GetDate().ToString() + " " + FormatHash(hash->m_Hash));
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

    // The host is the program: its front end launches the multiplayer game
    // on a host session and its shell stands in the in-game lobby, whose room
    // serves the machine that joins and holds the game until the host's start.
    // Every command the host sent counts; its game is written when the quit
    // arrives, as the joined machine writes it.
    void HostGame()
    {
        // The program's start-up binds the game's classes in every script
        // state before the first is made: without them the computer's scripts
        // get none of their arguments.
        SetLuaStateInitialiser(RegisterScriptApi);
        // Both machines run their passes on their main threads: the leak check
        // of the window tests leaves thread-local storage out of its roots, and
        // the passes' thread-local scratch of a pool thread alive at the exit
        // would count as lost.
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
        m_Port = FindFreeUdpPort();
        ASSERT_GT(m_Port, 0);
        SNetworkSettings::Get().m_LargeFileTcpPort = 0;

        // The data's checksum, as the driver makes it: a machine of other data
        // would be refused.
        CVersion version(COrvApplication::VERSION_TEXT);
        CreateDataChecksum(version, app.GetClock(), nullptr);
        frontEnd->ReplaceSession(std::make_unique<CSession>("HostSession", "127.0.0.1",
                                                            CSessionConfiguration::MODE_HOST,
                                                            static_cast<std::uint16_t>(m_Port),
                                                            CSession::INITIAL_PEER_LIMIT, 0, 0, version));
        m_Session = app.GetSession();
        ASSERT_NE(m_Session->GetState(), CSession::STATE_FAILED);
        // As the program's start-up and the game setup's join do, this machine
        // makes its run-time identities in its own slot's range: the joining
        // machine takes the game's transfer only under an identity of the host's.
        CIdRegistry& registry = CIdRegistry::GetInstance();
        registry.SetMachineId(std::max<std::uint32_t>(registry.GetCounter(), 1),
                              static_cast<std::uint16_t>(m_Session->GetMachineId()));
        m_Session->SetLobbyOpen(true);
        SetMultiplayerMode(SETUP_HOST);
        frontEnd->SetMultiplayer(true);
        ASSERT_TRUE(StartNewGame(nullptr));
        m_HostCountry = CCountryDataBase::GetInstance().GetTag(HOST_COUNTRY);
        ASSERT_TRUE(m_HostCountry.IsValid());
        m_Session->PostCommand(std::make_unique<CAddPlayer>("Host", m_Session->GetMachineId(), true, false));
        m_Session->PostCommand(
            std::make_unique<CSetCountryControllerCommand>(m_HostCountry, CCountryTag(), m_Session->GetMachineId()));
        frontEnd->LobbyStartGame();
        ASSERT_TRUE(RunUntil([&] { return (m_Shell = dynamic_cast<CInGameIdler*>(app.GetCurrentIdler())) != nullptr; },
                             60));
        ASSERT_TRUE(m_Shell->IsMultiplayerGame());
        ASSERT_TRUE(m_Shell->IsPaused()) << "a game starts paused";
        ASSERT_FALSE(CCurrentGameState::Get().GetAIs().empty()) << "the host holds the computer's countries";
        CCurrentGameState::Get().SetSpeed(CGameState::FASTEST_SPEED);

        m_Session->SetExecutedObserver([this](const CCommand& command) {
            if (command.GetSender() == CCommand::HOST_MACHINE_ID && !command.IsTargetAsynchronous())
                ++m_HostCommands[command.GetType()];
            if (command.GetType() == TOKEN_quit && m_HostSave.empty())
            {
                CByteBuffer save;
                CCurrentGameState::Get().WriteSharedGameInto(save, false);
                m_HostSave.assign(reinterpret_cast<const char*>(save.GetData()), save.GetSize());
            }
        });
        m_Lobby = dynamic_cast<CInGameLobby*>(m_Shell->GetHotJoinLobby());
        ASSERT_NE(m_Lobby, nullptr);
        ASSERT_FALSE(m_Shell->IsSessionLive()) << "the game stands in the lobby";
        m_Window = dynamic_cast<CSdlWindow*>(app.GetWindow())->GetSdlWindow();
        ASSERT_NE(m_Window, nullptr);
    }

    // The headless driver joins the running game as bert of the client's
    // country, with the further arguments (quoted by the caller); its user
    // folder, output, hashes and save are named after the files, and it is
    // the machine that the client's steps read.
    void LaunchClient(const std::string& arguments, const std::string& files = "client")
    {
        if (m_Work == nullptr)
            m_Work = std::make_unique<CTempFolder>("in_game_multiplayer");
        ASSERT_TRUE(m_Work->IsMade());
        m_ClientFiles = files;
        const std::filesystem::path data = GetGeneratedWorld(EWorldSize::TINY).m_Folder / "data";
        const auto quoted = [](const std::filesystem::path& path) { return "'" + path.string() + "'"; };
        m_Client = std::make_unique<CChildProcess>(
            quoted(KORVANE_SIM_PATH) + " --userdir " + quoted(ClientFile("_user")) + " --data " + quoted(data) +
                " --join 127.0.0.1:" + std::to_string(m_Port) + " --name bert --country " + CLIENT_COUNTRY +
                " --threads 1 --hash-every-hour " + quoted(ClientFile(".hashes")) + " --save " +
                quoted(ClientFile(".sav")) + " --timeout 300 " + arguments,
            ClientFile(".out"));
    }
    std::filesystem::path ClientFile(const std::string& ending) const
    {
        return m_Work->GetPath() / (m_ClientFiles + ending);
    }

    // The lobby may start as soon as nobody is missing, and the joining
    // machine is no player of the game before its arrival: the start waits
    // for it (the host's own arrival and the client's), so that the joined
    // machine runs every hour from the first. The host's start is pressed in
    // the lobby's window; a popup the start opened is answered; then the
    // player's Pause key lets the game run, all through the window's input.
    void StartGame()
    {
        CGameRoom& room = m_Lobby->GetRoom();
        ASSERT_TRUE(RunUntil([&] { return room.GetArrivedCount() >= 2 && room.CanStart() && !room.IsHoldingClock(); },
                             JOIN_SECONDS))
            << ClientOutput();
        EXPECT_FALSE(m_Shell->IsSessionLive()) << "the game waits for the host's start";
        EXPECT_TRUE(m_Shell->IsPaused()) << "the join ran in the pause";
        ASSERT_NE(m_Lobby->GetWindow(), nullptr);
        ASSERT_TRUE(RunUntil([&] { return m_Lobby->GetWindow()->GetWindow() != nullptr; }, END_SECONDS));
        ASSERT_NO_FATAL_FAILURE(Click(m_Lobby->GetWindow()->GetWindow()->FindButton("start_button"), "start_button"));
        ASSERT_TRUE(RunUntil([&] { return m_Shell->IsSessionLive(); }, END_SECONDS));
        EXPECT_FALSE(m_Lobby->GetWindow()->GetWindow()->IsVisible()) << "the lobby goes once the game runs";
        m_Start = CCurrentGameState::Get().GetDate().GetHours();
        ASSERT_NO_FATAL_FAILURE(AnswerEveryPopup());
        PushKeyPress(m_Window, SDLK_PAUSE, SDL_SCANCODE_PAUSE);
        ASSERT_TRUE(RunUntil([&] { return !m_Shell->IsPaused(); }, END_SECONDS))
            << PauseState(*m_Shell, m_HostCommands);
    }

    // A click on the element through the window's input road.
    void Click(const CGuiObject* element, const char* what)
    {
        ASSERT_NE(element, nullptr) << what;
        const SGuiPoint at = FindPointOnButton(*m_World->Get()->GetGraphics(), element);
        ASSERT_NE(at.m_X, 0) << what;
        PushClick(m_Window, at);
    }

    // Every popup answered, none opened since; the keyboard is the game's.
    void AnswerEveryPopup()
    {
        ASSERT_TRUE(RunUntil(
            [&] {
                AnswerPopups(*m_Shell, m_Window, m_Start);
                return m_Shell->FindFrontDialog() == nullptr && !m_ClickPending;
            },
            END_SECONDS));
    }

    // The host's game, the driver joined with the further arguments, the
    // game started and running; skipped without a display.
    void PlayWithClient(const std::string& arguments)
    {
        HostGame();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(LaunchClient(arguments));
        ASSERT_NO_FATAL_FAILURE(StartGame());
    }

    std::string ClientOutput() const { return ReadFile(ClientFile(".out")); }
    std::vector<std::string> ClientLines() const { return LinesOfFile(ReadFile(ClientFile(".hashes"))); }
    // The joined machine may run some hours behind the keeper of time.
    bool HasClientCaughtUp() const
    {
        const std::vector<std::string> lines = ClientLines();
        return !lines.empty() && !m_HostHashes.empty() && lines.back() == m_HostHashes.rbegin()->second;
    }
    // The quit, which ends the joined machine at once, waits until it has
    // hashed the paused hour.
    void QuitClient()
    {
        ASSERT_TRUE(RunUntil([&] { return HasClientCaughtUp(); }, END_SECONDS))
            << "the joined machine's last hour: " << ClientLastHour();
        m_Session->PostCommand(std::make_unique<CQuit>());
        ASSERT_TRUE(RunUntil([&] { return m_Client->HasExited(); }, END_SECONDS)) << ClientOutput();
        EXPECT_EQ(m_Client->Wait(), 0) << ClientOutput();
    }
    std::string ClientLastHour() const
    {
        const std::vector<std::string> lines = ClientLines();
        return lines.empty() ? "none" : lines.back();
    }

    // Every hour the joined machine hashed, the host hashed alike, from its
    // first hour after the start; it ran at least the hours.
    void ExpectHoursAlike(std::size_t hours)
    {
        EXPECT_TRUE(CCurrentGameState::Get().GetStepWatch().GetDesyncs().empty());
        const std::vector<std::string> clientHashes = ClientLines();
        ASSERT_GE(clientHashes.size(), hours) << "first " << (clientHashes.empty() ? "none" : clientHashes.front())
                                              << ", last " << ClientLastHour();
        std::int32_t clientFirstHour = -1;
        EXPECT_EQ(clientHashes, HostLinesFrom(clientHashes.front(), clientFirstHour));
        EXPECT_GE(clientFirstHour, m_Start);
        EXPECT_LE(clientFirstHour, m_Start + 1) << "the joined machine's first hour: " << clientHashes.front();
    }

    SNetworkSettings m_SavedSettings = SNetworkSettings::Get();
    int m_SavedThreads = CGameState::GetThreadSetting();
    std::unique_ptr<CTinyWorldApplication> m_World;
    CSession* m_Session = nullptr;
    CInGameIdler* m_Shell = nullptr;
    CInGameLobby* m_Lobby = nullptr;
    SDL_Window* m_Window = nullptr;
    CCountryTag m_HostCountry;
    int m_Port = 0;
    std::int32_t m_Start = 0;
    std::unique_ptr<CTempFolder> m_Work;
    std::unique_ptr<CChildProcess> m_Client;
    std::string m_ClientFiles = "client";
    std::map<int, int> m_HostCommands;
    std::string m_HostSave;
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
    // The joined machine's chat line runs on both machines within the days
    // whose hours and save are compared.
    PlayWithClient("--chat 'from bert'");
    if (HasFatalFailure() || IsSkipped())
        return;
    CCurrentGameState& state = CCurrentGameState::Get();
    CInGameIdler* shell = m_Shell;
    SDL_Window* window = m_Window;
    const std::int32_t start = m_Start;
    // The menu bar's chat window stands open through the days, its recipient
    // rows following the game's players every frame.
    CWindow* chatWindow = shell->GetScreen()->GetChatWindow();
    ASSERT_NE(chatWindow, nullptr);
    chatWindow->Show();

    // Popups of the host's player's messages, which neither pause a game of
    // several machines nor change the game: a choice whose callback centres
    // the map, a plain one and the election's. They stay open half a day of
    // play, and then they and every popup the play opens are answered with
    // the mouse.
    CMessageHandler& handler = CMessageHandler::GetInstance();
    const auto show = [&](const char* type, CMessage::CPayload payload) {
        ShowMessage(handler, shell, &CInGameIdler::GoToMessageProvince,
                    CMessage(handler.GetMessageType(type), {}, nullptr, {}, std::move(payload), m_HostCountry));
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
    ASSERT_TRUE(RunUntil([&] { return shell->IsPaused(); }, END_SECONDS)) << PauseState(*shell, m_HostCommands);

    // The game's chat took the host's state, registered its player and put
    // it in the general channel and in one faction channel.
    const CChannelChat* chat = shell->GetLobbyChat();
    ASSERT_NE(chat, nullptr);
    EXPECT_TRUE(chat->IsSynchronised());
    EXPECT_EQ(chat->GetOwnId(), m_Session->GetMachineId());
    EXPECT_EQ(chat->GetUserName(chat->GetOwnId()), "Host");
    EXPECT_TRUE(chat->GetChannel(CChannelChat::GENERAL_CHANNEL).HasMember(chat->GetOwnId()));
    int factionChannels = 0;
    for (int channel = 1; channel < CChannelChat::PERMANENT_CHANNELS; ++channel)
        factionChannels += chat->GetChannel(channel).HasMember(chat->GetOwnId()) ? 1 : 0;
    EXPECT_EQ(factionChannels, 1);
    const auto& heard = shell->GetChatBuffer()->GetMessages();
    EXPECT_TRUE(std::any_of(heard.begin(), heard.end(),
                            [](const auto& record) { return record->GetMessage() == "from bert"; }))
        << "the joined machine's chat line reached the host";
    const CListBox* recipients = chatWindow->FindListBox(CChatRecipientRows::LIST_NAME);
    ASSERT_NE(recipients, nullptr);
    EXPECT_EQ(recipients->GetRowCount(), 2) << "a row for each player";
    ASSERT_NO_FATAL_FAILURE(QuitClient());
    shell->SetHotJoinLobby(nullptr);

    int computerCommands = 0;
    std::string counts;
    for (const auto& [type, count] : m_HostCommands)
    {
        counts += std::to_string(type) + ":" + std::to_string(count) + " ";
        if (!IsClockOrPlayerCommand(type))
            computerCommands += count;
    }
    EXPECT_GT(computerCommands, 0) << "the computer's countries posted nothing; the host ran " << counts;
    EXPECT_EQ(m_HostCommands[TOKEN_pausegame], 2) << "the shell's pause went out as commands";
    // The joined machine took the game in the lobby: it hashes every hour
    // from the first after the start, as the host does.
    ExpectHoursAlike(static_cast<std::size_t>(DAYS * 24));
    ASSERT_FALSE(m_HostSave.empty());
    EXPECT_TRUE(WithoutPlayer(ReadFile(ClientFile(".sav"))) == WithoutPlayer(m_HostSave))
        << "the machines wrote the same game";
}

// A player who quits comes back under its name on a machine of another id.
// The host's handler takes the lost player's country and pauses; "AI" gives
// it to the computer. The machine's request to join is the host player's to
// accept, in its dialog: the lobby, reopened on every machine, halts the
// game with its notices, serves the machine the running game and gives it
// the player's record and country; the host's start plays on, and both
// machines hash every hour alike from the new machine's first.
TEST_F(InGameMultiplayerWindow, APlayerWhoQuitsComesBackThroughTheReopenedLobby)
{
    PlayWithClient("");
    if (HasFatalFailure() || IsSkipped())
        return;
    CCurrentGameState& state = CCurrentGameState::Get();
    CGameRoom& room = m_Lobby->GetRoom();
    const auto bert = [&state]() -> const CHumanPlayer* {
        for (const CHumanPlayer& player : state.GetHumanPlayers())
            if (player.GetName() == "bert")
                return &player;
        return nullptr;
    };
    const CCountryTag clientCountry = CCountryDataBase::GetInstance().GetTag(CLIENT_COUNTRY);
    ASSERT_NE(bert(), nullptr);
    const int firstId = bert()->GetId();
    ASSERT_TRUE(RunUntil(
        [&] {
            AnswerPopups(*m_Shell, m_Window, m_Start);
            return state.GetDate().GetHours() >= m_Start + 3;
        },
        PLAY_SECONDS));

    // The first machine ends at once; the host lets it go.
    m_Client.reset();
    const auto present = [this](int machineId) {
        const std::vector<int>& machines = m_Session->GetMachineIds();
        return std::find(machines.begin(), machines.end(), machineId) != machines.end();
    };
    CMultiplayerHandler* handler = m_Shell->GetMultiplayerHandler();
    ASSERT_NE(handler, nullptr);
    ASSERT_TRUE(RunUntil(
        [&] {
            AnswerPopups(*m_Shell, m_Window, m_Start);
            return !present(firstId) && handler->GetWindow() != nullptr && handler->GetWindow()->IsVisible() &&
                   m_Shell->IsPaused();
        },
        PLAY_SECONDS + LOST_SECONDS));
    ASSERT_NO_FATAL_FAILURE(AnswerEveryPopup());
    ASSERT_NO_FATAL_FAILURE(Click(handler->GetWindow()->FindButton("quit_button"), "the lost-player window's AI"));
    ASSERT_TRUE(RunUntil([&] { return state.FindAI(clientCountry.GetIndex()) != nullptr; }, END_SECONDS));
    ASSERT_NE(bert(), nullptr) << "the lost player's record waits for its return";

    CListBox& log = *m_Lobby->GetWindow()->GetWindow()->FindListBox("chatlog");
    const int rowsBefore = log.GetRowCount();
    ASSERT_NO_FATAL_FAILURE(LaunchClient("", "second"));
    const auto joinDialog = [&]() -> COrvDialog* {
        COrvDialog* dialog = m_Shell->FindFrontDialog();
        return dynamic_cast<CMessageDialog*>(dialog) == nullptr ? dialog : nullptr;
    };
    ASSERT_TRUE(RunUntil(
        [&] {
            AnswerPopups(*m_Shell, m_Window, m_Start);
            return joinDialog() != nullptr && joinDialog()->GetWindow() != nullptr;
        },
        JOIN_SECONDS))
        << ClientOutput();
    EXPECT_TRUE(m_Shell->IsSessionLive()) << "the request waits for the host's answer";
    ASSERT_EQ(handler->GetPendingRequests().size(), 1u);
    ASSERT_NO_FATAL_FAILURE(Click(joinDialog()->GetWindow()->GetAgreeButton(), "the join dialog's agree button"));
    ASSERT_TRUE(RunUntil(
        [&] {
            AnswerPopups(*m_Shell, m_Window, m_Start);
            return !m_Shell->IsSessionLive() && m_Lobby->GetWindow()->GetWindow()->IsVisible();
        },
        JOIN_SECONDS))
        << ClientOutput();
    EXPECT_TRUE(handler->GetPendingRequests().empty());
    std::vector<std::string> notices;
    const CListBox::TRows& rows = log.GetOptions();
    for (auto row = rows.begin() + std::min<std::ptrdiff_t>(rowsBefore, std::ssize(rows)); row != rows.end(); ++row)
        if (const CGuiTextBox* text = (*row)->GetWindow()->FindTextBox("messagelogtext"))
            notices.push_back(text->GetShownText());
    ASSERT_EQ(notices.size(), 2u) << "one reopening";
    EXPECT_EQ(notices[0], GetLocalisedText("HOTJOIN_LOBBY_REENTER"));
    EXPECT_EQ(notices[1], GetLocalisedText("WAITING_FOR_PLAYERS"));
    ASSERT_TRUE(RunUntil([&] { return room.GetArrivedCount() >= 3 && room.CanStart() && !room.IsHoldingClock(); },
                         JOIN_SECONDS))
        << ClientOutput();
    ASSERT_NE(bert(), nullptr);
    EXPECT_NE(bert()->GetId(), firstId);
    EXPECT_TRUE(present(bert()->GetId())) << "the record plays from the new machine";
    EXPECT_EQ(bert()->GetCountry(), clientCountry);
    EXPECT_EQ(state.GetHumanPlayers().size(), 2u) << "the player came back, no new one";
    EXPECT_EQ(state.GetController(clientCountry.GetIndex()), CCurrentGameState::CONTROLLER_REMOTE_HUMAN);
    EXPECT_EQ(state.FindAI(clientCountry.GetIndex()), nullptr) << "the computer gave the country back";

    // The host's start, and the Pause key lets the game that the loss
    // paused run again.
    ASSERT_NO_FATAL_FAILURE(AnswerEveryPopup());
    ASSERT_NO_FATAL_FAILURE(Click(m_Lobby->GetWindow()->GetWindow()->FindButton("start_button"), "start_button"));
    ASSERT_TRUE(RunUntil([&] { return m_Shell->IsSessionLive(); }, END_SECONDS));
    m_Start = state.GetDate().GetHours();
    ASSERT_NO_FATAL_FAILURE(AnswerEveryPopup());
    PushKeyPress(m_Window, SDLK_PAUSE, SDL_SCANCODE_PAUSE);
    ASSERT_TRUE(RunUntil([&] { return !m_Shell->IsPaused(); }, END_SECONDS)) << PauseState(*m_Shell, m_HostCommands);
    ASSERT_TRUE(RunUntil(
        [&] {
            AnswerPopups(*m_Shell, m_Window, m_Start);
            return state.GetDate().GetHours() >= m_Start + 12;
        },
        PLAY_SECONDS))
        << "the host's clock stands at " << state.GetDate().ToString();
    ASSERT_NO_FATAL_FAILURE(AnswerEveryPopup());
    PushKeyPress(m_Window, SDLK_PAUSE, SDL_SCANCODE_PAUSE);
    ASSERT_TRUE(RunUntil([&] { return m_Shell->IsPaused(); }, END_SECONDS)) << PauseState(*m_Shell, m_HostCommands);
    ASSERT_NO_FATAL_FAILURE(QuitClient());
    m_Shell->SetHotJoinLobby(nullptr);

    ExpectHoursAlike(12);
    ASSERT_FALSE(m_HostSave.empty());
    EXPECT_TRUE(WithoutPlayer(ReadFile(ClientFile(".sav"))) == WithoutPlayer(m_HostSave))
        << "the machines wrote the same game";
}

// The same game with the chat over the map: a line the joined machine sends
// and one the host's player types, and then the joined machine stopped.
class InGameMultiplayerChat : public InGameMultiplayerWindow
{
protected:
    struct SEntry
    {
        std::string m_Text;
        // The country index of the entry's flag; -1 on an entry without one.
        int m_Country = -1;
    };
    std::vector<SEntry> ChatEntries() const
    {
        std::vector<SEntry> entries;
        for (CStandardlistboxItem* row : m_Shell->GetScreen()->GetChatList()->GetOptions())
        {
            const auto* window = dynamic_cast<CWindow*>(row->GetWindow());
            const CGuiTextBox* text = window != nullptr ? window->FindTextBox("text") : nullptr;
            const CIcon* shield = window != nullptr ? window->FindIcon("shield") : nullptr;
            SEntry entry{text != nullptr ? text->GetShownText() : std::string(), -1};
            if (shield != nullptr)
                entry.m_Country = std::max(shield->GetCountryIndex(), shield->GetObjectParameter());
            entries.push_back(entry);
        }
        return entries;
    }
    // Whether an entry of the text's line shows the country's flag.
    bool ShowsEntry(const std::string& text, const CCountryTag& country) const
    {
        const std::vector<SEntry> entries = ChatEntries();
        return std::any_of(entries.begin(), entries.end(), [&](const SEntry& entry) {
            return entry.m_Country == country.GetIndex() && entry.m_Text.find(text) != std::string::npos;
        });
    }
    std::string DescribeEntries() const
    {
        std::string text;
        for (const SEntry& entry : ChatEntries())
            text += "[" + std::to_string(entry.m_Country) + "] " + entry.m_Text + "\n";
        return text;
    }
    // The line that the joined machine printed for a chat line it received.
    static std::string PrintedChatLine(const std::string& sender, const CCountryTag& country, const std::string& text)
    {
        return "chat: " + sender + " (" + std::to_string(country.GetIndex()) + "): " + text;
    }
    void CompareWithGolden(const std::string& name, SGuiPoint corner, SGuiPoint size, int maxDiffering,
                           int shadeSteps) const
    {
        m_Shell->DrawFrame();
        golden_frame::CompareFramePieceWithGolden(*m_World->Get()->GetGraphics()->GetDevice(),
                                                  KORVANE_MULTIPLAYER_GOLDEN_DIR, name, corner.m_X, corner.m_Y,
                                                  size.m_X, size.m_Y,
                                                  reinterpret_cast<const char*>(glGetString(GL_VERSION)), maxDiffering,
                                                  shadeSteps);
    }
};

// The joined machine's line shows on the host with that machine's flag, and
// the line the host's player types (Enter, the line, Enter) shows on both.
// When the joined machine stops, the host takes its player's country from
// it (the record stays for a return), both machines having hashed every
// hour alike; the lost-player window's "AI" gives the country to the
// computer.
TEST_F(InGameMultiplayerChat, LinesReachBothMachinesAndALostMachinesCountryGoesToTheComputer)
{
    PlayWithClient("--chat 'from bert'");
    if (HasFatalFailure() || IsSkipped())
        return;
    CCurrentGameState& state = CCurrentGameState::Get();
    const CCountryTag clientCountry = CCountryDataBase::GetInstance().GetTag(CLIENT_COUNTRY);
    ASSERT_TRUE(RunUntil(
        [&] {
            AnswerPopups(*m_Shell, m_Window, m_Start);
            return ShowsEntry("from bert", clientCountry);
        },
        PLAY_SECONDS))
        << DescribeEntries() << ClientOutput();
    EXPECT_NE(ClientOutput().find(PrintedChatLine("bert", clientCountry, "from bert")), std::string::npos)
        << ClientOutput();

    // The game stands for the rest; the shell's clock stands too, so that
    // the entries stay until the picture.
    ASSERT_NO_FATAL_FAILURE(AnswerEveryPopup());
    PushKeyPress(m_Window, SDLK_PAUSE, SDL_SCANCODE_PAUSE);
    ASSERT_TRUE(RunUntil([&] { return m_Shell->IsPaused(); }, END_SECONDS)) << PauseState(*m_Shell, m_HostCommands);
    CSteppedClock clock;
    clock.m_Seconds = m_Shell->GetEngineTime();
    const CClock* timer = m_Shell->GetTimer();
    m_Shell->SetTimer(&clock);
    CWindow* chatWindow = m_Shell->GetScreen()->GetChatWindow();
    ASSERT_NE(chatWindow, nullptr);
    PushKeyPress(m_Window, SDLK_RETURN, SDL_SCANCODE_RETURN);
    ASSERT_TRUE(RunUntil([&] { return chatWindow->IsVisible(); }, END_SECONDS));
    CEditBox* edit = chatWindow->FindEditBox("chat_message");
    ASSERT_NE(edit, nullptr);
    PushText(m_Window, "hello bert");
    ASSERT_TRUE(RunUntil([&] { return edit->GetText() == "hello bert"; }, END_SECONDS)) << edit->GetText();
    PushKeyPress(m_Window, SDLK_RETURN, SDL_SCANCODE_RETURN);
    const std::string printed = PrintedChatLine("Host", m_HostCountry, "hello bert");
    ASSERT_TRUE(RunUntil(
        [&] {
            return ShowsEntry("hello bert", m_HostCountry) && ClientOutput().find(printed) != std::string::npos;
        },
        END_SECONDS))
        << DescribeEntries() << ClientOutput();
    EXPECT_EQ(edit->GetText(), "");
    ASSERT_NO_FATAL_FAILURE(Click(chatWindow->FindButton("closebutton"), "the chat's close button"));
    ASSERT_TRUE(RunUntil([&] { return !chatWindow->IsVisible(); }, END_SECONDS));
    // Both entries, from the first one's corner; the map behind the texts
    // shades with the hour the game stood at.
    CListBox* list = m_Shell->GetScreen()->GetChatList();
    ASSERT_EQ(list->GetRowCount(), 2) << DescribeEntries();
    const CGuiTextBox* text = list->GetOptions().front()->GetWindow()->FindTextBox("text");
    ASSERT_NE(text, nullptr);
    const SGuiPoint corner{static_cast<std::int16_t>(text->GetPosition().m_X - CHAT_ENTRY_TEXT_X),
                           static_cast<std::int16_t>(text->GetPosition().m_Y - 4)};
    CompareWithGolden("in_game_mp_chat_list", corner, {420, 40}, 0, MAP_SHADE_STEPS);
    m_Shell->SetTimer(timer);

    // The joined machine stops at the paused hour, without a word: the
    // host lets it go after the network's silence time.
    ASSERT_TRUE(RunUntil([&] { return HasClientCaughtUp(); }, END_SECONDS))
        << "the joined machine's last hour: " << ClientLastHour();
    const int clientId = [&] {
        for (const CHumanPlayer& player : state.GetHumanPlayers())
            if (player.GetCountry() == clientCountry)
                return player.GetId();
        return 0;
    }();
    ASSERT_GT(clientId, 0);
    kill(m_Client->GetPid(), SIGKILL);
    m_Client->Wait();
    CMultiplayerHandler* handler = m_Shell->GetMultiplayerHandler();
    ASSERT_NE(handler, nullptr);
    ASSERT_TRUE(RunUntil(
        [&] {
            return handler->GetWindow() != nullptr && handler->GetWindow()->IsVisible() &&
                   state.GetController(clientCountry.GetIndex()) == CCurrentGameState::CONTROLLER_AI;
        },
        LOST_SECONDS));
    EXPECT_EQ(handler->GetHandedOverCountries(), std::vector<CCountryTag>{clientCountry});
    EXPECT_EQ(state.FindHumanPlayer(clientId).GetCountry(), clientCountry) << "the record waits for a return";
    EXPECT_TRUE(m_Shell->IsPaused());
    CWindow* lost = handler->GetWindow();
    ASSERT_TRUE(RunUntil([&] { return m_Shell->FindFrontDialog() == nullptr; }, END_SECONDS));
    // The window's corner, from its first button's: 10 pixels in and 44 up
    // from the bottom.
    const CGuiObject* first = lost->FindButton("continue_button");
    ASSERT_NE(first, nullptr);
    const SGuiPoint lostCorner{static_cast<std::int16_t>(first->GetPosition().m_X - 10),
                               static_cast<std::int16_t>(first->GetPosition().m_Y - lost->GetSize().m_Y + 44)};
    // The title and the description; the pause's notice with its falling
    // count of seconds stands over the window's lower half.
    CompareWithGolden("in_game_mp_player_lost", lostCorner, {lost->GetSize().m_X, LOST_WINDOW_TEXT_HEIGHT}, 0,
                      MAP_SHADE_STEPS);
    ExpectHoursAlike(12);

    ASSERT_NO_FATAL_FAILURE(Click(lost->FindButton("quit_button"), "the lost-player window's AI button"));
    ASSERT_TRUE(RunUntil([&] { return state.FindAI(clientCountry.GetIndex()) != nullptr; }, END_SECONDS));
    EXPECT_FALSE(lost->IsVisible());
    EXPECT_TRUE(handler->GetHandedOverCountries().empty());
    EXPECT_TRUE(m_Shell->IsPaused()) << "the pause stays";

    // What a computer's script prints on a worker thread reaches the host's
    // console window at the next frame.
    CListBox* console = m_Shell->GetScreen()->GetConsole()->GetOutputList();
    ASSERT_NE(console, nullptr);
    const int consoleRows = console->GetRowCount();
    std::thread worker([] { PrintScriptLine("from a worker of the host"); });
    worker.join();
    ASSERT_TRUE(RunUntil([&] { return console->GetRowCount() == consoleRows + 1; }, END_SECONDS));
    m_Shell->SetHotJoinLobby(nullptr);
}

// The host's player opens every window of the game in turn while the game
// runs, by the window's buttons and keys alone, against the joined headless
// machine: what stands open on one machine changes nothing of the game.
class EveryWindowTwoMachines : public InGameMultiplayerWindow
{
protected:
    // A window the player opens and closes again, and whether it shows.
    struct SGameWindow
    {
        std::string m_Name;
        std::function<void()> m_Open;
        std::function<bool()> m_Shown;
        std::function<void()> m_Close;
    };

    CWindow* TopBar() const { return m_Shell->GetTopBar()->GetWindow(); }
    static bool IsShown(const CWindow* window) { return window != nullptr && window->IsVisible(); }

    // The popup in front answered as the player answers it: by the mouse
    // where the pointer reaches its button, else by Return (a screen opened
    // after the popup stands over it).
    void AnswerFrontPopup()
    {
        const int clicks = m_Clicks;
        const bool pending = m_ClickPending;
        AnswerPopups(*m_Shell, m_Window, m_Start);
        if (!pending && m_Clicks == clicks && m_Shell->FindFrontDialog() != nullptr)
            PushKeyPress(m_Window, SDLK_RETURN, SDL_SCANCODE_RETURN);
    }
    void AnswerAllPopups()
    {
        ASSERT_TRUE(RunUntil(
            [&] {
                AnswerFrontPopup();
                return m_Shell->FindFrontDialog() == nullptr && !m_ClickPending;
            },
            END_SECONDS));
    }

    // The pointer rests on the element and clicks in a frame with no popup
    // in front, which would take the click or the keys.
    void ClickAndRest(const CGuiObject* element, const std::string& what)
    {
        ASSERT_NE(element, nullptr) << what;
        SGuiPoint at;
        for (int tries = 0; tries < POPUP_TRIES && (tries == 0 || m_Shell->FindFrontDialog() != nullptr); ++tries)
        {
            ASSERT_NO_FATAL_FAILURE(AnswerAllPopups());
            at = RestPointerOnButton(m_Window, *m_World->Get()->GetGraphics(), element, [this] { RunFrame(); });
            // An icon reports no drawn size: its middle.
            if (const auto* icon = dynamic_cast<const CIcon*>(element); icon != nullptr && at.m_X == 0)
            {
                at = {static_cast<std::int16_t>(icon->GetPosition().m_X + icon->GetObjectExtent().m_X / 2),
                      static_cast<std::int16_t>(icon->GetPosition().m_Y + icon->GetObjectExtent().m_Y / 2)};
                PushMotion(m_Window, at);
                RunFrame();
            }
        }
        ASSERT_EQ(m_Shell->FindFrontDialog(), nullptr) << "no popup in front of " << what;
        ASSERT_NE(at.m_X, 0) << "the pointer reaches " << what;
        PushClick(m_Window, at);
        RunFrame();
    }
    void PressKey(SDL_Keycode key, SDL_Scancode scancode)
    {
        ASSERT_NO_FATAL_FAILURE(AnswerAllPopups());
        PushKeyPress(m_Window, key, scancode);
        RunFrame();
    }

    SGameWindow BarToggle(const std::string& name, std::function<CWindow*()> bar, const char* button,
                          std::function<bool()> shown)
    {
        const auto press = [this, bar, button] { ClickAndRest(bar()->FindButton(button), button); };
        return {name, press, std::move(shown), press};
    }
    SGameWindow TopBarToggle(const std::string& name, const char* button, std::function<bool()> shown)
    {
        return BarToggle(name, [this] { return TopBar(); }, button, std::move(shown));
    }
    SGameWindow MenuBarToggle(const std::string& name, const char* button, std::function<bool()> shown)
    {
        return BarToggle(name, [this] { return m_Shell->GetScreen()->GetMenuBar(); }, button, std::move(shown));
    }
    SGameWindow CountryScreen(const std::string& name, const char* button, int screen)
    {
        return TopBarToggle(name, button, [this, screen] {
            const CCountryView* view = m_Shell->GetCountryView(screen);
            return view != nullptr && view->IsOpen();
        });
    }
    SGameWindow ByKeys(const std::string& name, SDL_Keycode openKey, SDL_Scancode openCode, std::function<bool()> shown,
                       std::function<void()> close)
    {
        return {name, [this, openKey, openCode] { PressKey(openKey, openCode); }, std::move(shown), std::move(close)};
    }
    void PressEscape() { PressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); }

    // The windows in the order the player opens them: the top bar's
    // country screens, the ledger, the outliner, the message log, the side
    // bars, the menu bar's windows, the go-to box, the menu and the chat.
    std::vector<SGameWindow> Windows()
    {
        CInGameIdler& shell = *m_Shell;
        std::vector<SGameWindow> windows = {
            CountryScreen("production", "topbarbutton_prod", CInGameIdler::PRODUCTION_SCREEN),
            CountryScreen("diplomacy", "topbarbutton_diplo", CInGameIdler::DIPLOMACY_SCREEN),
            CountryScreen("technology", "topbarbutton_tech", CInGameIdler::TECHNOLOGY_SCREEN),
            CountryScreen("politics", "topbarbutton_politics", CInGameIdler::POLITICS_SCREEN),
            CountryScreen("espionage", "topbarbutton_intelligence", CInGameIdler::INTELLIGENCE_SCREEN),
            CountryScreen("theatres", "topbarbutton_theatre", CInGameIdler::THEATRE_SCREEN),
            {"ledger", [this] { ClickAndRest(TopBar()->FindButton("topbarbutton_statistics"), "the ledger's button"); },
             [&shell] { return shell.GetStatisticsLedger() != nullptr; },
             [this, &shell] {
                 ClickAndRest(shell.GetStatisticsLedger()->GetWindow()->FindButton("close_button"),
                              "the ledger's close button");
             }},
        };
        const auto outliner = [this] {
            ClickAndRest(TopBar()->FindIcon("topbar_outlinerbutton"), "the outliner button");
        };
        windows.push_back(
            {"outliner", outliner, [&shell] { return shell.GetTopBar()->GetOutliner()->IsOpen(); }, outliner});
        windows.push_back({"message log",
                           [this, &shell] { ClickAndRest(shell.GetScreen()->GetOpenLogButton(), "the log's button"); },
                           [&shell] { return IsShown(shell.GetScreen()->GetMessageLogWindow()); },
                           [this, &shell] {
                               ClickAndRest(shell.GetScreen()->GetMessageLogWindow()->FindButton("closebutton"),
                                            "the log's close button");
                           }});
        for (int bar = 0; bar < CInGameIdler::SIDE_BAR_COUNT; ++bar)
            windows.push_back(TopBarToggle(CInGameIdler::SIDE_BAR_BUTTONS[bar], CInGameIdler::SIDE_BAR_BUTTONS[bar],
                                           [&shell, bar] { return shell.GetSideBar(bar)->IsOpen(); }));
        windows.push_back(MenuBarToggle("victory conditions", "menubar_goals_button",
                                        [&shell] { return IsShown(shell.GetGoalsWindow()->GetWindow()); }));
        windows.push_back(MenuBarToggle("triggered modifiers", "menubar_modifiers_button",
                                        [&shell] { return IsShown(shell.GetModifiersWindow()->GetWindow()); }));
        windows.push_back(MenuBarToggle("battle plans", "menubar_plans_open",
                                        [&shell] { return shell.GetBattlePlanManager()->IsVisible(); }));
        SGameWindow gotoBox =
            MenuBarToggle("go-to box", "button_goto", [&shell] { return shell.GetGotoBox()->IsVisible(); });
        gotoBox.m_Close = [this] { PressEscape(); };
        windows.push_back(gotoBox);
        // Escape opens the menu with nothing selected.
        windows.push_back(ByKeys(
            "in-game menu", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, [&shell] { return shell.IsMenuOpen(); },
            [this] { PressEscape(); }));
        windows.push_back(ByKeys("chat window", SDLK_RETURN, SDL_SCANCODE_RETURN,
                                 [&shell] { return IsShown(shell.GetScreen()->GetChatWindow()); },
                                 [this, &shell] {
                                     ClickAndRest(shell.GetScreen()->GetChatWindow()->FindButton("closebutton"),
                                                  "the chat's close button");
                                 }));
        return windows;
    }

    // Runs frames until the window shows or not, as wanted: a bar slides in
    // and out over some frames.
    bool SettlesTo(const SGameWindow& window, bool shown)
    {
        for (int frame = 0; frame < SETTLE_FRAMES && window.m_Shown() != shown; ++frame)
            RunFrame();
        return window.m_Shown() == shown;
    }

    // The window opened, left standing the hours while the game runs and
    // the popups are answered, and closed again. A window the settings keep
    // open is closed first.
    void Visit(const SGameWindow& window)
    {
        SCOPED_TRACE(window.m_Name);
        CCurrentGameState& state = CCurrentGameState::Get();
        // The outliner comes back a frame after a full-screen window went.
        RunFrame();
        if (window.m_Shown())
        {
            ASSERT_NO_FATAL_FAILURE(window.m_Close());
            ASSERT_TRUE(SettlesTo(window, false)) << "closed before";
        }
        ASSERT_NO_FATAL_FAILURE(window.m_Open());
        ASSERT_TRUE(SettlesTo(window, true)) << "opened";
        const std::int32_t opened = state.GetDate().GetHours();
        int framesHidden = 0;
        ASSERT_NO_FATAL_FAILURE(PlayOnTo(opened + WINDOW_HOURS, [&] { framesHidden += window.m_Shown() ? 0 : 1; }));
        EXPECT_EQ(framesHidden, 0) << "the window stood open while the game ran";
        ASSERT_NO_FATAL_FAILURE(window.m_Close());
        EXPECT_TRUE(SettlesTo(window, false)) << "closed again";
    }

    // The machines parted: the host found the joined machine's hash of an
    // hour other than its own.
    std::string Parting() const
    {
        const std::vector<SDesync>& desyncs = CCurrentGameState::Get().GetStepWatch().GetDesyncs();
        if (desyncs.empty())
            return {};
        const SDesync& first = desyncs.front();
        return "the machines parted " + std::to_string(first.m_Hour - m_Start) + " hours after the start (the " +
               "client's " + FormatHash(first.m_Hash) + ", the host's " + FormatHash(first.m_KeepersHash) + ")";
    }
    // The game runs on to the hour, the popups answered, each frame seen by
    // the watcher; it stops at once where the machines part.
    void PlayOnTo(std::int32_t hour, const std::function<void()>& watch)
    {
        const CCurrentGameState& state = CCurrentGameState::Get();
        ASSERT_TRUE(RunUntil(
            [&] {
                watch();
                AnswerFrontPopup();
                return state.GetDate().GetHours() >= hour || !Parting().empty();
            },
            PLAY_SECONDS))
            << "the host's clock stands at " << state.GetDate().ToString();
        ASSERT_EQ(Parting(), "");
    }

    // The hours each window stands open, and the frames a window may take
    // to come or go.
    static constexpr int WINDOW_HOURS = 10;
    static constexpr int SETTLE_FRAMES = 30;
    // The tries at a frame where no popup came up meanwhile.
    static constexpr int POPUP_TRIES = 5;
};

// Ten days of the host opening each window in turn: both machines hash every
// hour alike and write the same game.
TEST_F(EveryWindowTwoMachines, TheHostWithEveryWindowOpenedInTurnStaysInStepWithAHeadlessMachine)
{
    PlayWithClient("");
    if (HasFatalFailure() || IsSkipped())
        return;
    const std::vector<SGameWindow> windows = Windows();
    ASSERT_LE(static_cast<int>(windows.size()) * WINDOW_HOURS, EVERY_WINDOW_DAYS * 24)
        << "every window stands within the days";
    // A window that fails leaves the next ones to their own checks, but
    // machines that parted play no more.
    for (const SGameWindow& window : windows)
    {
        Visit(window);
        ASSERT_EQ(Parting(), "");
    }
    ASSERT_NO_FATAL_FAILURE(PlayOnTo(m_Start + EVERY_WINDOW_DAYS * 24, [] {}));
    ASSERT_NO_FATAL_FAILURE(AnswerAllPopups());
    PushKeyPress(m_Window, SDLK_PAUSE, SDL_SCANCODE_PAUSE);
    ASSERT_TRUE(RunUntil([&] { return m_Shell->IsPaused(); }, END_SECONDS)) << PauseState(*m_Shell, m_HostCommands);
    ASSERT_NO_FATAL_FAILURE(QuitClient());
    m_Shell->SetHotJoinLobby(nullptr);

    ExpectHoursAlike(static_cast<std::size_t>(EVERY_WINDOW_DAYS * 24));
    ASSERT_FALSE(m_HostSave.empty());
    EXPECT_TRUE(WithoutPlayer(ReadFile(ClientFile(".sav"))) == WithoutPlayer(m_HostSave))
        << "the machines wrote the same game";
}
} // namespace
