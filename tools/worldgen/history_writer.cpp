// The history files of the sample world and its 1939 overrides.

#include "worldgen/history_writer.h"

#include "core/string_helpers.h"

#include "worldgen/building_writer.h"
#include "worldgen/decision_writer.h"
#include "worldgen/modifier_file_writer.h"
#include "worldgen/order_of_battle_writer.h"
#include "worldgen/political_writer.h"
#include "worldgen/technology_writer.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <utility>

namespace
{
constexpr const char* OVERRIDE_SCENARIO = "1939";
constexpr const char* TRAITS[] = {"logistics_wizard", "sea_wolf", "night_flyer"};
constexpr const char* LEADER_TYPES[] = {"land", "sea", "air"};
constexpr const char* FIRST_NAMES[] = {"Anton", "Berta", "Carl", "Dora", "Emil", "Frieda", "Gustav", "Hanna"};
constexpr const char* LAST_NAMES[] = {"Adler", "Brandt", "Cramer", "Dietz", "Ebert", "Falk", "Greve", "Horn"};
// The technologies each country starts researching.
constexpr std::size_t RESEARCH_QUEUE_LENGTH = 4;
// The air base buildings go no higher.
constexpr int MAX_AIR_BASE_LEVEL = 10;

// A fixed mix of the numbers: the same ids give the same choices.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b = 0)
{
    std::uint32_t value = a * 2654435761u ^ (b + 0x9E3779B9u + (a << 6) + (a >> 2));
    value ^= value >> 15;
    value *= 0x2C1B3C6Du;
    value ^= value >> 12;
    return value;
}

// The first ideology outside the ruling ideology's group; the ruling one
// when every ideology shares its group.
const std::string& ForeignIdeology(const SPoliticalChoices& choices, const std::string& ruling)
{
    const auto own = std::find(choices.m_Ideologies.begin(), choices.m_Ideologies.end(), ruling);
    if (own == choices.m_Ideologies.end())
        return ruling;
    const std::string& group = choices.m_IdeologyGroups[static_cast<std::size_t>(own - choices.m_Ideologies.begin())];
    for (std::size_t i = 0; i < choices.m_Ideologies.size(); ++i)
        if (choices.m_IdeologyGroups[i] != group)
            return choices.m_Ideologies[i];
    return ruling;
}

std::string Thousandths(int raw)
{
    const int whole = raw / 1000;
    const int part = raw % 1000;
    std::string digits = std::to_string(part);
    return std::to_string(whole) + "." + std::string(3 - digits.size(), '0') + digits;
}

SGeneratedFile TextFile(const std::string& path, const std::string& text)
{
    return {path, std::vector<std::uint8_t>(text.begin(), text.end())};
}

// Province files name their province; characters a path must not hold are
// left out.
std::string FileNamePart(const std::string& name)
{
    // File names are kept to plain letters: an accented letter of the
    // game's code page is no valid character of a UTF-8 file name.
    std::string folded = name;
    FoldAccents(folded);
    std::string part;
    for (const char c : folded)
        if (c != '/' && c != '\\' && c != ':' && static_cast<unsigned char>(c) < 0x80)
            part += c;
    return part;
}

// What the history adds to a province besides its own choices.
struct SProvinceExtras
{
    // The owner has no port: it trades by land only.
    bool m_Landlocked = false;
    // The rebels holding the province at the start, or null.
    const SWorldCountry* m_Occupier = nullptr;
    // Whether units start there: such a province is never wasteland.
    bool m_Stationed = false;
    // Whether the province touches land of another owner: a border is never
    // wasteland, so that every border between two countries can be fought
    // over (armies attack only provinces with roads).
    bool m_ForeignBorder = false;
    // The cores of countries without land whose history names the province
    // as their capital.
    std::vector<std::string> m_Cores;
    // The type of the rebels the history places there, or empty.
    std::string m_Revolt;
    // Buildings a front needs there, added at level 2 where the province
    // has none of the kind.
    std::set<std::string> m_FrontBuildings;
    // The land fort a war's front has there; 0 for none.
    int m_FortLevel = 0;
    // The air base level the planes based there by a front need at least,
    // one a wing, so that none of them lacks room; 0 for none.
    int m_AirBaseLevel = 0;
};

// A province's raw materials: energy in 41 provinces of 100, metal in 24,
// rare materials in 24 and crude oil in 11, 4 to 13 a day; one in two of
// those without energy also makes 3 to 6 energy. Industry burns two energy,
// one metal and half a rare material a day for each IC, so the world makes
// more of each than its industry needs (energy too, which also goes into
// crude oil), and a country short of one finds it to buy. A country
// without a port buys only from its neighbours: each of its provinces also
// makes 3 metal, 6 energy and 2 rare materials, about what its industry
// burns.
std::string BuildRawMaterials(std::uint32_t roll, bool landlocked)
{
    std::map<std::string, int> amounts;
    const int pick = static_cast<int>(roll / 19 % 100);
    const char* good = pick < 41 ? "energy" : pick < 65 ? "metal" : pick < 89 ? "rare_materials" : "crude_oil";
    amounts[good] += 4000 + static_cast<int>(roll / 23 % 10) * 1000;
    const std::uint32_t second = Mix(roll, 5);
    if (pick >= 41 && second % 2 == 1)
        amounts["energy"] += 3000 + static_cast<int>(second / 2 % 4) * 1000;
    if (landlocked)
    {
        amounts["metal"] += 3000;
        amounts["energy"] += 6000;
        amounts["rare_materials"] += 2000;
    }
    std::string text;
    for (const char* key : {"energy", "metal", "rare_materials", "crude_oil"})
        if (const auto found = amounts.find(key); found != amounts.end())
            text += std::string(key) + " = " + Thousandths(found->second) + "\n";
    return text;
}

// One province in 15 is no core of its owner.
std::string BuildProvinceHistory(const SWorldProvince& province, const SWorldCountry& owner, bool capital,
                                 const SProvinceExtras& extras)
{
    const SWorldCountry* occupier = extras.m_Occupier;
    const std::uint32_t roll = Mix(static_cast<std::uint32_t>(province.m_Id));
    std::string text = "owner = " + owner.m_Tag + "\n";
    text += "controller = " + (occupier != nullptr ? occupier->m_Tag : owner.m_Tag) + "\n";
    if (capital || roll % 15 != 8)
        text += "add_core = " + owner.m_Tag + "\n";
    for (const std::string& core : extras.m_Cores)
        text += "add_core = " + core + "\n";
    if (!extras.m_Revolt.empty())
        text += "revolt = {\n\ttype = " + extras.m_Revolt + "\n\tsize = 1\n}\n";
    text += "manpower = " + Thousandths(500 + static_cast<int>(roll % 40) * 125) + "\n";
    text += "leadership = " + Thousandths(static_cast<int>(roll / 7 % 20) * 50) + "\n";
    text += "points = " + std::to_string(capital ? 5 : static_cast<int>(roll / 11 % 3)) + "\n";
    const std::vector<std::string> buildings = GetBuildingTypeNames();
    // Infrastructure gives 0.100 a level: most provinces have two to ten
    // levels, and one inland province in eleven (wasteland, islets) one
    // level or less, so it stays out of the owner areas.
    const bool wasteland = !capital && !extras.m_Stationed && !extras.m_ForeignBorder && roll % 11 == 3;
    text += buildings[1] + " = " +
            (wasteland ? Thousandths(500 + static_cast<int>(roll / 13 % 6) * 100)
                       : Thousandths(2000 + static_cast<int>(roll / 13 % 9) * 1000)) +
            "\n";
    // Industry: four to six levels in a capital, one to four in every other
    // province, so that small countries hold a few IC and large ones many.
    if (capital)
        text += buildings[0] + " = " + Thousandths(4000 + static_cast<int>(roll / 17 % 3) * 1000) + "\n";
    else if (roll % 2 == 0)
        text += buildings[0] + " = " + Thousandths(1000 + static_cast<int>(roll / 17 % 4) * 1000) + "\n";
    // Every port has a naval base, so that trade convoys find a port to sail
    // from wherever a country's coast faces its partner: a capital's and
    // one port in three of one to four levels, the others of one.
    if (province.m_HasPort)
        text += buildings[6] + " = " +
                Thousandths(capital || roll % 3 == 0 ? 1000 + static_cast<int>(roll / 31 % 4) * 1000 : 1000) + "\n";
    int airBase = capital || roll % 5 == 2 ? 1000 + static_cast<int>(roll / 37 % 3) * 1000 : 0;
    airBase = std::max(airBase, extras.m_AirBaseLevel * 1000);
    if (airBase > 0)
        text += buildings[5] + " = " + Thousandths(airBase) + "\n";
    if (!wasteland && roll % 13 == 6)
        text += buildings[7] + " = " + Thousandths(1000 + static_cast<int>(roll / 41 % 2) * 1000) + "\n";
    for (const std::string& building : extras.m_FrontBuildings)
        if (text.find("\n" + building + " = ") == std::string::npos)
            text += building + " = " + Thousandths(2000) + "\n";
    if (extras.m_FortLevel > 0)
        text += buildings[2] + " = " + Thousandths(extras.m_FortLevel * 1000) + "\n";
    text += BuildRawMaterials(roll, extras.m_Landlocked);
    const std::vector<std::string> resources = GetStrategicResourceTags();
    if (!resources.empty() && roll % 9 == 1)
        text += "strategic_resource = " + resources[roll / 29 % resources.size()] + "\n";
    if (roll % 5 == 0)
        text += "1938.6.1 = {\n\tmanpower = " + Thousandths(1000 + static_cast<int>(roll % 10) * 250) + "\n}\n";
    if (roll % 7 == 0)
        text += "1940.1.1 = {\n\t" + buildings[1] + " = " + Thousandths(wasteland ? 1000 : 4000) + "\n}\n";
    return text;
}

// One province in 23, never a capital nor where the owner's units start,
// starts held by the rebels: the countries are at peace at the start, and a
// country holding another's province without a war would contradict the
// consistency checks.
const SWorldCountry* FindOccupier(int id, std::size_t owner, const std::vector<SWorldCountry>& countries,
                                  const std::set<int>& stationed)
{
    const std::uint32_t roll = Mix(static_cast<std::uint32_t>(id));
    if (roll % 23 != 17 || countries[owner].m_Capital == id || countries[owner].m_Tag == "REB" ||
        stationed.count(id) != 0)
        return nullptr;
    for (const SWorldCountry& country : countries)
        if (country.m_Tag == "REB")
            return &country;
    return nullptr;
}

// The law at the position of the group's list in the laws file; the first
// law when the group has fewer.
std::string LawAt(const std::string& group, std::size_t position)
{
    const std::string laws = BuildLaws();
    const std::size_t start = laws.find(group + " = {\n");
    if (start == std::string::npos)
        return std::string();
    const std::size_t end = laws.find("\n}\n", start);
    std::vector<std::string> names;
    for (std::size_t line = laws.find("\n\t", start); line < end; line = laws.find("\n\t", line + 1))
        if (laws[line + 2] != '\t' && laws[line + 2] != '}')
            names.push_back(laws.substr(line + 2, laws.find(' ', line + 2) - line - 2));
    return names.empty() ? std::string() : names[position < names.size() ? position : 0];
}

std::vector<std::string> LawGroups()
{
    std::vector<std::string> groups;
    const std::string laws = BuildLaws();
    std::size_t line = 0;
    while (line < laws.size())
    {
        const std::size_t end = laws.find('\n', line);
        const std::string text = laws.substr(line, end - line);
        if (!text.empty() && text[0] != '\t' && text[0] != '}')
            groups.push_back(text.substr(0, text.find(' ')));
        line = end == std::string::npos ? laws.size() : end + 1;
    }
    return groups;
}

// The technologies every country starts with at level 1: every fifth of
// those without prerequisites.
std::set<std::string> StartingTechnologies(const std::vector<STechnologySample>& technologies)
{
    std::set<std::string> keys;
    for (std::size_t n = 0; n < technologies.size(); n += 5)
        if (technologies[n].m_Prerequisites.empty())
            keys.insert(technologies[n].m_Key);
    return keys;
}

// The research queue a country starts with, picked by the country's
// position: first technologies whose prerequisites the country starts
// with, which may be researched at once, then any others, whose conditions
// may still fail, so that they take no points until they hold.
std::string BuildResearchQueue(const std::vector<STechnologySample>& technologies, std::size_t position)
{
    const std::set<std::string> known = StartingTechnologies(technologies);
    std::vector<std::size_t> open;
    for (std::size_t n = 0; n < technologies.size(); ++n)
    {
        const std::vector<std::string>& needed = technologies[n].m_Prerequisites;
        if (known.count(technologies[n].m_Key) == 0 &&
            std::all_of(needed.begin(), needed.end(), [&known](const std::string& key) { return known.count(key) != 0; }))
            open.push_back(n);
    }
    std::set<std::size_t> picked;
    for (std::size_t n = 0; n < RESEARCH_QUEUE_LENGTH && !technologies.empty(); ++n)
    {
        const bool fromOpen = n < RESEARCH_QUEUE_LENGTH / 2 && !open.empty();
        picked.insert(fromOpen ? open[(position * 3 + n) % open.size()] : (position * 7 + n * 11) % technologies.size());
    }
    std::string text;
    for (std::size_t index : picked)
        text += "research = " + technologies[index].m_Key + "\n";
    return text;
}

// The country joins the faction whose members give goods freely.
// The first real country leads the faction whose members give goods
// freely, in every world however small, and the last landed country at
// peace with it joins it, so that two members may trade by gift (across
// the sea when they lie apart). Positions in the list; the partner is the
// list's size when there is none.
std::pair<std::size_t, std::size_t> FreeGiftsMembers(const std::vector<SWorldCountry>& countries,
                                                     const std::vector<SStartWar>& wars)
{
    const std::size_t leader = !countries.empty() && countries[0].m_Tag == "REB" ? 1 : 0;
    std::size_t partner = countries.size();
    for (std::size_t n = leader + 1; n < countries.size(); ++n)
        if (countries[n].m_Tag != "REB" && countries[n].m_Capital != 0 && !AreAtWar(wars, leader, n))
            partner = n;
    return {leader, partner};
}

// The officers a country starts with: those its forces need and up to a
// fifth more, so that its units start at their full organisation; a country
// without forces keeps a few.
int StartingOfficers(int need, std::uint32_t roll)
{
    if (need <= 0)
        return 10 + static_cast<int>(roll / 9 % 40);
    return need + need * static_cast<int>(roll / 9 % 21) / 100;
}

std::string BuildCountryHistory(const SWorldCountry& country, std::size_t position,
                                const std::vector<SWorldCountry>& countries, bool givesFreely, int officerNeed)
{
    const SPoliticalChoices& choices = GetPoliticalChoices();
    const std::uint32_t roll = Mix(static_cast<std::uint32_t>(position), 77);
    const int capital = country.m_Capital != 0 ? country.m_Capital : country.m_HistoricalCapital;
    std::string text = "capital = " + std::to_string(capital) + "\n";
    text += "government = " + country.m_Government + "\n";
    text += "ideology = " + country.m_Ideology + "\n";
    for (std::size_t n = 0; n < country.m_Cabinet.size() && n < choices.m_Positions.size(); ++n)
        text += choices.m_Positions[n].first + " = " + std::to_string(country.m_Cabinet[n]) + "\n";
    for (const std::string& group : LawGroups())
        // Every other country holds the third law of each group, which a
        // new game moves back to the earliest allowed one.
        text += group + " = " + LawAt(group, position % 2 == 1 ? 2 : 0) + "\n";
    const std::vector<STechnologySample> technologies = GetTechnologySamples();
    for (const std::string& key : StartingTechnologies(technologies))
        text += key + " = 1\n";
    for (const STechnologySample& ahead : GetTechnologiesAheadOfUnits())
        text += ahead.m_Key + " = " + std::to_string(ahead.m_MaxLevel) + "\n";
    text += BuildResearchQueue(technologies, position);
    for (const char* category : GetPracticalCategoryKeys())
        text += std::string(category) + " = " + Thousandths(1000 + static_cast<int>(Mix(roll, 3) % 5) * 500) + "\n";
    text += "national_unity = " + Thousandths(60000 + static_cast<int>(roll % 30) * 1000) + "\n";
    // Every fourth country or so is ready for war: its neutrality is low.
    const int neutrality = roll / 17 % 4 == 0 ? static_cast<int>(roll / 3 % 15) : 40 + static_cast<int>(roll / 3 % 50);
    text += "neutrality = " + Thousandths(neutrality * 1000) + "\n";
    text += "dissent = " + Thousandths(static_cast<int>(roll / 5 % 5) * 1000) + "\n";
    text += "manpower = " + Thousandths(50000 + static_cast<int>(roll / 7 % 100) * 1000) + "\n";
    text += "officers = " + Thousandths(StartingOfficers(officerNeed, roll) * 1000) + "\n";
    text += "supplies = " + Thousandths(500000 + static_cast<int>(roll % 100) * 1000) + "\n";
    text += "fuel = " + Thousandths(100000 + static_cast<int>(roll / 11 % 100) * 1000) + "\n";
    text += "money = " + Thousandths(50000 + static_cast<int>(roll / 13 % 100) * 1000) + "\n";
    // Stockpiles of the raw materials: three countries in four run short of
    // one of metal, energy and rare materials; one in three holds crude oil.
    const int shortOf = static_cast<int>(roll / 19 % 4);
    const char* const RAW_MATERIALS[] = {"metal", "energy", "rare_materials"};
    for (int n = 0; n < 3; ++n)
        text += std::string(RAW_MATERIALS[n]) + " = " +
                Thousandths(n == shortOf ? 500 + static_cast<int>(roll / 23 % 10) * 100
                                         : 5000 + static_cast<int>(Mix(roll, 40 + static_cast<std::uint32_t>(n)) % 20) * 1000) +
                "\n";
    if (roll / 29 % 3 == 0)
        text += "crude_oil = " + Thousandths(2000 + static_cast<int>(roll / 31 % 10) * 1000) + "\n";
    // A country without land is not prepared for play, so its shares are
    // given as a loaded game reads them: summing to 100.
    const bool landless = country.m_Provinces.empty();
    text += "organization = {\n\t" + country.m_Ideology + " = " + Thousandths(landless ? 100000 : 30000) + "\n}\n";
    // The first country shares its cabinet with another ideology group, so
    // that every world has a government open to a coup.
    const std::size_t first = !countries.empty() && countries[0].m_Tag == "REB" ? 1 : 0;
    const std::string& second = position == first ? ForeignIdeology(choices, country.m_Ideology)
                                                   : choices.m_Ideologies[roll % choices.m_Ideologies.size()];
    text += "popularity = {\n\t" + country.m_Ideology + " = " + Thousandths(landless ? 75000 : 45000) + "\n\t" +
            second + " = " + Thousandths(landless ? 25000 : 15000) + "\n}\n";
    // A point inside the alignment triangle: y from 50 to 299, x within
    // half the edge's reach at that height.
    const int alignmentY = 50 + static_cast<int>(roll % 250);
    const int alignmentX = (static_cast<int>(roll / 250 % 201) - 100) * alignmentY * 5 / 1000;
    text += "alignment = {\n\tx = " + Thousandths(alignmentX * 1000) + "\n\ty = " + Thousandths(alignmentY * 1000) +
            "\n}\n";
    static const char* const FACTIONS[] = {"allies", "axis", "comintern"};
    static const char* const FREE_GIFTS_FACTION = FACTIONS[2];
    if (givesFreely)
        text += std::string("join_faction = ") + FREE_GIFTS_FACTION + "\n";
    // The first country leads a faction in every world, however small.
    else if (roll % 4 == 0 || position == first)
        text += std::string("join_faction = ") + FACTIONS[roll / 4 % 3] + "\n";
    if (countries.size() > 2)
    {
        const SWorldCountry& friendCountry = countries[1 + (position + 1) % (countries.size() - 1)];
        if (friendCountry.m_Tag != country.m_Tag)
            text += "historical_friend = " + friendCountry.m_Tag + "\n";
    }
    if (!country.m_Provinces.empty())
        text += "oob = \"" + GetOrderOfBattlePath(country.m_Tag).substr(std::string("history/units/").size()) + "\"\n";
    text += "set_country_flag = history_loaded\n";
    if (position % 3 == 0)
        text += std::string("decision = ") + HISTORY_DECISION + "\n";
    std::string other;
    for (const auto& [government, ideologies] : choices.m_Governments)
        if (government != country.m_Government && other.empty())
            other = government;
    text += "1938.3.1 = {\n\tgovernment = " + other + "\n\tnational_unity = " +
            Thousandths(55000 + static_cast<int>(roll % 20) * 1000) + "\n}\n";
    return text;
}

// Leaders no unit starts with: one of every type and rank 0 to 4, whose
// traits together hold every trait effect; the computer assigns and
// promotes them.
std::string BuildReserveLeaders(const SWorldCountry& country, std::size_t position)
{
    static const std::vector<std::vector<const char*>> RESERVE_TRAITS = {
        {"defensive_doctrine", "offensive_doctrine", "winter_specialist"},
        {"trickster", "engineer", "panzer_leader"},
        {"commando", "fortress_buster", "old_guard"},
        {"desert_fox", "jungle_rat", "hill_fighter"},
        {"urban_specialist", "woodsman", "logistics_wizard"},
        {"sea_wolf"}, {"blockade_runner"}, {"superior_tactician"}, {"spotter"}, {"fleet_air_arm"},
        {"night_flyer"}, {"carpet_bomber"}, {"tank_buster"}, {"ace_pilot"}, {"quick_learner", "stubborn"},
    };
    std::string text;
    for (std::size_t n = 0; n < RESERVE_TRAITS.size(); ++n)
    {
        const int number = 4 + static_cast<int>(n);
        const int rank = static_cast<int>(n % 5);
        const std::uint32_t roll = Mix(static_cast<std::uint32_t>(position), static_cast<std::uint32_t>(number));
        text += std::to_string(GetLeaderId(static_cast<int>(position), number)) + " = {\n";
        text += "\tname = \"" + GetLeaderName(static_cast<int>(position), number) + "\"\n";
        text += "\tcountry = " + country.m_Tag + "\n";
        text += std::string("\ttype = ") + LEADER_TYPES[n / 5] + "\n";
        text += "\tskill = " + std::to_string(roll % 4) + "\n";
        text += "\tmax_skill = " + std::to_string(3 + roll / 4 % 4) + "\n";
        text += "\tloyalty = 1.000\n";
        for (const char* trait : RESERVE_TRAITS[n])
            text += std::string("\tadd_trait = ") + trait + "\n";
        text += "\thistory = {\n\t\trank = " + std::to_string(rank) + "\n\t}\n";
        text += "}\n";
    }
    return text;
}

std::string BuildLeaderFile(const SWorldCountry& country, std::size_t position)
{
    std::string text;
    for (int n = 1; n <= 3; ++n)
    {
        const std::uint32_t roll = Mix(static_cast<std::uint32_t>(position), static_cast<std::uint32_t>(n));
        text += std::to_string(GetLeaderId(static_cast<int>(position), n)) + " = {\n";
        text += "\tname = \"" + GetLeaderName(static_cast<int>(position), n) + "\"\n";
        text += "\tcountry = " + country.m_Tag + "\n";
        text += std::string("\ttype = ") + LEADER_TYPES[n - 1] + "\n";
        text += "\tskill = " + std::to_string(1 + roll % 4) + "\n";
        text += "\tmax_skill = 6\n";
        text += "\tloyalty = 1.000\n";
        text += std::string("\tadd_trait = ") + TRAITS[n - 1] + "\n";
        text += "\thistory = {\n\t\trank = 2\n\t\t1938.1.1 = {\n\t\t\trank = 3\n\t\t}\n\t}\n";
        text += "}\n";
    }
    text += BuildReserveLeaders(country, position);
    return text;
}

// The 1939 campaign: the first countries a little stronger, and the
// capitals of the first countries better fortified.
std::vector<SGeneratedFile> BuildOverrides(const SWorldMap& map, const std::vector<SWorldCountry>& countries)
{
    std::vector<SGeneratedFile> files;
    const std::string folder = std::string("scenarios/") + OVERRIDE_SCENARIO + "/";
    int written = 0;
    for (const SWorldCountry& country : countries)
    {
        if (country.m_Provinces.empty() || written == 3)
            continue;
        ++written;
        files.push_back(TextFile(folder + country.m_Tag + ".txt", "1939.1.1 = {\n\tnational_unity = 80.000\n\tmanpower = 200.000\n}\n"));
        const SWorldProvince& capital = map.m_Provinces[static_cast<std::size_t>(country.m_Capital)];
        files.push_back(TextFile(folder + "Provinces/" + std::to_string(capital.m_Id) + " - " +
                                     FileNamePart(capital.m_Name) + ".txt",
                                 "1939.1.1 = {\n\tland_fort = 2.000\n}\n"));
    }
    return files;
}

// The countries with land, in list order: those agreements can bind.
std::vector<const SWorldCountry*> LandedCountries(const std::vector<SWorldCountry>& countries)
{
    std::vector<const SWorldCountry*> landed;
    for (const SWorldCountry& country : countries)
        if (country.m_Tag != "REB" && country.m_Capital != 0)
            landed.push_back(&country);
    return landed;
}

std::string Agreement(const char* key, const std::string& first, const std::string& second, const char* start,
                      const char* end)
{
    std::string text = std::string(key) + " = {\n\tfirst = \"" + first + "\"\n\tsecond = \"" + second +
                       "\"\n\tstart_date = \"" + start + "\"\n";
    if (end != nullptr)
        text += "\tend_date = \"" + std::string(end) + "\"\n";
    return text + "}\n";
}

std::string Relation(const std::string& first, const std::string& second, int value, const char* end)
{
    return "relation = {\n\tfirst = \"" + first + "\"\n\tsecond = \"" + second +
           "\"\n\tstart_date = \"1936.1.1\"\n\tend_date = \"" + (end != nullptr ? end : "1.1.1") +
           "\"\n\tvalue = " + std::to_string(value) + "\n}\n";
}

// Whether the two countries of the list fight a war of the start date.
bool AtWar(const std::vector<SWorldCountry>& countries, const std::vector<SStartWar>& wars, const SWorldCountry& a,
           const SWorldCountry& b)
{
    return AreAtWar(wars, static_cast<std::size_t>(&a - countries.data()),
                    static_cast<std::size_t>(&b - countries.data()));
}

// The country's provinces joined to its capital through its own land: the
// provinces its capital's owner area holds.
std::set<int> CapitalLand(const SWorldMap& map, const SWorldCountry& country)
{
    const std::set<int> held(country.m_Provinces.begin(), country.m_Provinces.end());
    std::set<int> reached;
    std::vector<int> open;
    if (held.count(country.m_Capital) != 0)
        open.push_back(country.m_Capital);
    while (!open.empty())
    {
        const int id = open.back();
        open.pop_back();
        if (!reached.insert(id).second)
            continue;
        for (const int neighbour : map.m_Provinces[static_cast<std::size_t>(id)].m_Neighbours)
            if (held.count(neighbour) != 0 && reached.count(neighbour) == 0)
                open.push_back(neighbour);
    }
    return reached;
}

// The first pair of landed countries, in list order, that fight no war
// against each other, the second's capital land touching the first's:
// overlord and puppet, whose tribute crosses that border.
std::pair<const SWorldCountry*, const SWorldCountry*> FirstPuppetPair(const SWorldMap& map,
                                                                       const std::vector<SWorldCountry>& countries,
                                                                       const std::vector<const SWorldCountry*>& landed,
                                                                       const std::vector<SStartWar>& wars)
{
    for (const SWorldCountry* overlord : landed)
    {
        if (overlord->m_Tag == "REB")
            continue;
        std::set<int> touching;
        for (const int id : overlord->m_Provinces)
            for (const int neighbour : map.m_Provinces[static_cast<std::size_t>(id)].m_Neighbours)
                touching.insert(neighbour);
        for (const SWorldCountry* country : landed)
            if (country != overlord && country->m_Tag != "REB" && !AtWar(countries, wars, *overlord, *country))
                for (const int id : CapitalLand(map, *country))
                    if (touching.count(id) != 0)
                        return {overlord, country};
    }
    return {nullptr, nullptr};
}

// Land masses: land provinces joined by land borders or straits, each
// province's mass numbered from 0 in id order.
std::map<int, int> OverseasLandMasses(const SWorldMap& map)
{
    std::map<int, std::vector<int>> joined;
    for (const SWorldProvince& province : map.m_Provinces)
        if (province.m_Id != 0 && !province.m_Sea && !province.m_Lake)
            for (const int neighbour : province.m_Neighbours)
            {
                const SWorldProvince& other = map.m_Provinces[static_cast<std::size_t>(neighbour)];
                if (!other.m_Sea && !other.m_Lake)
                    joined[province.m_Id].push_back(neighbour);
            }
    for (const SWorldCrossing& crossing : map.m_Crossings)
        if (crossing.m_From > 0 && crossing.m_To > 0 && std::string(crossing.m_Type) == "sea")
        {
            joined[crossing.m_From].push_back(crossing.m_To);
            joined[crossing.m_To].push_back(crossing.m_From);
        }
    std::map<int, int> mass;
    int next = 0;
    for (const SWorldProvince& province : map.m_Provinces)
    {
        if (province.m_Id == 0 || province.m_Sea || province.m_Lake || mass.count(province.m_Id) != 0)
            continue;
        std::vector<int> stack = {province.m_Id};
        mass[province.m_Id] = next;
        while (!stack.empty())
        {
            const int current = stack.back();
            stack.pop_back();
            for (const int neighbour : joined[current])
                if (mass.emplace(neighbour, next).second)
                    stack.push_back(neighbour);
        }
        ++next;
    }
    return mass;
}

// The country's port province on the mass for a naval base: the capital,
// else the first that has a naval base already (its own, or one of the
// listed), else the first; 0 for none.
int OverseasFirstPort(const SWorldMap& map, const SWorldCountry& country, const std::map<int, int>& mass, int onMass,
                      const std::set<int>& navalBases = {})
{
    const auto isPort = [&](int id) {
        return id != 0 && map.m_Provinces[static_cast<std::size_t>(id)].m_HasPort && mass.at(id) == onMass;
    };
    if (isPort(country.m_Capital))
        return country.m_Capital;
    // The rule of BuildProvinceHistory for a port's own naval base.
    for (const int id : country.m_Provinces)
        if (isPort(id) && (Mix(static_cast<std::uint32_t>(id)) % 3 == 0 || navalBases.count(id) != 0))
            return id;
    for (const int id : country.m_Provinces)
        if (isPort(id))
            return id;
    return 0;
}

bool IsAtAnyWar(const std::vector<SWorldCountry>& countries, const std::vector<SStartWar>& wars, std::size_t n)
{
    for (std::size_t other = 0; other < countries.size(); ++other)
        if (other != n && AreAtWar(wars, n, other))
            return true;
    return false;
}

// What the history gives the automatic convoys to do: naval bases at home
// and overseas for the first few countries whose land lies on two masses,
// and, where the world has countries enough, an overlord whose puppet lies
// across the sea, each with a naval base by its capital.
struct SOverseasChoice
{
    std::set<int> m_NavalBases;
    const SWorldCountry* m_Overlord = nullptr;
    const SWorldCountry* m_Puppet = nullptr;
};

constexpr std::size_t OVERSEAS_COUNTRIES = 3;
// The overseas puppet needs this many countries with land, so that the
// smallest world keeps its countries free to deal with each other.
constexpr std::size_t OVERSEAS_PUPPET_MIN_COUNTRIES = 4;

SOverseasChoice ChooseOverseas(const SWorldMap& map, const std::vector<SWorldCountry>& countries,
                               const std::vector<SStartWar>& wars, std::pair<const SWorldCountry*, const SWorldCountry*> neighbourPuppet,
                               std::pair<std::size_t, std::size_t> givers, const std::set<int>& navalBases = {})
{
    SOverseasChoice choice;
    const std::map<int, int> mass = OverseasLandMasses(map);
    std::size_t overseas = 0;
    for (const SWorldCountry& country : countries)
    {
        if (overseas == OVERSEAS_COUNTRIES || country.m_Tag == "REB" || country.m_Capital == 0)
            continue;
        const int home = mass.at(country.m_Capital);
        std::set<int> abroad;
        for (const int id : country.m_Provinces)
            if (mass.at(id) != home)
                abroad.insert(mass.at(id));
        const int homePort = OverseasFirstPort(map, country, mass, home, navalBases);
        std::vector<int> ports;
        for (const int other : abroad)
            if (const int port = OverseasFirstPort(map, country, mass, other, navalBases); port != 0)
                ports.push_back(port);
        if (homePort == 0 || ports.empty())
            continue;
        choice.m_NavalBases.insert(homePort);
        choice.m_NavalBases.insert(ports.begin(), ports.end());
        ++overseas;
    }
    const std::vector<const SWorldCountry*> landed = LandedCountries(countries);
    if (landed.size() < OVERSEAS_PUPPET_MIN_COUNTRIES)
        return choice;
    const auto taken = [&](const SWorldCountry* country) {
        const auto n = static_cast<std::size_t>(country - countries.data());
        return country == neighbourPuppet.first || country == neighbourPuppet.second || n == givers.first ||
               n == givers.second;
    };
    // Puppets from the end of the list, so that the neighbour's puppet
    // stays the first puppet of the list.
    for (const SWorldCountry* overlord : landed)
        for (auto it = landed.rbegin(); it != landed.rend(); ++it)
        {
            const SWorldCountry* puppet = *it;
            if (choice.m_Puppet != nullptr || overlord == puppet || taken(overlord) || taken(puppet) ||
                IsAtAnyWar(countries, wars, static_cast<std::size_t>(puppet - countries.data())) ||
                AtWar(countries, wars, *overlord, *puppet))
                continue;
            const int puppetMass = mass.at(puppet->m_Capital);
            const int overlordMass = mass.at(overlord->m_Capital);
            const bool apart = std::none_of(overlord->m_Provinces.begin(), overlord->m_Provinces.end(),
                                            [&](int id) { return mass.at(id) == puppetMass; });
            const int from = OverseasFirstPort(map, *puppet, mass, puppetMass, navalBases);
            const int to = OverseasFirstPort(map, *overlord, mass, overlordMass, navalBases);
            if (!apart || from == 0 || to == 0)
                continue;
            choice.m_Overlord = overlord;
            choice.m_Puppet = puppet;
            choice.m_NavalBases.insert(from);
            choice.m_NavalBases.insert(to);
        }
    return choice;
}

// Neighbours in the list make pacts: every third pair an alliance, the next
// a guarantee, the next a non-aggression pact; and every pair sets its
// relation, some for a time only; countries at war make no pact. The
// agreements that end begin after the start date: one ended and begun again
// would stand last in the list.
std::string BuildDiplomacyFile(const SWorldMap& map, const std::vector<SWorldCountry>& countries,
                               const std::vector<SStartWar>& wars)
{
    const std::vector<const SWorldCountry*> landed = LandedCountries(countries);
    std::string text;
    for (std::size_t n = 1; n < landed.size(); ++n)
    {
        const std::string& first = landed[n - 1]->m_Tag;
        const std::string& second = landed[n]->m_Tag;
        if (!AtWar(countries, wars, *landed[n - 1], *landed[n]))
        {
            switch (n % 3)
            {
            case 1:
                text += n == 1 ? Agreement("alliance", first, second, "1936.6.1", "1938.5.1")
                               : Agreement("alliance", first, second, "1936.1.1", nullptr);
                break;
            case 2: text += Agreement("guarantee", first, second, "1936.3.1", nullptr); break;
            default: text += Agreement("nap", first, second, "1937.6.1", "1940.6.1"); break;
            }
        }
        const int value = static_cast<int>(Mix(static_cast<std::uint32_t>(n), 17) % 300) - 150;
        text += Relation(first, second, value, n % 2 == 0 ? "1939.1.1" : nullptr);
    }
    // The first country with land and a neighbour it is not at war with
    // takes that neighbour as its puppet, so that area groups span a
    // hierarchy and a puppet pays tribute.
    const auto [overlord, puppet] = FirstPuppetPair(map, countries, landed, wars);
    if (puppet != nullptr)
        text += Agreement("vassal", overlord->m_Tag, puppet->m_Tag, "1936.1.1", nullptr);
    const SOverseasChoice overseas =
        ChooseOverseas(map, countries, wars, {overlord, puppet}, FreeGiftsMembers(countries, wars));
    if (overseas.m_Puppet != nullptr)
        text += Agreement("vassal", overseas.m_Overlord->m_Tag, overseas.m_Puppet->m_Tag, "1936.1.1", nullptr);
    return text;
}
// The key of the region of the country's capital; empty for none.
std::string CapitalRegionKey(const SWorldMap& map, const SWorldCountry& country)
{
    for (const SWorldProvince& province : map.m_Provinces)
        if (province.m_Id == country.m_Capital && province.m_Region >= 0 &&
            province.m_Region < static_cast<int>(map.m_Regions.size()))
            return map.m_Regions[static_cast<std::size_t>(province.m_Region)].m_Key;
    return {};
}

// A demand of territory holds whenever it is asked for; it demands the
// region of the receiver's capital, so that a surrender has land to hand over.
std::string WarGoal(const SWorldMap& map, const SWorldCountry& actor, const SWorldCountry& receiver)
{
    const std::string region = CapitalRegionKey(map, receiver);
    return "\twar_goal = {\n" + (region.empty() ? std::string() : "\t\tregion = \"" + region + "\"\n") +
           "\t\tcasus_belli = demand_territory\n\t\tactor = \"" + actor.m_Tag + "\"\n\t\treceiver = \"" +
           receiver.m_Tag + "\"\n\t}\n";
}

// The sides of a war of 1939: the attacker, the defender, and the one ally
// of each that joins them (null for none).
struct SWarSides
{
    const SWorldCountry* m_Attacker = nullptr;
    const SWorldCountry* m_Defender = nullptr;
    const SWorldCountry* m_AttackerAlly = nullptr;
    const SWorldCountry* m_DefenderAlly = nullptr;
};

// The attacker attacks the defender on 1939.9.1 with a war goal, the
// attacker's ally joins it and the defender's ally the defenders, leaving
// them in 1940; the first war is renamed in 1940.
std::string BuildWarFile(const SWorldMap& map, const SWarSides& sides, std::size_t number)
{
    const SWorldCountry& attacker = *sides.m_Attacker;
    const SWorldCountry& defender = *sides.m_Defender;
    std::string text = "name = \"" + attacker.m_Adjective + "-" + defender.m_Adjective + " War\"\n";
    text += std::string("limited_war = ") + (number % 2 == 1 ? "yes" : "no") + "\n";
    text += "1939.9.1 = {\n\tadd_attacker = " + attacker.m_Tag + "\n\tadd_defender = " + defender.m_Tag + "\n" +
            WarGoal(map, attacker, defender);
    if (sides.m_AttackerAlly != nullptr)
        text += "\tadd_attacker = " + sides.m_AttackerAlly->m_Tag + "\n";
    if (sides.m_DefenderAlly != nullptr)
        text += "\tadd_defender = " + sides.m_DefenderAlly->m_Tag + "\n";
    text += "}\n";
    if (number == 0)
        text += "1940.1.1 = {\n\tname = \"Great " + attacker.m_Adjective + " War\"\n}\n";
    if (sides.m_DefenderAlly != nullptr)
        text += "1940.6.1 = {\n\trem_defender = " + sides.m_DefenderAlly->m_Tag + "\n}\n";
    return text;
}

// Whether the diplomacy file (BuildDiplomacyFile) allies the two countries of
// the landed list for good: neighbours in the list whose later one stands at
// a place of the alliances past the first, whose alliance ends in 1938.
bool AlliedForGood(std::size_t a, std::size_t b)
{
    const std::size_t later = std::max(a, b);
    return std::max(a, b) - std::min(a, b) == 1 && later % 3 == 1 && later != 1;
}

// The first four of the group fight: the first attacks the second (or, when
// the two are allies, the fourth), the third joins the attackers and the
// one left the defenders; a country allied to one on the other side stays
// out, so that no alliance meets a war. No defender: no war.
SWarSides ChooseWarSides(const std::vector<const SWorldCountry*>& landed, std::size_t first, std::size_t count)
{
    const auto in = [&](std::size_t slot) { return slot < first + count; };
    SWarSides sides;
    sides.m_Attacker = landed[first];
    std::size_t defender = first + 1;
    std::size_t defenderAlly = first + 3;
    if (AlliedForGood(first, defender))
        std::swap(defender, defenderAlly);
    if (!in(defender) || AlliedForGood(first, defender))
        return sides;
    sides.m_Defender = landed[defender];
    const std::size_t attackerAlly = first + 2;
    const bool attackerAllyJoins = in(attackerAlly) && !AlliedForGood(attackerAlly, defender);
    if (attackerAllyJoins)
        sides.m_AttackerAlly = landed[attackerAlly];
    if (in(defenderAlly) && !AlliedForGood(defenderAlly, first) &&
        !(attackerAllyJoins && AlliedForGood(defenderAlly, attackerAlly)))
        sides.m_DefenderAlly = landed[defenderAlly];
    return sides;
}

// Lines that add or remove each of the countries on one side of a war.
std::string SideLines(const std::vector<SWorldCountry>& countries, const std::vector<std::size_t>& side,
                      const char* key)
{
    std::string text;
    for (const std::size_t member : side)
        text += std::string("\t") + key + " = " + countries[member].m_Tag + "\n";
    return text;
}

// A war fought on the start date: declared before it with a war goal, its
// leaders' allies joining at once, ended by a peace before the wars of 1939.
std::string BuildStartWarFile(const SWorldMap& map, const std::vector<SWorldCountry>& countries,
                              const SStartWar& war)
{
    const SWorldCountry& attacker = countries[war.m_Attacker];
    const SWorldCountry& defender = countries[war.m_Defender];
    std::string text = "name = \"" + attacker.m_Adjective + "-" + defender.m_Adjective + " Border War\"\n";
    text += "limited_war = no\n";
    text += std::string(START_WAR_DATE) + " = {\n\tadd_attacker = " + attacker.m_Tag + "\n\tadd_defender = " +
            defender.m_Tag + "\n" + WarGoal(map, attacker, defender) +
            SideLines(countries, war.m_AttackerAllies, "add_attacker") +
            SideLines(countries, war.m_DefenderAllies, "add_defender") + "}\n";
    text += std::string(START_PEACE_DATE) + " = {\n" + SideLines(countries, war.m_DefenderAllies, "rem_defender") +
            SideLines(countries, war.m_AttackerAllies, "rem_attacker") + "\trem_defender = " + defender.m_Tag +
            "\n\trem_attacker = " + attacker.m_Tag + "\n}\n";
    return text;
}

std::string WarFilePath(std::size_t number, const SWorldCountry& first)
{
    const std::string digits = std::to_string(number + 1);
    return "history/wars/" + std::string(3 - std::min<std::size_t>(3, digits.size()), '0') + digits + " - " +
           FileNamePart(first.m_Name) + ".txt";
}

// A war for every eight countries with land, among the first four of them:
// no country fights in two wars, nor fights a country twice. The wars of the
// start date follow.
std::vector<SGeneratedFile> BuildWarFiles(const SWorldMap& map, const std::vector<SWorldCountry>& countries,
                                          const std::vector<SStartWar>& startWars)
{
    const std::vector<const SWorldCountry*> landed = LandedCountries(countries);
    std::vector<SGeneratedFile> files;
    for (std::size_t first = 0; first + 1 < landed.size(); first += 8)
    {
        const std::size_t count = std::min<std::size_t>(4, landed.size() - first);
        const SWarSides sides = ChooseWarSides(landed, first, count);
        if (sides.m_Defender == nullptr)
            continue;
        const std::size_t number = files.size();
        files.push_back(TextFile(WarFilePath(number, *sides.m_Attacker), BuildWarFile(map, sides, number)));
    }
    for (const SStartWar& war : startWars)
    {
        files.push_back(
            TextFile(WarFilePath(files.size(), countries[war.m_Attacker]), BuildStartWarFile(map, countries, war)));
    }
    return files;
}
} // namespace

