// The sample world's unit types, combined-arms groups, upgrades and traits.

#include "worldgen/unit_writer.h"
#include "worldgen/tga_picture.h"

#include "worldgen/technology_writer.h"

#include "worldgen/terrain_writer.h"
#include "worldgen/world_map.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <string>
#include <utility>

namespace
{
// Picks the word on a block's type line and splits the later choices in BuildType: land types get
// the terrain adjusters, naval ones a higher priority, and naval and air ones just a night
// adjuster.
enum EDomain
{
    DOMAIN_LAND,
    DOMAIN_NAVAL,
    DOMAIN_AIR
};

// One row of the type table. It is an aggregate filled by position, so a new or moved field means
// touching each row in GetTypes. The texts are plain pointers that nobody frees, so whatever they
// point to must last as long as the table; literals do, and Naval keeps the text it computes in a
// static container for that reason.
struct SUnitType
{
    // Serves as the key of the block, the stem of the file name under units/, the base of the
    // picture names and the localisation key. UPGRADES, GetMilitiaTypeName and several name tests
    // in BuildType repeat these names as literals, so a rename has to be made there too.
    const char* m_Name;
    // Shown to the player, and also the source of the short name: GetUnitTextRows keeps just its
    // capital letters, so changing the capitals here changes the abbreviation.
    const char* m_English;
    EDomain m_Domain;
    const char* m_Group;        // land types only
    const char* m_Completion;   // a practical research category
    // Several types may share a sprite. GetUnitModelTypeNames gathers these values and drops the
    // repeats.
    const char* m_Sprite;
    // False adds "active = no" to the block and puts the type into GetInactiveUnitTypeNames; a
    // true value writes nothing.
    bool m_Active;
    // Keys of the block beyond the common ones, as "key = value" lines.
    std::vector<std::pair<const char*, const char*>> m_Statistics;
    // The first entry carries meaning: BuildType treats a land type as armoured when its first
    // flag is "is_armor", so that flag has to lead the list.
    std::vector<const char*> m_Flags;  // each written "= yes"
};

using P = std::pair<const char*, const char*>;

// Land: strength, organisation, morale, soft and hard attack, defensiveness,
// toughness, softness, speed, supply and fuel, cost, manpower and time.
std::vector<P> Land(const char* attackSoft, const char* attackHard, const char* defence, const char* softness,
                    const char* speed, const char* fuel, const char* cost, const char* width)
{
    // The values stay text from the table to the file, so "0.5" is written exactly as typed with
    // no rounding. The defence argument fills both defensiveness and toughness; a brigade that
    // needs them to differ has to go through Changed.
    return {{"max_strength", "10"},        {"default_organisation", "30"}, {"default_morale", "0.30"},
            {"soft_attack", attackSoft},   {"hard_attack", attackHard},    {"defensiveness", defence},
            {"toughness", defence},        {"softness", softness},         {"maximum_speed", speed},
            {"supply_consumption", "1.0"}, {"fuel_consumption", fuel},     {"build_cost_ic", cost},
            {"build_cost_manpower", "3.0"}, {"build_time", "90"},          {"combat_width", width},
            {"transport_weight", "10"},    {"suppression", "0"},           {"air_defence", "1"},
            {"officers", REGIMENT_OFFICERS},            {"repair_cost_multiplier", "1.0"}};
}

// Naval: hull, sea attack and defence, detection, range, positioning.
std::vector<P> Naval(const char* hull, const char* seaAttack, const char* seaDefence, const char* range,
                     const char* speed, const char* cost, const char* time)
{
    // The firing distance in sea battles (read × 100): a thousandth of the range.
    static std::deque<std::string> distances;  // stable places for the texts
    // stoi throws when the text does not start with a number, so a range must be a whole number
    // written as text.
    const int thousandths = std::stoi(range);
    // Integer arithmetic gives one decimal: a range of "1200" becomes 1 and 200 / 100 = 2, thus
    // "1.2", and "500" becomes "0.5". Anything below a hundred is cut off, so "1250" would also
    // give "1.2"; the ranges in the table are multiples of 100 and lose nothing.
    distances.push_back(std::to_string(thousandths / 1000) + "." + std::to_string(thousandths % 1000 / 100));
    // The pointer taken from distances.back() outlives this call because the container is static
    // and a deque does not move its elements when one is added at the end. In a growing vector the
    // strings would be moved, and pointers handed out for earlier ships could dangle.
    return {{"max_strength", "100"},     {"default_organisation", "30"}, {"default_morale", "0.30"},
            {"distance", distances.back().c_str()},
            {"hull", hull},              {"sea_attack", seaAttack},      {"sea_defence", seaDefence},
            {"surface_detection", "3"},  {"air_detection", "2"},         {"sub_detection", "1"},
            {"visibility", "40"},        {"range", range},               {"positioning", "0.8"},
            {"maximum_speed", speed},    {"supply_consumption", "1.5"},  {"fuel_consumption", "2.0"},
            {"build_cost_ic", cost},     {"build_cost_manpower", "1.0"}, {"build_time", time},
            {"air_defence", "2"},        {"convoy_attack", "1"},         {"shore_bombardment", "0.5"},
            {"repair_cost_multiplier", "0.5"}, {"officers", SHIP_OFFICERS}};
}

// Air: air attack and defence, range, distance, strategic attack.
std::vector<P> Air(const char* airAttack, const char* airDefence, const char* range, const char* distance,
                   const char* strategic, const char* speed, const char* cost)
{
    // Unlike Naval, the distance is not worked out here but passed in next to the range. In the
    // rows of GetTypes it is the range divided by 200, for example 600 and "3" or 2500 and "12.5",
    // so a changed range needs its distance changed by hand.
    return {{"max_strength", "100"},   {"default_organisation", "30"}, {"default_morale", "0.30"},
            {"air_attack", airAttack}, {"air_defence", airDefence},    {"range", range},   {"officers", WING_OFFICERS},
            {"distance", distance},    {"strategic_attack", strategic}, {"maximum_speed", speed},
            {"supply_consumption", "1.0"}, {"fuel_consumption", "3.0"}, {"build_cost_ic", cost},
            {"build_cost_manpower", "1.0"}, {"build_time", "120"},      {"surface_detection", "1"},
            {"air_detection", "2"},    {"repair_cost_multiplier", "0.5"}};
}

// Extends a base set from Land, Naval or Air with the few keys that just some types have. Both
// lists come in by value, so the caller's lists are untouched and the calls can be nested.
std::vector<P> With(std::vector<P> statistics, std::vector<P> more)
{
    // The additions go after the base values and existing keys are not searched. A key that the
    // base already holds is therefore written on a second line further down: the submarine's block
    // has convoy_attack = 1 from Naval and later convoy_attack = 5.
    statistics.insert(statistics.end(), more.begin(), more.end());
    return statistics;
}

// The statistics with the value of one key replaced.
std::vector<P> Changed(std::vector<P> statistics, const char* key, const char* value)
{
    // Compares the text of the keys, since comparing the pointers would only tell whether two
    // literals share an address. The value is replaced where it stands, so the order of the lines
    // is kept and the key appears no more often than before.
    for (P& statistic : statistics)
        if (std::string(statistic.first) == key)
            statistic.second = value;
    // A key that is not in the list leaves it as it was, without an error, so a misspelt key here
    // shows up only as an unchanged value in the written file.
    return statistics;
}

// The single source for the type files, the name lists, the pictures and the texts. The table is
// built at the first call and lives until the program ends, which lets callers keep references to
// its rows.
const std::vector<SUnitType>& GetTypes()
{
    // The order of the rows reaches the output. GetModelTypes takes the first matching types,
    // AddModelPictures numbers its colours along the list, and the name lists keep the same
    // sequence, so a row inserted in the middle changes pictures and possibly the chosen model
    // types. The paratroopers' weight is tied to another row: two brigades at 2.5 make 5, the
    // transport_capability of transport_plane.
    static const std::vector<SUnitType> types = {
        // Land brigades.
        {"infantry_brigade", "Infantry Brigade", DOMAIN_LAND, "foot_troops", "infantry_practical", "Infantry", true,
         Land("3", "0.5", "6", "1.0", "4", "0", "2.0", "1"), {}},
        {"militia_brigade", "Militia Brigade", DOMAIN_LAND, "security_troops", "infantry_practical", "Militia", true,
         Land("1.5", "0.2", "4", "1.0", "4", "0", "0.8", "1"), {}},
        {"garrison_brigade", "Garrison Brigade", DOMAIN_LAND, "security_troops", "infantry_practical", "Infantry",
         true, Land("1", "0.2", "5", "1.0", "2", "0", "1.0", "1"), {}},
        {"police_brigade", "Military Police", DOMAIN_LAND, "security_troops", "infantry_practical", "Infantry", true,
         Land("0.5", "0", "2", "1.0", "4", "0", "0.5", "0.5"), {}},
        {"bergsjaeger_brigade", "Mountain Brigade", DOMAIN_LAND, "foot_troops", "infantry_practical", "Infantry",
         true, Land("3", "0.5", "6", "1.0", "4", "0", "2.5", "1"), {}},
        {"marine_brigade", "Marine Brigade", DOMAIN_LAND, "foot_troops", "infantry_practical", "Infantry", true,
         With(Land("3", "0.5", "5", "1.0", "4", "0", "2.5", "1"), {{"amphibious_invasion_speed", "0.5"}}), {}},
        // Light enough that one transport wing lifts a division of two.
        {"paratrooper_brigade", "Paratrooper Brigade", DOMAIN_LAND, "foot_troops", "infantry_practical", "Infantry",
         false, Changed(Land("3", "0.3", "4", "1.0", "4", "0", "3.0", "1"), "transport_weight", "2.5"),
         {"can_paradrop"}},
        {"cavalry_brigade", "Cavalry Brigade", DOMAIN_LAND, "mobile_troops", "infantry_practical", "Cavalry", true,
         Land("2", "0.2", "4", "1.0", "6", "0", "1.5", "1"), {}},
        {"motorized_brigade", "Motorised Brigade", DOMAIN_LAND, "mobile_troops", "infantry_practical", "Motorized",
         true, Land("3", "0.6", "5", "0.9", "9", "1.0", "4.0", "1"), {"is_mobile"}},
        {"mechanized_brigade", "Mechanised Brigade", DOMAIN_LAND, "mobile_troops", "armour_practical", "Mechanized",
         false, Land("3.5", "1.5", "6", "0.6", "9", "1.5", "6.0", "1"), {"is_mobile"}},
        {"light_armor_brigade", "Light Armour Brigade", DOMAIN_LAND, "armoured_troops", "armour_practical", "Armor",
         true, With(Land("4", "2", "3", "0.4", "10", "2.0", "6.0", "1"), {{"armor_value", "3"}}),
         {"is_armor", "is_mobile"}},
        {"armor_brigade", "Armour Brigade", DOMAIN_LAND, "armoured_troops", "armour_practical", "Armor", true,
         With(Land("6", "5", "4", "0.2", "8", "3.0", "10.0", "1"), {{"armor_value", "6"}, {"ap_attack", "5"}}),
         {"is_armor", "is_mobile"}},
        {"heavy_armor_brigade", "Heavy Armour Brigade", DOMAIN_LAND, "armoured_troops", "armour_practical", "Armor",
         false,
         With(Land("7", "8", "5", "0.1", "6", "4.0", "14.0", "1"), {{"armor_value", "10"}, {"ap_attack", "9"}}),
         {"is_armor", "is_mobile"}},
        {"anti_tank_brigade", "Anti-Tank Brigade", DOMAIN_LAND, "fire_support", "artillery_practical", "Artillery",
         true, With(Land("1", "6", "3", "1.0", "4", "0", "2.5", "0.5"), {{"ap_attack", "8"}}), {}},
        {"hq_brigade", "Headquarters", DOMAIN_LAND, "headquarters_staff", "training_practical", "HQ", true,
         With(Land("0.5", "0", "2", "1.0", "8", "0.5", "5.0", "0"), {{"radio_strength", "2.0"}}), {}},
        {"artillery_brigade", "Artillery Brigade", DOMAIN_LAND, "fire_support", "artillery_practical", "Artillery",
         true, Land("5", "1", "1", "1.0", "4", "0", "3.0", "0.5"), {}},
        {"engineer_brigade", "Engineer Brigade", DOMAIN_LAND, "fire_support", "construction_practical",
         "Infantry", true, With(Land("1", "0.5", "3", "1.0", "4", "0", "2.5", "0.5"), {{"suppression", "1"}}), {}},
        {"anti_air_brigade", "Anti-Air Brigade", DOMAIN_LAND, "fire_support", "artillery_practical", "Artillery",
         true, With(Land("1", "1", "2", "1.0", "4", "0", "2.5", "0.5"), {{"air_attack", "3"}}), {}},
        {"armored_car_brigade", "Armoured Car Brigade", DOMAIN_LAND, "mobile_troops", "armour_practical", "Motorized",
         true, With(Land("2", "1", "2", "0.7", "12", "1.0", "3.0", "0.5"), {{"armor_value", "1"}}), {"is_mobile"}},
        {"rocket_artillery_brigade", "Rocket Artillery Brigade", DOMAIN_LAND, "fire_support", "rocket_practical",
         "Artillery", false, Land("7", "1", "1", "1.0", "4", "0", "4.0", "0.5"), {}},
        {"self_propelled_artillery_brigade", "Self-Propelled Artillery", DOMAIN_LAND, "armoured_troops",
         "armour_practical", "Armor", false,
         With(Land("6", "2", "2", "0.4", "8", "2.0", "7.0", "0.5"), {{"armor_value", "2"}}), {"is_armor", "is_mobile"}},
        {"tank_destroyer_brigade", "Tank Destroyer Brigade", DOMAIN_LAND, "armoured_troops", "armour_practical",
         "Armor", false,
         With(Land("1", "8", "3", "0.3", "8", "2.0", "7.0", "0.5"), {{"armor_value", "4"}, {"ap_attack", "9"}}),
         {"is_armor", "is_mobile"}},
        // Ships.
        {"destroyer", "Destroyer Flotilla", DOMAIN_NAVAL, nullptr, "naval_practical", "Destroyer", true,
         With(Naval("0.5", "2", "3", "1200", "30", "15", "180"), {{"sub_attack", "3"}}), {}},
        {"light_cruiser", "Light Cruiser", DOMAIN_NAVAL, nullptr, "naval_practical", "Cruiser", true,
         Naval("1", "4", "5", "2000", "32", "25", "270"), {}},
        {"heavy_cruiser", "Heavy Cruiser", DOMAIN_NAVAL, nullptr, "naval_practical", "Cruiser", true,
         Naval("2", "6", "8", "2500", "31", "40", "360"), {"capital"}},
        {"battlecruiser", "Battlecruiser", DOMAIN_NAVAL, nullptr, "naval_practical", "Battleship", true,
         Naval("3", "9", "9", "3000", "30", "70", "540"), {"capital", "can_be_pride"}},
        {"battleship", "Battleship", DOMAIN_NAVAL, nullptr, "naval_practical", "Battleship", true,
         Naval("4", "12", "14", "3000", "25", "90", "600"), {"capital", "can_be_pride"}},
        {"carrier", "Carrier", DOMAIN_NAVAL, nullptr, "naval_practical", "Carrier", true,
         With(Naval("3", "1", "8", "3500", "30", "90", "600"), {{"carrier_size", "2"}}), {"capital", "can_be_pride"}},
        {"escort_carrier", "Escort Carrier", DOMAIN_NAVAL, nullptr, "naval_practical", "Carrier", false,
         With(Naval("1", "0.5", "3", "2500", "18", "30", "300"), {{"carrier_size", "1"}}), {}},
        {"submarine", "Submarine Flotilla", DOMAIN_NAVAL, nullptr, "submarine_practical", "Submarine", true,
         With(Naval("0.3", "1", "2", "3000", "15", "12", "180"), {{"convoy_attack", "5"}}), {"is_sub"}},
        {"nuclear_submarine", "Nuclear Submarine", DOMAIN_NAVAL, nullptr, "submarine_practical", "Submarine", false,
         With(Naval("0.6", "2", "4", "9000", "25", "60", "540"), {{"convoy_attack", "7"}}), {"is_sub"}},
        {"transport_ship", "Transport Flotilla", DOMAIN_NAVAL, nullptr, "naval_practical", "Transport", true,
         With(Naval("0.3", "0", "1", "2000", "15", "8", "120"), {{"transport_capability", "40"}}), {"transport"}},
        {"assault_ship", "Assault Ship", DOMAIN_NAVAL, nullptr, "naval_practical", "Transport", false,
         With(Naval("0.5", "0.5", "2", "2000", "18", "15", "180"),
              {{"transport_capability", "20"}, {"amphibious_invasion_defence", "0.3"}}),
         {"transport"}},
        {"escort_ship", "Escort Flotilla", DOMAIN_NAVAL, nullptr, "naval_practical", "Destroyer", true,
         With(Naval("0.3", "1", "2", "1500", "20", "8", "120"), {{"sub_attack", "4"}}), {}},
        {"coastal_monitor", "Coastal Monitor", DOMAIN_NAVAL, nullptr, "naval_practical", "Cruiser", true,
         Naval("1", "5", "6", "500", "12", "20", "240"), {}},
        // Air wings.
        {"interceptor", "Interceptor Group", DOMAIN_AIR, nullptr, "fighter_practical", "Fighter", true,
         Air("6", "5", "600", "3", "0", "450", "15"), {}},
        {"multi_role", "Multi-Role Fighter Group", DOMAIN_AIR, nullptr, "fighter_practical", "Fighter", true,
         Air("5", "5", "900", "4.5", "0.5", "430", "18"), {}},
        {"cag", "Carrier Air Group", DOMAIN_AIR, nullptr, "fighter_practical", "Fighter", true,
         Air("3", "4", "500", "2.5", "0", "400", "14"), {"is_cag"}},
        {"cas", "Close Air Support Group", DOMAIN_AIR, nullptr, "bomber_practical", "Bomber", true,
         With(Air("1", "3", "500", "2.5", "0.5", "380", "14"), {{"soft_attack", "4"}, {"hard_attack", "3"}}),
         {"is_bomber"}},
        {"tactical_bomber", "Tactical Bomber Group", DOMAIN_AIR, nullptr, "bomber_practical", "Bomber", true,
         With(Air("1", "4", "1200", "6", "2", "400", "20"), {{"soft_attack", "3"}, {"hard_attack", "2"}}),
         {"is_bomber"}},
        {"naval_bomber", "Naval Bomber Group", DOMAIN_AIR, nullptr, "bomber_practical", "Bomber", true,
         With(Air("1", "3", "1400", "7", "0", "380", "20"), {{"sea_attack", "4"}}), {"is_bomber"}},
        {"strategic_bomber", "Strategic Bomber Group", DOMAIN_AIR, nullptr, "bomber_practical", "Bomber", false,
         Air("1", "5", "2500", "12.5", "8", "420", "30"), {"is_bomber"}},
        {"transport_plane", "Transport Plane Group", DOMAIN_AIR, nullptr, "bomber_practical", "Transport", true,
         With(Air("0", "2", "1500", "7.5", "0", "300", "12"), {{"transport_capability", "5"}}), {}},
        {"flying_bomb", "Flying Bomb", DOMAIN_AIR, nullptr, "rocket_practical", "Rocket", false,
         Air("0", "0.5", "400", "2", "6", "600", "10"), {"is_rocket"}},
        {"rocket_interceptor", "Rocket Interceptor", DOMAIN_AIR, nullptr, "rocket_practical", "Fighter", false,
         Air("9", "3", "150", "0.75", "0", "900", "25"), {"is_rocket"}},
    };
    // Returned by reference, so looping over the types copies neither the rows nor their
    // statistics.
    return types;
}

// Shortens the calls in LandAdjusters. The names come from the terrain writer rather than being
// typed here, so the adjuster keys follow it when a terrain is renamed.
const char* Terrain(ESampleTerrain terrain)
{
    return GetSampleTerrainName(terrain);
}

// Writes one line at the first indentation level, as in "\ttype = land\n". The value is taken as a
// string, which cannot be made from a null pointer, so optional texts such as m_Group have to be
// tested before the call.
void Line(std::string& out, const char* key, const std::string& value)
{
    // The first piece is made a std::string because two bare character pointers cannot be joined
    // with +.
    out += std::string("\t") + key + " = " + value + "\n";
}

// Writes one nested block of combat modifiers. A null argument means that the modifier is left
// out, which differs from passing "0", which would be written.
void Adjuster(std::string& out, const char* key, const char* attack, const char* defence, const char* movement,
              const char* attrition)
{
    // The braces are written whatever the arguments are, so a call with four nulls would leave an
    // empty block.
    out += std::string("\t") + key + " = {\n";
    // Pairs each argument with its key so that one null test covers all four. For "river" with
    // "-0.3", null, "-0.2", null the block holds attack = -0.3 and movement = -0.2. The test has
    // to come before the joining, as appending a null pointer to a string is undefined.
    for (const P& value : {P{"attack", attack}, P{"defence", defence}, P{"movement", movement},
                           P{"attrition", attrition}})
        if (value.second != nullptr)
            out += std::string("\t\t") + value.first + " = " + value.second + "\n";
    out += "\t}\n";
}

// Gives a land type its modifiers in two steps: four situations that all land types get, then one
// of three sets of terrains. The sets exclude each other, so a type is armoured, the mountain
// brigade, or one of the rest, and the armoured test is made first.
void LandAdjusters(std::string& out, const SUnitType& type, bool armoured)
{
    Adjuster(out, "night", "-0.3", "-0.1", nullptr, nullptr);
    // Forts cost armoured types twice as much attack as other land types, -0.4 against -0.2.
    Adjuster(out, "fort", armoured ? "-0.4" : "-0.2", nullptr, nullptr, nullptr);
    Adjuster(out, "river", "-0.3", nullptr, "-0.2", nullptr);
    // The marine brigade is the one type with a gain when landing, 0.2 where the others have -0.5.
    // In the terrain part below it falls into the last branch like ordinary infantry.
    Adjuster(out, "amphibious", std::string(type.m_Name) == "marine_brigade" ? "0.2" : "-0.5", nullptr, nullptr,
             nullptr);
    // Forest and marsh slow these types and weaken their attack, while plains give a small gain.
    // Attrition is written for marsh alone.
    if (armoured)
    {
        Adjuster(out, Terrain(SAMPLE_TERRAIN_FOREST), "-0.3", nullptr, "-0.3", nullptr);
        Adjuster(out, Terrain(SAMPLE_TERRAIN_MARSH), "-0.5", "-0.2", "-0.5", "0.5");
        Adjuster(out, Terrain(SAMPLE_TERRAIN_PLAINS), "0.1", nullptr, nullptr, nullptr);
    }
    else if (std::string(type.m_Name) == "bergsjaeger_brigade")
    {
        // The mountain brigade gets gains in all three of its terrains, and the negative attrition
        // in mountains and arctic lowers its losses there. It gets no urban or jungle block,
        // because those belong to the last branch.
        Adjuster(out, Terrain(SAMPLE_TERRAIN_MOUNTAIN), "0.3", "0.2", "0.2", "-0.5");
        Adjuster(out, Terrain(SAMPLE_TERRAIN_HILLS), "0.2", "0.1", "0.1", nullptr);
        Adjuster(out, Terrain(SAMPLE_TERRAIN_ARCTIC), "0.1", nullptr, nullptr, "-0.5");
    }
    else
    {
        // The default for land types that are neither armoured nor the mountain brigade, which
        // takes in headquarters, artillery and motorised brigades as well as infantry.
        Adjuster(out, Terrain(SAMPLE_TERRAIN_URBAN), "-0.1", "0.1", nullptr, nullptr);
        Adjuster(out, Terrain(SAMPLE_TERRAIN_JUNGLE), "-0.2", nullptr, "-0.1", "0.5");
    }
}

// Turns one table row into the text of its file: the common keys first, then flags and statistics
// from the row, then extras chosen by the type's name, and last the models and the adjusters. The
// pieces are only appended, so the order of the statements is the order of the lines in the file.
std::string BuildType(const SUnitType& type)
{
    std::string out = std::string(type.m_Name) + " = {\n";
    // Air is what remains when the domain is neither land nor naval, so a fourth domain would be
    // written as "air" until this line is extended.
    Line(out, "type", type.m_Domain == DOMAIN_LAND ? "land" : type.m_Domain == DOMAIN_NAVAL ? "naval" : "air");
    // Ships and air wings carry a null group and get no unit_group line. Without the test the null
    // pointer would be turned into a string, which is undefined.
    if (type.m_Group != nullptr)
        Line(out, "unit_group", type.m_Group);
    Line(out, "on_completion", type.m_Completion);
    Line(out, "sprite", type.m_Sprite);
    Line(out, "priority", type.m_Domain == DOMAIN_NAVAL ? "10" : "1");
    if (!type.m_Active)
        Line(out, "active", "no");
    // A flag is a bare key in the table, and its "yes" is added here. A type without flags writes
    // nothing.
    for (const char* flag : type.m_Flags)
        Line(out, flag, "yes");
    for (const P& statistic : type.m_Statistics)
        Line(out, statistic.first, statistic.second);
    // Held as a string so that the comparisons below look at the characters and not at the
    // addresses of literals.
    const std::string name = type.m_Name;
    // These extras stand here and not in m_Statistics because they belong to single types. The
    // tests compare whole names, so a renamed type silently loses its extra lines.
    if (name == "hq_brigade")
    {
        Line(out, "is_buildable", "yes");
        Line(out, "minimum_of_type", "1");
        Line(out, "max_percentage_of_type", "0.05");
    }
    // The country list is passed as ready text with its braces, since Line copies the value as it
    // is.
    if (name == "marine_brigade")
        Line(out, "usable_by", "{ GER ENG USA JAP }");
    // A nested block does not fit Line, which writes a single "key = value", so the tabs and line
    // breaks are spelled out.
    if (name == "nuclear_submarine")
        out += "\tavailable_trigger = {\n\t\ttotal_ic = 50\n\t}\n";
    // Models: a count, the first model's year, then one every two years.
    Line(out, "model_count", "4");
    // The years run 1936, 1938, 1940 and so on. GetUnitModelTextRows uses the same start and step
    // for its "Pattern" names, so the two have to be changed together.
    Line(out, "first_model", "1936");
    Line(out, "model_base", "1938");
    Line(out, "model_step", "2");
    // The empty test must stand before m_Flags[0], because reading the first element of an empty
    // vector is undefined and most land types have no flags. The motorised brigade's first flag is
    // "is_mobile", so it counts as not armoured.
    if (type.m_Domain == DOMAIN_LAND)
        LandAdjusters(out, type, !type.m_Flags.empty() && std::string(type.m_Flags[0]) == "is_armor");
    else
        Adjuster(out, "night", type.m_Domain == DOMAIN_AIR ? "-0.5" : "-0.2", nullptr, nullptr, nullptr);
    // Three foot types get an additional block that lists attackers by type name; the names inside
    // it are entries of GetTypes as well.
    if (name == "infantry_brigade" || name == "garrison_brigade" || name == "militia_brigade")
        out += "\textra_amphibious_defence = {\n\t\tmarine_brigade = 0.2\n\t\tinfantry_brigade = 0.5\n\t}\n";
    out += "}\n";
    return out;
}

// One combined-arms group. Its name is what land types put into m_Group, so both tables must spell
// it alike; nothing checks this while the files are built.
struct SGroup
{
    const char* m_Name;
    const char* m_English;
    // Kept as text so that it is written with the digits given here, "0.05" and not a reformatted
    // number.
    const char* m_Value;
    // Written as yes or no by BuildCombinedArms. In the table it is set for the foot and security
    // troops, whose value is "0.00".
    bool m_Base;
};

// This vector, like UPGRADES and the two text tables below, is filled when the program starts,
// while GetTypes and GetTraits fill theirs at the first call. The functions that read these
// vectors must therefore not be called from the static initialisers of another source file, where
// the order is not fixed.
const std::vector<SGroup> GROUPS = {
    {"foot_troops", "Foot Troops", "0.00", true},       {"security_troops", "Security Troops", "0.00", true},
    {"mobile_troops", "Mobile Troops", "0.05", false},   {"armoured_troops", "Armoured Troops", "0.10", false},
    {"fire_support", "Fire Support", "0.10", false},     {"headquarters_staff", "Headquarters Staff", "0.00", false},
};

// Pairs of the type to upgrade and the type it becomes, each a name from GetTypes. Chains are made
// of single steps: the light armour brigade leads to the armour brigade, and that one leads to the
// heavy armour brigade.
const std::vector<std::pair<const char*, const char*>> UPGRADES = {
    {"militia_brigade", "infantry_brigade"},   {"garrison_brigade", "infantry_brigade"},
    {"motorized_brigade", "mechanized_brigade"}, {"light_armor_brigade", "armor_brigade"},
    {"armor_brigade", "heavy_armor_brigade"},    {"submarine", "nuclear_submarine"},
    {"interceptor", "multi_role"},               {"escort_carrier", "carrier"},
    {"transport_ship", "assault_ship"},
};

// One leader trait. The effect values are std::string rather than pointers because TerrainEffect
// puts some of them together while the table is built, and a pointer into such a temporary text
// would not last.
struct STrait
{
    const char* m_Name;
    const char* m_English;
    const char* m_Allowed;  // "land", "sea", "air" or a list; null for all
    // Effects as "key = value"; a terrain effect's value names the terrain
    // and its value after a colon.
    std::vector<std::pair<const char*, std::string>> m_Effects;
};

// Packs the terrain and the amount into one text so that a terrain effect fits the same pair as a
// plain one. BuildTraits takes it apart at the first colon, so a terrain name must not contain a
// colon itself.
std::string TerrainEffect(ESampleTerrain terrain, const char* value)
{
    return std::string(GetSampleTerrainName(terrain)) + ":" + value;
}

// Built once at the first call, like the type table. BuildGainableTraits refers to these names as
// literals, so a trait renamed or removed here has to be followed there.
const std::vector<STrait>& GetTraits()
{
    // A key may stand twice in different traits, but each effect key used here needs a matching
    // entry in EFFECT_TEXTS to have a name: "xp_gain" is described by "TRAIT_XP_GAIN".
    static const std::vector<STrait> traits = {
        {"logistics_wizard", "Logistics Wizard", "land", {{"supply_consumption", "-0.2"}, {"out_of_supply_modifier", "0.25"}}},
        {"defensive_doctrine", "Defensive Doctrine", "land", {{"defence_modifier", "0.1"}, {"digin_bonus", "0.2"}}},
        {"offensive_doctrine", "Offensive Doctrine", "land", {{"offence_modifier", "0.1"}, {"combat_move_speed", "0.1"}}},
        {"winter_specialist", "Winter Specialist", "land",
         {{"winter_attrition", "-0.5"}, {"terrain_attack", TerrainEffect(SAMPLE_TERRAIN_ARCTIC, "0.2")}}},
        {"trickster", "Trickster", "land", {{"surprise_chance", "0.2"}, {"disengage_timer", "2"}}},
        {"engineer", "Engineer", "land",
         {{"river_attack", "0.25"}, {"fort_attack", "0.2"}, {"fort_defence", "0.1"}}},
        {"panzer_leader", "Panzer Leader", "land", {{"combined_arms_bonus", "0.1"}, {"envelopment_bonus", "-0.1"}}},
        {"commando", "Commando", "land", {{"paradrop_mission", "0.3"}, {"amph_attack", "0.2"}}},
        {"fortress_buster", "Fortress Buster", "land", {{"fort_attack", "0.3"}, {"encirclement_bonus", "-0.1"}}},
        {"old_guard", "Old Guard", "land", {{"experience_bonus", "0.1"}, {"dissent_impact", "-0.2"}}},
        {"desert_fox", "Desert Fox", "land",
         {{"terrain_speed", TerrainEffect(SAMPLE_TERRAIN_DESERT, "0.25")},
          {"terrain_attack", TerrainEffect(SAMPLE_TERRAIN_DESERT, "0.15")}}},
        {"jungle_rat", "Jungle Rat", "land",
         {{"terrain_defence", TerrainEffect(SAMPLE_TERRAIN_JUNGLE, "0.2")},
          {"terrain_speed", TerrainEffect(SAMPLE_TERRAIN_JUNGLE, "0.2")}}},
        {"hill_fighter", "Hill Fighter", "land",
         {{"terrain_attack", TerrainEffect(SAMPLE_TERRAIN_HILLS, "0.15")},
          {"terrain_defence", TerrainEffect(SAMPLE_TERRAIN_HILLS, "0.15")}}},
        {"urban_specialist", "Urban Specialist", "land",
         {{"terrain_attack", TerrainEffect(SAMPLE_TERRAIN_URBAN, "0.2")},
          {"terrain_defence", TerrainEffect(SAMPLE_TERRAIN_URBAN, "0.1")}}},
        {"woodsman", "Woodsman", "land",
         {{"terrain_speed", TerrainEffect(SAMPLE_TERRAIN_FOREST, "0.2")},
          {"terrain_defence", TerrainEffect(SAMPLE_TERRAIN_WOODS, "0.1")}}},
        {"sea_wolf", "Sea Wolf", "sea", {{"submarine_attack", "0.25"}, {"spotting_chance", "0.1"}}},
        {"blockade_runner", "Blockade Runner", "sea", {{"spread_out", "0.2"}, {"disengage_timer", "3"}}},
        {"superior_tactician", "Superior Tactician", "sea", {{"naval_attack", "0.1"}, {"defender_softness", "0.05"}}},
        {"spotter", "Spotter", "sea", {{"spotting_chance", "0.25"}}},
        {"night_flyer", "Night Flyer", "air", {{"night_attack", "0.2"}, {"xp_gain", "0.1"}}},
        {"carpet_bomber", "Carpet Bomber", "air", {{"strategic_attack", "0.2"}}},
        {"tank_buster", "Tank Buster", "air", {{"tactical_attack", "0.2"}, {"defender_softness", "0.1"}}},
        {"ace_pilot", "Ace Pilot", "air", {{"xp_gain", "0.2"}, {"experience_bonus", "0.05"}}},
        {"fleet_air_arm", "Fleet Air Arm", "sea air", {{"naval_attack", "0.15"}, {"night_attack", "0.1"}}},
        {"quick_learner", "Quick Learner", nullptr, {{"xp_gain", "0.25"}}},
        {"stubborn", "Stubborn", nullptr, {{"defence_modifier", "0.05"}, {"disengage_timer", "-1"}}},
    };
    return traits;
}

// The keys are the effect keys of GetTraits in capitals with TRAIT_ in front. The three terrain
// effects carry a $TYPE$ placeholder in their text, since one key serves every terrain.
const std::vector<std::pair<const char*, const char*>> EFFECT_TEXTS = {
    {"TRAIT_XP_GAIN", "Experience gain"},
    {"TRAIT_SURPRISE_CHANCE", "Surprise chance"},
    {"TRAIT_SUPPLY_CONSUMPTION", "Supply consumption"},
    {"TRAIT_DEFENCE_MODIFIER", "Defence"},
    {"TRAIT_OFFENCE_MODIFIER", "Offence"},
    {"TRAIT_COMBAT_MOVE_SPEED", "Movement in combat"},
    {"TRAIT_WINTER_ATTRITION", "Winter attrition"},
    {"TRAIT_RIVER_ATTACK", "Attack across rivers"},
    {"TRAIT_FORT_ATTACK", "Attack on forts"},
    {"TRAIT_COMBINED_ARMS_BONUS", "Combined arms bonus"},
    {"TRAIT_OUT_OF_SUPPLY_MODIFIER", "Fighting out of supply"},
    {"TRAIT_SUBMARINE_ATTACK", "Submarine attack"},
    {"TRAIT_DISENGAGE_TIMER", "Hours to disengage"},
    {"TRAIT_SPREAD_OUT", "Spreading out"},
    {"TRAIT_SPOTTING_CHANCE", "Spotting chance"},
    {"TRAIT_DEFENDER_SOFTNESS", "Defender softness"},
    {"TRAIT_STRATEGIC_ATTACK", "Strategic attack"},
    {"TRAIT_NAVAL_ATTACK", "Naval attack"},
    {"TRAIT_NIGHT_ATTACK", "Night attack"},
    {"TRAIT_TACTICAL_ATTACK", "Tactical attack"},
    {"TRAIT_DISSENT_IMPACT", "Dissent impact"},
    {"TRAIT_ENCIRCLEMENT_BONUS", "Encirclement penalty"},
    {"TRAIT_ENVELOPMENT_BONUS", "Envelopment penalty"},
    {"TRAIT_EXPERIENCE_BONUS", "Experience in combat"},
    {"TRAIT_FORT_DEFENCE", "Defence of forts"},
    {"TRAIT_AMPH_ATTACK", "Amphibious attack"},
    {"TRAIT_DIGIN_BONUS", "Digging in"},
    {"TRAIT_PARADROP_MISSION", "Paradrop missions"},
    {"TRAIT_TERRAIN_SPEED", "Speed in $TYPE$"},
    {"TRAIT_TERRAIN_ATTACK", "Attack in $TYPE$"},
    {"TRAIT_TERRAIN_DEFENCE", "Defence in $TYPE$"},
};

// The names of statistics end in a colon and a space so that a value can follow directly. The
// units, such as "km/h", and the names of the adjusters stand without one. The four UA_ texts
// correspond to the four values that Adjuster can write.
const std::vector<std::pair<const char*, const char*>> STATISTIC_TEXTS = {
    {"MAX_STRENGTH", "Strength: "},          {"NEEDED_OFFICERS", "Officers: "},
    {"DEFAULT_ORG", "Organisation: "},       {"DEFAULT_MORALE", "Morale: "},
    {"BUILD_COST_IC", "Cost: "},             {"BUILD_COST_MP", "Manpower: "},
    {"BUILD_TIME", "Build time: "},          {"MAXIMUM_SPEED", "Speed: "},
    {"TRANSPORT_WEIGHT", "Weight: "},        {"SUPPLY_CONSUMPTION", "Supplies: "},
    {"FUEL_CONSUMPTION", "Fuel: "},          {"DEFENSIVENESS", "Defensiveness: "},
    {"TOUGHNESS", "Toughness: "},            {"SOFTNESS", "Softness: "},
    {"ARMOR_VALUE", "Armour: "},             {"AIR_DEFENCE", "Air defence: "},
    {"SUPPRESSION", "Suppression: "},        {"SOFT_ATTACK", "Soft attack: "},
    {"HARD_ATTACK", "Hard attack: "},        {"AP_ATTACK", "Piercing attack: "},
    {"AIR_ATTACK", "Air attack: "},          {"COMBAT_WIDTH", "Combat width: "},
    {"TRANSPORT_CAPABILITY", "Capacity: "},  {"AMPH_INVASION_SPEED_BONUS", "Invasion speed: "},
    {"AMPH_INVASION_DEFENCE_BONUS", "Invasion defence: "},
    {"RANGE", "Range: "},                    {"DISTANCE", "Distance: "},
    {"SURFACE_DETECTION", "Surface detection: "}, {"AIR_DETECTION", "Air detection: "},
    {"SUB_DETECTION", "Submarine detection: "},   {"VISIBILITY", "Visibility: "},
    {"SEA_DEFENCE", "Sea defence: "},        {"CONVOY_ATTACK", "Convoy attack: "},
    {"SEA_ATTACK", "Sea attack: "},          {"SUB_ATTACK", "Submarine attack: "},
    {"SHORE_BOMBARDMENT", "Shore bombardment: "}, {"SURFACE_DEFENCE", "Surface defence: "},
    {"STRATEGIC_ATTACK", "Strategic attack: "},   {"RADIO_STRENGTH", "Radio strength: "},
    {"HULL", "Hull: "},                      {"POSITIONING", "Positioning: "},
    {"CARRIER_CAPACITY", "Carrier capacity: "},
    {"IC", "IC"},                            {"DAYS", "days"},
    {"KPH", "km/h"},                         {"KM", "km"},
    {"UA_ATTACK", "Attack"},                 {"UA_DEFENCE", "Defence"},
    {"UA_MOVEMENT", "Movement"},             {"UA_ATTRITION", "Attrition"},
    {"NIGHT_ADJUSTER", "At night"},          {"FORT_ADJUSTER", "Against forts"},
    {"RIVER_ADJUSTER", "Across rivers"},     {"AMPH_ADJUSTER", "Amphibious assault"},
};
} // namespace

