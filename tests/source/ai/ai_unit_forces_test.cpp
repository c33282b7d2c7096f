// A military agent's view of its forces and of its chain of command: the
// front line and the reserve, the suitability values, the availability
// tests and the headquarters organisation, with the commands they post
// read back from the outbox. The map is three rows of nine land provinces
// (1-9, 10-18, 19-27; one pixel each, so two neighbours in a row stand 4
// apart) above the sea 28; the top row is one owner area, the rest another.

#include "ai/ai_script_context.h"
#include "ai/ai_unit.h"
#include "ai/orv_ai.h"
#include "commands/command_registry.h"
#include "commands/create_unit_command.h"
#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "gamestate/pass_outbox.h"
#include "map/owner_area.h"
#include "maths/mersenne_twister.h"
#include "net/command.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "source/ai/ai_call_harness.h"
#include "source/map/map_core_fixture.h"
#include "unitcommands/expedition_commands.h"
#include "unitcommands/headquarters_commands.h"
#include "unitcommands/organisation_commands.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"
#include "units/unit_services.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Answers the units' questions about time and game state with constants, so nothing in these tests
// depends on a running game or on the day they run. SetUp installs it with SetUnitServices and
// TearDown takes it out again.
class CForcesClock : public CUnitServices
{
public:
    COrvDate GetDate() const override { return COrvDate("1940.5.10.6"); }
    bool IsGameRunning() const override { return true; }
};

// SetUp writes the same raw value to these four distances and TearDown puts them back to 0, so
// both loops must go over this one list.
constexpr EMilitaryDefine RADIO_DEFINES[] = {
    EMilitaryDefine::RADIO_THEATHRE_LEADER_DISTANCE, EMilitaryDefine::RADIO_ARMYGROUP_LEADER_DISTANCE,
    EMilitaryDefine::RADIO_ARMY_LEADER_DISTANCE, EMilitaryDefine::RADIO_CORPS_LEADER_DISTANCE};

