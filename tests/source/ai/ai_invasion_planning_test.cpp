// The seaborne planning of a country's AI: invasions made of spare
// divisions, fit transports and escorts for the scored areas, the enemy
// port they land in, the weight of a province's defenders, and running
// invasions dropped again. The map, one pixel a province above a sea (9):
//
//     1 2 . . . . 5 3 4    GER holds 1 (its capital, a port) and 2; ENG the
//     9 9 9 9 9 9 9 9 X    island 3 4, 3 its port; the two areas share no
//                          border. 5, beside the port, belongs to nobody;
//                          X is sea, or a third island province when a
//                          derived fixture names one (by any id).

#include "ai/ai_strategy.h"
#include "ai/ai_unit.h"
#include "ai/invasion_agents.h"
#include "ai/orv_ai.h"
#include "commands/command_registry.h"
#include "gamestate/current_game_state.h"
#include "map/building.h"
#include "map/port.h"
#include "map/province_building.h"
#include "net/command.h"
#include "orders/order.h"
#include "rules/modifier_key.h"
#include "source/ai/ai_call_harness.h"
#include "source/orders/land_fixture.h"
#include "unitcommands/order_commands.h"
#include "unitcommands/transport_commands.h"
#include "units/unit_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ai_invasion_planning_test
{
class AIInvasionPlanningTest : public MapCoreTest, protected CAICallHarness
{
protected:
    static constexpr int SEA = 9;
    static constexpr int CAPITAL = 1;
    static constexpr int ISLAND_PORT = 3;

    // The planning country and the island's holder; derived fixtures may
    // name others.
    virtual const char* OurTag() const { return "GER"; }
    virtual const char* TheirTag() const { return "ENG"; }
    // The id of the island's third province; 0 leaves its pixel sea.
    virtual int ThirdIslandProvince() const { return 0; }

    virtual std::string TransportShip() const
    {
        return "transport_ship = { type = naval transport = yes max_strength = 100 default_organisation = 30 "
               "maximum_speed = 10 transport_capability = 40 }\n";
    }

    void SetUp() override
    {
        MapCoreTest::SetUp();
        DeleteModifierKeys();
        RegisterModifierKeys();
        CBuildingDataBase::GetInstance().Load(script_test::MakeTextReader(
            "naval_base = { naval_capacity = 1 onmap = yes }\nair_base = { air_capacity = 1 onmap = yes }\n"));
        SHandMap map = SHandMap::FromRows({"12....534", "999999999"}, 10);
        map.m_Sea = {SEA};
        if (ThirdIslandProvince() > 0)
        {
            map.m_Ids.back() = static_cast<std::uint16_t>(ThirdIslandProvince());
            map.m_MaxProvinces = std::max(map.m_MaxProvinces, ThirdIslandProvince() + 1);
        }
        WriteMap(map);
        Load();
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 10 default_organisation = 30 "
                  "maximum_speed = 6 softness = 1 combat_width = 1 transport_weight = 5 supply_consumption = 1 }\n"
                  "hq_brigade = { type = land max_strength = 10 default_organisation = 30 maximum_speed = 6 }\n"
                  "marine_brigade = { type = land max_strength = 10 default_organisation = 30 "
                  "maximum_speed = 4 softness = 1 combat_width = 1 transport_weight = 5 supply_consumption = 1 }\n" +
                      TransportShip() +
                      "destroyer = { type = naval max_strength = 100 default_organisation = 30 maximum_speed = 30 }\n"
                      "submarine = { type = naval max_strength = 100 default_organisation = 30 maximum_speed = 20 "
                      "}\n");
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        CCountryDataBase::GetInstance().Load(script_test::MakeTextReader(
            "GER = { color = { 1 1 1 } } ENG = { color = { 2 2 2 } } USA = { color = { 3 3 3 } } "
            "JAP = { color = { 4 4 4 } } CAN = { color = { 5 5 5 } }"));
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
        for (int id : {1, 2})
            Give(id, Us());
        for (int id : {3, 4, ThirdIslandProvince()})
            if (id > 0)
                Give(id, Them());
        for (int id : {CAPITAL, ISLAND_PORT})
            Province(id).SetPort(std::make_unique<CPort>(SEA));
        BuildOwnerAreas();
        Us().GetCountry()->SetActingCapital(CAPITAL);
        Them().GetCountry()->SetActingCapital(4);
        NavalBase(CAPITAL);
        NavalBase(ISLAND_PORT);
        Relation(Us(), Them()).SetWar(&m_War);
        Relation(Them(), Us()).SetWar(&m_War);
        OpenCall(Us());
        m_Headquarters = &Unit(LEVEL_CORPS, CAPITAL, {"hq_brigade"});
        m_Agent = CAIUnit::Create(*m_AI, *m_Headquarters);
        Posted();
    }
    void TearDown() override
    {
        CloseCall();
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            if (country != nullptr)
                country->GetUnits().Clear();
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

    CCountryTag Us() const { return Tag(OurTag()); }
    CCountryTag Them() const { return Tag(TheirTag()); }
    static CCountryTag Tag(const char* name) { return CCountryDataBase::GetInstance().GetTag(name); }
    static CDiplomacyStatus& Relation(const CCountryTag& from, const CCountryTag& to)
    {
        return *from.GetCountry()->GetRelation(to.GetIndex());
    }
    CProvince& Province(int id) const { return *m_Map->GetProvince(id); }
    COwnerArea& Island() const { return Province(ISLAND_PORT).GetOwnerArea(); }
    void Give(int id, const CCountryTag& tag)
    {
        // Infrastructure first: once the areas are built, a province joins one on the change.
        Province(id).SetMaxInfrastructure(CFixedPoint(1));
        Province(id).ChangeOwner(tag);
        Province(id).ChangeController(tag);
    }
    void NavalBase(int id)
    {
        Province(id).GetNavalBaseBuilding()->SetSizes(CFixedPoint(1), CFixedPoint(1));
        Province(id).GetOwnerArea().UpdateBaseLists();
    }
    void Score(COwnerArea& area) { m_AI->GetScoredAreas().AddTail(COrvAI::SScoredArea{&area, 100, 0}); }

    // A unit of the owner (ours when none is named) in its country's list, under the parent, its
    // sub-units of the types at full strength and organisation.
    CUnit& Unit(int level, int location, const std::vector<const char*>& types, CUnit* parent = nullptr,
                CCountryTag owner = CCountryTag())
    {
        if (!owner.IsValid())
            owner = Us();
        std::unique_ptr<CUnit> made = CUnit::Create(level);
        made->SetOwner(owner);
        for (const char* type : types)
        {
            const int key = level == LEVEL_NAVY ? TOKEN_ship : TOKEN_regiment;
            std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(key);
            subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
            made->AddSubUnit(std::move(subUnit));
        }
        made->RecalculateStats(true);
        for (const std::unique_ptr<CSubUnit>& subUnit : made->GetSubUnits())
            Condition(*subUnit, 1.0, 1.0);
        made->SetLocation(&Province(location));
        made->RegisterId(CUnit::TakeNewId());
        CUnit& unit = owner.GetCountry()->AddUnit(std::move(made));
        if (parent != nullptr)
            unit.AttachTo(*parent);
        return unit;
    }
    static void Condition(CSubUnit& subUnit, double strength, double organisation)
    {
        subUnit.SetStrength(CFixedPoint::FromRaw(
            static_cast<std::int32_t>(subUnit.GetMaxStrength(false, false).GetRaw() * strength)));
        subUnit.SetOrganisation(CFixedPoint::FromRaw(
            static_cast<std::int32_t>(subUnit.GetMaxOrganisation(false, false).GetRaw() * organisation)));
    }
    // A division of two infantry brigades under the headquarters.
    CUnit& Division(int location = CAPITAL)
    {
        return Unit(LEVEL_DIVISION, location, {"infantry_brigade", "infantry_brigade"}, m_Headquarters);
    }
    // Marines: spare however strong the enemy nearby.
    CUnit& Marines() { return Unit(LEVEL_DIVISION, CAPITAL, {"marine_brigade", "marine_brigade"}, m_Headquarters); }
    CUnit& Fleet(const std::vector<const char*>& ships, int location = CAPITAL)
    {
        return Unit(LEVEL_NAVY, location, ships, m_Headquarters);
    }
    // The sorted forces of the agent: what it counts as present.
    void Classify() { m_Agent->ClassifyForces(); }

    std::vector<CAIAgent*> Invasions() const
    {
        std::vector<CAIAgent*> invasions;
        for (const CList<CAIAgent*>::CNode* node = m_AI->GetInvasionAgents().GetHead(); node != nullptr;
             node = node->GetNext())
            if (!node->IsRemoved())
                invasions.push_back(node->GetValue());
        return invasions;
    }
    static std::vector<CUnit*> UnitsOf(const CAIAgent& invasion)
    {
        std::vector<CUnit*> units;
        CollectInvasionUnits(invasion, units);
        return units;
    }
    static void SetDate(const char* date) { CCurrentGameState::Get().SetDate(COrvDate(date)); }
    void Plan(CAIAgent* agent = nullptr)
    {
        std::vector<COwnerArea*> kept;
        m_AI->PlanMilitaryAgents(agent, kept);
    }

    CCommandList Posted()
    {
        CCommandList posted;
        m_Outbox.Flush(posted);
        m_Outbox.Reset(1);
        return posted;
    }

    CLandClock m_Clock;
    CBattleOwners m_Owners;
    CWar m_War;
    // A friendly island beside an enemy province (5, given to USA, at war
    // with us), the only spare division already on its way there: for each
    // count of enemy brigades next door, the agent asks for the area's whole
    // need, none chosen.
    struct SNeedCase
    {
        int m_Brigades;
        int m_Asked;
    };
    void ExpectNeedsBesideAnEnemy(const std::vector<SNeedCase>& cases)
    {
        Relation(Us(), Them()).SetWar(nullptr);
        Relation(Them(), Us()).SetWar(nullptr);
        const CCountryTag usa = Tag("USA");
        Give(5, usa);
        Relation(Us(), usa).SetWar(&m_War);
        Relation(usa, Us()).SetWar(&m_War);
        Marines().SetAIDestination(ISLAND_PORT);
        Fleet({"transport_ship"});
        Classify();
        Score(Island());
        int brigades = 0;
        for (const SNeedCase& c : cases)
        {
            for (; brigades < c.m_Brigades; brigades += 2)
                Unit(LEVEL_DIVISION, 5, {"infantry_brigade", "infantry_brigade"}, nullptr, usa);
            Plan(m_Agent);
            EXPECT_EQ(m_Agent->m_DivisionsNeeded, c.m_Asked) << c.m_Brigades;
            EXPECT_TRUE(Invasions().empty());
        }
    }

    CUnit* m_Headquarters = nullptr;
    CAIUnit* m_Agent = nullptr;
};

// A dominion plans instead of GER.
class AIDominionInvasionPlanningTest : public AIInvasionPlanningTest
{
protected:
    const char* OurTag() const override { return "CAN"; }
};

// The island holds the province GER leaves alone until 1943.
class AIReservedIslandPlanningTest : public AIInvasionPlanningTest
{
protected:
    int ThirdIslandProvince() const override { return 1964; }
};

// England plans, before 1942, for an island holding one of the provinces
// whose areas it serves with at most five divisions.
class AISpecialIslandPlanningTest : public AIInvasionPlanningTest
{
protected:
    const char* OurTag() const override { return "ENG"; }
    const char* TheirTag() const override { return "GER"; }
    int ThirdIslandProvince() const override { return 2613; }
};

// The transport ship carries less than a whole point; landing craft carry
// the troops.
class AIFractionalTransportShipTest : public AIInvasionPlanningTest
{
protected:
    std::string TransportShip() const override
    {
        return "transport_ship = { type = naval transport = yes max_strength = 100 default_organisation = 30 "
               "maximum_speed = 10 transport_capability = 0.5 }\n"
               "landing_craft = { type = naval transport = yes max_strength = 100 default_organisation = 30 "
               "maximum_speed = 10 transport_capability = 40 }\n";
    }
};

using CUnits = std::vector<CUnit*>;
} // namespace ai_invasion_planning_test

