// The wars of the start date and their fronts.

#include "worldgen/start_wars.h"

#include "worldgen/order_of_battle_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace
{
constexpr std::size_t COUNTRIES_PER_WAR = 10;
constexpr std::size_t MIN_WARS = 2;
constexpr std::size_t BLOC_WARS = 2;
constexpr std::size_t ALLIES_PER_SIDE = 2;
// Blocs form only in worlds with this many countries with land.
constexpr std::size_t BLOC_WORLD_COUNTRIES = 20;
constexpr int FORT_LEVELS = 6;

bool IsLand(const SWorldMap& map, int id)
{
    const SWorldProvince& province = map.m_Provinces[static_cast<std::size_t>(id)];
    return id != 0 && !province.m_Sea && !province.m_Lake;
}

// The land provinces an army can step to from each land province: the
// neighbours in the image but those behind an impassable crossing, and the
// far shores of the straits.
std::map<int, std::set<int>> BuildLandSteps(const SWorldMap& map)
{
    std::set<std::pair<int, int>> blocked;
    std::map<int, std::set<int>> steps;
    for (const SWorldCrossing& crossing : map.m_Crossings)
    {
        if (crossing.m_From <= 0 || crossing.m_To <= 0 || crossing.m_From >= map.GetMaxProvinces() ||
            crossing.m_To >= map.GetMaxProvinces())
            continue;
        const std::string type = crossing.m_Type;
        if (type == "impassable")
        {
            blocked.insert({crossing.m_From, crossing.m_To});
            blocked.insert({crossing.m_To, crossing.m_From});
        }
        else if (type == "sea" && IsLand(map, crossing.m_From) && IsLand(map, crossing.m_To))
        {
            steps[crossing.m_From].insert(crossing.m_To);
            steps[crossing.m_To].insert(crossing.m_From);
        }
    }
    for (const SWorldProvince& province : map.m_Provinces)
    {
        if (!IsLand(map, province.m_Id))
            continue;
        for (const int neighbour : province.m_Neighbours)
            if (IsLand(map, neighbour) && blocked.count({province.m_Id, neighbour}) == 0)
                steps[province.m_Id].insert(neighbour);
    }
    return steps;
}

std::map<int, std::size_t> BuildOwners(const std::vector<SWorldCountry>& countries)
{
    std::map<int, std::size_t> owners;
    for (std::size_t n = 0; n < countries.size(); ++n)
        for (const int id : countries[n].m_Provinces)
            owners[id] = n;
    return owners;
}

// The (attacker province, defender province) pairs of the border, in
// ascending order.
std::vector<std::pair<int, int>> BorderPairs(const std::map<int, std::set<int>>& steps,
                                             const std::map<int, std::size_t>& owners, const SWorldCountry& attacker,
                                             std::size_t defender)
{
    std::vector<std::pair<int, int>> pairs;
    for (const int from : attacker.m_Provinces)
    {
        const auto found = steps.find(from);
        if (found == steps.end())
            continue;
        for (const int to : found->second)
        {
            const auto owner = owners.find(to);
            if (owner != owners.end() && owner->second == defender)
                pairs.emplace_back(from, to);
        }
    }
    return pairs;
}

int Distance(const SWorldMap& map, int a, int b)
{
    const SWorldProvince& first = map.m_Provinces[static_cast<std::size_t>(a)];
    const SWorldProvince& second = map.m_Provinces[static_cast<std::size_t>(b)];
    // The map wraps east to west.
    const int dx = std::abs(first.m_UnitX - second.m_UnitX);
    return std::min(dx, map.m_Width - dx) + std::abs(first.m_UnitY - second.m_UnitY);
}

// The country's port nearest to the province (the lower id among equals); 0
// for a country without one.
int NearestPort(const SWorldMap& map, const SWorldCountry& country, int province)
{
    int best = 0;
    for (const int id : country.m_Provinces)
    {
        const SWorldProvince& port = map.m_Provinces[static_cast<std::size_t>(id)];
        if (port.m_HasPort && port.m_PortSea != 0 &&
            (best == 0 || Distance(map, id, province) < Distance(map, best, province)))
            best = id;
    }
    return best;
}

// The raid goes for the first border province that is neither the
// defender's capital nor garrisoned by its divisions, so that it is taken;
// the target is the first other one that is not the capital (the capital
// when no other is left).
SWarFront PlanFront(const SWorldMap& map, const std::vector<std::pair<int, int>>& border,
                    const SWorldCountry& attacker, const SWorldCountry& defender)
{
    SWarFront front;
    const std::vector<int> garrisons = GetGarrisonedProvinces(defender);
    for (const auto& [from, to] : border)
        if (to != defender.m_Capital && std::find(garrisons.begin(), garrisons.end(), to) == garrisons.end())
        {
            front.m_RaidFrom = from;
            front.m_Raid = to;
            break;
        }
    for (const auto& [from, to] : border)
        if (to != defender.m_Capital && to != front.m_Raid)
        {
            front.m_From = from;
            front.m_Target = to;
            break;
        }
    if (front.m_Target == 0)
        for (const auto& [from, to] : border)
            if (to != front.m_Raid)
            {
                front.m_From = from;
                front.m_Target = to;
                break;
            }
    if (front.m_Target == 0)
    {
        // The raid's province is the whole border: the assault takes it on.
        front.m_From = front.m_RaidFrom;
        front.m_Target = front.m_Raid;
        front.m_RaidFrom = front.m_Raid = 0;
    }
    front.m_Guarded = std::find(garrisons.begin(), garrisons.end(), front.m_Target) == garrisons.end();
    front.m_AttackerPort = NearestPort(map, attacker, front.m_From);
    front.m_DefenderPort = NearestPort(map, defender, front.m_Target);
    if (front.m_AttackerPort != 0 && front.m_DefenderPort != 0)
    {
        front.m_AttackerSea = map.m_Provinces[static_cast<std::size_t>(front.m_AttackerPort)].m_PortSea;
        front.m_DefenderSea = map.m_Provinces[static_cast<std::size_t>(front.m_DefenderPort)].m_PortSea;
    }
    else
        front.m_AttackerPort = front.m_DefenderPort = 0;
    return front;
}

// The sides of a war: the leader and its allies.
std::vector<std::size_t> Side(std::size_t leader, const std::vector<std::size_t>& allies)
{
    std::vector<std::size_t> side{leader};
    side.insert(side.end(), allies.begin(), allies.end());
    return side;
}

bool Contains(const std::vector<std::size_t>& side, std::size_t country)
{
    return std::find(side.begin(), side.end(), country) != side.end();
}

// The countries with land, rebels aside: positions in the list.
std::vector<std::size_t> FindLanded(const std::vector<SWorldCountry>& countries)
{
    std::vector<std::size_t> landed;
    for (std::size_t n = 0; n < countries.size(); ++n)
        if (countries[n].m_Tag != "REB" && !countries[n].m_Provinces.empty())
            landed.push_back(n);
    return landed;
}

// Whether the two countries fight side by side in one of the wars.
bool AreOnOneSide(const std::vector<SStartWar>& wars, std::size_t first, std::size_t second)
{
    return std::any_of(wars.begin(), wars.end(), [&](const SStartWar& war) {
        for (const std::vector<std::size_t>& side :
             {Side(war.m_Attacker, war.m_AttackerAllies), Side(war.m_Defender, war.m_DefenderAllies)})
            if (Contains(side, first) && Contains(side, second))
                return true;
        return false;
    });
}

// The first country not fighting yet, in list order, that borders one of
// the enemies; the list's size when none does.
std::size_t FindAlly(const std::vector<std::size_t>& landed, const std::set<std::size_t>& fighting,
                     const std::map<int, std::set<int>>& steps, const std::map<int, std::size_t>& owners,
                     const std::vector<SWorldCountry>& countries, const std::vector<std::size_t>& enemies)
{
    for (const std::size_t candidate : landed)
        if (fighting.count(candidate) == 0 &&
            std::any_of(enemies.begin(), enemies.end(), [&](std::size_t enemy) {
                return !BorderPairs(steps, owners, countries[candidate], enemy).empty();
            }))
            return candidate;
    return countries.size();
}

// The sides take allies in turns, up to ALLIES_PER_SIDE each, every ally
// bordering a country of the other side as it stands.
void GatherBlocs(SStartWar& war, const std::vector<std::size_t>& landed, std::set<std::size_t>& fighting,
                 const std::map<int, std::set<int>>& steps, const std::map<int, std::size_t>& owners,
                 const std::vector<SWorldCountry>& countries)
{
    for (std::size_t round = 0; round < ALLIES_PER_SIDE; ++round)
        for (const bool attackers : {true, false})
        {
            const std::vector<std::size_t> enemies =
                attackers ? Side(war.m_Defender, war.m_DefenderAllies) : Side(war.m_Attacker, war.m_AttackerAllies);
            const std::size_t ally = FindAlly(landed, fighting, steps, owners, countries, enemies);
            if (ally == countries.size())
                continue;
            (attackers ? war.m_AttackerAllies : war.m_DefenderAllies).push_back(ally);
            fighting.insert(ally);
        }
}

bool CrossesStrait(const SWorldMap& map, const std::vector<std::pair<int, int>>& border)
{
    for (const SWorldCrossing& crossing : map.m_Crossings)
        if (std::string(crossing.m_Type) == "sea")
            for (const auto& [from, to] : border)
                if ((crossing.m_From == from && crossing.m_To == to) || (crossing.m_From == to && crossing.m_To == from))
                    return true;
    return false;
}

std::vector<SStartWar> PairWars(const std::vector<std::size_t>& landed, const SWorldMap& map,
                                const std::map<int, std::set<int>>& steps, const std::map<int, std::size_t>& owners,
                                const std::vector<SWorldCountry>& countries)
{
    const std::size_t wanted = std::max(MIN_WARS, landed.size() / COUNTRIES_PER_WAR);
    std::vector<SStartWar> wars;
    std::set<std::size_t> fighting;
    // The first pass takes only countries at peace, the second any pair. An
    // attacker takes a defender across a strait first, so that fronts cross
    // the sea where the map allows.
    for (const bool onlyAtPeace : {true, false})
        for (const std::size_t attacker : landed)
            for (const bool acrossStrait : {true, false})
                for (const std::size_t defender : landed)
                {
                    if (wars.size() == wanted)
                        return wars;
                    if (attacker == defender || AreAtWar(wars, attacker, defender) ||
                        AreOnOneSide(wars, attacker, defender) ||
                        (onlyAtPeace && (fighting.count(attacker) != 0 || fighting.count(defender) != 0)))
                        continue;
                    const std::vector<std::pair<int, int>> border =
                        BorderPairs(steps, owners, countries[attacker], defender);
                    if (border.empty() || (acrossStrait && !CrossesStrait(map, border)))
                        continue;
                    SStartWar war;
                    war.m_Attacker = attacker;
                    war.m_Defender = defender;
                    war.m_Front = PlanFront(map, border, countries[attacker], countries[defender]);
                    wars.push_back(std::move(war));
                    fighting.insert(attacker);
                    fighting.insert(defender);
                    // Blocs form before later wars take their neighbours.
                    if (wars.size() <= BLOC_WARS && landed.size() >= BLOC_WORLD_COUNTRIES)
                        GatherBlocs(wars.back(), landed, fighting, steps, owners, countries);
                }
    return wars;
}

// Numbers the land masses by flooding the land steps from each land
// province in ascending id order; a province without a step is a mass alone.
std::map<int, int> NumberLandMasses(const SWorldMap& map, const std::map<int, std::set<int>>& steps)
{
    std::map<int, int> masses;
    int next = 0;
    for (const SWorldProvince& province : map.m_Provinces)
    {
        const int start = province.m_Id;
        if (!IsLand(map, start) || masses.count(start) != 0)
            continue;
        std::vector<int> stack{start};
        masses[start] = next;
        while (!stack.empty())
        {
            const int current = stack.back();
            stack.pop_back();
            const auto found = steps.find(current);
            if (found == steps.end())
                continue;
            for (const int step : found->second)
                if (masses.emplace(step, next).second)
                    stack.push_back(step);
        }
        ++next;
    }
    return masses;
}

// The front across the sea: from the attacker's port nearest the
// defender's, to the defender's port nearest its capital. Empty (no
// target) when either side has no port.
SWarFront PlanOverseasFront(const SWorldMap& map, const SWorldCountry& attacker, const SWorldCountry& defender)
{
    SWarFront front;
    front.m_Overseas = true;
    const int target = NearestPort(map, defender, defender.m_Capital);
    const int from = target != 0 ? NearestPort(map, attacker, target) : 0;
    if (from == 0)
        return front;
    front.m_From = front.m_AttackerPort = from;
    front.m_Target = front.m_DefenderPort = target;
    front.m_AttackerSea = map.m_Provinces[static_cast<std::size_t>(from)].m_PortSea;
    front.m_DefenderSea = map.m_Provinces[static_cast<std::size_t>(target)].m_PortSea;
    const std::vector<int> garrisons = GetGarrisonedProvinces(defender);
    front.m_Guarded = std::find(garrisons.begin(), garrisons.end(), target) == garrisons.end();
    return front;
}

// Whether no province of the attacker lies on the land mass of the
// defender's capital.
bool IsCapitalOverseas(const std::map<int, int>& masses, const SWorldCountry& attacker, const SWorldCountry& defender)
{
    const auto capital = masses.find(defender.m_Capital);
    if (capital == masses.end())
        return false;
    return std::none_of(attacker.m_Provinces.begin(), attacker.m_Provinces.end(), [&](int id) {
        const auto mass = masses.find(id);
        return mass != masses.end() && mass->second == capital->second;
    });
}

void AddOverseasWars(const SWorldMap& map, const std::vector<std::size_t>& landed,
                     const std::map<int, std::set<int>>& steps, const std::vector<SWorldCountry>& countries,
                     std::vector<SStartWar>& wars)
{
    const std::size_t wanted = GetOverseasWarCount(map.m_Size);
    if (wanted == 0)
        return;
    const std::map<int, int> masses = NumberLandMasses(map, steps);
    std::size_t added = 0;
    for (const std::size_t attacker : landed)
        for (const std::size_t defender : landed)
        {
            if (added == wanted)
                return;
            if (attacker == defender || AreAtWar(wars, attacker, defender) ||
                AreOnOneSide(wars, attacker, defender) ||
                !IsCapitalOverseas(masses, countries[attacker], countries[defender]))
                continue;
            SStartWar war;
            war.m_Attacker = attacker;
            war.m_Defender = defender;
            war.m_Front = PlanOverseasFront(map, countries[attacker], countries[defender]);
            if (war.m_Front.m_Target == 0)
                continue;
            wars.push_back(std::move(war));
            ++added;
            break;
        }
}

// A level from 0 to 5 that depends on the province alone.
int FortLevel(int id)
{
    std::uint32_t value = static_cast<std::uint32_t>(id) * 2654435761u;
    value ^= value >> 16;
    return static_cast<int>(value % FORT_LEVELS);
}
} // namespace