// Makes one file per type, in table order, each named after its type; the infantry brigade goes to
// units/infantry_brigade.txt.
std::vector<SGeneratedFile> BuildUnitTypeFiles()
{
    std::vector<SGeneratedFile> files;
    for (const SUnitType& type : GetTypes())
    {
        const std::string text = BuildType(type);
        // The text becomes bytes one for one, without a terminating zero and without any change to
        // the line breaks.
        files.push_back({std::string("units/") + type.m_Name + ".txt", std::vector<std::uint8_t>(text.begin(), text.end())});
    }
    return files;
}

namespace
{
// Limits how many country files are written. With fewer tags than this, each tag gets a file.
constexpr std::size_t MODEL_COUNTRIES = 3;
constexpr std::size_t MODEL_TYPES = 4;
// Shared by the country files, the pictures and the names, so that a model numbered in one of them
// also has its counterpart in the others. The models are numbered from 0, thus 0 to 2.
constexpr int MODELS_PER_TYPE = 3;

// The first types that some technology changes, in file order.
std::vector<std::string> GetModelTypes()
{
    // Stops collecting at MODEL_TYPES entries but still walks the whole list; the size is tested
    // first, so the technologies are no longer looked up once the list is full. Fewer types, or
    // none, may come back, and the callers have to allow for an empty result.
    std::vector<std::string> types;
    for (const std::string& type : GetUnitTypeNames())
        if (types.size() < MODEL_TYPES && !GetTypeUpgradeTechnologies(type).empty())
            types.push_back(type);
    return types;
}
} // namespace

