// The military agent's province values and targets, its power balance and
// its wanted forces, on the row of the land fixture: GER holds provinces 1
// to 4 above the sea province 5, and one theatre holds all four under a
// headquarters standing in 1. Posted commands are executed as the host would,
// so their effect is read on the plan.

#include "ai/ai_script_context.h"
#include "ai/ai_strategy.h"
#include "ai/ai_target.h"
#include "ai/ai_unit.h"
#include "ai/orv_ai.h"
#include "commands/command_registry.h"
#include "gamestate/current_game_state.h"
#include "gamestate/pass_outbox.h"
#include "institutions/technology_status.h"
#include "map/building.h"
#include "map/province_building.h"
#include "maths/mersenne_twister.h"
#include "net/command.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "source/ai/ai_call_harness.h"
#include "source/orders/land_fixture.h"
#include "unitcommands/plan_commands.h"
#include "units/theatre.h"
#include "units/unit_kinds.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
const char* const TYPES =
    "infantry_brigade = { type = land max_strength = 10 maximum_speed = 6 soft_attack = 40 transport_weight = 2.5 }\n"
    "paratrooper_brigade = { type = land max_strength = 10 maximum_speed = 6 transport_weight = 5 }\n"
    "tactical_bomber = { type = air max_strength = 100 maximum_speed = 300 }\n"
    "cas = { type = air max_strength = 100 maximum_speed = 300 }\n"
    "interceptor = { type = air max_strength = 100 maximum_speed = 300 }\n"
    "naval_bomber = { type = air max_strength = 100 maximum_speed = 300 }\n"
    "transport_plane = { type = air max_strength = 100 maximum_speed = 300 transport_capability = 0.900 }\n"
    "transport_ship = { type = naval max_strength = 100 maximum_speed = 10 }\n"
    "submarine = { type = naval is_sub = yes max_strength = 100 maximum_speed = 10 }\n"
    "battleship = { type = naval capital = yes max_strength = 100 maximum_speed = 10 }\n";

class AIUnitScoresTest : public LandOrderTest, protected CAICallHarness
{
protected:
    void SetUp() override
    {
        // Before the map's load, so the provinces' modifiers have their slots.
        RegisterModifierKeys();
        LandOrderTest::SetUp();
        WriteTypes(GetTypes());
        RegisterCommandPrototypes();
        CCurrentGameState::SetInstance(nullptr);
        OpenCall(Ger());
        for (int id = 1; id <= 4; ++id)
        {
            Province(id).GetModifier().SetValue(MODIFIER_INFRASTRUCTURE, CFixedPoint(1));
            // The row's centres 10 pixels apart, for the distances.
            m_Map->GetProvinceTemplate(id)->GetPosition().SetCentre(10 * id, 10, 2, 2, 100, 0);
        }
        m_Headquarters = &Make(LEVEL_THEATRE, 1, "infantry_brigade");
        auto theatre = std::make_unique<CTheatre>(Ger());
        theatre->RegisterId(CID(CTheatre::ID_TYPE, 1));
        for (int id = 1; id <= 4; ++id)
            theatre->AddProvince(Province(id));
        theatre->SetUnitId(m_Headquarters->GetId());
        Ger().GetCountry()->GetAIStrategy().AddTheatre(std::move(theatre));
        m_Agent = CAIUnit::Create(*m_AI, *m_Headquarters);
        Posted();
    }
    void TearDown() override
    {
        CloseCall();
        Ger().GetCountry()->GetAIStrategy().DeleteTheatres();
        CCurrentGameState::SetInstance(nullptr);
        LandOrderTest::TearDown();
    }