std::vector<SStartWar> PlanStartWars(const SWorldMap& map, const std::vector<SWorldCountry>& countries)
{
    const std::vector<std::size_t> landed = FindLanded(countries);
    const std::map<int, std::set<int>> steps = BuildLandSteps(map);
    const std::map<int, std::size_t> owners = BuildOwners(countries);
    std::vector<SStartWar> wars = PairWars(landed, map, steps, owners, countries);
    AddOverseasWars(map, landed, steps, countries, wars);
    return wars;
}

std::size_t GetOverseasWarCount(EWorldSize size)
{
    switch (size)
    {
    case EWorldSize::ISLANDS: return 1;
    case EWorldSize::LARGE: return 3;
    default: return 0;
    }
}

std::map<int, int> FindLandMasses(const SWorldMap& map)
{
    return NumberLandMasses(map, BuildLandSteps(map));
}

bool AreAtWar(const std::vector<SStartWar>& wars, std::size_t first, std::size_t second)
{
    return std::any_of(wars.begin(), wars.end(), [&](const SStartWar& war) {
        const std::vector<std::size_t> attackers = Side(war.m_Attacker, war.m_AttackerAllies);
        const std::vector<std::size_t> defenders = Side(war.m_Defender, war.m_DefenderAllies);
        return (Contains(attackers, first) && Contains(defenders, second)) ||
               (Contains(attackers, second) && Contains(defenders, first));
    });
}

