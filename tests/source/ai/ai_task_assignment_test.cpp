// The daily naval and air tasks of a country's military agents: convoys to
// raid, fleets to hunt and to cover, provinces to bomb and convoy battle
// zones, each judged by the bases of the agent's theatre. The map is a
// thousand pixels wide, a strip of coast above a chain of five seas, so that
// sea distances reach into the thousands (about 4 map units a pixel):
//
//     x:   1-99 100-199 200-299 300-399 400-449 450-499 500-549 550-599      850-924 925-998
//     land:  1     2       9       5       6       7       8       a            3       4
//     sea:  p (1-199)  q (200-299)    r (300-549)      s (550-749)      t (750-998)
//
// GER's West theatre holds 1 2 5 (port 2 on p, an air base on 5), its East
// theatre 3 4 (port 3 on t, an air base on 3). ENG, at war with GER, holds
// its capital's area 6 7 8 a (port 6 on r; 8 is FRA's, occupied by ENG).
// FRA, fighting beside GER, holds 9. ITA owns nothing. By sea, port 2 lies
// about 800 from q, 1500 from r, 2400 from s and 3300 from t; port 3 about
// 950 from s, 1850 from r and 2550 from q.

#include "ai/ai_strategy.h"
#include "ai/ai_task_assignment.h"
#include "ai/ai_unit.h"
#include "ai/orv_ai.h"
#include "combat/combat_history.h"
#include "commands/command_registry.h"
#include "country/convoy.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/relation.h"
#include "gamestate/current_game_state.h"
#include "map/building.h"
#include "map/province_building.h"
#include "rules/goods_keys.h"
#include "rules/modifier_key.h"
#include "source/ai/ai_call_harness.h"
#include "source/orders/land_fixture.h"
#include "units/theatre.h"
#include "units/unit_kinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ai_task_assignment_test
{
class AITaskAssignmentTest : public MapCoreTest, protected CAICallHarness
{
protected:
    static constexpr int SEA_P = 25;
    static constexpr int SEA_Q = 26;
    static constexpr int SEA_R = 27;
    static constexpr int SEA_S = 28;
    static constexpr int SEA_T = 29;
    static constexpr int ENG_CAPITAL = 6;
    static constexpr int ENG_FAR = 10;

    void SetUp() override
    {
        MapCoreTest::SetUp();
        DeleteModifierKeys();
        RegisterModifierKeys();
        CBuildingDataBase::GetInstance().Load(
            script_test::MakeTextReader("naval_base = { naval_capacity = 1 onmap = yes }\n"
                                        "air_base = { air_capacity = 1 onmap = yes }\nindustry = { ic = 1 }\n"));
        WriteMap(BuildMap());
        Load();
        WriteReal(m_Base / "units" / "types.txt",
                  "destroyer = { type = naval max_strength = 100 maximum_speed = 30 range = 500 }\n");
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        CCountryDataBase::GetInstance().Load(
            script_test::MakeTextReader("GER = { color = { 1 1 1 } } ENG = { color = { 2 2 2 } } "
                                        "FRA = { color = { 3 3 3 } } ITA = { color = { 4 4 4 } }"));
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            if (country != nullptr)
                country->InitRelations();
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        CUnit::SetCounter(1);
        RegisterCommandPrototypes();
        CCurrentGameState::SetInstance(nullptr);
        CCurrentGameState::Get().SetDate(COrvDate("1940.5.10.6"));
        SetUnitServices(&m_Clock);
        SetUnitOwners(&m_Owners);
        for (int id : {1, 2, 5, 3, 4})
            Give(id, Ger());
        for (int id : {ENG_CAPITAL, 7, ENG_FAR})
            Give(id, Eng());
        Give(9, Fra());
        Give(8, Fra());
        Province(8).ChangeController(Eng());
        BuildOwnerAreas();
        Eng().GetCountry()->SetActingCapital(ENG_CAPITAL);
        Ger().GetCountry()->SetActingCapital(0);
        SetWar(Ger(), Eng(), &m_War);
        Relation(Ger(), Fra()).SetFightingTogether(true);
        Relation(Fra(), Ger()).SetFightingTogether(true);
        UpdateCountries();
        NavalBase(2, 1000);
        NavalBase(3, 1000);
        OpenCall(Ger());
        m_West = &Theatre(1, {1, 2, 5});
        m_East = &Theatre(2, {3, 4});
    }
    void TearDown() override
    {
        CloseCall();
        Ger().GetCountry()->GetAIStrategy().DeleteTheatres();
        for (const CCountryTag& tag : {Ger(), Eng(), Fra(), Ita()})
            tag.GetCountry()->GetUnits().Clear();
        ClearOwnerAreas();
        CCurrentGameState::SetInstance(nullptr);
        SetUnitOwners(nullptr);
        SetUnitServices(nullptr);
        CCountryDataBase::DeleteInstance();
        CSubUnitDataBase::DeleteInstance();
        CBuildingDataBase::SetInstance(nullptr);
        MapCoreTest::TearDown();
        DeleteModifierKeys();
    }

    static SHandMap BuildMap()
    {
        const auto run = [](char c, int from, int to) {
            return std::string(static_cast<std::size_t>(to - from + 1), c);
        };
        const std::string land = "." + run('1', 1, 99) + run('2', 100, 199) + run('9', 200, 299) +
                                 run('5', 300, 399) + run('6', 400, 449) + run('7', 450, 499) + run('8', 500, 549) +
                                 run('a', 550, 599) + run('.', 600, 849) + run('3', 850, 924) + run('4', 925, 998) +
                                 ".";
        const std::string sea = "." + run('p', 1, 199) + run('q', 200, 299) + run('r', 300, 549) +
                                run('s', 550, 749) + run('t', 750, 998) + ".";
        // Nothing on the top row: a box centre on it would count as none.
        SHandMap map = SHandMap::FromRows({std::string(land.size(), '.'), land, sea}, 36);
        map.m_Sea = {SEA_P, SEA_Q, SEA_R, SEA_S, SEA_T};
        // Each naval base stands on a pixel of its sea.
        map.m_Positions = "2 = { building_position = { naval_base = { x = 150.5 y = 2.5 } } }\n"
                          "3 = { building_position = { naval_base = { x = 860.5 y = 2.5 } } }\n"
                          "6 = { building_position = { naval_base = { x = 420.5 y = 2.5 } } }\n";
        return map;
    }

    static CCountryTag Ger() { return CCountryDataBase::GetInstance().GetTag("GER"); }
    static CCountryTag Eng() { return CCountryDataBase::GetInstance().GetTag("ENG"); }
    static CCountryTag Fra() { return CCountryDataBase::GetInstance().GetTag("FRA"); }
    static CCountryTag Ita() { return CCountryDataBase::GetInstance().GetTag("ITA"); }
    static CDiplomacyStatus& Relation(const CCountryTag& from, const CCountryTag& to)
    {
        return *from.GetCountry()->GetRelation(to.GetIndex());
    }
    static void SetWar(const CCountryTag& a, const CCountryTag& b, CWar* war)
    {
        Relation(a, b).SetWar(war);
        Relation(b, a).SetWar(war);
    }
    static void UpdateCountries()
    {
        for (const CCountryTag& tag : {Ger(), Eng(), Fra(), Ita()})
        {
            tag.GetCountry()->UpdateWarStatus(false, true);
            tag.GetCountry()->UpdateRelationsAndLists();
        }
    }
    CProvince& Province(int id) const { return *m_Map->GetProvince(id); }
    void Give(int id, const CCountryTag& tag)
    {
        Province(id).ChangeOwner(tag);
        Province(id).ChangeController(tag);
        Province(id).SetMaxInfrastructure(CFixedPoint(1));
    }
    void NavalBase(int id, int levelRaw)
    {
        Province(id).GetNavalBaseBuilding()->SetSizes(CFixedPoint::FromRaw(levelRaw), CFixedPoint::FromRaw(levelRaw));
        Province(id).GetOwnerArea().UpdateBaseLists();
    }
    void AirBase(int id, int currentRaw)
    {
        Province(id).GetAirBaseBuilding()->SetSizes(CFixedPoint::FromRaw(currentRaw), CFixedPoint(1));
        Province(id).GetOwnerArea().UpdateBaseLists();
    }

    // A theatre of GER holding the provinces, its headquarters standing in
    // the first, with the headquarters' agent.
    CAIUnit& Theatre(std::uint32_t id, const std::vector<int>& provinces)
    {
        std::unique_ptr<CUnit> made = CUnit::Create(LEVEL_THEATRE);
        made->SetOwner(Ger());
        made->SetLocation(&Province(provinces.front()));
        made->RegisterId(CUnit::TakeNewId());
        CUnit& headquarters = Ger().GetCountry()->AddUnit(std::move(made));
        auto theatre = std::make_unique<CTheatre>(Ger());
        theatre->RegisterId(CID(CTheatre::ID_TYPE, id));
        for (int province : provinces)
            theatre->AddProvince(Province(province));
        theatre->RebuildAreas();
        theatre->SetUnitId(headquarters.GetId());
        Ger().GetCountry()->GetAIStrategy().AddTheatre(std::move(theatre));
        return *m_AI->CreateUnitAgent(headquarters);
    }
    // A fleet of destroyers in the sea province.
    const CUnit& Fleet(const CCountryTag& owner, int sea, int ships = 1)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_NAVY);
        unit->SetOwner(owner);
        for (int ship = 0; ship < ships; ++ship)
        {
            std::unique_ptr<CSubUnit> destroyer = CSubUnit::Create(TOKEN_ship);
            destroyer->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("destroyer"));
            unit->AddSubUnit(std::move(destroyer));
        }
        unit->SetLocation(&Province(sea));
        unit->RegisterId(CUnit::TakeNewId());
        return owner.GetCountry()->AddUnit(std::move(unit));
    }
    // An English convoy along the route.
    const CConvoy& Convoy(const std::string& route)
    {
        auto convoy = std::make_unique<CConvoy>(Eng());
        std::unique_ptr<CReader> reader = script_test::MakeTextReader("path = { " + route + " }");
        convoy->Read(*reader);
        convoy->RegisterId(CID(CGameState::CONVOY_ID_TYPE, ++m_ConvoyCounter));
        return Eng().GetCountry()->AddConvoy(std::move(convoy));
    }

    void Assign() { CAITaskAssignment(*Ger().GetCountry(), m_AI->GetUnitAgents()).Run(&m_History, Today()); }
    static COrvDate Today() { return CCurrentGameState::Get().GetDate(); }
    static std::vector<std::uint32_t> Ids(const CList<CID>& list)
    {
        std::vector<std::uint32_t> ids;
        for (const CList<CID>::CNode* node = list.GetHead(); node != nullptr; node = node->GetNext())
            ids.push_back(node->GetValue().GetId());
        return ids;
    }
    static std::vector<int> ProvinceIds(const std::vector<CProvince*>& provinces)
    {
        std::vector<int> ids;
        for (const CProvince* province : provinces)
            ids.push_back(province->GetProvinceID());
        return ids;
    }

    CLandClock m_Clock;
    CBattleOwners m_Owners;
    CWar m_War;
    CCombatHistory m_History;
    CAIUnit* m_West = nullptr;
    CAIUnit* m_East = nullptr;
    std::uint32_t m_ConvoyCounter = 0;
};