// The world the tests start from: GER owns and controls the 27 land provinces, is at peace and has
// no units. A test builds its units, then the agent over them, and reads back the agent's lists or
// the commands it posted. Commands are only collected here, never carried out, so the tree of
// units stays as the test built it.
class AIForcesTest : public MapCoreTest, protected CAICallHarness
{
protected:
    // The order matters: the map comes before the provinces are handed out, the sub-unit types
    // before a unit can be built, and the countries before their relations, provinces and
    // manpower.
    void SetUp() override
    {
        MapCoreTest::SetUp();
        // A blank border: a province at a map edge has no centre of its own.
        SHandMap map = SHandMap::FromRows(
            {"..........", ".123456789", ".abcdefghi", ".jklmnopqr", ".sssssssss", ".........."}, 30);
        // The characters of the rows count on from the digits: a is 10, i is 18, j is 19 and r is
        // 27, so the row of s is the single province 28.
        map.m_Sea = {28};
        WriteMap(map);
        Load();
        // Several expectations below are worked out from these numbers: infantry's three plains
        // values, artillery's transport weight and amphibious speed, the manpower cost of
        // hq_brigade, and the ranges 500 and 800 that order the air units. Changing one here
        // changes the results there.
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 10 default_organisation = 30 softness = 1 "
                  "maximum_speed = 4 transport_weight = 10 combat_width = 1 "
                  "plains = { attack = -0.1 defence = 0.2 movement = 0.3 } }\n"
                  "marine_brigade = { type = land max_strength = 10 default_organisation = 30 softness = 1 "
                  "maximum_speed = 4 combat_width = 1 }\n"
                  "garrison_brigade = { type = land max_strength = 10 default_organisation = 30 softness = 1 "
                  "maximum_speed = 2 combat_width = 1 }\n"
                  "paratrooper_brigade = { type = land max_strength = 10 default_organisation = 30 softness = 1 "
                  "maximum_speed = 4 combat_width = 1 }\n"
                  "artillery_brigade = { type = land max_strength = 10 default_organisation = 30 softness = 1 "
                  "maximum_speed = 4 transport_weight = 12 amphibious_invasion_speed = 1 combat_width = 1 }\n"
                  "hq_brigade = { type = land max_strength = 10 default_organisation = 30 softness = 1 "
                  "maximum_speed = 8 radio_strength = 1 build_cost_manpower = 3 }\n"
                  "transport_ship = { type = naval transport = yes max_strength = 100 default_organisation = 30 "
                  "maximum_speed = 10 transport_capability = 20 }\n"
                  "destroyer = { type = naval max_strength = 100 default_organisation = 30 maximum_speed = 30 }\n"
                  "transport_plane = { type = air max_strength = 100 default_organisation = 30 "
                  "maximum_speed = 300 transport_capability = 10 range = 500 }\n"
                  "interceptor = { type = air max_strength = 100 default_organisation = 30 maximum_speed = 400 "
                  "range = 800 }\n");
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        CCountryDataBase::GetInstance().Load(
            script_test::MakeTextReader("GER = { color = { 1 1 1 } } ENG = { color = { 2 2 2 } } "
                                        "FRA = { color = { 3 3 3 } }"));
        // Relations are set up once the three countries are loaded, because each pair of them may
        // be asked for; DeclareWar uses GetRelation's result without a test for null. The list
        // itself can hold empty slots, hence the check.
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            if (country != nullptr)
                country->InitRelations();
        // The registry and the unit counter are process-wide. Starting both over gives the units
        // of a test the same identities whichever tests ran before it.
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        CUnit::SetCounter(1);
        // Both calls keep the address of a member of this fixture, so TearDown has to set them
        // back to null before the fixture goes away.
        SetUnitServices(&m_Clock);
        SetUnitOwners(&m_Owners);
        for (int id = 1; id <= 27; ++id)
        {
            // The link is made on both sides: the province names its area and the area lists the
            // province. The sea, 28, gets neither an area nor an owner.
            Province(id).SetOwnerArea(id <= 9 ? m_TopArea : m_LowArea);
            (id <= 9 ? m_TopArea : m_LowArea).AddProvince(Province(id));
            Province(id).ChangeOwner(Ger());
            Province(id).ChangeController(Ger());
        }
        // A headquarters brigade reaches 20 (the map is 32 across).
        for (EMilitaryDefine define : RADIO_DEFINES)
            CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(define)] = 20000;
        // Well above the 3 that hq_brigade costs, so manpower does not hold back a new
        // headquarters until a test lowers it.
        Ger().GetCountry()->SetManpower(CFixedPoint(100));
        RegisterCommandPrototypes();
        CCurrentGameState::SetInstance(nullptr);
        // Opened last, when the map, the types and the countries are in place, and closed first in
        // TearDown.
        OpenCall(Ger());
    }
    void TearDown() override
    {
        CloseCall();
        // Theatres and units go while the databases still exist: the sub-units refer to
        // definitions held by CSubUnitDataBase, and the country that owns the units is held by
        // CCountryDataBase.
        Ger().GetCountry()->GetAIStrategy().DeleteTheatres();
        Ger().GetCountry()->GetUnits().Clear();
        // The two areas are members of the fixture while the provinces belong to the map, so the
        // provinces are pointed back at the null area before the fixture's areas are destroyed.
        for (int id = 1; id <= 27; ++id)
            Province(id).SetOwnerArea(GetNullOwnerArea());
        // CDefines outlives the test; a radio distance left in it would reach into whatever test
        // runs next.
        for (EMilitaryDefine define : RADIO_DEFINES)
            CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(define)] = 0;
        CCurrentGameState::SetInstance(nullptr);
        SetUnitOwners(nullptr);
        SetUnitServices(nullptr);
        CCountryDataBase::DeleteInstance();
        CSubUnitDataBase::DeleteInstance();
        MapCoreTest::TearDown();
    }

    // The id has to be one of the map's, 1 to 28: the pointer is followed without a check.
    CProvince& Province(int id) const { return *m_Map->GetProvince(id); }
    static CCountryTag Ger() { return CCountryDataBase::GetInstance().GetTag("GER"); }
    static CCountryTag Eng() { return CCountryDataBase::GetInstance().GetTag("ENG"); }
    // One war object is entered in the relation of each side, so that the two countries are at war
    // whichever of them is asked. The relations hold only its address; the fixture owns it.
    void DeclareWar()
    {
        Ger().GetCountry()->GetRelation(Eng().GetIndex())->SetWar(&m_War);
        Eng().GetCountry()->GetRelation(Ger().GetIndex())->SetWar(&m_War);
    }
    // Changes the controller only; GER stays the owner. The province becomes hostile ground only
    // together with DeclareWar.
    void Occupy(int id) { Province(id).ChangeController(Eng()); }

    // A unit of the owner in its country's list, its sub-units of the types
    // at full strength and organisation; location 0 stands nowhere.
    CUnit& Unit(const std::string& label, int level, int location, CUnit* parent = nullptr,
                const std::vector<const char*>& types = {}, const CCountryTag& owner = Ger())
    {
        // The unit is completed before its country takes it over: owner, sub-units, figures, place
        // and identity come first, and only then is it attached to a parent. The returned
        // reference points at the unit in the country's list, which owns it until TearDown clears
        // the list.
        std::unique_ptr<CUnit> made = CUnit::Create(level);
        made->SetOwner(owner);
        for (const char* type : types)
        {
            // Ships for a navy, wings for an air unit and regiments for every other level, the
            // headquarters included.
            const int key = level == LEVEL_NAVY ? TOKEN_ship : level == LEVEL_AIR ? TOKEN_wing : TOKEN_regiment;
            std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(key);
            subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
            made->AddSubUnit(std::move(subUnit));
        }
        made->RecalculateStats(true);
        if (location != 0)
            made->SetLocation(&Province(location));
        made->RegisterId(CUnit::TakeNewId());
        // The pointer is empty after this line, so the rest of the method works through the
        // reference that AddUnit returns.
        CUnit& unit = owner.GetCountry()->AddUnit(std::move(made));
        if (parent != nullptr)
            unit.AttachTo(*parent);
        // Each unit starts whole; a test that wants a worn one calls SetCondition again
        // afterwards.
        SetCondition(unit, 1.0, 1.0);
        // Keyed by the identity and not by the name, so a test may use the same label for several
        // units, as the fleets of the repair test do.
        m_Labels[unit.GetId().GetId()] = label;
        return unit;
    }
    CUnit& Division(const std::string& label, int location, CUnit* parent, const char* type = "infantry_brigade")
    {
        return Unit(label, LEVEL_DIVISION, location, parent, {type});
    }
    // Every sub-unit at the share of its maximum strength and organisation.
    static void SetCondition(CUnit& unit, double strength, double organisation)
    {
        for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
            SetCondition(*subUnit, strength, organisation);
    }
    static void SetCondition(CSubUnit& subUnit, double strength, double organisation)
    {
        // The share is taken of the raw fixed-point number and the product is cut toward zero, so
        // a product that is not whole ends just below the exact share.
        subUnit.SetStrength(CFixedPoint::FromRaw(
            static_cast<std::int32_t>(subUnit.GetMaxStrength(false, false).GetRaw() * strength)));
        subUnit.SetOrganisation(CFixedPoint::FromRaw(
            static_cast<std::int32_t>(subUnit.GetMaxOrganisation(false, false).GetRaw() * organisation)));
    }
    // Creating an agent already sorts its unit's tree into the lists: several tests read them
    // straight after this call. Units or front marks that the lists should reflect must therefore
    // exist before it, or ClassifyForces has to be called again.
    CAIUnit& Agent(CUnit& unit) { return *CAIUnit::Create(*m_AI, unit); }
    // The identity is always 1, so a test can have one theatre at most. The agent does not learn
    // of it from here; a test that needs the link passes the same identity to SetTheatreId.
    CTheatre& Theatre(const std::vector<int>& provinces, const CUnit& headquarters)
    {
        auto theatre = std::make_unique<CTheatre>(Ger());
        theatre->RegisterId(CID(CTheatre::ID_TYPE, 1));
        for (int province : provinces)
            theatre->AddProvince(Province(province));
        theatre->SetUnitId(headquarters.GetId());
        // The areas are worked out from the provinces, so this comes after the last AddProvince.
        theatre->RebuildAreas();
        return Ger().GetCountry()->GetAIStrategy().AddTheatre(std::move(theatre));
    }

    // The commands posted since the last call, one word each:
    // "attach(unit,parent)", "create_higher(unit)", "level(unit)", "ai_param",
    // "create_unit"; the plan activations are left out.
    std::string Posted()
    {
        // Flushing empties the outbox and Reset makes it ready for one slot again, so each call
        // reports only what came after the previous one. Tests also call this without using the
        // result, to drop what the set-up and the agent's creation posted.
        CCommandList posted;
        m_Outbox.Flush(posted);
        m_Outbox.Reset(1);
        std::string text;
        for (const auto& command : posted)
        {
            // Only an attach names its units. The other words stand alone: they show that such a
            // command was posted and in what order, but not for which unit.
            std::string word;
            if (const auto* attach = dynamic_cast<const CAttachUnitCommand*>(command.get()))
                word = "attach(" + Label(attach->GetUnitId()) + "," + Label(attach->GetParentId()) + ")";
            else if (dynamic_cast<const CCreateHigherCommand*>(command.get()) != nullptr)
                word = "create_higher";
            else if (dynamic_cast<const CSetCommandLevel*>(command.get()) != nullptr)
                word = "level";
            else if (dynamic_cast<const CSetAIParamCommand*>(command.get()) != nullptr)
                word = "ai_param";
            else if (dynamic_cast<const CCreateUnitCommand*>(command.get()) != nullptr)
                word = "create_unit";
            // A command of any other kind leaves the word empty and is passed over, so an empty
            // text means that none of the five kinds was posted.
            if (word.empty())
                continue;
            text += (text.empty() ? "" : " ") + word;
        }
        return text;
    }
    // An identity without a label, the null one included, comes out as empty text, and the lookup
    // enters it in the map; that is why this method is not const.
    std::string Label(const CID& id) { return m_Labels[id.GetId()]; }
    // A template because the agent's lists hold pointers to different unit classes. The list's
    // order is kept, so comparing the text checks the order as well as the members.
    template <class TUnit>
    std::string Labels(const std::vector<TUnit*>& units)
    {
        std::string text;
        for (const TUnit* unit : units)
            text += (text.empty() ? "" : " ") + Label(unit->GetId());
        return text;
    }

    CForcesClock m_Clock;
    CUnitOwners m_Owners;
    // Relations, provinces and the unit owner hook refer to these members by address, so they have
    // to stay in place for as long as a test runs.
    CWar m_War;
    COwnerArea m_TopArea;
    COwnerArea m_LowArea;
    std::map<std::uint32_t, std::string> m_Labels;
};

