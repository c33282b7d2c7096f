// A military agent's air units: pulled out of threatened bases, rested,
// rebased, split and merged, and sent on ground attacks, interceptions and
// bombing by daylight and stock, on the shared war map (GER's air bases at
// 1, 2, 4 and 5; ENG holds 6, 7 and c to f). The commands posted are named
// "order@province" ("create" and "transfer" for a split).

#include "source/ai/ai_war_map_fixture.h"

#include "commands/create_unit_command.h"
#include "country/country.h"
#include "country/country_database.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/province_building.h"
#include "map/unit_base_province.h"
#include "orders/order.h"
#include "orders/unit_plan.h"
#include "persistence/keywords.h"
#include "unitcommands/organisation_commands.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/unit_kinds.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
const std::map<int, std::string> ORDER_WORDS = {
    {TOKEN_none, "none"},
    {TOKEN_rebase_air, "rebase_air"},
    {TOKEN_join_air, "join_air"},
    {TOKEN_carrier_protection, "carrier_protection"},
    {TOKEN_ground_attack, "ground_attack"},
    {TOKEN_air_intercept, "air_intercept"},
    {TOKEN_logistical_strike, "logistical_strike"},
    {TOKEN_strategic_bomb, "strategic_bomb"},
    {TOKEN_nuke_mission, "nuke_mission"},
    {TOKEN_naval_strike, "naval_strike"},
    {TOKEN_port_strike, "port_strike"},
};

class AIAirOperationsTest : public AIWarMapTest
{
protected:
    std::string GetUnitTypes() const override
    {
        const std::pair<const char*, const char*> types[] = {
            {"tactical_bomber", "range = 500"},
            {"cas", "range = 500"},
            {"cag", "range = 500 is_cag = yes"},
            {"strategic_bomber", "range = 500 strategic_attack = 60"},
            {"naval_bomber", "range = 500 sea_attack = 5"},
            {"interceptor", "range = 10"},
            {"multi_role", "range = 500"},
        };
        std::string script = AIWarMapTest::GetUnitTypes();
        for (const auto& [name, values] : types)
            script += std::string(name) +
                      " = { type = air max_strength = 100 default_organisation = 30 maximum_speed = 300 " + values +
                      " }\n";
        return script;
    }
    std::string GetBuildingTypes() const override { return "air_base = { air_capacity = 1 onmap = yes }\n"; }

    void SetUp() override
    {
        AIWarMapTest::SetUp();
        for (const CCountryTag& tag : {Ger(), Eng()})
        {
            tag.GetCountry()->UpdateWarStatus(false, true);
            tag.GetCountry()->UpdateRelationsAndLists();
        }
        const int countries = static_cast<int>(CCountryDataBase::GetInstance().GetCountries().size());
        for (CMapProvince* province : m_Map->GetProvinces())
            if (province != nullptr)
            {
                province->InitialiseIntelLevels(countries);
                province->FillIntelLevels(2);
                province->SetLatitude(CFixedPoint());
            }
        for (int id : {1, 2, 4, 5})
            Province(id).GetAirBaseBuilding()->SetSizes(CFixedPoint(2), CFixedPoint(2));
        SetHour(10);
        m_Agent->m_AirReorganise = false;
    }

    static void SetHour(int hour)
    {
        COrvDate date("1936.1.1");
        date.AddHours(hour);
        CCurrentGameState::Get().SetDate(date);
    }
    CUnitPlan& Plan() { return m_Headquarters->GetPlan(); }