using CIds = std::vector<std::uint32_t>;
using CProvinceIds = std::vector<int>;
} // namespace ai_task_assignment_test

using ai_task_assignment_test::AITaskAssignmentTest;
using ai_task_assignment_test::CIds;
using ai_task_assignment_test::CProvinceIds;

// A convoy along r and q is within reach of both theatres, so both may raid
// it, but its transports count only for West, the nearer raider; 19 of them
// make no convoy count, 39 make 1. A convoy only in t is beyond West's port
// (3,300 away). Each day's lists replace the last.
TEST_F(AITaskAssignmentTest, ConvoysGoToEveryTheatreInReachAndCountForTheBestRaiderOnly)
{
    CIds shared;
    for (int convoy = 0; convoy < 19; ++convoy)
        shared.push_back(Convoy("6 27 26").GetId().GetId());
    ASSERT_EQ(Eng().GetCountry()->GetConvoys().front()->CalculateNeededTransports(), 1);
    Assign();
    EXPECT_EQ(Ids(m_West->m_EnemyUnits), shared);
    EXPECT_EQ(Ids(m_East->m_EnemyUnits), shared);
    EXPECT_EQ(m_West->m_ConvoyCount, 0) << "19 transports";
    EXPECT_EQ(m_East->m_ConvoyCount, 0);

    for (int convoy = 19; convoy < 39; ++convoy)
        shared.push_back(Convoy("6 27 26").GetId().GetId());
    const std::uint32_t eastern = Convoy(std::to_string(SEA_T)).GetId().GetId();
    Assign();
    EXPECT_EQ(Ids(m_West->m_EnemyUnits), shared);
    EXPECT_EQ(m_West->m_ConvoyCount, 1) << "39 transports";
    shared.push_back(eastern);
    EXPECT_EQ(Ids(m_East->m_EnemyUnits), shared);
    EXPECT_EQ(m_East->m_ConvoyCount, 0) << "only the eastern convoy's transport";

    // A base of 0.3 within reach of the convoys' three provinces weighs 0.9.
    NavalBase(2, 300);
    Assign();
    EXPECT_TRUE(m_West->m_EnemyUnits.IsEmpty());
    EXPECT_EQ(m_West->m_ConvoyCount, 0);
    EXPECT_EQ(m_East->m_ConvoyCount, 2) << "all 40 transports";
}

