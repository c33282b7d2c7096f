// A military agent's overseas planning: divisions sent to the owner areas
// of its theatre that lack them, shipped when the sea is in the way or
// walked there when it is not, surplus divisions released, and the plan's
// embark and debark provinces kept, with the commands posted named in a
// word each and executed as the host would. The map, one pixel a province
// on both sides of a sea (17 and 18):
//
//     . 1 2 3 4 . . . . .     GER holds 1 2 (its capital 1, a port at 2)
//     h h h h h i i i i i     and 4 (a port, on another continent, reached
//     . 5 6 7 . . 8 9 . .     by land through FRA's 3, which fights beside
//                             it); the island 5 6 7 (a port at 5) on a
//                             third; ENG, at war with GER, the island 8 9
//                             (a port at 8) on a fourth.
//
// Neighbours stand 4 apart: from 5, 6 lies 4 away and 7 lies 8.

#include "ai/ai_strategy.h"
#include "ai/ai_unit.h"
#include "ai/orv_ai.h"
#include "commands/command_registry.h"
#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "map/building.h"
#include "map/owner_area.h"
#include "map/province_building.h"
#include "net/command.h"
#include "orders/order.h"
#include "orders/unit_plan.h"
#include "persistence/keywords.h"
#include "rules/modifier_key.h"
#include "source/ai/ai_call_harness.h"
#include "source/orders/land_fixture.h"
#include "unitcommands/expedition_commands.h"
#include "unitcommands/move_commands.h"
#include "unitcommands/order_commands.h"
#include "unitcommands/plan_commands.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ai_unit_overseas_test
{
constexpr int CAPITAL = 1;
constexpr int HOME_PORT = 2;
constexpr int FAR_COAST = 4;
constexpr int ISLAND_PORT = 5;
constexpr int ENEMY_PORT = 8;

class AIOverseasTest : public MapCoreTest, protected CAICallHarness
{
protected:
    void SetUp() override
    {
        MapCoreTest::SetUp();
        DeleteModifierKeys();
        RegisterModifierKeys();
        CBuildingDataBase::GetInstance().Load(script_test::MakeTextReader(
            "naval_base = { naval_capacity = 1 onmap = yes }\nair_base = { air_capacity = 1 onmap = yes }\n"));
        SHandMap map = SHandMap::FromRows({".1234.....", "hhhhhiiiii", ".567..89.."}, 19);
        map.m_Sea = {17, 18};
        // The ports' naval bases stand on the sea's pixels beside them.
        map.m_Positions = "2 = { building_position = { naval_base = { x = 2.5 y = 1.5 } } }\n"
                          "4 = { building_position = { naval_base = { x = 4.5 y = 1.5 } } }\n"
                          "5 = { building_position = { naval_base = { x = 1.5 y = 1.5 } } }\n"
                          "8 = { building_position = { naval_base = { x = 6.5 y = 1.5 } } }\n";
        map.m_Continents = "europe = { 1 2 3 }\nafrica = { 4 }\nasia = { 5 6 7 }\noceania = { 8 9 }\n";
        WriteMap(map);
        Load();
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 10 default_organisation = 30 "
                  "maximum_speed = 4 softness = 1 combat_width = 1 transport_weight = 5 }\n"
                  "paratrooper_brigade = { type = land max_strength = 10 default_organisation = 30 "
                  "maximum_speed = 4 softness = 1 combat_width = 1 transport_weight = 5 can_paradrop = yes }\n"
                  "armor_brigade = { type = land max_strength = 10 default_organisation = 30 "
                  "maximum_speed = 4 softness = 0 combat_width = 1 transport_weight = 5 }\n"
                  "garrison_brigade = { type = land max_strength = 10 default_organisation = 30 "
                  "maximum_speed = 4 softness = 1 combat_width = 1 transport_weight = 5 }\n"
                  "hq_brigade = { type = land max_strength = 10 default_organisation = 30 maximum_speed = 6 }\n"
                  "transport_ship = { type = naval transport = yes max_strength = 100 default_organisation = 30 "
                  "maximum_speed = 10 range = 100 transport_capability = 40 }\n"
                  "transport_plane = { type = air max_strength = 100 default_organisation = 30 "
                  "maximum_speed = 300 range = 500 distance = 0.5 transport_capability = 4 }\n");
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        CCountryDataBase::GetInstance().Load(
            script_test::MakeTextReader("GER = { color = { 1 1 1 } } ENG = { color = { 2 2 2 } } "
                                        "FRA = { color = { 3 3 3 } }"));
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            if (country != nullptr)
                country->InitRelations();
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        CUnit::SetCounter(1);
        RegisterCommandPrototypes();
        CCurrentGameState::SetInstance(nullptr);
        SetUnitServices(&m_Clock);
        SetUnitOwners(&m_Owners);
        for (int id : {1, 2, 4, 5, 6, 7})
            Give(id, Ger());
        Give(3, Fra());
        for (int id : {8, 9})
            Give(id, Eng());
        BuildOwnerAreas();
        for (int id : {HOME_PORT, FAR_COAST, ISLAND_PORT, ENEMY_PORT})
        {
            Province(id).GetNavalBaseBuilding()->SetSizes(CFixedPoint(1), CFixedPoint(1));
            Province(id).GetOwnerArea().UpdateBaseLists();
            Province(id).GetOwnerArea().UpdateFlags();
        }
        Ger().GetCountry()->SetActingCapital(CAPITAL);
        Eng().GetCountry()->SetActingCapital(9);
        Relation(Ger(), Eng()).SetWar(&m_War);
        Relation(Eng(), Ger()).SetWar(&m_War);
        Relation(Ger(), Fra()).SetFightingTogether(true);
        Relation(Fra(), Ger()).SetFightingTogether(true);
        for (const CCountryTag& tag : {Ger(), Eng()})
        {
            tag.GetCountry()->UpdateWarStatus(false, true);
            tag.GetCountry()->UpdateRelationsAndLists();
        }
        OpenCall(Ger());
        m_Headquarters = &Unit(LEVEL_CORPS, CAPITAL, "hq_brigade");
    }
    void TearDown() override
    {
        m_Agent.reset();
        CloseCall();
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            if (country != nullptr)
                country->GetUnits().Clear();
        Ger().GetCountry()->GetAIStrategy().DeleteTheatres();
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

    static CCountryTag Ger() { return CCountryDataBase::GetInstance().GetTag("GER"); }
    static CCountryTag Eng() { return CCountryDataBase::GetInstance().GetTag("ENG"); }
    static CCountryTag Fra() { return CCountryDataBase::GetInstance().GetTag("FRA"); }
    static CDiplomacyStatus& Relation(const CCountryTag& from, const CCountryTag& to)
    {
        return *from.GetCountry()->GetRelation(to.GetIndex());
    }
    CProvince& Province(int id) const { return *m_Map->GetProvince(id); }
    void Give(int id, const CCountryTag& tag)
    {
        Province(id).SetMaxInfrastructure(CFixedPoint(1));
        Province(id).ChangeOwner(tag);
        Province(id).ChangeController(tag);
    }

    // The agent of the headquarters, running a theatre of the provinces.
    void MakeAgent(const std::vector<int>& theatreProvinces)
    {
        auto theatre = std::make_unique<CTheatre>(Ger());
        theatre->RegisterId(CID(CTheatre::ID_TYPE, 1));
        for (int id : theatreProvinces)
            theatre->AddProvince(Province(id));
        theatre->RebuildAreas();
        theatre->SetUnitId(m_Headquarters->GetId());
        Ger().GetCountry()->GetAIStrategy().AddTheatre(std::move(theatre));
        m_Agent = std::make_unique<CAIUnit>(*m_AI, Ger());
        m_Agent->SetTheatreId(CID(CTheatre::ID_TYPE, 1));
        m_Agent->AttachUnit(*m_Headquarters);
        for (auto* list : {&m_Agent->m_Armies, &m_Agent->m_Divisions, &m_Agent->m_SubHQs, &m_Agent->m_Paratroopers})
            list->clear();
        m_Agent->m_TransportFleets.clear();
        m_Agent->m_AirTransports.clear();
        Take();
    }

    // A unit of GER in its country's list with one sub-unit of the type at
    // full strength and organisation.
    CUnit& Unit(int level, int location, const char* type)
    {
        std::unique_ptr<CUnit> made = CUnit::Create(level);
        made->SetOwner(Ger());
        const int key = level == LEVEL_NAVY ? TOKEN_ship : level == LEVEL_AIR ? TOKEN_wing : TOKEN_regiment;
        std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(key);
        subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
        subUnit->SetStrength(subUnit->GetMaxStrength(false, false));
        subUnit->SetOrganisation(subUnit->GetMaxOrganisation(false, false));
        made->AddSubUnit(std::move(subUnit));
        made->RecalculateStats(true);
        made->SetLocation(&Province(location));
        made->RegisterId(CUnit::TakeNewId());
        return Ger().GetCountry()->AddUnit(std::move(made));
    }
    CArmy& Division(const std::string& label, int location, const char* type = "infantry_brigade")
    {
        CArmy& army = *Unit(LEVEL_DIVISION, location, type).AsArmy();
        army.AttachTo(*m_Headquarters);
        m_Labels[army.GetId().GetId()] = label;
        m_Agent->m_Armies.push_back(&army);
        return army;
    }
    // A division of ENG of one regiment.
    void Defender(int location)
    {
        std::unique_ptr<CUnit> made = CUnit::Create(LEVEL_DIVISION);
        made->SetOwner(Eng());
        std::unique_ptr<CSubUnit> regiment = CSubUnit::Create(TOKEN_regiment);
        regiment->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("infantry_brigade"));
        regiment->SetStrength(CFixedPoint(10));
        regiment->SetOrganisation(CFixedPoint(30));
        made->AddSubUnit(std::move(regiment));
        made->RecalculateStats(true);
        made->SetLocation(&Province(location));
        made->RegisterId(CUnit::TakeNewId());
        Eng().GetCountry()->AddUnit(std::move(made));
    }
    CNavy& Transports(const std::string& label, int location)
    {
        CNavy& fleet = *Unit(LEVEL_NAVY, location, "transport_ship").AsNavy();
        m_Labels[fleet.GetId().GetId()] = label;
        m_Agent->m_TransportFleets.push_back(&fleet);
        return fleet;
    }
    void SetTransportState(int embark, int debark)
    {
        m_Headquarters->GetPlan().SetEmbark(embark);
        m_Headquarters->GetPlan().SetDebark(debark);
    }
    // The divisions the theatre wants on the island.
    int IslandWant() const
    {
        int power = 0;
        std::vector<const COwnerArea*> seen;
        return m_Agent->GetEnemyPowerNear(Province(ISLAND_PORT).GetOwnerArea(), power, seen, true);
    }

    // The commands posted since the last take, executed: "param(unit,target)",
    // "move(unit,province)" for moves and redeployments, and
    // "state(embark,debark)".
    std::string Take()
    {
        return TakePosted([this](const CCommand& command) -> std::string {
            if (const auto* param = dynamic_cast<const CSetAIParamCommand*>(&command))
                return "param(" + m_Labels[param->GetUnitId().GetId()] + "," +
                       std::to_string(param->GetTarget()) + ")";
            if (const auto* move = dynamic_cast<const CMoveCommand*>(&command))
                return "move(" + m_Labels[move->GetUnit().GetId().GetId()] + "," +
                       std::to_string(move->GetProvince()) + ")";
            if (const auto* order = dynamic_cast<const CSetOrderCommand*>(&command))
                return "move(" + m_Labels[order->GetUnit().GetId().GetId()] + "," +
                       std::to_string(order->GetProvince()) + ")";
            if (const auto* state = dynamic_cast<const CSetPlanTransportStateCommand*>(&command))
                return "state(" + std::to_string(state->GetEmbark()) + "," + std::to_string(state->GetDebark()) +
                       ")";
            return "other";
        });
    }

    CLandClock m_Clock;
    CBattleOwners m_Owners;
    CWar m_War;
    CUnit* m_Headquarters = nullptr;
    std::unique_ptr<CAIUnit> m_Agent;
    std::map<std::uint32_t, std::string> m_Labels;
};

