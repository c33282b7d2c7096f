// The multiplayer menu's windows and texts.

#include "worldgen/multiplayer_menu_writer.h"

#include "worldgen/front_end_writer.h"
#include "worldgen/gui_block.h"

#include <utility>

namespace multiplayer_gui
{
using namespace gui_block;

// Lays out the multiplayer menu as a tree of gui blocks and supplies its English texts.
// BuildMultiplayerPanels passes the caller's placement on to the two panels, while
// BuildMultiplayerTypes makes the naming window and the list rows from fixed sizes. The blocks
// carry text keys rather than texts, and GetMultiplayerMenuTextRows pairs such keys with words, so
// a key must be spelt alike in both places. No state is kept between calls, so the builders can be
// called in any order.
constexpr const char* DEFAULT_TEXT = "GUI_DEFAULT_TEXT";
constexpr int INSET = 24;
constexpr int SCROLL_BAR_WIDTH = 18;
constexpr int BUTTON_GAP = 12;
// 28 high and 8 clear gives 36 from the top of one button row to the next.
constexpr int BUTTON_STEP = MULTIPLAYER_BUTTON_HEIGHT + 8;
// A list's rows fill its box left of the scroll bar.
constexpr int ROW_INSET = 4;
constexpr int GAME_ROW_HEIGHT = 24;
constexpr int LOG_ROW_HEIGHT = 20;
constexpr int NAMING_WIDTH = 360;
constexpr int NAMING_HEIGHT = 160;

// What is left between the two insets once the scroll bar has its room: a panel 400 wide gives 400
// - 48 - 18 = 334.
int ListWidth(int panelWidth)
{
    return panelWidth - 2 * INSET - SCROLL_BAR_WIDTH;
}

// The row types are built without knowing a panel's width, so 400 is assumed here: 334 - 8 = 326.
// Panels of another width need this number changed with them, or rows and lists no longer match.
int RowWidth()
{
    return ListWidth(400) - 2 * ROW_INSET;
}

// Returns several blocks rather than one; a window takes them in a single Add, so they become its
// direct children.
std::vector<CGuiBlock> MenuButton(const std::string& name, int x, int y, const std::string& label)
{
    return LabelledButton(name, MULTIPLAYER_BUTTON_SPRITE, x, y, MULTIPLAYER_BUTTON_WIDTH, MULTIPLAYER_BUTTON_HEIGHT,
                          label);
}

CGuiBlock Title(const std::string& name, int width, const std::string& key)
{
    return Text(name, 0, 12, width, LineHeight(LABEL_FONT), key, LABEL_FONT, "centre");
}

// The name on top, the found games below it, the buttons in pairs under them.
CGuiBlock MainPanel(int x, int y, int width, int height)
{
    CGuiBlock panel = Window("multiplayer_menu", x, y, width, height);
    panel.Add(Title("multiplayer_title", width, "FE_MULTIPLAYER"));
    panel.Add(Text("playername_caption", INSET, 46, width - 2 * INSET, 14, "MP_PLAYER_NAME"));
    panel.Add(Edit("playername", INSET, 64, width - 2 * INSET, 24, SMALL_FONT));
    // Three steps count a gap below the last row too, and the 8 takes it back: the last row ends
    // at height - INSET. A height of 500 gives 376, and rows at 376, 412 and 448, the last ending
    // at 476.
    const int buttonsTop = height - INSET - 3 * BUTTON_STEP + 8;
    // The list starts at 100, so taking off 112 ends it 12 above the buttons: 264 high and ending
    // at 364 when they start at 376.
    panel.Add(List("games", INSET, 100, ListWidth(width), buttonsTop - 112));
    // Centres the pair with its gap: a width of 400 gives left 24 and right 206, which ends at
    // 376, the same inset on both sides.
    const int left = (width - 2 * MULTIPLAYER_BUTTON_WIDTH - BUTTON_GAP) / 2;
    const int right = left + MULTIPLAYER_BUTTON_WIDTH + BUTTON_GAP;
    const std::pair<const char*, const char*> buttons[] = {
        {"scan", "SCAN"},          {"join", "MP_JOIN"},      {"host", "MP_HOST"},
        {"join_direct", "MP_JOIN_DIRECT"}, {"metaserver", "MP_LOBBY"}, {"back", "FE_BACK"},
    };
    // Even indices go left and odd ones right, and i / 2 is the row: "join_direct" at index 3
    // stands right in the second row. Reordering the array therefore moves the buttons.
    for (std::size_t i = 0; i < std::size(buttons); ++i)
        panel.Add(MenuButton(buttons[i].first, i % 2 == 0 ? left : right,
                             buttonsTop + static_cast<int>(i / 2) * BUTTON_STEP, buttons[i].second));
    return panel;
}

CGuiBlock ConnectPanel(int x, int y, int width, int height)
{
    CGuiBlock panel = Window("multiplayer_connect_menu", x, y, width, height);
    panel.Add(Title("connection_title", width, "MP_CONNECTION_TITLE"));
    // The list's height follows from this: it starts at 46 and is backY - 58 high, so it ends 12
    // above the button. A height of 500 gives 448 here and a list 390 high.
    const int backY = height - INSET - MULTIPLAYER_BUTTON_HEIGHT;
    panel.Add(List("info_list", INSET, 46, ListWidth(width), backY - 58));
    panel.Add(MenuButton("back", (width - MULTIPLAYER_BUTTON_WIDTH) / 2, backY, "FE_BACK"));
    return panel;
}

// One window serves for a game's name and for an address, so its title starts as the default text.
// The table below has a title and a button text for both uses; the button is built with the one
// for hosting.
CGuiBlock NamingWindow()
{
    CGuiBlock window = Window("naming_window", (FRONT_END_WIDTH - NAMING_WIDTH) / 2,
                              (FRONT_END_HEIGHT - NAMING_HEIGHT) / 2, NAMING_WIDTH, NAMING_HEIGHT);
    window.Add(TextBox("Title", 20, 14, NAMING_WIDTH - 40, LineHeight(LABEL_FONT), DEFAULT_TEXT, LABEL_FONT,
                       "centre"));
    window.Add(Edit("edit", 20, 54, NAMING_WIDTH - 40, 26, SMALL_FONT));
    const int buttonY = NAMING_HEIGHT - 20 - MULTIPLAYER_BUTTON_HEIGHT;
    // The two buttons nearly fill the window: (360 - 340 - 12) / 2 leaves 4 at either side, less
    // than the 20 beside the edit box. Wider buttons need a larger NAMING_WIDTH.
    const int left = (NAMING_WIDTH - 2 * MULTIPLAYER_BUTTON_WIDTH - BUTTON_GAP) / 2;
    window.Add(MenuButton("ok_host_button", left, buttonY, "HOST_BUTTON"));
    window.Add(MenuButton("back_button", left + MULTIPLAYER_BUTTON_WIDTH + BUTTON_GAP, buttonY, "FE_BACK"));
    return window;
}

CGuiBlock GameRow()
{
    CGuiBlock row = Row("local_game_entry", RowWidth(), GAME_ROW_HEIGHT);
    row.Add(LabelledCheckBox("game", ROW_INSET, 3, RowWidth() - 2 * ROW_INSET, DEFAULT_TEXT));
    return row;
}

// The text is 4 lower than the row and starts at 2, which leaves 2 clear above and below it.
CGuiBlock LogRow()
{
    CGuiBlock row = Row("connection_log_text", RowWidth(), LOG_ROW_HEIGHT);
    row.Add(TextBox("text", ROW_INSET, 2, RowWidth() - 2 * ROW_INSET, LOG_ROW_HEIGHT - 4, DEFAULT_TEXT));
    return row;
}
} // namespace multiplayer_gui