// Each enemy fleet goes to one hunter: the nearer, unless the ships it
// already hunts outweigh its bases, or the other theatre holds the capital's
// area. West cannot reach s (2,400 away).
TEST_F(AITaskAssignmentTest, EachEnemyFleetGoesToItsBestHunter)
{
    const std::uint32_t first = Fleet(Eng(), SEA_R).GetId().GetId();
    const std::uint32_t second = Fleet(Eng(), SEA_R).GetId().GetId();
    const std::uint32_t eastern = Fleet(Eng(), SEA_S).GetId().GetId();
    Assign();
    EXPECT_EQ(Ids(m_West->m_EnemyFleets), (CIds{first}));
    EXPECT_EQ(Ids(m_East->m_EnemyFleets), (CIds{second, eastern})) << "West already hunts a ship on a base of 1";
    EXPECT_EQ(m_East->GetNavalWeight(), 2);

    Ger().GetCountry()->SetActingCapital(3);
    Assign();
    EXPECT_TRUE(m_West->m_EnemyFleets.IsEmpty()) << "the capital's theatre counts five times closer";
    EXPECT_EQ(Ids(m_East->m_EnemyFleets), (CIds{first, second, eastern}));

    Ger().GetCountry()->SetActingCapital(1);
    NavalBase(3, 0);
    Assign();
    EXPECT_EQ(Ids(m_West->m_EnemyFleets), (CIds{first, second})) << "West's load only grows its score";
    EXPECT_TRUE(m_East->m_EnemyFleets.IsEmpty()) << "East has no base";
}

