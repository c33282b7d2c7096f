// A military agent's air landings: the enemy bases its transport planes
// reach, its paratrooper armies sent to the air bases, the planes brought to
// them, loaded and sent on their drops, with the commands posted named in a
// word each and executed as the host would. The map, one pixel a province
// above a sea (17):
//
//     . 1 2 3 4 5 6 7 8 .      GER holds 1 2 3 9 a b, with air bases at 1
//     . 9 a b c d e f g .      and 3; FRA 4 c and 6 e, at peace with all;
//     h h h h h h h h h h      ENG, at war with GER, the pocket 5 d (a port
//                              at d) and 7 8 f g (its capital 8, with an
//                              air base), and an air base at 5.
//
// Neighbours stand 4 apart, diagonal ones 5: from 3, d lies 8 away and 8
// lies 20 (the map is wide enough that its east-west wrap shortens no way).
// Planes carry 4 paratroopers.

#include "ai/ai_script_context.h"
#include "ai/ai_strategy.h"
#include "ai/ai_unit.h"
#include "ai/orv_ai.h"
#include "commands/command_registry.h"
#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "map/building.h"
#include "map/owner_area.h"
#include "map/port.h"
#include "map/province_building.h"
#include "net/command.h"
#include "orders/order.h"
#include "persistence/keywords.h"
#include "rules/modifier_key.h"
#include "source/ai/ai_call_harness.h"
#include "source/orders/land_fixture.h"
#include "unitcommands/expedition_commands.h"
#include "unitcommands/move_commands.h"
#include "unitcommands/order_commands.h"
#include "unitcommands/transport_commands.h"
#include "units/owned_units.h"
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

namespace ai_unit_air_landings_test
{
constexpr int SEA = 17;
constexpr int POCKET_PORT = 13;
constexpr int ENG_CAPITAL = 8;
constexpr int GER_PROVINCES[] = {1, 2, 3, 9, 10, 11};
constexpr int FRA_PROVINCES[] = {4, 12, 6, 14};
constexpr int ENG_PROVINCES[] = {5, 13, 7, 8, 15, 16};

class AIAirLandingsTest : public MapCoreTest, protected CAICallHarness
{
protected:
    void SetUp() override
    {
        MapCoreTest::SetUp();
        DeleteModifierKeys();
        RegisterModifierKeys();
        CBuildingDataBase::GetInstance().Load(script_test::MakeTextReader(
            "naval_base = { naval_capacity = 1 onmap = yes }\nair_base = { air_capacity = 1 onmap = yes }\n"));
        SHandMap map = SHandMap::FromRows({"..................", ".12345678.........", ".9abcdefg.........",
                                                   "hhhhhhhhhhhhhhhhhh", ".................."},
                                                  18);
        map.m_Sea = {SEA};
        WriteMap(map);
        Load();
        // The planes' reach ("distance") is read in hundreds: 0.5 reaches 50,
        // 0.08 reaches 8 and 0.079 falls short of it.
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 10 default_organisation = 30 maximum_speed = 6 "
                  "transport_weight = 1 }\n"
                  "paratrooper_brigade = { type = land max_strength = 10 default_organisation = 30 "
                  "maximum_speed = 6 transport_weight = 1 can_paradrop = yes }\n"
                  "transport_plane = { type = air max_strength = 100 default_organisation = 30 "
                  "maximum_speed = 300 range = 500 distance = 0.5 transport_capability = 4 }\n"
                  "short_plane = { type = air max_strength = 100 default_organisation = 30 "
                  "maximum_speed = 300 range = 500 distance = 0.08 transport_capability = 4 }\n"
                  "shorter_plane = { type = air max_strength = 100 default_organisation = 30 "
                  "maximum_speed = 300 range = 500 distance = 0.079 transport_capability = 4 }\n");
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
        for (int id : GER_PROVINCES)
            Give(id, Ger());
        for (int id : FRA_PROVINCES)
            Give(id, Fra());
        for (int id : ENG_PROVINCES)
            Give(id, Eng());
        Province(POCKET_PORT).SetPort(std::make_unique<CPort>(SEA));
        Province(POCKET_PORT).GetNavalBaseBuilding()->SetSizes(CFixedPoint(1), CFixedPoint(1));
        for (int id : {1, 3, 5, ENG_CAPITAL})
            Province(id).GetAirBaseBuilding()->SetSizes(CFixedPoint(2), CFixedPoint(2));
        BuildOwnerAreas();
        Eng().GetCountry()->SetCapital(ENG_CAPITAL);
        Relation(Ger(), Eng()).SetWar(&m_War);
        Relation(Eng(), Ger()).SetWar(&m_War);
        for (const CCountryTag& tag : {Ger(), Eng()})
        {
            tag.GetCountry()->UpdateWarStatus(false, true);
            tag.GetCountry()->UpdateRelationsAndLists();
        }
        OpenCall(Ger());
        m_Headquarters = &Make(LEVEL_CORPS, 2, "");
        auto theatre = std::make_unique<CTheatre>(Ger());
        theatre->RegisterId(CID(CTheatre::ID_TYPE, 1));
        for (int id : GER_PROVINCES)
            theatre->AddProvince(Province(id));
        theatre->SetUnitId(m_Headquarters->GetId());
        Ger().GetCountry()->GetAIStrategy().AddTheatre(std::move(theatre));
        m_Agent = std::make_unique<CAIUnit>(*m_AI, Ger());
        m_Agent->SetTheatreId(CID(CTheatre::ID_TYPE, 1));
        m_Agent->AttachUnit(*m_Headquarters);
        Take();
    }
    void TearDown() override
    {
        m_Agent.reset();
        CloseCall();
        m_Units.Clear();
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
        Province(id).ChangeOwner(tag);
        Province(id).ChangeController(tag);
        Province(id).SetMaxInfrastructure(CFixedPoint(1));
        Province(id).GetModifier().GrowToKeyCount();
        Province(id).GetModifier().SetValue(MODIFIER_INFRASTRUCTURE, CFixedPoint::FromRaw(500));
    }
    // The enemy bases ranked: the capital first while it is its own supply
    // source (1,020 against the port's 100), else the port first.
    void RankTargets(bool capitalFirst)
    {
        Province(ENG_CAPITAL).SetSupplySource(capitalFirst ? ENG_CAPITAL : 0);
        m_AI->RankEnemyBases();
    }

