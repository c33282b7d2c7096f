// The order-of-battle files of the sample world.

#include "worldgen/order_of_battle_writer.h"

#include "worldgen/unit_writer.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <sstream>
#include <utility>

namespace
{
constexpr int DIVISIONS_PER_CORPS = 3;
constexpr int CORPS_PER_ARMY = 3;
constexpr int ARMIES_PER_GROUP = 5;
constexpr int PROVINCES_PER_DIVISION = 3;
// A top headquarters' plan covers at most this many of its country's provinces.
constexpr std::size_t PLAN_AREA_PROVINCES = 8;
// The priorities of a plan's objectives: a war's assault target, its raid
// target, an own province the other side strikes, the capital.
constexpr int ASSAULT_PRIORITY = 300;
constexpr int RAID_PRIORITY = 200;
constexpr int DEFENCE_PRIORITY = 150;
constexpr int CAPITAL_PRIORITY = 100;
// An airborne division's brigades, and the transport wings that carry them
// all: one wing lifts the whole division, as the computer keeps its
// transport planes one wing a unit.
constexpr int AIRBORNE_BRIGADES = 2;
constexpr int AIRBORNE_TRANSPORT_WINGS = 1;
// The transport ships that wait with an invasion force across the sea: each
// carries one of its divisions.
constexpr int INVASION_TRANSPORTS = 2;
// The wings of the home air groups beyond the tiny world: fighters, bombers
// and transports at the capital; close support, naval and strategic
// bombers at the bomber base.
constexpr int CAPITAL_AIR_WINGS = 3;
constexpr int BOMBER_BASE_WINGS = 3;

std::string Ordinal(int number)
{
    const int lastTwo = number % 100;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13)
    {
        switch (number % 10)
        {
        case 1: suffix = "st"; break;
        case 2: suffix = "nd"; break;
        case 3: suffix = "rd"; break;
        default: break;
        }
    }
    return std::to_string(number) + suffix;
}

std::string Indent(int depth)
{
    return std::string(static_cast<std::size_t>(depth), '\t');
}

void WriteSubUnit(std::ostringstream& out, int depth, const char* key, const char* type, const std::string& more = "")
{
    out << Indent(depth) << key << " = { type = " << type << more << " }\n";
}

// Some regiments of the home divisions start below strength, some in
// reserve, so that the reinforcement slider has work from the first day.
std::string RegimentCondition(int division, int regiment)
{
    std::string more;
    if (division % 2 == 0 && regiment == 0)
        more += " strength = " + std::to_string(4 + division % 5);
    if (division % 2 == 1 && regiment == 1)
        more += " is_reserve = yes";
    return more;
}

// A formation of the level keyword, with the blocks of its members inside.
struct SFormation
{
    std::string m_Keyword;
    std::string m_Name;
    int m_Location = 0;
    std::vector<SFormation> m_Children;
    int m_Regiments = 0;
    // A plan in force over these provinces with these objectives; none
    // when the area is empty.
    std::vector<int> m_PlanArea;
    std::vector<SPlanObjective> m_PlanObjectives;
    // The running number of a home division, from 0; -1 for others.
    int m_Division = -1;
};

void WritePlan(std::ostringstream& out, const SFormation& formation, int depth)
{
    out << Indent(depth) << "plan = {\n";
    out << Indent(depth + 1) << "active = yes\n";
    out << Indent(depth + 1) << "stance = 2\n";
    out << Indent(depth + 1) << "ops_area = {";
    for (const int id : formation.m_PlanArea)
        out << " " << id;
    out << " }\n";
    for (const SPlanObjective& objective : formation.m_PlanObjectives)
        out << Indent(depth + 1) << "objective = { province = " << objective.m_Province
            << " priority = " << objective.m_Priority << " hold = yes }\n";
    out << Indent(depth) << "}\n";
}

