// The outliner stands at the right edge under the top bar: a strip of nine
// toggles, the list below it and a bottom piece that follows the list's
// height. Every row is one line; the row's button lies under its texts and
// shows through where they leave room, so a click beside the name reaches it.

#include "worldgen/outliner_writer.h"

#include "worldgen/gui_block.h"
#include "worldgen/gui_writer.h"

#include <cstdint>

namespace outliner_gui
{
using namespace gui_block;

// Builds the outliner's window types, sprite definitions, pictures and texts from one set of
// layout constants. Each window or row has a small function that returns a block; BuildOutlinerGui
// gathers the blocks into one text. Sprites() is the common source of the sprite definitions and
// the picture files, so a sprite's name, path and frame count agree in both. BuildOutlinerFiles
// joins the two texts and the pictures, while the localisation rows are fetched separately through
// GetOutlinerTextRows. No call leaves any state behind, so their order does not matter.
constexpr const char* DEFAULT_TEXT = "GUI_DEFAULT_TEXT";
constexpr const char* ROW_SPRITE = "GFX_outliner_row";
constexpr const char* HEADER_SPRITE = "GFX_outliner_header";
constexpr const char* EXPAND_SPRITE = "GFX_outliner_expand";
constexpr const char* MOVE_SPRITE = "GFX_outliner_move";
constexpr const char* BOTTOM_SPRITE = "GFX_outliner_bottom";
constexpr const char* CLOSE_SPRITE = "GFX_outliner_close";

// Must hold the toggle strip: nine toggles in steps of 24 from x = 4 put the last one at 196, and
// it ends at 212.
constexpr int WINDOW_WIDTH = 284;
// Counted from the right edge, hence negative: -288 plus the width of 284 ends 4 short of the
// edge.
constexpr int WINDOW_X = -WINDOW_WIDTH - 4;
constexpr int WINDOW_Y = 56;
constexpr int PADDING = 4;
constexpr int TOGGLE_SIZE = 16;
constexpr int TOGGLE_STEP = 24;
// 4 + 16 + 4 = 24: the list begins one padding below the toggles.
constexpr int LIST_Y = PADDING + TOGGLE_SIZE + PADDING;
constexpr int ROW_WIDTH = 256;
// The list's first height; the outliner sizes it to its rows.
constexpr int LIST_HEIGHT = 400;
constexpr int WINDOW_HEIGHT = LIST_Y + LIST_HEIGHT;
constexpr int BOTTOM_HEIGHT = 8;
constexpr int SMALL = 12;
// The unit entry: the expand button, the name, the movement mark, the size.
constexpr int EXPAND_X = 2;
constexpr int NAME_X = 18;
// A unit's full name: "1st Strategic Bomber Group" fits.
constexpr int NAME_WIDTH = 160;
constexpr int MOVE_X = 182;
constexpr int INFO_X = 210;
// 256 - 210 - 2 = 44, which leaves 2 free at the right end of the row.
constexpr int INFO_WIDTH = ROW_WIDTH - INFO_X - 2;
// (16 - 10) / 2 = 3; the text boxes are 12 tall, so they end at 15, still inside the row of 16.
constexpr int TEXT_Y = (OUTLINER_ROW_HEIGHT - 10) / 2;
constexpr int CONFIGURATION_WIDTH = 220;
// One row for each of the nine entries of TOGGLES; a further section needs both changed.
constexpr int CONFIGURATION_ROWS = 9;
constexpr int CONFIGURATION_ROW_HEIGHT = 20;
constexpr int CLOSE_WIDTH = 64;
constexpr int CLOSE_HEIGHT = 20;

// The order here is the order from left to right in the window, since each position follows from
// the place in the array.
constexpr const char* TOGGLES[] = {
    "outliner_view_landcombat", "outliner_view_navalcombat", "outliner_view_aircombat",
    "outliner_view_landunits",  "outliner_view_navalunits",  "outliner_view_airunits",
    "outliner_view_ao",         "outliner_view_bombonus",    "outliner_view_bombonthem",
};

// Each entry gives name, picture, frames and the size of the picture. The sizes reuse the layout
// constants, so a wider row also gets a wider picture.
std::vector<SGuiSprite> Sprites()
{
    return {
        {ROW_SPRITE, "outliner_row.tga", 4, ROW_WIDTH, OUTLINER_ROW_HEIGHT, 0xFF2A3440},
        {HEADER_SPRITE, "outliner_header.tga", 1, ROW_WIDTH, OUTLINER_ROW_HEIGHT, 0xFF4A5A3A},
        {EXPAND_SPRITE, "outliner_expand.tga", OUTLINER_EXPAND_FRAMES, SMALL, SMALL, 0xFF8090A0},
        {MOVE_SPRITE, "outliner_move.tga", 1, SMALL, SMALL, 0xFF60C060},
        {BOTTOM_SPRITE, "outliner_bottom.tga", 1, WINDOW_WIDTH, BOTTOM_HEIGHT, 0xFF404850},
        {CLOSE_SPRITE, "outliner_close.tga", 4, CLOSE_WIDTH, CLOSE_HEIGHT, 0xFF34506E},
    };
}

CGuiBlock OutlinerWindow()
{
    CGuiBlock window = Window("outliner", WINDOW_X, WINDOW_Y, WINDOW_WIDTH, WINDOW_HEIGHT, "UPPER_RIGHT", false);
    int x = PADDING;
    for (const char* toggle : TOGGLES)
    {
        window.Add(CheckBox(toggle, x, PADDING));
        x += TOGGLE_STEP;
    }
    // These are the starting measures; the window's own height of 424 is the same LIST_Y plus
    // LIST_HEIGHT.
    window.Add(List("outliner_list", PADDING, LIST_Y, ROW_WIDTH, LIST_HEIGHT));
    return window;
}

// A type of its own and not a part of the window, so that it can be placed anew whenever the
// list's height changes.
CGuiBlock Bottom()
{
    CGuiBlock bottom = Row("outliner_bottom", WINDOW_WIDTH, BOTTOM_HEIGHT);
    bottom.Add(Icon("outliner_bottom_bg", BOTTOM_SPRITE, 0, 0));
    return bottom;
}

CGuiBlock Header()
{
    CGuiBlock row = Row("outliner_header_entry", ROW_WIDTH, OUTLINER_ROW_HEIGHT);
    row.Add(Icon("outliner_header_bg", HEADER_SPRITE, 0, 0));
    row.Add(TextBox("entry_text", PADDING, TEXT_Y, ROW_WIDTH - 2 * PADDING, 12, DEFAULT_TEXT));
    return row;
}

// Uses the same name and info columns as the unit entry, so the texts of battles and forces line
// up; the column of the movement mark stays empty.
CGuiBlock CombatRow()
{
    CGuiBlock row = Row("outliner_combat_entry", ROW_WIDTH, OUTLINER_ROW_HEIGHT);
    // Added before the texts so that it lies under them; it covers the full row and carries no
    // label of its own.
    row.Add(Button("outliner_standard", ROW_SPRITE, 0, 0, ""));
    row.Add(TextBox("entry_text", NAME_X, TEXT_Y, NAME_WIDTH, 12, DEFAULT_TEXT));
    row.Add(TextBox("info_text", INFO_X, TEXT_Y, INFO_WIDTH, 12, DEFAULT_TEXT));
    return row;
}

// Only the background button of a force's row. The texts come from the separate
// outliner_top_unit_entry, which is laid over it.
CGuiBlock UnitRow()
{
    CGuiBlock row = Row("outliner_unit_entry_bg", ROW_WIDTH, OUTLINER_ROW_HEIGHT);
    row.Add(Button("outliner_standard", ROW_SPRITE, 0, 0, ""));
    return row;
}

// The entry lies over the row's button; its own box covers only the expand
// button's column, so that a click beside the texts reaches the row.
CGuiBlock UnitEntry()
{
    // The box is 18 wide, yet the children reach x = 254: their positions count from the entry's
    // corner and are not bounded by its width. Widening the box to the full row would take the
    // clicks meant for the button below.
    CGuiBlock entry = Row("outliner_top_unit_entry", NAME_X, OUTLINER_ROW_HEIGHT);
    entry.Add(Button("expand_button", EXPAND_SPRITE, EXPAND_X, (OUTLINER_ROW_HEIGHT - SMALL) / 2, ""));
    entry.Add(TextBox("entry_text", NAME_X, TEXT_Y, NAME_WIDTH, 12, DEFAULT_TEXT));
    entry.Add(Icon("movment", MOVE_SPRITE, MOVE_X, (OUTLINER_ROW_HEIGHT - SMALL) / 2));
    entry.Add(TextBox("info_text", INFO_X, TEXT_Y, INFO_WIDTH, 12, DEFAULT_TEXT));
    return entry;
}

CGuiBlock ObjectiveRow()
{
    CGuiBlock row = Row("outliner_allied_objective_entry", ROW_WIDTH, OUTLINER_ROW_HEIGHT);
    row.Add(Button("outliner_standard", ROW_SPRITE, 0, 0, ""));
    row.Add(TextBox("entry_text", NAME_X, TEXT_Y, NAME_WIDTH, 12, DEFAULT_TEXT));
    return row;
}

// Adds up its own height from its content, so changing the number of rows or their height moves
// the close button and recentres the window.
CGuiBlock ConfigurationWindow()
{
    // Each row counts one more than its height: 9 * 21 = 189.
    const int listHeight = CONFIGURATION_ROWS * (CONFIGURATION_ROW_HEIGHT + 1);
    // 4 + 189 + 4 + 20 + 4 = 221. Half of it, cut to 110, becomes the negative offset that centres
    // the window.
    const int height = PADDING + listHeight + PADDING + CLOSE_HEIGHT + PADDING;
    CGuiBlock window =
        Window("outliner_configuration", -CONFIGURATION_WIDTH / 2, -height / 2, CONFIGURATION_WIDTH, height, "CENTER");
    window.Add(List("outliner_configuration_list", PADDING, PADDING, CONFIGURATION_WIDTH - 2 * PADDING - 18, listHeight,
                    nullptr));
    window.Add(LabelledButton("close_button", CLOSE_SPRITE, (CONFIGURATION_WIDTH - CLOSE_WIDTH) / 2,
                              PADDING + listHeight + PADDING, CLOSE_WIDTH, CLOSE_HEIGHT, "OL_CLOSE"));
    return window;
}

// Its width repeats the sum used for the list, 220 - 8 - 18 = 194; the two have to change
// together.
CGuiBlock ConfigurationRow()
{
    CGuiBlock row =
        Row("outliner_configuration_entry", CONFIGURATION_WIDTH - 2 * PADDING - 18, CONFIGURATION_ROW_HEIGHT);
    row.Add(CheckBox("outliner_checkbox", 2, (CONFIGURATION_ROW_HEIGHT - TOGGLE_SIZE) / 2));
    row.Add(TextBox("outliner_list_text", 24, (CONFIGURATION_ROW_HEIGHT - 10) / 2, 160, 12, DEFAULT_TEXT));
    return row;
}
} // namespace outliner_gui