using ai_invasion_planning_test::AIDominionInvasionPlanningTest;
using ai_invasion_planning_test::AIFractionalTransportShipTest;
using ai_invasion_planning_test::AIInvasionPlanningTest;
using ai_invasion_planning_test::AIReservedIslandPlanningTest;
using ai_invasion_planning_test::AISpecialIslandPlanningTest;
using ai_invasion_planning_test::CUnits;

// The island's port is the landing; the invasion takes the division, then
// the transports, then an escort, and leaves the carrier-less fleets that
// were not needed.
TEST_F(AIInvasionPlanningTest, AnIslandAtWarGetsAnInvasionOfSpareDivisionsTransportsAndEscorts)
{
    CUnit& division = Division();
    CUnit& home = Division();
    CUnit& transports = Fleet({"transport_ship"});
    CUnit& escort = Fleet({"destroyer"});
    Classify();
    Score(Island());

    Plan();

    const std::vector<CAIAgent*> invasions = Invasions();
    ASSERT_EQ(invasions.size(), 1U);
    CAIAgent& invasion = *invasions.front();
    EXPECT_EQ(GetInvasionTarget(invasion), &Province(ISLAND_PORT));
    EXPECT_EQ(UnitsOf(invasion), (CUnits{&division, &transports, &escort}));
    EXPECT_TRUE(invasion.IsActive());
    EXPECT_FALSE(invasion.GetId().IsNull());
    EXPECT_EQ(division.GetAIAgent(), &invasion);
    EXPECT_EQ(home.GetAIAgent(), nullptr) << "the capital's area keeps what it needs";

    // Served once: the area kept by a running invasion is not planned again.
    std::vector<COwnerArea*> kept{&Island()};
    Division();
    Fleet({"transport_ship"});
    m_AI->PlanMilitaryAgents(nullptr, kept);
    EXPECT_EQ(Invasions().size(), 1U);
}