namespace
{
// A plain picture whose colour tells the models apart.
SGeneratedFile ModelPicture(const std::string& name, std::uint32_t seed)
{
    // Multiplication and remainder bind tighter than the addition, so each channel is a fixed base
    // plus a bounded rest. Red stays within 64 to 191, green within 80 to 191 and blue within 96
    // to 191, so no channel spills into the next when shifted. Seed 3 gives 64 + 111 = 175, 80 +
    // 47 = 127 and 96 + 87 = 183, which is 0xFFAF7FB7.
    const std::uint32_t colour = 0xFF000000u | ((0x40u + seed * 37u % 0x80u) << 16) | ((0x50u + seed * 53u % 0x70u) << 8) |
                                 (0x60u + seed * 29u % 0x60u);
    return {"gfx/models/" + name + ".tga",
            BuildTga32(UNIT_MODEL_PICTURE_WIDTH, UNIT_MODEL_PICTURE_HEIGHT, [colour](int x, int y) {
                // Draws a dark frame two pixels wide around the plain area. The colour is captured
                // by value, so the function object does not depend on the variables of this call.
                return x < 2 || y < 2 || x >= UNIT_MODEL_PICTURE_WIDTH - 2 || y >= UNIT_MODEL_PICTURE_HEIGHT - 2
                           ? 0xFF202020u
                           : colour;
            })};
}

// Adds three kinds of pictures: model 0 for every type, the further models for the chosen types,
// and one that belongs to a single country.
void AddModelPictures(const std::vector<std::string>& tags, const std::vector<std::string>& modelTypes,
                      std::vector<SGeneratedFile>& files)
{
    // One counter runs through all three steps, so each picture gets its own seed. The same input
    // always gives the same colours, but a type added to the table shifts the seeds of the
    // pictures after it.
    std::uint32_t seed = 0;
    for (const std::string& type : GetUnitTypeNames())
        files.push_back(ModelPicture(type + "_0", seed++));
    // Starts at 1 because picture 0 was already made for every type in the loop above; starting at
    // 0 would add the same file names twice.
    for (const std::string& type : modelTypes)
        for (int model = 1; model < MODELS_PER_TYPE; ++model)
            files.push_back(ModelPicture(type + "_" + std::to_string(model), seed++));
    // Gives the first country its own picture for model 1 of the first chosen type, beside the
    // general one of that type. Both lists are tested because front() on an empty vector is
    // undefined.
    if (!tags.empty() && !modelTypes.empty())
        files.push_back(ModelPicture(tags.front() + "_" + modelTypes.front() + "_1", seed));
}
} // namespace