    // A unit of GER of the level with one sub-unit of the type (none for an
    // empty name), full strength and organisation.
    CUnit& Make(int level, int location, const char* type)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->SetOwner(Ger());
        if (*type != '\0')
        {
            std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(level == LEVEL_AIR ? TOKEN_wing : TOKEN_regiment);
            subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
            subUnit->SetStrength(subUnit->GetMaxStrength(false, false));
            subUnit->SetOrganisation(subUnit->GetMaxOrganisation(false, false));
            unit->AddSubUnit(std::move(subUnit));
        }
        unit->RecalculateStats(true);
        unit->SetLocation(&Province(location));
        unit->RegisterId(CUnit::TakeNewId());
        return m_Units.Add(std::move(unit));
    }
    CArmy& Paratroopers(const std::string& label, int location)
    {
        CArmy& army = *Make(LEVEL_DIVISION, location, "paratrooper_brigade").AsArmy();
        m_Labels[army.GetId().GetId()] = label;
        m_Agent->m_Paratroopers.push_back(&army);
        return army;
    }
    CAir& Planes(const std::string& label, int base, const char* type = "transport_plane")
    {
        CAir& plane = *Make(LEVEL_AIR, base, type).AsAir();
        plane.SetBase(&Province(base).GetAirBase());
        m_Labels[plane.GetId().GetId()] = label;
        m_Agent->m_AirTransports.push_back(&plane);
        return plane;
    }

    // The commands posted since the last take, executed:
    // "param(target,staging)", "move(unit,province)", "load",
    // "drop(plane,province)" and "rebase(plane,province)".
    std::string Take()
    {
        return TakePosted([this](const CCommand& command) -> std::string {
            if (const auto* param = dynamic_cast<const CSetAIParamCommand*>(&command))
                return "param(" + std::to_string(param->GetTarget()) + "," +
                       std::to_string(param->GetStagingProvince()) + ")";
            if (const auto* move = dynamic_cast<const CMoveCommand*>(&command))
                return "move(" + m_Labels[move->GetUnit().GetId().GetId()] + "," +
                       std::to_string(move->GetProvince()) + ")";
            if (dynamic_cast<const CLoadOnPlaneCommand*>(&command) != nullptr)
                return "load";
            if (const auto* order = dynamic_cast<const CSetOrderCommand*>(&command))
                return std::string(order->GetWhich() == TOKEN_paradrop_mission ? "drop"
                                   : order->GetWhich() == TOKEN_rebase_air      ? "rebase"
                                                                                : "order") +
                       "(" + m_Labels[order->GetUnit().GetId().GetId()] + "," +
                       std::to_string(order->GetProvince()) + ")";
            return "other";
        });
    }

    CLandClock m_Clock;
    CBattleOwners m_Owners;
    CWar m_War;
    COwnedUnits m_Units;
    CUnit* m_Headquarters = nullptr;
    std::unique_ptr<CAIUnit> m_Agent;
    std::map<std::uint32_t, std::string> m_Labels;
};

