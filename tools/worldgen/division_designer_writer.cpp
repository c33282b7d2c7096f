// The division designer stands in the production screen's place below its
// headline, its brigade picker below it across the screen's width.

#include "worldgen/division_designer_writer.h"

#include "worldgen/build_panel_writer.h"
#include "worldgen/gui_block.h"
#include "worldgen/gui_writer.h"
#include "worldgen/unit_writer.h"

#include <cstdint>

namespace division_designer_gui
{
using namespace gui_block;

// Builds the division designer's layout, sprite definitions, placeholder pictures and texts in
// memory. BuildDivisionDesignerFiles gathers the layout from the window and row builders, then
// takes both the sprite definitions and the pictures from GetSprites, so the two agree on names
// and frame counts. The number of unit groups drives the indicators, their frames, the list
// buttons and the description texts, so a new group needs no change here unless the space runs
// out. The texts are returned separately by GetDivisionDesignerTextRows.
constexpr const char* BUTTON_SPRITE = "GFX_menubar_button";
constexpr const char* TEMPLATE_SPRITE = "GFX_divdesign_template";
constexpr const char* TOTAL_SPRITE = "GFX_divdesign_total";
constexpr const char* SOFTNESS_SPRITE = "GFX_divdesign_total_sof";
constexpr const char* INDICATOR_SPRITE = "GFX_divdesign_combined_arms";
constexpr const char* TERRAIN_SPRITE = "GFX_divdesign_terrain";
constexpr const char* REMOVE_SPRITE = "GFX_divdesign_remove";
constexpr const char* PHOTO_SPRITE = "GFX_divdesign_photo";
constexpr const char* ON_COMPLETE_SPRITE = "GFX_divdesign_on_complete";
constexpr int WIDTH = 1000;
constexpr int TEMPLATE_WIDTH = 80;
// A template's name takes up to three lines.
constexpr int TEMPLATE_HEIGHT = 32;
constexpr int ROW_HEIGHT = 22;
constexpr int FIGURES_LEFT = 330;
constexpr int FIGURE_WIDTH = 110;
constexpr int FIGURE_ROWS = 6;

// The game's unit groups: its default group 0, then the data's.
int UnitGroupCount()
{
    return static_cast<int>(GetUnitGroupNames().size()) + 1;
}

// One frame plus two for each group after the default one. Three named groups make a count of 4
// and so 7 frames; with no named groups a single frame is left, so the picture never has zero
// frames.
int IndicatorFrames()
{
    return 2 * UnitGroupCount() - 1;
}

// Twelve buttons of 80 pixels with gaps of 2 put the last one at x 910, ending at 990 inside the
// window's 1000. A thirteenth would not fit at this width.
void AddTemplateButtons(CGuiBlock& window)
{
    for (int index = 0; index < DIVISION_TEMPLATE_BUTTONS; ++index)
    {
        // Button names count from 1 but the text keys count from 0, so "divdesign_button1" shows
        // "PW_TEMPLATE_0".
        const std::string name = "divdesign_button" + std::to_string(index + 1);
        const int x = 8 + index * (TEMPLATE_WIDTH + 2);
        window.Add(Button(name, TEMPLATE_SPRITE, x, 8, ""));
        window.Add(Text(name + "_label", x, 9, TEMPLATE_WIDTH, TEMPLATE_HEIGHT - 2, "PW_TEMPLATE_" + std::to_string(index),
                        SMALL_FONT, "centre")
                       .Plain("allwaystransparent", "yes"));
    }
}

// The figures in columns of six, each a total icon (where it has one), a
// label and the value.
void AddFigures(CGuiBlock& window)
{
    // Figures fill a column downwards before moving right. Figure 7, counted from 0, lands in row
    // 1 of the second column, at x 440 and y 86. The 18 figures take three columns; a fourth still
    // fits, but a fifth would start at x 770, where the terrain icon stands.
    int row = 0;
    int x = FIGURES_LEFT;
    for (const SDivisionFigure& figure : GetDivisionFigures())
    {
        const int y = 66 + row * 20;
        // The null test must come before the string is made, since a std::string can't be built
        // from a null pointer. The string makes the comparison go by text and not by address.
        // Softness has its own sprite because its picture has two frames where the other totals
        // have one.
        if (figure.m_Total != nullptr)
            window.Add(Icon(figure.m_Total, std::string(figure.m_Total) == "total_sof" ? SOFTNESS_SPRITE : TOTAL_SPRITE,
                            x, y));
        window.Add(TextBox(figure.m_Value, x + 20, y, FIGURE_WIDTH - 22, 14, "PROD_EMPTY"));
        if (++row == FIGURE_ROWS)
        {
            row = 0;
            x += FIGURE_WIDTH;
        }
    }
}

void AddCombinedArms(CGuiBlock& window, int x, int y)
{
    // Group 0 has no indicator, so numbering starts at 1 while the first icon still sits at x.
    // With a count of 4, icons stand at x, x + 22 and x + 44, and the bonus value at x + 88, one
    // free slot after the last icon.
    const int groups = UnitGroupCount();
    for (int group = 1; group < groups; ++group)
        window.Add(Icon("combined_arms_indicator_" + std::to_string(group), INDICATOR_SPRITE, x + (group - 1) * 22, y));
    window.Add(TextBox("combined_arms_bonus_value", x + groups * 22, y + 2, 50, 14, "PROD_EMPTY"));
}

// Everything is placed relative to y, so the block moves as a whole. With y at 200 the two buttons
// end at 284, inside the window's height of 300.
void AddOrder(CGuiBlock& window, int y)
{
    build_panel_parts::AddRunCounters(window, 330, y);
    window.Add(TextBox("ic_cost_label", 560, y + 2, 110, 14, "PW_IC_COST"));
    window.Add(TextBox("ic_cost_value", 672, y + 2, 70, 14, "PROD_EMPTY"));
    window.Add(TextBox("mp_cost_value", 672, y + 26, 70, 14, "PROD_EMPTY"));
    window.Add(TextBox("build_time_label", 560, y + 50, 110, 14, "PW_BUILD_TIME"));
    window.Add(TextBox("build_time_value", 672, y + 50, 90, 14, "PROD_EMPTY"));
    build_panel_parts::AddColourMarks(window, 750, y);
    window.Add(LabelledButton("accept", BUTTON_SPRITE, 800, y + 60, 72, 24, "START_PRODUCTION"));
    window.Add(LabelledButton("cancel", BUTTON_SPRITE, 900, y + 60, 72, 24, "BUILD_CANCEL"));
}

// The window ends at y 400 and the picker starts at 404, so a change to this height or position
// needs the same shift in PickerWindow.
CGuiBlock DesignerWindow()
{
    CGuiBlock window = Window("division_designer", 8, 100, WIDTH, 300);
    AddTemplateButtons(window);
    window.Add(LabelledButton("save_template", BUTTON_SPRITE, 8, 42, 72, 24, "DIVDESIGN_SAVE_TEMPLATE"));
    window.Add(LabelledCheckBox("as_reserves", 120, 46, 160, "BUILD_AS_RESERVES"));
    window.Add(List("brigade_queue", 8, 72, 310, 148));
    window.Add(Icon("selected_photo", PHOTO_SPRITE, 8, 226));
    window.Add(List("on_complete_box", 80, 226, 238, 66));
    AddFigures(window);
    window.Add(Icon("terrainbonus", TERRAIN_SPRITE, FIGURES_LEFT + 4 * FIGURE_WIDTH, 60));
    AddCombinedArms(window, FIGURES_LEFT + 4 * FIGURE_WIDTH, 84);
    AddOrder(window, 200);
    return window;
}

CGuiBlock PickerWindow()
{
    CGuiBlock window = Window("brigade_picker", 8, 404, WIDTH, 300);
    // The sort buttons and the "brigade_entry_2" rows are both built from GetBrigadeBuildColumns,
    // which keeps the headings and the cells on the same set of columns.
    build_panel_parts::AddSortButtons(window, GetBrigadeBuildColumns());
    window.Add(List("queue", 8, 30, 984, 262));
    return window;
}

CGuiBlock SelectedRow()
{
    CGuiBlock row = Row("brigade_entry", 290, ROW_HEIGHT);
    // Both counter icons share one position on purpose: the size mark is laid over the type.
    row.Add(Icon("counter_type", "GFX_prod_counter", 2, 3));
    row.Add(Icon("counter_size", "GFX_counter_size", 2, 3));
    row.Add(TextBox("name", 30, 4, 220, 14, "PROD_EMPTY"));
    row.Add(Button("cancel", REMOVE_SPRITE, 266, 2, ""));
    return row;
}

CGuiBlock OnCompleteRow()
{
    CGuiBlock row = Row("on_complete_entry", 220, 18);
    row.Add(Icon("on_complete_icon", ON_COMPLETE_SPRITE, 0, 1));
    row.Add(TextBox("on_complete_impact", 24, 2, 60, 14, "PROD_EMPTY"));
    return row;
}

// Lists the sprites that are both defined and drawn here. The menu bar button and the two counter
// sprites are used by the layout but are not in this list, so they get no definition or picture
// from it.
std::vector<SGuiSprite> GetSprites()
{
    std::vector<SGuiSprite> sprites = {
        {TEMPLATE_SPRITE, "divdesign_template.tga", 2, TEMPLATE_WIDTH, TEMPLATE_HEIGHT, 0xFF3A4C5E},
        {TOTAL_SPRITE, "divdesign_total.tga", 1, 16, 16, 0xFF56606A},
        {SOFTNESS_SPRITE, "divdesign_total_sof.tga", 2, 16, 16, 0xFF6A5A46},
        {INDICATOR_SPRITE, "divdesign_combined_arms.tga", IndicatorFrames(), 20, 20, 0xFF2E5A36},
        {TERRAIN_SPRITE, "divdesign_terrain.tga", 1, 20, 20, 0xFF5A7040},
        {REMOVE_SPRITE, "divdesign_remove.tga", 1, 18, 18, 0xFF8A3A3A},
        {PHOTO_SPRITE, "divdesign_photo.tga", 1, 64, 48, 0xFF283440},
        {ON_COMPLETE_SPRITE, "divdesign_on_complete.tga", 1, 20, 16, 0xFF607850},
    };
    const auto groups = static_cast<std::size_t>(UnitGroupCount());
    // Unlike the indicators, the list buttons include group 0. Each group adds a fixed step to the
    // colour: group 3 gives 0xFF487074. Up to group 11 each byte stays within its range; from
    // group 12 the lowest byte would carry into the next one.
    for (std::size_t group = 0; group < groups; ++group)
        sprites.push_back({"GFX_divdesigner_listbutton" + std::to_string(group),
                           "divdesigner_listbutton" + std::to_string(group) + ".tga", 1, 24, ROW_HEIGHT,
                           0xFF304C44u + static_cast<std::uint32_t>(group) * 0x00080C10u});
    return sprites;
}

std::string BuildGfx()
{
    std::string text = "spriteTypes = {\n";
    for (const SGuiSprite& sprite : GetSprites())
        text += SpriteTypeEntry(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
    return text + "}\n";
}

// Turns a group key into the start of a sentence: "light_armour" becomes "Light armour". Only a
// plain a to z is raised, and an empty key stays empty.
std::string Capitalised(const std::string& key)
{
    std::string text;
    for (char c : key)
        text += c == '_' ? ' ' : c;
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}
} // namespace division_designer_gui

const std::vector<SDivisionFigure>& GetDivisionFigures()
{
    // Built once, on the first call, so the returned reference stays valid while the program runs.
    // The order is the screen order: each run of six entries forms one column in AddFigures.
    static const std::vector<SDivisionFigure> figures = {
        {"str_value", "total_str"},      {"size_value", nullptr},          {"allowed_value", nullptr},
        {"org_value", "total_org"},      {"speed_value", "total_speed"},   {"cw_value", "total_cw"},
        {"sa_value", "total_sa"},        {"ha_value", "total_ha"},         {"aa_value", "total_aa"},
        {"def_value", "total_def"},      {"ad_value", "total_ad"},         {"tou_value", "total_tou"},
        {"sof_value", "total_sof"},      {"sup_value", "total_sup"},       {"sc_value", "total_sc"},
        {"fc_value", "total_oc"},        {"piercing_value", "total_piercing"}, {"armored_value", "total_armored"},
    };
    return figures;
}

std::string BuildDivisionDesignerGui()
{
    using namespace division_designer_gui;
    return WriteGuiTypes({DesignerWindow(), PickerWindow(), SelectedRow(),
                          build_panel_parts::TypeRow("brigade_entry_2", GetBrigadeBuildColumns()), OnCompleteRow()});
}

std::vector<SLocalisationRow> GetDivisionDesignerTextRows()
{
    using division_designer_gui::Capitalised;
    // "BUILD", the run and cost labels, the adjusters' and the templates'
    // names come with the build panels', the units' and the countries' texts.
    std::vector<SLocalisationRow> rows = {
        {"BUILD_CA_BONUS_VALUE", "Combined arms bonus of the division"},
        {"DIVISIONS_TO_BUILD", "Divisions to deploy"},
        {"DIVDESIGN_SAVE_TEMPLATE", "Save"},
    };
    // Only the named groups get a description; the default group 0 is not in this list of names.
    for (const std::string& group : GetUnitGroupNames())
        rows.push_back({group + "_desc", Capitalised(group) + " add to the bonus beside a base brigade"});
    return rows;
}

std::vector<SGeneratedFile> BuildDivisionDesignerFiles()
{
    using namespace division_designer_gui;
    std::vector<SGeneratedFile> files;
    const std::string gui = BuildDivisionDesignerGui();
    const std::string gfx = BuildGfx();
    files.push_back({DIVISION_DESIGNER_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())});
    files.push_back({DIVISION_DESIGNER_GFX_PATH, std::vector<std::uint8_t>(gfx.begin(), gfx.end())});
    // The path must be put together just as in BuildGfx, or the definitions would point at
    // pictures that are not there.
    for (const SGuiSprite& sprite : GetSprites())
        files.push_back({"gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite)});
    return files;
}
