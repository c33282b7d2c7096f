// A military agent's checks of its moving units, its headquarters moves,
// the divisions it offers another theatre, and its thresholds, with the
// commands read back from the outbox. The map is three rows of nine land
// provinces (1-9, 10-18, 19-27; neighbours in a row stand 4 apart, and the
// ten columns wrap, so 1 and 9 stand 8 apart) above the sea 28; provinces 1-6
// form one owner area, 7-9 a small one, the lower rows a third.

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
#include "map/area_border.h"
#include "map/owner_area.h"
#include "net/command.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "source/ai/ai_call_harness.h"
#include "source/map/map_core_fixture.h"
#include "unitcommands/move_commands.h"
#include "unitcommands/order_commands.h"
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

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ai_unit_movement_checks_test
{
// Stands in for the unit services with one fixed date and a running game, so that nothing these
// tests measure depends on the real time. SetUp installs it and TearDown takes it out again.
class CCheckClock : public CUnitServices
{
public:
    COrvDate GetDate() const override { return COrvDate("1940.5.10.6"); }
    bool IsGameRunning() const override { return true; }
};

// The combat manager's answers: which units fight, and which of them are
// held by their battles.
class CCheckOwners : public CUnitOwners
{
public:
    bool IsInCombat(const CUnit& unit) const override { return m_Fighting.count(&unit) > 0; }
    // Both questions about leaving are answered from m_Held alone. A unit that is only in
    // m_Fighting is in combat yet free to go; to pin it in its battle a test has to put it in both
    // sets.
    bool CanLeaveCombats(const CUnit& unit) const override { return m_Held.count(&unit) == 0; }
    bool CanLeaveEveryCombat(const CUnit& unit) const override { return m_Held.count(&unit) == 0; }

    // The sets hold plain pointers and are filled by the tests. A test that goes on with other
    // units must clear them itself, as the moving unit cases do after each row.
    std::set<const CUnit*> m_Fighting;
    std::set<const CUnit*> m_Held;
};

// The four leader distances that SetUp raises together and TearDown puts back to 0. They are raw
// thousandths: 20000 stands for a reach of 20.
constexpr EMilitaryDefine RADIO_DEFINES[] = {
    EMilitaryDefine::RADIO_THEATHRE_LEADER_DISTANCE, EMilitaryDefine::RADIO_ARMYGROUP_LEADER_DISTANCE,
    EMilitaryDefine::RADIO_ARMY_LEADER_DISTANCE, EMilitaryDefine::RADIO_CORPS_LEADER_DISTANCE};

// Fixture for a GER agent on the small map. SetUp leaves a call open, the helpers below build
// units, theatres and agents inside it, and Posted() and Labels() turn the results into short
// strings that a test compares in one go.
class AIMovementChecksTest : public MapCoreTest, protected CAICallHarness
{
protected:
    void SetUp() override
    {
        MapCoreTest::SetUp();
        // Column 0 of each row is blank, so the way round from 9 to 1 crosses two columns: 2 x 4 =
        // 8 apart, against 32 the direct way. Several expected results below rest on this shorter
        // way.
        SHandMap map = SHandMap::FromRows(
            {"..........", ".123456789", ".abcdefghi", ".jklmnopqr", ".sssssssss", ".........."}, 30);
        map.m_Sea = {28};
        WriteMap(map);
        Load();
        // The types differ in nothing but name and speed, so where two divisions are treated
        // differently at the same place, one of these two is the cause.
        std::string types;
        for (const auto& [name, speed] : std::vector<std::pair<std::string, int>>{
                 {"infantry_brigade", 4}, {"motorized_brigade", 10}, {"militia_brigade", 1},
                 {"garrison_brigade", 2}, {"paratrooper_brigade", 4}, {"hq_brigade", 8}})
            types += name + " = { type = land max_strength = 10 default_organisation = 30 softness = 1 "
                            "combat_width = 1 radio_strength = 1 maximum_speed = " +
                     std::to_string(speed) + " }\n";
        // The file has to be on disk before the subunit database loads. The countries follow,
        // because everything below that calls Ger() looks the tag up in their database.
        WriteReal(m_Base / "units" / "types.txt", types);
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        CCountryDataBase::GetInstance().Load(
            script_test::MakeTextReader("GER = { color = { 1 1 1 } } ENG = { color = { 2 2 2 } }"));
        // The country list can hold null entries, hence the check. DeclareWar later dereferences
        // the relations between GER and ENG, so they are set up here, once both countries exist.
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            if (country != nullptr)
                country->InitRelations();
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        // Unit ids start from the same number in each test. m_Labels is keyed by them, and Unit()
        // takes its ids from this counter.
        CUnit::SetCounter(1);
        SetUnitServices(&m_Clock);
        SetUnitOwners(&m_Owners);
        for (int id = 1; id <= 27; ++id)
        {
            // Area and province are linked both ways: the province names its area and the area
            // lists the province. Sea province 28 is left out and gets neither area nor owner.
            COwnerArea& area = AreaOf(id);
            Province(id).SetOwnerArea(area);
            area.AddProvince(Province(id));
            Province(id).ChangeOwner(Ger());
            Province(id).ChangeController(Ger());
        }
        // Runs after the loop, when all 27 provinces have their area; inside it, links would be
        // built against neighbours that are not assigned yet.
        for (COwnerArea* area : {&m_BigArea, &m_SmallArea, &m_LowArea})
            area->UpdateNeighbourLinks();
        // A headquarters brigade reaches 20; the units move at their type's
        // speed, too slow to redeploy strategically on this small map.
        for (EMilitaryDefine define : RADIO_DEFINES)
            SetDefine(define, 20000);
        // Raw 1000 is a factor of one. It keeps strategic redeployments out of the other tests:
        // with the factor at 0, the path from 1 to 5 makes CheckMovingUnits post one.
        SetDefine(EMilitaryDefine::LAND_SPEED_MODIFIER, 1000);
        RegisterCommandPrototypes();
        CCurrentGameState::SetInstance(nullptr);
        // Comes last, since the call is opened for GER and needs the map, the countries and the
        // hooks in place.
        OpenCall(Ger());
    }
    // Undoes SetUp from the top down. The call is closed before the theatres and units its agents
    // work on are deleted, and all uses of Ger() come before the country database goes.
    void TearDown() override
    {
        CloseCall();
        Ger().GetCountry()->GetAIStrategy().DeleteTheatres();
        Ger().GetCountry()->GetUnits().Clear();
        // The three areas are members of this fixture, so the provinces are turned away from them
        // while the map still exists.
        for (int id = 1; id <= 27; ++id)
            Province(id).SetOwnerArea(GetNullOwnerArea());
        for (EMilitaryDefine define : RADIO_DEFINES)
            SetDefine(define, 0);
        SetDefine(EMilitaryDefine::LAND_SPEED_MODIFIER, 0);
        // SetUp does not touch this define, but the capacity test does. The defines live in a
        // singleton, so a value left behind would reach the tests that run afterwards.
        SetDefine(EMilitaryDefine::BASE_STACKING_PENALTY, 0);
        CCurrentGameState::SetInstance(nullptr);
        SetUnitOwners(nullptr);
        SetUnitServices(nullptr);
        CCountryDataBase::DeleteInstance();
        CSubUnitDataBase::DeleteInstance();
        MapCoreTest::TearDown();
    }

    // Stores the raw value without scaling, so callers pass thousandths where the define is a
    // fraction: -100 is -0.1.
    static void SetDefine(EMilitaryDefine define, std::int32_t raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(define)] = raw;
    }
    CProvince& Province(int id) const { return *m_Map->GetProvince(id); }
    // Splits by id alone: 6 falls in the big area, 7 in the small one, and everything from 10 up
    // in the low one.
    COwnerArea& AreaOf(int id) { return id <= 6 ? m_BigArea : id <= 9 ? m_SmallArea : m_LowArea; }
    static CCountryTag Ger() { return CCountryDataBase::GetInstance().GetTag("GER"); }
    static CCountryTag Eng() { return CCountryDataBase::GetInstance().GetTag("ENG"); }
    // Both directions get the same war object, because hostility may be asked from either side.
    // m_War belongs to the fixture and so outlives the relations, which go with the country
    // database in TearDown.
    void DeclareWar()
    {
        Ger().GetCountry()->GetRelation(Eng().GetIndex())->SetWar(&m_War);
        Eng().GetCountry()->GetRelation(Ger().GetIndex())->SetWar(&m_War);
    }

    // Builds a GER unit with one regiment of the given type and hands it to the country, which
    // owns it from then on. The returned reference holds until the country's units are cleared. A
    // null parent leaves the unit at the top of its own tree.
    CUnit& Unit(const std::string& label, int level, int location, CUnit* parent, const char* type)
    {
        std::unique_ptr<CUnit> made = CUnit::Create(level);
        made->SetOwner(Ger());
        std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(TOKEN_regiment);
        // The definition comes first, because the maximum strength and organisation read below
        // depend on it. Both are then filled up, so that no division is passed over for being worn
        // down.
        subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
        subUnit->SetStrength(subUnit->GetMaxStrength(false, false));
        subUnit->SetOrganisation(subUnit->GetMaxOrganisation(false, false));
        made->AddSubUnit(std::move(subUnit));
        // Has to follow AddSubUnit, so that the unit's own figures, such as its speed, take in the
        // regiment.
        made->RecalculateStats(true);
        made->SetLocation(&Province(location));
        made->RegisterId(CUnit::TakeNewId());
        CUnit& unit = Ger().GetCountry()->AddUnit(std::move(made));
        if (parent != nullptr)
            unit.AttachTo(*parent);
        // Labels go by id, so the same label can be used again for a later unit, as the loops over
        // cases do.
        m_Labels[unit.GetId().GetId()] = label;
        return unit;
    }
    CUnit& Division(const std::string& label, int location, CUnit* parent, const char* type = "infantry_brigade")
    {
        return Unit(label, LEVEL_DIVISION, location, parent, type);
    }
    CUnit& Headquarters(const std::string& label, int level, int location, CUnit* parent)
    {
        return Unit(label, level, location, parent, "hq_brigade");
    }
    CAIUnit& Agent(CUnit& unit) { return *CAIUnit::Create(*m_AI, unit); }
    // A theatre of GER over the provinces, its front the given provinces.
    CTheatre& Theatre(std::uint32_t id, const std::vector<int>& provinces, const std::vector<int>& front,
                      const CUnit& headquarters)
    {
        auto theatre = std::make_unique<CTheatre>(Ger());
        theatre->RegisterId(CID(CTheatre::ID_TYPE, id));
        for (int province : provinces)
            theatre->AddProvince(Province(province));
        // Each front province becomes a border of its own, marked as a front. An empty list gives
        // a theatre without a front.
        for (int province : front)
        {
            auto border = std::make_unique<CAreaBorder>();
            border->GetProvinces().push_back(&Province(province));
            border->SetFront(true);
            theatre->AddFront(std::move(border), false);
        }
        theatre->SetUnitId(headquarters.GetId());
        // Called once provinces, fronts and headquarters are all set, so the areas are worked out
        // from the finished theatre. The strategy then takes ownership, and the returned reference
        // holds until DeleteTheatres.
        theatre->RebuildAreas();
        return Ger().GetCountry()->GetAIStrategy().AddTheatre(std::move(theatre));
    }

    // The commands posted since the last call, one word each: "move(p)",
    // "cancel", "redeploy(p)", "order(type,p)", "create_unit"; the plan
    // activations are left out and none is executed.
    std::string Posted()
    {
        // Flushing moves the commands into a local list that dies with this call. A second call
        // with nothing posted in between gives an empty string, which is how the tests tell one
        // step's commands from the next.
        CCommandList posted;
        m_Outbox.Flush(posted);
        m_Outbox.Reset(1);
        std::string text;
        for (const auto& command : posted)
        {
            std::string word;
            if (const auto* move = dynamic_cast<const CMoveCommand*>(command.get()))
                word = "move(" + std::to_string(move->GetProvince()) + ")";
            else if (dynamic_cast<const CCancelMovementCommand*>(command.get()) != nullptr)
                word = "cancel";
            else if (const auto* order = dynamic_cast<const CSetOrderCommand*>(command.get()))
                word = order->GetWhich() == TOKEN_strategic_redeployment
                           ? "redeploy(" + std::to_string(order->GetProvince()) + ")"
                           : "order(" + std::to_string(order->GetWhich()) + "," +
                                 std::to_string(order->GetProvince()) + ")";
            else if (dynamic_cast<const CCreateUnitCommand*>(command.get()) != nullptr)
                word = "create_unit";
            // A command of a type not named above leaves the word empty and drops out of the text.
            // A test that expects another type needs a branch for it first.
            if (word.empty())
                continue;
            text += (text.empty() ? "" : " ") + word;
        }
        return text;
    }
    // Keeps the order of the list, so the expected strings check the order as well as the choice.
    // A unit that was not made by Unit() would show as an empty label.
    std::string Labels(const std::vector<CUnit*>& units)
    {
        std::string text;
        for (const CUnit* unit : units)
            text += (text.empty() ? "" : " ") + m_Labels[unit->GetId().GetId()];
        return text;
    }

    CCheckClock m_Clock;
    CCheckOwners m_Owners;
    CWar m_War;
    COwnerArea m_BigArea;
    COwnerArea m_SmallArea;
    COwnerArea m_LowArea;
    std::map<std::uint32_t, std::string> m_Labels;
};

