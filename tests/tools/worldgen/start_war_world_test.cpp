// The wars of the start date: their fronts lie on the borders of the
// countries that fight them, the world at peace differs from the world at
// war in its history files alone (so both share the map and its caches),
// and a new game of the world at war starts with the wars running, their
// sides at war and their forces in place under orders (beyond the tiny
// world, airborne divisions ready to board their planes at air bases with
// room for every wing, and the officers their forces need), without an
// error line.

#include "loaded_world_fixture.h"

#include "country/country.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "gamestate/history_database.h"
#include "map/province.h"
#include "map/province_building.h"
#include "orders/objective.h"
#include "orders/order.h"
#include "orders/unit_plan.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "worldgen/country_writer.h"
#include "worldgen/order_of_battle_writer.h"
#include "worldgen/start_wars.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
// A step an army can take: neighbours in the image not split by an
// impassable crossing, or the two shores of a strait.
bool IsLandStep(const SWorldMap& map, int from, int to)
{
    for (const SWorldCrossing& crossing : map.m_Crossings)
    {
        const bool pair = (crossing.m_From == from && crossing.m_To == to) ||
                          (crossing.m_From == to && crossing.m_To == from);
        if (pair)
            return std::string(crossing.m_Type) != "impassable";
    }
    const std::vector<int>& neighbours = map.m_Provinces[static_cast<std::size_t>(from)].m_Neighbours;
    return std::find(neighbours.begin(), neighbours.end(), to) != neighbours.end();
}

bool Holds(const SWorldCountry& country, int province)
{
    return std::find(country.m_Provinces.begin(), country.m_Provinces.end(), province) != country.m_Provinces.end();
}

std::string Text(const SGeneratedFile& file)
{
    return std::string(file.m_Bytes.begin(), file.m_Bytes.end());
}

bool IsHistory(const SGeneratedFile& file)
{
    return file.m_Path.rfind("history/", 0) == 0;
}

// The (first, second) tag pairs of the agreement blocks of a key.
std::vector<std::pair<std::string, std::string>> Agreements(const std::string& text, const std::string& key)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t at = text.find(key + " = {"); at != std::string::npos; at = text.find(key + " = {", at + 1))
    {
        const std::size_t first = text.find("first = \"", at) + 9;
        const std::size_t second = text.find("second = \"", at) + 10;
        pairs.emplace_back(text.substr(first, 3), text.substr(second, 3));
    }
    return pairs;
}
} // namespace