    // An air unit of GER at its base, one full wing a type, under the agent.
    CAir& Air(int base, const std::vector<std::string>& types, int strength = 100)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_AIR);
        unit->SetOwner(Ger());
        for (const std::string& type : types)
        {
            std::unique_ptr<CSubUnit> wing = CSubUnit::Create(TOKEN_wing);
            wing->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
            wing->SetStrength(CFixedPoint(strength));
            wing->SetOrganisation(wing->GetMaxOrganisation(false, false));
            unit->AddSubUnit(std::move(wing));
        }
        unit->RecalculateStats(true);
        unit->SetLocation(&Province(base));
        unit->RegisterId(CUnit::TakeNewId());
        CAir& air = *m_Units.Add(std::move(unit)).AsAir();
        air.SetBase(&Province(base).GetAirBase());
        m_Agent->m_AirUnits.push_back(&air);
        return air;
    }
    void GiveOrder(CUnit& unit, int type, int province)
    {
        unit.SetOrder(COrder::Create(type, &unit, &Province(province)));
    }
    // An ENG army in the province fighting a battle it did not start.
    CArmy& Battle(int province)
    {
        CArmy& army = Division(province, Eng());
        m_Owners.m_Fighting.insert(&army);
        m_Agent->m_BorderProvinces.push_back(&Province(province));
        return army;
    }

    // The commands posted since the last take, executed.
    std::string Take()
    {
        m_Areas.clear();
        return TakePosted(
            [this](const CCommand& command) -> std::string
            {
                if (const auto* order = dynamic_cast<const CSetOrderCommand*>(&command))
                {
                    std::string area;
                    for (const std::int32_t id : order->GetObjectives())
                        area += (area.empty() ? "" : " ") + std::to_string(id);
                    m_Areas.push_back(area);
                    const auto word = ORDER_WORDS.find(order->GetWhich());
                    return (word != ORDER_WORDS.end() ? word->second : "order") + "@" +
                           std::to_string(order->GetProvince());
                }
                if (dynamic_cast<const CTransferSubUnitCommand*>(&command) != nullptr)
                    return "transfer";
                if (const auto* create = dynamic_cast<const CCreateUnitCommand*>(&command))
                    return "create(" + std::to_string(create->GetUnitType()) + "," +
                           std::to_string(create->GetProvince()) + "," + std::to_string(create->GetBase()) + ")";
                return "other";
            });
    }

    // The mission area of each order of the last take.
    std::vector<std::string> m_Areas;
};

TEST_F(AIAirOperationsTest, AnAgentWithoutAirUnitsPostsNothing)
{
    m_Agent->m_AirReorganise = true;
    EXPECT_FALSE(m_Agent->PlanAirOperations(true));
    EXPECT_EQ(Take(), "");
}

// Stance 0 flies no missions; a worn unit is still called home from its own.
TEST_F(AIAirOperationsTest, AirStanceZeroStopsMissionsButNotRest)
{
    const struct
    {
        int m_Stance;
        const char* m_Posted;
    } cases[] = {
        {SUPPORT_STANCE_DEFEND, "none@4 air_intercept@2"},
        {SUPPORT_STANCE_PREPARE, "none@4"},
    };
    for (const auto& c : cases)
    {
        m_Agent->m_AirUnits.clear();
        Plan().SetAirStance(c.m_Stance);
        // An interceptor's limits are halved: 30 of 100 must rest.
        CAir& worn = Air(4, {"interceptor"}, 30);
        GiveOrder(worn, TOKEN_air_intercept, 5);
        Air(4, {"interceptor"});
        EXPECT_TRUE(m_Agent->PlanAirOperations(false)) << c.m_Stance;
        EXPECT_EQ(Take(), c.m_Posted) << c.m_Stance;
    }
}

// An enemy army steps into 5 next: its units leave it even outside a daily
// run, a mission dropped first unless the unit is rebasing already; 5
// itself, the best scored, is never chosen.
TEST_F(AIAirOperationsTest, AThreatenedBaseIsLeftForTheNextBest)
{
    CArmy& enemy = Division(6, Eng());
    enemy.SetPath({5}, true);
    m_Agent->m_BaseScores = {CProvinceFloat(5, 1.0F), CProvinceFloat(4, 2.0F)};
    const struct
    {
        int m_Order;
        const char* m_Posted;
    } cases[] = {
        {TOKEN_air_intercept, "none@5 rebase_air@4"},
        {TOKEN_rebase_air, "rebase_air@4"},
    };
    for (const auto& c : cases)
    {
        m_Agent->m_AirUnits.clear();
        CAir& unit = Air(5, {"tactical_bomber"});
        GiveOrder(unit, c.m_Order, 2);
        EXPECT_TRUE(m_Agent->PlanAirOperations(false));
        EXPECT_EQ(Take(), c.m_Posted) << c.m_Order;
    }
}