// ---- Thresholds and capacity ----

TEST_F(AIMovementChecksTest, StanceThresholds)
{
    // Stances 2 and 4 have thresholds of their own; 0, 3 and the negative -1 share the middle set,
    // which serves as the default.
    const struct
    {
        int stance;
        float attackWeight;
        float organisation;
        float strength;
    } cases[] = {
        {2, 5.0F, 0.7F, 0.75F}, {4, 3.0F, 0.5F, 0.5F}, {0, 4.0F, 0.6F, 0.6F},
        {3, 4.0F, 0.6F, 0.6F},  {-1, 4.0F, 0.6F, 0.6F},
    };
    for (const auto& c : cases)
    {
        // The floats are compared exactly, so the functions must return these very constants and
        // not a value computed near them.
        EXPECT_EQ(CAIUnit::GetAttackWeightRatio(c.stance), c.attackWeight) << c.stance;
        EXPECT_EQ(CAIUnit::GetMinOrganisationRatio(c.stance), c.organisation) << c.stance;
        EXPECT_EQ(CAIUnit::GetMinStrengthRatio(c.stance), c.strength) << c.stance;
    }
}

// The limit is 0.5 over the penalty's size, halves to the even number.
TEST_F(AIMovementChecksTest, AreaCapacityIsTheStackingLimitPerProvince)
{
    CUnit& hq = Headquarters("hq", LEVEL_CORPS, 1, nullptr);
    CAIUnit& agent = Agent(hq);
    // Worked through: -100 is 0.1, and 0.5 / 0.1 = 5. -40 gives 12.5 and rounds to 12, -200 gives
    // 2.5 and rounds to 2, -1000 gives 0.5 and rounds to 0, while -333 gives just over 1.5 and so
    // 2. A penalty of zero or above has no limit to derive and falls back to 20.
    const struct
    {
        std::int32_t penalty;
        int limit;
    } cases[] = {
        {0, 20},   {150, 20}, {-25, 20}, {-100, 5}, {-40, 12}, {-200, 2},
        {-143, 3}, {-333, 2}, {-400, 1}, {-1000, 0}, {-1, 500},
    };
    for (const auto& c : cases)
    {
        // The same agent is asked again after each change, so limit and capacity must be read from
        // the define each time and not kept from an earlier call.
        SetDefine(EMilitaryDefine::BASE_STACKING_PENALTY, c.penalty);
        EXPECT_EQ(CAIUnit::GetStackingLimit(), c.limit) << c.penalty;
        EXPECT_EQ(agent.GetAreaCapacity(m_BigArea), 6 * c.limit) << c.penalty;
        EXPECT_EQ(agent.GetAreaCapacity(m_SmallArea), 3 * c.limit) << c.penalty;
    }
    EXPECT_EQ(agent.GetAreaCapacity(GetNullOwnerArea()), 0);
}

