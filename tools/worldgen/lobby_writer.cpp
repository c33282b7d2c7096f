// The game setup screen's windows, laid out for a 1024 x 768 screen: the
// tabs over the start lists at the upper left, the chosen nation over the
// players at the upper right, the date across the top, the chat at the lower
// left and the buttons at the lower right. Each keeps to its corner or edge
// through its orientation, so a larger screen only widens the middle.

#include "worldgen/lobby_writer.h"

#include "worldgen/bookmark_writer.h"
#include "worldgen/country_writer.h"
#include "worldgen/flag_writer.h"
#include "worldgen/front_end_writer.h"
#include "worldgen/political_writer.h"
#include "worldgen/scenario_writer.h"
#include "worldgen/tga_picture.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <utility>

namespace lobby_gui
{
using namespace gui_block;

constexpr const char* TAB_SPRITE = "GFX_fe_tab_button";
constexpr const char* BUTTON_SPRITE = "GFX_menu_wide_button";
constexpr const char* PLAYER_BUTTON_SPRITE = "GFX_fe_player_button";
constexpr const char* FACTION_ICON_SPRITE = "GFX_fe_faction_icon";
constexpr const char* START_PICTURE_SPRITE = "GFX_fe_start_picture";
// A start row's background: clear, under the whole row, so that a press on
// the row's texts reaches the row.
constexpr const char* START_ROW_SPRITE = "GFX_fe_start_row";
constexpr const char* SAVED_ROW_SPRITE = "GFX_fe_saved_row";
constexpr const char* PORTRAIT_SPRITE = "GFX_empty_position";
constexpr const char* YEAR_PANEL_SPRITE = "GFX_fe_year_panel";
constexpr const char* CHAT_PANEL_SPRITE = "GFX_fe_chat_panel";
// The picture core.gfx cuts its panels from.
constexpr const char* PANEL_PICTURE = "gfx/interface/startup_panel.tga";
constexpr const char* DEFAULT_TEXT = "GUI_DEFAULT_TEXT";

constexpr int MARGIN = LOBBY_MARGIN;
constexpr int COLUMN_WIDTH = LOBBY_COLUMN_WIDTH;
// A list's box stands this far inside its panel, its scroll bar to its right.
constexpr int LIST_INSET = 6;
constexpr int SCROLL_BAR_WIDTH = 18;
constexpr int ROW_WIDTH = COLUMN_WIDTH - 2 * LIST_INSET - SCROLL_BAR_WIDTH;

// The left column: the tabs side by side, the start lists' panel below.
constexpr int TAB_COUNT = 4;
constexpr int TAB_GAP = 4;
constexpr int TAB_WIDTH = (COLUMN_WIDTH - (TAB_COUNT - 1) * TAB_GAP) / TAB_COUNT;
constexpr int TAB_HEIGHT = 24;
constexpr int START_LIST_Y = MARGIN + TAB_HEIGHT + 4;
constexpr int START_LIST_HEIGHT = 300;
static_assert(START_LIST_Y + START_LIST_HEIGHT == LOBBY_START_LISTS_BOTTOM);
constexpr int START_PICTURE_WIDTH = 48;
constexpr int START_PICTURE_HEIGHT = 32;
constexpr int START_ROW_HEIGHT = START_PICTURE_HEIGHT + 4;
// Rows with a country's shield.
constexpr int SHIELD_ROW_HEIGHT = SHIELD_OUTER_HEIGHT + 4;
constexpr int SHIELD_ROW_TEXT_X = SHIELD_OUTER_WIDTH + 8;

// The right column, measured from the upper right corner: the nation, the
// players below it.
constexpr int RIGHT_COLUMN_X = -(MARGIN + COLUMN_WIDTH);
constexpr int NATION_HEIGHT = 164;
constexpr int PLAYERS_Y = MARGIN + NATION_HEIGHT + 8;
constexpr int PLAYERS_HEIGHT = 236;
constexpr int PORTRAIT_WIDTH = 64;
constexpr int PORTRAIT_HEIGHT = 80;
constexpr int FACTION_ICON_SIZE = 32;
constexpr int PLAYER_BUTTON_WIDTH = 36;
constexpr int PLAYER_BUTTON_HEIGHT = 18;

// The date between the columns, on a strip of its own.
constexpr int YEAR_PANEL_WIDTH = 352;
constexpr int YEAR_PANEL_HEIGHT = 24;

// The chat at the lower left: nine one-line rows over the line typed.
constexpr int CHAT_PANEL_WIDTH = 428;
constexpr int CHAT_ROW_HEIGHT = 12;
constexpr int CHAT_ROWS = 9;
constexpr int CHAT_EDIT_GAP = 12;
constexpr int CHAT_EDIT_HEIGHT = 24;
constexpr int CHAT_PANEL_HEIGHT = 2 * LIST_INSET + CHAT_ROWS * CHAT_ROW_HEIGHT + CHAT_EDIT_GAP + CHAT_EDIT_HEIGHT;
constexpr int CHAT_PANEL_Y = -(MARGIN + CHAT_PANEL_HEIGHT);
constexpr int CHAT_ROW_WIDTH = CHAT_PANEL_WIDTH - 2 * LIST_INSET - SCROLL_BAR_WIDTH;

// The buttons stacked at the lower right.
constexpr int BUTTON_WIDTH = 260;
constexpr int BUTTON_HEIGHT = 32;
constexpr int BUTTON_STEP = 40;

// The shields' row stands above the chat's panel, centred: its position P
// and step O put n shields at x = P.x + W / 2 - O.x * n / 2, y = P.y + H on
// a W x H screen, and P.x makes up for the gap after the last shield.
constexpr int SHIELD_STEP = 60;
constexpr int SHIELD_ROW_X = (SHIELD_STEP - SHIELD_OUTER_WIDTH) / 2;
constexpr int SHIELD_ROW_Y = CHAT_PANEL_Y - 4 - SHIELD_OUTER_HEIGHT;

// The blocks measured from the corner or edge of the orientation.
std::vector<CGuiBlock> Oriented(std::vector<CGuiBlock> blocks, const char* orientation)
{
    for (CGuiBlock& block : blocks)
        block.Quoted("orientation", orientation);
    return blocks;
}

std::vector<CGuiBlock> Tabs()
{
    const std::pair<const char*, const char*> tabs[TAB_COUNT] = {
        {"newgame_tab", "FE_TAB_NEW_GAME"},
        {"cgm_tab", "FE_TAB_CGM"},
        {"scenario_tab", "FE_TAB_SCENARIOS"},
        {"savedgame_tab", "FE_TAB_SAVED_GAMES"},
    };
    std::vector<CGuiBlock> blocks;
    int x = MARGIN;
    for (const auto& [name, label] : tabs)
    {
        for (CGuiBlock& block : LabelledButton(name, TAB_SPRITE, x, MARGIN, TAB_WIDTH, TAB_HEIGHT, label))
            blocks.push_back(std::move(block));
        x += TAB_WIDTH + TAB_GAP;
    }
    return blocks;
}

// The start lists share one place below the tabs; the screen shows one.
std::vector<CGuiBlock> StartLists()
{
    const std::pair<const char*, const char*> lists[] = {
        {"bookmarks", "bookmarks_list"},
        {"cgm_bookmarks", "bookmarks_list"},
        {"scenarios", "bookmarks_list"},
        {"save_games", "save_games_list"},
    };
    std::vector<CGuiBlock> windows;
    for (const auto& [name, list] : lists)
    {
        CGuiBlock window = Window(name, MARGIN, START_LIST_Y, COLUMN_WIDTH, START_LIST_HEIGHT);
        window.Add(List(list, LIST_INSET, LIST_INSET, ROW_WIDTH, START_LIST_HEIGHT - 2 * LIST_INSET, nullptr));
        windows.push_back(std::move(window));
    }
    return windows;
}

// The chosen nation: its shield, name and government, the faction's icon,
// the head of state's portrait and name, and its wars.
CGuiBlock NationPanel()
{
    CGuiBlock panel = Window("singleplayer", RIGHT_COLUMN_X, MARGIN, COLUMN_WIDTH, NATION_HEIGHT, "UPPER_RIGHT");
    panel.Add(Icon("player_shield", MASKED_SHIELD_SPRITE, 12, 12));
    panel.Add(TextBox("selected_nation_label", 60, 14, 204, 22, DEFAULT_TEXT, LABEL_FONT));
    panel.Add(Icon("icon_factions", FACTION_ICON_SPRITE, COLUMN_WIDTH - 12 - FACTION_ICON_SIZE, 12));
    panel.Add(TextBox("selected_fog", 60, 42, 248, 12, DEFAULT_TEXT));
    panel.Add(Icon("photo_head_of_state", PORTRAIT_SPRITE, 12, 72));
    panel.Add(TextBox("head_of_state", 88, 76, 220, 12, DEFAULT_TEXT));
    panel.Add(TextBox("wars_label", 88, 96, 220, 56, DEFAULT_TEXT));
    return panel;
}

// The players of a network game, the count and the version below them.
CGuiBlock PlayersPanel()
{
    CGuiBlock panel = Window("multiplayer", RIGHT_COLUMN_X, PLAYERS_Y, COLUMN_WIDTH, PLAYERS_HEIGHT, "UPPER_RIGHT");
    panel.Add(List("multiplayer_list", LIST_INSET, LIST_INSET, ROW_WIDTH, 180, nullptr));
    panel.Add(TextBox("num_players", 8, 194, COLUMN_WIDTH - 16, 12, DEFAULT_TEXT));
    panel.Add(TextBox("checksum", 8, 212, COLUMN_WIDTH - 16, 12, DEFAULT_TEXT));
    return panel;
}

// The start's date and name on a strip in the middle of the top edge.
std::vector<CGuiBlock> YearLine()
{
    const int left = -YEAR_PANEL_WIDTH / 2;
    return {
        Icon("year_background", YEAR_PANEL_SPRITE, left, MARGIN, "CENTER_UP"),
        TextBox("year_label", left + 6, MARGIN + 7, YEAR_PANEL_WIDTH - 12, 12, DEFAULT_TEXT, SMALL_FONT, "centre")
            .Quoted("orientation", "CENTER_UP"),
    };
}

// The chat's lines over the line the player types, on one panel.
std::vector<CGuiBlock> Chat()
{
    const int x = MARGIN + LIST_INSET;
    const int listY = CHAT_PANEL_Y + LIST_INSET;
    const int editY = listY + CHAT_ROWS * CHAT_ROW_HEIGHT + CHAT_EDIT_GAP;
    return Oriented(
        {
            Icon("chat_background", CHAT_PANEL_SPRITE, MARGIN, CHAT_PANEL_Y),
            List("chatlog", x, listY, CHAT_ROW_WIDTH, CHAT_ROWS * CHAT_ROW_HEIGHT, nullptr),
            Edit("lobby_chat_edit", x, editY, CHAT_PANEL_WIDTH - 2 * LIST_INSET, CHAT_EDIT_HEIGHT, SMALL_FONT),
        },
        "LOWER_LEFT");
}

// Play at the bottom, the victory conditions and the way back above it.
std::vector<CGuiBlock> Buttons()
{
    const std::pair<const char*, const char*> buttons[] = {
        {"back_button", "FE_BACK"},
        {"victoryconditions_button", "FE_VICTORY_CONDITIONS"},
        {"play_button", "FE_PLAY"},
    };
    std::vector<CGuiBlock> blocks;
    int y = -(MARGIN + BUTTON_HEIGHT + 2 * BUTTON_STEP);
    for (const auto& [name, label] : buttons)
    {
        for (CGuiBlock& block : Oriented(LabelledButton(name, BUTTON_SPRITE, -(MARGIN + BUTTON_WIDTH), y,
                                                        BUTTON_WIDTH, BUTTON_HEIGHT, label, LABEL_FONT),
                                         "LOWER_RIGHT"))
            blocks.push_back(std::move(block));
        y += BUTTON_STEP;
    }
    return blocks;
}

// The whole screen, drawing nothing of its own: the map shows between the panels.
CGuiBlock Lobby()
{
    CGuiBlock lobby = Window("lobby", 0, 0, FRONT_END_WIDTH, FRONT_END_HEIGHT, "UPPER_LEFT", false);
    lobby.Plain("fullScreen", "yes");
    lobby.Add(Tabs());
    lobby.Add(StartLists());
    lobby.Add(NationPanel());
    lobby.Add(PlayersPanel());
    lobby.Add(YearLine());
    lobby.Add(Chat());
    lobby.Add(Buttons());
    return lobby;
}

// A bookmark's or a campaign's row: its picture (the screen gives it the
// start's own sprite), title and date.
CGuiBlock StartRow(const std::string& name)
{
    const std::string background = name + "_background";
    CGuiBlock row = Row(name, ROW_WIDTH, START_ROW_HEIGHT);
    row.Quoted("background", background);
    row.Add(CGuiBlock("guiButtonType", background).Quoted("spriteType", START_ROW_SPRITE));
    const int textX = START_PICTURE_WIDTH + 8;
    row.Add(Button("bookmark", START_PICTURE_SPRITE, 2, 2, ""));
    row.Add(TextBox("title", textX, 3, ROW_WIDTH - textX - 4, 20, DEFAULT_TEXT, LABEL_FONT));
    row.Add(TextBox("date", textX, 24, ROW_WIDTH - textX - 4, 10, DEFAULT_TEXT));
    return row;
}

// The whole row lies on its background, so that its name selects it too.
CGuiBlock SavedGameRow()
{
    const std::string background = "savegameentry_background";
    CGuiBlock row = Row("savegameentry", ROW_WIDTH, SHIELD_ROW_HEIGHT);
    row.Quoted("background", background);
    row.Add(CGuiBlock("guiButtonType", background).Quoted("spriteType", SAVED_ROW_SPRITE));
    row.Add(Icon("shield", MASKED_SHIELD_SPRITE, 2, 2));
    // The title reaches the check box.
    row.Add(TextBox("title", SHIELD_ROW_TEXT_X, 8, ROW_WIDTH - 26 - SHIELD_ROW_TEXT_X, 20, DEFAULT_TEXT, LABEL_FONT));
    row.Add(TextBox("date", SHIELD_ROW_TEXT_X, 30, 212, 10, DEFAULT_TEXT));
    row.Add(CheckBox("save_game", ROW_WIDTH - 22, (SHIELD_ROW_HEIGHT - 16) / 2));
    return row;
}

// A player's row; the host's rows add the buttons that send the player away.
CGuiBlock PlayerRow(const std::string& name, bool host)
{
    CGuiBlock row = Row(name, ROW_WIDTH, SHIELD_ROW_HEIGHT);
    row.Add(TextBox("name", SHIELD_ROW_TEXT_X, 8, 160, 20, DEFAULT_TEXT));
    row.Add(Icon("player_shield", MASKED_SHIELD_SPRITE, 2, 2));
    row.Add(TextBox("save_progress", SHIELD_ROW_TEXT_X, 30, 160, 10, DEFAULT_TEXT));
    if (host)
    {
        const int y = (SHIELD_ROW_HEIGHT - PLAYER_BUTTON_HEIGHT) / 2;
        const int ban = ROW_WIDTH - 2 - PLAYER_BUTTON_WIDTH;
        const int kick = ban - 4 - PLAYER_BUTTON_WIDTH;
        row.Add(LabelledButton("button_kick", PLAYER_BUTTON_SPRITE, kick, y, PLAYER_BUTTON_WIDTH,
                               PLAYER_BUTTON_HEIGHT, "FE_KICK"));
        row.Add(LabelledButton("button_ban", PLAYER_BUTTON_SPRITE, ban, y, PLAYER_BUTTON_WIDTH, PLAYER_BUTTON_HEIGHT,
                               "FE_BAN"));
    }
    return row;
}

// A line of the chat; the screen wraps the text to the box's width.
CGuiBlock ChatRow()
{
    CGuiBlock row = Row("lobby_chat_text", CHAT_ROW_WIDTH, CHAT_ROW_HEIGHT);
    row.Add(TextBox("messagelogtext", 4, 0, CHAT_ROW_WIDTH - 8, CHAT_ROW_HEIGHT, DEFAULT_TEXT));
    return row;
}

// A window read only for its position.
CGuiBlock PositionWindow(const std::string& name, int x, int y)
{
    return Window(name, x, y, 0, 0, nullptr, false);
}

// A picture of frames side by side, each texel given by the frame (from 0)
// and the texel's place in it.
struct SFramedPicture
{
    std::string m_Sprite;
    std::string m_Path;
    int m_Frames;
    int m_FrameWidth;
    int m_Height;
    std::function<std::uint32_t(int frame, int x, int y)> m_Texel;
};

bool OnRim(int x, int y, int width, int height, int thickness)
{
    return x < thickness || y < thickness || x >= width - thickness || y >= height - thickness;
}

std::uint32_t Darker(std::uint32_t argb)
{
    return (argb & 0xFF000000u) | ((argb >> 1) & 0x7F7F7Fu);
}

constexpr std::uint32_t RIM = 0xFF141C24;
constexpr std::uint32_t CHOSEN_RIM = 0xFFD8A840;

// Idle, chosen (the current tab: lighter, in a gold rim), under the mouse, disabled.
SFramedPicture TabPicture()
{
    return {TAB_SPRITE, "gfx/interface/fe_tab_button.tga", 4, TAB_WIDTH, TAB_HEIGHT, [](int frame, int x, int y) {
                constexpr std::uint32_t FILL[] = {0xFF2C3E52, 0xFF5A7898, 0xFF3C5470, 0xFF3A3A3A};
                if (frame == 1 && OnRim(x, y, TAB_WIDTH, TAB_HEIGHT, 2))
                    return CHOSEN_RIM;
                return OnRim(x, y, TAB_WIDTH, TAB_HEIGHT, 1) ? RIM : FILL[frame];
            }};
}

SFramedPicture PlayerButtonPicture()
{
    return {PLAYER_BUTTON_SPRITE, "gfx/interface/fe_player_button.tga", 4, PLAYER_BUTTON_WIDTH,
            PLAYER_BUTTON_HEIGHT, [](int frame, int x, int y) {
                constexpr std::uint32_t FILL[] = {0xFF603434, 0xFF884848, 0xFF744040, 0xFF3A3A3A};
                return OnRim(x, y, PLAYER_BUTTON_WIDTH, PLAYER_BUTTON_HEIGHT, 1) ? RIM : FILL[frame];
            }};
}

// Frame n - 1 shows faction icon n: a disc in the faction's colour.
SFramedPicture FactionIconPicture()
{
    return {FACTION_ICON_SPRITE, "gfx/interface/fe_faction_icon.tga", GetFactionIconCount(), FACTION_ICON_SIZE,
            FACTION_ICON_SIZE, [](int frame, int x, int y) {
                constexpr std::uint32_t COLOURS[] = {0xFF3A5AA0, 0xFF505A50, 0xFFA02828};
                const int dx = 2 * x + 1 - FACTION_ICON_SIZE;
                const int dy = 2 * y + 1 - FACTION_ICON_SIZE;
                const int distance = dx * dx + dy * dy;
                const int outer = (FACTION_ICON_SIZE - 2) * (FACTION_ICON_SIZE - 2);
                const int inner = (FACTION_ICON_SIZE - 6) * (FACTION_ICON_SIZE - 6);
                if (distance > outer)
                    return std::uint32_t{0};
                return distance > inner ? std::uint32_t{0xFFD0D0C0} : COLOURS[frame % std::size(COLOURS)];
            }};
}

// A start's picture: sky over land in its colour; frame 2, the chosen
// start, in a gold rim.
SFramedPicture StartPicture(const std::string& sprite, const std::string& picture, std::uint32_t colour)
{
    return {sprite, "gfx/interface/" + picture + ".tga", 2, START_PICTURE_WIDTH, START_PICTURE_HEIGHT,
            [colour](int frame, int x, int y) {
                if (OnRim(x, y, START_PICTURE_WIDTH, START_PICTURE_HEIGHT, frame == 1 ? 2 : 1))
                    return frame == 1 ? CHOSEN_RIM : RIM;
                return y < START_PICTURE_HEIGHT * 2 / 3 ? colour : Darker(colour);
            }};
}

SFramedPicture StartRowPicture()
{
    return {START_ROW_SPRITE, "gfx/interface/fe_start_row.tga", 1, ROW_WIDTH, START_ROW_HEIGHT,
            [](int, int, int) { return std::uint32_t{0}; }};
}

SFramedPicture SavedRowPicture()
{
    return {SAVED_ROW_SPRITE, "gfx/interface/fe_saved_row.tga", 1, ROW_WIDTH, SHIELD_ROW_HEIGHT,
            [](int, int, int) { return std::uint32_t{0}; }};
}

// A picture frame round the outline of a head and shoulders.
SFramedPicture PortraitPicture()
{
    return {PORTRAIT_SPRITE, GetPortraitPath(MINISTER_PICTURE), 1, PORTRAIT_WIDTH, PORTRAIT_HEIGHT,
            [](int, int x, int y) {
                if (OnRim(x, y, PORTRAIT_WIDTH, PORTRAIT_HEIGHT, 3))
                    return std::uint32_t{0xFF8A6A3A};
                const int headX = x - PORTRAIT_WIDTH / 2;
                const int headY = y - 32;
                const int shoulderX = x - PORTRAIT_WIDTH / 2;
                const int shoulderY = y - PORTRAIT_HEIGHT - 4;
                const bool head = headX * headX + headY * headY <= 12 * 12;
                const bool shoulders = shoulderX * shoulderX * 30 * 30 + shoulderY * shoulderY * 26 * 26 <=
                                       26 * 26 * 30 * 30;
                return head || shoulders ? std::uint32_t{0xFF5A6470} : std::uint32_t{0xFF2A323C};
            }};
}

std::vector<SFramedPicture> Pictures()
{
    std::vector<SFramedPicture> pictures = {TabPicture(), PlayerButtonPicture(), FactionIconPicture(),
                                            StartPicture(START_PICTURE_SPRITE, "fe_start_picture", 0xFF505860), PortraitPicture(),
                                            StartRowPicture(), SavedRowPicture()};
    constexpr std::uint32_t START_COLOURS[] = {0xFF4A6A8A, 0xFF8A6A3A, 0xFF7A3A3A, 0xFF3A7A4A};
    std::size_t index = 0;
    for (const std::string& icon : GetBookmarkIconNames())
        pictures.push_back(StartPicture(icon, icon, START_COLOURS[index++ % std::size(START_COLOURS)]));
    index = 0;
    for (const int year : GetSampleScenarioYears())
    {
        const std::string icon = GetScenarioIconName(year);
        pictures.push_back(StartPicture(icon, icon, START_COLOURS[index++ % std::size(START_COLOURS)]));
    }
    return pictures;
}

// A panel of the given size cut from core.gfx's panel picture.
std::string PanelSpriteType(const char* name, int width, int height)
{
    return std::string("\tcorneredTileSpriteType = {\n\t\tname = \"") + name + "\"\n\t\ttextureFile = \"" +
           PANEL_PICTURE + "\"\n\t\tsize = { x = " + std::to_string(width) + " y = " + std::to_string(height) +
           " }\n\t\tborderSize = { x = 8 y = 8 }\n\t\ttilingCenter = yes\n\t}\n";
}
} // namespace lobby_gui

