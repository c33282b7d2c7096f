// The battle plan window, on the left of a 1024 x 768 screen below the top
// bar: tabs, the plan list, the action panel or the name prompt under it,
// then the drawing tools with their option column and the text prompt.

#include "worldgen/battle_plan_window_writer.h"

#include "worldgen/flag_writer.h"
#include "worldgen/gui_block.h"
#include "worldgen/tga_picture.h"

#include <cstdint>

namespace battle_plan_gui
{
using namespace gui_block;

// Describes the battle plan window as a tree of blocks, writes the tree out as script and draws
// the pictures of its sprites. PlanWindow gathers the panels made by the smaller functions, while
// the list row and the option entry are written beside it as types of their own.
// BuildBattlePlanWindowFiles produces the result: the script, then one picture and one sprite
// declaration per entry of Pictures(), and last the gfx text collected on the way. The tool names
// are shared between the buttons and their text keys, so the texts have to follow any change to
// them. Positions inside a panel count from that panel's corner, not from the window's.
constexpr int WINDOW_WIDTH = 380;
constexpr int WINDOW_HEIGHT = 640;
constexpr int INNER_WIDTH = 360;
constexpr int ROW_WIDTH = 340;
constexpr int ROW_HEIGHT = 28;
// The plan list ends at 62 + 300 = 362, which leaves 8 above this strip. The strip is 30 high and
// ends at 400, 4 above the tools.
constexpr int ACTION_Y = 370;
constexpr int TOOLS_Y = 404;
// Buttons are 48 wide, so 2 remain between them. The seventh starts at 300 and ends at 348, within
// the 360 of the panel; an eighth would end at 398 and run past it.
constexpr int TOOL_STEP = 50;
constexpr int OPTIONS_WIDTH = 216;
constexpr int OPTION_STEP = 24;
// The prompt is 30 high and ends at 628, inside the window's 640.
constexpr int TEXT_PROMPT_Y = 598;

constexpr const char* TAB_SPRITE = "GFX_bp_tab";
constexpr const char* VISIBILITY_SPRITE = "GFX_bp_visibility";
constexpr const char* SHARE_SPRITE = "GFX_bp_share";
constexpr const char* MARKER_SPRITE = "GFX_bp_marker";
constexpr const char* TOOL_SPRITE = "GFX_bp_tool_button";
constexpr const char* TOOL_MARKER_SPRITE = "GFX_bp_tool_marker";
// This sprite is used by the buttons here but is not in Pictures(), so its declaration and picture
// have to come from another gfx file.
constexpr const char* BUTTON_SPRITE = "GFX_menubar_button";

// One sprite with the file it is drawn into. Width and height are those of a single frame; the
// file is m_Width * m_Frames wide. The colour is written with its alpha in the top byte.
struct SPicture
{
    const char* m_Sprite;
    const char* m_File;
    int m_Frames;
    int m_Width;
    int m_Height;
    std::uint32_t m_Colour;
};

// The static list is built on the first call and lives until the program ends, so the reference
// stays valid. The marker over the tools has the size of a tool button, 48 x 24, and has to keep
// it to frame the button exactly.
const std::vector<SPicture>& Pictures()
{
    static const std::vector<SPicture> pictures = {
        {TAB_SPRITE, "gfx/interface/bp_tab.tga", 2, 110, 24, 0xFF3C5A78},
        {VISIBILITY_SPRITE, "gfx/interface/bp_visibility.tga", 2, 20, 20, 0xFF4C8A4C},
        {SHARE_SPRITE, "gfx/interface/bp_share.tga", 2, 20, 20, 0xFF4C6CA8},
        {MARKER_SPRITE, "gfx/interface/bp_marker.tga", 1, 26, 26, 0xFFE0C040},
        {TOOL_SPRITE, "gfx/interface/bp_tool_button.tga", 4, 48, 24, 0xFF34506E},
        {TOOL_MARKER_SPRITE, "gfx/interface/bp_tool_marker.tga", 1, 48, 24, 0xFFE0C040},
    };
    return pictures;
}

// Frame 1 in the picture's colour, the others darker; a rim around each. The
// marker is a frame alone, see-through inside, laid over what it marks.
std::vector<std::uint8_t> Picture(const SPicture& picture)
{
    // The frame count decides the style: a picture with one frame is drawn as a hollow outline. A
    // new sprite with a single frame would come out see-through as well.
    const bool outline = picture.m_Frames == 1;
    return BuildTga32(picture.m_Width * picture.m_Frames, picture.m_Height, [&picture, outline](int x, int y) {
        // The column within the frame, so that each frame gets its own rim of 2 pixels instead of
        // one around the whole strip.
        const int local = x % picture.m_Width;
        const bool rim = local < 2 || local >= picture.m_Width - 2 || y < 2 || y >= picture.m_Height - 2;
        if (outline)
            return rim ? picture.m_Colour : 0x00000000u;
        if (rim)
            return 0xFF202830u;
        // Halves all channels in one step. The mask drops the bit that each byte's shift pushes
        // into the byte below, and the last part restores full alpha: 0xFF3C5A78 becomes
        // 0xFF1E2D3C.
        return x / picture.m_Width == 0 ? picture.m_Colour : (picture.m_Colour >> 1 & 0x7F7F7F7Fu) | 0xFF000000u;
    });
}

// Gives back several blocks, not one, since a labelled button consists of the button and its
// label. At y = 3 the height of 24 leaves 3 free above and below in the panel of 30.
std::vector<CGuiBlock> ActionButton(const std::string& name, int x, const std::string& label)
{
    return LabelledButton(name, BUTTON_SPRITE, x, 3, 72, 24, label);
}

// Places the buttons from left to right in the order given. All panels made here have the same
// place and size, so they lie on top of one another and are meant to be shown one at a time.
CGuiBlock ActionPanel(const std::string& name, const std::vector<std::pair<const char*, const char*>>& buttons)
{
    CGuiBlock panel = Window(name, 10, ACTION_Y, INNER_WIDTH, 30, nullptr, false);
    int x = 0;
    for (const auto& [button, label] : buttons)
    {
        panel.Add(ActionButton(button, x, label));
        // 72 for the button and 6 for the gap. Four buttons end at 3 * 78 + 72 = 306, and the
        // panel's 360 has no room for a fifth, which would end at 384.
        x += 78;
    }
    return panel;
}

CGuiBlock ToolsPanel()
{
    CGuiBlock tools = Window("tools", 10, TOOLS_Y, INNER_WIDTH, 190, nullptr, false);
    const std::vector<std::string>& names = GetBattlePlanToolButtons();
    // The index is the tool number, so the order of the names sets the order on screen. The text
    // key is made from the name without changing its case: "select" looks up "BP_TOOL_select".
    for (std::size_t i = 0; i < names.size(); ++i)
        tools.Add(LabelledButton(names[i], TOOL_SPRITE, static_cast<int>(i) * TOOL_STEP, 0, 48, 24,
                                 "BP_TOOL_" + names[i]));
    // Added after the buttons, so that it comes later in the window than what it frames. Its place
    // at 0, 0 is that of the first tool; the options window below has a marker of the same name,
    // kept apart by being inside its own window.
    tools.Add(Icon("marker", TOOL_MARKER_SPRITE, 0, 0));
    CGuiBlock options = Window("options_window", 0, 30, OPTIONS_WIDTH, 7 * OPTION_STEP, nullptr, false);
    options.Add(Icon("marker", MARKER_SPRITE, 0, 0));
    tools.Add(std::move(options));
    return tools;
}

// The edit box ends at 270 and the button covers 280 to 352, inside the 360 of the panel.
CGuiBlock TextPrompt()
{
    CGuiBlock prompt = Window("text_prompt_window", 10, TEXT_PROMPT_Y, INNER_WIDTH, 30, nullptr, false);
    prompt.Add(Edit("text_editbox", 0, 0, 270, 24, SMALL_FONT));
    prompt.Add(LabelledButton("apply", BUTTON_SPRITE, 280, 0, 72, 24, "SM_APPLY"));
    return prompt;
}

CGuiBlock PlanWindow()
{
    CGuiBlock window = Window("battleplans_window", 10, 80, WINDOW_WIDTH, WINDOW_HEIGHT);
    window.Add(Text("bp_title", 10, 8, 280, 20, "BP_WINDOW_TITLE", LABEL_FONT));
    window.Add(LabelledButton("close_button", BUTTON_SPRITE, WINDOW_WIDTH - 82, 6, 72, 24, "BP_CLOSE"));
    const std::pair<const char*, const char*> tabs[] = {
        {"tab_current", "BP_TAB_CURRENT"}, {"tab_historical", "BP_TAB_HISTORICAL"}, {"tab_saved", "BP_TAB_SAVED"}};
    // Tabs are 110 wide with a step of 120, so they start at 10, 130 and 250, and the last ends at
    // 360.
    int x = 10;
    for (const auto& [tab, label] : tabs)
    {
        window.Add(LabelledButton(tab, TAB_SPRITE, x, 34, 110, 24, label));
        x += 120;
    }
    window.Add(List("listbox_plans", 10, 62, INNER_WIDTH, 300));
    window.Add(ActionPanel("actions_list_current", {{"new_plan", "BP_NEW"},
                                                    {"remove_plan", "BP_REMOVE"},
                                                    {"save_plan", "BP_SAVE"},
                                                    {"rename_plan", "BP_RENAME"}}));
    // The same button name "load_plan" occurs in this panel and in the next one. That works as
    // each panel is a window of its own; within one panel the names have to differ.
    window.Add(ActionPanel("actions_list_historical", {{"load_plan", "BP_IMPORT"}}));
    window.Add(ActionPanel("actions_list_saved", {{"load_plan", "BP_IMPORT"}, {"delete_plan", "BP_DELETE"}}));
    // The name prompt takes the place of the action panels: same strip, with the same 3 pixels of
    // offset. Its parts are direct children of the window, so they have to be hidden and shown one
    // by one and not as a panel. They cover x from 10 to 210, 218 to 290 and 296 to 368.
    window.Add(Edit("save_editbox", 10, ACTION_Y + 3, 200, 24, SMALL_FONT));
    // The prompt's labels hide and show with their buttons.
    window.Add(LabelledButton("save_confirm", BUTTON_SPRITE, 218, ACTION_Y + 3, 72, 24, "SM_APPLY"));
    window.Add(LabelledButton("save_cancel", BUTTON_SPRITE, 296, ACTION_Y + 3, 72, 24, "BP_CANCEL"));
    window.Add(ToolsPanel());
    window.Add(TextPrompt());
    return window;
}

// The background check box at the left, then the flag and the title, the
// file's name below the title, the two toggles at the right.
CGuiBlock PlanRow()
{
    CGuiBlock row = Row("battleplan_entry", ROW_WIDTH, ROW_HEIGHT);
    row.Add(CheckBox("background_button", 0, 6));
    row.Add(Icon("flag", MASKED_SHIELD_SPRITE, 22, 2));
    row.Add(TextBox("title", 60, 2, 220, 12, "", SMALL_FONT));
    row.Add(TextBox("file_path", 60, 15, 220, 12, "", SMALL_FONT));
    row.Add(Button("visibility", VISIBILITY_SPRITE, ROW_WIDTH - 48, 4, ""));
    row.Add(Button("share_with_allies", SHARE_SPRITE, ROW_WIDTH - 24, 4, ""));
    return row;
}

// Placed by the window in columns of seven from the options panel's right
// edge leftwards: the type's position is the step between entries.
CGuiBlock OptionEntry()
{
    return Button("battleplan_tool_option_entry", "GFX_bp_tool_arrow", -30, OPTION_STEP, "");
}
} // namespace battle_plan_gui