// Returns the pictures followed by one model file for each of the first MODEL_COUNTRIES tags.
// Without tags the result still holds the general pictures.
std::vector<SGeneratedFile> BuildUnitModelFiles(const std::vector<std::string>& tags)
{
    std::vector<SGeneratedFile> files;
    const std::vector<std::string> types = GetModelTypes();
    AddModelPictures(tags, types, files);
    // The tag's position is used below as a head start, so the order of the tags decides what the
    // files contain, not just which countries get one.
    for (std::size_t i = 0; i < tags.size() && i < MODEL_COUNTRIES; ++i)
    {
        std::string text;
        for (const std::string& type : types)
            for (int model = 0; model < MODELS_PER_TYPE; ++model)
            {
                // Each block is headed by type and model number, such as "armor_brigade.1", and
                // lists a level for each technology that upgrades the type.
                text += type + "." + std::to_string(model) + " = {\n";
                // The level is the model number plus the country's position, held to the
                // technology's maximum. For the third tag, with i = 2, model 2 asks for level 4;
                // if the maximum is 3, the line says 3. The first tag starts at level 0 for model
                // 0. The cast keeps both arguments of std::min the same type, which the template
                // needs.
                for (const STechnologySample& technology : GetTypeUpgradeTechnologies(type))
                    text += "\t" + technology.m_Key + " = " +
                            std::to_string(std::min(model + static_cast<int>(i), technology.m_MaxLevel)) + "\n";
                text += "}\n";
            }
        files.push_back({"units/models/" + tags[i] + "_models.txt", std::vector<std::uint8_t>(text.begin(), text.end())});
    }
    return files;
}