// ---- Force classification ----

TEST_F(AIForcesTest, ViewsHoldWhatTheAgentCommandsByKind)
{
    // The agent's own unit counts among what it commands: with its headquarters brigade the corps
    // appears in m_Armies and m_SubHQs, but not in m_Divisions.
    CUnit& corps = Unit("corps", LEVEL_CORPS, 1, nullptr, {"hq_brigade"});
    Division("a", 1, &corps);
    Division("para", 2, &corps, "paratrooper_brigade");
    Unit("fleet", LEVEL_NAVY, 28, &corps, {"transport_ship"});
    // Made before the interceptor on purpose of the order check: with ranges of 500 and 800,
    // "long" can come first only if the list is sorted.
    Unit("short", LEVEL_AIR, 1, &corps, {"transport_plane"});
    Unit("long", LEVEL_AIR, 1, &corps, {"interceptor"});
    // Without a parent it is outside the corps' tree and must turn up in none of the lists, though
    // it belongs to the same country.
    Division("other", 3, nullptr);
    CAIUnit& agent = Agent(corps);
    EXPECT_EQ(Labels(agent.m_Armies), "corps a para");
    EXPECT_EQ(Labels(agent.m_Divisions), "a para");
    EXPECT_EQ(Labels(agent.m_SubHQs), "corps");
    EXPECT_EQ(Labels(agent.m_Paratroopers), "para");
    EXPECT_EQ(Labels(agent.m_Navies), "fleet");
    EXPECT_EQ(Labels(agent.m_TransportFleets), "fleet");
    EXPECT_EQ(Labels(agent.m_AirUnits), "long short") << "the longest range first";
    EXPECT_EQ(Labels(agent.m_AirTransports), "short");

    // The first division is "a" and the first air unit "long". Each has to disappear from every
    // list that held it, so "a" leaves m_Armies together with m_Divisions.
    agent.ForgetUnit(*agent.m_Divisions.front());
    agent.ForgetUnit(*agent.m_AirUnits.front());
    EXPECT_EQ(Labels(agent.m_Armies), "corps para");
    EXPECT_EQ(Labels(agent.m_Divisions), "para");
    EXPECT_EQ(Labels(agent.m_AirUnits), "short");
}

// Without the offensive every front division fit enough goes back to the
// reserve (the wanted size is -2), the best first and the first of equal
// ones before the others; the fill adds nothing.
TEST_F(AIForcesTest, WithoutTheOffensiveTheFitLeaveTheFront)
{
    CUnit& corps = Unit("corps", LEVEL_CORPS, 1, nullptr, {"hq_brigade"});
    CUnit& weak = Division("weak", 1, &corps);
    CUnit& tired = Division("tired", 2, &corps);
    CUnit& first = Division("first", 2, &corps);
    CUnit& second = Division("second", 3, &corps);
    CUnit& best = Division("best", 3, &corps);
    // Strength and organisation are judged separately: 0.3 strength at full organisation keeps
    // "weak" at the front, and 0.7 organisation at full strength keeps "tired" there. At 0.8 of
    // both a division is fit enough to leave.
    SetCondition(weak, 0.3, 1.0);
    SetCondition(tired, 1.0, 0.7);
    SetCondition(first, 0.8, 0.8);
    SetCondition(second, 0.8, 0.8);
    // Marked before the agent is created, since the creation itself does the sorting that is
    // checked below.
    for (CUnit* unit : {&weak, &tired, &first, &second, &best})
        unit->SetAIFrontLine(true);
    CAIUnit& agent = Agent(corps);
    EXPECT_EQ(Labels(agent.m_FrontDivisions), "weak tired");
    // "best" was made last but scores highest, so it comes first; "first" and "second" tie and
    // keep the order they were made in.
    EXPECT_EQ(Labels(agent.m_ReserveDivisions), "best first second");
    EXPECT_FALSE(first.IsAIFrontLine());
    EXPECT_TRUE(weak.IsAIFrontLine());
}

// The offensive is on here, yet with a single reserve the marked division is moved back as well.
// It comes after "fresh", which was in the reserve already.
TEST_F(AIForcesTest, ATheatreHeadquartersWithFewReservesWantsNoFrontEither)
{
    CUnit& hq = Unit("hq", LEVEL_THEATRE, 1, nullptr, {"hq_brigade"});
    CUnit& front = Division("front", 2, &hq);
    Division("fresh", 3, &hq);
    CAIUnit& agent = Agent(hq);
    front.SetAIFrontLine(true);
    agent.m_Offensive = true;
    agent.ClassifyForces();
    EXPECT_EQ(Labels(agent.m_FrontDivisions), "");
    EXPECT_EQ(Labels(agent.m_ReserveDivisions), "fresh front");
}