// ---- Moving units ----

// A unit heading from province 1 along the path; the enemy holds the listed
// provinces. Provinces 7-9 form an area too small to stop for.
TEST_F(AIMovementChecksTest, MovingUnitsStopShortOfHostileGround)
{
    CUnit& boss = Headquarters("boss", LEVEL_ARMY, 1, nullptr);
    CAIUnit& agent = Agent(boss);
    DeclareWar();
    // In the first row province 3 is hostile and belongs to the area of six, so the division is
    // cut back to its first step: move(2), and its AI destination drops from 5 to 2. A
    // headquarters gets a cancel instead, and 0 means that no destination is left. Rows with an
    // empty text keep path and destination.
    const struct
    {
        const char* what;
        bool headquarters;
        std::vector<int> path;
        std::vector<int> enemy;
        // Fighting matters only for the next step: with 2 hostile the unit cancels, where an idle
        // division would still get move(2). With 3 hostile it gets the same move(2) as one that is
        // not fighting.
        bool fighting;
        bool retreating;
        bool destination;
        std::string posted;
        int destinationAfter;
    } cases[] = {
        {"a division stops at its first step", false, {2, 3, 4, 5}, {3}, false, false, true, "move(2)", 2},
        {"a headquarters stops at once", true, {2, 3, 4, 5}, {3}, false, false, true, "cancel", 0},
        {"the first step itself is hostile", false, {2, 3, 4}, {2, 4}, false, false, true, "move(2)", 2},
        {"a small hostile area is crossed", false, {6, 7, 8, 9}, {8}, false, false, true, "", 9},
        {"a headquarters stops for a small area", true, {6, 7, 8, 9}, {8}, false, false, true, "cancel", 0},
        {"only the destination is hostile", false, {2, 3}, {3}, false, false, true, "", 3},
        {"fighting, hostile ground next", false, {2, 3, 4}, {2}, true, false, true, "cancel", 0},
        {"fighting, hostile ground later", false, {2, 3, 4}, {3}, true, false, true, "move(2)", 2},
        {"a single step is not checked", false, {2}, {2}, true, false, true, "", 2},
        {"a retreating unit is left alone", false, {2, 3, 4, 5}, {3}, false, true, true, "", 5},
        {"without an AI destination", false, {2, 3, 4, 5}, {3}, false, false, false, "", 0},
        {"no hostile ground", false, {2, 3, 4, 5}, {}, false, false, true, "", 5},
    };
    for (const auto& c : cases)
    {
        // Units of earlier rows stay at province 1 under the same boss. They do not disturb the
        // later rows, because m_Armies is replaced below and holds just the unit of this row.
        CUnit& unit = c.headquarters ? Headquarters("unit", LEVEL_CORPS, 1, &boss) : Division("unit", 1, &boss);
        unit.SetPath(c.path, true);
        unit.SetAIDestination(c.destination ? c.path.back() : 0);
        unit.SetRetreating(c.retreating);
        for (int id : c.enemy)
            Province(id).ChangeController(Eng());
        if (c.fighting)
            m_Owners.m_Fighting.insert(&unit);
        agent.m_Armies = {unit.AsArmy()};

        // The return value is tied to the commands: true exactly when something was posted.
        // Callers can read it as "an order went out".
        EXPECT_EQ(agent.CheckMovingUnits(), !c.posted.empty()) << c.what;
        EXPECT_EQ(Posted(), c.posted) << c.what;
        EXPECT_EQ(unit.GetAIDestination(), c.destinationAfter) << c.what;

        m_Owners.m_Fighting.clear();
        // Hands the provinces back, so the next row starts with GER in control of all 27. The war
        // itself goes on through all rows.
        for (int id : c.enemy)
            Province(id).ChangeController(Ger());
    }
}

