// The lost-player window stands centred above the map; the chat lines are
// one text over its darker shadow, the first with the sender's flag.

#include "worldgen/multiplayer_window_writer.h"

#include "worldgen/flag_writer.h"

namespace
{
using namespace gui_block;

constexpr int LOST_WINDOW_WIDTH = 400;
constexpr int LOST_WINDOW_HEIGHT = 220;
constexpr int LOST_BUTTON_WIDTH = 120;
constexpr int CHAT_ENTRY_WIDTH = 420;
constexpr int CHAT_ENTRY_HEIGHT = 20;
// The flag keeps its full size (a masked shield does not scale), drawn
// within its outer box: it stands centred on its row, and every line's text
// starts past it.
constexpr int CHAT_SHIELD_X = 2;
constexpr int CHAT_SHIELD_Y = (CHAT_ENTRY_HEIGHT - SHIELD_OUTER_HEIGHT) / 2;
constexpr int CHAT_TEXT_X = CHAT_ENTRY_TEXT_X;
static_assert(CHAT_TEXT_X >= CHAT_SHIELD_X + (SHIELD_OUTER_WIDTH + SHIELD_MASK_WIDTH) / 2, "the text past the flag");
constexpr int RECIPIENT_ROW_WIDTH = 320;
constexpr int RECIPIENT_ROW_HEIGHT = 20;

CGuiBlock PlayerLostWindow()
{
    CGuiBlock window = Window("player_lost_window", -LOST_WINDOW_WIDTH / 2, -LOST_WINDOW_HEIGHT / 2,
                              LOST_WINDOW_WIDTH, LOST_WINDOW_HEIGHT, "CENTER");
    window.Add(Text("Title", 20, 16, LOST_WINDOW_WIDTH - 40, 24, "PLAYER_LOST_TITLE", LABEL_FONT));
    window.Add(Text("Description", 20, 56, LOST_WINDOW_WIDTH - 40, 100, "PLAYER_LOST_DESC"));
    const char* buttons[][2] = {{"continue_button", "PLAYER_LOST_CONTINUE"},
                                {"save_button", "PLAYER_LOST_SAVE"},
                                {"quit_button", "AI"}};
    int x = 10;
    for (const auto& [name, label] : buttons)
    {
        window.Add(LabelledButton(name, "GFX_menu_button", x, LOST_WINDOW_HEIGHT - 44, LOST_BUTTON_WIDTH, 32, label));
        x += LOST_BUTTON_WIDTH + 10;
    }
    return window;
}

CGuiBlock ChatEntry(const char* name, bool withShield)
{
    CGuiBlock entry = Row(name, CHAT_ENTRY_WIDTH, CHAT_ENTRY_HEIGHT);
    if (withShield)
        entry.Add(Icon("shield", MASKED_SHIELD_SPRITE, CHAT_SHIELD_X, CHAT_SHIELD_Y));
    const int width = CHAT_ENTRY_WIDTH - CHAT_TEXT_X - 4;
    // Text boxes, whose font lays a line out where the list wraps it.
    entry.Add(TextBox("text_shadow", CHAT_TEXT_X + 1, 5, width, 14, "GUI_DEFAULT_TEXT"));
    entry.Add(TextBox("text", CHAT_TEXT_X, 4, width, 14, "GUI_DEFAULT_TEXT"));
    return entry;
}

CGuiBlock RecipientEntry()
{
    CGuiBlock row = Row("chat_recipient_entry", RECIPIENT_ROW_WIDTH, RECIPIENT_ROW_HEIGHT);
    row.Add(CheckBox("shield", 2, 2));
    row.Add(Icon("minishield_strikeout", "GFX_close_button", 2, 0));
    row.Add(Button("name", "GFX_log_row", 26, 2, "GUI_DEFAULT_TEXT").Plain("format", "left"));
    return row;
}
} // namespace

std::vector<CGuiBlock> BuildMultiplayerWindowTypes()
{
    return {PlayerLostWindow(), ChatEntry("chat_entry", true), ChatEntry("chat_entry_other", false),
            RecipientEntry()};
}

CGuiBlock BuildChatRecipientList()
{
    return List("chat_recipients", 8, 58, 344, 96);
}

std::vector<SLocalisationRow> GetMultiplayerWindowTextRows()
{
    return {
        {"PLAYER_LOST_TITLE", "Players lost"},
        {"PLAYER_LOST_DESC", "The connection to $playername$ was lost. Their countries wait for you to go on."},
        {"SERVER_LOST_TITLE", "Host lost"},
        {"SERVER_LOST_DESC", "The connection to the host was lost. The game cannot go on, but you may save it."},
        {"PLAYER_LOST_CONTINUE", "Continue"},
        {"PLAYER_LOST_SAVE", "Save"},
        {"AI", "AI"},
        {"HOTJOIN_TITLE", "Join request"},
        {"INITIAL_HOTJOIN_REQUEST", "$PLAYER$ asks to join the game."},
    };
}