TEST(StartWars, FrontsLieOnTheBordersOfTheirCountries)
{
    for (const EWorldSize size : {EWorldSize::TINY, EWorldSize::DEFAULT})
    {
        const SWorldMap& map = GetGeneratedWorld(size).GetMap();
        const std::vector<SWorldCountry> countries = GenerateWorldCountries(map);
        const std::vector<SStartWar> wars = PlanStartWars(map, countries);
        ASSERT_GE(wars.size(), 2u) << GetWorldSizeName(size);
        for (std::size_t n = 0; n < wars.size(); ++n)
        {
            const SStartWar& war = wars[n];
            const SWorldCountry& attacker = countries[war.m_Attacker];
            const SWorldCountry& defender = countries[war.m_Defender];
            const std::string name = std::string(GetWorldSizeName(size)) + " " + attacker.m_Tag + "-" + defender.m_Tag;
            EXPECT_NE(attacker.m_Tag, defender.m_Tag) << name;
            EXPECT_NE(attacker.m_Tag, "REB") << name;
            EXPECT_NE(defender.m_Tag, "REB") << name;
            for (std::size_t earlier = 0; earlier < n; ++earlier)
                EXPECT_FALSE(AreAtWar({wars[earlier]}, war.m_Attacker, war.m_Defender)) << name << " twice";

            const SWarFront& front = war.m_Front;
            EXPECT_TRUE(Holds(attacker, front.m_From)) << name;
            EXPECT_TRUE(Holds(defender, front.m_Target)) << name;
            EXPECT_TRUE(IsLandStep(map, front.m_From, front.m_Target)) << name;
            const std::vector<int> garrisons = GetGarrisonedProvinces(defender);
            const bool garrisoned = std::find(garrisons.begin(), garrisons.end(), front.m_Target) != garrisons.end();
            EXPECT_NE(front.m_Guarded, garrisoned) << name;
            if (front.m_Raid != 0)
            {
                EXPECT_TRUE(Holds(attacker, front.m_RaidFrom)) << name;
                EXPECT_TRUE(Holds(defender, front.m_Raid)) << name;
                EXPECT_TRUE(IsLandStep(map, front.m_RaidFrom, front.m_Raid)) << name;
                EXPECT_NE(front.m_Raid, front.m_Target) << name;
                EXPECT_NE(front.m_Raid, defender.m_Capital) << name;
                EXPECT_EQ(std::count(garrisons.begin(), garrisons.end(), front.m_Raid), 0) << name;
            }
            // Both fleets sail, or neither.
            EXPECT_EQ(front.m_AttackerPort == 0, front.m_DefenderPort == 0) << name;
            if (front.m_AttackerPort != 0)
            {
                EXPECT_TRUE(Holds(attacker, front.m_AttackerPort)) << name;
                EXPECT_TRUE(Holds(defender, front.m_DefenderPort)) << name;
                const auto seaOf = [&map](int port) { return map.m_Provinces[static_cast<std::size_t>(port)].m_PortSea; };
                EXPECT_EQ(front.m_AttackerSea, seaOf(front.m_AttackerPort)) << name;
                EXPECT_EQ(front.m_DefenderSea, seaOf(front.m_DefenderPort)) << name;
            }
        }
    }
}

// The sides of a war: its leader first, then the allies in joining order.
std::vector<std::size_t> Side(std::size_t leader, const std::vector<std::size_t>& allies)
{
    std::vector<std::size_t> side{leader};
    side.insert(side.end(), allies.begin(), allies.end());
    return side;
}

bool BordersByLand(const SWorldMap& map, const SWorldCountry& country, const SWorldCountry& other)
{
    for (const int from : country.m_Provinces)
        for (const int to : map.m_Provinces[static_cast<std::size_t>(from)].m_Neighbours)
            if (Holds(other, to) && IsLandStep(map, from, to))
                return true;
    return false;
}

// The crossing's type between two neighbours; empty for a plain border.
std::string CrossingType(const SWorldMap& map, int from, int to)
{
    for (const SWorldCrossing& crossing : map.m_Crossings)
        if ((crossing.m_From == from && crossing.m_To == to) || (crossing.m_From == to && crossing.m_To == from))
            return crossing.m_Type;
    return "";
}