TEST_F(AIInvasionPlanningTest, TheInvasionLimitIsEightForJapanFourForTheUnitedStatesAndTwoElsewhere)
{
    EXPECT_EQ(COrvAI::GetInvasionLimit(CCountryDataBase::GetInstance().GetTag("JAP")), 8);
    EXPECT_EQ(COrvAI::GetInvasionLimit(CCountryDataBase::GetInstance().GetTag("USA")), 4);
    EXPECT_EQ(COrvAI::GetInvasionLimit(Us()), 2);

    // Three running invasions, above GER's two: the whole-country call does nothing.
    for (int i = 0; i < 3; ++i)
        m_AI->AddInvasionAgent(MakeInvasionAgent(Us(), Province(4), *m_AI));
    Division();
    Fleet({"transport_ship"});
    Classify();
    Score(Island());
    Plan();
    EXPECT_EQ(Invasions().size(), 3U);
}

// A fleet with one ship below three quarters of its strength sails neither
// as transport nor as escort; a submarine escorts only when nothing else
// is left.
TEST_F(AIInvasionPlanningTest, DamagedFleetsStayHomeAndSubmarinesEscortLast)
{
    CUnit& division = Division();
    Division();
    CUnit& damaged = Fleet({"transport_ship", "transport_ship"});
    Condition(*damaged.GetSubUnits().back(), 0.7, 1.0);
    CUnit& submarines = Fleet({"submarine"});
    Classify();
    Score(Island());
    Plan();
    EXPECT_TRUE(Invasions().empty()) << "no fit transports";

    CUnit& transports = Fleet({"transport_ship"});
    CUnit& destroyers = Fleet({"destroyer"});
    Plan();
    ASSERT_EQ(Invasions().size(), 1U);
    EXPECT_EQ(UnitsOf(*Invasions().front()), (CUnits{&division, &transports, &destroyers}));
    EXPECT_EQ(submarines.GetAIAgent(), nullptr);
    EXPECT_EQ(damaged.GetAIAgent(), nullptr);
}

