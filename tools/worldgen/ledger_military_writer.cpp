// The ledger's military pages laid out for a 1024 x 768 screen: the four pies
// in two rows of two inside the ledger's table area, each with its legend to
// the left of the pie and its heading above; the statistic icons are small
// tiles of their own colour, one picture each.

#include "worldgen/ledger_military_writer.h"

#include "worldgen/gui_block.h"
#include "worldgen/gui_writer.h"

#include <cstdint>

namespace ledger_military_gui
{
using namespace gui_block;

// Turns one table of unit statistics into icons, sprites, pictures and tooltip texts, and adds the
// positions and texts of the four pies. BuildLedgerMilitaryFiles puts the blocks from Types into
// the gui file, names the sprites in the gfx file and draws a picture for each; the wording goes
// out apart, through GetLedgerMilitaryTextRows. Since all of them walk STATISTICS, a new row there
// is enough to give a statistic its icon, picture and texts. Nothing is kept between calls except
// the list of icon names.
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int ICON_WIDTH = 30;
constexpr int ICON_HEIGHT = 24;
// The legend spans the pie area's width to the left of the pie's centre;
// the pie is a circle as high as the area.
constexpr int PIE_AREA_WIDTH = 330;
// The pie's diameter as well: its half, 80, is the radius taken off the legend's width in Types.
constexpr int PIE_AREA_HEIGHT = 160;
// Screen positions, x then y, in the order of PIE_OFFSETS: upper left, upper right, lower left,
// lower right. Both arrays are read by the same index and must keep the same order and length.
constexpr int PIE_CENTRES[4][2] = {{370, 350}, {820, 350}, {370, 590}, {820, 590}};
constexpr const char* PIE_OFFSETS[] = {"pie_one_offset", "pie_two_offset", "pie_three_offset", "pie_four_offset"};

// The fields point at string literals, which live as long as the program, so copies of a row stay
// valid. m_Icon names the gui icon, the sprite and the picture; m_Key goes into the text keys
// alone.
struct SStatisticText
{
    const char* m_Icon;
    const char* m_Key;
    const char* m_Title;
    const char* m_Body;
};

// Icon and key are independent and follow no common pattern: "ledger_sort_ap" goes with PIERCING,
// and "sort_strat_a" has no "ledger_" in front. Both must be unique, while titles may repeat, as
// "Air attack" does for AA and AIR_A. The order decides the tile colours and the order of
// GetLedgerStatisticIconNames.
constexpr SStatisticText STATISTICS[] = {
    {"ledger_sort_str", "STR", "Strength", "The most men and equipment the unit can field."},
    {"ledger_sort_org", "ORG", "Organisation", "How long the unit keeps fighting before it breaks."},
    {"ledger_sort_cw", "CW", "Combat width", "The room the unit takes in a battle's front line."},
    {"ledger_sort_sa", "SA", "Soft attack", "Damage against unarmoured targets."},
    {"ledger_sort_ha", "HA", "Hard attack", "Damage against armoured targets."},
    {"ledger_sort_aa", "AA", "Air attack", "Damage against aircraft."},
    {"ledger_sort_def", "DEF", "Defensiveness", "Resistance to attacks while defending."},
    {"ledger_sort_tou", "TOU", "Toughness", "Resistance to attacks while attacking."},
    {"ledger_sort_ap", "PIERCING", "Piercing", "The armour the unit's weapons can pierce."},
    {"ledger_sort_arm", "ARMOR", "Armour", "The armour protecting the unit."},
    {"ledger_sort_ad", "AD", "Air defence", "Resistance to air attacks."},
    {"ledger_sort_sof", "SOF", "Softness", "The share of the unit that is unarmoured."},
    {"ledger_sort_speed", "SPEED_DD", "Speed", "The unit's top speed."},
    {"ledger_sort_sup", "SUP", "Suppression", "How well the unit holds down partisans."},
    {"ledger_sort_sc", "SC", "Supply consumption", "Supplies the unit uses each day."},
    {"ledger_sort_fc", "FC", "Fuel consumption", "Fuel the unit uses each day."},
    {"ledger_sort_con_a", "CON_A", "Convoy attack", "Damage against convoys."},
    {"ledger_sort_sea_a", "SEA_A", "Sea attack", "Damage against ships."},
    {"ledger_sort_sub_a", "SUB_A", "Submarine attack", "Damage against submarines."},
    {"ledger_sort_air_a", "AIR_A", "Air attack", "Damage against aircraft."},
    {"ledger_sort_shore", "SHORE", "Shore bombardment", "Support for battles on the coast."},
    {"ledger_sort_sea_d", "SEA_D", "Sea defence", "Resistance to attacks at sea."},
    {"sort_strat_a", "STRAT_A", "Strategic attack", "Damage against buildings and industry."},
    {"ledger_sort_air_d", "AIR_D", "Air defence", "Resistance to air attacks."},
    {"ledger_sort_sur_det", "SUR_DET", "Surface detection", "How well the unit spots ships."},
    {"ledger_sort_air_det", "AIR_DET", "Air detection", "How well the unit spots aircraft."},
    {"ledger_sort_sub_det", "SUB_DET", "Submarine detection", "How well the unit spots submarines."},
    {"ledger_sort_visibi", "VISI", "Visibility", "How easily the enemy spots the unit."},
    {"ledger_sort_trans", "TRANS", "Transport capacity", "The weight the unit can carry."},
    {"ledger_sort_range", "RANGE", "Range", "How far the unit reaches from its base."},
    {"ledger_sort_distance", "DISTANCE", "Distance", "The unit's reach as its formation allows."},
    {"ledger_sort_hull", "HULL", "Hull", "The size of the ship's hull."},
    {"ledger_sort_pos", "POS", "Positioning", "How well the ship takes its place in battle."},
};

// Used for the sprite's entry as well as the icon's reference to it, so the two names cannot drift
// apart.
std::string SpriteOf(const std::string& icon) { return "GFX_" + icon; }

// Distinct tiles: the hue walks around the colour wheel by icon.
std::uint32_t TileColour(std::size_t index)
{
    // Each channel stays within 80 to 239, neither near black nor white. Index 1 gives 133, 177
    // and 111, or 0xFF85B16F. The factors share no divisor with 160, so no colour returns before
    // index 160.
    const std::uint32_t red = 80 + static_cast<std::uint32_t>(index * 53 % 160);
    const std::uint32_t green = 80 + static_cast<std::uint32_t>(index * 97 % 160);
    const std::uint32_t blue = 80 + static_cast<std::uint32_t>(index * 31 % 160);
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

std::vector<SGuiSprite> Sprites()
{
    std::vector<SGuiSprite> sprites;
    // Counts from zero on every call, so repeated calls give the same names and colours;
    // BuildLedgerMilitaryFiles relies on that when it calls Sprites twice.
    std::size_t index = 0;
    for (const SStatisticText& statistic : STATISTICS)
        sprites.push_back({SpriteOf(statistic.m_Icon), std::string(statistic.m_Icon) + ".tga", 1, ICON_WIDTH,
                           ICON_HEIGHT, TileColour(index++)});
    return sprites;
}

// The block stands at 0, 0 because the place of a heading or legend text is given apart, by the
// pie_header_offset and pie_text_offset positions in Types.
CGuiBlock PieText(const char* name, const char* font, int width)
{
    return CGuiBlock("textBoxType", name)
        .At(0, 0)
        .Quoted("font", font)
        .Quoted("text", "")
        .Plain("maxWidth", std::to_string(width))
        .Plain("maxHeight", "16")
        .Plain("format", "left")
        .Plain("fixedsize", "yes");
}

CGuiBlock PositionAt(const char* name, int x, int y) { return CGuiBlock("positionType", name).At(x, y); }

CGuiBlock NoPieData()
{
    CGuiBlock window = Window("no_pie_data_window", 0, 0, 160, 24);
    window.Add(Text("no_pie_data_text", 0, 4, 160, 16, "LEDGER_NO_DATA", SMALL_FONT, "centre"));
    return window;
}

// The pies' origins are the screen's centre less their offsets; the legend
// strokes and texts keep the offsets the widget falls back to.
std::vector<CGuiBlock> Types()
{
    std::vector<CGuiBlock> types;
    for (const SStatisticText& statistic : STATISTICS)
        types.push_back(Icon(statistic.m_Icon, SpriteOf(statistic.m_Icon), 0, 0));
    types.push_back(PieText("pie_heading", LABEL_FONT, 300));
    // The legend text may be 330 - 30 - 80 - 10 = 210 wide: it starts 30 into the area and stops
    // 10 before the circle's left edge at 250.
    types.push_back(PieText("pie_text", SMALL_FONT, PIE_AREA_WIDTH - 30 - PIE_AREA_HEIGHT / 2 - 10));
    types.push_back(NoPieData());
    // These two corners carry the pie area's size, 330 by 160, to the reader of the gui file.
    types.push_back(PositionAt("pie_UL", 0, 0));
    types.push_back(PositionAt("pie_LR", PIE_AREA_WIDTH, PIE_AREA_HEIGHT));
    // An offset is subtracted from the screen's centre, so its sign runs against the direction:
    // the first pie gets 512 - 370 = 142 and 384 - 350 = 34, the last one -308 and -206.
    for (int pie = 0; pie < 4; ++pie)
        types.push_back(PositionAt(PIE_OFFSETS[pie], SCREEN_WIDTH / 2 - PIE_CENTRES[pie][0],
                                   SCREEN_HEIGHT / 2 - PIE_CENTRES[pie][1]));
    // The heading's x is -300, which is 30 to the right of a left edge 330 before the pie's
    // centre. With the heading's width of 300 it ends at that centre.
    types.push_back(PositionAt("pie_header_offset", -PIE_AREA_WIDTH + 30, -155));
    types.push_back(PositionAt("pie_text_offset", 30, -140));
    types.push_back(PositionAt("pie_line_offset", 10, -132));
    return types;
}
} // namespace ledger_military_gui

// Gives the icon names in table order, so that other writers can refer to them without knowing the
// table.
const std::vector<std::string>& GetLedgerStatisticIconNames()
{
    // Built on the first call and kept until the program ends, which is what makes the returned
    // reference valid for callers to hold.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> made;
        for (const auto& statistic : ledger_military_gui::STATISTICS)
            made.emplace_back(statistic.m_Icon);
        return made;
    }();
    return names;
}

