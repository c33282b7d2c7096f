// The chat of a running game in a real window on the tiny generated world:
// lines over the map ("chat_list") as they arrive through the session,
// wrapped, filtered for the local player, fading with the shell's clock and
// logged as chat messages; in a multiplayer game Enter opens the menu bar's
// chat window, a typed line goes out on Enter and shows, and the close
// button closes it. Needs a display (the CTest entry runs it under Xvfb) and
// skips without one.

#include "application/in_game_idler.h"
#include "application/in_game_screen.h"
#include "application/message_log.h"
#include "commands/chat_buffer.h"
#include "commands/chat_command.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gui/button.h"
#include "gui/chat_log_rows.h"
#include "gui/chat_message.h"
#include "gui/edit_box.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/window.h"
#include "net/session.h"
#include "support/in_game_window_suite.h"
#include "support/pushed_mouse.h"
#include "support/stepped_clock.h"
#include "worldgen/multiplayer_window_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class ChatWindow : public TInGameWindowSuite<ChatWindow>
{
public:
    static constexpr const char* USER_FOLDER = "chat_window_user";
    static constexpr bool READ_TEXTS = false;

protected:
    void SetUp() override
    {
        TInGameWindowSuite::SetUp();
        if (!IsReady())
            return;
        PauseGame();
        m_List = m_InGame->GetScreen()->GetChatList();
        ASSERT_NE(m_List, nullptr);
        m_List->DeleteAllRows();
    }
    void TearDown() override
    {
        if (m_InGame != nullptr)
        {
            m_InGame->SetTimer(nullptr);
            m_InGame->SetMultiplayer(false);
        }
    }
    static std::unique_ptr<CCountryChatMessage> Line(const std::string& text, const std::string& sender,
                                                      std::vector<std::string> recipients = {})
    {
        const bool everyone = recipients.empty();
        return std::make_unique<CCountryChatMessage>(text, std::move(recipients), sender, everyone, 1, "Country");
    }
    std::vector<std::string> RowTypes() const
    {
        std::vector<std::string> types;
        for (CStandardlistboxItem* row : m_List->GetOptions())
        {
            const CWindow* window = dynamic_cast<CWindow*>(row->GetWindow());
            types.push_back(window != nullptr && window->FindIcon("shield") != nullptr ? "first" : "further");
        }
        return types;
    }
    static std::string LocalName() { return CCurrentGameState::Get().GetLocalHumanPlayer().GetName(); }

    CListBox* m_List = nullptr;
};
} // namespace

// A line through the session shows with the flag on its first entry; a
// line that wraps into three gives one first and two further entries; a
// line for others leaves no trace; each shown line is a chat message of
// the log.
TEST_F(ChatWindow, LinesArriveWrappedAndFilteredForThisPlayer)
{
    CChatBuffer* buffer = m_InGame->GetChatBuffer();
    ASSERT_NE(buffer, nullptr);
    const std::size_t logged = m_InGame->GetMessageLog()->GetMessages().size();
    m_InGame->GetSession()->PostCommand(std::make_unique<CChatCommand>(Line("hello", LocalName()), *buffer));
    RunFrames(3);
    EXPECT_EQ(RowTypes(), (std::vector<std::string>{"first"}));
    EXPECT_EQ(m_InGame->GetMessageLog()->GetMessages().size(), logged + 1);

    std::string text = "word";
    const SChatLogRows rows{"chat_entry", "text"};
    const auto lines = [&] {
        return LayOutChatLogText(*m_InGame->GetGui(), m_InGame->GetRootWindow(), rows, Line(text, LocalName())->GetText())
            .size();
    };
    for (int words = 0; words < 200 && lines() < 3; ++words)
        text += " word";
    ASSERT_EQ(lines(), 3u);
    m_List->DeleteAllRows();
    m_InGame->OnChatMessage(*Line(text, LocalName()));
    EXPECT_EQ(RowTypes(), (std::vector<std::string>{"first", "further", "further"}));

    m_List->DeleteAllRows();
    m_InGame->OnChatMessage(*Line("not for you", "Other", {"Somebody"}));
    m_InGame->OnChatMessage(*Line("for you", "Other", {"Somebody", LocalName()}));
    EXPECT_EQ(m_List->GetRowCount(), 1);
}

// Entries leave one a frame above ten, the oldest first; one alone leaves in
// the first frame eleven whole seconds after it came.
TEST_F(ChatWindow, EntriesFadeOneByOne)
{
    CSteppedClock clock;
    clock.m_Seconds = 100.0;
    m_InGame->SetTimer(&clock);
    RunFrames(1);
    for (int line = 0; line < 12; ++line)
        m_InGame->OnChatMessage(*Line("line " + std::to_string(line), LocalName()));
    ASSERT_EQ(m_List->GetRowCount(), 12);
    RunFrames(2);
    EXPECT_EQ(m_List->GetRowCount(), 10);

    m_List->DeleteAllRows();
    RunFrames(1);
    m_InGame->OnChatMessage(*Line("alone", LocalName()));
    clock.m_Seconds = 110.9;
    RunFrames(1);
    EXPECT_EQ(m_List->GetRowCount(), 1) << "ten whole seconds";
    clock.m_Seconds = 111.0;
    RunFrames(1);
    EXPECT_EQ(m_List->GetRowCount(), 0);
}

// In a multiplayer game Enter opens the chat window with the keyboard in
// its line; blanks are not sent, a line is, and shows; the close button
// closes the window.
TEST_F(ChatWindow, EnterOpensTheChatAndSendsALine)
{
    m_InGame->SetMultiplayer(true);
    CWindow* chat = m_InGame->GetScreen()->GetChatWindow();
    ASSERT_NE(chat, nullptr);
    ASSERT_FALSE(chat->IsVisible());
    PushKeyPress(GetSdlWindow(), SDLK_RETURN, SDL_SCANCODE_RETURN);
    RunFrames(2);
    ASSERT_TRUE(chat->IsVisible());
    CEditBox* edit = chat->FindEditBox("chat_message");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(m_InGame->GetGui()->GetFocus(), edit);

    PushText(GetSdlWindow(), "   ");
    RunFrames(1);
    ASSERT_EQ(edit->GetText(), "   ");
    PushKeyPress(GetSdlWindow(), SDLK_RETURN, SDL_SCANCODE_RETURN);
    RunFrames(3);
    EXPECT_EQ(m_List->GetRowCount(), 0);
    EXPECT_EQ(edit->GetText(), "   ") << "blanks stay in the box";

    edit->SetText(std::string());
    PushText(GetSdlWindow(), "hello");
    RunFrames(1);
    PushKeyPress(GetSdlWindow(), SDLK_RETURN, SDL_SCANCODE_RETURN);
    RunFrames(3);
    EXPECT_EQ(edit->GetText(), "");
    EXPECT_EQ(RowTypes(), (std::vector<std::string>{"first"}));
    // The entry's corner: its text stands an indent in and 4 pixels down.
    const CGuiTextBox* text = m_List->GetOptions().front()->GetWindow()->FindTextBox("text");
    ASSERT_NE(text, nullptr);
    const SGuiPoint corner{static_cast<std::int16_t>(text->GetPosition().m_X - CHAT_ENTRY_TEXT_X),
                           static_cast<std::int16_t>(text->GetPosition().m_Y - 4)};
    CompareScreenPiece(KORVANE_CHAT_GOLDEN_DIR, "chat_list", corner, {420, 20});

    ClickElement(chat->FindButton("closebutton"), "the chat's close button");
    EXPECT_FALSE(chat->IsVisible());
}