// Under a theatre headquarters a division outside the theatre's main area
// loses its front mark; the fill takes it back only when its area is one of
// the theatre's areas.
TEST_F(AIForcesTest, OutsideTheMainAreaADivisionLeavesTheFront)
{
    CUnit& hq = Unit("hq", LEVEL_THEATRE, 10, nullptr, {"hq_brigade"});
    CUnit& away = Division("away", 1, &hq);
    away.SetAIFrontLine(true);
    // Provinces 10, 11 and 12 lie in the lower area with the headquarters, and 1 lies in the top
    // one. The theatre thus spans two areas, and "away" stands in the smaller part.
    Theatre({10, 11, 12, 1}, hq);
    CAIUnit& agent = Agent(hq);
    agent.SetTheatreId(CID(CTheatre::ID_TYPE, 1));
    agent.ClassifyForces();
    EXPECT_FALSE(away.IsAIFrontLine());
    EXPECT_EQ(Labels(agent.m_ReserveDivisions), "away");
}

// With the offensive and a non-theatre headquarters the front wants
// reserve / 5 divisions (stance 0, no operations area); the fill takes the
// weakest, the first of equal scores.
TEST_F(AIForcesTest, TheFillTakesTheWeakestFirstOfEqualScores)
{
    CUnit& corps = Unit("corps", LEVEL_CORPS, 1, nullptr, {"hq_brigade"});
    const char* labels[] = {"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10"};
    std::vector<CUnit*> divisions;
    for (const char* label : labels)
        divisions.push_back(&Division(label, 2, &corps));
    // Indices 6 and 3 are r7 and r4. The later one is weakened first, so the result r4 before r7
    // shows that the list's order settles a tie, not the order of the changes.
    SetCondition(*divisions[6], 0.9, 0.9);
    SetCondition(*divisions[3], 0.9, 0.9);
    CAIUnit& agent = Agent(corps);
    // The creation ran without the offensive and left all ten divisions in the reserve. This
    // second pass wants 10 / 5 = 2 at the front.
    agent.m_Offensive = true;
    agent.ClassifyForces();
    EXPECT_EQ(Labels(agent.m_FrontDivisions), "r4 r7");
    EXPECT_TRUE(divisions[3]->IsAIFrontLine());
}

TEST_F(AIForcesTest, ParatroopersStayOutOfTheFrontWhileAnAirTransportWasThere)
{
    CUnit& corps = Unit("corps", LEVEL_CORPS, 1, nullptr, {"hq_brigade"});
    CUnit& para = Division("para", 2, &corps, "paratrooper_brigade");
    Unit("lift", LEVEL_AIR, 1, &corps, {"transport_plane"});
    // The first pass, run by the creation, is the one that finds the transport plane. The next
    // pass then knows of it and keeps the paratroopers out of m_Divisions, so the explicit
    // ClassifyForces below is needed.
    CAIUnit& agent = Agent(corps);
    para.SetAIFrontLine(true);
    agent.ClassifyForces();
    EXPECT_FALSE(para.IsAIFrontLine());
    EXPECT_EQ(Labels(agent.m_Divisions), "");
    EXPECT_EQ(Labels(agent.m_Paratroopers), "para");
}

// The staging province is saved with the army: only the command clears it.
TEST_F(AIForcesTest, AStagingProvinceWithoutAnAirBaseIsClearedByCommand)
{
    CUnit& corps = Unit("corps", LEVEL_CORPS, 1, nullptr, {"hq_brigade"});
    CUnit& para = Division("para", 2, &corps, "paratrooper_brigade");
    para.AsArmy()->SetStagingProvince(3);
    // Drops anything posted so far, so that the ai_param below can come only from the agent's
    // creation.
    Posted();
    CAIUnit& agent = Agent(corps);
    EXPECT_EQ(Posted(), "ai_param");
    // The command waits in the outbox and is not carried out here, so the army still holds 3. The
    // next line clears the province by hand, as the command would, and the following pass then has
    // nothing to post.
    EXPECT_EQ(para.AsArmy()->GetStagingProvince(), 3);
    para.AsArmy()->SetStagingProvince(0);
    agent.ClassifyForces();
    EXPECT_EQ(Posted(), "");
}

// The plan of the agent's unit embarks at 2 (top area) and lands at 12
// (lower area).
TEST_F(AIForcesTest, OverseasTasks)
{
    CUnit& corps = Unit("corps", LEVEL_CORPS, 1, nullptr, {"hq_brigade"});
    corps.GetPlan().SetEmbark(2);
    corps.GetPlan().SetDebark(12);
    CAIUnit& agent = Agent(corps);
    struct SCase
    {
        const char* m_Name;
        const char* m_Type;
        int m_Location;
        int m_Destination;
        int m_Target;
        int m_Staging;
        bool m_Overseas;
    };
    // After the type come location, destination, target and staging province, with 0 for none.
    // Areas decide, not exact provinces: a destination of 13 counts as the landing at 12, since
    // both lie in the lower area, and waiting at 3 counts as the embarking area of 2. A division
    // at 13 with target 12 is ashore already.
    const SCase cases[] = {
        {"no target", "infantry_brigade", 1, 13, 0, 0, false},
        {"paratroopers staged", "paratrooper_brigade", 13, 0, 0, 5, true},
        {"staged without paratroopers", "infantry_brigade", 13, 0, 0, 5, false},
        {"heading ashore at the landing", "infantry_brigade", 1, 13, 12, 0, true},
        {"waiting in the embarking area", "infantry_brigade", 3, 0, 12, 0, true},
        {"landed already", "infantry_brigade", 13, 0, 12, 0, false},
        {"another target, far from the embarking area", "infantry_brigade", 13, 0, 20, 0, false},
    };
    for (const SCase& c : cases)
    {
        CUnit& unit = Division(c.m_Name, c.m_Location, &corps, c.m_Type);
        unit.SetAIDestination(c.m_Destination);
        unit.AsArmy()->SetTargetProvince(c.m_Target);
        unit.AsArmy()->SetStagingProvince(c.m_Staging);
        EXPECT_EQ(agent.IsOnOverseasTask(unit), c.m_Overseas) << c.m_Name;
    }
}

