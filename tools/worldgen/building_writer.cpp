// The building types.
//
// One member per type, its key the type's name: `cost`, `time`, `max_level`,
// `on_completion` (a technology category), `completion_size`, `damage_factor`
// where not 1, the flags `capital`, `port`, `onmap` and `visibility` written
// only when yes, `show_for_province`, `repair`, `confirm` and `orientation`
// where they differ from their defaults, `prerequisites` and
// `not_if_x_exists`, and one modifier key with its value per level. The
// modifier keys air_capacity, naval_capacity, local_anti_air,
// local_underground and ic fill the special slots; infrastructure gives 0.100
// per level. The air base, naval base and radar station are capital
// buildings: ordered without a province, they wait as building deployments.

#include "worldgen/building_writer.h"

namespace
{
// Keeps the building types in one constant table and derives from it the script text, three lists
// of type names and the localisation rows. Each function walks the table from top to bottom, so
// their results share its order and a new type is added by one table row. The capital types are
// the exception, being picked by name in IsCapitalBuilding. Nothing is changed at run time, so the
// functions can be called in whatever order is handy.
struct SBuildingSample
{
    const char* m_Name;
    const char* m_English;
    const char* m_Short;
    const char* m_Modifier;
    // Value, cost, completion size and damage factor are kept as text, so the file shows exactly
    // the decimals given here; std::to_string of a double would write six.
    const char* m_Value;
    const char* m_Cost;
    int m_Time;
    int m_MaxLevel;
    // An empty string leaves the on_completion line out.
    const char* m_Category;
    const char* m_CompletionSize;
    const char* m_DamageFactor;  // "" for the default 1
    // The six flags are filled by position in the table, so reordering them changes the meaning of
    // the rows without an error from the compiler.
    bool m_Port;
    bool m_OnMap;
    bool m_Visibility;
    // This flag and the next are yes by default, so the writer puts down a line when they are
    // false, unlike the other four.
    bool m_ShowForProvince;
    bool m_Repair;
    bool m_Orientation;
    const char* m_Prerequisite;  // "" for none
    const char* m_Exclusion;     // "" for none
};

// Optional texts are "" and never null, since the writer reads their first character. As an
// example of the flags, coastal_fort has true, true, false, true, true, true and so gets port,
// onmap and orientation lines.
const SBuildingSample BUILDINGS[] = {
    {"industry", "Industry", "IC", "ic", "1.000", "3.500", 360, 10, "industry_practical", "0.500", "", false, false,
     false, true, true, false, "", ""},
    {"road_network", "Infrastructure", "Infra", "infrastructure", "0.100", "1.000", 120, 10,
     "construction_practical", "0.200", "", false, false, false, true, true, false, "", ""},
    {"land_fort", "Land Fort", "Fort", "fort_level", "1.000", "1.000", 180, 10, "construction_practical", "0.200",
     "0.500", false, true, false, true, true, false, "", ""},
    {"coastal_fort", "Coastal Fort", "C.Fort", "coastal_fort_level", "1.000", "1.000", 180, 10,
     "construction_practical", "0.200", "0.500", true, true, false, true, true, true, "", ""},
    {"anti_air", "Anti-Air", "AA", "local_anti_air", "1.000", "0.750", 90, 10, "construction_practical", "0.200", "",
     false, true, false, true, true, false, "", ""},
    {"air_base", "Air Base", "Air", "air_capacity", "1.000", "1.500", 180, 10, "construction_practical", "0.200",
     "", false, true, false, true, true, false, "", ""},
    {"naval_base", "Naval Base", "Port", "naval_capacity", "1.000", "1.500", 180, 10, "construction_practical",
     "0.200", "", true, true, false, true, true, true, "", ""},
    {"radar_station", "Radar Station", "Radar", "radar_level", "1.000", "0.500", 90, 10, "electronics_practical",
     "0.200", "", false, true, true, true, true, false, "", ""},
    {"nuclear_reactor", "Nuclear Reactor", "Reactor", "nuke_research", "0.100", "10.000", 720, 10,
     "nuclear_practical", "1.000", "", false, true, false, true, true, false, "industry", ""},
    {"rocket_test", "Rocket Test Site", "Rockets", "rocket_build_speed", "0.100", "5.000", 360, 10,
     "rocket_practical", "1.000", "", false, true, false, true, true, false, "industry", ""},
    {"underground", "Underground", "Resistance", "local_underground", "1.000", "0.000", 0, 10, "", "0.000", "",
     false, false, false, false, false, false, "", "nuclear_reactor"},
};

// Decides both the `capital` line and the list of capital types, so those two agree. Renaming one
// of the three types in the table means renaming it here as well.
bool IsCapitalBuilding(const SBuildingSample& building)
{
    // Made a std::string so that == compares the characters; on two plain pointers it would
    // compare addresses.
    const std::string name = building.m_Name;
    return name == "air_base" || name == "naval_base" || name == "radar_station";
}
} // namespace

