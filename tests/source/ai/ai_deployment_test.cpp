// How the computer opponent places the units production finished: a single
// brigade, ship or wing merged into the unit it fits best, carrier air groups
// put on carriers, anything else in the best province of the capital's area.
// Provinces 1 to 4 of the land fixture form the capital's area (the capital
// is 3); what is posted is read back, not executed.

#include "ai/orv_ai.h"
#include "ai/ai_strategy.h"
#include "commands/command_registry.h"
#include "commands/queue_commands.h"
#include "gamestate/current_game_state.h"
#include "map/building.h"
#include "map/province_building.h"
#include "net/command.h"
#include "rules/modifier_key.h"
#include "source/ai/ai_call_harness.h"
#include "source/orders/land_fixture.h"
#include "unitcommands/organisation_commands.h"
#include "units/deployment.h"
#include "units/theatre.h"
#include "units/unit_kinds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ai_deployment_test
{
// Wide and narrow land brigades of the four land kinds the merge tells
// apart, ships, and wings.
const char* const TYPES =
    "infantry_brigade = { type = land combat_width = 1 softness = 1 max_strength = 10 maximum_speed = 4 }\n"
    "artillery_brigade = { type = land combat_width = 0 softness = 1 max_strength = 10 maximum_speed = 4 }\n"
    "armor_brigade = { type = land combat_width = 1 softness = 0.2 max_strength = 10 maximum_speed = 8 }\n"
    "motorized_brigade = { type = land combat_width = 1 softness = 1 max_strength = 10 maximum_speed = 8 }\n"
    "destroyer = { type = naval max_strength = 100 maximum_speed = 30 }\n"
    "submarine = { type = naval is_sub = yes max_strength = 100 maximum_speed = 15 }\n"
    "transport_ship = { type = naval max_strength = 100 maximum_speed = 10 transport_capability = 2 }\n"
    "carrier = { type = naval max_strength = 100 maximum_speed = 30 carrier_size = 2 }\n"
    "interceptor = { type = air max_strength = 100 maximum_speed = 300 }\n"
    "carrier_air_group = { type = air is_cag = yes max_strength = 100 maximum_speed = 300 }\n";

// The fort types, the bases, and a sixteenth type whose level is the third
// measure of a province.
std::string Buildings()
{
    std::string text = "land_fort = { max_level = 10 }\ncoastal_fort = { max_level = 10 }\n"
                       "naval_base = { naval_capacity = 1 onmap = yes }\nair_base = { air_capacity = 1 onmap = yes }\n";
    for (int index = 5; index < 16; ++index)
        text += "filler_" + std::to_string(index) + " = { max_level = 10 }\n";
    return text + "sixteenth = { max_level = 10 }\n";
}

class AIDeploymentTest : public LandOrderTest, public CAICallHarness
{
protected:
    void SetUp() override
    {
        LandOrderTest::SetUp();
        WriteReal(m_Base / "units" / "types.txt", TYPES);
        CSubUnitDataBase::DeleteInstance();
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        RegisterModifierKeys();
        CBuildingDataBase::GetInstance().Load(script_test::MakeTextReader(Buildings()));
        for (int id = 1; id <= 5; ++id)
        {
            Province(id).Reset();
            if (id <= 4)
            {
                Province(id).SetOwnerArea(m_Area);
                m_Area.AddProvince(Province(id));
                Province(id).ChangeOwner(Ger());
                Province(id).ChangeController(Ger());
            }
        }
        RegisterCommandPrototypes();
        CCurrentGameState::SetInstance(nullptr);
        Ger().GetCountry()->SetCapital(3);
        Ger().GetCountry()->SetActingCapital(3);
        OpenCall(Ger());
    }
    void TearDown() override
    {
        CloseCall();
        ClearForces();
        Ger().GetCountry()->GetAIStrategy().DeleteTheatres();
        for (int id = 1; id <= 4; ++id)
            m_Area.RemoveProvince(Province(id));
        CCurrentGameState::SetInstance(nullptr);
        LandOrderTest::TearDown();
        CBuildingDataBase::SetInstance(nullptr);
    }

    static void ClearForces()
    {
        CCountry& country = *Ger().GetCountry();
        while (!country.GetDeployments().empty())
            country.RemoveDeployment(*country.GetDeployments().front());
        country.GetUnits().Clear();
    }
    // Another case of a table: no units, nothing waiting, a fresh call.
    void NextCase()
    {
        CloseCall();
        ClearForces();
        OpenCall(Ger());
    }

    std::unique_ptr<CUnit> Make(int level, const std::vector<const char*>& types)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->SetOwner(Ger());
        const int key = level == LEVEL_NAVY ? TOKEN_ship : level == LEVEL_AIR ? TOKEN_wing : TOKEN_regiment;
        for (const char* type : types)
        {
            std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(key);
            subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
            unit->AddSubUnit(std::move(subUnit));
        }
        unit->RecalculateStats(true);
        unit->RegisterId(CUnit::TakeNewId());
        return unit;
    }
    // A unit of GER standing in the province.
    CUnit& Unit(const char* label, int level, int location, const std::vector<const char*>& types)
    {
        std::unique_ptr<CUnit> made = Make(level, types);
        made->SetLocation(&Province(location));
        CUnit& unit = Ger().GetCountry()->AddUnit(std::move(made));
        m_Labels[unit.GetId().GetId()] = label;
        return unit;
    }
    CUnit& Division(const char* label, int location, const std::vector<const char*>& types)
    {
        return Unit(label, LEVEL_DIVISION, location, types);
    }
    // A unit of the sub-units waiting in GER's deployment queue.
    CUnitDeployment& Waiting(const char* label, int level, const std::vector<const char*>& types)
    {
        auto deployment = std::make_unique<CUnitDeployment>(Ger(), Make(level, types));
        deployment->RegisterId(CUnit::TakeNewId());
        m_Labels[deployment->GetId().GetId()] = label;
        m_Labels[deployment->GetUnit()->GetId().GetId()] = label;
        return static_cast<CUnitDeployment&>(Ger().GetCountry()->AddDeployment(std::move(deployment)));
    }
    void Build(int province, const char* building, int level)
    {
        const CBuilding* type = CBuildingDataBase::GetInstance().FindByName(building);
        ASSERT_NE(type, nullptr) << building;
        Province(province).GetBuilding(type->GetIndex())->SetSizes(CFixedPoint(level), CFixedPoint(level));
    }

    // One call's commands: "label@province>target" for a deployment (no
    // target: a unit of its own), "attach(unit,parent)"; nothing executed.
    std::string Deploy()
    {
        m_AI->DeployUnits();
        CCommandList posted;
        m_Outbox.Flush(posted);
        m_Outbox.Reset(1);
        std::string text;
        for (const auto& command : posted)
        {
            if (!text.empty())
                text += " ";
            if (const auto* deploy = dynamic_cast<const CDeployUnitCommand*>(command.get()))
            {
                text += Label(deploy->GetDeployment()) + "@" + std::to_string(deploy->GetLocation());
                if (!deploy->GetTarget().IsNull())
                    text += ">" + Label(deploy->GetTarget());
            }
            else if (const auto* attach = dynamic_cast<const CAttachUnitCommand*>(command.get()))
                text += "attach(" + Label(attach->GetUnitId()) + "," + Label(attach->GetParentId()) + ")";
            else
                text += "other";
        }
        return text;
    }
    std::string Label(const CID& id) { return m_Labels[id.GetId()]; }

    std::map<std::uint32_t, std::string> m_Labels;
};

