// The option window keeps to the upper left corner under the lobby's start
// lists, so that on a 1024 x 768 screen it ends above the row of shields
// over the chat; a larger screen only gives it more room below.

#include "worldgen/option_writer.h"

#include "worldgen/lobby_writer.h"
#include "worldgen/tga_picture.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace option_gui
{
using namespace gui_block;

constexpr const char* PREVIOUS_SPRITE = "GFX_fe_option_prev";
constexpr const char* NEXT_SPRITE = "GFX_fe_option_next";
constexpr const char* DEFAULT_TEXT = "GUI_DEFAULT_TEXT";

constexpr int ARROW_SIZE = 20;
constexpr int ROW_STEP = 26;
constexpr int PADDING = 8;
constexpr int ARROW_Y = (ROW_STEP - ARROW_SIZE) / 2;

// A row from the left: the title, the previous arrow, the value, the next arrow.
constexpr int TITLE_X = PADDING + 2;
constexpr int TITLE_WIDTH = 120;
constexpr int PREVIOUS_X = TITLE_X + TITLE_WIDTH + 4;
constexpr int VALUE_X = PREVIOUS_X + ARROW_SIZE + 4;
constexpr int VALUE_WIDTH = 128;
constexpr int NEXT_X = VALUE_X + VALUE_WIDTH + 4;

struct SOptionRow
{
    const char* m_Name;  // the prefix of the row's box and arrows
    const char* m_Title;
};

// The game's options first, then how much of the player's country the computer runs.
constexpr SOptionRow ROWS[] = {
    {"difficulty", "FE_DIFFICULTY"},           {"arcade", "FE_ARCADE"},
    {"diplomacy", "FE_SETTING_DIPLOMACY"},     {"production", "FE_SETTING_PRODUCTION"},
    {"technology", "FE_SETTING_TECHNOLOGY"},   {"politics", "FE_SETTING_POLITICS"},
    {"intel", "FE_SETTING_INTEL"},
};
constexpr int ROW_COUNT = static_cast<int>(std::size(ROWS));

constexpr int WINDOW_X = LOBBY_MARGIN;
constexpr int WINDOW_Y = LOBBY_START_LISTS_BOTTOM + 8;
constexpr int WINDOW_WIDTH = LOBBY_COLUMN_WIDTH;
constexpr int WINDOW_HEIGHT = 2 * PADDING + ROW_COUNT * ROW_STEP;
static_assert(NEXT_X + ARROW_SIZE <= WINDOW_WIDTH - PADDING);

std::vector<CGuiBlock> OptionRow(const SOptionRow& row, int y)
{
    const std::string name = row.m_Name;
    const int line = LineHeight(SMALL_FONT);
    const int textY = y + (ROW_STEP - line) / 2;
    return {
        Label(name, TITLE_X, textY, TITLE_WIDTH, row.m_Title, SMALL_FONT, "left"),
        Button(name + "_prev", PREVIOUS_SPRITE, PREVIOUS_X, y + ARROW_Y, ""),
        TextBox(name + "_box", VALUE_X, textY, VALUE_WIDTH, line + 2, DEFAULT_TEXT,
                SMALL_FONT, "centre"),
        Button(name + "_next", NEXT_SPRITE, NEXT_X, y + ARROW_Y, ""),
    };
}

CGuiBlock OptionWindow()
{
    CGuiBlock window = Window("option_window", WINDOW_X, WINDOW_Y, WINDOW_WIDTH, WINDOW_HEIGHT, "UPPER_LEFT");
    int y = PADDING;
    for (const SOptionRow& row : ROWS)
    {
        window.Add(OptionRow(row, y));
        y += ROW_STEP;
    }
    return window;
}

// Frames: idle, pressed, under the mouse, disabled; a triangle pointing
// left or right on a dark square.
std::uint32_t ArrowTexel(bool right, int frame, int x, int y)
{
    constexpr std::uint32_t FILL[] = {0xFF2C3E52, 0xFF1E2A38, 0xFF3C5470, 0xFF3A3A3A};
    constexpr std::uint32_t ARROW[] = {0xFFD8C8A0, 0xFFB0A080, 0xFFF0E0B8, 0xFF707070};
    if (x == 0 || y == 0 || x == ARROW_SIZE - 1 || y == ARROW_SIZE - 1)
        return 0xFF141C24;
    // From the base to the tip, 8 texels long and 12 high at the base.
    constexpr int LENGTH = 8;
    constexpr int HALF_BASE = 6;
    const int fromBase = right ? x - (ARROW_SIZE - LENGTH) / 2 : (ARROW_SIZE + LENGTH) / 2 - 1 - x;
    const int fromMiddle = std::abs(2 * y + 1 - ARROW_SIZE) / 2;
    const bool inArrow = fromBase >= 0 && fromBase < LENGTH && fromMiddle * LENGTH <= (LENGTH - fromBase) * HALF_BASE;
    return inArrow ? ARROW[frame] : FILL[frame];
}

constexpr int ARROW_FRAMES = 4;

std::vector<std::uint8_t> ArrowPicture(bool right)
{
    return BuildTga32(ARROW_FRAMES * ARROW_SIZE, ARROW_SIZE, [right](int x, int y) {
        return ArrowTexel(right, x / ARROW_SIZE, x % ARROW_SIZE, y);
    });
}

std::string ArrowPath(bool right)
{
    return right ? "gfx/interface/fe_option_next.tga" : "gfx/interface/fe_option_prev.tga";
}
} // namespace option_gui