// A unit of the country that its military agents do not command, or a
// division that is weak, is no candidate; without candidates nothing is
// planned.
TEST_F(AIInvasionPlanningTest, OnlyFitDivisionsUnderAMilitaryAgentAreCandidates)
{
    CUnit& loose = Unit(LEVEL_DIVISION, CAPITAL, {"infantry_brigade", "infantry_brigade"});
    CUnit& tired = Division();
    for (const std::unique_ptr<CSubUnit>& brigade : tired.GetSubUnits())
        Condition(*brigade, 1.0, 0.7);
    CUnit& single = Unit(LEVEL_DIVISION, CAPITAL, {"infantry_brigade"}, m_Headquarters);
    Fleet({"transport_ship"});
    Classify();
    Score(Island());
    Plan();
    EXPECT_TRUE(Invasions().empty());
    EXPECT_EQ(loose.GetAIAgent(), nullptr);
    EXPECT_EQ(single.GetAIAgent(), nullptr);
}

// A country led by the player plans only with its agents' units; an area
// whose need times four brigades' weight is more than twice the sea lift
// is left before any landing is sought, and the agent learns nothing from it.
TEST_F(AIInvasionPlanningTest, AnAreaBeyondTwiceTheSeaLiftIsSkipped)
{
    Division();
    Division();
    Fleet({"transport_ship"});
    Classify();
    Score(Island());
    // Eighteen hostile brigades on the island: six divisions needed, 6 x 20 > 2 x 40.
    for (int i = 0; i < 9; ++i)
        Unit(LEVEL_DIVISION, 4, {"infantry_brigade", "infantry_brigade"}, nullptr, Them());
    Plan(m_Agent);
    EXPECT_TRUE(Invasions().empty());
    EXPECT_EQ(m_Agent->m_TransportsNeeded, 0);
    EXPECT_EQ(m_Agent->m_DivisionsNeeded, 0);
}