// The names serve as button names and as the ends of the text keys. Renaming one means renaming
// its "BP_TOOL_" row in GetBattlePlanWindowTextRows too; moving one changes its tool number.
const std::vector<std::string>& GetBattlePlanToolButtons()
{
    static const std::vector<std::string> names = {"select", "arrows", "borders", "icons",
                                                   "colors", "text",   "erase"};
    return names;
}

// The row and the option entry stand beside the window and not inside it, as they are patterns for
// entries and not fixed parts of the window.
std::string BuildBattlePlanWindowGui()
{
    using namespace battle_plan_gui;
    return gui_block::WriteGuiTypes({PlanWindow(), PlanRow(), OptionEntry()});
}

// Holds the labels named in the blocks above as well as prompts and tooltips that no block here
// refers to. A key used twice needs one row: SM_APPLY labels both "save_confirm" and "apply".
std::vector<SLocalisationRow> GetBattlePlanWindowTextRows()
{
    return {
        {"BP_WINDOW_TITLE", "Battle plans"},
        {"BP_CLOSE", "Close"},
        {"BP_TAB_CURRENT", "In play"},
        {"BP_TAB_HISTORICAL", "Historical"},
        {"BP_TAB_SAVED", "Saved"},
        {"BP_NEW", "New"},
        {"BP_REMOVE", "Remove"},
        {"BP_SAVE", "Save"},
        {"BP_RENAME", "Rename"},
        {"BP_IMPORT", "Import"},
        {"BP_DELETE", "Delete"},
        {"BP_CANCEL", "Cancel"},
        {"BP_TOOL_select", "Select"},
        {"BP_TOOL_arrows", "Arrows"},
        {"BP_TOOL_borders", "Borders"},
        {"BP_TOOL_icons", "Icons"},
        {"BP_TOOL_colors", "Colours"},
        {"BP_TOOL_text", "Text"},
        {"BP_TOOL_erase", "Erase"},
        {"SM_APPLY", "Apply"},
        {"BP_SAVE_PLAN_CONFIRM", "Save"},
        {"BP_NEW_PLAN", "New plan"},
        {"BP_FAILED_SAVE_FILE", "The plan was not saved"},
        {"BP_ILLEGAL_FILE_NAME", "A file name holds no slash, backslash, control or accented character, does not "
                                 "begin with a dot and has at most 100 letters."},
        {"BP_SAVE_PLAN_PROMPT", "A plan file of that name exists. Replace it?"},
        {"BP_DELETE_CURRENT_PLAN_PROMPT", "Remove this plan from the game?"},
        {"BP_DELETE_SAVED_PLAN_PROMPT", "Delete this plan file?"},
        {"BP_TOOLTIP_TAB_CURRENT", "The plans in play: yours and those your allies share"},
        {"BP_TOOLTIP_TAB_HISTORICAL", "The historical plans of your country"},
        {"BP_TOOLTIP_TAB_SAVED", "The plans you saved for your country"},
        {"BP_TOOLTIP_NEW_PLAN", "Make a new plan"},
        {"BP_TOOLTIP_REMOVE_PLAN", "Remove the selected plan"},
        {"BP_TOOLTIP_SAVE_PLAN", "Save the selected plan to a file"},
        {"BP_TOOLTIP_RENAME_PLAN", "Rename the selected plan"},
        {"BP_TOOLTIP_IMPORT_PLAN", "Bring the selected plan file into play"},
        {"BP_TOOLTIP_TOOL_SELECT", "Select shapes: Shift and the wheel turn them, Ctrl and the wheel size texts"},
        {"BP_TOOLTIP_TOOL_ARROW", "Draw arrows: with Shift an arrow branches off the nearest one"},
        {"BP_TOOLTIP_TOOL_BORDER", "Draw borders"},
        {"BP_TOOLTIP_TOOL_ICON", "Place icons: Shift and the wheel turn them"},
        {"BP_TOOLTIP_TOOL_COLOR", "Choose the colour of new shapes and recolour the selected ones"},
        {"BP_TOOLTIP_TOOL_TEXT", "Place texts and write labels"},
        {"BP_TOOLTIP_TOOL_ERASE", "Remove the selected shapes"},
        {"BP_TOOLTIP_SHARE_PLAN", "Share this plan with your allies"},
        {"BP_SHARED_WITH", "Shared with:"},
        {"BP_TOOLTIP_VISIBILITY", "Show or hide this plan on the map"},
    };
}

std::vector<SGeneratedFile> BuildBattlePlanWindowFiles()
{
    using namespace battle_plan_gui;
    std::vector<SGeneratedFile> files;
    const std::string gui = BuildBattlePlanWindowGui();
    files.push_back({BATTLE_PLAN_WINDOW_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())});
    std::string gfx = "spriteTypes = {\n";
    // One pass writes the declaration and draws the file from the same entry, so path and frame
    // count cannot drift apart between them.
    for (const SPicture& picture : Pictures())
    {
        gfx += gui_block::SpriteTypeEntry(picture.m_Sprite, picture.m_File, picture.m_Frames);
        files.push_back({picture.m_File, Picture(picture)});
    }
    gfx += "}\n";
    // The gfx text is complete only after the loop, so its file comes last in the list.
    files.push_back({BATTLE_PLAN_WINDOW_GFX_PATH, std::vector<std::uint8_t>(gfx.begin(), gfx.end())});
    return files;
}