TEST_F(AIForcesTest, AFleetNeedsRepairByItsWeakestShip)
{
    struct SCase
    {
        const char* m_Type;
        double m_Strength;
        double m_Organisation;
        bool m_Repair;
    };
    // Each limit is tried from both sides. A transport needs repair below 0.5 of its strength,
    // whatever its organisation: 0.5 with 0.1 does not. A destroyer needs it below 0.75 of its
    // strength or below 0.5 of its organisation, so values exactly on the limits pass.
    const SCase cases[] = {{"transport_ship", 0.49, 0.1, true}, {"transport_ship", 0.5, 0.1, false},
                           {"destroyer", 0.74, 1.0, true},     {"destroyer", 0.75, 0.49, true},
                           {"destroyer", 0.75, 0.5, false}};
    for (const SCase& c : cases)
    {
        CUnit& fleet = Unit("fleet", LEVEL_NAVY, 28, nullptr, {"destroyer", c.m_Type});
        SetCondition(fleet, 1.0, 1.0);
        // The last sub-unit is the ship of the case's type; the destroyer before it stays whole.
        // An average over the two could hide the damage, for 0.49 and 1.0 make about 0.75.
        SetCondition(*fleet.GetSubUnits().back(), c.m_Strength, c.m_Organisation);
        EXPECT_EQ(CAIUnit::NeedsRepair(*fleet.AsNavy()), c.m_Repair) << c.m_Type << " " << c.m_Strength;
    }
}

// ---- Suitability ----

TEST_F(AIForcesTest, SuitabilityValues)
{
    CUnit& corps = Unit("corps", LEVEL_CORPS, 1, nullptr, {"hq_brigade"});
    CAIUnit& agent = Agent(corps);
    CUnit& marines = Unit("marines", LEVEL_DIVISION, 2, nullptr,
                          {"marine_brigade", "marine_brigade", "marine_brigade"});
    EXPECT_FLOAT_EQ(agent.GetInvasionValue(marines), 75.0F);
    CUnit& garrison = Division("garrison", 2, nullptr, "garrison_brigade");
    EXPECT_FLOAT_EQ(agent.GetGarrisonValue(garrison), 100.0F) << "120, held to 100";
    // (1 + 40 - 20 x 5) x 1 is far below the floor.
    CUnit& big = Unit("big", LEVEL_DIVISION, 2, nullptr,
                      {"artillery_brigade", "artillery_brigade", "artillery_brigade", "artillery_brigade",
                       "artillery_brigade"});
    // Worked through, the bracket is 41 - 100 = -59, and the value is raised to the floor of 1.
    EXPECT_FLOAT_EQ(agent.GetGarrisonValue(big), 1.0F);
    // Artillery: (22 - 12) x (1 + 1) = 20 a sub-unit; half strength.
    CUnit& guns = Division("guns", 2, nullptr, "artillery_brigade");
    SetCondition(guns, 0.5, 1.0);
    // This comes to 2.5. The 12 and the 1 in the sum above are artillery's transport weight and
    // amphibious speed from the table in SetUp.
    EXPECT_FLOAT_EQ(agent.GetInvasionValue(guns), 0.5F * 20.0F * 0.25F);
    // A unit without sub-units gets 0, which is under the floor of 1 seen above: having nothing to
    // judge is a case of its own, not a very poor score.
    CUnit& empty = Unit("empty", LEVEL_DIVISION, 2);
    EXPECT_FLOAT_EQ(agent.GetInvasionValue(empty), 0.0F);
    EXPECT_FLOAT_EQ(agent.GetGarrisonValue(empty), 0.0F);
}

// Attacking: the province's attack and movement values; defending: its
// defence, plus attack and movement once for any hostile neighbour.
TEST_F(AIForcesTest, TerrainValues)
{
    CUnit& corps = Unit("corps", LEVEL_CORPS, 1, nullptr, {"hq_brigade"});
    CAIUnit& agent = Agent(corps);
    CUnit& infantry = Division("infantry", 5, nullptr);
    // Attack and movement on plains add up to -0.1 + 0.3 = 0.2. The defending value on the next
    // line is also 0.2, but it is the defence value alone, as no neighbour is hostile yet.
    EXPECT_FLOAT_EQ(agent.GetTerrainValue(Province(5), infantry, true), 0.2F);
    EXPECT_FLOAT_EQ(agent.GetTerrainValue(Province(5), infantry, false), 0.2F);
    DeclareWar();
    Occupy(6);
    Occupy(4);
    // Defence 0.2 plus attack and movement 0.2. Both 4 and 6 are hostile now; counting them one by
    // one would give 0.6.
    EXPECT_FLOAT_EQ(agent.GetTerrainValue(Province(5), infantry, false), 0.4F);
}

// ---- Availability ----

TEST_F(AIForcesTest, WithoutAHostileNeighbourAProvinceNeedsNoDefenders)
{
    CUnit& corps = Unit("corps", LEVEL_CORPS, 1, nullptr, {"hq_brigade"});
    CAIUnit& agent = Agent(corps);
    CUnit& alone = Division("alone", 5, &corps);
    // The 1000 is not a head count, for "alone" is the only unit at 5. It stands for "no defenders
    // needed" and is large enough to pass a comparison with any likely number of enemies.
    EXPECT_EQ(agent.CountDefenders(alone, nullptr), 1000);
    EXPECT_TRUE(agent.CanTakeUnit(alone, nullptr, true, true));
    EXPECT_EQ(agent.CountHostileNeighbourUnits(alone), 0);
}