// Names the models of the first chosen type only, once in general and once for the first country,
// so that a country's own name and the general one can both be met.
std::vector<SLocalisationRow> GetUnitModelTextRows(const std::vector<std::string>& tags)
{
    std::vector<SLocalisationRow> rows = {{"NO", "None"}, {"MODEL_TAG", "Model"}, {"Default", "Default"}};
    const std::vector<std::string> types = GetModelTypes();
    // Nothing can be named when no type has upgrading technologies. Returning here also protects
    // types[0] below.
    if (types.empty())
        return rows;
    for (int model = 0; model < MODELS_PER_TYPE; ++model)
    {
        // Follows the pattern of the picture names, type, underscore and number, with the tag in
        // front for the country's row. If the type were armor_brigade and the tag GER, model 1
        // would give "armor_brigade_1" as "Pattern 1938" and "GER_armor_brigade_1" as "GER Pattern
        // 1938".
        const std::string suffix = types[0] + "_" + std::to_string(model);
        rows.push_back({suffix, "Pattern " + std::to_string(1936 + 2 * model)});
        if (!tags.empty())
            rows.push_back({tags[0] + "_" + suffix, tags[0] + " Pattern " + std::to_string(1936 + 2 * model)});
    }
    return rows;
}

// Writes one block with a value and a base flag per entry of GROUPS, inside a single outer block.
std::string BuildCombinedArms()
{
    std::string out = "combined_arms = {\n";
    for (const SGroup& group : GROUPS)
        out += std::string("\t") + group.m_Name + " = {\n\t\tvalue = " + group.m_Value + "\n\t\tbase = " +
               (group.m_Base ? "yes" : "no") + "\n\t}\n";
    return out + "}\n";
}

