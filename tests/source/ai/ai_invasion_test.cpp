// The invasion agent: the port it picks, its armies walked there, its fleets
// merged and loaded, the landing ordered or the area given up, carrier air
// support by daylight, the end when its fleets are too small, and its units
// let go when it is deleted. The commands posted are named in a word each.
// The map, one pixel a province, three seas s (west), t and u (east):
//
//     s s s s s t t t t t u u u u u     GER holds the capital's area 1 2 3
//     s 2 1 1 8 a a 9 t t u 6 7 u u     (ports 2 and 3 on s), the area a 9
//     s 3 1 1 8 . . . t 4 u u u u u     (port 9 on t) and the island 4 5
//     s s s s s t t t t 5 u u u u u     (port 4 on t); FRA holds 8 between
//                                       them; ENG, at war with GER, the
// island 6 7 (port 6 on u), the target. Every sea distance on so small a map
// lies below a thousand. Transports carry 10; a brigade weighs 1.

#include "ai/ai_events.h"
#include "ai/ai_invasion.h"
#include "ai/ai_script_context.h"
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
#include "persistence/keywords.h"
#include "rules/modifier_key.h"
#include "source/ai/ai_call_harness.h"
#include "source/orders/land_fixture.h"
#include "unitcommands/move_commands.h"
#include "unitcommands/order_commands.h"
#include "unitcommands/organisation_commands.h"
#include "unitcommands/transport_commands.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ai_invasion_test
{
constexpr int BUFFER = 8;
constexpr int TARGET = 6;
constexpr int SEA_EAST = 30;
constexpr int GER_PROVINCES[] = {1, 2, 3, 9, 10, 4, 5};
constexpr int PORTS[] = {2, 3, 9, 4, TARGET};

// Chooses the landing province it is given and notes the units it attaches.
class CFakeLandings : public CInvasionLandings
{
public:
    CProvince* ChooseLandingProvince(COwnerArea& /*area*/, CAIAgent& /*invasion*/) override { return m_Landing; }
    void AttachToTheatre(CUnit& unit, CProvince& province) override
    {
        m_Attached.emplace_back(&unit, province.GetProvinceID());
    }

    CProvince* m_Landing = nullptr;
    std::vector<std::pair<const CUnit*, int>> m_Attached;
};

class AIInvasionTest : public MapCoreTest, protected CAICallHarness
{
protected:
    void SetUp() override
    {
        MapCoreTest::SetUp();
        DeleteModifierKeys();
        RegisterModifierKeys();
        CBuildingDataBase::GetInstance().Load(script_test::MakeTextReader(
            "naval_base = { naval_capacity = 1 onmap = yes }\nair_base = { air_capacity = 1 onmap = yes }\n"));
        SHandMap map =
            SHandMap::FromRows({"ssssstttttuuuuu", "s2118aa9ttu67uu", "s3118...t4uuuuu", "ssssstttt5uuuuu"}, 36);
        map.m_Sea = {28, 29, SEA_EAST};
        // Each naval base stands on a pixel of its sea.
        map.m_Positions = "2 = { building_position = { naval_base = { x = 0.5 y = 1.5 } } }\n"
                          "3 = { building_position = { naval_base = { x = 0.5 y = 2.5 } } }\n"
                          "9 = { building_position = { naval_base = { x = 8.5 y = 1.5 } } }\n"
                          "4 = { building_position = { naval_base = { x = 8.5 y = 2.5 } } }\n"
                          "6 = { building_position = { naval_base = { x = 11.5 y = 0.5 } } }\n";
        WriteMap(map);
        Load();
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 10 default_organisation = 30 maximum_speed = 6 "
                  "combat_width = 1 transport_weight = 1 }\n"
                  "transport_ship = { type = naval transport = yes max_strength = 100 maximum_speed = 10 "
                  "range = 500 transport_capability = 10 }\n"
                  "destroyer = { type = naval max_strength = 100 maximum_speed = 30 range = 500 }\n"
                  "carrier = { type = naval max_strength = 100 maximum_speed = 30 range = 500 carrier_size = 2 }\n"
                  "carrier_air_group = { type = air max_strength = 100 default_organisation = 30 "
                  "maximum_speed = 300 range = 500 }\n");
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
        CCurrentGameState::Get().SetDate(COrvDate("1940.5.10.6"));
        SetUnitServices(&m_Clock);
        SetUnitOwners(&m_Owners);
        for (int id : GER_PROVINCES)
            Give(id, Ger());
        Give(BUFFER, Fra());
        Give(TARGET, Eng());
        Give(7, Eng());
        Ger().GetCountry()->SetActingCapital(1);
        Relation(Ger(), Eng()).SetWar(&m_War);
        Relation(Eng(), Ger()).SetWar(&m_War);
        UpdateCountries();
        OpenCall(Ger());
    }
    void TearDown() override
    {
        m_Invasion.reset();
        CloseCall();
        m_Units.Clear();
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
    static void UpdateCountries()
    {
        for (const CCountryTag& tag : {Ger(), Eng(), Fra()})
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
    // The naval bases of the sizes (every other port has none), then the
    // owner areas built afresh.
    void Bases(std::initializer_list<std::pair<int, int>> sizes)
    {
        for (int port : PORTS)
            Province(port).GetNavalBaseBuilding()->SetSizes(CFixedPoint(), CFixedPoint());
        for (const auto& [port, size] : sizes)
            Province(port).GetNavalBaseBuilding()->SetSizes(CFixedPoint(size), CFixedPoint(size));
        ClearOwnerAreas();
        BuildOwnerAreas();
        UpdateCountries();
    }

    // A unit of the level with one sub-unit of each type, at full strength
    // and organisation, known in the words by the label.
    CUnit& Make(const std::string& label, int level, int location, std::vector<const char*> types,
                const CCountryTag& owner = Ger())
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->SetOwner(owner);
        for (const char* type : types)
        {
            std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(level == LEVEL_AIR    ? TOKEN_wing
                                                                 : level == LEVEL_NAVY ? TOKEN_ship
                                                                                       : TOKEN_regiment);
            subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
            subUnit->SetStrength(subUnit->GetMaxStrength(false, false));
            subUnit->SetOrganisation(subUnit->GetMaxOrganisation(false, false));
            unit->AddSubUnit(std::move(subUnit));
        }
        unit->RecalculateStats(true);
        unit->SetLocation(&Province(location));
        unit->RegisterId(CUnit::TakeNewId());
        m_Labels[unit->GetId().GetId()] = label;
        return m_Units.Add(std::move(unit));
    }
    CArmy& Army(const std::string& label, int location, int brigades = 1)
    {
        return *Make(label, LEVEL_DIVISION, location, std::vector<const char*>(brigades, "infantry_brigade")).AsArmy();
    }
    CNavy& Fleet(const std::string& label, int location, std::vector<const char*> ships = {"transport_ship"})
    {
        return *Make(label, LEVEL_NAVY, location, std::move(ships)).AsNavy();
    }

    // A new invasion of the target with the units, active.
    CAIInvasion& Invade(std::initializer_list<CUnit*> units)
    {
        m_Invasion.reset();
        m_Invasion = std::make_unique<CAIInvasion>(Ger(), Province(TARGET), m_AI.get());
        for (CUnit* unit : units)
            m_Invasion->AssignUnit(*unit);
        m_Invasion->CreateId();
        m_Invasion->Activate();
        return *m_Invasion;
    }

    // The commands posted since the last take, named (and, when asked,
    // executed as the host would): "move(unit,province)",
    // "order(unit,type,province)", "load(army,fleet)", "merge".
    std::string Take(bool execute = false)
    {
        CCommandList posted;
        m_Outbox.Flush(posted);
        m_Outbox.Reset(1);
        std::string text;
        for (const auto& command : posted)
        {
            text += (text.empty() ? "" : " ") + Word(*command);
            command->SetSender(CCommand::HOST_MACHINE_ID);
            if (execute && command->IsValid())
                command->Execute();
        }
        return text;
    }
    std::string Label(const CID& id) { return m_Labels[id.GetId()]; }
    std::string Word(const CCommand& command)
    {
        if (const auto* move = dynamic_cast<const CMoveCommand*>(&command))
            return "move(" + Label(move->GetUnit().GetId()) + "," + std::to_string(move->GetProvince()) + ")";
        if (const auto* order = dynamic_cast<const CSetOrderCommand*>(&command))
            return "order(" + Label(order->GetUnit().GetId()) + "," + OrderName(order->GetWhich()) + "," +
                   std::to_string(order->GetProvince()) + ")";
        if (const auto* load = dynamic_cast<const CLoadArmyCommand*>(&command))
            return "load(" + Label(load->GetUnit().GetId()) + "," + Label(load->GetNavy().GetId()) + ")";
        if (dynamic_cast<const CMergeCommand*>(&command) != nullptr)
            return "merge";
        return "other";
    }
    static std::string OrderName(int type)
    {
        switch (type)
        {
        case TOKEN_invasion: return "invasion";
        case TOKEN_transport: return "transport";
        case TOKEN_ground_attack: return "ground_attack";
        case TOKEN_none: return "none";
        default: return std::to_string(type);
        }
    }
    int SeaDistance(int from, int to) const
    {
        return static_cast<int>(Province(from).GetNavalDistance(to).GetRaw() / 1000);
    }

    CLandClock m_Clock;
    CBattleOwners m_Owners;
    CWar m_War;
    COwnedUnits m_Units;
    std::map<std::int32_t, std::string> m_Labels;
    std::unique_ptr<CAIInvasion> m_Invasion;
};

// Port 2, in the capital's area where the armies stand, scores
// (1.5 - 0.1) x 0.3 x 0.75 x 1000 = 315; port 4, on the island, with a base
// of 10, scores (1.5 - 1.0) x 0.3 x 1000 = 150, but three times that when
// the operation could sail all at once from where its armies stand.
TEST_F(AIInvasionTest, OnlyAnOperationOfAtMostFiveArmiesItsFleetsCarryLeavesFromWhereTheArmiesStand)
{
    struct SCase
    {
        const char* m_Name;
        int m_Armies;
        std::vector<const char*> m_Ships;
        int m_Port;
    };
    const std::vector<SCase> cases = {
        {"five armies the fleet carries", 5, {"transport_ship"}, 2},
        {"six armies never sail all at once", 6, {"transport_ship"}, 4},
        {"five armies without transports", 5, {"destroyer"}, 4},
    };
    Bases({{2, 1}, {4, 10}});
    for (const SCase& test : cases)
    {
        std::vector<CUnit*> units{&Fleet("fleet", 2, test.m_Ships)};
        for (int i = 0; i < test.m_Armies; ++i)
            units.push_back(&Army("army", 1));
        CAIInvasion& invasion = Invade({});
        for (CUnit* unit : units)
            invasion.AssignUnit(*unit);
        invasion.ChoosePort();
        ASSERT_NE(invasion.GetPort(), nullptr) << test.m_Name;
        EXPECT_EQ(invasion.GetPort()->GetProvinceID(), test.m_Port) << test.m_Name;
        EXPECT_EQ(invasion.GetGatheringProvince(), test.m_Port) << test.m_Name;
    }
}

// Both bases of 5: port 2 scores 1.0 x 0.225 x d and port 4 1.0 x 0.3 x d.
// Port 4 lies nearer the target by far, yet both count a thousand away.
TEST_F(AIInvasionTest, APortNearerThanAThousandCountsAThousandAway)
{
    Bases({{2, 5}, {4, 5}});
    const int home = SeaDistance(2, TARGET);
    const int island = SeaDistance(4, TARGET);
    ASSERT_LT(home, 1000);
    ASSERT_GT(home * 0.225, island * 0.3) << "by their own distances port 4 would win";
    CAIInvasion& invasion = Invade({&Army("army", 1)});
    invasion.ChoosePort();
    ASSERT_NE(invasion.GetPort(), nullptr);
    EXPECT_EQ(invasion.GetPort()->GetProvinceID(), 2);
}

// Port 2 (base 1) in the capital's area scores 315 x the area's factor,
// port 9 (base 5) in the other area 300 x its factor. With ENG in 8 both
// areas border an enemy: 2 for the capital's area (630), 4 for the other
// (1,200); a factor of 2 there would have left port 9 ahead (600).
TEST_F(AIInvasionTest, AnAreaBorderingAnEnemyAwayFromItsCapitalWeighsFourTimes)
{
    struct SCase
    {
        const char* m_Name;
        CCountryTag m_Buffer;
        int m_Port;
    };
    const std::vector<SCase> cases = {
        {"no enemy beside either area", Fra(), 9},
        {"an enemy beside both areas", Eng(), 2},
    };
    for (const SCase& test : cases)
    {
        Give(BUFFER, test.m_Buffer);
        Bases({{2, 1}, {9, 5}});
        CAIInvasion& invasion = Invade({&Army("army", 1)});
        invasion.ChoosePort();
        ASSERT_NE(invasion.GetPort(), nullptr) << test.m_Name;
        EXPECT_EQ(invasion.GetPort()->GetProvinceID(), test.m_Port) << test.m_Name;
    }
}

// Port 2 (base 10) wins over the island's port 4 (base 1). The army at home
// walks to port 2; the army on the island has no way there by land and
// walks to its own area's port, where the operation now gathers.
TEST_F(AIInvasionTest, AnArmyWithoutALandWayToThePortWalksToAPortOfItsArea)
{
    Bases({{2, 10}, {4, 1}});
    CArmy& home = Army("home", 1);
    CArmy& island = Army("island", 5);
    CAIInvasion& invasion = Invade({&home, &island});
    invasion.ChoosePort();
    ASSERT_NE(invasion.GetPort(), nullptr);
    ASSERT_EQ(invasion.GetPort()->GetProvinceID(), 2);

    invasion.GatherArmies();
    EXPECT_EQ(Take(), "move(home,2) move(island,4)");
    EXPECT_EQ(invasion.GetGatheringProvince(), 4);
    EXPECT_EQ(invasion.GetAssignedPort(home), 2);
    EXPECT_EQ(invasion.GetAssignedPort(island), 4);
    // Released, the army is no longer sent anywhere.
    invasion.ReleaseUnit(island);
    EXPECT_EQ(invasion.GetAssignedPort(island), 0);
    EXPECT_EQ(island.GetAIAgent(), nullptr);
}

// An army lent away or captured since it joined is let go, not ordered.
TEST_F(AIInvasionTest, AnArmyNoLongerTheCountrysIsLetGoInsteadOfOrdered)
{
    Bases({{2, 5}});
    CArmy& home = Army("home", 1);
    CArmy& lent = Army("lent", 1);
    CAIInvasion& invasion = Invade({&home, &lent, &Fleet("fleet", 2)});
    lent.SetOwner(Fra());
    invasion.ChoosePort();
    invasion.GatherArmies();
    EXPECT_EQ(Take(), "move(home,2)");
    EXPECT_EQ(invasion.GetArmies(), std::vector<CUnit*>{&home});
    EXPECT_EQ(lent.GetAIAgent(), nullptr);
}

// The army waits at port 2. Two fleets lying idle there merge, and nothing
// else happens that hour; a single fleet loads the army and sails against
// the landing province at once.
TEST_F(AIInvasionTest, FleetsGatheredAtThePortMergeBeforeAnyLoading)
{
    struct SCase
    {
        const char* m_Name;
        int m_Fleets;
        const char* m_Expected;
    };
    const std::vector<SCase> cases = {
        {"two fleets", 2, "merge"},
        {"one fleet", 1, "load(army,fleet) order(fleet,invasion,6)"},
    };
    Bases({{2, 5}});
    CFakeLandings landings;
    landings.m_Landing = &Province(TARGET);
    for (const SCase& test : cases)
    {
        std::vector<CUnit*> units{&Army("army", 2)};
        for (int i = 0; i < test.m_Fleets; ++i)
            units.push_back(&Fleet("fleet", 2));
        CAIInvasion& invasion = Invade({});
        invasion.SetLandings(&landings);
        for (CUnit* unit : units)
            invasion.AssignUnit(*unit);
        invasion.Update();
        EXPECT_EQ(Take(), test.m_Expected) << test.m_Name;
        EXPECT_FALSE(invasion.IsFinished()) << test.m_Name;
    }
}

// Loaded at port 2, the fleet sails against the province its AI picks in
// the target's area; with none to pick the area is given up (once) and the
// operation ends. Aboard, the army has left its port behind.
TEST_F(AIInvasionTest, TheLoadedFleetSailsAgainstTheLandingProvinceOrTheAreaIsGivenUp)
{
    Bases({{2, 5}});
    CFakeLandings landings;
    landings.m_Landing = &Province(7);
    CArmy& army = Army("army", 2);
    CNavy& fleet = Fleet("fleet", 2);
    CAIInvasion& invasion = Invade({&army, &fleet});
    invasion.SetLandings(&landings);
    invasion.Update();
    ASSERT_EQ(Take(true), "load(army,fleet) order(fleet,invasion,7)");
    EXPECT_EQ(invasion.GetTarget(), &Province(7));
    EXPECT_EQ(invasion.GetAssignedPort(army), 2);
    ASSERT_TRUE(army.IsCarried());
    invasion.Update();
    EXPECT_EQ(invasion.GetAssignedPort(army), 0);
    EXPECT_FALSE(invasion.IsFinished());

    const COwnerArea& area = Province(TARGET).GetOwnerArea();
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        CAIInvasion& failing = Invade({&Army("other", 2), &Fleet("empty", 2)});
        failing.Update();
        EXPECT_EQ(Take(), "load(other,empty)");
        EXPECT_TRUE(failing.IsFinished());
    }
    EXPECT_EQ(m_AI->GetRejectedAreas().GetSize(), 1);
    EXPECT_TRUE(m_AI->GetRejectedAreas().Contains(const_cast<COwnerArea*>(&area)));
}