std::vector<std::string> GetBuildingTypeNames()
{
    std::vector<std::string> names;
    for (const SBuildingSample& b : BUILDINGS)
        names.push_back(b.m_Name);
    return names;
}

// Gives air_base, naval_base and radar_station, in table order.
std::vector<std::string> GetCapitalBuildingTypeNames()
{
    std::vector<std::string> names;
    for (const SBuildingSample& b : BUILDINGS)
        if (IsCapitalBuilding(b))
            names.push_back(b.m_Name);
    return names;
}

// Reads the same flag that writes `onmap = yes`. Eight types have it; industry, road_network and
// underground do not.
std::vector<std::string> GetOnMapBuildingTypeNames()
{
    std::vector<std::string> names;
    for (const SBuildingSample& b : BUILDINGS)
        if (b.m_OnMap)
            names.push_back(b.m_Name);
    return names;
}

// Writes one block per type. Cost, time, top level, completion size and the modifier are written
// for each type, the rest when it differs from its default; underground thus gets no on_completion
// line but does get its zero cost and time.
std::string BuildBuildingTypes()
{
    std::string text;
    for (const SBuildingSample& b : BUILDINGS)
    {
        text += std::string(b.m_Name) + " = {\n";
        text += "\tcost = " + std::string(b.m_Cost) + "\n";
        text += "\ttime = " + std::to_string(b.m_Time) + "\n";
        text += "\tmax_level = " + std::to_string(b.m_MaxLevel) + "\n";
        // The test is on the first character: an empty text would otherwise leave a key with no
        // value after the equals sign.
        if (*b.m_Category != '\0')
            text += "\ton_completion = " + std::string(b.m_Category) + "\n";
        text += "\tcompletion_size = " + std::string(b.m_CompletionSize) + "\n";
        if (*b.m_DamageFactor != '\0')
            text += "\tdamage_factor = " + std::string(b.m_DamageFactor) + "\n";
        if (IsCapitalBuilding(b))
            text += "\tcapital = yes\n";
        if (b.m_Port)
            text += "\tport = yes\n";
        if (b.m_OnMap)
            text += "\tonmap = yes\n";
        if (b.m_Visibility)
            text += "\tvisibility = yes\n";
        // The test is inverted because the default is yes; underground is the one type that gets
        // this line and `repair = no`.
        if (!b.m_ShowForProvince)
            text += "\tshow_for_province = no\n";
        if (!b.m_Repair)
            text += "\trepair = no\n";
        if (b.m_Orientation)
            text += "\torientation = yes\n";
        if (*b.m_Prerequisite != '\0')
            text += "\tprerequisites = { " + std::string(b.m_Prerequisite) + " }\n";
        if (*b.m_Exclusion != '\0')
            text += "\tnot_if_x_exists = { " + std::string(b.m_Exclusion) + " }\n";
        // The key itself comes from the table, so road_network ends with `infrastructure = 0.100`
        // and industry with `ic = 1.000`.
        text += "\t" + std::string(b.m_Modifier) + " = " + b.m_Value + "\n";
        text += "}\n\n";
    }
    return text;
}

// Two rows per type, the full name under the type's own key and a short one under the key with
// "_short": road_network gives "Infrastructure" and road_network_short gives "Infra".
std::vector<SLocalisationRow> GetBuildingTextRows()
{
    std::vector<SLocalisationRow> rows;
    for (const SBuildingSample& b : BUILDINGS)
    {
        rows.push_back({b.m_Name, b.m_English});
        rows.push_back({std::string(b.m_Name) + "_short", b.m_Short});
    }
    // The production queue's lines of convoy constructions.
    rows.push_back({"CC_ESCORT", "Convoy Escorts"});
    // These two keys belong to no building type, so they are added once after the loop.
    rows.push_back({"CC_CONVOY", "Convoy Transports"});
    return rows;
}