// Writes a separate upgrade block for each pair, all under the same repeated key, so a base type
// could be given several targets.
std::string BuildUnitUpgrades()
{
    std::string out = "unit_upgrades = {\n";
    for (const auto& [base, target] : UPGRADES)
        out += std::string("\tupgrade = {\n\t\tbase = ") + base + "\n\t\ttarget = " + target + "\n\t}\n";
    return out + "}\n";
}

// Writes each trait as a block of its own at the top level, in table order, without an outer block
// around them.
std::string BuildTraits()
{
    std::string out;
    for (const STrait& trait : GetTraits())
    {
        out += std::string(trait.m_Name) + " = {\n";
        // A null list leaves the line out, which stands for all leaders. Several kinds are already
        // parted by spaces in the table, so "sea air" becomes "{ sea air }".
        if (trait.m_Allowed != nullptr)
            out += std::string("\tallowed_leader = { ") + trait.m_Allowed + " }\n";
        for (const auto& [key, value] : trait.m_Effects)
        {
            // The colon decides between the two forms. "0.2" has none and gives a single line; a
            // text such as "hills:0.15" is cut at the colon into a nested block with type = hills
            // and value = 0.15.
            const std::size_t colon = value.find(':');
            if (colon == std::string::npos)
                out += std::string("\t") + key + " = " + value + "\n";
            else
                out += std::string("\t") + key + " = {\n\t\ttype = " + value.substr(0, colon) + "\n\t\tvalue = " +
                       value.substr(colon + 1) + "\n\t}\n";
        }
        out += "}\n";
    }
    return out;
}