std::string BuildLedgerMilitaryGui() { return gui_block::WriteGuiTypes(ledger_military_gui::Types()); }

std::vector<SLocalisationRow> GetLedgerMilitaryTextRows()
{
    std::vector<SLocalisationRow> rows = {
        // The unit pages' figure columns are narrow: their headers are short.
        {"LEDGER_STRENGTH", "Str."},
        {"LEDGER_ORG", "Org."},
        {"LEDGER_LOCATION", "Location"},
        {"LEDGER_DIVISION", "Division"},
        {"LEDGER_CORP", "Corps"},
        {"LEDGER_ARMY", "Army"},
        {"LEDGER_ARMYGROUP", "Army group"},
        {"LEDGER_THEATRE", "Theatre"},
        {"LEDGER_ORDER", "Order"},
        {"LEDGER_FLEET", "Fleet"},
        {"LEDGER_WING", "Air group"},
        {"LEDGER_BASE", "Base"},
        {"LEDGER_MODELNAME", "Model"},
        {"LEDGER_EXPERIENCE2", "Exp."},
        {"LEDGER_RANK", "Rank"},
        {"LEDGER_SKILL", "Skill"},
        {"LEDGER_EXPERIENCE", "Progress"},
        {"LEDGER_COMMISION", "Command"},
        {"LEDGER_TRAIT1", "Trait"},
        {"LEDGER_TRAIT2", "Trait"},
        {"LEDGER_TRAIT3", "Trait"},
        {"LEDGER_TRAIT4", "Trait"},
        {"LE_SUPPLIES", "supplies"},
        {"LE_FUEL", "fuel"},
        {"LEDGER_LAND", "Land"},
        {"LEDGER_AIR", "Air"},
        {"LEDGER_NAVAL", "Naval"},
        {"LEDGER_UNIT_SPLIT", "Units"},
        {"LEDGER_SUPPLY_CONSUMPTION", "Supply consumption"},
        {"LEDGER_FUEL_CONSUMPTION", "Fuel consumption"},
        {"LEDGER_UNIT_REINFORCE_NEED", "Reinforcement need"},
    };
    // Each statistic adds two rows, its title and its explanation: STR becomes BUILD_STR_IRO with
    // "Strength" and BUILD_STR_DRO with the sentence.
    for (const auto& statistic : ledger_military_gui::STATISTICS)
    {
        rows.push_back({std::string("BUILD_") + statistic.m_Key + "_IRO", statistic.m_Title});
        rows.push_back({std::string("BUILD_") + statistic.m_Key + "_DRO", statistic.m_Body});
    }
    return rows;
}

std::vector<SGeneratedFile> BuildLedgerMilitaryFiles()
{
    using namespace ledger_military_gui;
    using namespace gui_block;
    std::string gfx = "spriteTypes = {\n";
    // The path written here must equal the one the picture is stored under in the loop below, or
    // the sprite would point at a file that is not there.
    for (const SGuiSprite& sprite : Sprites())
        gfx += SpriteTypeEntry(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
    gfx += "}\n";
    const std::string gui = BuildLedgerMilitaryGui();
    std::vector<SGeneratedFile> files = {
        {LEDGER_MILITARY_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())},
        {LEDGER_MILITARY_GFX_PATH, std::vector<std::uint8_t>(gfx.begin(), gfx.end())},
    };
    for (const SGuiSprite& sprite : Sprites())
        files.push_back({"gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite)});
    return files;
}
