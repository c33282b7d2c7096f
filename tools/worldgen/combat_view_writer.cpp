// The battle window laid out with its side windows to the left and right of
// the middle column (terrain, progress, frontage, modifiers, retreat), the
// brigade view beside it.

#include "worldgen/combat_view_writer.h"

#include "worldgen/combat_tactic_writer.h"
#include "worldgen/flag_writer.h"
#include "worldgen/gui_block.h"
#include "worldgen/gui_writer.h"
#include "worldgen/tga_picture.h"
#include "worldgen/unit_writer.h"

#include "units/battle_modifier.h"

namespace combat_view_gui
{
using namespace gui_block;

// Builds the battle window, its side windows, the brigade and sunk ship windows and the rows of
// their lists, together with the sprites and pictures they use. BuildCombatViewFiles drives the
// work: it takes the gui text from BuildCombatViewGui and one sprite list from Sprites, then makes
// both the gfx entries and the pictures from that list. It also adds the panel and a picture for
// each tactic. The text rows and sound names come from functions of their own and share no state
// with it.
constexpr int WIDTH = 660;
constexpr int HEIGHT = 480;
constexpr int SIDE_WIDTH = 216;
constexpr int SIDE_HEIGHT = 430;
// The middle column spans 224 to 436, 212 wide, between the sides, which start at 4 and 440; a
// wider side takes twice its growth from the middle.
constexpr int MIDDLE_X = SIDE_WIDTH + 8;
constexpr int MIDDLE_WIDTH = WIDTH - 2 * (SIDE_WIDTH + 8);
// Eight less than the side lists, which are SIDE_WIDTH - 8 = 208 wide.
constexpr int ROW_WIDTH = 200;
constexpr int BAR_WIDTH = 60;
constexpr int BAR_HEIGHT = 4;
constexpr const char* BUTTON_SPRITE = "GFX_combat_button";
constexpr const char* CLOSE_SPRITE = "GFX_combat_close";
constexpr const char* STR_BAR_SPRITE = "GFX_combat_str_bar";
constexpr const char* ORG_BAR_SPRITE = "GFX_combat_org_bar";
constexpr const char* GOODS_SPRITE = "GFX_combat_goods";
// The rows' counter as laid out, until a type's own replaces it.
constexpr const char* UNKNOWN_COUNTER = "GFX_combat_counter";
// This sprite, the model picture, the masked shield and the terrain image are used by name only;
// Sprites makes no entry for them.
constexpr const char* PORTRAIT_SPRITE = "GFX_empty_position";
constexpr const char* TACTIC_SPRITE = "GFX_empty_tactics";
constexpr int TACTIC_WIDTH = 48;
constexpr int TACTIC_HEIGHT = 32;
constexpr const char* MODEL_PICTURE_SPRITE = "GFX_no_ship_selected";
// The windows' own panel: opaque, so that the map never shows through.
constexpr const char* PANEL = "GFX_combat_panel";
constexpr const char* PANEL_PICTURE = "gfx/interface/combat_panel.tga";
constexpr int PANEL_SIZE = 64;

// One list serves as the source for both the gfx entries and the pictures, so a sprite added here
// gets its file as well. The panel is not in it, because it needs a cornered tile entry and a
// bordered picture.
std::vector<SGuiSprite> Sprites(const std::vector<std::string>& shipTypes)
{
    // The fields are the name, the picture under gfx/interface, the frame count, the width, the
    // height and the colour. Sizes that the layout relies on, such as BAR_WIDTH, come from the
    // same constants as the blocks.
    std::vector<SGuiSprite> sprites = {
        {"GFX_combat_land_bg", "combat_land_bg.tga", 1, WIDTH, 28, 0xFF3A4A2A},
        {"GFX_combat_naval_bg", "combat_naval_bg.tga", 1, WIDTH, 28, 0xFF2A3A5A},
        {"GFX_combat_air_bg", "combat_air_bg.tga", 1, WIDTH, 28, 0xFF4A5A6A},
        {BUTTON_SPRITE, "combat_button.tga", 4, 100, 24, 0xFF34506E},
        {CLOSE_SPRITE, "combat_close.tga", 4, 20, 20, 0xFF703838},
        {"GFX_combat_progress", "combat_progress.tga", COMBAT_BAR_FRAMES, MIDDLE_WIDTH - 20, 10, 0xFFC06040},
        {"GFX_combat_attack_indicator", "combat_attack_indicator.tga", 3, 24, 24, 0xFF808040},
        {"GFX_combat_anchor", "combat_anchor.tga", 1, 2, 2, 0xFF202020},
        {"GFX_combat_events", "combat_events.tga", 1, 20, 20, 0xFF605040},
        {"GFX_combat_initiative", "combat_initiative.tga", 1, 12, 12, 0xFFC0C040},
        {TACTIC_SPRITE, "empty_tactics.tga", 1, TACTIC_WIDTH, TACTIC_HEIGHT, 0xFF404040},
        {"GFX_combat_modifier", "combat_modifier.tga", 1, 24, 24, 0xFF606060},
        {"GFX_combat_width_strip", "combat_width_strip.tga", COMBAT_WIDTH_STRIP_FRAMES, 20, 6, 0xFF806040},
        {"GFX_combat_unit_bg", "combat_unit_bg.tga", COMBAT_BAR_FRAMES, BAR_WIDTH, 3, 0xFF505030},
        {STR_BAR_SPRITE, "combat_str_bar.tga", COMBAT_BAR_FRAMES, BAR_WIDTH, BAR_HEIGHT, 0xFFA04040},
        {ORG_BAR_SPRITE, "combat_org_bar.tga", COMBAT_BAR_FRAMES, BAR_WIDTH, BAR_HEIGHT, 0xFF40A0A0},
        {GOODS_SPRITE, "combat_goods.tga", 7, 16, 16, 0xFF807050},
        {"GFX_combat_ship", "combat_ship.tga", 2, 32, 16, 0xFF607080},
        {UNKNOWN_COUNTER, "combat_counter.tga", 1, 24, 16, 0xFF606060},
        {"GFX_brigade_experience", "brigade_experience.tga", BRIGADE_EXPERIENCE_FRAMES, 20, 8, 0xFF505080},
    };
    // Walks every modifier number below BM_COUNT, so a modifier added to that enumeration gets its
    // icon without a change here.
    for (std::uint32_t type = 0; type < BM_COUNT; ++type)
    {
        const std::string key = GetBattleModifierKey(type);
        // Each step adds 4 to the two low colour bytes: type 5 gives 0xFF405454. From 0x40 they
        // can grow up to type 47 (0xFC); one more would carry into the next byte and break the
        // even shading.
        sprites.push_back({"CMOD_" + key, "cmod_" + key + ".tga", 1, 24, 24, 0xFF404040u + type * 0x000404u});
    }
    // Every ship type gets two sprites, for the left and the right side, in different tints. The
    // type's name goes unchanged into the sprite and the file name, so it must be fit for both and
    // appear once; an empty list just adds none.
    for (const std::string& type : shipTypes)
    {
        sprites.push_back({"GFX_navalcombat_l_" + type, "navalcombat_l_" + type + ".tga", 2, 32, 16, 0xFF5A6A7A});
        sprites.push_back({"GFX_navalcombat_r_" + type, "navalcombat_r_" + type + ".tga", 2, 32, 16, 0xFF7A6A5A});
    }
    return sprites;
}

CGuiBlock CombatWindow()
{
    CGuiBlock window = Window("combat", 180, 70, WIDTH, HEIGHT, nullptr, true, PANEL);
    // The three backgrounds have the same place and size, 660 x 28, so any of them fits behind the
    // title without moving it.
    window.Add(Icon("combat_bg", "GFX_combat_land_bg", 0, 0));
    window.Add(Icon("combat_naval_bg", "GFX_combat_naval_bg", 0, 0));
    window.Add(Icon("combat_air_bg", "GFX_combat_air_bg", 0, 0));
    window.Add(TextBox("label_battlename", 10, 6, WIDTH - 40, 18, "BATTLE_OF", LABEL_FONT, "centre"));
    window.Add(Button("closebutton", CLOSE_SPRITE, WIDTH - 26, 4, ""));
    // The two anchors, tiny 2 x 2 icons, mark the upper left corners of the side areas: 4 on the
    // left and 660 - 216 - 4 = 440 on the right. From y 36 a side of height 430 ends at 466,
    // inside the window's 480.
    window.Add(Icon("left_pos", "GFX_combat_anchor", 4, 36));
    window.Add(Icon("right_pos", "GFX_combat_anchor", WIDTH - SIDE_WIDTH - 4, 36));
    window.Add(Icon("combat_terrain", "GFX_terrainimg_plains", MIDDLE_X + 10, 36));
    window.Add(Icon("combat_progress", "GFX_combat_progress", MIDDLE_X + 10, 150));
    window.Add(TextBox("combat_width", MIDDLE_X + 10, 166, MIDDLE_WIDTH - 20, 14, "COMBAT_WIDTH", SMALL_FONT,
                       "centre"));
    // Takes off half of the 24 pixel icon: 224 + 106 - 12 = 318, which puts its middle at 330, the
    // centre of the window.
    window.Add(Icon("combat_attack_indicator", "GFX_combat_attack_indicator", MIDDLE_X + MIDDLE_WIDTH / 2 - 12, 184));
    // Runs from 214 to 414, which leaves room for the events icon at 420 and the retreat button at
    // 446.
    window.Add(List("combat_modifiers", MIDDLE_X + 10, 214, MIDDLE_WIDTH - 20, 200, nullptr));
    window.Add(Icon("combat_battle_events_icon", "GFX_combat_events", MIDDLE_X + 10, 420));
    window.Add(LabelledButton("retreat_button", BUTTON_SPRITE, MIDDLE_X + (MIDDLE_WIDTH - 100) / 2, HEIGHT - 34, 100,
                              24, "COMBAT_RETREAT_LABEL"));
    return window;
}

// The commander, flag, initiative and tactic at the head of every side.
CGuiBlock SideWindow(const std::string& name)
{
    // The position is 0, 0 since the window has no place of its own; CombatWindow's anchors show
    // where the sides belong. The head ends at y 74, and LandSide, NavalSide and AirSide add their
    // own parts from y 90 down.
    CGuiBlock window = Window(name, 0, 0, SIDE_WIDTH, SIDE_HEIGHT, nullptr, false);
    window.Add(Icon("leader_photo", PORTRAIT_SPRITE, 4, 4));
    window.Add(TextBox("leader_name", 72, 4, SIDE_WIDTH - 76, 14, "NO_COMMANDER"));
    window.Add(Icon("shield", MASKED_SHIELD_SPRITE, 72, 22));
    window.Add(Icon("initiative_indicator", "GFX_combat_initiative", 110, 26));
    // Placed from the right edge: 216 - 48 - 4 = 164. The picture ends at y 54, above the tactic's
    // name at 60.
    window.Add(Icon("tactic_picture", TACTIC_SPRITE, SIDE_WIDTH - TACTIC_WIDTH - 4, 22));
    window.Add(TextBox("tactic_name", 72, 60, SIDE_WIDTH - 76, 14, "COMBAT_NO_TACTIC"));
    return window;
}

CGuiBlock LandSide(const std::string& name)
{
    CGuiBlock window = SideWindow(name);
    window.Add(TextBox("committed_label", 4, 90, SIDE_WIDTH - 8, 14, "COMMITED_LABEL"));
    window.Add(List("committed", 4, 106, SIDE_WIDTH - 8, 190));
    window.Add(TextBox("reserves_label", 4, 300, SIDE_WIDTH - 8, 14, "RESERVES_LABEL"));
    // The height is what remains below y 316 with 4 pixels to spare: 430 - 320 = 110. The ship and
    // plane lists end at the same 426.
    window.Add(List("reserves", 4, 316, SIDE_WIDTH - 8, SIDE_HEIGHT - 320));
    return window;
}

CGuiBlock NavalSide(const std::string& name)
{
    CGuiBlock window = SideWindow(name);
    window.Add(TextBox("positioning", 4, 90, SIDE_WIDTH - 8, 14, "FLEET_POSITIONING"));
    window.Add(TextBox("ships_label", 4, 106, SIDE_WIDTH - 8, 14, "SHIPS_LABEL"));
    window.Add(List("ships", 4, 122, SIDE_WIDTH - 8, SIDE_HEIGHT - 126));
    return window;
}

// One type with a fixed name, where land and naval battles have separate left and right types.
CGuiBlock AirSide()
{
    CGuiBlock window = SideWindow("air_combat_side");
    window.Add(TextBox("planes_label", 4, 90, SIDE_WIDTH - 8, 14, "PLANES_LABEL"));
    window.Add(List("planes", 4, 106, SIDE_WIDTH - 8, SIDE_HEIGHT - 110));
    return window;
}

// Puts the two bars, strength above organisation, at x 136, right-aligned in a row of ROW_WIDTH.
// They need 10 pixels of height from y, and the callers keep their names short of x 136.
void AddBars(CGuiBlock& row, int y)
{
    row.Add(Icon("str_bar", STR_BAR_SPRITE, ROW_WIDTH - BAR_WIDTH - 4, y));
    row.Add(Icon("org_bar", ORG_BAR_SPRITE, ROW_WIDTH - BAR_WIDTH - 4, y + BAR_HEIGHT + 2));
}

CGuiBlock DivisionRow()
{
    CGuiBlock row = Row("division_option", ROW_WIDTH, 34);
    row.Add(Icon("combat_unit_bg", "GFX_combat_unit_bg", ROW_WIDTH - BAR_WIDTH - 4, 28));
    row.Add(Icon("counter_type", UNKNOWN_COUNTER, 2, 2));
    row.Add(Icon("unit_cw_strip", "GFX_combat_width_strip", 4, 22));
    // Starts after the 24 pixel counter and is 200 - 60 - 36 = 104 wide, so it ends at 134, two
    // pixels before the bars.
    row.Add(TextBox("name", 30, 2, ROW_WIDTH - BAR_WIDTH - 36, 14, "COMBAT_ROW_NAME"));
    row.Add(TextBox("location", 30, 17, ROW_WIDTH - BAR_WIDTH - 36, 14, "COMBAT_ROW_NAME"));
    AddBars(row, 6);
    return row;
}

// The left and the right ship rows differ in name only, so a change of layout reaches both.
CGuiBlock ShipRow(const std::string& name)
{
    CGuiBlock row = Row(name, ROW_WIDTH, 34);
    row.Add(Icon("ship_icon", "GFX_combat_ship", 20, 16));
    row.Add(TextBox("name", 4, 2, ROW_WIDTH - BAR_WIDTH - 12, 14, "COMBAT_ROW_NAME"));
    AddBars(row, 4);
    return row;
}

CGuiBlock WingRow()
{
    CGuiBlock row = Row("wing_option", ROW_WIDTH, 22);
    row.Add(Icon("counter_type", UNKNOWN_COUNTER, 2, 3));
    // Both goods icons stand on the same spot, so the row has space for only one of them at a
    // time.
    row.Add(Icon("produce", GOODS_SPRITE, 30, 3));
    row.Add(Icon("pool", GOODS_SPRITE, 30, 3));
    row.Add(TextBox("name", 50, 4, ROW_WIDTH - BAR_WIDTH - 56, 14, "COMBAT_ROW_NAME"));
    AddBars(row, 6);
    return row;
}

CGuiBlock ModifierRow()
{
    CGuiBlock row = Row("combat_modifier", 28, 28);
    row.Add(Icon("combat_mod_icon", "GFX_combat_modifier", 2, 2));
    return row;
}

CGuiBlock CombatBrigadeWindow()
{
    CGuiBlock window = Window("brigade_view", 300, 90, 330, 470, nullptr, true, PANEL);
    window.Add(Icon("photo", MODEL_PICTURE_SPRITE, 8, 8));
    // Three icons, unit_experience_land, _air and _naval, share one place and one sprite; the word
    // added to the name is all that tells them apart.
    for (const char* kind : {"land", "air", "naval"})
        window.Add(Icon(std::string("unit_experience_") + kind, "GFX_brigade_experience", 8, 60));
    window.Add(TextBox("label", 112, 8, 180, 32, "BRIGADE_MODEL"));
    window.Add(Button("close", CLOSE_SPRITE, 304, 6, ""));
    window.Add(Edit("subunit_name", 112, 44, 210, 22, SMALL_FONT));
    // The button picture is 100 wide, so this one ends at 212 and the next runs from 220 to 320,
    // within the window's 330.
    window.Add(Button("sunk", BUTTON_SPRITE, 112, 72, "BV_SUNK_SHIPS"));
    window.Add(Button("make_pride", BUTTON_SPRITE, 220, 72, "BV_MAKE_PRIDE"));
    window.Add(List("list", 8, 104, 314, 356));
    return window;
}

CGuiBlock BrigadeDetailRow()
{
    // 18 pixels narrower than the brigade window's list, which is 314 wide.
    CGuiBlock row = Row("brigade_detail", 296, 16);
    row.Add(TextBox("label", 2, 1, 180, 14, "BRIGADE_DETAIL"));
    row.Add(TextBox("value", 184, 1, 110, 14, "BRIGADE_DETAIL"));
    return row;
}

CGuiBlock SunkShipsWindow()
{
    // Starts at the height of the brigade window and ten pixels past its right edge (300 + 330 =
    // 630), so that both can be open without covering each other.
    CGuiBlock window = Window("sunk_ships_view", 640, 90, 320, 300, nullptr, true, PANEL);
    window.Add(TextBox("label", 10, 8, 280, 18, "SUNK_SHIP_LABEL", LABEL_FONT));
    window.Add(Button("close", CLOSE_SPRITE, 294, 6, ""));
    window.Add(List("list", 8, 34, 304, 256));
    return window;
}

CGuiBlock SunkShipRow()
{
    CGuiBlock row = Row("sunk_ship", 290, 22);
    row.Add(Icon("counter_type", UNKNOWN_COUNTER, 2, 3));
    row.Add(Icon("country", MASKED_SHIELD_SPRITE, 30, 1));
    row.Add(TextBox("name", 60, 4, 110, 14, "COMBAT_ROW_NAME"));
    row.Add(TextBox("model", 174, 4, 114, 14, "COMBAT_ROW_NAME"));
    return row;
}
} // namespace combat_view_gui