// Traits learned in battle: land, sea and air ones, one learned at the
// first combat hour and one only under a condition.
std::string BuildGainableTraits()
{
    // Local to this function, as no other code needs the rows. The hours are a number here, unlike
    // the text values elsewhere, and are converted when written.
    struct SGainable
    {
        const char* m_Trait;
        const char* m_Combat;
        int m_Hours;
        // Ready text for the inside of the trigger block, so it must bring its own two tabs and
        // its line break; null means the trait has no condition.
        const char* m_Trigger;
    };
    // The trait names must also exist in GetTraits. Zero hours is a regular value and is written
    // out like the others, not taken as missing.
    static constexpr SGainable GAINABLE[] = {
        {"defensive_doctrine", "land_combat", 240, nullptr},
        {"offensive_doctrine", "land_combat", 300, nullptr},
        {"old_guard", "land_combat", 0, nullptr},
        {"trickster", "land_combat", 120, "\t\tnot = { war_exhaustion = 20 }\n"},
        {"sea_wolf", "naval_combat", 96, nullptr},
        {"superior_tactician", "naval_combat", 160, nullptr},
        {"night_flyer", "air_combat", 72, nullptr},
        {"ace_pilot", "air_combat", 48, nullptr},
    };
    std::string out;
    for (const SGainable& gainable : GAINABLE)
    {
        out += "gainable_trait = {\n";
        out += std::string("\ttrait = ") + gainable.m_Trait + "\n";
        out += std::string("\tcombat = ") + gainable.m_Combat + "\n";
        out += "\thours_required = " + std::to_string(gainable.m_Hours) + "\n";
        // The closing brace is added right behind the stored text, which is why that text has to
        // end with a line break.
        if (gainable.m_Trigger != nullptr)
            out += std::string("\ttrigger = {\n") + gainable.m_Trigger + "\t}\n";
        out += "}\n";
    }
    return out;
}

// Supplies twelve rank titles, four for each kind of leader, followed by the fixed texts of the
// leader display.
std::vector<SLocalisationRow> GetLeaderTextRows()
{
    static constexpr const char* KINDS[][2] = {{"LAND", "General"}, {"SEA", "Admiral"}, {"AIR", "Air Marshal"}};
    // Each grade ends in a space so that it can be put straight before the title, and the last is
    // empty so that the highest rank is the bare title.
    static constexpr const char* GRADES[] = {"Brigadier ", "Major ", "Lieutenant ", ""};
    std::vector<SLocalisationRow> rows;
    // Ranks count from 1 in the keys but from 0 in GRADES, hence rank - 1. LAND_RANK1 becomes
    // "Brigadier General" and LAND_RANK4 "General". The loop's limit of 4 has to match the length
    // of GRADES, or the lookup would run past its end.
    for (const auto& kind : KINDS)
        for (int rank = 1; rank <= 4; ++rank)
            rows.push_back({std::string(kind[0]) + "_RANK" + std::to_string(rank),
                            std::string(GRADES[rank - 1]) + kind[1]});
    rows.push_back({"INACTIVE", "Inactive"});
    rows.push_back({"NO_LEADER", "No leader"});
    rows.push_back({"LEADER_COMMAND_SIZE", "Command size:"});
    rows.push_back({"LEADER_POSITIONING", "Positioning:"});
    rows.push_back({"LEADER_SKILL", "Skill:"});
    rows.push_back({"LEADER_SKILL_AT_MAX", "at its maximum"});
    rows.push_back({"LEADER_XP", "Experience:"});
    rows.push_back({"SHIPS_LABEL", "ships"});
    rows.push_back({"PLANES_LABEL", "planes"});
    rows.push_back({"ACTUAL_TRAITS_DESC", "Traits:"});
    rows.push_back({"TO_GAIN_TRAITS_DESC", "Traits being learned:"});
    rows.push_back({"TRAIT_GAIN_PROGRESS", "$TRAIT$: $PROG$%"});
    return rows;
}

// Lets other code name this type without repeating the literal; the text must stay equal to the
// entry in GetTypes.
const char* GetMilitiaTypeName()
{
    return "militia_brigade";
}

// The one list of cultures: the culture file, the keys and the display names are all made from it,
// so an addition here reaches all three.
std::vector<std::string> GetGraphicalCultureNames()
{
    return {"Generic", "Western", "Eastern", "Northern", "Southern"};
}

// Collects the sprites in the order of their first use, each once. "Transport", for example, is
// used by ships and by the transport plane but is listed a single time.
std::vector<std::string> GetUnitModelTypeNames()
{
    std::vector<std::string> names;
    // The search is linear, which is enough for a list this short and keeps the order, as a sorted
    // set would not. The list is captured by reference, so the calls fill the vector that is
    // returned.
    const auto add = [&names](const std::string& name) {
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    };
    for (const SUnitType& type : GetTypes())
        add(type.m_Sprite);
    // The current table already uses these three sprites, so nothing is added now. The loop keeps
    // them in the list even if the last type using one of them is removed.
    for (const char* fallback : {"Infantry", "Fighter", "Destroyer"})
        add(fallback);
    return names;
}

// One name per line with nothing around it, unlike the blocks of the other builders.
std::string BuildGraphicalCultureTypes()
{
    std::string text;
    for (const std::string& name : GetGraphicalCultureNames())
        text += name + "\n";
    return text;
}

// Also the list that GetModelTypes and AddModelPictures walk, so their order comes from here and
// thus from the table.
std::vector<std::string> GetUnitTypeNames()
{
    std::vector<std::string> names;
    for (const SUnitType& type : GetTypes())
        names.push_back(type.m_Name);
    return names;
}