// A carrier air group among other wings keeps the unit where it is and as
// it is; without it the same unit moves to the better base.
TEST_F(AIAirOperationsTest, ACarrierGroupIsNeverRebasedNorSplit)
{
    m_Agent->m_BaseScores = {CProvinceFloat(4, 1.0F)};
    Plan().SetAirStance(SUPPORT_STANCE_PREPARE);
    const struct
    {
        std::vector<std::string> m_Wings;
        const char* m_Posted;
    } cases[] = {
        {{"cag", "tactical_bomber", "cas", "strategic_bomber"}, ""},
        {{"tactical_bomber", "tactical_bomber"}, "rebase_air@4"},
    };
    for (const auto& c : cases)
    {
        m_Agent->m_AirUnits.clear();
        m_Agent->m_AirReorganise = true;
        Air(1, c.m_Wings);
        m_Agent->PlanAirOperations(true);
        EXPECT_EQ(Take(), c.m_Posted) << c.m_Wings.size();
    }
}

// A base's score grows with its load over its level: 4 (level 2) with
// three wings based already loses to 5; a base below level 1 takes none.
TEST_F(AIAirOperationsTest, CrowdedAndUnbuiltBasesScoreWorse)
{
    Plan().SetAirStance(SUPPORT_STANCE_PREPARE);
    m_Agent->m_BaseScores = {CProvinceFloat(2, 0.5F), CProvinceFloat(4, 1.0F), CProvinceFloat(5, 1.9F)};
    Province(2).GetAirBaseBuilding()->SetSizes(CFixedPoint::FromRaw(900), CFixedPoint::FromRaw(900));
    CAir& crowd = Air(4, {"interceptor", "interceptor", "interceptor"});
    GiveOrder(crowd, TOKEN_air_intercept, 4);
    Air(1, {"tactical_bomber"});
    m_Agent->PlanAirOperations(true);
    EXPECT_EQ(Take(), "rebase_air@5");
}

// Wings leave badly mixed units one by one, each for a new air unit asked
// for at the base, the counts left deciding the next wing; the missions
// wait for a later run.
TEST_F(AIAirOperationsTest, MixedUnitsSplitWingsOff)
{
    Plan().SetAirStance(SUPPORT_STANCE_PREPARE);
    const struct
    {
        std::vector<std::string> m_Wings;
        const char* m_Posted;
    } cases[] = {
        // Four strategic bombers are one too many: the first met leaves.
        {{"strategic_bomber", "strategic_bomber", "strategic_bomber", "strategic_bomber"}, "create(2,4,4) transfer"},
        {{"strategic_bomber", "strategic_bomber", "strategic_bomber"}, ""},
        // The tactical bomber leaves the CAS wing; the CAS wing, alone with
        // the bomber gone, stays.
        {{"tactical_bomber", "cas"}, "create(2,4,4) transfer"},
        // An interceptor leaves any unit with wings that are no fighters.
        {{"interceptor", "tactical_bomber", "tactical_bomber"}, "create(2,4,4) transfer"},
        {{"interceptor", "interceptor"}, ""},
        // A multi-role wing flies with no interceptor.
        {{"interceptor", "multi_role"}, "create(2,4,4) transfer"},
    };
    for (const auto& c : cases)
    {
        m_Agent->m_AirUnits.clear();
        m_Agent->m_RequestedUnits.clear();
        m_Agent->m_AirReorganise = true;
        Air(4, c.m_Wings);
        const bool split = *c.m_Posted != '\0';
        EXPECT_EQ(m_Agent->PlanAirOperations(false), split) << c.m_Wings.size();
        EXPECT_EQ(Take(), c.m_Posted) << c.m_Wings.size();
        EXPECT_EQ(m_Agent->m_RequestedUnits.size(), split ? 1U : 0U);
        EXPECT_EQ(m_Agent->m_AirReorganise, split);
    }
}