// A unit that moves too slowly to cross the way in time switches to a
// strategic redeployment, unless it is on one already or its destination is
// next door; the path check follows.
TEST_F(AIMovementChecksTest, ALongWaySwitchesToStrategicRedeployment)
{
    CUnit& boss = Headquarters("boss", LEVEL_ARMY, 1, nullptr);
    CAIUnit& agent = Agent(boss);
    // With a factor of 0 no unit covers ground in time, so the choice to redeploy depends on the
    // path alone.
    SetDefine(EMilitaryDefine::LAND_SPEED_MODIFIER, 0);
    DeclareWar();

    CUnit& far = Division("far", 1, &boss);
    far.SetPath({2, 3, 4, 5}, true);
    far.SetAIDestination(5);
    agent.m_Armies = {far.AsArmy()};
    // The way is free of enemies, so the redeployment is the only command and the destination
    // stays at 5.
    EXPECT_TRUE(agent.CheckMovingUnits());
    EXPECT_EQ(Posted(), "redeploy(5)");
    EXPECT_EQ(far.GetAIDestination(), 5);

    Province(3).ChangeController(Eng());
    CUnit& blocked = Division("blocked", 1, &boss);
    blocked.SetPath({2, 3, 4, 5}, true);
    blocked.SetAIDestination(5);
    agent.m_Armies = {blocked.AsArmy()};
    // Both checks act on the same unit in one call. The redeployment to 5 goes out first, then the
    // path check finds 3 hostile and sends move(2). The order matters: the later, shorter move is
    // the one that agrees with the stored destination of 2.
    EXPECT_TRUE(agent.CheckMovingUnits());
    EXPECT_EQ(Posted(), "redeploy(5) move(2)");
    EXPECT_EQ(blocked.GetAIDestination(), 2);
    Province(3).ChangeController(Ger());

    CUnit& near = Division("near", 1, &boss);
    near.SetPath({2}, true);
    near.SetAIDestination(2);
    agent.m_Armies = {near.AsArmy()};
    // The path has a single step, so neither the redeployment nor the check for hostile ground
    // applies, and the call reports that nothing was done.
    EXPECT_FALSE(agent.CheckMovingUnits());
    EXPECT_EQ(Posted(), "");
}