// The divisions a single brigade chooses from, by their wide and narrow
// regiments; the score is ten per sub-unit, counting what this call sent.
struct SMergeCase
{
    const char* m_Name;
    std::vector<std::vector<const char*>> m_Divisions;
    std::vector<const char*> m_Brigades;
    const char* m_Expected;
};

TEST_F(AIDeploymentTest, ASingleBrigadeGoesToTheSmallestFittingDivision)
{
    const char* inf = "infantry_brigade";
    const char* art = "artillery_brigade";
    const std::vector<SMergeCase> cases = {
        {"20 against 30", {{inf, inf, inf}, {inf, inf, inf}, {inf, inf}}, {art}, "b1@2>c"},
        {"the first of equal scores", {{inf, inf}, {inf, inf}}, {inf}, "b1@2>a"},
        {"the second brigade counts the first", {{inf, inf}, {inf}}, {inf, inf}, "b1@2>b b2@2>a"},
        {"one narrow brigade a division", {{inf, inf, inf}, {inf, inf}}, {art, art}, "b1@2>b b2@2>a"},
        {"no narrow brigade beside a narrow one", {{inf, art}}, {art}, "b1@3"},
        {"a wide brigade not beside three wide", {{inf, inf, inf}, {inf, inf, art}}, {inf}, "b1@2>b"},
        {"no fifth sub-unit", {{inf, inf, art, art}}, {inf}, "b1@3"},
    };
    const char* const division[] = {"a", "b", "c"};
    const char* const brigade[] = {"b1", "b2"};
    for (const SMergeCase& test : cases)
    {
        for (std::size_t index = 0; index < test.m_Divisions.size(); ++index)
            Division(division[index], 2, test.m_Divisions[index]);
        for (std::size_t index = 0; index < test.m_Brigades.size(); ++index)
            Waiting(brigade[index], LEVEL_DIVISION, {test.m_Brigades[index]});
        EXPECT_EQ(Deploy(), test.m_Expected) << test.m_Name;
        NextCase();
    }
}