// The default world's first two wars are fought between blocs: allies join
// both sides, each bordering the other side by land, no country on both
// sides; forts of levels 1 to 5 stand on the fronts between the sides, never
// where the opening assaults start or strike; and the fronts cross rivers.
TEST(StartWars, BlocsFightAlongFortifiedFronts)
{
    const SWorldMap& map = GetGeneratedWorld(EWorldSize::DEFAULT).GetMap();
    const std::vector<SWorldCountry> countries = GenerateWorldCountries(map);
    const std::vector<SStartWar> wars = PlanStartWars(map, countries);
    ASSERT_GE(wars.size(), 2u);
    std::set<int> fronts;
    std::set<std::string> crossings;
    for (std::size_t n = 0; n < 2; ++n)
    {
        const SStartWar& war = wars[n];
        EXPECT_FALSE(war.m_AttackerAllies.empty()) << n;
        EXPECT_FALSE(war.m_DefenderAllies.empty()) << n;
        const std::vector<std::size_t> attackers = Side(war.m_Attacker, war.m_AttackerAllies);
        const std::vector<std::size_t> defenders = Side(war.m_Defender, war.m_DefenderAllies);
        for (const std::size_t attacker : attackers)
            EXPECT_EQ(std::count(defenders.begin(), defenders.end(), attacker), 0) << countries[attacker].m_Tag;
        const auto bordersASide = [&](std::size_t ally, const std::vector<std::size_t>& enemies) {
            return std::any_of(enemies.begin(), enemies.end(), [&](std::size_t enemy) {
                return BordersByLand(map, countries[ally], countries[enemy]);
            });
        };
        for (const std::size_t ally : war.m_AttackerAllies)
            EXPECT_TRUE(bordersASide(ally, defenders)) << countries[ally].m_Tag;
        for (const std::size_t ally : war.m_DefenderAllies)
            EXPECT_TRUE(bordersASide(ally, attackers)) << countries[ally].m_Tag;
        for (const std::size_t attacker : attackers)
            for (const std::size_t defender : defenders)
                for (const int from : countries[attacker].m_Provinces)
                    for (const int to : map.m_Provinces[static_cast<std::size_t>(from)].m_Neighbours)
                        if (Holds(countries[defender], to) && IsLandStep(map, from, to))
                        {
                            fronts.insert(from);
                            fronts.insert(to);
                            crossings.insert(CrossingType(map, from, to));
                        }
    }
    EXPECT_EQ(crossings.count("river"), 1u);

    const std::map<int, int> forts = PlanFrontForts(map, countries, wars);
    EXPECT_FALSE(forts.empty());
    std::set<int> levels;
    for (const auto& [id, level] : forts)
    {
        levels.insert(level);
        EXPECT_GE(level, 1) << id;
        EXPECT_LE(level, 5) << id;
        bool onAFront = fronts.count(id) != 0;
        for (const SStartWar& war : wars)
        {
            for (const int opened : {war.m_Front.m_From, war.m_Front.m_Target, war.m_Front.m_RaidFrom})
                EXPECT_NE(id, opened);
            if (war.m_Front.m_Raid != 0)
                EXPECT_NE(id, war.m_Front.m_Raid);
            onAFront = onAFront || Holds(countries[war.m_Attacker], id) || Holds(countries[war.m_Defender], id);
        }
        EXPECT_TRUE(onAFront) << id;
    }
    EXPECT_GE(levels.size(), 3u);
}

// Where a strait joins two countries at peace, one attacks the other across
// it: the large world has a front across the sea.
TEST(StartWars, AFrontCrossesAStrait)
{
    const SWorldMap& map = GetGeneratedWorld(EWorldSize::LARGE).GetMap();
    const std::vector<SWorldCountry> countries = GenerateWorldCountries(map);
    bool crossed = false;
    for (const SStartWar& war : PlanStartWars(map, countries))
        for (const SWorldCrossing& crossing : map.m_Crossings)
        {
            const SWorldCountry& attacker = countries[war.m_Attacker];
            const SWorldCountry& defender = countries[war.m_Defender];
            crossed = crossed || (std::string(crossing.m_Type) == "sea" &&
                                  ((Holds(attacker, crossing.m_From) && Holds(defender, crossing.m_To)) ||
                                   (Holds(attacker, crossing.m_To) && Holds(defender, crossing.m_From))));
        }
    EXPECT_TRUE(crossed);
}