// Our own fleets and those of the partner fighting beside us are covered by
// the nearest theatre; a neutral's and the enemy's are not.
TEST_F(AITaskAssignmentTest, FleetsOfOurSideAreCoveredByTheNearestTheatre)
{
    const std::uint32_t own = Fleet(Ger(), SEA_Q).GetId().GetId();
    const std::uint32_t ownEastern = Fleet(Ger(), SEA_S, 3).GetId().GetId();
    const std::uint32_t partner = Fleet(Fra(), SEA_R).GetId().GetId();
    Fleet(Ita(), SEA_R);
    Fleet(Eng(), SEA_Q);
    Assign();
    EXPECT_EQ(Ids(m_West->m_FriendlyFleets), (CIds{own, partner}));
    EXPECT_EQ(Ids(m_East->m_FriendlyFleets), (CIds{ownEastern}));

    Ger().GetCountry()->SetActingCapital(3);
    Assign();
    EXPECT_EQ(Ids(m_West->m_FriendlyFleets), (CIds{own}));
    EXPECT_EQ(Ids(m_East->m_FriendlyFleets), (CIds{ownEastern, partner}));
}

// Of ENG's capital area, 6 has industry and 7 only half a level of industry
// and half of crude oil; 8 is FRA's, which ENG occupies; a lies 900 from
// West's air base and farther from East's. Only 6 is bombed, by West.
TEST_F(AITaskAssignmentTest, RichCapitalAreaProvincesInReachOfAnAirBaseAreBombed)
{
    const CBuilding& industry = CBuildingDataBase::GetInstance().GetIndustry();
    Province(ENG_CAPITAL).SetBuildingLevel(industry, CFixedPoint(1), false);
    Province(7).SetBuildingLevel(industry, CFixedPoint::FromRaw(500), false);
    Province(7).GetMaxProduction().Set(GOODS_OIL, CFixedPoint::FromRaw(500));
    Province(8).SetBuildingLevel(industry, CFixedPoint(1), false);
    Province(ENG_FAR).GetMaxProduction().Set(GOODS_OIL, CFixedPoint(1));
    AirBase(5, 1000);
    AirBase(3, 1000);
    Assign();
    EXPECT_EQ(ProvinceIds(m_West->m_StrategicTargets), (CProvinceIds{ENG_CAPITAL}));
    EXPECT_TRUE(m_East->m_StrategicTargets.empty());

    Province(7).GetMaxProduction().Set(GOODS_OIL, CFixedPoint(1));
    Assign();
    EXPECT_EQ(ProvinceIds(m_West->m_StrategicTargets), (CProvinceIds{ENG_CAPITAL, 7})) << "a whole level of oil";

    AirBase(5, 500);
    Assign();
    EXPECT_TRUE(m_West->m_StrategicTargets.empty()) << "an air base of half a level";

    // At peace with a war target, no undeclared war covers its provinces.
    AirBase(5, 1000);
    SetWar(Ger(), Eng(), nullptr);
    UpdateCountries();
    Ger().GetCountry()->GetAIStrategy().PrepareWar(Eng(), 5.0F);
    Assign();
    EXPECT_TRUE(m_West->m_StrategicTargets.empty());
}