TEST_F(AIOverseasTest, IdleDivisionsAreShippedToTheIslandOnlyWhileTheCountryHasTransports)
{
    MakeAgent({5, 6, 7});
    Division("a", CAPITAL);
    Division("b", HOME_PORT);

    // No ship or plane of the country can carry anything: nothing is planned.
    EXPECT_FALSE(m_Agent->PlanOverseasOperations(true));
    EXPECT_EQ(Take(), "");

    // With a transport the idle divisions are bound for the island's port,
    // and the plan embarks at the home port for it.
    Transports("fleet", ISLAND_PORT);
    EXPECT_TRUE(m_Agent->PlanOverseasOperations(true));
    EXPECT_EQ(Take(), "param(a,5) param(b,5) state(2,5)");
    EXPECT_EQ(m_Agent->m_TransportWeightNeeded, 10);
    EXPECT_EQ(m_Agent->m_PortProvince, &Province(ISLAND_PORT));
}

TEST_F(AIOverseasTest, OnlyTheDailyRunOrARequestedCheckPlans)
{
    MakeAgent({5, 6, 7});
    Transports("fleet", ISLAND_PORT);
    Division("a", CAPITAL);
    m_Agent->m_NeedsTransportCheck = false;
    EXPECT_FALSE(m_Agent->PlanOverseasOperations(false));
    EXPECT_EQ(Take(), "");
    m_Agent->m_NeedsTransportCheck = true;
    EXPECT_TRUE(m_Agent->PlanOverseasOperations(false));
    EXPECT_FALSE(m_Agent->m_NeedsTransportCheck);
    EXPECT_EQ(Take(), "param(a,5) state(2,5)");
}