// The world of islands: no strait spans its seas, every country with land
// is at war, and a war is fought across the sea, against a capital that no
// army of the attacker can walk to; both sides hold ports. The large world
// fights such wars too, and its Suez and Gibraltar lie on straits.
TEST(StartWars, TheWorldOfIslandsAndTheLargeWorldFightAcrossTheSea)
{
    const SWorldMap& islands = GetGeneratedWorld(EWorldSize::ISLANDS).GetMap();
    EXPECT_TRUE(std::none_of(islands.m_Crossings.begin(), islands.m_Crossings.end(),
                             [](const SWorldCrossing& crossing) { return crossing.m_Comment == "strait"; }));
    for (const EWorldSize size : {EWorldSize::ISLANDS, EWorldSize::LARGE})
    {
        const SWorldMap& map = GetGeneratedWorld(size).GetMap();
        const std::vector<SWorldCountry> countries = GenerateWorldCountries(map);
        const std::vector<SStartWar> wars = PlanStartWars(map, countries);
        const std::map<int, int> masses = FindLandMasses(map);
        std::size_t overseas = 0;
        for (const SStartWar& war : wars)
        {
            const SWarFront& front = war.m_Front;
            if (!front.m_Overseas)
                continue;
            ++overseas;
            const SWorldCountry& attacker = countries[war.m_Attacker];
            const SWorldCountry& defender = countries[war.m_Defender];
            const std::string name = std::string(GetWorldSizeName(size)) + " " + attacker.m_Tag + "-" + defender.m_Tag;
            for (const int id : attacker.m_Provinces)
                EXPECT_NE(masses.at(id), masses.at(defender.m_Capital)) << name << " walks to the capital from " << id;
            EXPECT_TRUE(Holds(attacker, front.m_From)) << name;
            EXPECT_TRUE(Holds(defender, front.m_Target)) << name;
            EXPECT_EQ(front.m_AttackerPort, front.m_From) << name;
            EXPECT_EQ(front.m_DefenderPort, front.m_Target) << name;
            for (const int port : {front.m_From, front.m_Target})
                EXPECT_TRUE(map.m_Provinces[static_cast<std::size_t>(port)].m_HasPort) << name << " " << port;
            EXPECT_EQ(front.m_Raid, 0) << name;
        }
        EXPECT_EQ(overseas, GetOverseasWarCount(size)) << GetWorldSizeName(size);
    }

    // The large world's Suez and Gibraltar are seas that straits cross, each
    // blocked by a land province on its strait.
    const SWorldMap& large = GetGeneratedWorld(EWorldSize::LARGE).GetMap();
    for (const std::size_t canal : {std::size_t{0}, std::size_t{8}})
    {
        const int sea = large.m_Canals[canal];
        const int blocker = large.m_Canals[canal + 1];
        ASSERT_GT(sea, 0) << canal;
        ASSERT_GT(blocker, 0) << canal;
        EXPECT_TRUE(large.m_Provinces[static_cast<std::size_t>(sea)].m_Sea) << canal;
        EXPECT_FALSE(large.m_Provinces[static_cast<std::size_t>(blocker)].m_Sea) << canal;
        EXPECT_TRUE(std::any_of(large.m_Crossings.begin(), large.m_Crossings.end(), [&](const SWorldCrossing& crossing) {
            return crossing.m_Comment == "strait" && crossing.m_Through == sea &&
                   (crossing.m_From == blocker || crossing.m_To == blocker);
        })) << canal;
    }

    const std::vector<SWorldCountry> countries = GenerateWorldCountries(islands);
    const std::vector<SStartWar> wars = PlanStartWars(islands, countries);
    for (std::size_t n = 0; n < countries.size(); ++n)
    {
        if (countries[n].m_Provinces.empty())
            continue;
        bool fighting = false;
        for (std::size_t other = 0; other < countries.size(); ++other)
            fighting = fighting || AreAtWar(wars, n, other);
        EXPECT_TRUE(fighting) << countries[n].m_Tag;
    }
}