// Recent convoy battles of our side become zones of the theatres whose ports
// lie within 2,000 of them, newest first. The provinces of a theatre without
// a port of their own (West's 1 and 5, East's 4) reach no sea at all.
TEST_F(AITaskAssignmentTest, RecentConvoyBattlesOfOurSideBecomeZonesNearby)
{
    struct SCase
    {
        const char* m_Name;
        std::string m_Entries;
        CProvinceIds m_West;
        CProvinceIds m_East;
    };
    const auto battle = [](const char* defender, int location, const char* date, int kind = 2,
                           const char* convoy = "yes") {
        return std::string("{ type = ") + std::to_string(kind) + " convoy = " + convoy + " defender = " + defender +
               " location = " + std::to_string(location) + " end_date = \"" + date + "\" } ";
    };
    const std::vector<SCase> cases = {
        {"our convoy in q", battle("GER", SEA_Q, "1940.5.1"), {SEA_Q}, {}},
        {"the partner's convoy in s", battle("FRA", SEA_S, "1940.5.1"), {}, {SEA_S}},
        {"in r, both reach it", battle("GER", SEA_R, "1940.5.1"), {SEA_R}, {SEA_R}},
        {"newest first", battle("GER", SEA_P, "1940.5.1") + battle("GER", SEA_Q, "1940.5.2"), {SEA_Q, SEA_P}, {}},
        {"just within a month", battle("GER", SEA_Q, "1940.4.10.6"), {SEA_Q}, {}},
        {"older than a month", battle("GER", SEA_Q, "1940.4.10.5"), {}, {}},
        {"a neutral's convoy", battle("ITA", SEA_R, "1940.5.1"), {}, {}},
        {"the enemy's convoy", battle("ENG", SEA_R, "1940.5.1"), {}, {}},
        {"a naval battle without a convoy", battle("GER", SEA_R, "1940.5.1", 2, "no"), {}, {}},
        {"a land battle", battle("GER", SEA_R, "1940.5.1", 1), {}, {}},
        {"an unknown defender", battle("XXX", SEA_R, "1940.5.1"), {}, {}},
    };
    for (const SCase& test : cases)
    {
        m_History.Clear();
        std::unique_ptr<CReader> reader = script_test::MakeTextReader("history = { " + test.m_Entries + "}");
        m_History.Read(*reader);
        Assign();
        EXPECT_EQ(ProvinceIds(m_West->m_ConvoyRoutes), test.m_West) << test.m_Name;
        EXPECT_EQ(ProvinceIds(m_East->m_ConvoyRoutes), test.m_East) << test.m_Name;
    }

    // A puppet's convoy counts though the puppet is at war with no one.
    m_History.Clear();
    std::unique_ptr<CReader> reader =
        script_test::MakeTextReader("history = { " + battle("ITA", SEA_R, "1940.5.1") + "}");
    m_History.Read(*reader);
    auto* vassal = new CVassal;
    vassal->SetFirst(Ger());
    vassal->SetSecond(Ita());
    vassal->SetStartDate(Today());
    CCurrentGameState::Get().GetDiplomacy().AddRelation(vassal);
    Ita().GetCountry()->UpdateOverlord();
    ASSERT_TRUE(Ger().GetCountry()->IsMasterOrPuppetOf(Ita()));
    Assign();
    EXPECT_EQ(ProvinceIds(m_West->m_ConvoyRoutes), (CProvinceIds{SEA_R}));
    EXPECT_EQ(ProvinceIds(m_East->m_ConvoyRoutes), (CProvinceIds{SEA_R}));
}

// At war with ENG and preparing war on FRA and ENG: each once, the war
// first.
TEST_F(AITaskAssignmentTest, HostileCountriesAreListedOnceInDiscoveryOrder)
{
    CAIStrategy& strategy = Ger().GetCountry()->GetAIStrategy();
    strategy.PrepareWar(Fra(), 10.0F);
    strategy.PrepareWar(Eng(), 5.0F);
    std::vector<std::string> letters;
    for (const CCountryTag& tag : CAITaskAssignment::CollectHostileCountries(*Ger().GetCountry()))
        letters.emplace_back(tag.GetLetters());
    EXPECT_EQ(letters, (std::vector<std::string>{"ENG", "FRA"}));
}