std::map<int, int> PlanFrontForts(const SWorldMap& map, const std::vector<SWorldCountry>& countries,
                                  const std::vector<SStartWar>& wars)
{
    std::map<int, int> forts;
    if (FindLanded(countries).size() < BLOC_WORLD_COUNTRIES)
        return forts;
    const std::map<int, std::set<int>> steps = BuildLandSteps(map);
    const std::map<int, std::size_t> owners = BuildOwners(countries);
    std::set<int> opened;
    for (const SStartWar& war : wars)
        for (const int id : {war.m_Front.m_From, war.m_Front.m_Target, war.m_Front.m_RaidFrom, war.m_Front.m_Raid})
            opened.insert(id);
    for (const SStartWar& war : wars)
    {
        const std::vector<std::size_t> attackers = Side(war.m_Attacker, war.m_AttackerAllies);
        const std::vector<std::size_t> defenders = Side(war.m_Defender, war.m_DefenderAllies);
        for (const std::size_t attacker : attackers)
            for (const std::size_t defender : defenders)
                for (const auto& [from, to] : BorderPairs(steps, owners, countries[attacker], defender))
                    for (const int id : {from, to})
                        if (opened.count(id) == 0 && FortLevel(id) > 0)
                            forts[id] = FortLevel(id);
    }
    return forts;
}