// The same seed and size at peace and at war: the same files but for the
// history, where the war adds one war file per war, keeps the enemies out
// of pacts with each other and sends their forces; the world at peace holds
// none of them.
TEST(StartWars, APeacefulWorldDiffersInItsHistoryAlone)
{
    for (const EWorldSize size : {EWorldSize::TINY, EWorldSize::DEFAULT})
    {
        const SGeneratedWorld& war = GetGeneratedWorld(size);
        const SGeneratedWorld& peace = GetGeneratedWorld(size, EWorldStart::PEACE);
        std::map<std::string, const SGeneratedFile*> peaceFiles;
        for (const SGeneratedFile& file : peace.GetFiles())
            peaceFiles[file.m_Path] = &file;
        int borderWars = 0;
        std::string agreements;
        for (const SGeneratedFile& file : war.GetFiles())
        {
            const auto match = peaceFiles.find(file.m_Path);
            if (!IsHistory(file))
            {
                ASSERT_NE(match, peaceFiles.end()) << file.m_Path;
                EXPECT_EQ(match->second->m_Bytes, file.m_Bytes) << file.m_Path;
                continue;
            }
            const std::string text = Text(file);
            if (text.find(" Border War\"") != std::string::npos)
            {
                ++borderWars;
                EXPECT_NE(text.find(std::string(START_WAR_DATE) + " = {"), std::string::npos) << file.m_Path;
                EXPECT_NE(text.find(std::string(START_PEACE_DATE) + " = {"), std::string::npos) << file.m_Path;
            }
            if (file.m_Path == "history/diplomacy/agreements.txt")
                agreements = text;
        }
        EXPECT_EQ(war.GetFiles().size(), peace.GetFiles().size() + static_cast<std::size_t>(borderWars));

        const std::vector<SWorldCountry> countries = GenerateWorldCountries(war.GetMap());
        const std::vector<SStartWar> wars = PlanStartWars(war.GetMap(), countries);
        EXPECT_EQ(static_cast<std::size_t>(borderWars), wars.size());
        std::map<std::string, std::size_t> positions;
        for (std::size_t n = 0; n < countries.size(); ++n)
            positions[countries[n].m_Tag] = n;
        for (const char* key : {"alliance", "guarantee", "nap", "vassal"})
            for (const auto& [first, second] : Agreements(agreements, key))
                EXPECT_FALSE(AreAtWar(wars, positions[first], positions[second])) << key << " " << first << second;

        for (const SGeneratedFile& file : peace.GetFiles())
        {
            if (!IsHistory(file))
                continue;
            const std::string text = Text(file);
            EXPECT_EQ(text.find(" Border War\""), std::string::npos) << file.m_Path;
            EXPECT_EQ(text.find("Assault Division"), std::string::npos) << file.m_Path;
            EXPECT_EQ(text.find("move_order"), std::string::npos) << file.m_Path;
        }
    }
}

class StartWarWorldTest : public LoadedWorldTest
{
protected:
    void BeforeLoad() override
    {
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        CDefines::LoadFromLua(CDefines::GetInstance());
    }

    // A new game as the application starts one: the history's wars handed
    // to the game, each country with its order of battle.
    void NewGame()
    {
        m_Log.clear();
        CCurrentGameState& state = CCurrentGameState::Get();
        state.ResetForNewGame();
        CHistoryDataBase::GetInstance().MoveHistoryToGameState(state.GetDate());
        for (CCountry* country : state.GetCountries())
            if (country != nullptr)
                EXPECT_TRUE(country->LoadOrderOfBattle()) << country->GetTag().ToString();
    }

    // The objectives of the country's theatre headquarters, as (province,
    // priority), each to be held.
    static std::vector<std::pair<int, int>> TheatreObjectives(const CCountry& country)
    {
        std::vector<std::pair<int, int>> objectives;
        for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
            if (unit->GetLevel() == LEVEL_THEATRE)
                for (const CObjective& objective : unit->GetPlan().GetObjectives())
                {
                    EXPECT_TRUE(objective.IsHold()) << objective.GetProvince();
                    objectives.emplace_back(objective.GetProvince(), objective.GetPriority());
                }
        return objectives;
    }
    static bool Lists(const std::vector<std::pair<int, int>>& objectives, int province, int priority)
    {
        return std::find(objectives.begin(), objectives.end(), std::make_pair(province, priority)) !=
               objectives.end();
    }