TEST_F(AIOverseasTest, ParatroopersStayForTheTransportPlanes)
{
    MakeAgent({5, 6, 7});
    Transports("fleet", ISLAND_PORT);
    Division("infantry", CAPITAL);
    Division("paratroopers", CAPITAL, "paratrooper_brigade");
    m_Agent->m_AirTransports.push_back(Unit(LEVEL_AIR, CAPITAL, "transport_plane").AsAir());
    m_Agent->PlanOverseasOperations(true);
    EXPECT_EQ(Take(), "param(infantry,5) state(2,5)");

    // Without planes they sail too.
    m_Agent->m_AirTransports.clear();
    m_Agent->PlanOverseasOperations(true);
    EXPECT_EQ(Take(), "param(paratroopers,5) move(infantry,2) move(paratroopers,2) move(fleet,2)");
}

TEST_F(AIOverseasTest, ADivisionThatCanWalkToItsLandingIsSentThereAndNotShipped)
{
    // 4 lies on another continent, but the way through FRA's 3 is open.
    MakeAgent({FAR_COAST});
    Transports("fleet", ISLAND_PORT);
    CArmy& walker = Division("a", HOME_PORT);
    EXPECT_TRUE(m_Agent->PlanOverseasOperations(true));
    EXPECT_EQ(Take(), "param(a,4) move(a,4)");
    EXPECT_EQ(walker.GetTargetProvince(), FAR_COAST);
    EXPECT_EQ(m_Agent->m_TransportWeightNeeded, 0);
    EXPECT_EQ(m_Agent->m_PortProvince, nullptr);
}

