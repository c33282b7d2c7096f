// The position editor's window stands at the left edge under the top of the
// screen: the province's name, the three target choices, the coordinates and
// their step buttons, the scale and rotation rows of the name label, the
// warning line, the building types and the save button, top to bottom.

#include "worldgen/nudge_writer.h"

#include "worldgen/gui_block.h"

#include <cstdint>

namespace nudge_gui
{
using namespace gui_block;

// Builds the position editor's window and its list row, writes them as one gui text and wraps that
// text as a generated file. NudgeWindow runs a y cursor from top to bottom, with AddSteps and
// AddChoice filling single lines of it. The element names are repeated in GetNudgeWindowElements
// and the text keys in GetNudgeTextRows, so renaming one means changing both places. WindowHeight
// is reckoned apart from the cursor and has to be kept in step with it.
constexpr const char* DEFAULT_TEXT = "GUI_DEFAULT_TEXT";
constexpr const char* STEP_SPRITE = "GFX_standard_button";
constexpr int WINDOW_X = 8;
constexpr int WINDOW_Y = 80;
constexpr int WINDOW_WIDTH = 260;
constexpr int PADDING = 8;
constexpr int LINE = 16;
// Button gets no size in this layout, so this is the room kept for the sprite's picture; a wider
// picture would run into its neighbour.
constexpr int STEP_WIDTH = 40;
constexpr int TEXT_WIDTH = WINDOW_WIDTH - 2 * PADDING;
// 244 - 18 = 226, used for the list's width as well as for the row's.
constexpr int ROW_WIDTH = TEXT_WIDTH - 18;
constexpr int ROW_HEIGHT = 20;
constexpr int LIST_HEIGHT = 8 * ROW_HEIGHT;

// Holds bare pointers, which is enough because the callers pass string literals.
struct SLabelledStep
{
    // The element's name in the window, as GetNudgeWindowElements lists it.
    const char* m_Name;
    const char* m_Key;
};

// A row of step buttons, each a label key over the standard button.
void AddSteps(CGuiBlock& window, int y, std::initializer_list<SLabelledStep> steps)
{
    // Steps of 44 put four buttons at 8, 52, 96 and 140, the last ending at 180 of the window's
    // 260. A sixth would end at 268, past the edge.
    int x = PADDING;
    for (const SLabelledStep& step : steps)
    {
        window.Add(Button(step.m_Name, STEP_SPRITE, x, y, step.m_Key));
        x += STEP_WIDTH + 4;
    }
}

// A choice: its check box and the label beside it.
void AddChoice(CGuiBlock& window, const char* name, const char* key, int x, int y)
{
    window.Add(CheckBox(name, x, y));
    window.Add(Text(std::string(name) + "_label", x + 18, y + 2, 56, 12, key));
}

// Eight of the eleven lines stand above the list, and the other three leave room for the save
// button: 11 * 24 + 160 + 8 = 432, while the button starts at 368. A line added to NudgeWindow
// uses up 24 of those 64.
int WindowHeight()
{
    return 11 * (LINE + 8) + LIST_HEIGHT + PADDING;
}

CGuiBlock NudgeWindow()
{
    CGuiBlock window = Window("nudge_window", WINDOW_X, WINDOW_Y, WINDOW_WIDTH, WindowHeight());
    int y = PADDING;
    window.Add(Text("nudge_name", PADDING, y, TEXT_WIDTH, 14, DEFAULT_TEXT));
    y += LINE + 8;
    // The choices stand 80 apart; a box with its label takes 18 + 56 = 74 of that, so a label can
    // grow by 6 at most before it meets the next box.
    AddChoice(window, "nudge_selection_city", "NUDGE_CITY", PADDING, y);
    AddChoice(window, "nudge_selection_unit", "NUDGE_UNIT", PADDING + 80, y);
    AddChoice(window, "nudge_selection_text", "NUDGE_TEXT", PADDING + 160, y);
    y += LINE + 8;
    // The two coordinates share the line by halves, 8 to 130 and 130 to 252.
    window.Add(Text("nudge_x", PADDING, y, TEXT_WIDTH / 2, 12, DEFAULT_TEXT));
    window.Add(Text("nudge_z", PADDING + TEXT_WIDTH / 2, y, TEXT_WIDTH / 2, 12, DEFAULT_TEXT));
    y += LINE + 8;
    AddSteps(window, y,
             {{"nudge_x_minus", "NUDGE_X_MINUS"},
              {"nudge_x_plus", "NUDGE_X_PLUS"},
              {"nudge_z_minus", "NUDGE_Z_MINUS"},
              {"nudge_z_plus", "NUDGE_Z_PLUS"}});
    y += LINE + 8;
    AddSteps(window, y, {{"nudge_down", "NUDGE_DOWN"}, {"nudge_zero", "NUDGE_ZERO"}, {"nudge_up", "NUDGE_UP"}});
    y += LINE + 8;
    window.Add(Text("nudge_rotation_title", PADDING, y, 100, 12, "NUDGE_ROTATION"));
    window.Add(Text("nudge_rotation", PADDING + 104, y, 60, 12, DEFAULT_TEXT));
    y += LINE + 8;
    AddSteps(window, y,
             {{"nudge_rotation_minus_minus", "NUDGE_MINUS_MINUS"},
              {"nudge_rotation_minus", "NUDGE_MINUS"},
              {"nudge_rotation_plus", "NUDGE_PLUS"},
              {"nudge_rotation_plus_plus", "NUDGE_PLUS_PLUS"}});
    y += LINE + 8;
    // Built with its final text, unlike the name and the coordinates, which start as the default
    // text.
    window.Add(Text("nudge_warning", PADDING, y, TEXT_WIDTH, 12, "NUDGE_WARNING"));
    y += LINE + 8;
    window.Add(List("buildings_list", PADDING, y, ROW_WIDTH, LIST_HEIGHT));
    // The list is higher than a line, so the cursor moves by its own height here: from 200 to 368.
    y += LIST_HEIGHT + 8;
    window.Add(Button("nudge_save", STEP_SPRITE, PADDING, y, "NUDGE_SAVE"));
    return window;
}

CGuiBlock BuildingItem()
{
    CGuiBlock row = Row("building_item", ROW_WIDTH, ROW_HEIGHT);
    row.Add(CheckBox("building_checkbox", 2, 2));
    row.Add(Text("building_label", 22, 4, ROW_WIDTH - 24, 12, DEFAULT_TEXT));
    return row;
}
} // namespace nudge_gui