std::string BuildOptionsGui()
{
    return gui_block::WriteGuiTypes({option_gui::OptionWindow()});
}

std::string BuildOptionSpriteTypes()
{
    using namespace option_gui;
    return SpriteTypeEntry(PREVIOUS_SPRITE, ArrowPath(false), ARROW_FRAMES) +
           SpriteTypeEntry(NEXT_SPRITE, ArrowPath(true), ARROW_FRAMES);
}

std::vector<SGeneratedFile> BuildOptionFiles()
{
    using namespace option_gui;
    const std::string gui = BuildOptionsGui();
    return {
        {OPTIONS_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())},
        {ArrowPath(false), ArrowPicture(false)},
        {ArrowPath(true), ArrowPicture(true)},
    };
}

std::vector<SLocalisationRow> GetOptionTextRows()
{
    return {
        {"FE_DIFFICULTY", "Difficulty"},
        {"DIFF_VERY_EASY", "Very easy"},
        {"DIFF_EASY", "Easy"},
        {"DIFF_NORMAL", "Normal"},
        {"DIFF_HARD", "Hard"},
        {"DIFF_VERY_HARD", "Very hard"},
        {"FE_ARCADE", "Game mode"},
        {"STANDARD_MODE", "Standard"},
        {"ARCADE_MODE", "Arcade"},
        {"FE_SETTING_DIPLOMACY", "Diplomacy"},
        {"FE_SETTING_PRODUCTION", "Production"},
        {"FE_SETTING_TECHNOLOGY", "Technology"},
        {"FE_SETTING_POLITICS", "Politics"},
        {"FE_SETTING_INTEL", "Intelligence"},
        {"FE_SETTING_UNITINTERFACE", "Military command"},
        {"OPT_PLAYER_CONTROL", "Player"},
        {"OPT_AICONTROL", "Computer"},
        {"TECH_AUTOMATED", "Research automated"},
        {"LEADERSHIP_AUTOMATED", "Leadership automated"},
        {"OPT_AI_CORP", "Computer up to corps"},
        {"OPT_AI_ARMY", "Computer up to armies"},
        {"OPT_AI_ARMY_GROUP", "Computer up to army groups"},
        {"OPT_AI_THEATER", "Computer up to theatres"},
        {"OPTION_CHANGED", "$FROM$ is now $TO$."},
    };
}