std::string BuildOutlinerGui()
{
    using namespace outliner_gui;
    std::vector<CGuiBlock> types = {OutlinerWindow(),  Bottom(),    Header(),       CombatRow(),
                                    UnitRow(),         UnitEntry(), ObjectiveRow(), ConfigurationWindow(),
                                    ConfigurationRow()};
    // Not a window but a bare position: its x of 10 carries the indent of a child force into the
    // gui text.
    types.push_back(CGuiBlock("positionType", "outliner_browser_offset").At(OUTLINER_INDENT, 0));
    return WriteGuiTypes(types);
}

// The path prefix has to stay the same as in BuildOutlinerFiles, or the definitions would point at
// pictures stored elsewhere.
std::string BuildOutlinerGfx()
{
    using namespace outliner_gui;
    std::string text = "spriteTypes = {\n";
    for (const SGuiSprite& sprite : Sprites())
        text += SpriteTypeEntry(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
    return text + "}\n";
}

// OL_CLOSE is the label of the configuration window's button. The OL_AO_ texts are pieces of a
// sentence, and the spaces at their ends are part of them: without these the words joined to them
// would run together.
std::vector<SLocalisationRow> GetOutlinerTextRows()
{
    return {
        {"OL_COMBATS", "Land battles"},
        {"OL_NAVAL_COMBAT", "Naval battles"},
        {"OL_AIR_COMBAT", "Air battles"},
        {"ARMIES", "Armies"},
        {"NAVIES", "Navies"},
        {"OL_AIR_UNITS", "Air units"},
        {"OL_ALLIED_OBJECTIVE", "Allied objectives"},
        {"OL_WE_BOMB", "Our bombing raids"},
        {"OL_BOMB_ON_US", "Bombing raids on us"},
        {"OL_CLOSE", "Close"},
        {"OL_LAND_COMBAT_ATTACK",
         "We attack the $ENEMY$ forces: $PROGRESS$% of the battle is ours.\nOur commander: $OUR_LEAD$, $OUR_NUM$ "
         "regiments at the front, $OUR_RES$ in reserve.\nTheir commander: $THEIR_LEAD$, $THEIR_NUM$ regiments at "
         "the front, $THEIR_RES$ in reserve."},
        {"OL_LAND_COMBAT_DEFEND",
         "The $ENEMY$ forces attack us: they hold $PROGRESS$% of the battle.\nOur commander: $OUR_LEAD$, $OUR_NUM$ "
         "regiments at the front, $OUR_RES$ in reserve.\nTheir commander: $THEIR_LEAD$, $THEIR_NUM$ regiments at "
         "the front, $THEIR_RES$ in reserve."},
        {"NO_COMMANDER", "no commander"},
        {"OL_SHIPS", "ships"},
        {"OL_WING", "wings"},
        {"OL_ARMY", "$COMMANDER$\nLocation: $PROV$"},
        {"OL_NAVY", "$COMMANDER$\nLocation: $PROV$"},
        {"OL_AIR", "$COMMANDER$\nLocation: $PROV$"},
        {"OL_COMMANDER", "Commanded by $COMMANDER$"},
        {"OL_NOCOMMANDER", "No commander"},
        {"OL_UNIT_MOVING", "Moving towards $TARGET$"},
        {"OL_ARMY_MOVE", "Marching to $DEST$"},
        {"OL_NAVY_MOVE", "Sailing to $DEST$"},
        {"OL_AIR_MOVE", "Flying to $DEST$"},
        {"OL_NAVAL_BASE", "Naval base of $PROV$: $NUM$ fleets"},
        {"OL_AIR_BASE", "Air base of $PROV$: $NUM$ air units"},
        {"OL_AO_THEY_REQUEST", " ask us"},
        {"OL_AO_WE_REQUEST", "We ask "},
        {"OL_AO_DEFEND", " to defend "},
        {"OL_AO_ATTACK", " to attack "},
    };
}

// Gives eight files: two texts and one picture for each of the six sprites.
std::vector<SGeneratedFile> BuildOutlinerFiles()
{
    using namespace outliner_gui;
    std::vector<SGeneratedFile> files;
    const std::string gui = BuildOutlinerGui();
    const std::string gfx = BuildOutlinerGfx();
    // The text goes in as its plain bytes, without a closing zero.
    files.push_back({OUTLINER_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())});
    files.push_back({OUTLINER_GFX_PATH, std::vector<std::uint8_t>(gfx.begin(), gfx.end())});
    for (const SGuiSprite& sprite : Sprites())
        files.push_back({"gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite)});
    return files;
}