// The fleet lies off the target, whose ENG defenders it is landing
// against, its carrier with three air groups: one of them is short of
// organisation. Air support is ordered until the day's sunset only when
// more than two hours of daylight remain.
TEST_F(AIInvasionTest, CarrierAirGroupsSupportTheLandingOnlyWithMoreThanTwoHoursOfDaylight)
{
    Bases({{2, 5}});
    Make("defender", LEVEL_DIVISION, TARGET, {"infantry_brigade"}, Eng());
    CNavy& fleet = Fleet("fleet", SEA_EAST, {"transport_ship", "carrier"});
    CArmy& army = Army("army", SEA_EAST);
    fleet.LoadArmy(army);
    fleet.SetOrder(COrder::Create(TOKEN_invasion, &fleet, &Province(TARGET)));
    const auto* carrier = dynamic_cast<const CShip*>(fleet.GetSubUnits()[1].get());
    std::vector<CUnit*> planes;
    for (const char* label : {"worn", "full", "tired"})
    {
        CUnit& plane = Make(label, LEVEL_AIR, SEA_EAST, {"carrier_air_group"});
        plane.AsAir()->SetCarrierShip(carrier);
        plane.AttachTo(fleet);
        planes.push_back(&plane);
    }
    CSubUnit& worn = *planes[0]->GetSubUnits().front();
    worn.SetStrength(CFixedPoint(70));
    CSubUnit& tired = *planes[2]->GetSubUnits().front();
    tired.SetOrganisation(CFixedPoint::FromRaw(tired.GetMaxOrganisation(false, false).GetRaw() * 4 / 10));

    const int sunset = Province(SEA_EAST).GetSunsetHour(4);
    for (const int left : {3, 2})
    {
        COrvDate now("1940.5.10.0");
        now.AddHours(sunset - left);
        CCurrentGameState::Get().SetDate(now);
        CAIInvasion& invasion = Invade({&army, &fleet});
        invasion.OrderAirSupport();
        CCommandList posted;
        m_Outbox.Flush(posted);
        m_Outbox.Reset(1);
        std::string words;
        for (const auto& command : posted)
        {
            words += (words.empty() ? "" : " ") + Word(*command);
            const auto* order = dynamic_cast<const CSetOrderCommand*>(command.get());
            ASSERT_NE(order, nullptr);
            EXPECT_EQ(order->GetEndDate().GetHours(), now.GetHours() + left) << "until sunset";
        }
        EXPECT_EQ(words, left > 2 ? "order(full,ground_attack,6) order(worn,ground_attack,6)" : "")
            << left << " hours before sunset";
    }
}