TEST_F(AIAirOperationsTest, SmallUnitsMergeOnlyIntoSoundMixes)
{
    Plan().SetAirStance(SUPPORT_STANCE_PREPARE);
    const struct
    {
        std::vector<std::string> m_First;
        std::vector<std::string> m_Second;
        const char* m_Posted;
    } cases[] = {
        {{"tactical_bomber", "tactical_bomber"}, {"multi_role"}, "join_air@4"},
        // Interceptors join only units without bombers.
        {{"tactical_bomber", "tactical_bomber"}, {"interceptor"}, ""},
        {{"interceptor"}, {"interceptor", "interceptor"}, "join_air@4"},
        // Four CAS wings are two too many.
        {{"cas", "cas"}, {"cas", "cas"}, ""},
        {{"cas"}, {"cas"}, "join_air@4"},
        {{"strategic_bomber"}, {"strategic_bomber"}, ""},
    };
    for (const auto& c : cases)
    {
        m_Agent->m_AirUnits.clear();
        m_Agent->m_AirReorganise = true;
        Air(4, c.m_First);
        Air(4, c.m_Second);
        m_Agent->PlanAirOperations(false);
        EXPECT_EQ(Take(), c.m_Posted) << c.m_First.front() << " + " << c.m_Second.front();
    }
}

// The sun sets at 18 on the equator: a ground attack needs three hours of
// daylight and lasts until sunset.
TEST_F(AIAirOperationsTest, GroundAttacksFlyOnlyWithThreeHoursOfDaylight)
{
    Battle(6);
    const struct
    {
        int m_Hour;
        const char* m_Posted;
        int m_Hours;
    } cases[] = {
        {15, "ground_attack@6", 3},
        {16, "", 0},
        {8, "ground_attack@6", 10},
    };
    for (const auto& c : cases)
    {
        m_Agent->m_AirUnits.clear();
        SetHour(c.m_Hour);
        CAir& unit = Air(4, {"tactical_bomber"});
        m_Agent->PlanAirOperations(false);
        EXPECT_EQ(Take(), c.m_Posted) << c.m_Hour;
        if (c.m_Hours > 0)
            EXPECT_EQ(unit.GetOrder().GetEndDate().GetHours() - CCurrentGameState::Get().GetDate().GetHours(),
                      c.m_Hours)
                << c.m_Hour;
    }
}

// Two of the agent's units on 6 already: the next attacker takes 7.
TEST_F(AIAirOperationsTest, ABattleTakesAtMostTwoAttackers)
{
    Battle(6);
    Battle(7);
    for (int attackers = 0; attackers <= 2; ++attackers)
    {
        m_Agent->m_AirUnits.clear();
        for (int i = 0; i < attackers; ++i)
            GiveOrder(Air(5, {"cas"}), TOKEN_ground_attack, 6);
        Air(4, {"tactical_bomber"});
        m_Agent->PlanAirOperations(false);
        EXPECT_EQ(Take(), attackers < 2 ? "ground_attack@6" : "ground_attack@7") << attackers;
    }
}

// Interceptors patrol every province they reach and may enter, except an
// enemy air base, nor one they do not see.
TEST_F(AIAirOperationsTest, InterceptorsPatrolWhatTheyReach)
{
    Province(6).GetAirBaseBuilding()->SetSizes(CFixedPoint(1), CFixedPoint(1));
    for (CMapProvince* province : m_Map->GetProvinces())
        if (province != nullptr)
            province->FillIntelLevels(1);
    for (int id : {1, 3, 4, 5, 6, 7, 12, 13, 14, 15})
        Province(id).FillIntelLevels(2);
    Air(1, {"interceptor"});
    Air(5, {"interceptor"});
    m_Agent->PlanAirOperations(false);
    EXPECT_EQ(Take(), "air_intercept@1 air_intercept@3");
    EXPECT_EQ(m_Areas, (std::vector<std::string>{"1 3", "3 4 5 7 12 13 14 15"}));
}

// One bomb in stock: only the enemy's own cores are targets, and nuked.
TEST_F(AIAirOperationsTest, ANuclearStockNukesCoresOnly)
{
    Plan().SetAirStance(SUPPORT_STANCE_ATTACK);
    Province(7).AddCore(Eng());
    m_Agent->m_StrategicTargets = {&Province(6), &Province(7), &Province(2)};
    const struct
    {
        int m_Nukes;
        const char* m_Posted;
    } cases[] = {
        {999, "strategic_bomb@6"},
        {1000, "nuke_mission@7"},
    };
    for (const auto& c : cases)
    {
        m_Agent->m_AirUnits.clear();
        Ger().GetCountry()->SetNukes(CFixedPoint::FromRaw(c.m_Nukes));
        Air(4, {"strategic_bomber"});
        m_Agent->PlanAirOperations(false);
        EXPECT_EQ(Take(), c.m_Posted) << c.m_Nukes;
    }
}
} // namespace