    // The country's airborne division in the province can board the planes
    // based there, and the air base has room for every wing based there.
    static void ExpectAirborneForces(const CCountry& country, int province, const std::string& name)
    {
        const CArmy* division = nullptr;
        std::vector<const CAir*> planes;
        int wings = 0;
        for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
        {
            if (unit->GetLocation() == nullptr || unit->GetLocation()->GetProvinceID() != province)
                continue;
            if (const CArmy* army = unit->AsArmy(); army != nullptr && army->ComputeDisplayType() == 8)
                division = army;
            if (const CAir* air = unit->AsAir())
            {
                wings += air->GetSubUnitCount();
                if (air->GetTransportCapability() > 0)
                    planes.push_back(air);
            }
        }
        ASSERT_NE(division, nullptr) << name << " " << province;
        EXPECT_TRUE(std::any_of(planes.begin(), planes.end(),
                                [division](const CAir* plane) { return plane->CanParadropArmy(*division); }))
            << name << " " << province;
        const CProvinceBuilding* base = division->GetLocation()->GetAirBaseBuilding();
        ASSERT_NE(base, nullptr);
        EXPECT_GE(base->GetSize().GetRaw(), wings * 1000) << name << " " << province;
    }

    // An invasion force waits in the port: divisions, each of which one of
    // the empty transport fleets there can load, with sea lift for four
    // brigades (what the computer wants before it looks overseas), a fleet
    // of warships to escort them, and air units.
    static void ExpectInvasionForces(const CCountry& country, int port, const std::string& name)
    {
        std::vector<const CArmy*> divisions;
        std::vector<const CNavy*> transports;
        int escorts = 0;
        int air = 0;
        for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
        {
            if (unit->GetLocation() == nullptr || unit->GetLocation()->GetProvinceID() != port)
                continue;
            if (const CArmy* army = unit->AsArmy();
                army != nullptr && army->GetLevel() == LEVEL_DIVISION && !army->IsCarried())
                divisions.push_back(army);
            if (const CNavy* navy = unit->AsNavy())
            {
                if (navy->GetTransportCapability() > 0 && navy->GetCarriedUnits().empty())
                    transports.push_back(navy);
                else if (navy->GetTransportCapability() == 0)
                    ++escorts;
            }
            air += unit->AsAir() != nullptr;
        }
        ASSERT_GE(divisions.size(), 2u) << name;
        int capability = 0;
        for (const CNavy* navy : transports)
            capability += navy->GetTransportCapability();
        for (const CArmy* division : divisions)
            EXPECT_TRUE(std::any_of(transports.begin(), transports.end(),
                                    [division](const CNavy* navy) { return navy->CanLoadArmy(*division); }))
                << name << " " << division->GetName();
        const CSubUnitDefinition* infantry = CSubUnitDataBase::GetInstance().FindByName("infantry_brigade");
        ASSERT_NE(infantry, nullptr);
        EXPECT_GE(std::int64_t{capability} * 1000, 4 * infantry->GetStatistic(STAT_TRANSPORT_WEIGHT).GetRaw())
            << name;
        EXPECT_GE(escorts, 1) << name;
        EXPECT_GE(air, 2) << name;
    }

    // The country's units standing in the province under an order of the type.
    static int CountUnits(const CCountry& country, int province, int orderType)
    {
        int count = 0;
        for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
            count += unit->GetLocation() != nullptr && unit->GetLocation()->GetProvinceID() == province &&
                     unit->GetOrder().GetType() == orderType;
        return count;
    }
};