// One transport carries 10 brigades: an operation ends when even its
// lightest army weighs more.
TEST_F(AIInvasionTest, AnOperationWhoseFleetsCannotCarryItsLightestArmyEnds)
{
    struct SCase
    {
        const char* m_Name;
        std::vector<int> m_Brigades;
        bool m_Ends;
    };
    const std::vector<SCase> cases = {
        {"the lightest army fits", {11, 1}, false},
        {"an army as heavy as the capability", {10}, false},
        {"every army too heavy", {11, 12}, true},
    };
    Bases({{2, 5}});
    for (const SCase& test : cases)
    {
        std::vector<CUnit*> units{&Fleet("fleet", 2)};
        for (int brigades : test.m_Brigades)
            units.push_back(&Army("army", 1, brigades));
        CAIInvasion& invasion = Invade({});
        for (CUnit* unit : units)
            invasion.AssignUnit(*unit);
        EXPECT_EQ(invasion.ShouldEnd(), test.m_Ends) << test.m_Name;
    }
}

// The fleet lies off the target with its army aboard and an invasion
// order: against defenders it is landing, and an army whose organisation
// is down to three tenths ends the operation.
TEST_F(AIInvasionTest, AnArmyWornOutWhileLandingEndsTheOperation)
{
    struct SCase
    {
        const char* m_Name;
        bool m_Defended;
        int m_OrganisationTenths;
        bool m_Ends;
    };
    const std::vector<SCase> cases = {
        {"a fresh army landing", true, 10, false},
        {"a worn-out army landing", true, 3, true},
        {"a worn-out army on an undefended shore", false, 3, false},
    };
    Bases({{2, 5}});
    for (const SCase& test : cases)
    {
        CUnit* defender =
            test.m_Defended ? &Make("defender", LEVEL_DIVISION, TARGET, {"infantry_brigade"}, Eng()) : nullptr;
        CNavy& fleet = Fleet("fleet", SEA_EAST);
        CArmy& army = Army("army", SEA_EAST);
        CSubUnit& brigade = *army.GetSubUnits().front();
        brigade.SetOrganisation(
            CFixedPoint::FromRaw(brigade.GetMaxOrganisation(false, false).GetRaw() * test.m_OrganisationTenths / 10));
        fleet.LoadArmy(army);
        fleet.SetOrder(COrder::Create(TOKEN_invasion, &fleet, &Province(TARGET)));
        CAIInvasion& invasion = Invade({&army, &fleet});
        EXPECT_EQ(invasion.ShouldEnd(), test.m_Ends) << test.m_Name;
        if (defender != nullptr)
            defender->SetLocation(&Province(7));
    }
}