// ---- Headquarters ----

// A headquarters with every division within radio reach keeps still; one
// that lost a division from reach, or is held in a battle, is looked at by
// the gathering choice, which decides whether it moves.
TEST_F(AIMovementChecksTest, HeadquartersMoveOnlyWhenTheirDivisionsNeedThem)
{
    CUnit& boss = Headquarters("boss", LEVEL_ARMY, 1, nullptr);
    CUnit& corps = Headquarters("corps", LEVEL_CORPS, 2, &boss);
    Division("a", 2, &corps);
    Division("b", 3, &corps);
    CAIUnit& agent = Agent(boss);
    // The list is filled by hand instead of by ClassifyForces, and it holds the agent's own unit
    // as well as the corps below it.
    agent.m_SubHQs = {boss.AsArmy(), corps.AsArmy()};
    agent.m_Offensive = true;

    EXPECT_FALSE(agent.MoveHeadquarters());
    EXPECT_EQ(Posted(), "");

    // A corps headquarters now reaches 2: province 3 stays within it.
    SetDefine(EMilitaryDefine::RADIO_CORPS_LEADER_DISTANCE, 2000);
    // From 2 to 9 the way round is three columns, so the division stands 12 away. The assertion
    // makes sure that it really has lost command efficiency; otherwise the checks below would pass
    // without testing anything.
    CUnit& away = Division("away", 9, &corps);
    ASSERT_LT(away.GetCommandEfficiency(LEVEL_CORPS).GetRaw(), 1000);
    m_Owners.m_Fighting.insert(&corps);
    m_Owners.m_Held.insert(&corps);
    EXPECT_FALSE(agent.MoveHeadquarters()) << "held in its battle";
    EXPECT_EQ(Posted(), "");
    // The corps is still in m_Fighting, but is now free to leave. Being in combat alone must not
    // stop the move.
    m_Owners.m_Held.clear();

    // The expected answer comes from the same choice that the agent uses. This checks that
    // MoveHeadquarters follows it, not which province is best. A null choice, or the place where
    // the corps already stands, means no move.
    const CProvince* gathering = CAIUnit::ChooseGatheringProvince(agent, corps);
    const bool moves = gathering != nullptr && gathering != corps.GetLocation();
    EXPECT_EQ(agent.MoveHeadquarters(), moves);
    EXPECT_EQ(Posted(), moves ? "move(" + std::to_string(gathering->GetProvinceID()) + ")" : "");
}