std::string BuildCombatViewGui()
{
    using namespace combat_view_gui;
    // Windows and list rows go into one file as types of equal rank. A row is tied to its list by
    // neither nesting nor order here, only by the name under which it is looked up.
    return gui_block::WriteGuiTypes({CombatWindow(), LandSide("combat_side_l"), LandSide("combat_side_r"),
                                     NavalSide("naval_l_combat_side"), NavalSide("naval_r_combat_side"), AirSide(),
                                     ModifierRow(), DivisionRow(), ShipRow("ship_l_option"), ShipRow("ship_r_option"),
                                     WingRow(), CombatBrigadeWindow(), BrigadeDetailRow(), SunkShipsWindow(),
                                     SunkShipRow()});
}

std::vector<std::string> GetCombatSoundNames()
{
    std::vector<std::string> names;
    // The first pair spells out its type so that the braced ones after it can take it over;
    // without it the loop would not compile. Counting starts at 1, so the names run from
    // land_combat_1 to land_combat_6, then through the naval, air and bomb sounds.
    for (const auto& [prefix, count] : {std::pair<const char*, int>{"land_combat_", 6}, {"naval_combat_", 3},
                                        {"air_combat_", 2}, {"bomb_", 3}})
        for (int number = 1; number <= count; ++number)
            names.push_back(prefix + std::to_string(number));
    return names;
}