// A want-list entry of the type lowers the target's score by its count;
// headquarters alone keep a want list.
TEST_F(AIDeploymentTest, AWantListEntryLowersTheScore)
{
    const char* inf = "infantry_brigade";
    CUnit& corps = Unit("corps", LEVEL_CORPS, 2, {inf, inf, inf});
    Division("small", 2, {inf, inf});
    Waiting("b1", LEVEL_DIVISION, {"artillery_brigade"});
    std::vector<int> wants(static_cast<std::size_t>(CSubUnitDataBase::GetInstance().GetTypeCount()), 0);
    wants[static_cast<std::size_t>(CSubUnitDataBase::GetInstance().FindByName("artillery_brigade")->GetIndex())] = 5;
    corps.GetPlan().SetActive(true);
    corps.GetPlan().SetForces(wants);
    EXPECT_EQ(Deploy(), "b1@2>small") << "30 - 5 does not beat 20";
    wants[static_cast<std::size_t>(CSubUnitDataBase::GetInstance().FindByName("artillery_brigade")->GetIndex())] = 15;
    corps.GetPlan().SetForces(wants);
    EXPECT_EQ(Deploy(), "b1@2>corps") << "30 - 15 beats 20";
}

// Armour takes fast brigades at three times the weight and its own kind at
// half; fast units the other way round; other kinds stay apart.
TEST_F(AIDeploymentTest, TheArmysKindWeighsTheBrigade)
{
    struct SCase
    {
        const char* m_Brigade;
        const char* m_Expected;
    };
    // armour: 1 sub-unit; fast: 2 sub-units; infantry: 3 sub-units.
    const std::vector<SCase> cases = {
        {"armor_brigade", "b1@2>armour"},       // armour 5, fast 60
        {"motorized_brigade", "b1@2>fast"},     // armour 30, fast 10
        {"artillery_brigade", "b1@2>infantry"}, // a light brigade fits neither
    };
    for (const SCase& test : cases)
    {
        Division("armour", 2, {"armor_brigade"});
        Division("fast", 2, {"motorized_brigade", "motorized_brigade"});
        Division("infantry", 2, {"infantry_brigade", "infantry_brigade", "infantry_brigade"});
        Waiting("b1", LEVEL_DIVISION, {test.m_Brigade});
        EXPECT_EQ(Deploy(), test.m_Expected) << test.m_Brigade;
        NextCase();
    }
}

TEST_F(AIDeploymentTest, ShipsAndWingsJoinUnitsOfTheirKind)
{
    Build(1, "naval_base", 2);
    Build(1, "air_base", 2);
    Unit("fleet", LEVEL_NAVY, 1, {"destroyer"});
    Unit("transports", LEVEL_NAVY, 1, {"transport_ship"});
    Unit("submarines", LEVEL_NAVY, 1, {"submarine", "submarine"});
    Unit("full", LEVEL_AIR, 1, {"interceptor", "interceptor", "interceptor"});
    Unit("wing", LEVEL_AIR, 1, {"interceptor", "interceptor"});
    Waiting("sub", LEVEL_NAVY, {"submarine"});
    Waiting("destroyer", LEVEL_NAVY, {"destroyer"});
    Waiting("transport", LEVEL_NAVY, {"transport_ship"});
    Waiting("fighter", LEVEL_AIR, {"interceptor"});
    Waiting("second", LEVEL_AIR, {"interceptor"});
    // The submarine joins submarines only; the destroyer is no transport,
    // and the transport beats the fleet the destroyer joined (10 against
    // 20); a wing of three is full, one of two takes one more, then the
    // second wing is placed on its own where an air base stands.
    EXPECT_EQ(Deploy(), "sub@1>submarines destroyer@1>fleet transport@1>transports fighter@1>wing second@1");
}