TEST_F(AIForcesTest, DefendersNextToTheEnemy)
{
    CUnit& corps = Unit("corps", LEVEL_CORPS, 1, nullptr, {"hq_brigade"});
    CAIUnit& agent = Agent(corps);
    // The agent was created in peacetime. Hostile neighbours are looked up when a question is
    // asked, so war and occupation count from here on without a new pass.
    DeclareWar();
    Occupy(6);
    Unit("enemy", LEVEL_DIVISION, 6, nullptr, {"infantry_brigade"}, Eng());
    CUnit& leaving = Division("leaving", 5, &corps);
    CUnit& staying = Division("staying", 5, &corps);
    CUnit& moving = Division("moving", 5, &corps);
    moving.SetAIDestination(4);
    EXPECT_EQ(agent.CountHostileNeighbourUnits(leaving), 1);
    // Three divisions stand at 5: the one asked about is left out, "moving" is bound for 4, and
    // only "staying" remains.
    EXPECT_EQ(agent.CountDefenders(leaving, nullptr), 1) << "the moving division does not defend";
    std::vector<CUnit*> chosen{&staying};
    EXPECT_EQ(agent.CountDefenders(leaving, &chosen), 0) << "a division chosen already does not defend";
    EXPECT_FALSE(agent.CanTakeUnit(leaving, nullptr, true, true)) << "1 defender against 1 enemy";
    // The third argument decides whether the enemy's number matters. With it, one defender against
    // one enemy is too few; without it, the same single defender is enough.
    EXPECT_TRUE(agent.CanTakeUnit(leaving, nullptr, false, true));

    // A division of ours heads in from the enemy's ground: the one left
    // alone may not go.
    CUnit& relief = Division("relief", 6, nullptr);
    relief.SetAIDestination(5);
    // With "staying" chosen already no defender would be left at 5, so the division has to stay
    // while "relief" is on its way. Without the chosen list "staying" still holds the province,
    // and the next check passes.
    EXPECT_FALSE(agent.CanTakeUnit(leaving, &chosen, false, true));
    EXPECT_TRUE(agent.CanTakeUnit(leaving, nullptr, false, true));
}

// ---- Headquarters organisation ----

// Corps at 2 and 9 (distance 28) above a row of divisions at 1: with
// allow_hq_reorg a division leaves its overloaded corps for one with room.
TEST_F(AIForcesTest, ADivisionLeavesAnOverloadedCorps)
{
    // With full control switched off, the plan's flag two lines down is the only thing that allows
    // a reorganisation.
    m_AI->SetInControl(false);
    CUnit& hq = Unit("hq", LEVEL_THEATRE, 1, nullptr, {"hq_brigade"});
    hq.GetPlan().SetHQReorgAllowed(true);
    Theatre({1, 2, 3}, hq);
    CUnit& full = Unit("full", LEVEL_CORPS, 2, &hq, {"hq_brigade"});
    CUnit& room = Unit("room", LEVEL_CORPS, 9, &hq, {"hq_brigade"});
    for (int i = 0; i < 6; ++i)
        Division("d" + std::to_string(i), 1, &full);
    CAIUnit& agent = Agent(hq);
    agent.SetTheatreId(CID(CTheatre::ID_TYPE, 1));
    Posted();
    EXPECT_TRUE(agent.OrganiseSubordinates());
    // An army is made over a corps first: the theatre has none.
    EXPECT_EQ(Posted(), "create_higher attach(d0,room) attach(d1,room)") << "until the full corps holds 4";
    // The attach commands have not run, so the corps still have six and no children. The pending
    // counts carry the moves meanwhile: 6 - 2 = 4 for "full" and 0 + 2 = 2 for "room". Without
    // them each further division would be judged by the old loads.
    EXPECT_EQ(room.GetAIPendingChildren(), 2);
    EXPECT_EQ(full.GetAIPendingChildren(), -2);
}

// The loads a corps may take a division at: up to 4 always, 5 only for a
// division out of reach and not holding its position (or its own parent).
TEST_F(AIForcesTest, ACorpsTakesAFifthDivisionOnlyFromOutOfReach)
{
    CUnit& hq = Unit("hq", LEVEL_THEATRE, 1, nullptr, {"hq_brigade"});
    CAIUnit& agent = Agent(hq);
    // It has no sub-units at all, and so no headquarters brigade to provide radio.
    CUnit& home = Unit("home", LEVEL_CORPS, 27, &hq);  // no radio: out of reach
    CUnit& target = Unit("target", LEVEL_CORPS, 2, &hq, {"hq_brigade"});
    for (int i = 0; i < 4; ++i)
        Division("t" + std::to_string(i), 2, &target);
    CUnit& division = Division("division", 1, &home);
    std::vector<CUnit*> lower{&division};
    std::vector<CUnit*> upper{&target};
    Posted();
    // The target holds four. While the division holds its position a fifth place is refused; with
    // the mark gone the same call succeeds.
    division.SetAIHoldingPosition(true);
    EXPECT_FALSE(agent.AttachToNearestHeadquarters(lower, upper));
    division.SetAIHoldingPosition(false);
    EXPECT_TRUE(agent.AttachToNearestHeadquarters(lower, upper));
    EXPECT_EQ(Posted(), "attach(division,target)");
    Division("t4", 2, &target);
    // The accepted attach left a pending child on the target although the command never ran.
    // Clearing it makes the load exactly the five divisions that are really there, so the refusal
    // below is about a sixth.
    target.SetAIPendingChildren(0);
    EXPECT_FALSE(agent.AttachToNearestHeadquarters(lower, upper)) << "a sixth never";
}

// Its current headquarters scores 0.85 of its distance: a parent at 12
// (10.2) beats another at 11, not another at 8.
TEST_F(AIForcesTest, TheCurrentHeadquartersCountsAtEightyFivePercent)
{
    // The expectations hold only for these distances, so the test stops if the map gives others.
    // Province 21 is two columns and two rows away: the root of 8 x 8 + 8 x 8 is 11.3, held as 11.
    ASSERT_EQ(m_Map->GetDistance(1, 4), 12);
    ASSERT_EQ(m_Map->GetDistance(1, 21), 11);
    ASSERT_EQ(m_Map->GetDistance(1, 3), 8);
    CUnit& hq = Unit("hq", LEVEL_THEATRE, 1, nullptr, {"hq_brigade"});
    CAIUnit& agent = Agent(hq);
    // An army directly over the division: the pass looks for a corps.
    CUnit& parent = Unit("parent", LEVEL_ARMY, 4, &hq, {"hq_brigade"});
    CUnit& division = Division("division", 1, &parent);
    CUnit& near = Unit("near", LEVEL_CORPS, 21, &hq, {"hq_brigade"});
    CUnit& nearer = Unit("nearer", LEVEL_CORPS, 3, &hq, {"hq_brigade"});
    std::vector<CUnit*> lower{&division};
    std::vector<CUnit*> upper{&parent, &near};
    Posted();
    // 12 x 0.85 = 10.2 is less than 11, so the division stays, although "near" is closer on the
    // map. At 8, "nearer" beats 10.2.
    EXPECT_FALSE(agent.AttachToNearestHeadquarters(lower, upper));
    upper.push_back(&nearer);
    EXPECT_TRUE(agent.AttachToNearestHeadquarters(lower, upper));
    EXPECT_EQ(Posted(), "attach(division,nearer)");
}