// An agent's call starts from no shortfall and plans with its own units.
TEST_F(AIInvasionPlanningTest, AnAgentCallPlansWithItsUnitsFromNoShortfall)
{
    Division();
    Division();
    Fleet({"transport_ship"});
    Classify();
    Score(Island());
    m_Agent->m_DivisionsNeeded = 7;
    m_Agent->m_TransportsNeeded = 3;
    Plan(m_Agent);
    EXPECT_EQ(m_Agent->m_DivisionsNeeded, 0);
    EXPECT_EQ(m_Agent->m_TransportsNeeded, 0);
    EXPECT_EQ(Invasions().size(), 1U);
}

TEST_F(AIInvasionPlanningTest, ProvinceDefenceWeighsHostileBrigadesHeadquartersAThirdAndCoastalForts)
{
    CUnit& enemy = Unit(LEVEL_DIVISION, 4, {"infantry_brigade", "hq_brigade"}, nullptr, Them());
    Condition(*enemy.GetSubUnits().front(), 0.5, 1.0);
    EXPECT_NEAR(m_AI->GetProvinceDefence(Province(4)), 0.5F + 1.0F / 3.0F, 1e-5);
    EXPECT_FLOAT_EQ(m_AI->GetProvinceDefence(Province(2)), 0.0F) << "no enemy there";
    Province(4).GetModifier().GrowToKeyCount();
    Province(4).GetModifier().SetValue(MODIFIER_COASTAL_FORT_LEVEL, CFixedPoint(5));
    EXPECT_NEAR(m_AI->GetProvinceDefence(Province(4)), 2.0F * (0.5F + 1.0F / 3.0F), 1e-5);
    Relation(Us(), Them()).SetWar(nullptr);
    Relation(Them(), Us()).SetWar(nullptr);
    EXPECT_FLOAT_EQ(m_AI->GetProvinceDefence(Province(4)), 0.0F) << "at peace";
}

// A landing needs a port of the area open to the sea; a second invasion
// already going there makes the port a worse choice, never an impossible one;
// an invasion finds it while its armies, listed first, are still at home.
TEST_F(AIInvasionPlanningTest, TheLandingIsAnOpenPortOfTheArea)
{
    EXPECT_EQ(m_AI->ChooseLandingProvince(Island(), nullptr), &Province(ISLAND_PORT));
    CAIAgent* other = MakeInvasionAgent(Us(), Province(ISLAND_PORT), *m_AI);
    m_AI->AddInvasionAgent(other);
    EXPECT_EQ(m_AI->ChooseLandingProvince(Island(), nullptr), &Province(ISLAND_PORT));
    // The invasion's own choice: its first unit is an army still at home,
    // its fleet in port; no fleet waits at sea off the landing.
    CAIAgent* invasion = MakeInvasionAgent(Us(), Province(ISLAND_PORT), *m_AI);
    m_AI->AddInvasionAgent(invasion);
    invasion->AssignUnit(Division());
    invasion->AssignUnit(Fleet({"transport_ship"}));
    EXPECT_EQ(m_AI->ChooseLandingProvince(Island(), invasion), &Province(ISLAND_PORT)) << "an army first";
    Province(ISLAND_PORT).GetNavalBaseBuilding()->SetSizes(CFixedPoint(0), CFixedPoint(1));
    EXPECT_EQ(m_AI->ChooseLandingProvince(Island(), nullptr), nullptr) << "no working port";
}