    virtual std::string GetTypes() const { return TYPES; }
    // The types replace the fixture's; every type not marked inactive is
    // available to GER.
    void WriteTypes(const std::string& types)
    {
        WriteReal(m_Base / "units" / "types.txt", types);
        CSubUnitDataBase::DeleteInstance();
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        Ger().GetCountry()->GetTechnologyStatus().ResetUnlocks();
    }
    // The wanted counts by type name, only those above 0.
    std::map<std::string, int> Wanted() const
    {
        std::map<std::string, int> wanted;
        const std::vector<int>& forces = m_Headquarters->GetPlan().GetForces();
        for (std::size_t index = 0; index < forces.size(); ++index)
            if (forces[index] != 0)
                wanted[CSubUnitDataBase::GetInstance().GetByIndex(static_cast<int>(index)).GetKey()] = forces[index];
        return wanted;
    }
    // The commands posted since the last call, executed, one word each.
    std::string Posted()
    {
        return TakePosted([](const CCommand& command) -> std::string {
            if (dynamic_cast<const CSetPlanForcesCommand*>(&command) != nullptr)
                return "forces";
            if (dynamic_cast<const CSetPlanAttributesCommand*>(&command) != nullptr)
                return "attributes";
            return "other";
        });
    }
    CArmy& Army(int location, const char* type = "infantry_brigade")
    {
        CUnit& unit = Make(LEVEL_DIVISION, location, type);
        unit.GetSubUnits().front()->SetOrganisation(CFixedPoint(30));
        unit.AttachTo(*m_Headquarters);
        m_Agent->m_Armies.push_back(unit.AsArmy());
        return *unit.AsArmy();
    }
    CID Fleet(const char* type, const CCountryTag& owner)
    {
        return Make(LEVEL_NAVY, 5, type, owner).GetId();
    }

    CUnit* m_Headquarters = nullptr;
    CAIUnit* m_Agent = nullptr;
};

// Provinces 2 and 4 made again with an air base building.
class AIUnitBasesTest : public AIUnitScoresTest
{
protected:
    void SetUp() override
    {
        AIUnitScoresTest::SetUp();
        CBuildingDataBase::GetInstance().Load(script_test::MakeTextReader("air_base = { air_capacity = 1 }\n"));
        for (int id : {2, 4})
        {
            CProvince& province = Province(id);
            province.Reset();
            province.ChangeOwner(Ger());
            province.ChangeController(Ger());
            province.GetModifier().SetValue(MODIFIER_INFRASTRUCTURE, CFixedPoint(1));
        }
    }
    void TearDown() override
    {
        AIUnitScoresTest::TearDown();
        CBuildingDataBase::SetInstance(nullptr);
    }
};

class AIUnitScoresNoTacticalTest : public AIUnitScoresTest
{
protected:
    std::string GetTypes() const override
    {
        return std::string(TYPES) + "tactical_bomber = { type = air active = no }\n";
    }
};
} // namespace

// The province's own value: roads below 200 are worth nothing; victory
// points count at least twice plus five, or their share of the country's
// whole points, which is nothing while those are below one point.
TEST_F(AIUnitScoresTest, ProvinceValues)
{
    struct SCase
    {
        const char* m_Name;
        int m_Road;
        int m_Points;
        int m_CountryPointsRaw;
        bool m_Capital;
        float m_Value;
    };
    const SCase cases[] = {
        {"road below 200", 199, 50, 100000, true, 0.0F},
        {"no country total", 1000, 10, 0, false, 25.0F},
        {"country total below one point", 1000, 10, 999, false, 25.0F},
        {"share above the floor", 1000, 10, 20000, false, 50.0F},
        {"capital", 1000, 0, 0, true, 100.0F},
    };
    CProvince& province = Province(2);
    CCountry& germany = *Ger().GetCountry();
    for (const SCase& check : cases)
    {
        province.GetModifier().SetValue(MODIFIER_INFRASTRUCTURE, CFixedPoint::FromRaw(check.m_Road));
        province.SetVictoryPoints(check.m_Points);
        germany.SetProvinceVictoryPoints(CFixedPoint::FromRaw(check.m_CountryPointsRaw));
        germany.SetCapital(check.m_Capital ? 2 : 0);
        EXPECT_FLOAT_EQ(CAIUnit::GetProvinceValue(province, *m_Agent, false), check.m_Value) << check.m_Name;
        if (check.m_Road < 200)
            EXPECT_FLOAT_EQ(CAIUnit::ScoreProvince(*m_Agent, province), 0.0F) << check.m_Name;
    }
}