TEST_F(AIForcesTest, ADivisionOfABusyCorpsStaysUnlessTheCorpsIsOverloaded)
{
    CUnit& hq = Unit("hq", LEVEL_THEATRE, 1, nullptr, {"hq_brigade"});
    CAIUnit& agent = Agent(hq);
    CUnit& busy = Unit("busy", LEVEL_CORPS, 27, &hq);  // no radio: out of reach
    // A destination is what makes the corps busy. It keeps its division even though that one is
    // out of its reach and "other" has room.
    busy.SetAIDestination(26);
    CUnit& other = Unit("other", LEVEL_CORPS, 2, &hq, {"hq_brigade"});
    CUnit& division = Division("division", 1, &busy);
    std::vector<CUnit*> lower{&division};
    std::vector<CUnit*> upper{&busy, &other};
    Posted();
    EXPECT_FALSE(agent.AttachToNearestHeadquarters(lower, upper));
    // One child and four pending make a load of 5, more than the 4 a corps may always hold. That
    // outweighs being busy, and the division may leave.
    busy.SetAIPendingChildren(4);
    EXPECT_TRUE(agent.AttachToNearestHeadquarters(lower, upper));
    EXPECT_EQ(Posted(), "attach(division,other)");
}

// Neither full control nor allow_hq_reorg: only a unit without a parent is
// given a headquarters, and none is made.
TEST_F(AIForcesTest, WithoutReorganisationOnlyOrphansAreAttached)
{
    m_AI->SetInControl(false);
    CUnit& hq = Unit("hq", LEVEL_THEATRE, 1, nullptr, {"hq_brigade"});
    Theatre({1, 2, 3}, hq);
    // Six divisions are too many for this corps and "room" is empty, yet none of them may move:
    // they have a parent, and reorganisation is not allowed.
    CUnit& full = Unit("full", LEVEL_CORPS, 2, &hq, {"hq_brigade"});
    Unit("room", LEVEL_CORPS, 3, &hq, {"hq_brigade"});
    for (int i = 0; i < 6; ++i)
        Division("d" + std::to_string(i), 1, &full);
    Division("orphan", 1, nullptr);
    CAIUnit& agent = Agent(hq);
    agent.SetTheatreId(CID(CTheatre::ID_TYPE, 1));
    // The orphan is no unit of the agent's tree: attach it by hand first.
    agent.m_Armies.push_back(Ger().GetCountry()->GetUnits().GetUnits().back()->AsArmy());
    Posted();
    EXPECT_TRUE(agent.OrganiseSubordinates());
    EXPECT_EQ(Posted(), "attach(orphan,room)");
}

// 9 divisions under 2 corps need 9 / 4 + 1 = 3 corps: another agent's idle
// corps is borrowed, else one is made over the division with the shortest
// chain of command.
TEST_F(AIForcesTest, TheThirdCorpsIsBorrowedOrMade)
{
    CUnit& hq = Unit("hq", LEVEL_THEATRE, 1, nullptr, {"hq_brigade"});
    CUnit& group = Unit("group", LEVEL_ARMYGROUP, 1, &hq, {"hq_brigade"});
    CUnit& army = Unit("army", LEVEL_ARMY, 1, &group, {"hq_brigade"});
    CUnit& a = Unit("a", LEVEL_CORPS, 1, &army, {"hq_brigade"});
    CUnit& b = Unit("b", LEVEL_CORPS, 1, &army, {"hq_brigade"});
    // Four divisions for each corps, which fills both.
    for (int i = 0; i < 8; ++i)
        Division("d" + std::to_string(i), 1, i < 4 ? &a : &b);
    // Directly under the theatre headquarters, while the other eight have a corps, an army and a
    // group in between. This is the shortest chain meant above.
    Division("short", 1, &hq);
    CAIUnit& agent = Agent(hq);
    Posted();
    EXPECT_TRUE(agent.CreateMissingHeadquarters());
    // The command is not carried out, so there are still two corps for nine divisions when the
    // method is called again below.
    EXPECT_EQ(Posted(), "create_higher");

    CUnit& lender = Unit("lender", LEVEL_ARMY, 5, nullptr, {"hq_brigade"});
    Unit("idle", LEVEL_CORPS, 5, &lender, {"hq_brigade"});
    // The lender needs an agent of its own, because a corps is borrowed from another agent. "idle"
    // has no divisions and can be spared.
    Agent(lender);
    Posted();
    EXPECT_FALSE(agent.CreateMissingHeadquarters()) << "borrowing alone makes nothing";
    EXPECT_EQ(Posted(), "attach(idle,hq)");

    // One less than the 3 that hq_brigade costs. "idle" is still with its lender, since the attach
    // never ran, so only the manpower can be what stops the borrowing.
    Ger().GetCountry()->SetManpower(CFixedPoint(2));
    EXPECT_FALSE(agent.CreateMissingHeadquarters());
    EXPECT_EQ(Posted(), "") << "below the headquarters brigade's manpower nothing is borrowed or made";
}

TEST_F(AIForcesTest, OnlyATopAgentRaisesItsCommandLevel)
{
    // An active plan over 6 provinces wants an army.
    CUnit& corps = Unit("corps", LEVEL_CORPS, 1, nullptr, {"hq_brigade"});
    corps.GetPlan().SetActive(true);
    corps.GetPlan().SetOpsArea({1, 2, 3, 4, 5, 6});
    Division("child", 1, &corps);
    CAIUnit& agent = Agent(corps);
    // Makes sure that there is a level to rise to; without it the refusal further down would prove
    // nothing.
    ASSERT_EQ(CAIUnit::GetDesiredCommandLevel(agent), LEVEL_ARMY);
    Posted();
    EXPECT_TRUE(agent.UpdateCommandLevel(false));
    EXPECT_EQ(Posted(), "level");
    CUnit& top = Unit("top", LEVEL_THEATRE, 1, nullptr, {"hq_brigade"});
    agent.SetParent(&Agent(top));
    // Drops what the creation of the second agent may have posted, so that the empty text below
    // speaks for UpdateCommandLevel alone.
    Posted();
    EXPECT_FALSE(agent.UpdateCommandLevel(true));
    EXPECT_EQ(Posted(), "");
    agent.SetParent(nullptr);
}

// ---- Requested units and outbox tokens ----

