// The sample world's technology tree.

#include "worldgen/technology_writer.h"

#include "worldgen/building_writer.h"
#include "worldgen/combat_tactic_writer.h"
#include "worldgen/political_writer.h"
#include "worldgen/unit_writer.h"

#include <utility>

namespace
{
// Ids, years and the spread of effects all rest on this number. A technology's id is its folder
// index times 35, plus its number, plus 1, so changing it renumbers every folder after the first
// and moves whatever is chosen by id. Key pads to two digits, which keeps names sorted up to 99
// technologies.
constexpr int TECHNOLOGIES_PER_FOLDER = 35;

// Scalar effects, taken in turn.
const std::vector<std::pair<const char*, const char*>> SCALAR_EFFECTS = {
    {"ground_defence_effiency", "0.05"}, {"supply_transfer_cost", "-0.05"}, {"supply_throughput", "0.05"},
    {"dig_in_cap", "1"},                 {"attack_delay", "-1"},            {"division_size", "0.5"},
    {"refinery_efficiency", "0.05"},     {"radar_efficiency", "0.1"},       {"radio_strength", "5"},
    {"encryption", "0.5"},               {"decryption", "0.5"},             {"convoy_build_cost", "-1"},
    {"convoy_build_time", "-5"},         {"escort_build_cost", "-1"},       {"escort_build_time", "-5"},
    {"attack_movement_speed", "0.05"},   {"reinforce_chance", "0.02"},      {"unit_cooperation", "0.05"},
    {"targeting_chance", "0.05"},        {"targeting_choice", "0.05"},      {"escort_efficiency", "0.05"},
    {"naval_base_efficiency", "0.05"},   {"casualty_trickleback", "0.05"},  {"maximum_attrition", "-0.05"},
    {"manpower_gain", "0.02"},           {"ic_modifier", "0.05"},           {"ic_efficiency", "0.02"},
    {"energy_to_oil_conversion", "0.02"}, {"ic_to_supplies", "0.05"},       {"provincial_aa_efficiency", "0.05"},
    {"combat_efficiency", "0.02"},       {"research_efficiency", "0.02"},   {"metal_production", "0.05"},
    {"rares_production", "0.05"},        {"energy_production", "0.05"},     {"leadership_gain", "0.02"},
    {"research_efficiency", "0.01"},     {"radar_impact", "0.05"},          {"repair_rate", "0.05"},
    {"bomber_targeting", "0.05"},        {"fighter_targeting", "0.05"},     {"frontline_focus", "0.05"},
    {"reserve_focus", "0.05"},           {"naval_air_target_chance", "0.05"},
};

// Indexed by id modulo 8 in AddEffects, for the folders with index 6 to 8 only.
const std::vector<const char*> ORDERS = {
    "support_attack", "ground_attack", "interdiction", "air_superiority", "convoy_raid", "naval_strike",
    "strategic_bomb", "patrol",
};

// Drops a trailing "_folder", so "x_folder" becomes "x". A key without the suffix comes back
// whole, and so does one that is nothing but the suffix, so the stem is not emptied.
std::string FolderStem(const char* folder)
{
    std::string stem = folder;
    const std::string suffix = "_folder";
    if (stem.size() > suffix.size() && stem.ends_with(suffix))
        stem.resize(stem.size() - suffix.size());
    return stem;
}

// The number counts from 0 but is printed from 1 and padded: 0 gives "01", 8 gives "09", 9 gives
// "10". Definitions, prerequisites, samples and texts all take their names from here, so they keep
// matching if the format changes. The folder index isn't checked and must be below the number of
// folder keys.
std::string Key(std::size_t folder, int number)
{
    const std::string digits = (number < 9 ? "0" : "") + std::to_string(number + 1);
    return FolderStem(GetTechnologyFolderKeys()[folder]) + "_tech_" + digits;
}

// Everything about one technology that follows from its place in the tree.
struct SPlace
{
    // Index into GetTechnologyFolderKeys(), from 0.
    std::size_t m_Folder;
    int m_Number;  // within the folder, from 0
    int m_Id;      // the running index, from 1
};

// Cycles through 1 to 5 within a folder: numbers 0, 5 and 10 have one level, numbers 4 and 9 have
// five.
int MaxLevel(const SPlace& place)
{
    return 1 + place.m_Number % 5;
}

// Each folder is a chain, where every technology needs the one before it and number 0 needs
// nothing. Numbers 3, 10, 17, 24 and 31 also need one from the previous folder, at half their own
// number. Number 3 of folder 2 (id 74) thus needs ids 73 and 37. Both kinds point to a lower id,
// so the tree can't contain a cycle.
std::vector<std::string> Prerequisites(const SPlace& place)
{
    std::vector<std::string> keys;
    if (place.m_Number > 0)
        keys.push_back(Key(place.m_Folder, place.m_Number - 1));
    if (place.m_Folder > 0 && place.m_Number % 7 == 3)
        keys.push_back(Key(place.m_Folder - 1, place.m_Number / 2));
    return keys;
}

// Writes one line at the depth of a technology's own block. The value goes in unquoted and may
// itself be a braced list, as the one from Positional is. Deeper blocks write their own tabs.
std::string TechLine(const std::string& key, const std::string& value)
{
    return "\t" + key + " = " + value + "\n";
}

// One value per unit type, the null type first.
std::string Positional(const SPlace& place, const char* value)
{
    // One more slot than there are unit types, because slot 0 stands for the null type and stays
    // 0.
    const std::size_t count = GetUnitTypeNames().size() + 1;
    std::string out = "{";
    // Every fourth slot gets the value, shifted by the id: id 3 fills slots 1, 5, 9 and so on, id
    // 4 fills slots 4, 8, 12.
    for (std::size_t i = 0; i < count; ++i)
        out += (i > 0 && (i + static_cast<std::size_t>(place.m_Id)) % 4 == 0) ? std::string(" ") + value : " 0";
    return out + " }";
}

void AddYears(std::string& out, const SPlace& place)
{
    const int maxLevel = MaxLevel(place);
    // Integer division spreads the folder over ten years: number 0 starts in 1934, number 4 in
    // 1935 (40 / 35 = 1) and number 34 in 1943 (340 / 35 = 9).
    const int start = 1934 + place.m_Number * 10 / TECHNOLOGIES_PER_FOLDER;
    out += TechLine("start_year", std::to_string(start));
    out += TechLine("first_offset", std::to_string(start + 1));
    // A technology with a single level has no later levels to space out, so it gets 0.
    out += TechLine("additional_offset", maxLevel > 1 ? "1" : "0");
    out += TechLine("max_level", std::to_string(maxLevel));
}

void AddResearch(std::string& out, const SPlace& place)
{
    const std::vector<const char*>& practical = GetPracticalCategoryKeys();
    const std::vector<const char*>& theoretical = GetTheoreticalCategoryKeys();
    // Ranges from 2 to 10.
    out += TechLine("difficulty", std::to_string(2 + place.m_Id % 9));
    // Every fifth completes into a theoretical category, which countries
    // may share with one another.
    if (place.m_Id % 5 == 0)
        out += TechLine("on_completion", theoretical[static_cast<std::size_t>(place.m_Id / 5) % theoretical.size()]);
    else
        out += TechLine("on_completion", practical[(place.m_Folder * 3 + static_cast<std::size_t>(place.m_Number)) %
                                               practical.size()]);
    static const char* const WEIGHTS[] = {"0.5", "0.3", "0.2"};
    out += "\tresearch_bonus_from = {\n";
    // One to three categories, and no more than WEIGHTS has entries. The weights used add up to
    // 0.5, 0.8 or 1.0.
    const int count = 1 + place.m_Number % 3;
    // Steps of five keep the categories of one block distinct, unless the number of theoretical
    // categories divides 5 or 10; then a key would repeat within the block.
    for (int j = 0; j < count; ++j)
        out += std::string("\t\t") +
               theoretical[(place.m_Folder + static_cast<std::size_t>(j * 5 + place.m_Number)) % theoretical.size()] +
               " = " + WEIGHTS[j] + "\n";
    out += "\t}\n";
    const std::vector<std::string> prerequisites = Prerequisites(place);
    // A few also wait for a year, one the game starts after.
    const bool dated = place.m_Number == 1;
    // Number 0 of a folder has neither a prerequisite nor a date, so it gets no allow block at
    // all.
    if (!prerequisites.empty() || dated)
    {
        out += "\tallow = {\n";
        for (const std::string& key : prerequisites)
            out += "\t\t" + key + " = 1\n";
        if (dated)
            out += "\t\tyear = 1930\n";
        out += "\t}\n";
    }
}

// Which technology unlocks what: the inactive unit types spread over the
// tree, the buildings in the industry folder.
void AddUnlocks(std::string& out, const SPlace& place)
{
    // The inactive type at index j is unlocked by id j * 23 + 7, that is by ids 7, 30, 53 and so
    // on. A type whose id would lie past the end of the tree gets no unlock, so a longer list of
    // types needs a larger tree or a smaller step.
    const std::vector<std::string> inactive = GetInactiveUnitTypeNames();
    for (std::size_t j = 0; j < inactive.size(); ++j)
        if (static_cast<std::size_t>(place.m_Id) == j * 23 + 7)
            out += TechLine("activate_unit", inactive[j]);
    const std::vector<std::string> buildings = GetBuildingTypeNames();
    // Numbers 1, 4, 7 up to 34 unlock buildings 0, 1, 2 up to 11, in list order. The size check
    // ends this early when there are fewer buildings; the folder has room for twelve.
    if (place.m_Folder == 4 && place.m_Number % 3 == 1 && static_cast<std::size_t>(place.m_Number / 3) < buildings.size())
        out += TechLine("activate_building", buildings[static_cast<std::size_t>(place.m_Number / 3)]);
}

// The unit type the technology changes, or null.
const std::string* UpgradedType(const SPlace& place)
{
    // Static, because the function returns a pointer into this list and callers use it after the
    // return.
    static const std::vector<std::string> types = GetUnitTypeNames();
    // Numbers 1, 5, 9 up to 33 upgrade a type, nine in each folder.
    if (place.m_Number % 4 != 1)
        return nullptr;
    return &types[static_cast<std::size_t>(place.m_Id * 5) % types.size()];
}

// The second technology of a folder, when it upgrades a type the orders of
// battle field: every country has researched it, ahead of its units.
bool IsAheadOfUnits(const SPlace& place)
{
    // Which folders qualify depends on the order of the unit type names, since UpgradedType picks
    // by id times five modulo their count.
    const std::string* type = UpgradedType(place);
    return place.m_Number == 1 && type != nullptr &&
           (*type == "infantry_brigade" || *type == "artillery_brigade" || *type == "interceptor");
}

// Each technology gets one scalar effect; the rest depend on its number, folder or id, and several
// can fall on the same technology. The moduli decide how often each kind appears, so changing one
// moves those effects to other technologies.
void AddEffects(std::string& out, const SPlace& place)
{
    // The table has 44 entries, so id 1 takes the second one, supply_transfer_cost, and id 44
    // wraps round to the first.
    const auto& [key, value] = SCALAR_EFFECTS[static_cast<std::size_t>(place.m_Id) % SCALAR_EFFECTS.size()];
    out += TechLine(key, value);
    if (const std::string* type = UpgradedType(place))
        out += "\t" + *type + " = {\n\t\tdefault_organisation = 2\n\t\tsoft_attack = 0.5\n\t}\n";
    if (place.m_Number % 6 == 2)
        out += TechLine("build_cost_ic_modifier", Positional(place, "-0.05"));
    // The number is even here, so the parity of the id follows the folder: number 4 of folder 0
    // has id 5 and changes manpower cost, number 4 of folder 1 has id 40 and changes build time.
    if (place.m_Number % 6 == 4)
        out += TechLine(place.m_Id % 2 == 0 ? "build_time_modifier" : "build_cost_mp_modifier", Positional(place, "-0.1"));
    // Seven technologies in each of these three folders. The first, id 211, takes order 3,
    // air_superiority.
    if (place.m_Folder >= 6 && place.m_Folder <= 8 && place.m_Number % 5 == 0)
        out += "\t" + std::string(ORDERS[static_cast<std::size_t>(place.m_Id) % ORDERS.size()]) +
               " = {\n\t\tefficiency = 0.05\n\t\treduction_modifier = -0.02\n\t}\n";
    const std::vector<std::string> groups = GetUnitGroupNames();
    if (place.m_Number % 7 == 1)
        out += TechLine(groups[static_cast<std::size_t>(place.m_Id) % groups.size()], "0.05");
    // A few technologies make tactics likelier.
    if (place.m_Number % 8 == 3)
    {
        const std::vector<std::string> tactics = GetCombatTacticNames();
        out += TechLine(tactics[static_cast<std::size_t>(place.m_Id) % tactics.size()], "2");
    }
    // Numbers 5, 14, 23 and 32 change the decay of one practical category.
    if (place.m_Number % 9 == 5)
        out += std::string("\tdecay = {\n\t\t") +
               GetPracticalCategoryKeys()[static_cast<std::size_t>(place.m_Id) % GetPracticalCategoryKeys().size()] +
               " = -0.01\n\t}\n";
}

// Writes only the flags that apply. The interceptor test reads through UpgradedType's pointer,
// which may be null, so IsAheadOfUnits has to come first in that condition: it is true only when
// there is a type.
void AddFlags(std::string& out, const SPlace& place)
{
    // Only the nuclear technologies make nuclear weapons, a hundredth of one
    // a month for each level: a 1936 country holds none.
    if (place.m_Folder == 5 && place.m_Number % 10 == 3)
    {
        // Reached by numbers 3, 13, 23 and 33 of the folder with index 5.
        out += TechLine("is_nuclear", "yes");
        out += TechLine("nuclear_production", "0.01");
    }
    if (place.m_Number % 13 == 6)
        out += TechLine("stealable", "no");
    // The first naval doctrine lets its researchers build escorts.
    if (place.m_Folder == 7 && place.m_Number == 0)
        out += TechLine("allow_escorts", "yes");
    if (place.m_Number % 17 == 8)
        out += TechLine("can_upgrade", "no");
    // The interceptors' refit costs nothing: it comes a level a day.
    if (IsAheadOfUnits(place) && *UpgradedType(place) == "interceptor")
        out += TechLine("change", "no");
}

// Each Add function appends whole lines to the same string, so their order here is the order in
// the file. The blank line at the end separates the blocks, which BuildTechnologyFiles joins
// without adding anything between them.
std::string BuildTechnology(const SPlace& place)
{
    std::string out = Key(place.m_Folder, place.m_Number) + " = {\n";
    out += TechLine("id", std::to_string(place.m_Id));
    out += TechLine("folder", GetTechnologyFolderKeys()[place.m_Folder]);
    AddYears(out, place);
    AddResearch(out, place);
    AddUnlocks(out, place);
    AddEffects(out, place);
    AddFlags(out, place);
    return out + "}\n\n";
}

// The one place where ids are given out. They run on across folders without restarting, so folder
// 2 begins at 71. Files, samples and texts all walk the tree through here and therefore agree on
// every id.
template <class TVisit>
void ForEachPlace(TVisit visit)
{
    int id = 1;
    for (std::size_t folder = 0; folder < GetTechnologyFolderKeys().size(); ++folder)
        for (int number = 0; number < TECHNOLOGIES_PER_FOLDER; ++number)
            visit(SPlace{folder, number, id++});
}

// Turns "x_tech_01" into "X tech 01". Only a first letter from a to z is raised; other first
// characters and the later words stay as they are.
std::string English(const std::string& key)
{
    std::string text = key;
    for (char& c : text)
        if (c == '_')
            c = ' ';
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// Fixed rows that don't depend on the tree; GetTechnologyTextRows puts them ahead of the
// technologies' own. The leading spaces in two of the texts are passed on as written.
const std::vector<SLocalisationRow> SCREEN_TEXTS = {
    {"ENABLE_UNIT_TECH", "Enables unit:"},
    {"ENABLE_BUILDING_TECH", "Enables building:"},
    {"ALREADY_RESEARCHED", "Already researched"},
    {"AD_HOURS", "hours"},
    {"ORD_EFF", " efficiency"},
    {"ORD_RED", " reduction"},
    {"DECAY", "decay"},
    {"GDE_FROM_TECH", "Ground defence efficiency"},
    {"DIGIN_FROM_TECH", "Dig-in cap"},
    {"ATTACK_DELAY_FROM_TECH", "Attack delay"},
    {"DIVISION_SIZE_FROM_TECH", "Division size"},
    {"SUPPLY_TRANSFER_COST_TECH", "Supply transfer cost"},
    {"SUPPLY_THROUGHPUT_TECH", "Supply throughput"},
    {"REFINERY_EFFICIENCY_TECH", "Refinery efficiency"},
    {"RADAR_EFFICIENCY_TECH", "Radar efficiency"},
    {"RADIO_STRENGTH_TECH", "Radio strength"},
    {"DECRYPTION_TECH", "Decryption"},
    {"ENCRYPTION_TECH", "Encryption"},
    {"CONVOY_COST_TECH", "Convoy cost"},
    {"CONVOY_TIME_TECH", "Convoy build time"},
    {"ESCORT_COST_TECH", "Escort cost"},
    {"ESCORT_TIME_TECH", "Escort build time"},
    {"ATTACK_MOVEMENT_SPEED_TECH", "Attack movement speed"},
    {"REINFORCE_CHANCE_TECH", "Reinforcement chance"},
    {"UNIT_COOP_TECH", "Unit cooperation"},
    {"NAVAL_BASE_EFF_TECH", "Naval base efficiency"},
    {"TARGET_CHANCE_TECH", "Targeting chance"},
    {"TARGET_CHOICE_TECH", "Targeting choice"},
    {"ESCORT_EFFICIENCY_TECH", "Escort efficiency"},
    {"ALLOW_ESCORTS_TECH", "Allows escorts"},
    {"LISTENING_STATION_TECH", "Listening station"},
    {"CASUALTY_TRICKLEBACK_TECH", "Casualty trickleback"},
    {"MAX_ATTRITION_TECH", "Maximum attrition"},
    {"MANPOWER_GAIN_TECH", "Manpower gain"},
    {"IC_MOD_TECH", "Industrial capacity"},
    {"IC_EFFICIENCY_TECH", "Industrial efficiency"},
    {"ENERGY_TO_OIL_TECH", "Energy to oil"},
    {"IC_TO_SUPPLIES_TECH", "Supply production"},
    {"PROV_AA_TECH", "Provincial anti-air"},
    {"COMBAT_EFF_TECH", "Combat efficiency"},
    {"RESEARC_EFF_TECH", "Research efficiency"},
    {"METAL_PROD_TECH", "Metal production"},
    {"RARES_PROD_TECH", "Rare materials production"},
    {"ENERGY_PROD_TECH", "Energy production"},
    {"LEADERSHIP_GAIN_TECH", "Leadership"},
    {"NUKE_PROD_GAIN_TECH", "Nuclear production"},
    {"RADAR_IMPACT_TECH", "Radar impact"},
    {"REPAIR_RATE_TECH", "Repair rate"},
    {"BOMBER_TARGET_TECH", "Bomber targeting"},
    {"FIGHTER_TARGET_TECH", "Fighter targeting"},
    {"FRONTLINE_FOCUS_TECH", "Frontline focus"},
    {"RESERVE_FOCUS_TECH", "Reserve focus"},
    {"NAVAL_AIR_TARGET_CHANCE_TECH", "Naval air targeting"},
};
} // namespace

// Uses the same helpers as the file writer, so the samples follow any change to the tree's rules.
std::vector<STechnologySample> GetTechnologySamples()
{
    std::vector<STechnologySample> samples;
    ForEachPlace([&samples](const SPlace& place) {
        samples.push_back({Key(place.m_Folder, place.m_Number), place.m_Id, MaxLevel(place), Prerequisites(place)});
    });
    return samples;
}

// Yields at most one technology per folder, since only number 1 can qualify.
std::vector<STechnologySample> GetTechnologiesAheadOfUnits()
{
    std::vector<STechnologySample> samples;
    ForEachPlace([&samples](const SPlace& place) {
        if (IsAheadOfUnits(place))
            samples.push_back({Key(place.m_Folder, place.m_Number), place.m_Id, MaxLevel(place), Prerequisites(place)});
    });
    return samples;
}

// The type is compared by its exact key; one that no technology upgrades gives an empty list.
std::vector<STechnologySample> GetTypeUpgradeTechnologies(const std::string& type)
{
    std::vector<STechnologySample> samples;
    ForEachPlace([&samples, &type](const SPlace& place) {
        const std::string* upgraded = UpgradedType(place);
        if (upgraded != nullptr && *upgraded == type)
            samples.push_back({Key(place.m_Folder, place.m_Number), place.m_Id, MaxLevel(place), Prerequisites(place)});
    });
    return samples;
}

std::vector<SGeneratedFile> BuildTechnologyFiles()
{
    const std::vector<const char*>& folders = GetTechnologyFolderKeys();
    // One buffer per folder, at the folder's index. Within a buffer the blocks stand in id order,
    // because ForEachPlace visits them that way.
    std::vector<std::string> texts(folders.size());
    ForEachPlace([&texts](const SPlace& place) { texts[place.m_Folder] += BuildTechnology(place); });
    std::vector<SGeneratedFile> files;
    for (std::size_t folder = 0; folder < folders.size(); ++folder)
    {
        // The padded number makes byte-wise order match folder order: index 0 gives "01_", index 9
        // gives "10_". This holds up to 99 folders.
        const std::string prefix = (folder < 9 ? "0" : "") + std::to_string(folder + 1) + "_";
        files.push_back({std::string("technologies/") + prefix + FolderStem(folders[folder]) + ".txt",
                         std::vector<std::uint8_t>(texts[folder].begin(), texts[folder].end())});
    }
    return files;
}

std::vector<SLocalisationRow> GetTechnologyTextRows(const std::string& countryTag)
{
    std::vector<SLocalisationRow> rows = SCREEN_TEXTS;
    ForEachPlace([&rows, &countryTag](const SPlace& place) {
        const std::string key = Key(place.m_Folder, place.m_Number);
        const std::string name = English(key);
        rows.push_back({key, name});
        // The short name is the first word. Without a space, find returns npos and substr keeps
        // the whole name.
        rows.push_back({key + "_short", name.substr(0, name.find(' '))});
        rows.push_back({key + "_desc", "Research into " + name + "."});
        // Numbers 1, 6, 11 and so on have exactly two levels under MaxLevel's present rule. The
        // level test keeps the row tied to a level that exists if that rule changes.
        if (place.m_Number % 5 == 1 && MaxLevel(place) >= 2)
            rows.push_back({key + "_2_desc", "The second stage of " + name + "."});
        // Id 2 is number 1 of the first folder, which also has the general second-level row, so
        // this technology carries both a general and a country text for the same level. An empty
        // tag leaves the country row out.
        if (place.m_Id == 2 && !countryTag.empty())
            rows.push_back({countryTag + "_" + key + "_2_desc", countryTag + "'s own " + name + "."});
    });
    return rows;
}