void WriteFormation(std::ostringstream& out, const SFormation& formation, int depth)
{
    out << Indent(depth) << formation.m_Keyword << " = {\n";
    out << Indent(depth + 1) << "name = \"" << formation.m_Name << "\"\n";
    out << Indent(depth + 1) << "location = " << formation.m_Location << "\n";
    // A headquarters holds its staff: without a sub-unit it would be an
    // empty unit, which the rules disband.
    if (formation.m_Keyword != "division")
        WriteSubUnit(out, depth + 1, "regiment", "hq_brigade");
    // Every fourth home division is refilled and upgraded first.
    if (formation.m_Division >= 0 && formation.m_Division % 4 == 1)
        out << Indent(depth + 1) << "is_prioritized = yes\n";
    for (int regiment = 0; regiment < formation.m_Regiments; ++regiment)
        WriteSubUnit(out, depth + 1, "regiment", regiment == 2 ? "artillery_brigade" : "infantry_brigade",
                     formation.m_Division >= 0 ? RegimentCondition(formation.m_Division, regiment) : "");
    for (const SFormation& child : formation.m_Children)
        WriteFormation(out, child, depth + 1);
    if (!formation.m_PlanArea.empty())
        WritePlan(out, formation, depth + 1);
    out << Indent(depth) << "}\n";
}

// Groups the formations under new ones of the keyword, at most size each.
std::vector<SFormation> Group(std::vector<SFormation> members, int size, const std::string& keyword,
                              const std::string& title, int location)
{
    std::vector<SFormation> groups;
    for (std::size_t first = 0; first < members.size(); first += static_cast<std::size_t>(size))
    {
        SFormation group;
        group.m_Keyword = keyword;
        group.m_Name = Ordinal(static_cast<int>(groups.size()) + 1) + " " + title;
        group.m_Location = location;
        const std::size_t last = std::min(members.size(), first + static_cast<std::size_t>(size));
        group.m_Children.assign(members.begin() + static_cast<std::ptrdiff_t>(first),
                                members.begin() + static_cast<std::ptrdiff_t>(last));
        groups.push_back(std::move(group));
    }
    return groups;
}

int CountDivisions(const SWorldCountry& country)
{
    return std::max(2, static_cast<int>(country.m_Provinces.size()) / PROVINCES_PER_DIVISION);
}

void AddObjective(std::vector<SPlanObjective>& objectives, int province, int priority)
{
    const bool listed = std::any_of(objectives.begin(), objectives.end(), [province](const SPlanObjective& objective) {
        return objective.m_Province == province;
    });
    if (province != 0 && !listed)
        objectives.push_back({province, priority});
}

std::vector<SFormation> BuildLandForces(const SWorldCountry& country, const std::vector<SPlanObjective>& warObjectives)
{
    const int count = CountDivisions(country);
    std::vector<SFormation> divisions;
    for (int index = 0; index < count; ++index)
    {
        SFormation division;
        division.m_Keyword = "division";
        division.m_Name = Ordinal(index + 1) + " Infantry Division";
        division.m_Location = country.m_Provinces[static_cast<std::size_t>(index) % country.m_Provinces.size()];
        division.m_Regiments = index % 3 == 2 ? 3 : 2;
        division.m_Division = index;
        divisions.push_back(std::move(division));
    }
    // Every division under a corps and every corps under an army: with the
    // theatre above, the tree is at least four levels deep.
    std::vector<SFormation> top = Group(std::move(divisions), DIVISIONS_PER_CORPS, "corps", "Corps", country.m_Capital);
    top = Group(std::move(top), CORPS_PER_ARMY, "army", "Army", country.m_Capital);
    if (top.size() > 1)
        top = Group(std::move(top), ARMIES_PER_GROUP, "armygroup", "Army Group", country.m_Capital);
    // One theatre headquarters at the capital commands the whole army: the
    // theatre that holds the capital takes it as its own when play starts.
    const int formations = static_cast<int>(top.size());
    top = Group(std::move(top), formations, "theatre", "Theatre", country.m_Capital);
    const std::size_t areaSize = std::min(country.m_Provinces.size(), PLAN_AREA_PROVINCES);
    std::vector<SPlanObjective> objectives = warObjectives;
    AddObjective(objectives, country.m_Capital, CAPITAL_PRIORITY);
    for (SFormation& formation : top)
    {
        formation.m_PlanArea.assign(country.m_Provinces.begin(),
                                    country.m_Provinces.begin() + static_cast<std::ptrdiff_t>(areaSize));
        formation.m_PlanObjectives = objectives;
    }
    return top;
}

