// The order-of-battle files of the sample world.

#include "worldgen/order_of_battle_writer.h"

#include <algorithm>
#include <cstddef>
#include <sstream>

namespace
{
constexpr int DIVISIONS_PER_CORPS = 3;
constexpr int CORPS_PER_ARMY = 3;
constexpr int ARMIES_PER_GROUP = 5;
constexpr int PROVINCES_PER_DIVISION = 3;
// A top headquarters' plan covers at most this many of its country's provinces.
constexpr std::size_t PLAN_AREA_PROVINCES = 8;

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

void WriteSubUnit(std::ostringstream& out, int depth, const char* key, const char* type)
{
    out << Indent(depth) << key << " = { type = " << type << " }\n";
}

// A formation of the level keyword, with the blocks of its members inside.
struct SFormation
{
    std::string m_Keyword;
    std::string m_Name;
    int m_Location = 0;
    std::vector<SFormation> m_Children;
    int m_Regiments = 0;
    // A plan in force over these provinces, defending the objective; none
    // when empty.
    std::vector<int> m_PlanArea;
    int m_PlanObjective = 0;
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
    out << Indent(depth + 1) << "objective = { province = " << formation.m_PlanObjective
        << " priority = 10 hold = yes }\n";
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
    for (int regiment = 0; regiment < formation.m_Regiments; ++regiment)
        WriteSubUnit(out, depth + 1, "regiment", regiment == 2 ? "artillery_brigade" : "infantry_brigade");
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

std::vector<SFormation> BuildLandForces(const SWorldCountry& country)
{
    const int count = std::max(2, static_cast<int>(country.m_Provinces.size()) / PROVINCES_PER_DIVISION);
    std::vector<SFormation> divisions;
    for (int index = 0; index < count; ++index)
    {
        SFormation division;
        division.m_Keyword = "division";
        division.m_Name = Ordinal(index + 1) + " Infantry Division";
        division.m_Location = country.m_Provinces[static_cast<std::size_t>(index) % country.m_Provinces.size()];
        division.m_Regiments = index % 3 == 2 ? 3 : 2;
        divisions.push_back(std::move(division));
    }
    std::vector<SFormation> top = Group(std::move(divisions), DIVISIONS_PER_CORPS, "corps", "Corps", country.m_Capital);
    if (top.size() > 1)
        top = Group(std::move(top), CORPS_PER_ARMY, "army", "Army", country.m_Capital);
    if (top.size() > 1)
        top = Group(std::move(top), ARMIES_PER_GROUP, "armygroup", "Army Group", country.m_Capital);
    const std::size_t areaSize = std::min(country.m_Provinces.size(), PLAN_AREA_PROVINCES);
    for (SFormation& formation : top)
    {
        formation.m_PlanArea.assign(country.m_Provinces.begin(),
                                    country.m_Provinces.begin() + static_cast<std::ptrdiff_t>(areaSize));
        formation.m_PlanObjective = country.m_Capital;
    }
    return top;
}

int FindPort(const SWorldMap& map, const SWorldCountry& country)
{
    for (const int id : country.m_Provinces)
        if (map.m_Provinces[static_cast<std::size_t>(id)].m_HasPort)
            return id;
    return 0;
}
} // namespace

std::string GetOrderOfBattlePath(const std::string& tag)
{
    return "history/units/" + tag + "_1936.txt";
}

std::string BuildOrderOfBattle(const SWorldMap& map, const SWorldCountry& country)
{
    if (country.m_Provinces.empty())
        return std::string();
    std::ostringstream out;
    for (const SFormation& formation : BuildLandForces(country))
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
        out << "navy = {\n\tname = \"1st Transport Fleet\"\n\tlocation = " << port << "\n";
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
    }
    out << "air = {\n\tname = \"1st Air Group\"\n\tlocation = " << country.m_Capital << "\n";
    WriteSubUnit(out, 1, "wing", "interceptor");
    out << "}\n";
    // Bombers beside the fighters at the capital's air base, so that every
    // world can fly strike missions.
    out << "air = {\n\tname = \"1st Bomber Group\"\n\tlocation = " << country.m_Capital << "\n";
    WriteSubUnit(out, 1, "wing", "tactical_bomber");
    out << "}\n";
    // Transport planes at the capital, for supply flights and drops.
    out << "air = {\n\tname = \"1st Transport Group\"\n\tlocation = " << country.m_Capital << "\n";
    WriteSubUnit(out, 1, "wing", "transport_plane");
    out << "}\n";
    return out.str();
}

std::vector<SGeneratedFile> BuildOrderOfBattleFiles(const SWorldMap& map, const std::vector<SWorldCountry>& countries)
{
    std::vector<SGeneratedFile> files;
    for (const SWorldCountry& country : countries)
    {
        const std::string text = BuildOrderOfBattle(map, country);
        if (!text.empty())
            files.push_back({GetOrderOfBattlePath(country.m_Tag), std::vector<std::uint8_t>(text.begin(), text.end())});
    }
    return files;
}