TEST_F(AIAirLandingsTest, TwoPlanesAndOneArmyMakeOneDrop)
{
    CAir& first = Planes("first", 3);
    CAir& second = Planes("second", 3);
    CArmy& army = Paratroopers("army", 3);
    RankTargets(true);

    // One army, one drop: on the capital, flown from 3, the nearest base of
    // GER's (ENG's own base at 5 is no place to gather).
    EXPECT_TRUE(m_Agent->PlanAirLandings());
    EXPECT_EQ(Take(), "param(0,3) load drop(first,8)");
    EXPECT_EQ(army.GetStagingProvince(), 3);
    EXPECT_EQ(army.GetCarryingAir(), &first);
    EXPECT_EQ(first.GetOrder().GetType(), TOKEN_paradrop_mission);
    EXPECT_EQ(second.GetOrder().GetType(), TOKEN_none);
}

TEST_F(AIAirLandingsTest, ATargetBeyondThePlanesReachIsSkippedForTheNext)
{
    const struct
    {
        const char* m_Type;
        const char* m_Posted;
    } cases[] = {
        {"transport_plane", "param(0,3) load drop(plane,8)"},
        // The capital lies 20 from 3; the port 8, just within 0.08.
        {"short_plane", "param(0,3) load drop(plane,13)"},
        {"shorter_plane", ""},
    };
    RankTargets(true);
    for (const auto& c : cases)
    {
        m_Agent->m_AirTransports.clear();
        m_Agent->m_Paratroopers.clear();
        Planes("plane", 3, c.m_Type);
        Paratroopers("army", 3);
        m_Agent->PlanAirLandings();
        EXPECT_EQ(Take(), c.m_Posted) << c.m_Type;
    }
}

TEST_F(AIAirLandingsTest, AnArmyBoundForTheBaseIsTakenBeforeANearerOne)
{
    Planes("plane", 1);
    // b stands 4 from the base at 3, 9 (heading there) 8.
    CArmy& near = Paratroopers("near", 11);
    CArmy& bound = Paratroopers("bound", 9);
    bound.SetAIDestination(3);
    RankTargets(false);

    // The bound army is taken first (its move is under way); the second
    // pass sends the other one too, and the plane goes ahead of them.
    m_Agent->PlanAirLandings();
    EXPECT_EQ(Take(), "param(0,3) param(0,3) move(near,3) rebase(plane,3)");
    EXPECT_EQ(near.GetStagingProvince(), 3);
    EXPECT_EQ(bound.GetStagingProvince(), 3);
}

TEST_F(AIAirLandingsTest, AnArmyCutOffFromTheBaseByLandAsksToBeShippedBesideIt)
{
    // GER's 6, between ENG and FRA, reaches its main area over no safe
    // ground, and has no port to leave from.
    ClearOwnerAreas();
    Give(6, Ger());
    BuildOwnerAreas();
    Planes("plane", 3);
    CArmy& army = Paratroopers("army", 6);
    RankTargets(false);

    m_Agent->PlanAirLandings();
    EXPECT_EQ(Take(), "param(0,3) param(3,3)");
    EXPECT_EQ(army.GetTargetProvince(), 3);
    EXPECT_EQ(army.GetAIDestination(), 0);
}

TEST_F(AIAirLandingsTest, ALoadedPlaneIsSentWithoutANewLoad)
{
    CAir& plane = Planes("plane", 3, "short_plane");
    CArmy& aboard = *Make(LEVEL_DIVISION, 3, "paratrooper_brigade").AsArmy();
    plane.LoadArmy(aboard);
    CArmy& waiting = Paratroopers("waiting", 3);
    waiting.SetStagingProvince(3);
    RankTargets(true);

    EXPECT_TRUE(m_Agent->PlanAirLandings());
    EXPECT_EQ(Take(), "drop(plane,13)");
    EXPECT_EQ(plane.GetCarriedUnits(), (std::vector<CArmy*>{&aboard}));
    EXPECT_EQ(waiting.GetCarryingAir(), nullptr);
}

TEST_F(AIAirLandingsTest, AnArmyAwayFromItsStagingBaseIsFlownThereByAPlaneBroughtToIt)
{
    // No enemy base to drop on: the army waits at 1, staged at 3.
    CAir& plane = Planes("plane", 3);
    CArmy& army = Paratroopers("army", 1);
    army.SetStagingProvince(3);
    EXPECT_TRUE(m_Agent->PlanAirLandings());
    EXPECT_EQ(Take(), "rebase(plane,1)");

    // Once based at 1, the plane takes the army to its base.
    plane.SetPath({}, true);
    plane.SetLocation(&Province(1));
    plane.SetBase(&Province(1).GetAirBase());
    plane.SetAIDestination(0);
    plane.SetOrder(nullptr);
    EXPECT_TRUE(m_Agent->PlanAirLandings());
    EXPECT_EQ(Take(), "load drop(plane,3)");
    EXPECT_EQ(army.GetCarryingAir(), &plane);

    // Nothing to do without planes or armies.
    m_Agent->m_AirTransports.clear();
    EXPECT_FALSE(m_Agent->PlanAirLandings());
    EXPECT_EQ(Take(), "");
}
} // namespace ai_unit_air_landings_test