// A province of no points that is no capital and borders a hostile country
// scores nothing; points make it worth holding again.
TEST_F(AIUnitScoresTest, AnExposedProvinceScoresNothing)
{
    DeclareWar();
    Occupy(3);
    CProvince& province = Province(2);
    EXPECT_FLOAT_EQ(CAIUnit::ScoreProvince(*m_Agent, province), 0.0F);
    province.SetVictoryPoints(4);
    EXPECT_GT(CAIUnit::ScoreProvince(*m_Agent, province), 0.0F);
    // A province threatened by a hostile army gains 200.
    const float before = CAIUnit::ScoreProvince(*m_Agent, province);
    m_Agent->m_ThreatenedProvinces.AddTail(&province);
    EXPECT_FLOAT_EQ(CAIUnit::ScoreProvince(*m_Agent, province), before + 200.0F);
}

TEST_F(AIUnitScoresTest, AverageDistances)
{
    const CMap& map = *CMap::GetInstance();
    const std::vector<CProvince*> none;
    EXPECT_FLOAT_EQ(CAIUnit::GetAverageDistance(none, *m_Agent, Province(1)), 10000.0F);
    const float across = static_cast<float>(map.GetDistance(1, 3));
    ASSERT_GT(across, 0.0F);
    EXPECT_FLOAT_EQ(CAIUnit::GetAverageDistance({&Province(3)}, *m_Agent, Province(1)), across);
    // The province itself in the list doubles the sum.
    EXPECT_FLOAT_EQ(CAIUnit::GetAverageDistance({&Province(1), &Province(3)}, *m_Agent, Province(1)), across);
    // Without a list the plan's objectives stand in.
    m_Headquarters->GetPlan().SetObjectives({CObjective(3, 10, 0, false), CObjective(4, 10, 0, false)});
    EXPECT_FLOAT_EQ(CAIUnit::GetAverageDistance(none, *m_Agent, Province(1)),
                    (across + static_cast<float>(map.GetDistance(1, 4))) / 2.0F);
}

// The theatre's own provinces fill the list best first, those where a German
// army stands left out, and the list keeps at least one target per division.
TEST_F(AIUnitScoresTest, TargetsKeepOnePerDivision)
{
    for (int id = 1; id <= 4; ++id)
        Province(id).SetVictoryPoints(id);
    struct SCase
    {
        int m_Divisions;
        std::vector<int> m_Targets;
    };
    const SCase cases[] = {{0, {}}, {1, {4}}, {2, {4, 3}}, {4, {4, 3, 2}}};
    for (const SCase& check : cases)
    {
        while (static_cast<int>(m_Agent->m_Armies.size()) < check.m_Divisions)
            Army(1);
        m_Agent->BuildTargets();
        EXPECT_TRUE(m_Agent->m_TargetsBuilt);
        std::vector<int> targets;
        for (const auto& target : m_Agent->m_Targets)
            targets.push_back(target->m_Province->GetProvinceID());
        EXPECT_EQ(targets, check.m_Targets) << check.m_Divisions << " divisions";
    }
    // Weights are the scores rounded: 2 x 4 points + 5.
    EXPECT_FLOAT_EQ(m_Agent->m_Targets.front()->m_Weight, 13.0F);
}