// The fleet at 1 with a carrier of room for two wings, and a wing of
// carrier air groups of the size based on it.
struct SCarrierCase
{
    const char* m_Name;
    int m_Planes;
    const char* m_Expected;
};

TEST_F(AIDeploymentTest, ACarrierAirGroupJoinsAWingWithRoomOnItsCarrier)
{
    const std::vector<SCarrierCase> cases = {
        {"room for one more", 1, "cag@1>wing"},
        {"a full deck and no free one", 2, ""},
    };
    for (const SCarrierCase& test : cases)
    {
        Build(1, "naval_base", 2);
        Build(1, "air_base", 2);
        CUnit& fleet = Unit("fleet", LEVEL_NAVY, 1, {"carrier"});
        CUnit& wing = Unit("wing", LEVEL_AIR, 1, std::vector<const char*>(test.m_Planes, "carrier_air_group"));
        wing.AsAir()->SetCarrierShip(dynamic_cast<const CShip*>(fleet.GetSubUnits().front().get()));
        wing.AttachTo(fleet);
        Waiting("cag", LEVEL_AIR, {"carrier_air_group"});
        Waiting("later", LEVEL_AIR, {"carrier_air_group"});
        EXPECT_EQ(Deploy(), test.m_Expected) << test.m_Name << ": one carrier air group a call";
        NextCase();
    }
    // A land-based wing never joins a carrier's wing.
    Build(1, "naval_base", 2);
    Build(1, "air_base", 2);
    CUnit& fleet = Unit("fleet", LEVEL_NAVY, 1, {"carrier"});
    CUnit& wing = Unit("wing", LEVEL_AIR, 1, {"carrier_air_group"});
    wing.AsAir()->SetCarrierShip(dynamic_cast<const CShip*>(fleet.GetSubUnits().front().get()));
    wing.AttachTo(fleet);
    Waiting("fighter", LEVEL_AIR, {"interceptor"});
    EXPECT_EQ(Deploy(), "fighter@1");
}

TEST_F(AIDeploymentTest, ACarrierAirGroupGoesToAFreeCarrierOncePerCall)
{
    Build(1, "naval_base", 2);
    Build(1, "air_base", 2);
    Unit("escorts", LEVEL_NAVY, 1, {"destroyer"});
    Unit("fleet", LEVEL_NAVY, 1, {"carrier", "destroyer"});
    Waiting("first", LEVEL_AIR, {"carrier_air_group"});
    Waiting("pair", LEVEL_AIR, {"carrier_air_group", "carrier_air_group"});
    Waiting("single", LEVEL_AIR, {"carrier_air_group"});
    // The pair stops at the escorts, which carry none; the single one waits
    // at once.
    EXPECT_EQ(Deploy(), "first@1");
    EXPECT_EQ(Deploy(), "first@1") << "the mark holds for one call";
}