// A unit joins the list of its kind once and leaves the agent that held it;
// a finished operation takes none.
TEST_F(AIInvasionTest, AUnitServesOneInvasionAtATime)
{
    Bases({{2, 5}});
    CArmy& army = Army("army", 1);
    CNavy& fleet = Fleet("fleet", 2);
    CUnit& plane = Make("plane", LEVEL_AIR, 2, {"carrier_air_group"});
    auto first = std::make_unique<CAIInvasion>(Ger(), Province(TARGET), m_AI.get());
    for (CUnit* unit : {static_cast<CUnit*>(&army), static_cast<CUnit*>(&fleet), &plane})
        EXPECT_TRUE(first->AssignUnit(*unit));
    EXPECT_FALSE(first->AssignUnit(army));
    EXPECT_EQ(first->GetArmies().size(), 1U);
    EXPECT_EQ(first->GetFleets().size(), 1U);
    EXPECT_EQ(first->GetAirUnits().size(), 1U);

    CAIInvasion& second = Invade({&army});
    EXPECT_EQ(army.GetAIAgent(), &second);
    EXPECT_TRUE(first->GetArmies().empty());
    second.Finish();
    EXPECT_FALSE(second.AssignUnit(fleet));
    EXPECT_EQ(fleet.GetAIAgent(), first.get());
}