// An objective enters the list with its priority on top of its province's
// score, which gains a quarter of the province's first objective's priority;
// the province listed again later changes nothing.
TEST_F(AIUnitScoresTest, TargetsTakeTheFirstObjectiveOfAProvince)
{
    for (int id = 1; id <= 4; ++id)
        Province(id).SetVictoryPoints(id);
    while (m_Agent->m_Armies.size() < 4)
        Army(1);
    m_Headquarters->GetPlan().SetObjectives(
        {CObjective(3, 40, 0, false), CObjective(2, 8, 0, false), CObjective(3, 0, 0, false)});
    m_Agent->BuildTargets();
    std::vector<std::pair<int, float>> targets;
    for (const auto& target : m_Agent->m_Targets)
        targets.emplace_back(target->m_Province->GetProvinceID(), target->m_Weight);
    const std::vector<std::pair<int, float>> expected = {{3, 61.0F}, {2, 19.0F}, {4, 13.0F}};
    EXPECT_EQ(targets, expected);
}

// The balance is posted only when a power changed in whole units.
TEST_F(AIUnitScoresTest, PowerBalancePostsOnlyWholeChanges)
{
    Army(2);
    Army(3);
    int power = 0;
    EXPECT_EQ(m_Agent->GetOwnPower(*m_Agent, power), 2);
    ASSERT_GT(power, 0);
    struct SCase
    {
        const char* m_Name;
        int m_PlanOursRaw;
        const char* m_Posted;
    };
    const SCase cases[] = {
        {"equal", power, ""},
        {"equal after dividing by 1000", power % 1000 == 0 ? power + 1 : power / 1000 * 1000, ""},
        {"a whole unit apart", power + 1000, "attributes"},
    };
    for (const SCase& check : cases)
    {
        m_Headquarters->GetPlan().SetOurPower(CFixedPoint::FromRaw(check.m_PlanOursRaw));
        m_Headquarters->GetPlan().SetTheirPower(CFixedPoint());
        m_Agent->UpdatePowerBalance();
        EXPECT_EQ(Posted(), check.m_Posted) << check.m_Name;
    }
    EXPECT_EQ(m_Headquarters->GetPlan().GetOurPower().GetRaw(), power);
    EXPECT_EQ(m_Agent->m_OwnDivisions, 2);
}

// The balance is taken again on every daily run of a computer's agent, not
// only when it took its unit: a division joining the theatre later counts.
TEST_F(AIUnitScoresTest, TheDailyRunTakesThePowerBalanceAgain)
{
    std::unique_ptr<CUnit> made = CUnit::Create(LEVEL_DIVISION);
    made->SetOwner(Ger());
    std::unique_ptr<CSubUnit> brigade = CSubUnit::Create(TOKEN_regiment);
    brigade->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("infantry_brigade"));
    brigade->SetStrength(CFixedPoint(10));
    brigade->SetOrganisation(CFixedPoint(30));
    made->AddSubUnit(std::move(brigade));
    made->RecalculateStats(true);
    made->SetLocation(&Province(2));
    made->RegisterId(CUnit::TakeNewId());
    CUnit& division = Ger().GetCountry()->AddUnit(std::move(made));
    division.AttachTo(*m_Headquarters);
    ASSERT_GE(division.GetCombatValue().GetRaw(), 1000);
    EXPECT_EQ(m_Headquarters->GetPlan().GetOurPower().GetRaw(), 0);

    m_Agent->m_RunDaily = true;
    m_Agent->Plan();
    Posted();
    EXPECT_EQ(m_Headquarters->GetPlan().GetOurPower(), division.GetCombatValue());
    EXPECT_EQ(m_Agent->m_OwnDivisions, 1);
    division.RemoveFromParent(false);
    Ger().GetCountry()->GetUnits().Clear();
}