TEST_P(StartWarWorldTest, ANewGameStartsWithTheWarsRunningAndTheForcesUnderOrders)
{
    NewGame();
    const SWorldMap& map = GetGeneratedWorld(GetParam()).GetMap();
    const std::vector<SWorldCountry> countries = GenerateWorldCountries(map);
    const std::vector<SStartWar> wars = PlanStartWars(map, countries);
    CCurrentGameState& state = CCurrentGameState::Get();
    ASSERT_EQ(static_cast<std::size_t>(state.GetActiveWars().GetSize()), wars.size());
    for (const SStartWar& war : wars)
    {
        const CCountryTag attackerTag = CCountryTag::FromText(countries[war.m_Attacker].m_Tag);
        const CCountryTag defenderTag = CCountryTag::FromText(countries[war.m_Defender].m_Tag);
        const CCountry* attacker = attackerTag.GetCountry();
        const CCountry* defender = defenderTag.GetCountry();
        ASSERT_NE(attacker, nullptr);
        ASSERT_NE(defender, nullptr);
        const std::string name = attackerTag.ToString() + "-" + defenderTag.ToString();
        EXPECT_TRUE(attacker->IsAtWarWith(defenderTag, nullptr)) << name;
        EXPECT_TRUE(defender->IsAtWarWith(attackerTag, nullptr)) << name;
        bool listed = false;
        for (auto node = state.GetActiveWars().GetHead(); node != nullptr; node = node->GetNext())
        {
            const CWar& running = *node->GetValue();
            if (running.IsAttacker(attackerTag) && running.IsDefender(defenderTag))
            {
                listed = true;
                EXPECT_EQ(running.GetStartDate(), COrvDate(START_WAR_DATE)) << name;
            }
        }
        EXPECT_TRUE(listed) << name;
        for (const std::size_t attacker : Side(war.m_Attacker, war.m_AttackerAllies))
            for (const std::size_t defender : Side(war.m_Defender, war.m_DefenderAllies))
            {
                const CCountry* first = CCountryTag::FromText(countries[attacker].m_Tag).GetCountry();
                const CCountryTag second = CCountryTag::FromText(countries[defender].m_Tag);
                ASSERT_NE(first, nullptr);
                EXPECT_TRUE(first->IsAtWarWith(second, nullptr)) << name << " " << countries[attacker].m_Tag
                                                                 << "-" << second.ToString();
            }

        const SWarFront& front = war.m_Front;
        // The plans aim at the assault's target, and defend it on the other side.
        const std::vector<std::pair<int, int>> attacking = TheatreObjectives(*attacker);
        const std::vector<std::pair<int, int>> defending = TheatreObjectives(*defender);
        EXPECT_TRUE(Lists(attacking, front.m_Target, 300)) << name;
        EXPECT_TRUE(Lists(defending, front.m_Target, 150)) << name;
        // The capital comes last, unless a war strikes it.
        const int capital = countries[war.m_Attacker].m_Capital;
        EXPECT_TRUE(Lists(attacking, capital, 100) || Lists(attacking, capital, 150)) << name;
        if (front.m_Overseas)
            ExpectInvasionForces(*attacker, front.m_From, name);
        else
        {
            EXPECT_GE(CountUnits(*attacker, front.m_From, TOKEN_move_order), 1) << name;
            EXPECT_GE(CountUnits(*attacker, front.m_From, TOKEN_air_superiority), 1) << name;
            EXPECT_GE(CountUnits(*attacker, front.m_From, TOKEN_installation_strike), 1) << name;
            EXPECT_GE(CountUnits(*defender, front.m_Target, TOKEN_ground_attack), 1) << name;
        }
        EXPECT_GE(CountUnits(*defender, front.m_Target, TOKEN_air_intercept), 1) << name;
        if (front.m_Raid != 0)
            EXPECT_GE(CountUnits(*attacker, front.m_RaidFrom, TOKEN_move_order), 1) << name;
        if (front.m_AttackerPort != 0)
        {
            EXPECT_GE(CountUnits(*attacker, front.m_AttackerSea, TOKEN_patrol), 1) << name;
            EXPECT_GE(CountUnits(*defender, front.m_DefenderSea, TOKEN_patrol), 1) << name;
        }
        if (HasAirborneForces(map))
        {
            ExpectAirborneForces(*attacker, front.m_From, name);
            if (HasAirborneBase(front))
                ExpectAirborneForces(*defender, front.m_DefenderPort, name);
        }
    }
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());
}