// The orders of the forces at the front run through the first year.
constexpr const char* ORDER_DATES = "start_date = \"1936.1.1\" death_date = \"1937.1.1\"";

void WriteDivision(std::ostringstream& out, const std::string& name, int location, int target, int regiments)
{
    out << "division = {\n\tname = \"" << name << "\"\n\tlocation = " << location << "\n";
    if (target != 0)
        out << "\tpath = { " << target << " }\n\tmove_order = { province = " << target << " }\n";
    for (int regiment = 0; regiment < regiments; ++regiment)
        WriteSubUnit(out, 1, "regiment", regiment == 2 ? "artillery_brigade" : "infantry_brigade");
    out << "}\n";
}

// A fleet at sea patrolling the enemy's waters.
void WritePatrolFleet(std::ostringstream& out, const std::string& name, int sea, int patrolled)
{
    out << "navy = {\n\tname = \"" << name << "\"\n\tlocation = " << sea << "\n";
    out << "\tpatrol = { province = " << patrolled << " " << ORDER_DATES << " }\n";
    WriteSubUnit(out, 1, "ship", "destroyer");
    WriteSubUnit(out, 1, "ship", "light_cruiser");
    out << "}\n";
}

// Air units at their base without orders, for the computer to send.
void WriteAirGroup(std::ostringstream& out, const std::string& name, int base, const char* wing)
{
    out << "air = {\n\tname = \"" << name << "\"\n\tlocation = " << base << "\n";
    WriteSubUnit(out, 1, "wing", wing);
    out << "}\n";
}

void WriteFleet(std::ostringstream& out, const std::string& name, int location, const std::vector<const char*>& ships)
{
    out << "navy = {\n\tname = \"" << name << "\"\n\tlocation = " << location << "\n";
    for (const char* ship : ships)
        WriteSubUnit(out, 1, "ship", ship);
    out << "}\n";
}

void WriteAirMission(std::ostringstream& out, const std::string& name, int base, const char* mission, int target,
                     const char* wing)
{
    out << "air = {\n\tname = \"" << name << "\"\n\tlocation = " << base << "\n";
    out << "\t" << mission << " = { provinces = " << target << " " << ORDER_DATES << " }\n";
    WriteSubUnit(out, 1, "wing", wing);
    out << "}\n";
}

// Paratroopers and the planes that carry them, at an air base by the front:
// one transport wing lifts the two brigades.
void WriteAirborneForces(std::ostringstream& out, const std::string& ordinal, int base)
{
    out << "division = {\n\tname = \"" << ordinal << " Airborne Division\"\n\tlocation = " << base << "\n";
    for (int brigade = 0; brigade < AIRBORNE_BRIGADES; ++brigade)
        WriteSubUnit(out, 1, "regiment", "paratrooper_brigade");
    out << "}\n";
    out << "air = {\n\tname = \"" << ordinal << " Air Transport Group\"\n\tlocation = " << base << "\n";
    for (int wing = 0; wing < AIRBORNE_TRANSPORT_WINGS; ++wing)
        WriteSubUnit(out, 1, "wing", "transport_plane");
    out << "}\n";
}

// The attacker of a war across the sea gathers in its port: two divisions
// without orders, the transports to carry them and the warships to escort
// them, beside the fleet that patrols the enemy's waters; its fighters and
// bombers wait at the port's air base, which may lie beyond their reach of
// the target.
void WriteInvasionForces(std::ostringstream& out, const SWarFront& front, const std::string& ordinal, bool airborne)
{
    WriteDivision(out, ordinal + " Landing Division", front.m_From, 0, 3);
    WriteDivision(out, ordinal + " Follow-up Division", front.m_From, 0, 2);
    WriteFleet(out, ordinal + " Invasion Transport Fleet", front.m_From,
               std::vector<const char*>(INVASION_TRANSPORTS, "transport_ship"));
    WriteFleet(out, ordinal + " Invasion Escort Fleet", front.m_From, {"destroyer", "destroyer", "light_cruiser"});
    WritePatrolFleet(out, ordinal + " Strike Fleet", front.m_AttackerSea, front.m_DefenderSea);
    WriteAirGroup(out, ordinal + " Front Fighter Group", front.m_From, "interceptor");
    WriteAirGroup(out, ordinal + " Front Bomber Group", front.m_From, "tactical_bomber");
    if (airborne)
        WriteAirborneForces(out, ordinal, front.m_From);
}