// Finished invasions go even when their target is scored; kept ones report
// their area; dropped ones are handled last first, and a fleet puts its
// armies ashore only in a land province, and only when it is still ours.
TEST_F(AIInvasionPlanningTest, ManageInvasionsDropsFinishedAndUnscoredInvasionsLastFirst)
{
    Score(Island());
    CAIAgent* kept = MakeInvasionAgent(Us(), Province(ISLAND_PORT), *m_AI);
    CAIAgent* finished = MakeInvasionAgent(Us(), Province(ISLAND_PORT), *m_AI);
    CAIAgent* unscored = MakeInvasionAgent(Us(), Province(SEA), *m_AI);
    for (CAIAgent* invasion : {kept, finished, unscored})
        m_AI->AddInvasionAgent(invasion);

    std::map<const CUnit*, std::string> names;
    const auto loaded = [&](CAIAgent& invasion, int location, const std::string& name) -> CUnit& {
        CUnit& fleet = Fleet({"transport_ship"}, location);
        CUnit& army = Division();
        fleet.AsNavy()->LoadArmy(*army.AsArmy());
        invasion.AssignUnit(fleet);
        names[&army] = name;
        return fleet;
    };
    loaded(*finished, CAPITAL, "finished");
    loaded(*unscored, SEA, "at sea");
    loaded(*unscored, 2, "unscored");
    CUnit& lent = loaded(*unscored, CAPITAL, "lent");
    lent.SetOwner(Them());
    // A finished invasion takes no more units: it ends once they are given.
    finished->Finish();

    std::vector<COwnerArea*> targets;
    m_AI->ManageInvasions(targets);

    EXPECT_EQ(targets, (std::vector<COwnerArea*>{&Island()}));
    EXPECT_EQ(Invasions(), (std::vector<CAIAgent*>{kept}));
    std::vector<std::string> unloaded;
    for (const auto& command : Posted())
        if (const auto* unload = dynamic_cast<const CUnloadArmyCommand*>(command.get()))
            unloaded.push_back(names[unload->GetUnit().GetCached()]);
    EXPECT_EQ(unloaded, (std::vector<std::string>{"unscored", "finished"}));
}

// While war is prepared against a neighbour only a major facing a minor
// plans, and only once the first month of the preparation has passed.
TEST_F(AIInvasionPlanningTest, PreparingAWarHoldsInvasionsBackUnlessAMajorFacesAMinorAfterAMonth)
{
    const CCountryTag usa = Tag("USA");
    Give(2, usa);
    for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
        if (country != nullptr)
            country->UpdateRelationsAndLists();
    const std::vector<CCountryTag>& neighbours = Us().GetCountry()->GetNeighbours();
    ASSERT_NE(std::find(neighbours.begin(), neighbours.end(), usa), neighbours.end());
    Us().GetCountry()->GetAIStrategy().PrepareWar(usa, 1.0F);
    ASSERT_TRUE(Us().GetCountry()->GetAIStrategy().IsPreparingWarWith(usa));
    Marines();
    Fleet({"transport_ship"});
    Fleet({"destroyer"});
    Classify();
    Score(Island());

    const struct
    {
        int m_OurIC;
        int m_TheirIC;
        const char* m_Date;
        bool m_Planned;
    } cases[] = {
        {150, 0, "1940.5.10.6", false},
        {150, 0, "1940.6.10.5", false},
        {150, 150, "1941.1.1.0", false},
        {0, 0, "1941.1.1.0", false},
        {150, 0, "1940.6.10.6", true},
    };
    for (const auto& c : cases)
    {
        Us().GetCountry()->SetMaxIC(c.m_OurIC);
        usa.GetCountry()->SetMaxIC(c.m_TheirIC);
        SetDate(c.m_Date);
        Plan();
        EXPECT_EQ(Invasions().size(), c.m_Planned ? 1U : 0U) << c.m_OurIC << " " << c.m_TheirIC << " " << c.m_Date;
    }
}

TEST_F(AIDominionInvasionPlanningTest, ADominionPlansNoInvasionBefore1942)
{
    Division();
    Division();
    Fleet({"transport_ship"});
    Classify();
    Score(Island());
    SetDate("1941.12.31.23");
    Plan();
    EXPECT_TRUE(Invasions().empty());
    SetDate("1942.1.1.0");
    Plan();
    EXPECT_EQ(Invasions().size(), 1U);
}