// A unit that comes ashore outside the port's area joins a theatre.
TEST_F(AIInvasionTest, AUnitLandedAwayFromThePortsAreaJoinsATheatre)
{
    Bases({{2, 5}});
    CFakeLandings landings;
    CArmy& army = Army("army", 1);
    CAIInvasion& invasion = Invade({&army, &Fleet("fleet", 2)});
    invasion.SetLandings(&landings);
    invasion.ChoosePort();
    invasion.OnUnitLanded(army, Province(3));
    EXPECT_TRUE(landings.m_Attached.empty()) << "the port's own area";
    invasion.OnUnitLanded(army, Province(TARGET));
    ASSERT_EQ(landings.m_Attached.size(), 1U);
    EXPECT_EQ(landings.m_Attached[0].second, TARGET);
}

// Deleted, the agent clears the link of all its units: armies, fleets and
// air units. These stand outside the country's unit list (as lent units
// do), so only the agent's own lists find them; a removal afterwards would
// otherwise call a freed agent.
TEST_F(AIInvasionTest, ADeletedInvasionLeavesNoUnitLinkedToIt)
{
    Bases({{2, 5}});
    CArmy& army = Army("army", 1);
    CNavy& fleet = Fleet("fleet", 2);
    CUnit& plane = Make("plane", LEVEL_AIR, 2, {"carrier_air_group"});
    Invade({&army, &fleet, &plane});
    m_Invasion.reset();
    for (const CUnit* unit : {static_cast<CUnit*>(&army), static_cast<CUnit*>(&fleet), &plane})
        EXPECT_EQ(unit->GetAIAgent(), nullptr) << m_Labels[unit->GetId().GetId()];
    RaiseAIUnitRemoved(fleet);
    RaiseAIUnitRemoved(plane);
}
} // namespace ai_invasion_test
