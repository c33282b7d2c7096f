// The in-game lobby, centred on a 1024 x 768 screen: the players on the
// left, the chat on the right, the buttons along the bottom.

#include "worldgen/ingame_lobby_writer.h"

#include "worldgen/flag_writer.h"
#include "worldgen/gui_block.h"

namespace ingame_lobby_gui
{
using namespace gui_block;

// Describes the lobby as three blocks, a window and the two row kinds for its lists, and writes
// them out as one gui file. The sizes below derive from each other, so a change to the window, an
// inset or a list width moves its neighbours along. BuildIngameLobbyFiles calls
// BuildIngameLobbyGui and wraps the text as bytes; the lobby's own wording comes separately from
// GetIngameLobbyTextRows. The two must agree on the label keys, as with INGAME_LOBBY_START.
constexpr const char* BUTTON_SPRITE = "GFX_menubar_button";
constexpr const char* DEFAULT_TEXT = "GUI_DEFAULT_TEXT";
constexpr int WINDOW_WIDTH = 640;
constexpr int WINDOW_HEIGHT = 420;
constexpr int INSET = 10;
constexpr int SCROLL_BAR_WIDTH = 18;
constexpr int PLAYER_LIST_WIDTH = 240;
constexpr int PLAYER_ROW_HEIGHT = SHIELD_OUTER_HEIGHT + 4;
constexpr int LIST_Y = 36;
constexpr int LIST_HEIGHT = 310;
constexpr int KICK_WIDTH = 48;
constexpr int KICK_HEIGHT = 20;
// The chat starts past the player list and its scroll bar: 10 + 240 + 18 + 10 = 278. That leaves
// 640 - 278 - 10 - 18 = 334 for its width, with its own bar kept inside the right inset.
constexpr int CHAT_X = INSET + PLAYER_LIST_WIDTH + SCROLL_BAR_WIDTH + INSET;
constexpr int CHAT_WIDTH = WINDOW_WIDTH - CHAT_X - INSET - SCROLL_BAR_WIDTH;
constexpr int CHAT_ROW_HEIGHT = 14;
constexpr int CHAT_LIST_HEIGHT = 280;
// 36 + 280 + 6 = 322, so the 24 high line ends at 346, level with the foot of the player list (36
// + 310).
constexpr int EDIT_Y = LIST_Y + CHAT_LIST_HEIGHT + 6;
constexpr int EDIT_HEIGHT = 24;
constexpr int BUTTON_WIDTH = 120;
constexpr int BUTTON_HEIGHT = 28;
constexpr int BUTTON_Y = WINDOW_HEIGHT - INSET - BUTTON_HEIGHT;

CGuiBlock LobbyWindow()
{
    // The position counts from the screen's centre, so minus half the size on both axes centres
    // the window; on 1024 x 768 its corner falls at 192, 174.
    CGuiBlock window =
        Window("ingame_lobby_window", -WINDOW_WIDTH / 2, -WINDOW_HEIGHT / 2, WINDOW_WIDTH, WINDOW_HEIGHT, "CENTER");
    window.Add(Text("title", INSET, 10, WINDOW_WIDTH - 2 * INSET, 18, "INGAME_LOBBY_TITLE", LABEL_FONT));
    window.Add(List("multiplayer_list", INSET, LIST_Y, PLAYER_LIST_WIDTH, LIST_HEIGHT));
    window.Add(List("chatlog", CHAT_X, LIST_Y, CHAT_WIDTH, CHAT_LIST_HEIGHT));
    window.Add(Edit("lobby_chat_edit", CHAT_X, EDIT_Y, CHAT_WIDTH + SCROLL_BAR_WIDTH, EDIT_HEIGHT, SMALL_FONT));
    window.Add(LabelledButton("back_button", BUTTON_SPRITE, INSET, BUTTON_Y, BUTTON_WIDTH, BUTTON_HEIGHT, "FE_BACK"));
    window.Add(LabelledButton("start_button", BUTTON_SPRITE, WINDOW_WIDTH - INSET - BUTTON_WIDTH, BUTTON_Y,
                              BUTTON_WIDTH, BUTTON_HEIGHT, "INGAME_LOBBY_START"));
    return window;
}

CGuiBlock PlayerRow()
{
    CGuiBlock row = Row("ingame_multiplayer_entry", PLAYER_LIST_WIDTH, PLAYER_ROW_HEIGHT);
    row.Add(Icon("player_shield", MASKED_SHIELD_SPRITE, 2, 2));
    const int textX = SHIELD_OUTER_WIDTH + 8;
    // The name's width is what the shield and the kick button leave: it ends at 240 - 48 - 8 =
    // 184, and the button starts at 190.
    row.Add(TextBox("name", textX, 8, PLAYER_LIST_WIDTH - textX - KICK_WIDTH - 8, 20, DEFAULT_TEXT));
    row.Add(LabelledButton("button_kick", BUTTON_SPRITE, PLAYER_LIST_WIDTH - KICK_WIDTH - 2,
                           (PLAYER_ROW_HEIGHT - KICK_HEIGHT) / 2, KICK_WIDTH, KICK_HEIGHT, "FE_KICK"));
    return row;
}

CGuiBlock ChatRow()
{
    CGuiBlock row = Row("ingame_lobby_chat_text", CHAT_WIDTH, CHAT_ROW_HEIGHT);
    row.Add(TextBox("messagelogtext", 4, 0, CHAT_WIDTH - 8, CHAT_ROW_HEIGHT, DEFAULT_TEXT));
    return row;
}
} // namespace ingame_lobby_gui

std::string BuildIngameLobbyGui()
{
    using namespace ingame_lobby_gui;
    return gui_block::WriteGuiTypes({LobbyWindow(), PlayerRow(), ChatRow()});
}

std::vector<SLocalisationRow> GetIngameLobbyTextRows()
{
    return {
        {"INGAME_LOBBY_TITLE", "Players of this game"},
        {"INGAME_LOBBY_START", "Start"},
        {"WAITING_FOR_PLAYERS", "Waiting for the players..."},
        {"ALL_PLAYERS_HERE", "Every player is here."},
        {"LOOKING_FOR_HOST", "Looking for the host..."},
        {"HOTJOIN_LOBBY_REENTER", "A player is coming back: the game halts."},
        {"LOST_PLAYER", "A player was lost. The computer takes over the country."},
    };
}

std::vector<SGeneratedFile> BuildIngameLobbyFiles()
{
    const std::string gui = BuildIngameLobbyGui();
    return {{INGAME_LOBBY_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())}};
}
