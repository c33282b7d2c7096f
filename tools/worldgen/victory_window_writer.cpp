// The victory conditions' panel, centred on the screen over the lobby: the
// header across the top, the list below it, the count under the list and
// the two buttons side by side at the bottom.

#include "worldgen/victory_window_writer.h"

#include "worldgen/gui_writer.h"

#include <cstdint>

namespace victory_gui
{
using namespace gui_block;

constexpr const char* BUTTON_SPRITE = "GFX_fe_dialog_button";
constexpr const char* ROW_SPRITE = "GFX_fe_condition_row";
constexpr const char* TOGGLE_SPRITE = "GFX_fe_condition_toggle";
constexpr const char* TOGGLE_PICTURE = "fe_condition_toggle.tga";
constexpr const char* DEFAULT_TEXT = "GUI_DEFAULT_TEXT";

constexpr int PADDING = 12;
constexpr int WINDOW_WIDTH = 360;
constexpr int SCROLL_BAR_WIDTH = 18;
constexpr int INNER_WIDTH = WINDOW_WIDTH - 2 * PADDING;
constexpr int ROW_WIDTH = INNER_WIDTH - SCROLL_BAR_WIDTH;
constexpr int ROW_HEIGHT = 28;
constexpr int CHECK_BOX_SIZE = 16;
// The toggle's frames: unchecked, checked, unchecked under the mouse, inactive.
constexpr int TOGGLE_FRAMES = 4;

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
    row.Add(CGuiBlock("checkboxType", "active").Quoted("spriteType", TOGGLE_SPRITE).At(checkAt, checkAt));
    row.Add(TextBox("name", nameX, (ROW_HEIGHT - LineHeight(SMALL_FONT)) / 2, ROW_WIDTH - nameX - 4,
                    LineHeight(SMALL_FONT) + 2, DEFAULT_TEXT));
    return row;
}

// Whether the pixel (from the top left) lies on the check mark: a short
// stroke down to the right, then a long one up to the right, two pixels thick.
bool OnCheckMark(int x, int y)
{
    const bool shortStroke = x >= 3 && x <= 6 && (y == x + 5 || y == x + 6);
    const bool longStroke = x >= 6 && x <= 12 && (y == 17 - x || y == 18 - x);
    return shortStroke || longStroke;
}

// A box with a light rim on a dark ground, each frame shaded as its state
// reads; the checked frame carries the mark, so that a chosen condition
// stands out from the others at a glance.
std::vector<std::uint8_t> BuildTogglePicture()
{
    struct SShade
    {
        std::uint32_t m_Rim;
        std::uint32_t m_Ground;
        bool m_Mark;
    };
    const SShade shades[TOGGLE_FRAMES] = {
        {0xFF8C9CAC, 0xFF161C24, false},
        {0xFFC8D8E8, 0xFF1E3A2C, true},
        {0xFFE0E8F0, 0xFF28323E, false},
        {0xFF5A5A5A, 0xFF202020, false},
    };
    constexpr std::uint32_t MARK = 0xFF8CF08C;
    const int width = TOGGLE_FRAMES * CHECK_BOX_SIZE;
    const int height = CHECK_BOX_SIZE;
    std::vector<std::uint8_t> bytes = {
        0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        static_cast<std::uint8_t>(width & 0xFF), static_cast<std::uint8_t>(width >> 8),
        static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8),
        32, 8,  // 32 bits per pixel, 8 alpha bits, origin at the bottom left
    };
    for (int row = 0; row < height; ++row)
    {
        const int y = height - 1 - row;
        for (int x = 0; x < width; ++x)
        {
            const SShade& shade = shades[x / CHECK_BOX_SIZE];
            const int inner = x % CHECK_BOX_SIZE;
            const bool rim = inner == 0 || inner == CHECK_BOX_SIZE - 1 || y == 0 || y == height - 1;
            const bool mark = shade.m_Mark && OnCheckMark(inner, y);
            const std::uint32_t colour = rim ? shade.m_Rim : (mark ? MARK : shade.m_Ground);
            for (const int shift : {0, 8, 16, 24})
                bytes.push_back(static_cast<std::uint8_t>((colour >> shift) & 0xFF));
        }
    }
    return bytes;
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
    text += SpriteTypeEntry(TOGGLE_SPRITE, std::string("gfx/interface/") + TOGGLE_PICTURE, TOGGLE_FRAMES);
    return text;
}

std::vector<SGeneratedFile> BuildVictoryWindowPictures()
{
    using namespace victory_gui;
    std::vector<SGeneratedFile> files;
    for (const SGuiSprite& sprite : Sprites())
        files.push_back({"gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite)});
    files.push_back({std::string("gfx/interface/") + TOGGLE_PICTURE, BuildTogglePicture()});
    return files;
}

std::vector<SLocalisationRow> GetVictoryWindowTextRows()
{
    return {
        {"FE_ACCEPT", "Accept"},
        {"FE_CANCEL", "Cancel"},
        {"VC_FACTION_HEADER", "Aims of the $FACTION$"},
        {"VC_ACCEPT_DISABLED", "$NUM$ of $TOTAL$ conditions chosen: the rest will be drawn at random."},
    };
}
