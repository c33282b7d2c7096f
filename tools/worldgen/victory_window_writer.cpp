// The victory conditions' panel, centred on the screen over the lobby: the
// header across the top, the list below it, the count under the list and
// the two buttons side by side at the bottom.

#include "worldgen/victory_window_writer.h"

#include "worldgen/gui_writer.h"

namespace victory_gui
{
using namespace gui_block;

constexpr const char* BUTTON_SPRITE = "GFX_fe_dialog_button";
constexpr const char* ROW_SPRITE = "GFX_fe_condition_row";
constexpr const char* DEFAULT_TEXT = "GUI_DEFAULT_TEXT";

constexpr int PADDING = 12;
constexpr int WINDOW_WIDTH = 360;
constexpr int SCROLL_BAR_WIDTH = 18;
constexpr int INNER_WIDTH = WINDOW_WIDTH - 2 * PADDING;
constexpr int ROW_WIDTH = INNER_WIDTH - SCROLL_BAR_WIDTH;
constexpr int ROW_HEIGHT = 28;
constexpr int CHECK_BOX_SIZE = 16;

// Room for the eight conditions a faction has at most, a row and the
// list's spacing each.
constexpr int VISIBLE_ROWS = 8;
constexpr int HEADER_HEIGHT = 22;
constexpr int LIST_Y = PADDING + HEADER_HEIGHT + 6;
constexpr int LIST_HEIGHT = VISIBLE_ROWS * (ROW_HEIGHT + 1);
constexpr int INFO_Y = LIST_Y + LIST_HEIGHT + 8;
constexpr int INFO_HEIGHT = 12;
constexpr int BUTTON_WIDTH = 150;
constexpr int BUTTON_HEIGHT = 28;
constexpr int BUTTON_Y = INFO_Y + INFO_HEIGHT + 8;
constexpr int WINDOW_HEIGHT = BUTTON_Y + BUTTON_HEIGHT + PADDING;

std::vector<SGuiSprite> Sprites()
{
    return {
        {BUTTON_SPRITE, "fe_dialog_button.tga", 4, BUTTON_WIDTH, BUTTON_HEIGHT, 0xFF34506E},
        {ROW_SPRITE, "fe_condition_row.tga", 1, ROW_WIDTH, ROW_HEIGHT, 0xFF26323E},
    };
}

CGuiBlock VictoryWindow()
{
    CGuiBlock window = Window("victory_conditions_window", -WINDOW_WIDTH / 2, -WINDOW_HEIGHT / 2, WINDOW_WIDTH,
                              WINDOW_HEIGHT, "CENTER");
    window.Add(TextBox("vclobby_label", PADDING, PADDING, INNER_WIDTH, HEADER_HEIGHT, DEFAULT_TEXT, LABEL_FONT,
                       "centre"));
    window.Add(List("conditions_list", PADDING, LIST_Y, ROW_WIDTH, LIST_HEIGHT, nullptr));
    window.Add(TextBox("info", PADDING, INFO_Y, INNER_WIDTH, INFO_HEIGHT, DEFAULT_TEXT, SMALL_FONT, "centre"));
    window.Add(LabelledButton("accept_button", BUTTON_SPRITE, PADDING, BUTTON_Y, BUTTON_WIDTH, BUTTON_HEIGHT,
                              "FE_ACCEPT", LABEL_FONT));
    window.Add(LabelledButton("cancel_button", BUTTON_SPRITE, WINDOW_WIDTH - PADDING - BUTTON_WIDTH, BUTTON_Y,
                              BUTTON_WIDTH, BUTTON_HEIGHT, "FE_CANCEL", LABEL_FONT));
    return window;
}

// The background first, so that the toggle and the name draw over it.
CGuiBlock ConditionRow()
{
    CGuiBlock row = Row("condition_entry", ROW_WIDTH, ROW_HEIGHT);
    const int checkAt = (ROW_HEIGHT - CHECK_BOX_SIZE) / 2;
    const int nameX = checkAt + CHECK_BOX_SIZE + 8;
    row.Add(Icon("background", ROW_SPRITE, 0, 0));
    row.Add(CheckBox("active", checkAt, checkAt));
    row.Add(TextBox("name", nameX, (ROW_HEIGHT - LineHeight(SMALL_FONT)) / 2, ROW_WIDTH - nameX - 4,
                    LineHeight(SMALL_FONT) + 2, DEFAULT_TEXT));
    return row;
}
} // namespace victory_gui

std::vector<CGuiBlock> BuildVictoryWindowTypes()
{
    using namespace victory_gui;
    return {VictoryWindow(), ConditionRow()};
}

std::string BuildVictoryWindowSpriteTypes()
{
    using namespace victory_gui;
    std::string text;
    for (const SGuiSprite& sprite : Sprites())
        text += SpriteTypeEntry(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
    return text;
}

std::vector<SGeneratedFile> BuildVictoryWindowPictures()
{
    using namespace victory_gui;
    std::vector<SGeneratedFile> files;
    for (const SGuiSprite& sprite : Sprites())
        files.push_back({"gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite)});
    return files;
}

std::vector<SLocalisationRow> GetVictoryWindowTextRows()
{
    return {
        {"FE_ACCEPT", "Accept"},
        {"FE_CANCEL", "Cancel"},
        {"VC_FACTION_HEADER", "Victory conditions of the $FACTION$"},
        {"VC_ACCEPT_DISABLED", "$NUM$ of $TOTAL$ conditions chosen: the rest will be drawn at random."},
    };
}