std::vector<SLocalisationRow> GetCombatViewTextRows()
{
    // Keys whose text is "-" only fill a box until the real value is set. The line breaks inside
    // the texts let lines be strung together: each MAKE_PRIDE effect ends with one, so several can
    // follow each other in $EFFECTS$.
    return {
        {"COMMITED_LABEL", "Committed: $COUNT$ (width $WIDTH$)"},
        {"RESERVES_LABEL", "Reserves: $COUNT$"},
        {"COMBAT_RETREAT", "Withdraw your units from the battle."},
        {"COMBAT_RETREAT_LABEL", "Retreat"},
        {"COMBAT_NO_TACTIC", "No tactic"},
        {"COMBAT_ROW_NAME", "-"},
        {"FLEET_POSITIONING", "The fleet's positioning in the battle."},
        {"DEFENDER_COUNTERED", "The attacker's tactic counters the defender's."},
        {"ATTACKER_COUNTERED", "The defender's tactic counters the attacker's."},
        {"NONE_COUNTERED", "Neither tactic counters the other."},
        {"LEADER_INITIATIVE", "\nThe more skilled commander has the initiative."},
        {"LEADER_COMMAND_INFO", "Commanded by $NAME$ (skill $SKILL$)\n"},
        {"NO_LEADER_FOR_THIS_1", "The division has no commander."},
        {"NO_LEADER_FOR_THIS_2", "The brigade has no commander."},
        {"AMPH_INVASION_COMBAT_PROGRESS_DESC", "The landing is still under way."},
        {"AMPH_INVASION_PROGRESS", "Landing progress: $PERC$%"},
        {"AMPH_INVASION_ATTACK_SCALE", "Attack while landing: $PERC$%"},
        {"AMPH_INVASION_DEFEND_SCALE", "Defence while landing: $PERC$%"},
        {"BATTLE_ATTACKMOD", "Attack"},
        {"BATTLE_DEFENDMOD", "Defence"},
        {"BATTLE_REINFORCE_CHANCE", "Chance to join the front"},
        {"EFF_POS", "Effective positioning"},
        {"BATTLE_FIRINGRANGE", "Firing range: "},
        {"BRIGADE_MODEL", "-"},
        {"BRIGADE_DETAIL", "-"},
        {"BV_SUNK_SHIPS", "Sunk ships"},
        {"BV_MAKE_PRIDE", "Make pride"},
        {"UNIT_STATS", "Statistics"},
        {"BV_STRENGTH", "Strength"},
        {"BV_EXPERIENCE", "Experience"},
        {"UNIT_MODELS", "Technologies"},
        {"SUNK_SHIP_LABEL", "Ships sunk by $NAME$"},
        {"MAKE_PRIDE_EXP_EFFECT", "$NAME$ gains $EXP$ experience.\n"},
        {"MAKE_PRIDE_SUNK_EFFECT", "Losing $NAME$ will hurt the nation's morale.\n"},
        {"MAKE_PRIDE_PREVIOUS_EFFECT", "$OLD_NAME$ is no longer the pride of the fleet.\n"},
        {"MAKE_PRIDE_DISSENT_EFFECT", "Dissent rises by $DISSENT$.\n"},
        {"CONFIRM_MAKE_PRIDE_TITLE", "Pride of the fleet"},
        {"CONFIRM_MAKE_PRIDE_DESC", "Make this ship the pride of the fleet?\n$EFFECTS$"},
    };
}