TEST_F(AIForcesTest, ARequestedUnitLearnsItsIdentityWhenTheOutboxPosts)
{
    CUnit& fleet = Unit("fleet", LEVEL_NAVY, 28, nullptr, {"destroyer", "transport_ship"});
    CAIUnit& agent = Agent(fleet);
    Posted();
    const std::uint32_t token = agent.NewUnitToken();
    ASSERT_NE(token, 0U);
    SRequestedUnit* record = agent.RequestNewUnit(token, Province(28), 1, nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(agent.RequestNewUnit(token, Province(28), 1, nullptr), record) << "one record a token";
    // Names the new unit by its token, because the unit has no identity until the outbox is
    // flushed.
    m_Context->Post(std::make_unique<CTransferSubUnitCommand>(token, *fleet.GetSubUnits().back()));
    CCommandList posted;
    m_Outbox.Flush(posted);
    m_Outbox.Reset(1);
    // Two create_unit commands and the transfer: each request posts its own command, though both
    // share one record. The size is checked first because the lines below index the list and cast
    // without a test.
    ASSERT_EQ(posted.size(), 3U);
    const CID id = static_cast<const CCreateUnitCommand&>(*posted[0]).GetUnitId();
    EXPECT_FALSE(id.IsNull());
    // Both commands name the same token, so the flush gives them the same identity. The record
    // learns it in that flush too.
    EXPECT_EQ(static_cast<const CCreateUnitCommand&>(*posted[1]).GetUnitId(), id);
    EXPECT_EQ(agent.m_RequestedUnits.size(), 1U);
    EXPECT_EQ(agent.m_RequestedUnits.front().m_Unit, id);
}

// A unit its create_unit would be refused is not asked for, so the fleet's
// transfers are never posted: a fleet on land without a naval base, an army
// at sea, an air unit without an air base, a base without the building.
TEST_F(AIForcesTest, AUnitThatCouldNotBeMadeThereIsNotAskedFor)
{
    CUnit& fleet = Unit("fleet", LEVEL_NAVY, 28, nullptr, {"destroyer", "transport_ship"});
    CAIUnit& agent = Agent(fleet);
    Posted();
    // The kinds are 0 for an army, 1 for a fleet and 2 for an air unit; a base of 0 is passed on
    // as null. In the last case the fleet would be at sea, but the base named, province 1, has no
    // building for it.
    const struct
    {
        int m_Province;
        int m_Kind;
        int m_Base;
    } cases[] = {{1, 1, 0}, {28, 0, 0}, {1, 2, 0}, {28, 1, 1}};
    for (const auto& c : cases)
    {
        const std::uint32_t token = agent.NewUnitToken();
        EXPECT_EQ(agent.RequestNewUnit(token, Province(c.m_Province), c.m_Kind,
                                       c.m_Base != 0 ? &Province(c.m_Base) : nullptr),
                  nullptr)
            << c.m_Province << " " << c.m_Kind;
    }
    // A refusal leaves nothing behind, neither a command nor a record; taking a token posts
    // nothing by itself.
    EXPECT_EQ(Posted(), "");
    EXPECT_TRUE(agent.m_RequestedUnits.empty());
}
} // namespace

// Slots post a create_unit and an attach under its unit naming one token,
// from a pass at the thread count (odd slots post the attach first): each
// slot's pair shares one identity, reserved in slot order whatever the
// threads, and the slot's learner hears it.
class OutboxTokenTest : public ::testing::TestWithParam<int>
{
};

TEST_P(OutboxTokenTest, TokensGetIdentitiesInSlotOrder)
{
    // This test does not use the fixture above, so it registers the prototypes and resets the
    // identity registry itself.
    RegisterCommandPrototypes();
    CIdRegistry::GetInstance().SetMachineId(0, 0);
    constexpr unsigned SLOTS = 16;
    std::vector<std::unique_ptr<CUnit>> units;
    // Made before the parallel part, so the threads only read the list.
    for (unsigned slot = 0; slot < SLOTS; ++slot)
        units.push_back(CUnit::Create(LEVEL_DIVISION));
    CPassOutbox outbox;
    outbox.Reset(SLOTS);
    // Sized beforehand: each learner writes only its own slot's element, and the vector never
    // moves while they refer to it.
    std::vector<CID> learnt(SLOTS);
    // The arena limits the loop to the number of threads under test.
    tbb::task_arena arena(GetParam());
    arena.execute([&] {
        tbb::parallel_for(0U, SLOTS, [&](unsigned slot) {
            const std::uint32_t token = outbox.NewIdToken(slot);
            // Both commands are held as CCommand pointers so that the choice between them below
            // has a single type.
            std::unique_ptr<CCommand> create = std::make_unique<CCreateUnitCommand>(CCountryTag(), 1, 0, -1, token);
            std::unique_ptr<CCommand> attach = std::make_unique<CAttachUnitCommand>(*units[slot], token);
            // Only the chosen pointer is moved from; the other stays filled for the next line. Odd
            // slots thereby use the token in an attach before the create_unit that it belongs to.
            outbox.PostCommand(slot, slot % 2 == 0 ? std::move(create) : std::move(attach));
            outbox.PostCommand(slot, slot % 2 == 0 ? std::move(attach) : std::move(create));
            outbox.LearnTokenId(slot, token, [&learnt, slot](const CID& id) { learnt[slot] = id; });
        });
    });
    CCommandList posted;
    outbox.Flush(posted);
    ASSERT_EQ(posted.size(), 2 * SLOTS);
    std::uint32_t previous = 0;
    for (unsigned slot = 0; slot < SLOTS; ++slot)
    {
        // The flush puts the slots one after another with each slot's own order kept, so slot 3 is
        // found at 6 and 7, attach first. A command of the wrong kind makes the cast to a
        // reference throw.
        const CCommand& first = *posted[2 * slot];
        const CCommand& second = *posted[2 * slot + 1];
        const auto& create = dynamic_cast<const CCreateUnitCommand&>(slot % 2 == 0 ? first : second);
        const auto& attach = dynamic_cast<const CAttachUnitCommand&>(slot % 2 == 0 ? second : first);
        EXPECT_FALSE(create.GetUnitId().IsNull());
        EXPECT_EQ(attach.GetParentId(), create.GetUnitId());
        EXPECT_EQ(learnt[slot], create.GetUnitId());
        // Identities must rise from slot to slot. If they were given out as the threads reached
        // their tokens, a run with eight threads could break this order.
        EXPECT_GT(create.GetUnitId().GetId(), previous) << slot;
        previous = create.GetUnitId().GetId();
    }
}

// One thread gives the plain serial order and eight let the slots overlap; the same expectations
// have to hold for both.
INSTANTIATE_TEST_SUITE_P(Threads, OutboxTokenTest, ::testing::Values(1, 8));