// Picks the same types for which BuildType writes "active = no", since both read m_Active.
std::vector<std::string> GetInactiveUnitTypeNames()
{
    std::vector<std::string> names;
    for (const SUnitType& type : GetTypes())
        if (!type.m_Active)
            names.push_back(type.m_Name);
    return names;
}

std::vector<std::string> GetUnitGroupNames()
{
    std::vector<std::string> names;
    for (const SGroup& group : GROUPS)
        names.push_back(group.m_Name);
    return names;
}

std::vector<std::string> GetTraitKeys()
{
    std::vector<std::string> keys;
    for (const STrait& trait : GetTraits())
        keys.push_back(trait.m_Name);
    return keys;
}

// Gathers the names of types, groups, traits and cultures into one list, in that order and without
// looking for repeats. GetUnitTextRows gives a text to each of these keys, so a further kind of
// name added here needs its rows there.
std::vector<std::string> GetUnitKeys()
{
    std::vector<std::string> keys = GetUnitTypeNames();
    for (const SGroup& group : GROUPS)
        keys.push_back(group.m_Name);
    for (const STrait& trait : GetTraits())
        keys.push_back(trait.m_Name);
    for (const std::string& culture : GetGraphicalCultureNames())
        keys.push_back(culture);
    return keys;
}

// The unit panel's explanations of the combined-arms bonus and the speed.
constexpr std::pair<const char*, const char*> UNIT_VALUE_TEXTS[] = {
    {"CA_BONUS_DETAILS_TOTAL", "Combined arms bonus: $VAL$%"},
    {"CA_BONUS_DETAILS_BASE", "From the unit groups: $VAL$%"},
    {"CA_BONUS_DETAILS_TECH", "From technology: $VAL$%"},
    {"CA_BONUS_DETAILS_TRAIT", "From leader traits: $VAL$%"},
    {"SPEED_MODIFIER", "Speed modifier: $PERC$"},
    {"SPEED_MODIFIER_COMBAT", "Combat: $PERC$"},
    {"SPEED_MODIFIER_FUEL", "Fuel: $PERC$"},
    {"SPEED_MODIFIER_TERRAIN", "Terrain: $PERC$"},
    {"SPEED_MODIFIER_TRAIT", "Leader traits: $PERC$"},
    {"SPEED_MODIFIER_ADJACIENCY", "Crossing: $PERC$"},
    {"SPEED_MODIFIER_WEATHER", "Weather: $PERC$"},
    {"SPEED_MODIFIER_LOCAL_MOD", "Local modifiers: $PERC$"},
    {"SPEED_MODIFIER_MOTORIZED_BONUS", "Motorised: $PERC$"},
    {"SPEED_MODIFIER_RETREATING", "Retreating: $PERC$"},
};

// The reinforcement and upgrade sliders of the production screen.
constexpr std::pair<const char*, const char*> REFIT_SLIDER_TEXTS[] = {
    {"DISTRIBUTE_REINFORCE", "Reinforcement"},
    {"DISTRIBUTE_UPGRADE", "Upgrades"},
    {"DCG_REINFORCE", "Reinforcement gets $VAL$% of what it needs."},
    {"DCG_REINFORCE_BONUS", "Reinforcement speed: $VAL$"},
    {"DCG_UPGRADE", "$UNITS$ units are behind our technology, and bringing them up costs $IC$ IC a day. "},
    {"DCG_UPGRADE_BAD", "Only $VAL$% of it is given."},
    {"DCG_UPGRADE_OK", "All of it is given."},
};

// The patterns countries name new formations and sub-units by.
constexpr std::pair<const char*, const char*> NAMING_TEXTS[] = {
    {"THEATRE_NAME", "$NUM$$ORDER$ Theatre"},
    {"ARMYGROUP_NAME", "$NUM$$ORDER$ Army Group"},
    {"ARMY_NAME", "$NUM$$ORDER$ Army"},
    {"CORPS_NAME", "$NUM$$ORDER$ Corps"},
    {"DIVISION_NAME", "$NUM$$ORDER$ $TYPE$ Division"},
    {"NAVY_NAME", "$NUM$$ORDER$ Fleet"},
    {"AIR_NAME", "$NUM$$ORDER$ Air Group"},
    {"NAMED_THEATHRE", "Theatre of $PROV$"},
    {"REGIMENT_NAME", "$NUM$$ORDER$ $HOME$ $TYPE$"},
    {"SUBUNIT_NAME", "$NUM$$ORDER$ $TYPE$"},
    {"ST", "st"},
    {"ND", "nd"},
    {"RD", "rd"},
    {"TH", "th"},
};

// The texts a unit shows of itself: arrivals, plan targets, shattering.
constexpr std::pair<const char*, const char*> UNIT_SELF_TEXTS[] = {
    {"ARMY", "army"},
    {"NAVY", "fleet"},
    {"EXP_SQUADRON", "air group"},
    {"OBJ_AND_MORE", "$NAME$ and more"},
    {"SHATTER_TOOLTIP", "Strength $STRENGTH$% (shatters below $THRESHOLD$%): officers $OFFICER$%, experience -$EXP$%, "
                        "$NAME$ -$LEADER$%"},
    {"RETREAT_TO_OI", "Retreating to $WHERE$"},
    {"ATTACKING_TO_OI", "Attacking $WHERE$"},
    {"DEFENDING_OI", "Defending $WHERE$"},
    {"MOVE_ORDER_D", "Moving to $WHERE$"},
    {"RECOVERING_OI", "Recovering"},
    {"NEED_FUEL_OI", "Out of fuel"},
    {"NEED_SUPPLIES_OI", "Out of supplies"},
};

// Joins the texts that come from the type, group, trait and culture tables with the fixed text
// tables of this source. Nothing is checked for repeated keys, so a new entry must not reuse a key
// from another table.
std::vector<SLocalisationRow> GetUnitTextRows()
{
    std::vector<SLocalisationRow> rows;
    for (const SUnitType& type : GetTypes())
    {
        rows.push_back({type.m_Name, type.m_English});
        // The description key is formed without an underscore, "infantry_brigadeDESCR", while the
        // short name below uses one, "infantry_brigade_short". Both forms have to be kept exactly.
        rows.push_back({std::string(type.m_Name) + "DESCR", std::string("A ") + type.m_English + "."});
        // Built from the capitals of the English name: "Anti-Tank Brigade" gives "ATB" and "Close
        // Air Support Group" gives "CASG". The results need not be unique, as Marine Brigade and
        // Mountain Brigade both give "MB". The cast to unsigned char is needed because isupper is
        // undefined for negative values, which a plain char can hold.
        std::string shortName;
        for (const char* c = type.m_English; *c != '\0'; ++c)
            if (std::isupper(static_cast<unsigned char>(*c)))
                shortName += *c;
        rows.push_back({std::string(type.m_Name) + "_short", shortName});
    }
    for (const SGroup& group : GROUPS)
        rows.push_back({group.m_Name, group.m_English});
    for (const STrait& trait : GetTraits())
        rows.push_back({trait.m_Name, trait.m_English});
    for (const auto& [key, text] : EFFECT_TEXTS)
        rows.push_back({key, text});
    for (const auto& [key, text] : STATISTIC_TEXTS)
        rows.push_back({key, text});
    // A culture is its own key, and the text is made from it, as in "Western models", so a new
    // culture needs no entry in a text table.
    for (const std::string& culture : GetGraphicalCultureNames())
        rows.push_back({culture, culture + " models"});
    // This table and the three read after it stand outside the unnamed namespace, but constexpr at
    // namespace scope already keeps them private to this source file. The words between dollar
    // signs are copied untouched, as placeholders for whoever shows the text.
    for (const auto& [key, text] : NAMING_TEXTS)
        rows.push_back({key, text});
    for (const auto& [key, text] : UNIT_SELF_TEXTS)
        rows.push_back({key, text});
    for (const auto& [key, text] : UNIT_VALUE_TEXTS)
        rows.push_back({key, text});
    for (const auto& [key, text] : REFIT_SLIDER_TEXTS)
        rows.push_back({key, text});
    return rows;
}