// Returns the gui and gfx texts first, then the sprite pictures, the panel and the tactic
// pictures. The ship types only decide which naval sprites are added.
std::vector<SGeneratedFile> BuildCombatViewFiles(const std::vector<std::string>& shipTypes)
{
    using namespace combat_view_gui;
    const std::string gui = BuildCombatViewGui();
    const std::vector<SGuiSprite> sprites = Sprites(shipTypes);
    std::string gfx = "spriteTypes = {\n";
    for (const SGuiSprite& sprite : sprites)
        gfx += SpriteTypeEntry(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
    // Written by hand because the panel is stretched from corners and a tiled centre, unlike the
    // plain sprites above. The size 64 is typed into the text and must follow PANEL_SIZE.
    gfx += "\tcorneredTileSpriteType = {\n\t\tname = \"" + std::string(PANEL) + "\"\n\t\ttextureFile = \"" +
           PANEL_PICTURE + "\"\n\t\tsize = { x = 64 y = 64 }\n\t\tborderSize = { x = 8 y = 8 }\n\t\ttilingCenter = yes\n\t}\n";
    gfx += "}\n";
    std::vector<SGeneratedFile> files = {{COMBAT_VIEW_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())},
                                         {COMBAT_VIEW_GFX_PATH, std::vector<std::uint8_t>(gfx.begin(), gfx.end())}};
    for (const SGuiSprite& sprite : sprites)
        files.push_back({"gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite)});
    files.push_back({PANEL_PICTURE, BuildTga32(PANEL_SIZE, PANEL_SIZE, [](int x, int y) {
                         // The painted frame is 2 pixels wide: x = 1 and x = 62 belong to it, 61
                         // does not. It lies within the 8 pixel border of the gfx entry, so the
                         // tiled centre is one even colour and shows no seams.
                         const bool border = x < 2 || y < 2 || x >= PANEL_SIZE - 2 || y >= PANEL_SIZE - 2;
                         return border ? 0xFF8A7A50u : 0xFF2A3440u;
                     })});
    // The tactics' pictures, by the name each tactic's file gives.
    int shade = 0;
    // One picture for each tactic, so a new entry in the tactic table gets its picture without a
    // change here.
    for (const std::string& tactic : GetCombatTacticNames())
    {
        // Takes what follows the first underscore: tactic_elastic_defence gives "elastic_defence",
        // the same word that BuildCombatTactics writes after "picture =". A name with no
        // underscore would be used whole, since npos + 1 wraps to 0.
        const std::string picture = tactic.substr(tactic.find('_') + 1);
        // Each tactic adds 8 to the red and 4 to the green byte, so the pictures can be told
        // apart: the first is 0xFF406080, the second 0xFF486480. Red starts at 0x40 and would
        // spill into the alpha byte at the twenty-fifth tactic.
        const std::uint32_t colour = 0xFF406080u + static_cast<std::uint32_t>(shade++) * 0x00080400u;
        files.push_back({"gfx/pictures/tactics/" + picture + ".dds",
                         BuildDds32(TACTIC_WIDTH, TACTIC_HEIGHT, [colour](int, int) { return colour; })});
    }
    return files;
}