// The attacker strikes across the border: an assault on the target, which
// the defender holds, a raid on another province, its fighters over the
// target and its bombers at the target's installations. Its airborne forces
// wait at the air base the assault starts from.
void WriteAttackingForces(std::ostringstream& out, const SWarFront& front, const std::string& ordinal, bool airborne)
{
    if (front.m_Overseas)
    {
        WriteInvasionForces(out, front, ordinal, airborne);
        return;
    }
    WriteDivision(out, ordinal + " Assault Division", front.m_From, front.m_Target, 3);
    if (front.m_Raid != 0)
        WriteDivision(out, ordinal + " Raiding Division", front.m_RaidFrom, front.m_Raid, 2);
    if (front.m_AttackerSea != 0)
        WritePatrolFleet(out, ordinal + " Strike Fleet", front.m_AttackerSea, front.m_DefenderSea);
    WriteAirMission(out, ordinal + " Front Fighter Group", front.m_From, "air_superiority", front.m_Target,
                    "interceptor");
    WriteAirMission(out, ordinal + " Front Bomber Group", front.m_From, "installation_strike", front.m_Target,
                    "tactical_bomber");
    if (airborne)
        WriteAirborneForces(out, ordinal, front.m_From);
}

// The defender guards the target, patrols the attacker's waters, keeps
// fighters ready to intercept over the target and strikes the assault's
// starting point. Its airborne forces wait at the air base of its port by
// the front, when it has one that the attack does not strike.
void WriteDefendingForces(std::ostringstream& out, const SWarFront& front, const std::string& ordinal, bool airborne)
{
    if (front.m_Guarded)
        WriteDivision(out, ordinal + " Border Division", front.m_Target, 0, 2);
    if (front.m_DefenderSea != 0)
        WritePatrolFleet(out, ordinal + " Coastal Fleet", front.m_DefenderSea, front.m_AttackerSea);
    WriteAirMission(out, ordinal + " Front Fighter Group", front.m_Target, "air_intercept", front.m_Target,
                    "interceptor");
    // Across the sea the assault's port may lie beyond the bombers' reach.
    if (front.m_Overseas)
        WriteAirGroup(out, ordinal + " Front Bomber Group", front.m_Target, "tactical_bomber");
    else
        WriteAirMission(out, ordinal + " Front Bomber Group", front.m_Target, "ground_attack", front.m_From,
                        "tactical_bomber");
    if (airborne && HasAirborneBase(front))
        WriteAirborneForces(out, ordinal, front.m_DefenderPort);
}

int FindPort(const SWorldMap& map, const SWorldCountry& country)
{
    for (const int id : country.m_Provinces)
        if (map.m_Provinces[static_cast<std::size_t>(id)].m_HasPort)
            return id;
    return 0;
}
} // namespace

bool HasAirborneForces(const SWorldMap& map)
{
    return map.m_Size != EWorldSize::TINY;
}

bool HasAirborneBase(const SWarFront& front)
{
    return front.m_DefenderPort != 0 && front.m_DefenderPort != front.m_Target && front.m_DefenderPort != front.m_Raid;
}

int GetBomberBase(const SWorldCountry& country)
{
    return country.m_Provinces.size() > 1 ? country.m_Provinces[1] : country.m_Capital;
}

std::map<int, int> GetHomeAirWings(const SWorldMap& map, const SWorldCountry& country)
{
    std::map<int, int> wings;
    if (!HasAirborneForces(map) || country.m_Provinces.empty())
        return wings;
    wings[country.m_Capital] += CAPITAL_AIR_WINGS;
    // The carrier's air group, when the carrier lies in the capital's port.
    if (FindPort(map, country) == country.m_Capital)
        ++wings[country.m_Capital];
    wings[GetBomberBase(country)] += BOMBER_BASE_WINGS;
    return wings;
}