// A unit of several brigades goes to the capital area's best province: a
// fort level is worth 2 (whole levels only), the sixteenth building's level
// its value, the capital 10; the first of equal scores wins.
TEST_F(AIDeploymentTest, AUnitOfSeveralBrigadesGoesToTheBestProvinceOfTheCapitalsArea)
{
    struct SBuilt
    {
        int m_Province;
        const char* m_Building;
        double m_Level;
    };
    struct SCase
    {
        const char* m_Name;
        std::vector<SBuilt> m_Buildings;
        const char* m_Expected;
    };
    const std::vector<SCase> cases = {
        {"the capital's 10 points", {}, "u@3"},
        {"the same forts", {{3, "land_fort", 2}, {4, "land_fort", 2}}, "u@3"},
        {"a fort of 6 beats the capital", {{1, "land_fort", 6}}, "u@1"},
        {"equal to the capital and first", {{2, "land_fort", 2}, {2, "coastal_fort", 3}}, "u@2"},
        {"whole fort levels", {{4, "land_fort", 5.5}}, "u@3"},
        {"the sixteenth building's value", {{4, "sixteenth", 10.5}}, "u@4"},
    };
    for (const SCase& test : cases)
    {
        for (const SBuilt& built : test.m_Buildings)
        {
            const CBuilding* type = CBuildingDataBase::GetInstance().FindByName(built.m_Building);
            const CFixedPoint level = CFixedPoint::FromRaw(static_cast<std::int32_t>(built.m_Level * 1000));
            Province(built.m_Province).GetBuilding(type->GetIndex())->SetSizes(level, level);
        }
        Waiting("u", LEVEL_DIVISION, {"infantry_brigade", "infantry_brigade"});
        EXPECT_EQ(Deploy(), test.m_Expected) << test.m_Name;
        NextCase();
        for (int id = 1; id <= 4; ++id)
            for (const std::unique_ptr<CProvinceBuilding>& building : Province(id).GetBuildings())
                if (building != nullptr)
                    building->SetSizes(CFixedPoint(), CFixedPoint());
    }
}

TEST_F(AIDeploymentTest, ADeploymentNoProvinceTakesWaits)
{
    Waiting("fleet", LEVEL_NAVY, {"destroyer", "destroyer"});
    EXPECT_EQ(Deploy(), "") << "no naval base in the capital's area";
    EXPECT_EQ(Deploy(), "") << "and again the next hour";
    Build(2, "naval_base", 1);
    EXPECT_EQ(Deploy(), "fleet@2");
    NextCase();
    // A fitting division outside the capital's area takes no brigade.
    Division("abroad", 5, {"infantry_brigade"});
    Waiting("b1", LEVEL_DIVISION, {"infantry_brigade"});
    EXPECT_EQ(Deploy(), "b1@3");
    NextCase();
    // Without an acting capital nothing is placed in its area.
    Ger().GetCountry()->SetActingCapital(0);
    Waiting("u", LEVEL_DIVISION, {"infantry_brigade", "infantry_brigade"});
    EXPECT_EQ(Deploy(), "");
}

TEST_F(AIDeploymentTest, OnlyUnitsWithSubUnitsAreDeployedAndLentUnitsTakeNone)
{
    CUnit& lent = Division("lent", 2, {"infantry_brigade"});
    lent.SetExpeditionary(Eng(), COrvDate("1941.1.1"));
    Division("own", 2, {"infantry_brigade", "infantry_brigade"});
    const CBuilding& fort = *CBuildingDataBase::GetInstance().FindByName("land_fort");
    Ger().GetCountry()->AddDeployment(std::make_unique<CBuildingDeployment>(Ger(), fort));
    Waiting("empty", LEVEL_DIVISION, {});
    Waiting("b1", LEVEL_DIVISION, {"infantry_brigade"});
    EXPECT_EQ(Deploy(), "b1@2>own");
}

// The local player's own deployment joins the headquarters of the theatre
// it is placed in; a merged brigade has its division's place already.
TEST_F(AIDeploymentTest, TheLocalPlayersUnitJoinsItsTheatresHeadquarters)
{
    CUnit& headquarters = Unit("HQ", LEVEL_THEATRE, 1, {});
    auto theatre = std::make_unique<CTheatre>(Ger());
    theatre->RegisterId(CID(CTheatre::ID_TYPE, 1));
    for (int id = 1; id <= 4; ++id)
        theatre->AddProvince(Province(id));
    theatre->SetUnitId(headquarters.GetId());
    Ger().GetCountry()->GetAIStrategy().AddTheatre(std::move(theatre));
    Division("division", 2, {"infantry_brigade"});
    Waiting("b1", LEVEL_DIVISION, {"infantry_brigade"});
    Waiting("u", LEVEL_DIVISION, {"infantry_brigade", "infantry_brigade"});
    EXPECT_EQ(Deploy(), "b1@2>division u@3") << "another country's AI";
    CCurrentGameState::Get().SetLocalTag(Ger());
    EXPECT_EQ(Deploy(), "b1@2>division u@3 attach(u,HQ)");
}
} // namespace ai_deployment_test
