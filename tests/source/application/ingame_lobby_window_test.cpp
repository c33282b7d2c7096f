// The in-game lobby of a hosted multiplayer game in a real window on the tiny
// world: the front end's launch enters the game on the lobby, whose rows,
// chat line, kick button and start button the player works with the mouse
// and the keyboard. Needs a display (the CTest entry runs it under Xvfb) and
// skips without one.

#include "application/in_game_idler.h"
#include "application/in_game_lobby.h"
#include "application/ingame_lobby_window.h"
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
#include "gamestate/human_player.h"
#include "gamestate/new_game.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "gui/button.h"
#include "gui/edit_box.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/window.h"
#include "lobby/channel_chat.h"
#include "gui/chat_window.h"
#include "net/network_settings.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "platform/sdl_window.h"
#include "support/free_port.h"
#include "support/golden_frame.h"
#include "support/pushed_mouse.h"
#include "support/tiny_world_application.h"
#include "text/localised_text.h"
#include "worldgen/chat_writer.h"
#include "worldgen/menu_bar_writer.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int STEP_SECONDS = 60;
// A player of the setup whose machine never comes: the host kicks it.
constexpr int ABSENT_MACHINE = 41;
// The chat window's edit line and margin along its bottom, left out of its
// golden; the shade steps of its translucent panel over the map.
constexpr int CHAT_EDIT_HEIGHT = 44;
constexpr int CHAT_SHADE_STEPS = 4;
constexpr std::int16_t CHAT_INSET = 10;
constexpr int CHAT_GAP = 8;

class IngameLobbyWindow : public ::testing::Test
{
protected:
    void TearDown() override
    {
        SetMultiplayerMode(SETUP_SINGLE_PLAYER);
        SNetworkSettings::Get() = m_SavedSettings;
    }

    bool RunUntil(const std::function<bool()>& done, int seconds = STEP_SECONDS) const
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

    // The program on the tiny world in its window, and its game launched;
    // null without a display.
    CInGameIdler* LaunchInWorld(const char* user)
    {
        m_World = std::make_unique<CTinyWorldApplication>(user, SCREEN_WIDTH, SCREEN_HEIGHT, true, SFirstGameOptions());
        return m_World->GetProblem().empty() && m_World->Get() != nullptr ? LaunchHostedGame() : nullptr;
    }

    // The host's game of two players, launched through the front end.
    CInGameIdler* LaunchHostedGame()
    {
        COrvApplication& app = *m_World->Get();
        auto* frontEnd = dynamic_cast<CFrontEnd*>(app.GetCurrentIdler());
        if (frontEnd == nullptr)
            return nullptr;
        const int port = FindFreeUdpPort();
        SNetworkSettings::Get().m_LargeFileTcpPort = 0;
        CVersion version(COrvApplication::VERSION_TEXT);
        CreateDataChecksum(version, app.GetClock(), nullptr);
        frontEnd->ReplaceSession(std::make_unique<CSession>(
            "HostSession", "127.0.0.1", CSessionConfiguration::MODE_HOST, static_cast<std::uint16_t>(port),
            CSession::INITIAL_PEER_LIMIT, 0, 0, version));
        CSession& session = *app.GetSession();
        CIdRegistry& registry = CIdRegistry::GetInstance();
        registry.SetMachineId(std::max<std::uint32_t>(registry.GetCounter(), 1),
                              static_cast<std::uint16_t>(session.GetMachineId()));
        SetMultiplayerMode(SETUP_HOST);
        frontEnd->SetMultiplayer(true);
        if (!StartNewGame(nullptr))
            return nullptr;
        const CCountryDataBase& countries = CCountryDataBase::GetInstance();
        session.PostCommand(std::make_unique<CAddPlayer>("Absent", ABSENT_MACHINE, true, false));
        session.PostCommand(std::make_unique<CSetCountryControllerCommand>(countries.GetTag("ENG"), CCountryTag(),
                                                                           ABSENT_MACHINE));
        session.PostCommand(std::make_unique<CAddPlayer>("Host", session.GetMachineId(), true, false));
        session.PostCommand(std::make_unique<CSetCountryControllerCommand>(countries.GetTag("GER"), CCountryTag(),
                                                                           session.GetMachineId()));
        frontEnd->LobbyStartGame();
        CInGameIdler* shell = nullptr;
        RunUntil([&] { return (shell = dynamic_cast<CInGameIdler*>(app.GetCurrentIdler())) != nullptr; });
        return shell;
    }