// ---- Divisions to give ----

// Mobile divisions of the agent's tree; a corps whose divisions are all
// listed replaces them, and an army whose corps all collapsed replaces those
// in turn. A division under the agent's own unit goes alone.
TEST_F(AIMovementChecksTest, MobileDivisionsCollapseIntoTheirHeadquarters)
{
    CUnit& hq = Headquarters("hq", LEVEL_THEATRE, 10, nullptr);
    CUnit& full = Headquarters("full", LEVEL_CORPS, 10, &hq);
    for (const char* label : {"m1", "m2", "m3"})
        Division(label, 10, &full, "motorized_brigade");
    CUnit& mixed = Headquarters("mixed", LEVEL_CORPS, 11, &hq);
    Division("m4", 11, &mixed, "motorized_brigade");
    Division("i1", 11, &mixed);
    Division("m5", 12, &hq, "motorized_brigade");
    CUnit& group = Headquarters("group", LEVEL_ARMY, 13, &hq);
    CUnit& c1 = Headquarters("c1", LEVEL_CORPS, 13, &group);
    CUnit& c2 = Headquarters("c2", LEVEL_CORPS, 14, &group);
    Division("a1", 13, &c1, "motorized_brigade");
    Division("a2", 13, &c1, "motorized_brigade");
    Division("b1", 14, &c2, "motorized_brigade");
    CAIUnit& agent = Agent(hq);

    std::vector<CUnit*> units;
    agent.CollectMobileDivisions(units);
    EXPECT_EQ(Labels(units), "") << "no theatre";

    Theatre(1, {10, 11, 12, 13, 14}, {}, hq);
    agent.SetTheatreId(CID(CTheatre::ID_TYPE, 1));
    agent.ClassifyForces();
    // "full" replaces m1 to m3. "mixed" does not collapse, because the infantry division i1 is not
    // listed, so m4 goes alone, as does m5 directly under hq. c1 and c2 both collapse and then
    // give way to "group". Replacements are added at the end, hence the order.
    agent.CollectMobileDivisions(units);
    EXPECT_EQ(Labels(units), "m4 m5 full group");

    m_Owners.m_Fighting.insert(&full);
    m_Owners.m_Fighting.insert(&c2);
    // The vector still holds the last result and is passed in again; the method must start it
    // afresh. With c2 in battle b1 stays single, so just one of the two corps of "group" collapses
    // and the army cannot take their place.
    agent.CollectMobileDivisions(units);
    EXPECT_EQ(Labels(units), "m1 m2 m3 m4 m5 b1 c1") << "headquarters in battle stay";
}