TEST_F(AIOverseasTest, ATransportStateNoDivisionWaitsForIsClearedAndChosenAgain)
{
    const struct
    {
        int m_Embark;
        int m_Debark;
        const char* m_Posted;
    } cases[] = {
        // Bound for another province: none waits in the embark area (K = 0).
        {HOME_PORT, ENEMY_PORT, "state(0,0) state(2,5)"},
        // Half a state is no state.
        {HOME_PORT, 0, "state(0,0) state(2,5)"},
        {0, ISLAND_PORT, "state(0,0) state(2,5)"},
        // The division waits in the embark area: it goes to the port and the
        // fleet is brought to carry it.
        {HOME_PORT, ISLAND_PORT, "move(a,2) move(fleet,2)"},
    };
    MakeAgent({5, 6, 7});
    for (const auto& c : cases)
    {
        m_Agent->m_Armies.clear();
        m_Agent->m_TransportFleets.clear();
        Transports("fleet", ISLAND_PORT);
        CArmy& division = Division("a", CAPITAL);
        division.SetTargetProvince(ISLAND_PORT);
        SetTransportState(c.m_Embark, c.m_Debark);
        EXPECT_TRUE(m_Agent->PlanOverseasOperations(true));
        EXPECT_EQ(Take(), c.m_Posted) << c.m_Embark << " " << c.m_Debark;
    }
}

TEST_F(AIOverseasTest, SurplusDivisionsOnTheIslandAreReleasedFarthestFirst)
{
    MakeAgent({5, 6, 7});
    Transports("fleet", ISLAND_PORT);
    for (const auto& [label, location] : {std::pair{"near", 5}, std::pair{"mid", 6}, std::pair{"far", 7},
                                          std::pair{"far2", 7}})
        Division(label, location).SetTargetProvince(ISLAND_PORT);
    const int wanted = IslandWant();
    ASSERT_GE(wanted, 1);
    ASSERT_LE(wanted, 2);

    // The surplus goes first, farthest from its landing first; standing on
    // the island, the others have landed and lose their overseas target too.
    m_Agent->PlanOverseasOperations(true);
    EXPECT_EQ(Take(), wanted == 1 ? "param(far,0) param(far2,0) param(mid,0) param(near,0)"
                                  : "param(far,0) param(far2,0) param(near,0) param(mid,0)");
}