std::string GetLeaderName(int countryPosition, int leader)
{
    const std::uint32_t roll = Mix(static_cast<std::uint32_t>(countryPosition), static_cast<std::uint32_t>(leader));
    return std::string(FIRST_NAMES[roll % 8]) + " " + LAST_NAMES[roll / 8 % 8];
}

int GetLeaderId(int countryPosition, int leader)
{
    return countryPosition * 100 + leader;
}

std::string GetCountryHistoryPath(const SWorldCountry& country)
{
    return "history/countries/" + country.m_Tag + " - " + FileNamePart(country.m_Name) + ".txt";
}

// The rebels the history places at the start: in the tiny world one rising
// (plain rebels in the first country's second province); in the larger ones
// plain, communist or separatist rebels in a few of the provinces the rebels
// hold, at most one for every 400 land provinces, so that no province
// changes hands at the start. (Nationalists rising at the capital of the
// country without land would free it.)
std::map<int, std::string> ChooseRevolts(const std::map<int, std::size_t>& owners,
                                         const std::vector<SWorldCountry>& countries, const std::set<int>& stationed)
{
    std::map<int, std::string> revolts;
    bool landless = false;
    for (const SWorldCountry& country : countries)
        landless = landless || country.m_HistoricalCapital != 0;
    if (!landless)
    {
        if (countries.size() > 1 && countries[1].m_Provinces.size() > 1)
            revolts[countries[1].m_Provinces[1]] = "peasant_rebels";
        return revolts;
    }
    static const char* const TYPES[] = {"peasant_rebels", "communist_rebels", "separatist_rebels"};
    const std::size_t limit = std::max<std::size_t>(owners.size() / 400, 1);
    std::size_t placed = 0;
    for (const auto& [id, owner] : owners)
        if (placed < limit && revolts.count(id) == 0 && FindOccupier(id, owner, countries, stationed) != nullptr)
            revolts[id] = TYPES[placed++ % std::size(TYPES)];
    return revolts;
}