// Both panels get the same rectangle and so cover each other; one has to be hidden while the other
// is in use.
std::vector<CGuiBlock> BuildMultiplayerPanels(int x, int y, int width, int height)
{
    using namespace multiplayer_gui;
    return {MainPanel(x, y, width, height), ConnectPanel(x, y, width, height)};
}

std::vector<CGuiBlock> BuildMultiplayerTypes()
{
    using namespace multiplayer_gui;
    return {NamingWindow(), GameRow(), LogRow()};
}

// Some rows, such as "STOP_SCAN" and the connection messages, belong to no block above: they are
// texts for a state that the built layout doesn't start in.
std::vector<SLocalisationRow> GetMultiplayerMenuTextRows()
{
    return {
        {"MP_PLAYER_NAME", "Your name"},
        {"MP_JOIN", "Join"},
        {"MP_HOST", "Host"},
        {"MP_JOIN_DIRECT", "Join by address"},
        {"MP_LOBBY", "Online lobby"},
        {"MP_CONNECTION_TITLE", "Connecting"},
        {"SCAN", "Scan network"},
        {"STOP_SCAN", "Stop scan"},
        {"HOST_TITLE", "Name your game"},
        {"JOIN_IP_TITLE", "Address of the host"},
        {"HOST_BUTTON", "Host"},
        {"JOIN_BUTTON", "Join"},
        {"FE_NONE_FOUND", "No games found"},
        {"CONNECTING", "Connecting to the host..."},
        {"GAME_NOT_FOUND", "No game was found at that address."},
        {"BAD_VERSION", "The host runs another version of the game."},
        {"CONNECTION_FAILED", "The connection failed."},
        {"NAME_TAKEN", "A player of that name is already in the game."},
        {"HOTJOIN_ACCEPTED", "The host lets you join the running game."},
        {"HOTJOIN_DECLINED", "The host declined your request to join."},
    };
}