// The farthest candidate (at 4) scores nothing; the nearest ones go first,
// a division whose corps already gives one counts half again, and when all
// three divisions of a corps are chosen the corps goes instead. Without that
// bonus "loner", listed first, would tie with "d3".
TEST_F(AIMovementChecksTest, ACorpsWhoseDivisionsAreAllChosenGoesWhole)
{
    CUnit& hq = Headquarters("hq", LEVEL_THEATRE, 1, nullptr);
    Division("loner", 5, &hq);
    CUnit& corps = Headquarters("corps", LEVEL_CORPS, 5, &hq);
    Division("d1", 1, &corps);
    Division("d2", 2, &corps);
    Division("d3", 3, &corps);
    Division("far", 4, &hq);
    CAIUnit& agent = Agent(hq);
    Theatre(1, {1, 2, 3, 4, 5, 6, 7, 8}, {}, hq);
    // Distances to the front at 9, by the shorter way: d1 8, d2 12, d3 16, loner 16, far 20. d1
    // and d2 are therefore chosen first, and the bonus for their corps then lifts d3 above loner.
    const CTheatre& receiving = Theatre(2, {9}, {9}, hq);
    agent.SetTheatreId(CID(CTheatre::ID_TYPE, 1));
    agent.ClassifyForces();

    std::vector<CUnit*> units;
    const struct
    {
        int count;
        const char* given;
    } cases[] = {{0, ""}, {1, "d1"}, {2, "d1 d2"}, {3, "corps"}, {4, "loner corps"}, {6, "loner corps"}};
    // With a count of 4 loner joins in and stands before the corps, since the corps is added once
    // its divisions are taken out. A count of 6 changes nothing: far scores nothing, so the result
    // can fall short of the number asked for.
    for (const auto& c : cases)
    {
        agent.SelectDivisionsToGive(units, c.count, 0, false, &receiving, 0.0F);
        EXPECT_EQ(Labels(units), c.given) << c.count;
    }
    // The vector still holds the result of the last case, so this also shows that it is emptied
    // when there is no theatre to measure distances to.
    agent.SelectDivisionsToGive(units, 3, 0, false, nullptr, 0.0F);
    EXPECT_EQ(Labels(units), "") << "no receiving theatre";
}

// Two divisions near the receiving theatre (front at 9): "x" at 8 is nearer
// than "plain" at 7 and wins unless something keeps it; two divisions at 4
// set the distance range and score nothing.
TEST_F(AIMovementChecksTest, WhatKeepsADivisionFromBeingGiven)
{
    const struct
    {
        const char* what;
        const char* type;
        // The bar for mobile is lower here than in CollectMobileDivisions: infantry at speed 4
        // passes, as "plain" is given in the militia row, while militia at speed 1 does not.
        bool mobileOnly;
        bool facesHostile;
        bool cutOff;
        // Victory points of province 8, where x stands. They hold back a garrison at 10 but not at
        // 5, so the bound lies between the two.
        int points;
        const char* given;
    } cases[] = {
        {"the nearer goes", "infantry_brigade", false, false, false, 0, "x"},
        {"paratroopers stay", "paratrooper_brigade", false, false, false, 0, "plain"},
        {"a garrison of a small place goes", "garrison_brigade", false, false, false, 5, "x"},
        {"a garrison of a victory point place stays", "garrison_brigade", false, false, false, 10, "plain"},
        {"cut off", "infantry_brigade", false, false, true, 0, "plain"},
        {"too slow to be mobile", "militia_brigade", true, false, false, 0, "plain"},
        {"mobile, kept while facing the enemy", "motorized_brigade", false, true, false, 0, "plain"},
        {"mobile, wanted as mobile", "motorized_brigade", true, true, false, 0, "x"},
    };
    for (const auto& c : cases)
    {
        CUnit& hq = Headquarters("hq", LEVEL_THEATRE, 1, nullptr);
        Division("far1", 4, &hq);
        Division("far2", 4, &hq);
        Division("plain", 7, &hq);
        Division("x", 8, &hq, c.type);
        CAIUnit& agent = Agent(hq);
        Theatre(1, {1, 2, 3, 4, 5, 6, 7, 8}, {}, hq);
        const CTheatre& receiving = Theatre(2, {9}, {9}, hq);
        agent.SetTheatreId(CID(CTheatre::ID_TYPE, 1));
        agent.ClassifyForces();
        // Set after ClassifyForces, so that the selection sees the values of this row and not what
        // the agent worked out from the map.
        agent.m_FacesHostile = c.facesHostile;
        if (c.cutOff)
            agent.m_CutOffProvinces = {&Province(8)};
        Province(8).SetVictoryPoints(c.points);

        std::vector<CUnit*> units;
        agent.SelectDivisionsToGive(units, 1, 0, c.mobileOnly, &receiving, 0.0F);
        EXPECT_EQ(Labels(units), c.given) << c.what;

        // Clears the board for the next row in the same order as TearDown: the call first, then
        // theatres, then units. The references to hq, agent and receiving must not be used past
        // this point. Theatre ids 1 and 2 are free to be used again afterwards.
        CloseCall();
        Ger().GetCountry()->GetAIStrategy().DeleteTheatres();
        Ger().GetCountry()->GetUnits().Clear();
        Province(8).SetVictoryPoints(0);
        OpenCall(Ger());
    }
}