// The bases by each front: radar and air base where the attack strikes, an
// air base where it starts, and naval bases in the ports of both fleets.
std::map<int, std::set<std::string>> ChooseFrontBuildings(const std::vector<SStartWar>& wars)
{
    const std::vector<std::string> buildings = GetBuildingTypeNames();
    const std::string& airBase = buildings[5];
    const std::string& navalBase = buildings[6];
    const std::string& radar = buildings[7];
    std::map<int, std::set<std::string>> chosen;
    for (const SStartWar& war : wars)
    {
        const SWarFront& front = war.m_Front;
        chosen[front.m_Target].insert(radar);
        chosen[front.m_Target].insert(airBase);
        chosen[front.m_From].insert(airBase);
        for (const int port : {front.m_AttackerPort, front.m_DefenderPort})
            if (port != 0)
                chosen[port].insert(navalBase);
    }
    return chosen;
}

// The air bases of the airborne forces by each front, one level a wing
// based there: where the attack starts, beside the front's fighters and
// bombers, and in the defender's port by the front; with the wings of every
// country's home air groups added.
std::map<int, int> ChooseAirborneBases(const SWorldMap& map, const std::vector<SWorldCountry>& countries,
                                       const std::vector<SStartWar>& wars)
{
    std::map<int, int> levels;
    if (!HasAirborneForces(map))
        return levels;
    for (const SWorldCountry& country : countries)
        for (const auto& [id, wings] : GetHomeAirWings(map, country))
            levels[id] += wings;
    for (const SStartWar& war : wars)
    {
        const SWarFront& front = war.m_Front;
        levels[front.m_From] += GetFrontAirWings(true);
        if (HasAirborneBase(front))
            levels[front.m_DefenderPort] += GetFrontAirWings(false);
    }
    return levels;
}

