// The browser stands at the left below the top bar, the split pane beside
// it; each row is a portrait's half height, its entry indented by the tree.

#include "worldgen/oob_browser_writer.h"

#include "worldgen/gui_block.h"
#include "worldgen/gui_writer.h"

namespace oob_browser_gui
{
using namespace gui_block;

// Generates the order-of-battle browser: the gui text with its window and two entry types, the
// sprite definitions, the sprites' pictures and the texts. BuildOrderOfBattleBrowserFiles drives
// the work, taking the gui from BuildOrderOfBattleBrowserGui and both definitions and pictures
// from the one table in Sprites. Layout and pictures share their size constants, so a changed size
// reaches both. Sprites used here but absent from that table get no definition or picture from
// this code.
constexpr const char* DEFAULT_TEXT = "GUI_DEFAULT_TEXT";
constexpr const char* PORTRAIT_SPRITE = "GFX_empty_position";
constexpr const char* SIZE_SPRITE = "GFX_counter_size";
constexpr const char* RANK_SPRITE = "GFX_leader_rank";
constexpr const char* COUNTER_SPRITE = "GFX_counter_unknown";
constexpr const char* BUTTON_SPRITE = "GFX_oob_button";
constexpr const char* SPLIT_SPRITE = "GFX_oob_split_button";
constexpr const char* EXPAND_SPRITE = "GFX_oob_expand_button";
constexpr const char* DRAG_SPRITE = "GFX_oob_drag_button";

constexpr int WINDOW_WIDTH = 300;
constexpr int WINDOW_HEIGHT = 508;
constexpr int WINDOW_Y = 40;
constexpr int BUTTON = 20;
constexpr int LIST_Y = 52;
// 300 - 8 - 22 = 270. The list has this width too and starts at 4, so 26 stay free at its right.
constexpr int ROW_WIDTH = WINDOW_WIDTH - 8 - 22;
constexpr int ROW_HEIGHT = 42;
constexpr int EXPAND = 12;
// Width of the drag button's picture, and so of the part of an entry that can be grabbed; the
// portrait stands to the right of it.
constexpr int HANDLE_WIDTH = 200;
constexpr int LEADER_WIDTH = 260;
constexpr int LEADER_HEIGHT = 84;

// Shared by the browser and its split pane, so both trees have the same place and size: 508 - 52 -
// 6 = 450 high, ending 6 above the window's foot.
CGuiBlock TreeList()
{
    return List("list", 4, LIST_Y, ROW_WIDTH, WINDOW_HEIGHT - LIST_Y - 6);
}

// Its x is relative to the browser that holds it, so WINDOW_WIDTH puts it just past the browser's
// right edge. Its list and several buttons have the same names as the browser's own, so a lookup
// by name has to start from the right window.
CGuiBlock SplitWindow()
{
    CGuiBlock split = Window("split_window", WINDOW_WIDTH, 0, WINDOW_WIDTH, WINDOW_HEIGHT);
    // This button and the next lie on the same spot, two opposite actions in one place, so one of
    // them has to be hidden.
    split.Add(Button("collapse_button", BUTTON_SPRITE, 8, 26, ""));
    split.Add(Button("uncollapse_button", BUTTON_SPRITE, 8, 26, ""));
    split.Add(Button("focus_button", BUTTON_SPRITE, 32, 26, ""));
    split.Add(Button("match_views_button", BUTTON_SPRITE, 56, 26, ""));
    split.Add(TreeList());
    return split;
}

CGuiBlock BrowserWindow()
{
    CGuiBlock window = Window("oobbrowser", 0, WINDOW_Y, WINDOW_WIDTH, WINDOW_HEIGHT, "UPPER_LEFT");
    window.Add(TextBox("oob_label", 8, 6, WINDOW_WIDTH - 16, 16, DEFAULT_TEXT));
    window.Add(Button("collapse_button", BUTTON_SPRITE, 8, 26, ""));
    window.Add(Button("uncollapse_button", BUTTON_SPRITE, 8, 26, ""));
    window.Add(Button("focus_button", BUTTON_SPRITE, 32, 26, ""));
    window.Add(Button("theatre_forces_button", BUTTON_SPRITE, 56, 26, ""));
    // Set from the right edge, 300 - 20 - 8 = 272, and so apart from the group at the left, which
    // ends at 76.
    window.Add(Button("split_button", SPLIT_SPRITE, WINDOW_WIDTH - BUTTON - 8, 26, ""));
    window.Add(TreeList());
    window.Add(SplitWindow());
    return window;
}

// The entry the rows indent; the drag ghost of a unit is the same row.
CGuiBlock ActualEntry()
{
    CGuiBlock entry = Row("oob_actual_entry", ROW_WIDTH, ROW_HEIGHT);
    // The handle spans 16 to 216 and lies beneath the counter and the texts, which are added after
    // it. It starts past the expand button, which ends at 14, so a click there meets the expand
    // button alone.
    entry.Add(Button("drag_button", DRAG_SPRITE, EXPAND + 4, 1, ""));
    entry.Add(Button("expand_button", EXPAND_SPRITE, 2, (ROW_HEIGHT - EXPAND) / 2, ""));
    entry.Add(Icon("counter_type", COUNTER_SPRITE, EXPAND + 8, 4));
    entry.Add(Icon("counter_size", SIZE_SPRITE, EXPAND + 14, 24));
    // Both texts run from 50 to 210 and so stay within the handle, which ends at 216.
    entry.Add(TextBox("unit_name", EXPAND + 38, 4, HANDLE_WIDTH - 40, 14, DEFAULT_TEXT));
    entry.Add(TextBox("unit_info", EXPAND + 38, 22, HANDLE_WIDTH - 40, 14, DEFAULT_TEXT));
    // Halved to fit the row's 42; at 220 it stands 4 past the handle, so it isn't part of the
    // grabbed area.
    entry.Add(Icon("leader_photo", PORTRAIT_SPRITE, EXPAND + HANDLE_WIDTH + 8, 1).Plain("scale", "0.5"));
    return entry;
}

// A fixed outer row around the entry: the inner window can be moved to the right for its depth in
// the tree while the row keeps its place in the list.
CGuiBlock UnitEntry()
{
    CGuiBlock row = Row("oob_unit_entry", ROW_WIDTH, ROW_HEIGHT);
    row.Add(ActualEntry());
    return row;
}

// Larger than a tree row, since the portrait is shown unscaled here. The texts beside it start at
// 70 and end at 256, 4 before the edge.
CGuiBlock LeaderEntry()
{
    CGuiBlock row = Window("oob_leader_entry", 0, 0, LEADER_WIDTH, LEADER_HEIGHT, nullptr, true);
    row.Add(Button("drag_button", DRAG_SPRITE, 0, 0, ""));
    row.Add(Icon("leader_photo", PORTRAIT_SPRITE, 2, 2));
    row.Add(TextBox("leader_name", 70, 4, LEADER_WIDTH - 74, 14, DEFAULT_TEXT));
    row.Add(Icon("leader_rank", RANK_SPRITE, 70, 20));
    row.Add(TextBox("leader_info", 90, 20, LEADER_WIDTH - 94, 28, DEFAULT_TEXT));
    // Put together from the plain block type, with its properties set one by one; the spacing is
    // set in the Add call itself, before the block is handed over.
    CGuiBlock traits("OverlappingElementsBoxType", "leader_traits");
    traits.At(70, 56).Size(LEADER_WIDTH - 74, 20).Quoted("orientation", "UPPER_LEFT").Plain("format", "left");
    row.Add(traits.Plain("spacing", "2"));
    return row;
}

// The sizes are the layout's own constants. The handle's 40 is the row's 42 less one at the top
// and one at the bottom, which fits its y of 1 in ActualEntry.
std::vector<SGuiSprite> Sprites()
{
    return {
        {BUTTON_SPRITE, "oob_button.tga", 4, BUTTON, BUTTON, 0xFF34506E},
        {SPLIT_SPRITE, "oob_split_button.tga", OOB_BROWSER_TOGGLE_FRAMES, BUTTON, BUTTON, 0xFF50346E},
        {EXPAND_SPRITE, "oob_expand_button.tga", OOB_BROWSER_TOGGLE_FRAMES, EXPAND, EXPAND, 0xFF6E5034},
        {DRAG_SPRITE, "oob_drag_button.tga", OOB_BROWSER_TOGGLE_FRAMES, HANDLE_WIDTH, ROW_HEIGHT - 2, 0xFF303848},
    };
}
} // namespace oob_browser_gui