// Next to the enemy a division leaves only when enough defenders stay: with
// a minimum of defenders asked one idle division behind is enough, without
// it the defenders must outnumber the enemy's units next door.
TEST_F(AIMovementChecksTest, DefendersStayNextToTheEnemy)
{
    CUnit& hq = Headquarters("hq", LEVEL_THEATRE, 1, nullptr);
    Division("far1", 4, &hq);
    Division("far2", 4, &hq);
    Division("first", 7, &hq);
    Division("second", 7, &hq);
    CAIUnit& agent = Agent(hq);
    Theatre(1, {1, 2, 3, 4, 5, 6, 7, 8}, {}, hq);
    const CTheatre& receiving = Theatre(2, {9}, {9}, hq);
    agent.SetTheatreId(CID(CTheatre::ID_TYPE, 1));
    agent.ClassifyForces();
    DeclareWar();
    // Province 16 lies directly below 7, where the two candidates stand, so one hostile step makes
    // 7 a place next to the enemy.
    Province(16).ChangeController(Eng());
    // Made by hand because Unit() gives its units to GER. It has no regiment; the test needs it
    // only to count as one enemy unit.
    std::unique_ptr<CUnit> enemy = CUnit::Create(LEVEL_DIVISION);
    enemy->SetOwner(Eng());
    enemy->SetLocation(&Province(16));
    enemy->RegisterId(CUnit::TakeNewId());
    Eng().GetCountry()->AddUnit(std::move(enemy));

    std::vector<CUnit*> units;
    // Two are asked for, but with "first" gone "second" is the one defender that the minimum
    // demands, so the giving ends there. The divisions at 4 are the farthest and add nothing.
    agent.SelectDivisionsToGive(units, 2, 1, false, &receiving, 0.0F);
    EXPECT_EQ(Labels(units), "first") << "one defender stays";
    agent.SelectDivisionsToGive(units, 2, 0, false, &receiving, 0.0F);
    EXPECT_EQ(Labels(units), "") << "one defender does not outnumber one enemy";
    // TearDown clears the units of GER only, so the enemy is removed here while its country still
    // exists.
    Eng().GetCountry()->GetUnits().Clear();
}

// ---- Requested units ----

TEST_F(AIMovementChecksTest, AUnitRequestedTwiceIsRecordedOnce)
{
    CUnit& hq = Headquarters("hq", LEVEL_CORPS, 1, nullptr);
    CAIUnit& agent = Agent(hq);
    const std::uint32_t token = agent.NewUnitToken();
    ASSERT_NE(token, 0U);
    const SRequestedUnit* first = agent.RequestNewUnit(token, Province(2), 0, nullptr);
    const SRequestedUnit* second = agent.RequestNewUnit(token, Province(2), 0, nullptr);
    // The same token and province must lead back to the same record, hence the comparison of
    // pointers and not of contents. The size check below then rules out a second entry.
    EXPECT_EQ(first, second);
    EXPECT_EQ(agent.m_RequestedUnits.size(), 1U);
    EXPECT_EQ(Posted(), "create_unit create_unit") << "each request posts its command";
}
} // namespace ai_unit_movement_checks_test