namespace
{
// Rivals' claims on border provinces: each country claims the first
// province (by id) that a neighbour holds along their border, and one
// border province in three that is no capital is a core of the neighbour
// that owns the first province across the border, so that a peace may hand
// provinces on. Keyed by province: the claimants.
std::map<int, std::set<std::string>> ChooseBorderClaims(const SWorldMap& map, const std::map<int, std::size_t>& owners,
                                                       const std::vector<SWorldCountry>& countries)
{
    std::map<int, std::set<std::string>> claims;
    std::set<std::pair<std::size_t, std::size_t>> claimed;
    for (const auto& [id, owner] : owners)
    {
        if (countries[owner].m_Capital == id)
            continue;
        bool first = true;
        for (const int neighbour : map.m_Provinces[static_cast<std::size_t>(id)].m_Neighbours)
        {
            const auto other = owners.find(neighbour);
            if (other == owners.end() || other->second == owner || countries[other->second].m_Tag == "REB" ||
                countries[owner].m_Tag == "REB")
                continue;
            const bool pairsFirst = claimed.emplace(owner, other->second).second;
            if (pairsFirst || (first && Mix(static_cast<std::uint32_t>(id), 61) % 3 == 0))
                claims[id].insert(countries[other->second].m_Tag);
            first = false;
        }
    }
    return claims;
}

// Whether the province touches land of another owner.
bool TouchesForeignLand(const SWorldMap& map, const std::map<int, std::size_t>& owners, int id)
{
    const std::size_t owner = owners.at(id);
    const std::vector<int>& neighbours = map.m_Provinces[static_cast<std::size_t>(id)].m_Neighbours;
    return std::any_of(neighbours.begin(), neighbours.end(), [&](int neighbour) {
        const auto other = owners.find(neighbour);
        return other != owners.end() && other->second != owner;
    });
}
} // namespace

