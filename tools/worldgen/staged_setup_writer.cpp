// The staged setup mode's bar, templates, settings and texts.

#include "worldgen/staged_setup_writer.h"

#include "worldgen/back_end_writer.h"
#include "worldgen/building_writer.h"
#include "worldgen/diplomacy_screen_writer.h"
#include "worldgen/flag_writer.h"
#include "worldgen/gui_block.h"
#include "worldgen/gui_writer.h"
#include "worldgen/political_writer.h"
#include "worldgen/technology_writer.h"
#include "worldgen/tga_picture.h"
#include "worldgen/unit_writer.h"

#include <algorithm>

namespace staged_setup_gui
{
using namespace gui_block;

// Children of the bar sit at fixed coordinates, so a change of size means placing them anew; the
// last button starts at 576 and is 56 wide, which ends it 8 short of the right edge.
constexpr int BAR_WIDTH = 640;
constexpr int BAR_HEIGHT = 40;
constexpr int STAGE_ICON_SIZE = 28;
constexpr const char* STAGE_SPRITE = "GFX_cgm_stage";
constexpr const char* PROGRESS_SPRITE = "GFX_backend_progress";
constexpr const char* BUTTON_SPRITE = "GFX_menubar_button";

// Both the sprite entry and the picture file take their name from here, so the two can't drift
// apart. The frame count of 3 has to match the number of colours and the picture width in
// StagePicture.
SGuiSprite StageSprite()
{
    return {STAGE_SPRITE, "cgm_stage.tga", 3, STAGE_ICON_SIZE, STAGE_ICON_SIZE, 0xFF3A6A4C};
}

// Frame 1 the running stage (gold), 2 one to come (grey), 3 one done
// (green), each with a dark rim.
std::vector<std::uint8_t> StagePicture()
{
    // The order is the frame order: x / STAGE_ICON_SIZE runs from 0 to 2 over the 84 pixel wide
    // strip, so a further frame needs a colour here, a wider picture and a new count in
    // StageSprite.
    static constexpr std::uint32_t COLOURS[] = {0xFFD0A030, 0xFF606870, 0xFF40A050};
    return BuildTga32(3 * STAGE_ICON_SIZE, STAGE_ICON_SIZE, [](int x, int y) {
        // The column is counted within the frame, which gives every frame its own left and right
        // rim. For x = 29 it is 1, still rim; for x = 30 it is 2, the first pixel filled with the
        // second colour.
        const int column = x % STAGE_ICON_SIZE;
        if (column < 2 || y < 2 || column >= STAGE_ICON_SIZE - 2 || y >= STAGE_ICON_SIZE - 2)
            return std::uint32_t{0xFF101418};
        // Both returns of the lambda must have the same type for its return type to be deduced,
        // which is why the rim colour is spelled as a std::uint32_t.
        return COLOURS[x / STAGE_ICON_SIZE];
    });
}

// Wide enough for the plus buttons, which start at 192 and end at 264, and high enough for the
// build button, which ends at 84 + 24 = 108; 6 remain on either side.
constexpr int DEPLOY_WIDTH = 270;
constexpr int DEPLOY_HEIGHT = 114;
// Below the bar's middle: clear of the side bars on the left and the
// outliner on the right.
constexpr int DEPLOY_X = 200;
// The labelled buttons' sprite.
constexpr int BUTTON_WIDTH = 72;
// A left margin of 8 and two columns of button plus gap: 8 + 2 * 76 = 160. The second column
// starts at 84 and ends at 156.
constexpr int CONSTRUCTIONS_WIDTH = 8 + 2 * (BUTTON_WIDTH + 4);
constexpr int CONSTRUCTIONS_HEIGHT = 60;

// LabelledButton yields several blocks for one button, and all of them have to go into the window.
// The result lives until the loop ends, so its blocks can be moved out. The height is fixed at 24,
// which the callers' rows of 28 rely on to keep a gap of 4.
void AddLabelledButton(CGuiBlock& window, const char* name, int x, int y, int width, const char* label)
{
    for (CGuiBlock& block : LabelledButton(name, BUTTON_SPRITE, x, y, width, 24, label))
        window.Add(std::move(block));
}

// Below the bar's right end: manpower and IC, then the transports and
// escorts with their buttons, and the way to the builders.
CGuiBlock DeployWindow()
{
    CGuiBlock window = Window("cgm_deploy_window", DEPLOY_X, BAR_HEIGHT + 4, DEPLOY_WIDTH, DEPLOY_HEIGHT, nullptr,
                              true, PANEL_SPRITE);
    // Boxes with an empty text have no fixed wording; the labels carry a key instead, which needs
    // a row in GetStagedSetupTextRows.
    window.Add(TextBox("manpower_text", 8, 6, 100, 16, "", SMALL_FONT));
    window.Add(TextBox("ic", 140, 6, 120, 16, "", SMALL_FONT));
    window.Add(TextBox("convoy_label", 8, 32, 76, 16, "CGM_TRANSPORTS", SMALL_FONT));
    window.Add(TextBox("convoy_text", 84, 32, 30, 16, "", SMALL_FONT));
    // The button starts 4 above its row's text boxes because it is 24 high and they are 16, so
    // both are centred on the same height, here 40.
    AddLabelledButton(window, "convoy_minus", 116, 28, BUTTON_WIDTH, "CGM_MINUS");
    AddLabelledButton(window, "convoy_plus", 192, 28, BUTTON_WIDTH, "CGM_PLUS");
    window.Add(TextBox("escort_label", 8, 60, 76, 16, "CGM_ESCORTS", SMALL_FONT));
    window.Add(TextBox("escort_text", 84, 60, 30, 16, "", SMALL_FONT));
    AddLabelledButton(window, "escort_minus", 116, 56, BUTTON_WIDTH, "CGM_MINUS");
    AddLabelledButton(window, "escort_plus", 192, 56, BUTTON_WIDTH, "CGM_PLUS");
    AddLabelledButton(window, "build", 8, 84, BUTTON_WIDTH, "CGM_BUILD");
    return window;
}

// The production screen's four builders.
CGuiBlock ConstructionsWindow()
{
    // Starts 4 below the deployment window: that one covers 44 to 158, this one begins at 40 + 114
    // + 8 = 162. Deriving it from DEPLOY_HEIGHT keeps them apart when the upper window grows.
    CGuiBlock window = Window("cgm_constructions_window", DEPLOY_X, BAR_HEIGHT + DEPLOY_HEIGHT + 8,
                              CONSTRUCTIONS_WIDTH, CONSTRUCTIONS_HEIGHT, nullptr, true, PANEL_SPRITE);
    AddLabelledButton(window, "division", 8, 4, BUTTON_WIDTH, "CGM_BUILD_DIVISION");
    AddLabelledButton(window, "brig_attach", 12 + BUTTON_WIDTH, 4, BUTTON_WIDTH, "CGM_BUILD_BRIGADE");
    AddLabelledButton(window, "air", 8, 32, BUTTON_WIDTH, "CGM_BUILD_AIR");
    AddLabelledButton(window, "navy", 12 + BUTTON_WIDTH, 32, BUTTON_WIDTH, "CGM_BUILD_NAVY");
    return window;
}

// The two windows below the bar are added as its children, so their places are given relative to
// the bar, and they are written inside its block.
CGuiBlock BarWindow()
{
    // The position counts from the top centre, so half the width to the left centres the bar: it
    // spans -320 to 320.
    CGuiBlock window = Window("cgm_window", -BAR_WIDTH / 2, 0, BAR_WIDTH, BAR_HEIGHT, "CENTER_UP");
    window.Add(Icon("player_flag", MASKED_SHIELD_SPRITE, 6, 2));
    // The icons land at 60, 94 and 128, and the last ends at 156, short of the progress icon at
    // 172. A fourth stage would run into it.
    int x = 60;
    // The strings are the icons' names in the gui file, not texts; all three share one sprite and
    // differ only by the frame shown.
    for (const char* stage : {"diplomacy", "technology", "deployment"})
    {
        window.Add(Icon(stage, STAGE_SPRITE, x, 6));
        x += STAGE_ICON_SIZE + 6;
    }
    window.Add(Icon("progress", PROGRESS_SPRITE, 172, 10));
    window.Add(TextBox("progress_points", 258, 12, 80, 16, "", SMALL_FONT));
    window.Add(TextBox("awaiting_text", 340, 12, 120, 16, "CGM_WAITING_FOR_PLAYERS", SMALL_FONT));
    for (CGuiBlock& block : LabelledButton("continue", BUTTON_SPRITE, 464, 8, 56, 24, "CGM_CONTINUE"))
        window.Add(std::move(block));
    for (CGuiBlock& block : LabelledButton("reset", BUTTON_SPRITE, 524, 8, 48, 24, "CGM_RESET"))
        window.Add(std::move(block));
    for (CGuiBlock& block : LabelledButton("menupause", BUTTON_SPRITE, 576, 8, 56, 24, "CGM_MENU"))
        window.Add(std::move(block));
    window.Add(DeployWindow());
    window.Add(ConstructionsWindow());
    return window;
}
// The size comes from shared constants; the widths inside the window are derived from it, while
// the heights and rows are fixed numbers.
constexpr int SLIDER_WIDTH = STAGED_SLIDER_WIDTH;
constexpr int SLIDER_HEIGHT = STAGED_SLIDER_HEIGHT;

// The diplomacy screen's neutrality and faction sliders of the staged setup.
CGuiBlock DiploSliderWindow()
{
    // The window is defined once at the origin; its actual places come from the position entries
    // that SliderPositions writes.
    CGuiBlock window = Window("cgm_diplo_slider", 0, 0, SLIDER_WIDTH, SLIDER_HEIGHT);
    // The reset button (72 wide) ends inside the window, clear of the
    // slider beside it.
    constexpr int RESET_X = SLIDER_WIDTH - BUTTON_WIDTH - 4;
    // Starting at 6 with a width of RESET_X - 10, the title ends 4 before the reset button.
    window.Add(TextBox("title", 6, 2, RESET_X - 10, 16, "", SMALL_FONT));
    window.Add(Slider("slider", 6, 22, RESET_X - 12, "100.0", "0.001"));
    // The reset text names the button from below it, clear of its clicks.
    window.Add(Button("reset", BUTTON_SPRITE, RESET_X, 2, ""));
    window.Add(TextBox("reset_text", RESET_X, 28, BUTTON_WIDTH, 14, "CGM_RESET", SMALL_FONT));
    return window;
}

// Where the diplomacy screen places the sliders: neutrality first, then one
// per faction after it.
std::vector<CGuiBlock> SliderPositions()
{
    // The index in this list is also the index given to GetStagedSliderPlace, so neutrality must
    // stay at 0 and the factions must keep the order of GetFactionTags. Without factions only
    // "cgm_position_neutrality" is written.
    std::vector<std::string> names = {"neutrality"};
    for (const std::string& faction : GetFactionTags())
        names.push_back(faction);
    std::vector<CGuiBlock> positions;
    for (std::size_t index = 0; index < names.size(); ++index)
    {
        const SStagedPlace place = GetStagedSliderPlace(static_cast<int>(index));
        positions.push_back(CGuiBlock("positionType", "cgm_position_" + names[index]).At(place.m_X, place.m_Y));
    }
    return positions;
}
} // namespace staged_setup_gui