// A computer country without paratroopers, strategic targets and enemy
// fleets wants close support and interceptors only, (S + 3 E + needed) / 40
// of each; the same wants again post nothing.
TEST_F(AIUnitScoresTest, ComputerWantsOnlyCloseSupportAndInterceptors)
{
    Army(2);
    Army(3);
    m_Agent->m_EnemyDivisions = 30;
    m_Agent->m_DivisionsNeeded = 40;
    CAIUnit::UpdateWantedForcesAI(*m_Agent);
    EXPECT_EQ(Posted(), "forces");
    const std::map<std::string, int> expected = {{"tactical_bomber", 3}, {"interceptor", 3}};
    EXPECT_EQ(Wanted(), expected);
    CAIUnit::UpdateWantedForcesAI(*m_Agent);
    EXPECT_EQ(Posted(), "") << "the same wants post nothing";
    const std::vector<int>* reported = m_Agent->GetWantedSubUnits();
    ASSERT_NE(reported, nullptr);
    EXPECT_EQ(*reported, m_Headquarters->GetPlan().GetForces());
}

TEST_F(AIUnitScoresNoTacticalTest, CloseSupportFallsToTheOtherType)
{
    Army(2);
    m_Agent->m_EnemyDivisions = 13;
    CAIUnit::UpdateWantedForcesAI(*m_Agent);
    Posted();
    EXPECT_EQ(Wanted(), (std::map<std::string, int>{{"cas", 1}, {"interceptor", 1}}));
}

// Capital ships threaten, submarines never; own fleets take their weight
// off. The naval bombers answer the threat rounded.
TEST_F(AIUnitScoresTest, NavalThreatLeavesSubmarinesOut)
{
    DeclareWar();
    for (int i = 0; i < 10; ++i)
        m_Agent->m_EnemyFleets.AddTail(Fleet("submarine", Eng()));
    CAIUnit::UpdateWantedForcesAI(*m_Agent);
    Posted();
    EXPECT_EQ(Wanted().count("naval_bomber"), 0u);
    EXPECT_EQ(m_Agent->m_NavalStrikeTargets.size(), 10u) << "every hostile fleet is a strike target";

    for (int i = 0; i < 4; ++i)
        m_Agent->m_EnemyFleets.AddTail(Fleet("battleship", Eng()));
    CAIUnit::UpdateWantedForcesAI(*m_Agent);
    Posted();
    EXPECT_EQ(Wanted()["naval_bomber"], 1) << "0.6 rounds to 1";

    for (int i = 0; i < 4; ++i)
        m_Agent->m_FriendlyFleets.AddTail(Fleet("battleship", Ger()));
    CAIUnit::UpdateWantedForcesAI(*m_Agent);
    Posted();
    EXPECT_EQ(Wanted().count("naval_bomber"), 0u);
}

// Transport planes carry the paratroopers' weight; a plane type that carries
// less than a whole unit wants none rather than dividing by nothing.
TEST_F(AIUnitScoresTest, TransportPlanesFollowTheirCapability)
{
    CArmy& paratroopers = Army(2, "paratrooper_brigade");
    m_Agent->m_Paratroopers.push_back(&paratroopers);
    CAIUnit::UpdateWantedForcesAI(*m_Agent);
    Posted();
    EXPECT_EQ(Wanted().count("transport_plane"), 0u);

    CSubUnitDataBase::GetInstance().FindByName("transport_plane")->SetStatistic(STAT_TRANSPORT_CAPABILITY,
                                                                                 CFixedPoint(2));
    CAIUnit::UpdateWantedForcesAI(*m_Agent);
    Posted();
    EXPECT_EQ(Wanted()["transport_plane"], 3) << "5 / 2 rounds to 3";
}

// An area without provinces counts without dividing by nothing; divisions
// around an area are those standing or heading there.
TEST_F(AIUnitScoresTest, AreaCounts)
{
    COwnerArea empty;
    std::vector<const COwnerArea*> seen;
    int power = 0;
    EXPECT_EQ(m_Agent->GetEnemyPowerNear(empty, power, seen, false), 1);
    EXPECT_EQ(power, 0);

    Army(2);
    CArmy& moving = Army(1);
    moving.SetAIDestination(3);
    EXPECT_EQ(m_Agent->CountDivisionsAround(m_Area, power, false), 2);
    EXPECT_EQ(m_Agent->CountDivisionsAround(empty, power, true), 0);
    EXPECT_GT(power, 0);
}