int GetFrontAirWings(bool attacker)
{
    // The fighter group and the bomber group of one wing each.
    constexpr int FRONT_GROUP_WINGS = 2;
    return AIRBORNE_TRANSPORT_WINGS + (attacker ? FRONT_GROUP_WINGS : 0);
}

std::vector<int> GetGarrisonedProvinces(const SWorldCountry& country)
{
    std::vector<int> provinces;
    if (country.m_Provinces.empty())
        return provinces;
    for (int index = 0; index < CountDivisions(country); ++index)
        provinces.push_back(country.m_Provinces[static_cast<std::size_t>(index) % country.m_Provinces.size()]);
    std::sort(provinces.begin(), provinces.end());
    provinces.erase(std::unique(provinces.begin(), provinces.end()), provinces.end());
    return provinces;
}

int CountOfficerNeed(const std::string& orderOfBattle)
{
    const std::pair<const char*, const char*> kinds[] = {
        {"regiment = {", REGIMENT_OFFICERS}, {"ship = {", SHIP_OFFICERS}, {"wing = {", WING_OFFICERS}};
    int need = 0;
    for (const auto& [key, officers] : kinds)
        for (std::size_t at = orderOfBattle.find(key); at != std::string::npos; at = orderOfBattle.find(key, at + 1))
            need += std::stoi(officers);
    return need;
}

std::set<int> GetStartLocations(const std::string& orderOfBattle)
{
    constexpr std::string_view KEY = "location = ";
    std::set<int> locations;
    for (std::size_t at = orderOfBattle.find(KEY); at != std::string::npos; at = orderOfBattle.find(KEY, at + 1))
        locations.insert(std::atoi(orderOfBattle.c_str() + at + KEY.size()));
    return locations;
}

std::string GetOrderOfBattlePath(const std::string& tag)
{
    return "history/units/" + tag + "_1936.txt";
}

std::vector<SPlanObjective> GetWarObjectives(const std::vector<SStartWar>& wars, std::size_t position)
{
    std::vector<SPlanObjective> objectives;
    for (const SStartWar& war : wars)
        if (war.m_Attacker == position)
            AddObjective(objectives, war.m_Front.m_Target, ASSAULT_PRIORITY);
    for (const SStartWar& war : wars)
        if (war.m_Attacker == position)
            AddObjective(objectives, war.m_Front.m_Raid, RAID_PRIORITY);
    for (const SStartWar& war : wars)
        if (war.m_Defender == position)
        {
            AddObjective(objectives, war.m_Front.m_Target, DEFENCE_PRIORITY);
            AddObjective(objectives, war.m_Front.m_Raid, DEFENCE_PRIORITY);
        }
    return objectives;
}