    SDL_Window* Window() const { return dynamic_cast<CSdlWindow*>(m_World->Get()->GetWindow())->GetSdlWindow(); }
    SGuiPoint PointOn(const CGuiObject* element) const
    {
        return FindPointOnButton(*m_World->Get()->GetGraphics(), element);
    }
    static std::vector<std::string> RowTexts(CListBox& list, const char* element)
    {
        std::vector<std::string> texts;
        for (CStandardlistboxItem* row : list.GetOptions())
            if (const CGuiTextBox* box = row->GetWindow() != nullptr ? row->GetWindow()->FindTextBox(element) : nullptr)
                texts.push_back(box->GetShownText());
        return texts;
    }
    // The lobby's upper part of the height: the title, the rows and the
    // newest chat lines (the shell's pause notice, the caret and the map that
    // shows through the panel's lower part change with the clock).
    void CompareLobby(const CWindow& lobby, const std::string& name, int shownHeight) const
    {
        ASSERT_TRUE(dynamic_cast<CInGameIdler*>(m_World->Get()->GetCurrentIdler())->DrawFrame());
        std::vector<std::uint8_t> pixels;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(m_World->Get()->GetGraphics()->GetDevice()->ReadFrame(pixels, width, height));
        // The window stands centred on the screen.
        const SGuiPoint size{lobby.GetSize().m_X, static_cast<std::int16_t>(shownHeight)};
        const SGuiPoint at{static_cast<std::int16_t>((width - size.m_X) / 2),
                           static_cast<std::int16_t>((height - lobby.GetSize().m_Y) / 2)};
        ASSERT_TRUE(at.m_X >= 0 && at.m_Y >= 0 && at.m_X + size.m_X <= width && at.m_Y + size.m_Y <= height);
        golden_frame::CompareWithGolden(KORVANE_LOBBY_GOLDEN_DIR, name,
                                        golden_frame::Crop(pixels, width, at.m_X, at.m_Y, size.m_X, size.m_Y),
                                        size.m_X, size.m_Y, reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    }

    // The chat window's channels and lines, above its edit line (whose caret
    // blinks with the clock).
    void CompareWithChatGolden(const CWindow& chat, const std::string& name) const
    {
        ASSERT_TRUE(dynamic_cast<CInGameIdler*>(m_World->Get()->GetCurrentIdler())->DrawFrame());
        std::vector<std::uint8_t> pixels;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(m_World->Get()->GetGraphics()->GetDevice()->ReadFrame(pixels, width, height));
        // The window stands at the lower left, above the menu bar.
        const SGuiPoint at{CHAT_INSET, static_cast<std::int16_t>(height - MENU_BAR_HEIGHT - CHAT_GAP - chat.GetSize().m_Y)};
        const SGuiPoint size{chat.GetSize().m_X, static_cast<std::int16_t>(chat.GetSize().m_Y - CHAT_EDIT_HEIGHT)};
        ASSERT_TRUE(at.m_X >= 0 && at.m_Y >= 0 && at.m_X + size.m_X <= width && at.m_Y + size.m_Y <= height);
        golden_frame::CompareWithGolden(KORVANE_LOBBY_GOLDEN_DIR, name,
                                        golden_frame::Crop(pixels, width, at.m_X, at.m_Y, size.m_X, size.m_Y),
                                        size.m_X, size.m_Y, reinterpret_cast<const char*>(glGetString(GL_VERSION)), 0,
                                        CHAT_SHADE_STEPS);
    }

    // The typed line's row shows the host's flag before its text (a golden
    // strip of the row), the chat's own lines none, the host's user row the
    // host's flag; the row hook shows the
    // flag of the player of the key only: a key of nobody, and the chat's
    // own -1 though a record whose machine went holds it, hide the flag.
    void ExpectLinesShowTheirSpeakersFlags(CInGameIdler& shell, const CChatWindow& chat) const
    {
        CListBox* list = chat.GetWindow()->FindListBox("chat");
        ASSERT_NE(list, nullptr);
        // The error line is the last: the rows after its first are the
        // rows it wraps onto.
        CWindow* spoken = nullptr;
        std::vector<CWindow*> own;
        bool afterError = false;
        for (CStandardlistboxItem* row : list->GetOptions())
        {
            const std::string text = row->GetWindow()->FindTextBox(CChatWindow::LINE_TEXT)->GetShownText();
            afterError = afterError || text.find("No such command") != std::string::npos;
            if (text.find("hello all") != std::string::npos)
                spoken = row->GetWindow();
            else if (afterError || text.find("joined the channel") != std::string::npos)
                own.push_back(row->GetWindow());
        }
        ASSERT_NE(spoken, nullptr);
        ASSERT_GE(own.size(), 2u) << "the join notice and the error line";
        const auto flagOf = [](CWindow& row) { return row.FindIcon("country_icon"); };
        const CCountryDataBase& countries = CCountryDataBase::GetInstance();
        ASSERT_NE(flagOf(*spoken), nullptr);
        EXPECT_TRUE(flagOf(*spoken)->IsVisible());
        EXPECT_EQ(flagOf(*spoken)->GetCountryIndex(), countries.GetTag("GER").GetIndex());
        for (CWindow* row : own)
            EXPECT_FALSE(flagOf(*row)->IsVisible()) << row->FindTextBox(CChatWindow::LINE_TEXT)->GetShownText();
        CListBox* users = chat.GetWindow()->FindListBox("users");
        ASSERT_NE(users, nullptr);
        ASSERT_EQ(users->GetRowCount(), 1);
        CWindow& host = *users->GetOptions().front()->GetWindow();
        ASSERT_NE(flagOf(host), nullptr);
        EXPECT_TRUE(flagOf(host)->IsVisible()) << "the user row shows the user's flag as well";
        EXPECT_EQ(flagOf(host)->GetCountryIndex(), countries.GetTag("GER").GetIndex());
        ASSERT_TRUE(shell.DrawFrame());
        // The row's text stands past the flag, at the row's top.
        const SGuiPoint at = spoken->FindTextBox(CChatWindow::LINE_TEXT)->GetPosition();
        golden_frame::CompareFramePieceWithGolden(*m_World->Get()->GetGraphics()->GetDevice(), KORVANE_LOBBY_GOLDEN_DIR,
                                                  "chat_window_line_flag", at.m_X - CHAT_LINE_TEXT_X, at.m_Y,
                                                  spoken->GetSize().m_X, spoken->GetSize().m_Y,
                                                  reinterpret_cast<const char*>(glGetString(GL_VERSION)), 0,
                                                  CHAT_SHADE_STEPS);

        std::vector<CHumanPlayer>& players = CCurrentGameState::Get().GetHumanPlayers();
        CHumanPlayer gone("Gone", CHumanPlayer::NO_PLAYER, false);
        gone.SetCountry(countries.GetTag("ENG"));
        players.push_back(gone);
        const struct
        {
            int m_Key;
            const char* m_Shows;
        } keys[] = {{ABSENT_MACHINE, "ENG"}, {77, nullptr}, {CHumanPlayer::NO_PLAYER, nullptr},
                    {shell.GetSession()->GetMachineId(), "GER"}};
        for (const auto& key : keys)
        {
            shell.SetChatLineIcon(*spoken, key.m_Key);
            EXPECT_EQ(flagOf(*spoken)->IsVisible(), key.m_Shows != nullptr) << key.m_Key;
            if (key.m_Shows != nullptr)
                EXPECT_EQ(flagOf(*spoken)->GetCountryIndex(), countries.GetTag(key.m_Shows).GetIndex()) << key.m_Key;
        }
        players.pop_back();
    }

    SNetworkSettings m_SavedSettings = SNetworkSettings::Get();
    std::unique_ptr<CTinyWorldApplication> m_World;
};

// The host waits for the absent player, kicks it with its row's button,
// chats a line typed on the keyboard and starts the game with the mouse.
TEST_F(IngameLobbyWindow, TheHostKicksChatsAndStartsWithTheMouseAndKeys)
{
    CInGameIdler* shell = LaunchInWorld("ingame_lobby_user");
    ASSERT_TRUE(m_World->GetProblem().empty()) << m_World->GetProblem();
    if (m_World->Get() == nullptr)
        GTEST_SKIP() << m_World->GetSkipReason();
    ASSERT_NE(shell, nullptr);
    auto* lobby = dynamic_cast<CInGameLobby*>(shell->GetHotJoinLobby());
    ASSERT_NE(lobby, nullptr) << "a multiplayer game enters on its lobby";
    ASSERT_NE(lobby->GetWindow(), nullptr);
    CWindow& window = *lobby->GetWindow()->GetWindow();
    CListBox& players = *window.FindListBox("multiplayer_list");
    CListBox& chat = *window.FindListBox("chatlog");
    auto* start = dynamic_cast<CButton*>(window.FindButton("start_button"));
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(RunUntil([&] { return lobby->GetRoom().GetMissing().size() == 1; }));
    m_World->RunFrames(2);
    EXPECT_TRUE(window.IsVisible());
    EXPECT_FALSE(shell->IsSessionLive()) << "the clock stands in the lobby";
    EXPECT_EQ(start->GetState(), 3) << "no start while a player is missing";
    ASSERT_EQ(players.GetRowCount(), 2);
    // Only the other player's row shows a kick button on the host.
    std::vector<bool> kicks;
    CButton* kick = nullptr;
    for (CStandardlistboxItem* row : players.GetOptions())
    {
        auto* button = dynamic_cast<CButton*>(row->GetWindow()->FindButton("button_kick"));
        kicks.push_back(button->IsVisible());
        if (button->IsVisible())
            kick = button;
    }
    EXPECT_EQ(std::count(kicks.begin(), kicks.end(), true), 1);
    CompareLobby(window, "ingame_lobby_waiting", 140);

    // A click on the start while disabled starts nothing.
    PushClick(Window(), PointOn(start));
    m_World->RunFrames(3);
    EXPECT_FALSE(shell->IsSessionLive());

    ASSERT_NE(kick, nullptr);
    PushClick(Window(), PointOn(kick));
    ASSERT_TRUE(RunUntil([&] { return players.GetRowCount() == 1 && start->GetState() == 0; }));
    EXPECT_TRUE(CCurrentGameState::Get().FindHumanPlayer(ABSENT_MACHINE).IsNull());

    // A line of blanks stays in the box unsent; a typed line is sent.
    CEditBox* edit = window.FindEditBox("lobby_chat_edit");
    ASSERT_NE(edit, nullptr);
    PushClick(Window(), PointOn(edit));
    m_World->RunFrames(2);
    const int rowsBefore = chat.GetRowCount();
    PushText(Window(), "  ");
    PushKeyPress(Window(), SDLK_RETURN, SDL_SCANCODE_RETURN);
    m_World->RunFrames(4);
    EXPECT_EQ(edit->GetText(), "  ");
    EXPECT_EQ(chat.GetRowCount(), rowsBefore);
    PushText(Window(), "ready");
    PushKeyPress(Window(), SDLK_RETURN, SDL_SCANCODE_RETURN);
    ASSERT_TRUE(RunUntil([&] { return chat.GetRowCount() > rowsBefore; }));
    EXPECT_TRUE(edit->GetText().empty());
    std::string lines;
    for (const std::string& line : RowTexts(chat, "messagelogtext"))
        lines += line + "\n";
    EXPECT_NE(lines.find("ready"), std::string::npos) << lines;
    CompareLobby(window, "ingame_lobby_ready", 96);

    // A player's click: the pointer comes to rest, the press and the release
    // come frames apart; the lobby's frames in between keep the press.
    const SGuiPoint onStart = PointOn(start);
    PushMotion(Window(), onStart);
    m_World->RunFrames(5);
    PushButton(Window(), SDL_MOUSEBUTTONDOWN, onStart);
    m_World->RunFrames(5);
    EXPECT_FALSE(shell->IsSessionLive());
    PushButton(Window(), SDL_MOUSEBUTTONUP, onStart);
    ASSERT_TRUE(RunUntil([&] { return shell->IsSessionLive(); }));
    m_World->RunFrames(1);
    EXPECT_FALSE(window.IsVisible()) << "the lobby goes once the game runs";

    // A player on the way back: the host reopens the lobby on every
    // machine, the game halts with the notices, and the host starts again.
    const int rowsBeforeReopen = chat.GetRowCount();
    shell->GetSession()->PostCommand(std::make_unique<CReopenLobby>());
    ASSERT_TRUE(RunUntil([&] { return window.IsVisible() && !shell->IsSessionLive(); }));
    std::string notices;
    for (const std::string& line : RowTexts(chat, "messagelogtext"))
        notices += line + "\n";
    EXPECT_GE(chat.GetRowCount(), rowsBeforeReopen + 2);
    EXPECT_NE(notices.find(GetLocalisedText("HOTJOIN_LOBBY_REENTER")), std::string::npos) << notices;
    EXPECT_NE(notices.find(GetLocalisedText("WAITING_FOR_PLAYERS")), std::string::npos) << notices;
    ASSERT_TRUE(RunUntil([&] { return start->GetState() == 0; }));
    PushClick(Window(), PointOn(start));
    ASSERT_TRUE(RunUntil([&] { return shell->IsSessionLive(); }));

    // Reopened once more: the lobby's Back leaves the game for the front end.
    shell->GetSession()->PostCommand(std::make_unique<CReopenLobby>());
    ASSERT_TRUE(RunUntil([&] { return window.IsVisible() && !shell->IsSessionLive(); }));
    PushClick(Window(), PointOn(window.FindButton("back_button")));
    ASSERT_TRUE(RunUntil([&] { return dynamic_cast<CFrontEnd*>(m_World->Get()->GetCurrentIdler()) != nullptr; }))
        << "Back returns to the front end, the program running on";
}
// The game's chat window over the lobby, worked as its player works it: the
// inbox button opens it, typed lines and slash commands go out and come
// back as the chat's commands, a channel made is selected and its row's
// select button shows it current, a row's select button goes back to the
// general channel, and Escape collapses the window.
TEST_F(IngameLobbyWindow, TheChatWindowSendsLinesAndCommandsAndFollowsItsKeys)
{
    CInGameIdler* shell = LaunchInWorld("ingame_chat_user");
    ASSERT_TRUE(m_World->GetProblem().empty()) << m_World->GetProblem();
    if (m_World->Get() == nullptr)
        GTEST_SKIP() << m_World->GetSkipReason();
    ASSERT_NE(shell, nullptr);
    CChannelChat* chat = shell->GetLobbyChat();
    CChatWindow* chatWindow = shell->GetChatWindow();
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(chatWindow, nullptr) << "a multiplayer game with a screen has the chat's window";
    ASSERT_NE(chatWindow->GetWindow(), nullptr);
    ASSERT_NE(chatWindow->GetInbox(), nullptr);
    chat->SetTimeStamp([] { return std::string("[12:00]"); });
    ASSERT_TRUE(RunUntil([&] {
        return chat->IsSynchronised() && chat->GetOwnId() != -1 &&
               chat->GetChannel(CChannelChat::GENERAL_CHANNEL).HasMember(chat->GetOwnId());
    }));
    EXPECT_FALSE(chatWindow->IsExpanded()) << "the chat starts collapsed";
    EXPECT_TRUE(chatWindow->GetInbox()->IsVisible());

    PushClick(Window(), PointOn(chatWindow->GetInbox()->FindButton("open")));
    ASSERT_TRUE(RunUntil([&] { return chatWindow->IsExpanded(); }));
    EXPECT_FALSE(chatWindow->GetInbox()->IsVisible());
    CEditBox* input = chatWindow->GetWindow()->FindEditBox("chat_input");
    ASSERT_NE(input, nullptr);
    const auto shown = [&] {
        std::string text;
        for (const std::string& line : chatWindow->GetShownLines())
            text += line + "\n";
        return text;
    };
    // The opened chat holds the keyboard: each line as typed and what the
    // window then shows of it.
    const struct
    {
        const char* m_Typed;
        const char* m_Shown;
    } lines[] = {
        {"hello all", "hello all"},
        {"/me waves", "Host waves"},
        {"/roll 2", "rolls a 2-sided die: "},
        {"/n", "No such command"},
    };
    for (const auto& line : lines)
    {
        PushText(Window(), line.m_Typed);
        ASSERT_TRUE(RunUntil([&] { return input->GetText() == line.m_Typed; }))
            << line.m_Typed << ": the line holds '" << input->GetText() << "'";
        PushKeyPress(Window(), SDLK_RETURN, SDL_SCANCODE_RETURN);
        EXPECT_TRUE(RunUntil([&] { return shown().find(line.m_Shown) != std::string::npos; }))
            << line.m_Typed << " shows\n" << shown();
        EXPECT_TRUE(input->GetText().empty()) << line.m_Typed;
    }
    ExpectLinesShowTheirSpeakersFlags(*shell, *chatWindow);

    // A channel of one's own becomes current; the general channel's row
    // brings that channel back.
    PushText(Window(), "/create Staff");
    ASSERT_TRUE(RunUntil([&] { return input->GetText() == "/create Staff"; }));
    PushKeyPress(Window(), SDLK_RETURN, SDL_SCANCODE_RETURN);
    ASSERT_TRUE(RunUntil([&] { return chatWindow->GetChannelRows().size() == 3; }))
        << chatWindow->GetChannelRows().size() << " channel rows";
    const int staff = chatWindow->GetChannelRows().back();
    EXPECT_EQ(chat->GetCurrentChannelId(), staff);
    EXPECT_EQ(chatWindow->GetSelectFrame(staff), CChatWindow::SELECT_CURRENT_FRAME);
    EXPECT_EQ(chatWindow->GetUserRows(), std::vector<int>{chat->GetOwnId()});
    m_World->RunFrames(2);
    CompareWithChatGolden(*chatWindow->GetWindow(), "chat_window_own_channel");
    CListBox* channels = chatWindow->GetWindow()->FindListBox("channels");
    ASSERT_NE(channels, nullptr);
    PushClick(Window(), PointOn(channels->GetOptions().front()->GetWindow()->FindButton("select")));
    ASSERT_TRUE(RunUntil([&] { return chat->GetCurrentChannelId() == CChannelChat::GENERAL_CHANNEL; }));
    EXPECT_TRUE(RunUntil(
        [&] { return chatWindow->GetSelectFrame(CChannelChat::GENERAL_CHANNEL) == CChatWindow::SELECT_CURRENT_FRAME; }));
    EXPECT_NE(shown().find("hello all"), std::string::npos) << shown();

    // Escape collapses the window; its inbox button opens it again.
    PushKeyPress(Window(), SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(RunUntil([&] { return !chatWindow->IsExpanded(); }));
    EXPECT_TRUE(chatWindow->GetInbox()->IsVisible());
    EXPECT_FALSE(shell->IsMenuOpen()) << "the chat took the Escape";
    PushClick(Window(), PointOn(chatWindow->GetInbox()->FindButton("open")));
    ASSERT_TRUE(RunUntil([&] { return chatWindow->IsExpanded(); }));

    // Tab opens the collapsed chat, though the lobby's chat line stands
    // visible as a tab stop of the GUI's; opened, Tab completes a name.
    PushKeyPress(Window(), SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(RunUntil([&] { return !chatWindow->IsExpanded(); }));
    auto* lobby = dynamic_cast<CInGameLobby*>(shell->GetHotJoinLobby());
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(lobby->GetWindow()->GetWindow()->IsVisible());
    PushKeyPress(Window(), SDLK_TAB, SDL_SCANCODE_TAB);
    ASSERT_TRUE(RunUntil([&] { return chatWindow->IsExpanded(); })) << "the Tab reached the chat";
    PushText(Window(), "Ho");
    ASSERT_TRUE(RunUntil([&] { return input->GetText() == "Ho"; })) << input->GetText();
    PushKeyPress(Window(), SDLK_TAB, SDL_SCANCODE_TAB);
    EXPECT_TRUE(RunUntil([&] { return input->GetText() == "Host "; })) << input->GetText();
}
} // namespace