// Only the whole country's plan leaves the area alone; an agent's may land there.
TEST_F(AIReservedIslandPlanningTest, GermanyLeavesTheReservedProvincesAreaAloneBefore1943)
{
    ASSERT_EQ(&Province(1964).GetOwnerArea(), &Island());
    Division();
    Division();
    Division();
    Fleet({"transport_ship"});
    Fleet({"transport_ship"});
    Classify();
    Score(Island());
    SetDate("1942.12.31.23");
    Plan();
    EXPECT_TRUE(Invasions().empty());
    Plan(m_Agent);
    EXPECT_EQ(Invasions().size(), 1U);
    SetDate("1943.1.1.0");
    m_AI->GetScoredAreas().AddTail(COrvAI::SScoredArea{&Island(), 100, 0});
    Plan();
    EXPECT_EQ(Invasions().size(), 2U);
}

// A friendly island beside an enemy province: its need, a third of the
// brigades next door plus one, is capped at 20.
TEST_F(AIInvasionPlanningTest, AnAreaNeedingTwentyFiveDivisionsAsksForTwenty)
{
    ExpectNeedsBesideAnEnemy({{30, 11}, {72, 20}, {150, 20}});
}

// The same friendly island holding a special province, planned by England
// before 1942: its need is capped at five.
TEST_F(AISpecialIslandPlanningTest, ASpecialAreaNeedingMoreAsksForFive)
{
    ASSERT_EQ(&Province(2613).GetOwnerArea(), &Island());
    SetDate("1941.6.1.0");
    ExpectNeedsBesideAnEnemy({{6, 3}, {12, 5}, {30, 5}});
}

// A division heavier than the sea lift makes an agent ask for transport
// ships, by the transport ship's whole capability; one that carries less
// than a whole point asks for none.
TEST_F(AIInvasionPlanningTest, AnAgentShortOfSeaLiftAsksForTransportShips)
{
    Unit(LEVEL_DIVISION, CAPITAL, std::vector<const char*>(9, "infantry_brigade"), m_Headquarters);
    Division();
    Fleet({"transport_ship"});
    Classify();
    Score(Island());
    Plan(m_Agent);
    EXPECT_EQ(m_Agent->m_TransportsNeeded, 1) << "(45 - 40) / 40 + 1";
}

TEST_F(AIFractionalTransportShipTest, AShipOfLessThanAWholePointAsksForNone)
{
    Unit(LEVEL_DIVISION, CAPITAL, std::vector<const char*>(9, "infantry_brigade"), m_Headquarters);
    Division();
    Fleet({"landing_craft"});
    Classify();
    Score(Island());
    Plan(m_Agent);
    EXPECT_EQ(m_Agent->m_TransportsNeeded, 0);
}

// A dropped invasion's units that still carry an order are told to stop at
// their base: a fleet at its home port, an army where it stands. The host
// takes a fleet's order only when the fleet has a home port.
TEST_F(AIInvasionPlanningTest, ADroppedInvasionsOrderedUnitsAreStoppedAtTheirBase)
{
    CAIAgent* dropped = MakeInvasionAgent(Us(), Province(SEA), *m_AI);
    m_AI->AddInvasionAgent(dropped);
    CUnit& marching = Division(2);
    marching.SetOrder(COrder::Create(TOKEN_strategic_redeployment, &marching, &Province(CAPITAL)));
    CUnit& resting = Division();
    CUnit& fleet = Fleet({"destroyer"}, SEA);
    fleet.SetBase(&Province(CAPITAL).GetNavalBase());
    fleet.SetOrder(COrder::Create(TOKEN_patrol, &fleet, &Province(SEA)));
    ASSERT_NE(fleet.GetOrder().GetType(), TOKEN_none);
    for (CUnit* unit : {&marching, &resting, &fleet})
        dropped->AssignUnit(*unit);

    std::vector<COwnerArea*> targets;
    m_AI->ManageInvasions(targets);

    EXPECT_TRUE(Invasions().empty());
    std::vector<std::pair<const CUnit*, int>> stops;
    for (const auto& command : Posted())
    {
        const auto* order = dynamic_cast<const CSetOrderCommand*>(command.get());
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->GetWhich(), TOKEN_none);
        stops.emplace_back(order->GetUnit().GetCached(), order->GetProvince());
        command->SetSender(CCommand::HOST_MACHINE_ID);
        EXPECT_TRUE(command->IsValid());
        command->Execute();
    }
    EXPECT_EQ(stops, (std::vector<std::pair<const CUnit*, int>>{{&marching, 2}, {&fleet, CAPITAL}}));
    for (const CUnit* unit : {&marching, &resting, &fleet})
        EXPECT_EQ(unit->GetOrder().GetType(), TOKEN_none);
}