std::vector<CGuiBlock> BuildLobbyTypes()
{
    using namespace lobby_gui;
    return {
        Lobby(),
        StartRow("bookmark_entry"),
        StartRow("scenario_entry"),
        SavedGameRow(),
        PlayerRow("multiplayer_entry", false),
        PlayerRow("multiplayer_entry_server", true),
        ChatRow(),
        PositionWindow("shield_position", SHIELD_ROW_X, SHIELD_ROW_Y),
        PositionWindow("shield_offset", SHIELD_STEP, 0),
        Icon("shield", MASKED_SHIELD_SPRITE, 0, 0),
    };
}

std::string BuildLobbySpriteTypes()
{
    using namespace lobby_gui;
    std::string text;
    for (const SFramedPicture& picture : Pictures())
        text += SpriteTypeEntry(picture.m_Sprite, picture.m_Path, picture.m_Frames);
    text += PanelSpriteType(YEAR_PANEL_SPRITE, YEAR_PANEL_WIDTH, YEAR_PANEL_HEIGHT);
    text += PanelSpriteType(CHAT_PANEL_SPRITE, CHAT_PANEL_WIDTH, CHAT_PANEL_HEIGHT);
    return text;
}

std::vector<SGeneratedFile> BuildLobbyPictures()
{
    using namespace lobby_gui;
    std::vector<SGeneratedFile> files;
    for (const SFramedPicture& picture : Pictures())
        files.push_back({picture.m_Path, BuildTga32(picture.m_Frames * picture.m_FrameWidth, picture.m_Height,
                                                    [&picture](int x, int y) {
                                                        return picture.m_Texel(x / picture.m_FrameWidth,
                                                                               x % picture.m_FrameWidth, y);
                                                    })});
    return files;
}