std::vector<SGeneratedFile> BuildHistoryFiles(const SWorldMap& map, const std::vector<SWorldCountry>& countries,
                                              const std::vector<SStartWar>& wars)
{
    std::vector<SGeneratedFile> files;
    const std::map<int, std::set<std::string>> frontBuildings = ChooseFrontBuildings(wars);
    std::map<int, std::size_t> owners;
    for (std::size_t n = 0; n < countries.size(); ++n)
        for (const int id : countries[n].m_Provinces)
            owners[id] = n;
    const std::vector<SGeneratedFile> ordersOfBattle = BuildOrderOfBattleFiles(map, countries, wars);
    std::set<int> stationed;
    for (const SGeneratedFile& file : ordersOfBattle)
        stationed.merge(GetStartLocations(std::string(file.m_Bytes.begin(), file.m_Bytes.end())));
    const std::map<int, std::string> revolts = ChooseRevolts(owners, countries, stationed);
    const std::map<int, int> forts = PlanFrontForts(map, countries, wars);
    const std::map<int, std::set<std::string>> claims = ChooseBorderClaims(map, owners, countries);
    std::set<std::size_t> landlocked;
    for (std::size_t n = 0; n < countries.size(); ++n)
        if (std::none_of(countries[n].m_Provinces.begin(), countries[n].m_Provinces.end(),
                         [&map](int id) { return map.m_Provinces[static_cast<std::size_t>(id)].m_HasPort; }))
            landlocked.insert(n);
    const std::map<int, int> airborneBases = ChooseAirborneBases(map, countries, wars);
    std::set<int> frontNavalBases;
    for (const auto& [id, buildings] : frontBuildings)
        if (buildings.count(GetBuildingTypeNames()[6]) != 0)
            frontNavalBases.insert(id);
    const SOverseasChoice overseas =
        ChooseOverseas(map, countries, wars, FirstPuppetPair(map, countries, LandedCountries(countries), wars),
                       FreeGiftsMembers(countries, wars), frontNavalBases);
    for (const auto& [id, owner] : owners)
    {
        SProvinceExtras extras;
        extras.m_Landlocked = landlocked.count(owner) != 0;
        extras.m_Occupier = FindOccupier(id, owner, countries, stationed);
        extras.m_Stationed = stationed.count(id) != 0;
        extras.m_ForeignBorder = TouchesForeignLand(map, owners, id);
        for (const SWorldCountry& country : countries)
            if (country.m_HistoricalCapital == id)
                extras.m_Cores.push_back(country.m_Tag);
        if (const auto claim = claims.find(id); claim != claims.end())
            for (const std::string& claimant : claim->second)
                if (std::find(extras.m_Cores.begin(), extras.m_Cores.end(), claimant) == extras.m_Cores.end())
                    extras.m_Cores.push_back(claimant);
        if (const auto revolt = revolts.find(id); revolt != revolts.end())
            extras.m_Revolt = revolt->second;
        if (const auto front = frontBuildings.find(id); front != frontBuildings.end())
            extras.m_FrontBuildings = front->second;
        if (overseas.m_NavalBases.count(id) != 0)
            extras.m_FrontBuildings.insert(GetBuildingTypeNames()[6]);
        if (const auto fort = forts.find(id); fort != forts.end())
            extras.m_FortLevel = fort->second;
        if (const auto base = airborneBases.find(id); base != airborneBases.end())
            extras.m_AirBaseLevel = std::min(base->second, MAX_AIR_BASE_LEVEL);
        const SWorldProvince& province = map.m_Provinces[static_cast<std::size_t>(id)];
        const std::string region = province.m_Region >= 0
                                       ? map.m_Regions[static_cast<std::size_t>(province.m_Region)].m_Key
                                       : std::string("unsorted");
        const SWorldCountry& country = countries[owner];
        files.push_back(TextFile("history/provinces/" + region + "/" + std::to_string(id) + " - " +
                                     FileNamePart(province.m_Name) + ".txt",
                                 BuildProvinceHistory(province, country, country.m_Capital == id, extras)));
    }
    const auto [leader, partner] = FreeGiftsMembers(countries, wars);
    std::map<std::string, int> officerNeeds;
    for (const SGeneratedFile& file : ordersOfBattle)
        officerNeeds[file.m_Path] = CountOfficerNeed(std::string(file.m_Bytes.begin(), file.m_Bytes.end()));
    for (std::size_t n = 0; n < countries.size(); ++n)
    {
        const SWorldCountry& country = countries[n];
        if (country.m_Tag == "REB")
            continue;
        const auto need = officerNeeds.find(GetOrderOfBattlePath(country.m_Tag));
        files.push_back(TextFile(GetCountryHistoryPath(country),
                                 BuildCountryHistory(country, n, countries, n == leader || n == partner,
                                                     need != officerNeeds.end() ? need->second : 0)));
        files.push_back(TextFile("history/leaders/" + country.m_Tag + ".txt", BuildLeaderFile(country, n)));
    }
    files.push_back(TextFile("history/diplomacy/agreements.txt", BuildDiplomacyFile(map, countries, wars)));
    for (SGeneratedFile& file : BuildWarFiles(map, countries, wars))
        files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildOverrides(map, countries))
        files.push_back(std::move(file));
    return files;
}