// A player's theatre: what the theatre needs goes to infantry while no
// terrain asks for mountain or armoured troops; the forces and the powers
// are posted together, and only when the wants changed. Without a province
// to look at, nothing is posted.
TEST_F(AIUnitScoresTest, PlayerWantsFollowTheTheatre)
{
    Army(2);
    m_Agent->m_DivisionsNeeded = 10;
    CAIUnit::UpdateWantedForcesPlayer(*m_Agent);
    EXPECT_EQ(Posted(), "") << "no province looked at";

    m_Agent->m_OperationsArea = {&Province(1), &Province(2)};
    CAIUnit::UpdateWantedForcesPlayer(*m_Agent);
    EXPECT_EQ(Posted(), "forces attributes");
    EXPECT_EQ(Wanted(), (std::map<std::string, int>{{"infantry_brigade", 10}}));
    EXPECT_GT(m_Headquarters->GetPlan().GetOurPower().GetRaw(), 0);
    CAIUnit::UpdateWantedForcesPlayer(*m_Agent);
    EXPECT_EQ(Posted(), "");
}

// Two enemy divisions across the border of the own area: the hostile border
// counts double their power, their want is capped at one division, and the
// own area asks for no more than that.
TEST_F(AIUnitScoresTest, EnemyPowerAcrossTheBorder)
{
    DeclareWar();
    COwnerArea own;
    COwnerArea enemy;
    for (int id : {1, 2})
    {
        Province(id).SetOwnerArea(own);
        own.AddProvince(Province(id));
    }
    for (int id : {3, 4})
    {
        Occupy(id);
        Province(id).SetOwnerArea(enemy);
        enemy.AddProvince(Province(id));
    }
    m_Agent->m_BorderProvinces = {&Province(3)};
    CUnit& first = Division(3, Eng());
    first.GetSubUnits().front()->SetOrganisation(CFixedPoint(30));
    Division(3, Eng()).GetSubUnits().front()->SetOrganisation(CFixedPoint(30));
    // Below one point of organisation it cannot fight: it is weighed across
    // the border only.
    CUnit& shaken = Division(3, Eng());
    shaken.GetSubUnits().front()->SetOrganisation(CFixedPoint::FromRaw(900));
    const int strength = first.GetCombatValue().GetRaw();
    const int shakenStrength = shaken.GetCombatValue().GetRaw();
    ASSERT_GT(shakenStrength, 0);
    ASSERT_GT(strength, shakenStrength);

    std::int32_t& unbreakable = CDefines::GetInstance().GetGroup(CDefines::GROUP_DIPLOMACY)[static_cast<std::size_t>(
        EDiplomacyDefine::NAP_UNBREAKABLE_MONTHS)];
    const std::int32_t kept = unbreakable;
    std::vector<const COwnerArea*> seen;
    int power = 0;
    unbreakable = 0;
    EXPECT_EQ(m_Agent->GetEnemyPowerNear(own, power, seen, false), 1);
    EXPECT_EQ(power, (2 * strength + shakenStrength) * 2000 / 1000);
    // A war younger than two thirds of the pact's unbreakable months leaves the border out.
    unbreakable = 12000;
    power = 0;
    EXPECT_EQ(m_Agent->GetEnemyPowerNear(own, power, seen, false), 1);
    EXPECT_EQ(power, 0);
    unbreakable = kept;
    // At war with the area's holder, the strategy's count of the hostile
    // armies in the area answers, and their power is the enemy's there.
    power = 0;
    EXPECT_EQ(m_Agent->GetEnemyPowerNear(enemy, power, seen, false),
              Ger().GetCountry()->GetAIStrategy().GetAreaForceRequirement(&enemy, false));
    EXPECT_EQ(power, 2 * strength);
    for (int id = 1; id <= 4; ++id)
        Province(id).SetOwnerArea(m_Area);
}