std::string BuildStagedSetupGui()
{
    // Besides the two windows the file holds bare positions, which are entries of their own and
    // not children of a window. The slider positions follow after the fixed entries.
    std::vector<CGuiBlock> types = {staged_setup_gui::BarWindow(), staged_setup_gui::DiploSliderWindow(),
                                    // A network game's deployment window leaves room for the players' list.
                                    CGuiBlock("positionType", "cgm_deployment_mp_offset").At(0, 24)};
    for (CGuiBlock& position : staged_setup_gui::SliderPositions())
        types.push_back(std::move(position));
    return gui_block::WriteGuiTypes(types);
}

// Only the stage sprite gets an entry; the button, progress and shield sprites are merely named by
// the gui. The texture path must equal the path under which BuildStagedSetupFiles stores the
// picture.
std::string BuildStagedSetupGfx()
{
    const SGuiSprite stage = staged_setup_gui::StageSprite();
    return "spriteTypes = {\n" + gui_block::SpriteTypeEntry(stage.m_Name, "gfx/interface/" + stage.m_Picture, stage.m_Frames) +
           "}\n";
}

namespace
{
// One minimum below the level every country holds (a technology ahead of
// the units, held at its highest level) and one above it (a technology no
// country holds), which the stage cuts to the level held.
std::string TechMinimums()
{
    const std::vector<STechnologySample> ahead = GetTechnologiesAheadOfUnits();
    std::string minimums;
    // A highest level of at least 2 is asked for because the minimum written is one lower and
    // should not drop to 0: a highest level of 3 gives "= 2". If no technology qualifies, this
    // line is left out.
    const auto held = std::find_if(ahead.begin(), ahead.end(),
                                   [](const STechnologySample& sample) { return sample.m_MaxLevel >= 2; });
    if (held != ahead.end())
        minimums += "\t\t\t" + held->m_Key + " = " + std::to_string(held->m_MaxLevel - 1) + "\n";
    for (const STechnologySample& sample : GetTechnologySamples())
        if (std::none_of(ahead.begin(), ahead.end(),
                         [&sample](const STechnologySample& other) { return other.m_Key == sample.m_Key; }))
        {
            // Only the first technology outside the list is taken, hence the break. When both
            // searches find nothing, the result is empty and tech_minimums becomes an empty block.
            minimums += "\t\t\t" + sample.m_Key + " = 1\n";
            break;
        }
    return minimums;
}

// Templates differ only in their name and three point budgets; the costs, manpower, officers and
// technology minimums are the same for each. The minimums already carry their own tabs and line
// ends, so they are inserted as they are.
std::string TemplateBlock(const std::string& name, int diplomacyPoints, int technologyPoints, int deploymentPoints)
{
    const std::string minimums = TechMinimums();
    return "template_" + name + " =\n{\n" +
           "\tdiplomacy =\n\t{\n\t\ttotal_points = " + std::to_string(diplomacyPoints) +
           "\n\t\tfaction_leave_cost = 10\n\t\talignment_cost = 5\n\t\tneutrality_cost = 8\n\t}\n" +
           "\ttechnology =\n\t{\n\t\textra_points = " + std::to_string(technologyPoints) +
           "\n\t\ttech_minimums =\n\t\t{\n" + minimums + "\t\t}\n\t}\n" +
           "\tdeployment =\n\t{\n\t\textra_points = " + std::to_string(deploymentPoints) +
           "\n\t\tmanpower = 50\n\t\tofficers = 200\n\t}\n}\n";
}
} // namespace