std::string GetPortraitPath(const std::string& picture)
{
    return "gfx/pictures/portraits/" + picture + ".tga";
}

std::vector<SLocalisationRow> GetLobbyTextRows()
{
    return {
        {"FE_BACK", "Back"},
        {"FE_PLAY", "Play"},
        {"FE_VICTORY_CONDITIONS", "Victory conditions"},
        {"FE_TAB_NEW_GAME", "New game"},
        {"FE_TAB_CGM", "Custom"},
        {"FE_TAB_SCENARIOS", "Scenarios"},
        {"FE_TAB_SAVED_GAMES", "Saved games"},
        {"FE_KICK", "Kick"},
        {"FE_BAN", "Ban"},
        {"CONNECTED", "Connected"},
        {"SAVED_GAMES", "Saved games"},
        {"CANT_START_REASON_SELECT_BOOKMARK", "Choose a start date first."},
        {"CANT_START_REASON_SELECT_CGM", "Choose a custom game first."},
        {"CANT_START_REASON_SELECT_SCENARIO", "Choose a scenario first."},
        {"CANT_START_REASON_SELECT_SAVE_GAME", "Choose a saved game first."},
        {"CANT_START_REASON_SAVE_NOT_HELD", "$NAME$ does not hold the saved game yet."},
        {"MP_FEW_PLAYERS", "Not enough players have joined."},
        {"NOT_SELECT", "Choose a nation first."},
        {"NOT_EXIST", "$TAG$ does not exist at this date."},
        {"TIP_KICK", "Send this player out of the game"},
        {"TIP_BAN", "Send this player out and keep them out"},
        {"VC_BUTTON_DISABLED_SAVE", "A saved game keeps the victory conditions it was saved with."},
        {"VC_BUTTON_DISABLED_INVALID", "This start has no victory conditions."},
        {"SHORTCUT_SHIELD", "Play $TAG$"},
        {"WORLD_YEAR", "$DAY$ $MONTH$ $YEAR$ - $NAME$"},
        {"FE_NUM_PLAYERS", "Players: $NUM$"},
        {"PLR_CONNECT", "$NAME$ has joined."},
        {"PLR_DISC", "$NAME$ has left."},
        {"TRANSERING_SAVE", "Sending the saved game..."},
        {"LOADING_LOCAL_SAVE", "Loading this computer's copy of the saved game..."},
        {"SAVE_PROG", "Sent: $VALUE$%"},
        {"SAVE_TRANSFER_DONE", "The saved game has arrived."},
        {"SAVE_LOADED", "The saved game is loaded."},
        {"COMPRESS_ERROR", "The saved game could not be read or packed."},
        {"SAVE_REFUSED", "The saved game's file name was refused."},
        {"SAVE_NOT_LOADED", "The saved game could not be loaded."},
        {"SAVE_HOLDS_NO_GAME", "The file holds no game: no date, countries or provinces."},
        {"PLR_SAVE_NOT_LOADED", "$NAME$ could not load the saved game."},
        {"PLAYER_KICKED", "$NAME$ was sent out of the game."},
        {"PLAYER_BANNED", "$NAME$ was banned from the game."},
        {"SERVER_LOST", "The connection to the host was lost."},
        {"LOST_PLR", "The connection to a player was lost."},
        {"YOUKICKED", "The host sent you out of the game."},
        {"BANNED", "The host has banned you from this game."},
        {"REVERT_SAVE_CAL", "Back to the saved game's date"},
    };
}