// A province stays threatened while a hostile army next to it steps into it
// next; armies carried by enemy fleets towards the country's provinces add
// their landing province.
TEST_F(AIUnitScoresTest, ThreatenedProvinces)
{
    DeclareWar();
    Occupy(3);
    CUnit& attacker = Division(3, Eng());
    attacker.SetPath({2}, true);
    m_Agent->m_ThreatenedProvinces.AddTail(&Province(2));
    m_Agent->m_ThreatenedProvinces.AddTail(&Province(1));
    CAIUnit::UpdateThreatenedProvinces(*m_Agent);
    std::vector<int> listed;
    for (const CProvince* province : m_Agent->m_ThreatenedProvinces)
        listed.push_back(province->GetProvinceID());
    EXPECT_EQ(listed, std::vector<int>{2});

    attacker.SetPath({}, true);
    CAIUnit::UpdateThreatenedProvinces(*m_Agent);
    EXPECT_TRUE(m_Agent->m_ThreatenedProvinces.IsEmpty());
}

// The landing weight is the untruncated weight of the armies sent to the
// plan's landing province while it is an enemy's; each transport fleet's
// capability is truncated on its own; ids of no unit add nothing.
TEST_F(AIUnitScoresTest, TransportSums)
{
    m_Headquarters->GetPlan().SetDebark(3);
    for (CArmy* army : {&Army(2), &Army(2)})
        army->SetTargetProvince(3);
    Army(2);
    EXPECT_FLOAT_EQ(CAIUnit::GetLandingWeight(*m_Agent), 0.0F) << "not at war with the landing province's holder";
    DeclareWar();
    Occupy(3);
    EXPECT_FLOAT_EQ(CAIUnit::GetLandingWeight(*m_Agent), 5.0F);

    CSubUnitDataBase::GetInstance().FindByName("transport_ship")->SetStatistic(STAT_TRANSPORT_CAPABILITY,
                                                                                CFixedPoint::FromRaw(1500));
    CList<CID> ids;
    for (int i = 0; i < 2; ++i)
    {
        CUnit& fleet = Make(LEVEL_NAVY, 5, "transport_ship");
        m_Agent->m_TransportFleets.push_back(fleet.AsNavy());
        ids.AddTail(fleet.GetId());
    }
    EXPECT_EQ(CAIUnit::GetTransportCapability(*m_Agent), 2);
    ids.AddTail(CID(CUnit::ID_TYPE, 999999));
    EXPECT_EQ(CAIUnit::SumSubUnits(ids), 2);
}

// The country's air bases with room, in the theatre, ordered by their mean
// distance to each target set; with no targets and no objectives every base
// is as far as can be, and the bases keep their order.
TEST_F(AIUnitBasesTest, BaseScores)
{
    for (int id : {2, 4})
    {
        ASSERT_NE(Province(id).GetAirBaseBuilding(), nullptr);
        Province(id).GetAirBaseBuilding()->SetSizes(CFixedPoint(1), CFixedPoint(1));
    }
    m_Agent->m_StrategicTargets = {&Province(4)};
    CAIUnit::ScoreBases(*m_Agent);
    EXPECT_TRUE(m_Agent->m_BaseScoresBuilt);
    const auto ids = [](const std::vector<CProvinceFloat>& list) {
        std::vector<int> result;
        for (const CProvinceFloat& entry : list)
            result.push_back(entry.m_Province);
        return result;
    };
    EXPECT_EQ(ids(m_Agent->m_BaseScores), (std::vector<int>{2, 4}));
    EXPECT_FLOAT_EQ(m_Agent->m_BaseScores.front().m_Value, 10000.0F);
    EXPECT_EQ(ids(m_Agent->m_StrategicBaseScores), (std::vector<int>{4, 2}));
    EXPECT_TRUE(m_Agent->m_ParadropBaseScores.empty());
}