// The name passed on becomes the suffix of the block's key, "template_GER" for instance. Germany
// trades diplomacy points, 20 against 30, for more technology and deployment points.
std::string BuildStagedSetupTemplates()
{
    return "# Each country's budget for the staged setup's stages; every other country uses the default.\n" +
           TemplateBlock("default", 30, 600, 100) + TemplateBlock("GER", 20, 1000, 150);
}

std::string BuildStagedSetupSettings()
{
    // The cost factor needs the name of an existing unit type, so the first one in the list is
    // used. With an empty list the unit_cost_mult block is still written, without entries.
    const std::vector<std::string> unitTypes = GetUnitTypeNames();
    std::string text = "officers_ratio = 1.100\n";
    text += "destroyable_buildings =\n{\n\tindustry = no\n\tland_fort = yes\n}\n";
    text += "theory_decay_months = 12\npractice_decay_months = 6\n";
    text += "unit_cost_mult =\n{\n";
    if (!unitTypes.empty())
        text += "\t" + unitTypes.front() + " = 1.200\n";
    text += "}\n";
    text += "extra_practice_decay =\n{\n\tconstruction_practical = 1.500\n}\n";
    return text;
}

// Each key used as a label in the windows above needs its row here. The rows are not among the
// files of BuildStagedSetupFiles, so a caller has to write them with the other texts. "$NUM$" is a
// placeholder and must stay as spelled, and "Status: " keeps its last space to stand apart from
// what follows.
std::vector<SLocalisationRow> GetStagedSetupTextRows()
{
    return {
        {"CGM_CONTINUE", "Continue"},
        {"CGM_RESET", "Reset"},
        {"CGM_MENU", "Menu"},
        {"CGM_WAITING_FOR_PLAYERS", "Waiting for the other players"},
        {"CGM_CONTINUE_PROMPT", "Confirm your choices and end this stage?"},
        {"CGM_RESET_PROMPT", "Undo every choice you made in this stage?"},
        {"CGM_TOOLTIP_DIPLOMACY_STAGE", "Diplomacy: neutrality, alignment and faction."},
        {"CGM_TOOLTIP_TECHNOLOGY_STAGE", "Technology: research levels."},
        {"CGM_TOOLTIP_DEPLOYMENT_STAGE", "Deployment: units, buildings and convoys."},
        {"CGM_TOOLTIP_STAGE_MULTI", "The players' progress:"},
        {"CGM_TOOLTIP_CONTINUE", "Confirm this stage."},
        {"CGM_TOOLTIP_RESET", "Undo your choices of this stage."},
        {"CGM_TOOLTIP_MENU", "Open the menu."},
        {"CGM_TOOLTIP_PROGRESS_DIPLOMACY", "Diplomacy points left."},
        {"CGM_TOOLTIP_PROGRESS_TECHNOLOGY", "Technology points left."},
        {"CGM_TOOLTIP_PROGRESS_DEPLOYMENT", "Deployment points left."},
        {"CGM_PLAYER_STATUS", "Status: "},
        {"CGM_STATUS_CONFIRMED", "confirmed"},
        {"CGM_STATUS_WAITING_CONFIRM", "choosing"},
        {"CGM_STATUS_DISCONNECTED", "(left the game)"},
        {"CGM_TRANSPORTS", "Transports"},
        {"CGM_ESCORTS", "Escorts"},
        {"CGM_PLUS", "+"},
        {"CGM_MINUS", "-"},
        {"CGM_BUILD", "Build"},
        {"CGM_BUILD_DIVISION", "Divisions"},
        {"CGM_BUILD_BRIGADE", "Brigades"},
        {"CGM_BUILD_AIR", "Air"},
        {"CGM_BUILD_NAVY", "Ships"},
        {"CGM_TOOLTIP_BUILD", "Open the builders of units for setup points."},
        {"CGM_TOOLTIP_CONVOY", "Add or give up transports. Shift: a convoy order's size. Control: back to the start."},
        {"CGM_TOOLTIP_ESCORT", "Add or give up escorts. Shift: a convoy order's size. Control: back to the start."},
        {"CGM_TOOLTIP_CONVOY_ESCORT_DELAYED", "In the game, ships are ordered $NUM$ at a time."},
    };
}

std::vector<SGeneratedFile> BuildStagedSetupFiles()
{
    // Copies the characters one for one, without a terminator and without changing line ends.
    const auto bytes = [](const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); };
    const SGuiSprite stage = staged_setup_gui::StageSprite();
    // The templates path contains the folder name that STAGED_SETUP_FOLDER gives separately;
    // renaming the folder means changing both.
    return {
        {STAGED_SETUP_GUI_PATH, bytes(BuildStagedSetupGui())},
        {STAGED_SETUP_GFX_PATH, bytes(BuildStagedSetupGfx())},
        {"gfx/interface/" + stage.m_Picture, staged_setup_gui::StagePicture()},
        {STAGED_SETUP_TEMPLATES_PATH, bytes(BuildStagedSetupTemplates())},
        {STAGED_SETUP_SETTINGS_PATH, bytes(BuildStagedSetupSettings())},
    };
}