std::string BuildOrderOfBattle(const SWorldMap& map, const SWorldCountry& country,
                               const std::vector<SPlanObjective>& warObjectives)
{
    if (country.m_Provinces.empty())
        return std::string();
    std::ostringstream out;
    for (const SFormation& formation : BuildLandForces(country, warObjectives))
        WriteFormation(out, formation, 0);
    if (const int port = FindPort(map, country); port != 0)
    {
        out << "navy = {\n\tname = \"1st Fleet\"\n\tlocation = " << port << "\n";
        WriteSubUnit(out, 1, "ship", "destroyer");
        WriteSubUnit(out, 1, "ship", "light_cruiser");
        out << "}\n";
    }
    // Beyond the tiny world, a port also holds a transport with a division
    // aboard and a carrier with its air group.
    if (const int port = FindPort(map, country); port != 0 && map.m_Size != EWorldSize::TINY)
    {
        // Two transport ships: beside the marines aboard, room for any
        // division of the country.
        out << "navy = {\n\tname = \"1st Transport Fleet\"\n\tlocation = " << port << "\n";
        WriteSubUnit(out, 1, "ship", "transport_ship");
        WriteSubUnit(out, 1, "ship", "transport_ship");
        out << "\tdivision = {\n\t\tname = \"1st Marine Division\"\n\t\tlocation = " << port << "\n";
        WriteSubUnit(out, 2, "regiment", "infantry_brigade");
        WriteSubUnit(out, 2, "regiment", "infantry_brigade");
        out << "\t}\n}\n";
        out << "navy = {\n\tname = \"1st Carrier Fleet\"\n\tlocation = " << port << "\n";
        out << "\tship = {\n\t\ttype = carrier\n";
        out << "\t\tair = {\n\t\t\tname = \"1st Carrier Air Group\"\n\t\t\tlocation = " << port << "\n";
        WriteSubUnit(out, 3, "wing", "cag");
        out << "\t\t}\n\t}\n";
        WriteSubUnit(out, 1, "ship", "destroyer");
        out << "}\n";
        // Every other class of warship sails too: the capital ships and
        // screens the fleets above lack, and submarines to raid convoys.
        WriteFleet(out, "1st Battle Fleet", port,
                   {"battleship", "battlecruiser", "heavy_cruiser", "escort_ship", "coastal_monitor"});
        WriteFleet(out, "1st Submarine Flotilla", port, {"submarine", "submarine"});
    }
    out << "air = {\n\tname = \"1st Air Group\"\n\tlocation = " << country.m_Capital << "\n";
    WriteSubUnit(out, 1, "wing", "interceptor");
    out << "}\n";
    // Bombers beside the fighters at the capital's air base, so that every
    // world can fly strike missions.
    out << "air = {\n\tname = \"1st Bomber Group\"\n\tlocation = " << country.m_Capital << "\n";
    WriteSubUnit(out, 1, "wing", "tactical_bomber");
    out << "}\n";
    // A brigade production finished, waiting to be placed.
    out << "unit_deployment = {\n\tdivision = {\n\t\tname = \"1st Reserve Brigade\"\n";
    WriteSubUnit(out, 2, "regiment", "infantry_brigade");
    out << "\t}\n}\n";
    // Transport planes at the capital, for supply flights and drops.
    out << "air = {\n\tname = \"1st Transport Group\"\n\tlocation = " << country.m_Capital << "\n";
    WriteSubUnit(out, 1, "wing", "transport_plane");
    out << "}\n";
    // Beyond the tiny world close support, naval and strategic bombers
    // wait at a base of their own, so that the capital keeps room for the
    // forces of the fronts that start there.
    if (map.m_Size != EWorldSize::TINY)
    {
        const int base = GetBomberBase(country);
        WriteAirGroup(out, "1st Close Support Group", base, "cas");
        WriteAirGroup(out, "1st Naval Bomber Group", base, "naval_bomber");
        WriteAirGroup(out, "1st Strategic Bomber Group", base, "strategic_bomber");
    }
    return out.str();
}

std::string BuildWarForces(const std::vector<SStartWar>& wars, std::size_t position, bool airborne)
{
    std::ostringstream out;
    int fought = 0;
    for (const SStartWar& war : wars)
    {
        if (war.m_Attacker == position)
            WriteAttackingForces(out, war.m_Front, Ordinal(++fought), airborne);
        else if (war.m_Defender == position)
            WriteDefendingForces(out, war.m_Front, Ordinal(++fought), airborne);
    }
    return out.str();
}

std::vector<SGeneratedFile> BuildOrderOfBattleFiles(const SWorldMap& map, const std::vector<SWorldCountry>& countries,
                                                    const std::vector<SStartWar>& wars)
{
    std::vector<SGeneratedFile> files;
    for (std::size_t position = 0; position < countries.size(); ++position)
    {
        const SWorldCountry& country = countries[position];
        std::string text = BuildOrderOfBattle(map, country, GetWarObjectives(wars, position));
        if (!text.empty())
            text += BuildWarForces(wars, position, HasAirborneForces(map));
        if (!text.empty())
            files.push_back({GetOrderOfBattlePath(country.m_Tag), std::vector<std::uint8_t>(text.begin(), text.end())});
    }
    return files;
}