TEST_F(AIOverseasTest, WhoMayCrossTheSeaDependsOnTheArmysRoleAndWhereItGoes)
{
    MakeAgent({5, 6, 7});
    const COwnerArea& island = Province(ISLAND_PORT).GetOwnerArea();
    const COwnerArea& farCoast = Province(FAR_COAST).GetOwnerArea();
    const COwnerArea& enemyIsland = Province(ENEMY_PORT).GetOwnerArea();
    const COwnerArea& home = Province(CAPITAL).GetOwnerArea();
    const struct
    {
        const char* m_Type;
        const COwnerArea* m_Target;
        bool m_May;
    } cases[] = {
        {"infantry_brigade", &island, true},
        {"infantry_brigade", &enemyIsland, true},
        // Armour goes to an own area only where it can move on: one with
        // neighbours, or the capital's.
        {"armor_brigade", &island, false},
        {"armor_brigade", &farCoast, true},
        {"armor_brigade", &enemyIsland, true},
        // Garrisons and headquarters never land on enemy ground.
        {"garrison_brigade", &island, true},
        {"garrison_brigade", &enemyIsland, false},
        {"hq_brigade", &enemyIsland, false},
        // Nobody sails to where it stands.
        {"infantry_brigade", &home, false},
    };
    for (const auto& c : cases)
    {
        const CArmy& army = *Unit(LEVEL_DIVISION, CAPITAL, c.m_Type).AsArmy();
        EXPECT_EQ(m_Agent->CanSendOverseas(army, *c.m_Target), c.m_May)
            << c.m_Type << " to " << c.m_Target->GetFirstProvinceId();
    }
    // An army standing on enemy ground is shipped nowhere.
    EXPECT_FALSE(m_Agent->CanSendOverseas(*Unit(LEVEL_DIVISION, 9, "infantry_brigade").AsArmy(), island));
}

TEST_F(AIOverseasTest, ATargetOutsideTheTheatreIsDroppedAndTheDivisionIsSentAgain)
{
    MakeAgent({5, 6, 7});
    Transports("fleet", ISLAND_PORT);
    Division("a", CAPITAL).SetTargetProvince(FAR_COAST);
    m_Agent->PlanOverseasOperations(true);
    EXPECT_EQ(Take(), "param(a,0) param(a,5) state(2,5)");
}

TEST_F(AIOverseasTest, AnArmyOutsideAccessOnItsWayHomeDropsItsTarget)
{
    MakeAgent({5, 6, 7});
    Transports("fleet", ISLAND_PORT);
    CArmy& army = Division("a", 9);
    army.SetTargetProvince(ISLAND_PORT);
    army.SetOutsideAccess(true);
    army.SetPath({ENEMY_PORT}, true);
    m_Agent->PlanOverseasOperations(true);
    EXPECT_EQ(Take(), "param(a,0)");
    EXPECT_EQ(army.GetTargetProvince(), 0);
}

TEST_F(AIOverseasTest, AnEnemyAreaIsLandedOnAtItsPort)
{
    MakeAgent({8, 9});
    Transports("fleet", ISLAND_PORT);
    Division("a", CAPITAL);
    const COwnerArea& island = Province(ENEMY_PORT).GetOwnerArea();
    // An undefended enemy area wants no division.
    m_Agent->PlanOverseasOperations(true);
    EXPECT_EQ(Take(), "");

    // A defender at 9 makes it wanted; the landing is the port, 9 having
    // no naval base.
    Defender(9);
    EXPECT_EQ(CAIUnit::FindLandingProvince(*m_Agent, island), &Province(ENEMY_PORT));
    m_Agent->PlanOverseasOperations(true);
    EXPECT_EQ(Take(), "param(a,8) state(2,8)");

    // More than five regiments hold the port: there is nowhere to land.
    for (int count = 0; count < 6; ++count)
        Defender(ENEMY_PORT);
    EXPECT_EQ(CAIUnit::FindLandingProvince(*m_Agent, island), nullptr);
}

TEST_F(AIOverseasTest, HeadquartersFollowTheirDivisionsToAPortOfTheirArea)
{
    MakeAgent({5, 6, 7});
    CUnit& corps = Unit(LEVEL_CORPS, CAPITAL, "hq_brigade");
    corps.AttachTo(*m_Headquarters);
    m_Labels[corps.GetId().GetId()] = "corps";
    m_Agent->m_SubHQs.push_back(corps.AsArmy());
    m_Agent->m_Armies.push_back(corps.AsArmy());
    for (int location : {6, 7})
        Unit(LEVEL_DIVISION, location, "infantry_brigade").AttachTo(corps);
    Unit(LEVEL_DIVISION, CAPITAL, "infantry_brigade").AttachTo(corps);
    Transports("fleet", ISLAND_PORT);
    // Its own divisions are no concern of the shipping: nothing waits for a ship.
    m_Agent->PlanOverseasOperations(true);
    EXPECT_EQ(Take(), "param(corps,5)");
}
} // namespace ai_unit_overseas_test