std::string BuildOrderOfBattleBrowserGui()
{
    using namespace oob_browser_gui;
    return gui_block::WriteGuiTypes({BrowserWindow(), UnitEntry(), LeaderEntry()});
}

// The value of "OOB_UNDER_COMMAND" ends in a line break, so whatever is appended to it starts on a
// new line. The part between dollar signs is a placeholder, whose name must stay as it is for the
// text to be filled in.
std::vector<SLocalisationRow> GetOrderOfBattleBrowserTextRows()
{
    return {
        {"OOB_LABEL", "The $COUNTRY_ADJ$ order of battle"},
        {"OOB_UNDER_COMMAND", "Under its command:\n"},
        {"NUM_SHIPS", "navies"},
        {"NUM_WINGS", "air units"},
        {"NUM_UNKNOWNS", "other units"},
        {"THEATRE_ASSIGN_TROOPS_DESC", "Attach every unit to the headquarters of the theatre it stands in"},
    };
}

std::vector<SGeneratedFile> BuildOrderOfBattleBrowserFiles()
{
    using namespace oob_browser_gui;
    std::vector<SGeneratedFile> files;
    const std::string gui = BuildOrderOfBattleBrowserGui();
    std::string gfx = "spriteTypes = {\n";
    // One pass makes the definition and the picture from the same table entry, so the path in the
    // .gfx is the path the picture is stored under.
    for (const SGuiSprite& sprite : Sprites())
    {
        gfx += gui_block::SpriteTypeEntry(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
        files.push_back({"gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite)});
    }
    gfx += "}\n";
    // Both texts are copied as bytes here, so the .gfx must have its closing brace by now. The
    // result holds the four pictures first, then the .gui and the .gfx.
    files.push_back({OOB_BROWSER_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())});
    files.push_back({OOB_BROWSER_GFX_PATH, std::vector<std::uint8_t>(gfx.begin(), gfx.end())});
    return files;
}