// Beyond the tiny world the wars are fought at sea and in the air with
// every arm: fleets of every class of ship the rules let a country build
// at the start, carriers with their air groups (the only "cag" wings),
// transports with room for any division of their country, fighters and
// every kind of bomber; no country holds a nuclear weapon; and the map names
// the Baltic-like sea and its blocker.
class SeaAndAirWorldTest : public StartWarWorldTest
{
protected:
    // A country with transport ships has a fleet that can load any one of
    // its divisions not on the march, beside what it carries already.
    static void ExpectSeaLiftForEveryDivision(const CCountry& country)
    {
        std::vector<const CNavy*> transports;
        for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
            if (const CNavy* navy = unit->AsNavy(); navy != nullptr && navy->GetTransportCapability() > 0)
                transports.push_back(navy);
        if (transports.empty())
            return;
        for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
            if (const CArmy* army = unit->AsArmy(); army != nullptr && army->GetLevel() == LEVEL_DIVISION &&
                                                    !army->IsCarried() && army->GetPath().empty())
                EXPECT_TRUE(std::any_of(transports.begin(), transports.end(),
                                        [army](const CNavy* navy) { return navy->CanLoadArmy(*army); }))
                    << country.GetTag().ToString() << " " << army->GetName();
    }
};

TEST_P(SeaAndAirWorldTest, EveryArmOfTheWarAtSeaAndInTheAirIsThere)
{
    NewGame();
    std::set<std::string> ships;
    std::set<std::string> wings;
    bool nuclear = false;
    for (CCountry* country : CCurrentGameState::Get().GetCountries())
    {
        if (country == nullptr)
            continue;
        ExpectSeaLiftForEveryDivision(*country);
        nuclear = nuclear || country->GetNukes().GetRaw() > 0;
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
        {
            std::set<std::string>& kinds = unit->AsNavy() != nullptr ? ships : wings;
            if (unit->AsNavy() == nullptr && unit->AsAir() == nullptr)
                continue;
            for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
                kinds.insert(subUnit->GetType().GetKey());
        }
    }
    for (const char* ship : {"destroyer", "light_cruiser", "heavy_cruiser", "battlecruiser", "battleship", "carrier",
                             "submarine", "transport_ship", "escort_ship", "coastal_monitor"})
        EXPECT_EQ(ships.count(ship), 1u) << ship;
    for (const char* wing : {"interceptor", "cag", "cas", "tactical_bomber", "naval_bomber", "strategic_bomber",
                             "transport_plane"})
        EXPECT_EQ(wings.count(wing), 1u) << wing;
    // The 1936 start holds no nuclear weapons: a test that flies one gives its own.
    EXPECT_FALSE(nuclear);

    const SWorldMap& map = GetGeneratedWorld(GetParam()).GetMap();
    EXPECT_TRUE(std::any_of(map.m_Regions.begin(), map.m_Regions.end(),
                            [](const SWorldArea& region) { return region.m_Key == "baltic_sea_region"; }));
    const int blocker = CDefines::GetInstance().Get(EMapDefine::BALTIC_BLOCKER);
    ASSERT_GT(blocker, 0);
    ASSERT_LT(blocker, map.GetMaxProvinces());
    EXPECT_FALSE(map.m_Provinces[static_cast<std::size_t>(blocker)].m_Sea);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());
}

// Every country starts with the officers its forces need and up to a fifth
// more: its units are not held below their organisation while officers
// trickle in.
TEST_P(StartWarWorldTest, EveryCountryStartsWithTheOfficersItsForcesNeed)
{
    NewGame();
    for (CCountry* country : CCurrentGameState::Get().GetCountries())
    {
        if (country == nullptr || country->GetUnits().GetUnits().empty())
            continue;
        country->UpdateForceCounts();
        EXPECT_GE(country->GetOfficerRatio().GetRaw(), 1000) << country->GetTag().ToString();
        EXPECT_LE(country->GetOfficerRatio().GetRaw(), 1200) << country->GetTag().ToString();
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, StartWarWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::ISLANDS),
                         WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Sizes, SeaAndAirWorldTest, ::testing::Values(EWorldSize::DEFAULT, EWorldSize::ISLANDS),
                         WorldSizeTestName);