// The braces fill the members in the order of their declaration: texts, buttons, check boxes,
// lists. The names have to match those in NudgeWindow letter for letter; the choices' labels and
// the contents of "building_item" are left out.
SNudgeWindowElements GetNudgeWindowElements()
{
    return {
        {"nudge_name", "nudge_x", "nudge_z", "nudge_rotation_title", "nudge_rotation", "nudge_warning"},
        {"nudge_up", "nudge_zero", "nudge_down", "nudge_x_plus", "nudge_x_minus", "nudge_z_plus", "nudge_z_minus",
         "nudge_save", "nudge_rotation_plus", "nudge_rotation_plus_plus", "nudge_rotation_minus",
         "nudge_rotation_minus_minus"},
        {"nudge_selection_city", "nudge_selection_unit", "nudge_selection_text"},
        {"buildings_list"},
    };
}

// The row type is written beside the window rather than inside it, as a type of its own.
std::string BuildNudgeGui()
{
    using namespace nudge_gui;
    return WriteGuiTypes({NudgeWindow(), BuildingItem()});
}

std::vector<SLocalisationRow> GetNudgeTextRows()
{
    return {
        {"NUDGE_CITY", "City"},
        {"NUDGE_UNIT", "Unit"},
        {"NUDGE_TEXT", "Name"},
        {"NUDGE_X_MINUS", "X-"},
        {"NUDGE_X_PLUS", "X+"},
        {"NUDGE_Z_MINUS", "Z-"},
        {"NUDGE_Z_PLUS", "Z+"},
        {"NUDGE_DOWN", "Down"},
        {"NUDGE_ZERO", "Zero"},
        {"NUDGE_UP", "Up"},
        {"NUDGE_ROTATION", "Rotation"},
        {"NUDGE_MINUS_MINUS", "--"},
        {"NUDGE_MINUS", "-"},
        {"NUDGE_PLUS", "+"},
        {"NUDGE_PLUS_PLUS", "++"},
        {"NUDGE_WARNING", "The naval base is not on the sea"},
        {"NUDGE_SAVE", "Save"},
    };
}

std::vector<SGeneratedFile> BuildNudgeFiles()
{
    // Kept in a variable because begin and end must come from the same string; two calls of
    // BuildNudgeGui would give iterators of two different ones.
    const std::string gui = BuildNudgeGui();
    return {{NUDGE_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())}};
}
