// Plans, splits, expeditions, theatre areas, selection groups and AI
// parameters as commands, on a generated world. Peers are distrusted: foreign
// units, theatres and tags, province ids off the map, oversized lists and
// repeated or foreign split identities change nothing.

#include "gamestate/current_game_state.h"

#include "ai/ai_strategy.h"
#include "commands/command_registry.h"
#include "country/country.h"
#include "institutions/leader.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_kind.h"
#include "map/selectable.h"
#include "map/unit_base_province.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "rules/defines.h"
#include "source/unitcommands/command_machines.h"
#include "support/command_streams.h"
#include "support/test_screen.h"
#include "tools/worldgen/local_session_world_fixture.h"
#include "unitcommands/expedition_commands.h"
#include "unitcommands/plan_commands.h"
#include "unitcommands/split_command.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"
#include "valkenrathlib/persistence/lua_fixture.h"
#include "worldgen/defines_writer.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Counts the re-planning calls this machine makes.
class CPlanCountingOwners : public CUnitOwners
{
public:
    // The base declares this const, so the count goes into a mutable member. Nothing is re-planned
    // here, which leaves the unit's plan just as the command under test left it.
    void ReplanUnit(CUnit&, bool) const override { ++m_Replans; }
    mutable int m_Replans = 0;
};

class CPlanSelectingScreen : public CTestScreen
{
public:
    // Clearing and selecting act on the same list, so after a command the list shows what was
    // selected since the last clear, in the order of the calls.
    void ClearSelection() override { m_Selected.clear(); }
    void SelectUnit(CUnit& unit) override { m_Selected.push_back(&unit); }
    // Pointers to units the countries own; they are for comparing by identity and hold nothing
    // alive.
    std::vector<const CUnit*> m_Selected;
};

class PlanSplitWorldTest : public LocalSessionWorldTest
{
protected:
    // Builds the world, picks three countries, then puts generated military defines over the live
    // ones. The order matters: the countries come from the history, and the live defines must be
    // saved before they are overwritten.
    void SetUp() override
    {
        LocalSessionWorldTest::SetUp();
        // A fatal assertion in the base SetUp leaves just that function, so the failure has to be
        // asked for here before the world is used.
        if (HasFatalFailure())
            return;
        // The counter is static and outlives a test. Restarting it before the history is loaded
        // keeps a test from depending on the ones that ran before it.
        CUnit::SetCounter(1);
        NewGameFromHistory();
        State().SetDate(COrvDate("1936.1.1"));
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->Exists() && !country->GetTag().IsRebel())
            {
                // Unit() places its units at the capital, so a country without a capital on land
                // is passed over: a division could not sensibly stand there.
                const CProvince* capital = country->GetCapitalLocation();
                if (capital == nullptr || !IsLandProvince(*capital))
                    continue;
                // Unit() reads the acting capital's location, not the capital's, so the two are
                // made equal here.
                country->SetActingCapital(country->GetCapital());
                m_Countries.push_back(country);
                if (m_Countries.size() == 3)
                    break;
            }
        // A(), B() and C() index the list without a check. When this assertion fails, GoogleTest
        // skips the test body but still calls TearDown.
        ASSERT_EQ(m_Countries.size(), 3u);
        CLuaState lua;
        ASSERT_EQ(luaL_dostring(lua.Get(), BuildAutoexecLua().c_str()), LUA_OK);
        // The generated defines are read into an object of their own, and just their military
        // group is copied over the shared instance; its other groups stay as they were.
        CDefines generated;
        CDefines::LoadFromLua(generated, lua.Get());
        const std::span<std::int32_t> military = CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY);
        // This copy must be made before the write below, because TearDown has no other source for
        // the old values.
        m_SavedMilitary.assign(military.begin(), military.end());
        const std::span<const std::int32_t> values = generated.GetGroup(CDefines::GROUP_MILITARY);
        // The copy writes as many values as the generated group holds, so the live group must be
        // at least that long. Both are the same group of the same class.
        std::copy(values.begin(), values.end(), military.begin());
        State().SetInGameIdler(&m_Screen);
    }
    // Undoes what SetUp and the tests put into shared state, then lets the base take the world
    // down. It also runs after a SetUp that stopped halfway, hence the checks for a missing state
    // and an empty backup.
    void TearDown() override
    {
        // A test may have installed an owners object that lived on its stack. That object is gone
        // by now, so the pointer to it is dropped before anything below could call through it.
        SetUnitOwners(nullptr);
        if (CCurrentGameState* state = CCurrentGameState::Peek())
        {
            // The screen is a member of this fixture and dies with it, so the game state must not
            // keep its address.
            state->SetInGameIdler(nullptr);
            state->SetLocalTag(CCountryTag());
        }
        // An empty backup means SetUp stopped before it touched the defines, so there is nothing
        // to put back.
        if (!m_SavedMilitary.empty())
        {
            const std::span<std::int32_t> military = CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY);
            std::copy(m_SavedMilitary.begin(), m_SavedMilitary.end(), military.begin());
        }
        LocalSessionWorldTest::TearDown();
    }

    CCountry& A() const { return *m_Countries[0]; }
    CCountry& B() const { return *m_Countries[1]; }
    CCountry& C() const { return *m_Countries[2]; }

    // Returns the first type, in database order, that passes the predicate, or null when none
    // does. The predicate is a plain function pointer, so the lambdas given to it cannot capture.
    // Types without a maximum strength are skipped because Unit() sets each sub-unit to that
    // strength.
    static const CSubUnitDefinition* FindType(bool (*fits)(const CSubUnitDefinition&))
    {
        for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
            if (type->IsValid() && type->GetStatistic(STAT_MAX_STRENGTH).GetRaw() > 0 && fits(*type))
                return type;
        return nullptr;
    }
    static const CSubUnitDefinition& LandType()
    {
        // The headquarters brigade is left out because a unit that contains one cannot split,
        // which would spoil the divisions built for the split tests.
        const CSubUnitDefinition* type = FindType([](const CSubUnitDefinition& t) {
            return t.IsLand() && &t != &CSubUnitDataBase::GetInstance().GetSlot(SLOT_HQ_BRIGADE);
        });
        // A reference cannot be null, so with no fitting type the first one in the database stands
        // in.
        return type != nullptr ? *type : *CSubUnitDataBase::GetInstance().GetTypes().front();
    }
    // A unit of the level in the country's capital with one sub-unit per type.
    CUnit& Unit(int level, const std::vector<const CSubUnitDefinition*>& types, CCountry* country = nullptr)
    {
        // A default argument cannot call a member function, so null stands for country A.
        CCountry& owner = country != nullptr ? *country : A();
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        // The unit gets its identity and owner first and is then handed over to the country. From
        // there on the country owns it, and the code works through the returned reference.
        unit->RegisterId(CUnit::TakeNewId());
        unit->SetOwner(owner.GetTag());
        CUnit& added = owner.AddUnit(std::move(unit));
        for (const CSubUnitDefinition* type : types)
        {
            // The token decides which kind of sub-unit is created: land types become regiments,
            // naval types ships, and what is left wings.
            std::unique_ptr<CSubUnit> subUnit =
                CSubUnit::Create(type->IsLand() ? TOKEN_regiment : type->IsNaval() ? TOKEN_ship : TOKEN_wing);
            // Sub-units draw identities from the same source as units. SubUnitNames() relies on
            // them to tell apart brigades of one type.
            subUnit->RegisterId(CUnit::TakeNewId());
            subUnit->SetDefinition(*type);
            subUnit->SetStrength(type->GetStatistic(STAT_MAX_STRENGTH));
            added.AddSubUnit(std::move(subUnit));
        }
        // The stats are worked out after the loop, when the sub-units and their strengths are in
        // place.
        added.RecalculateStats(true);
        added.SetLocation(owner.GetActingCapitalLocation());
        added.SetName("Unit " + std::to_string(added.GetId().GetId()));
        return added;
    }
    CUnit& Division(int brigades, CCountry* country = nullptr)
    {
        // This vector constructor repeats one pointer: Division(4) passes four entries of the same
        // type, which become four separate sub-units with their own identities.
        return Unit(LEVEL_DIVISION, std::vector<const CSubUnitDefinition*>(brigades, &LandType()), country);
    }
    // Land provinces of the map, in id order.
    static std::vector<int> LandProvinces(std::size_t count)
    {
        std::vector<int> ids;
        // The search starts at 1, since 0 is no province that an objective may name. It also ends
        // at the edge of the map, so the result can be shorter than count.
        for (int id = 1; id < CMap::GetInstance()->GetMaxProvinces() && ids.size() < count; ++id)
            if (IsLandProvince(CUnit::FindProvince(id)))
                ids.push_back(id);
        return ids;
    }
    // Map ids stay below GetMaxProvinces(), so on a map with a maximum of 100 this gives 105,
    // which no province has.
    static int OffMap() { return CMap::GetInstance()->GetMaxProvinces() + 5; }
    void HoldByPlayer(const CCountry& country, int machine)
    {
        // From this call on, commands for the country's units are accepted from this machine and
        // refused from others, the host included.
        CHumanPlayer player("Anna" + std::to_string(machine), machine, false);
        player.SetCountry(country.GetTag());
        State().AddHumanPlayer(player);
    }

    static bool Run(CCommand& command, int sender = CCommand::HOST_MACHINE_ID)
    {
        // The sender has to be set before IsValid(), which judges the command by who sent it. A
        // refused command is not executed, and the caller gets false. The object itself runs, not
        // a copy, so tests can run one command several times.
        command.SetSender(sender);
        if (!command.IsValid())
            return false;
        command.Execute();
        return true;
    }
    // The command as it arrives from the sender: written, read back, checked.
    static bool Valid(const CCommand& command, int sender)
    {
        // The check is made on the copy that was read back, so a field lost on the way would count
        // too. Bytes that cannot be read count as invalid. Nothing is executed, so calls leave the
        // game as it is.
        std::unique_ptr<CCommand> read = ReadCommandBytes(WriteCommandBinary(command), CStream::TYPE_BINARY);
        if (read == nullptr)
            return false;
        read->SetSender(sender);
        return read->IsValid();
    }
    static std::unique_ptr<CCommand> FromText(const std::string& text)
    {
        return ReadCommandBytes(text, CStream::TYPE_TEXT);
    }
    static std::string UnitIdText(const CUnit& unit)
    {
        // An identity is a number together with a type, and the text form needs both to find the
        // unit.
        return "{ id = " + std::to_string(unit.GetId().GetId()) + " type = " + std::to_string(unit.GetId().GetType()) +
               " }";
    }
    static std::vector<std::string> SubUnitNames(const CUnit& unit)
    {
        std::vector<std::string> names;
        // The identities are given as text, in the unit's own order. Tests can so check which
        // sub-units moved and also how they are arranged.
        for (const auto& subUnit : unit.GetSubUnits())
            names.push_back(std::to_string(subUnit->GetId().GetId()));
        return names;
    }

    CPlanSelectingScreen m_Screen;
    // The countries belong to the game state; the list keeps the order in which they were found,
    // which fixes who is A, B and C.
    std::vector<CCountry*> m_Countries;
    std::vector<std::int32_t> m_SavedMilitary;
};

// Markers leave a stance or power as it is; 0.000 is a power; switching off
// resets the plan first; the headquarters switch survives a reset.
TEST_P(PlanSplitWorldTest, PlanAttributesAndActivation)
{
    CUnit& unit = Division(2);
    CSetPlanAttributesCommand set(unit, 1, 0, 2, CFixedPoint(5), CFixedPoint(3));
    ASSERT_TRUE(Run(set));
    // This is a reference to the live plan, so the checks after each later command see its effect
    // without fetching the plan again.
    const CUnitPlan& plan = unit.GetPlan();
    EXPECT_TRUE(plan.IsActive());
    EXPECT_EQ(plan.GetStance(), 1);
    EXPECT_EQ(plan.GetAirStance(), 0);
    EXPECT_EQ(plan.GetNavalStance(), 2);
    EXPECT_EQ(plan.GetOurPower(), CFixedPoint(5));

    // Stance 5, air and naval stance 3 and power -1 are the markers for "leave as it is". The
    // values 1, 0, 2 and the power 3 from the first command must therefore survive this one.
    CSetPlanAttributesCommand markers(unit, 5, 3, 3, CFixedPoint(-1), CFixedPoint(-1));
    ASSERT_TRUE(Run(markers));
    EXPECT_EQ(plan.GetStance(), 1);
    EXPECT_EQ(plan.GetAirStance(), 0);
    EXPECT_EQ(plan.GetNavalStance(), 2);
    EXPECT_EQ(plan.GetTheirPower(), CFixedPoint(3));

    // Zero must not be mistaken for the marker: our power goes from 5 to 0, while the -1 beside it
    // still means no change.
    CSetPlanAttributesCommand zero(unit, 5, 3, 3, CFixedPoint(0), CFixedPoint(-1));
    ASSERT_TRUE(Run(zero));
    EXPECT_EQ(plan.GetOurPower(), CFixedPoint(0));

    // The same markers now follow a reset, so they keep what the reset left: the stance goes from
    // 1 to defend and their power from 3 to 0.
    markers.SetActive(false);
    ASSERT_TRUE(Run(markers));
    EXPECT_FALSE(plan.IsActive());
    EXPECT_EQ(plan.GetStance(), STANCE_DEFEND);
    EXPECT_EQ(plan.GetAirStance(), SUPPORT_STANCE_DEFEND);
    EXPECT_EQ(plan.GetTheirPower(), CFixedPoint(0));

    // Running the first command again switches the plan back on with stance 1, so that the next
    // command has something to reset.
    ASSERT_TRUE(Run(set));
    CActivateUnitPlanCommand off(unit, false, true);
    ASSERT_TRUE(Run(off));
    EXPECT_FALSE(plan.IsActive());
    EXPECT_TRUE(plan.IsHQReorgAllowed());
    EXPECT_EQ(plan.GetStance(), STANCE_DEFEND);

    // The first row holds the highest real values, one below the markers. Each other row has
    // exactly one value out of range, so a refusal can be traced to it: 6 for the stance, 4 for
    // the air, then a -1 for the naval stance and one for the stance.
    const struct
    {
        int stance, air, naval;
        bool valid;
    } cases[] = {{4, 2, 2, true}, {6, 3, 3, false}, {5, 4, 3, false}, {5, 3, -1, false}, {-1, 3, 3, false}};
    for (const auto& c : cases)
        EXPECT_EQ(Valid(CSetPlanAttributesCommand(unit, c.stance, c.air, c.naval, CFixedPoint(1), CFixedPoint(1)),
                        CCommand::HOST_MACHINE_ID),
                  c.valid)
            << c.stance << ' ' << c.air << ' ' << c.naval;
}

// Toggling adds a held objective of priority 400 and removes it again; an
// objective of priority 900 is removed first and comes back at 400.
TEST_P(PlanSplitWorldTest, ObjectivesToggle)
{
    CUnit& unit = Division(1);
    // The seventeenth land province lies well apart from the first one, which serves below as the
    // second objective.
    const int province = LandProvinces(17).back();
    CTogglePlanObjectiveCommand toggle(unit, province);
    ASSERT_TRUE(Run(toggle));
    ASSERT_EQ(unit.GetPlan().GetObjectives(), (std::vector<CObjective>{CObjective(province, 400, 0, true)}));
    ASSERT_TRUE(Run(toggle));
    EXPECT_TRUE(unit.GetPlan().GetObjectives().empty());

    // Traced through the runs: the list starts as other at 10 and province at 900, the first
    // toggle leaves other alone, and the second appends province at 400. The objective at other
    // keeps its place and its priority throughout.
    const int other = LandProvinces(1).front();
    CSetPlanObjectivesCommand objectives(unit, {CObjective(other, 10, 0, false), CObjective(province, 900, 1, false)});
    ASSERT_TRUE(Run(objectives));
    ASSERT_TRUE(Run(toggle));
    EXPECT_EQ(unit.GetPlan().GetObjectives(), (std::vector<CObjective>{CObjective(other, 10, 0, false)}));
    ASSERT_TRUE(Run(toggle));
    EXPECT_EQ(unit.GetPlan().GetObjectives(),
              (std::vector<CObjective>{CObjective(other, 10, 0, false), CObjective(province, 400, 0, true)}));

    // Province 0 is refused as an objective, although a transport command takes 0 for an end that
    // is not set.
    EXPECT_FALSE(Valid(CTogglePlanObjectiveCommand(unit, 0), CCommand::HOST_MACHINE_ID));
    EXPECT_FALSE(Valid(CTogglePlanObjectiveCommand(unit, OffMap()), CCommand::HOST_MACHINE_ID));
    EXPECT_FALSE(Valid(CSetPlanObjectivesCommand(unit, {CObjective(OffMap(), 1, 0, true)}), CCommand::HOST_MACHINE_ID));
}

// The area keeps its order and each province once; the fallback line leaves
// the area and the forces alone; a carried plan leaves the air stance as it was.
TEST_P(PlanSplitWorldTest, AreasAxesForcesAndCarriedPlans)
{
    CUnit& unit = Division(1);
    const std::vector<int> ids = LandProvinces(3);
    // The third entry repeats the first. The first mention counts, so the area becomes ids[1],
    // ids[0] and has two provinces.
    CSetPlanOpsAreaCommand area(unit, {ids[1], ids[0], ids[1]});
    ASSERT_TRUE(Run(area));
    ASSERT_EQ(unit.GetPlan().GetOpsArea().size(), 2u);
    EXPECT_EQ(unit.GetPlan().GetOpsArea()[0]->GetProvinceID(), ids[1]);
    EXPECT_EQ(unit.GetPlan().GetOpsArea()[1]->GetProvinceID(), ids[0]);
    // Setting the area has also filled the forces, one count per sub-unit type. They are copied
    // rather than referenced, so that a change made by the fallback line would show in the
    // comparison below.
    const std::vector<int> forces = unit.GetPlan().GetForces();
    EXPECT_EQ(forces.size(), static_cast<std::size_t>(CSubUnitDataBase::GetInstance().GetTypeCount()));

    // One command class serves both lists; the flag sends the provinces to the fallback line
    // instead of the area.
    CSetPlanOpsAreaCommand line(unit, {ids[2]});
    line.SetFallbackLine(true);
    ASSERT_TRUE(Run(line));
    EXPECT_EQ(unit.GetPlan().GetOpsArea().size(), 2u);
    ASSERT_EQ(unit.GetPlan().GetFallbackLine().size(), 1u);
    EXPECT_EQ(unit.GetPlan().GetForces(), forces);

    CSetPlanAxisCommand axis(unit, {ids[0], ids[1]}, {ids[2]});
    ASSERT_TRUE(Run(axis));
    EXPECT_EQ(unit.GetPlan().GetPath(), (std::vector<int>{ids[0], ids[1]}));
    // The 0 leaves the debark province unset, which is allowed.
    CSetPlanTransportStateCommand transport(unit, ids[1], 0);
    ASSERT_TRUE(Run(transport));
    EXPECT_EQ(unit.GetPlan().GetEmbark(), ids[1]);

    // The plan gets an air stance of its own first, so the air_stance = 0 in the carried plan has
    // something it must not replace.
    unit.GetPlan().SetAirStance(SUPPORT_STANCE_ATTACK);
    // The plan is given as text, the form in which the command carries a whole plan. Its path
    // replaces the old one rather than adding to it: ids[0], ids[1] becomes ids[2].
    std::unique_ptr<CCommand> carried = FromText("unit_plan_command = { unit = " + UnitIdText(unit) +
                                                 " plan = { active = yes stance = 1 air_stance = 0 path = { " +
                                                 std::to_string(ids[2]) + " } } }");
    ASSERT_NE(carried, nullptr);
    ASSERT_TRUE(Run(*carried));
    EXPECT_EQ(unit.GetPlan().GetStance(), 1);
    EXPECT_EQ(unit.GetPlan().GetAirStance(), SUPPORT_STANCE_ATTACK);
    EXPECT_EQ(unit.GetPlan().GetPath(), std::vector<int>{ids[2]});
    // A carried plan that is not active resets the unit's plan, so the air stance ends at defend
    // and not at the attack it had before.
    std::unique_ptr<CCommand> inactive =
        FromText("unit_plan_command = { unit = " + UnitIdText(unit) + " plan = { active = no air_stance = 0 } }");
    ASSERT_TRUE(Run(*inactive));
    EXPECT_EQ(unit.GetPlan().GetAirStance(), SUPPORT_STANCE_DEFEND);

    // Province ids off the map, oversized lists and bad counts.
    const int off = OffMap();
    // Each entry is a good province id, and the list is one longer than the map's maximum. The
    // length alone must get it refused, even though removing repeats would leave a single
    // province.
    const std::vector<int> oversized(static_cast<std::size_t>(CMap::GetInstance()->GetMaxProvinces()) + 1, ids[0]);
    // The counts themselves are fine, but there is one more than there are sub-unit types.
    std::vector<int> tooManyForces(forces.size() + 1, 0);
    // Each command has one thing wrong with it, so an accepted one points straight at the missing
    // check. The last two put the bad id inside a carried plan, which must be checked as strictly
    // as the separate commands.
    const std::unique_ptr<CCommand> hostile[] = {
        std::make_unique<CSetPlanOpsAreaCommand>(unit, std::vector<int>{ids[0], off}),
        std::make_unique<CSetPlanOpsAreaCommand>(unit, oversized),
        std::make_unique<CSetPlanAxisCommand>(unit, std::vector<int>{}, std::vector<int>{-3}),
        std::make_unique<CSetPlanForcesCommand>(unit, std::vector<int>{1, -1}),
        std::make_unique<CSetPlanForcesCommand>(unit, tooManyForces),
        std::make_unique<CSetPlanTransportStateCommand>(unit, off, 0),
        std::make_unique<CSetPlanTransportStateCommand>(unit, 0, -1),
        FromText("unit_plan_command = { unit = " + UnitIdText(unit) + " plan = { active = yes path = { " +
                 std::to_string(off) + " } } }"),
        FromText("unit_plan_command = { unit = " + UnitIdText(unit) + " plan = { active = yes embark = " +
                 std::to_string(off) + " } }"),
    };
    // The hash is taken before the checks to show that IsValid() itself changes nothing in the
    // game.
    const std::uint64_t before = State().GetStateHash();
    for (const auto& command : hostile)
    {
        ASSERT_NE(command, nullptr);
        command->SetSender(CCommand::HOST_MACHINE_ID);
        EXPECT_FALSE(command->IsValid()) << WriteCommandText(*command);
    }
    EXPECT_EQ(State().GetStateHash(), before);
    // A change of a headquarters' plan in force shows in the state hash.
    CUnit& corps = Unit(LEVEL_CORPS, {});
    // The corps has no sub-units of its own, so it is marked to be kept while empty.
    corps.SetKeepWhenEmpty(true);
    CActivateUnitPlanCommand activate(corps, true, false);
    ASSERT_TRUE(Run(activate));
    // Taken after the activation, so that the difference below can come from the debark province
    // alone.
    const std::uint64_t active = State().GetStateHash();
    CSetPlanTransportStateCommand debark(corps, 0, ids[2]);
    ASSERT_TRUE(Run(debark));
    EXPECT_NE(State().GetStateHash(), active);
}

// Only the machine of the unit's owner re-plans; only a player's own machine
// (or the host for the computer's countries) changes a plan.
TEST_P(PlanSplitWorldTest, ReplanningAndSenders)
{
    // This object lives on the stack while the global pointer refers to it; TearDown clears that
    // pointer.
    CPlanCountingOwners owners;
    SetUnitOwners(&owners);
    CUnit& unit = Division(1);
    const int province = LandProvinces(1).front();
    CTogglePlanObjectiveCommand toggle(unit, province);
    CSetPlanAxisCommand axis(unit, {province}, {});
    // With B as the local country both commands still change A's unit, as they must on each
    // machine, but the count of re-planning calls stays at 0.
    State().SetLocalTag(B().GetTag());
    ASSERT_TRUE(Run(toggle));
    ASSERT_TRUE(Run(axis));
    EXPECT_EQ(owners.m_Replans, 0);
    State().SetLocalTag(A().GetTag());
    // The first toggle added the objective and this one takes it away. Both this and the axis ask
    // for re-planning now that A is local, which makes 2.
    ASSERT_TRUE(Run(toggle));
    ASSERT_TRUE(Run(axis));
    EXPECT_EQ(owners.m_Replans, 2);

    // Until here nobody played A, so the host could send its commands. With a player in place, the
    // commands below differ from acceptable ones just by their sender.
    HoldByPlayer(A(), PLAYER_MACHINE);
    EXPECT_TRUE(Valid(toggle, PLAYER_MACHINE));
    EXPECT_FALSE(Valid(toggle, OTHER_MACHINE));
    EXPECT_FALSE(Valid(CActivateUnitPlanCommand(unit, true, false), OTHER_MACHINE));
    EXPECT_FALSE(Valid(CSetAIParamCommand(unit, province, 0), OTHER_MACHINE));
    EXPECT_FALSE(Valid(CSendExpeditionCommand(unit, B().GetTag()), OTHER_MACHINE));
}

// A, B, C, D: three new divisions in identity order hold A, B and C; the
// split unit keeps D; none has a leader. Only the owner's machine selects.
TEST_P(PlanSplitWorldTest, SplittingADivision)
{
    CUnit& division = Division(4);
    CUnit& corps = Unit(LEVEL_CORPS, {});
    corps.SetKeepWhenEmpty(true);
    division.AttachTo(corps);
    // The names are read before the split, which moves the sub-units away.
    const std::vector<std::string> names = SubUnitNames(division);
    // The constructor picks the identities of the new units: one fewer than the sub-units, here 3
    // for 4, since the last sub-unit stays where it is.
    CUnitSplitCommand split(division, true);
    ASSERT_EQ(split.GetIdentities().size(), 3u);
    State().SetLocalTag(A().GetTag());
    // The copy that was read back is executed, yet the new units are looked up by the identities
    // in the original. They are found because the identities travel inside the command, so no
    // machine has to choose its own.
    const std::unique_ptr<CCommand> arrived = ReadCommandBytes(WriteCommandBinary(split), CStream::TYPE_BINARY);
    ASSERT_NE(arrived, nullptr);
    ASSERT_TRUE(Run(*arrived));
    EXPECT_EQ(SubUnitNames(division), std::vector<std::string>{names[3]});
    // The expected selection starts with the unit that was split, followed by the new ones in
    // identity order.
    std::vector<const CUnit*> selected = {&division};
    for (std::size_t i = 0; i < 3; ++i)
    {
        // The cast gives null for an unknown identity as well as for an object that is no unit, so
        // the assertion below covers both.
        const auto* made = dynamic_cast<CUnit*>(CIdRegistry::GetInstance().FindById(split.GetIdentities()[i]));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(SubUnitNames(*made), std::vector<std::string>{names[i]});
        EXPECT_EQ(made->GetOwner(), A().GetTag());
        EXPECT_EQ(made->GetLocation(), division.GetLocation());
        // The new divisions are put beside the old one under the same corps, so the chain of
        // command stays whole.
        EXPECT_EQ(made->GetParent(), &corps);
        EXPECT_FALSE(made->GetLeader().IsValid());
        EXPECT_FALSE(made->KeepsWhenEmpty());
        selected.push_back(made);
    }
    EXPECT_FALSE(division.GetLeader().IsValid());
    EXPECT_EQ(m_Screen.m_Selected, selected);

    // Another machine's split of a unit of its own selects nothing here.
    m_Screen.m_Selected.clear();
    // The local country is still A, so B's division of two must be split down to one sub-unit
    // without touching the selection.
    CUnit& other = Division(2, &B());
    CUnitSplitCommand foreign(other, true);
    ASSERT_TRUE(Run(foreign));
    EXPECT_EQ(other.GetSubUnitCount(), 1);
    EXPECT_TRUE(m_Screen.m_Selected.empty());
}

// Units that cannot split, and identities that would clash, change nothing.
TEST_P(PlanSplitWorldTest, SplitsThatAreRefused)
{
    CUnit& single = Division(1);
    CUnit& moving = Division(2);
    // A path is enough to count as moving, although the division has the two sub-units a split
    // needs.
    moving.SetPath({LandProvinces(1).front()}, true);
    CUnit& headquarters =
        Unit(LEVEL_DIVISION, {&LandType(), &CSubUnitDataBase::GetInstance().GetSlot(SLOT_HQ_BRIGADE)});
    EXPECT_FALSE(CUnitSplitCommand::CanSplit(single)) << "one sub-unit";
    EXPECT_FALSE(CUnitSplitCommand::CanSplit(moving)) << "moving";
    EXPECT_FALSE(CUnitSplitCommand::CanSplit(headquarters)) << "a headquarters brigade";

    CUnit& division = Division(4);
    // Two identities for four sub-units: logged, nothing changes.
    const CID first = CIdRegistry::GetInstance().ReserveIds(1);
    // These identities are reserved but not registered, so they are free for new units. In the
    // table below they are the good entries around the bad one.
    const CID second = CIdRegistry::GetInstance().ReserveIds(1);
    const CID third = CIdRegistry::GetInstance().ReserveIds(1);
    // The number is the same as in third; just the type differs, and it marks the identity as
    // coming from another machine.
    const CID foreignId(CID::RUN_TIME_TYPE_BASE + OTHER_MACHINE, third.GetId());
    const CID unitId = division.GetId();
    // This identity is reserved in the usual way and then used up by a real unit, so a split that
    // named it would clash with that unit.
    const CID registered = CIdRegistry::GetInstance().ReserveIds(1);
    {
        std::unique_ptr<CUnit> holder = CUnit::Create(LEVEL_DIVISION);
        holder->RegisterId(registered);
        holder->SetOwner(A().GetTag());
        A().AddUnit(std::move(holder)).SetKeepWhenEmpty(true);
    }
    // The holder has changed the game, so the hash and the count are taken after it was added.
    const std::uint64_t before = State().GetStateHash();
    const int countBefore = A().GetUnits().GetCount();
    // A split of four sub-units needs three identities. Two pass IsValid(), so Run() returns true,
    // and it is Execute() that then leaves the division with its four sub-units.
    CUnitSplitCommand tooFew(division, false, {first, second});
    ASSERT_TRUE(Run(tooFew));
    EXPECT_EQ(division.GetSubUnitCount(), 4);
    // The first four rows have the right length of three and one bad entry. The last row offers
    // five good identities for four sub-units, so its length is what gets it refused.
    const struct
    {
        std::vector<CID> ids;
        const char* why;
    } cases[] = {
        {{first, second, first}, "repeated"},
        {{first, second, foreignId}, "another machine's"},
        {{first, second, registered}, "registered"},
        {{first, second, unitId}, "the unit's own"},
        {{first, second, third, CIdRegistry::GetInstance().ReserveIds(1), CIdRegistry::GetInstance().ReserveIds(1)},
         "more than the sub-units"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(Valid(CUnitSplitCommand(division, false, c.ids), CCommand::HOST_MACHINE_ID)) << c.why;
    EXPECT_EQ(State().GetStateHash(), before);
    HoldByPlayer(A(), PLAYER_MACHINE);
    // The hash counts the players and the countries they lead.
    const std::uint64_t held = State().GetStateHash();
    // The three identities are good, so in both cases the sender alone is the reason. The host
    // could split this unit until a player took over the country.
    EXPECT_FALSE(Valid(CUnitSplitCommand(division, false, {first, second, third}), OTHER_MACHINE)) << "foreign";
    EXPECT_FALSE(Valid(CUnitSplitCommand(division, false, {first, second, third}), CCommand::HOST_MACHINE_ID))
        << "the host, for a human's unit";
    EXPECT_EQ(A().GetUnits().GetCount(), countBefore);
    EXPECT_EQ(State().GetStateHash(), held);
}

// A fleet keeps its leader; a carrier moves with its air group.
TEST_P(PlanSplitWorldTest, SplittingAFleetWithACarrier)
{
    // A carrier here has a carrier size of at least 1, while the plain ship below must have
    // exactly 0. Types in between match neither, so the two can never be the same type.
    const CSubUnitDefinition* carrier = FindType([](const CSubUnitDefinition& t) {
        return t.IsNaval() && t.GetStatistic(STAT_CARRIER_SIZE) >= CFixedPoint(1);
    });
    const CSubUnitDefinition* ship = FindType([](const CSubUnitDefinition& t) {
        return t.IsNaval() && t.GetStatistic(STAT_CARRIER_SIZE).GetRaw() == 0;
    });
    const CSubUnitDefinition* wing = FindType([](const CSubUnitDefinition& t) { return t.IsAir(); });
    // The pointers are read as soon as the units are built, so a world without one of these types
    // has to stop the test here.
    ASSERT_TRUE(carrier != nullptr && ship != nullptr && wing != nullptr);
    // The order decides the outcome: with two sub-units the first goes to the new fleet, so the
    // carrier leaves and the plain ship stays.
    CUnit& fleet = Unit(LEVEL_NAVY, {carrier, ship});
    CProvince& port = *fleet.GetLocation();
    fleet.SetBase(&port.GetNavalBase());
    CUnit& air = Unit(LEVEL_AIR, {wing});
    // The air unit refers to the ship that carries it, and its parent is the fleet that ship is
    // in. When the carrier changes fleets, the parent has to follow, which the last check looks
    // at.
    air.AsAir()->SetCarrierShip(dynamic_cast<const CShip*>(fleet.GetSubUnits().front().get()));
    air.AttachTo(fleet);
    ASSERT_TRUE(CUnitSplitCommand::CanSplit(fleet));
    CUnitSplitCommand split(fleet, false);
    ASSERT_TRUE(Run(split));
    const auto* made = dynamic_cast<CUnit*>(CIdRegistry::GetInstance().FindById(split.GetIdentities().front()));
    ASSERT_NE(made, nullptr);
    // The new unit must be a fleet like the one it came from, not a unit of another level.
    ASSERT_NE(made->AsNavy(), nullptr);
    EXPECT_EQ(made->GetSubUnits().front()->GetType().GetIndex(), carrier->GetIndex());
    EXPECT_EQ(fleet.GetSubUnits().front()->GetType().GetIndex(), ship->GetIndex());
    EXPECT_EQ(air.GetParent(), made);
}

// A corps of two divisions lent from A to B, given back, and lent on to C.
TEST_P(PlanSplitWorldTest, ExpeditionsKeepTheTreeAndTheLender)
{
    CUnit& corps = Unit(LEVEL_CORPS, {});
    corps.SetKeepWhenEmpty(true);
    CUnit& first = Division(1);
    CUnit& second = Division(1);
    first.AttachTo(corps);
    second.AttachTo(corps);
    // The same pointers are used through all the loans, since the units are moved between the
    // countries and not made anew.
    const std::vector<CUnit*> tree = {&corps, &first, &second};
    // Looks the unit up by address in the country's list of units it holds on loan. The borrower
    // keeps that list, not the lender.
    const auto lent = [](const CCountry& country, const CUnit* unit) {
        const auto& units = country.GetExpeditionaryUnits();
        return std::find(units.begin(), units.end(), unit) != units.end();
    };

    // The command names just the corps, but the two divisions below it have to change hands with
    // it.
    CSendExpeditionCommand toB(corps, B().GetTag());
    ASSERT_TRUE(Run(toB));
    for (const CUnit* unit : tree)
    {
        EXPECT_EQ(unit->GetOwner(), B().GetTag());
        EXPECT_TRUE(B().GetUnits().Contains(*unit));
        EXPECT_FALSE(A().GetUnits().Contains(*unit));
        EXPECT_EQ(unit->GetExpeditionaryOwner(), A().GetTag());
        // A loan made by this command has no term of its own, so its end is set to the last day of
        // the game.
        EXPECT_EQ(unit->GetExpeditionaryEnd(), CDefines::GetInstance().GetEndDate());
        EXPECT_TRUE(lent(B(), unit));
        EXPECT_FALSE(lent(A(), unit));
    }
    EXPECT_EQ(first.GetParent(), &corps);
    EXPECT_EQ(second.GetParent(), &corps);

    // Sending a unit to the country that lent it ends the loan. It does not become a loan from B
    // to A, so the lender's tag is cleared and neither country lists the units.
    CSendExpeditionCommand back(corps, A().GetTag());
    ASSERT_TRUE(Run(back));
    for (const CUnit* unit : tree)
    {
        EXPECT_EQ(unit->GetOwner(), A().GetTag());
        EXPECT_TRUE(A().GetUnits().Contains(*unit));
        EXPECT_FALSE(unit->GetExpeditionaryOwner().IsValid());
        EXPECT_FALSE(lent(A(), unit));
        EXPECT_FALSE(lent(B(), unit));
    }

    // The first command is run again to lend the corps to B anew. When B passes it on, the lender
    // remains A, and B drops out of the record.
    ASSERT_TRUE(Run(toB));
    CSendExpeditionCommand toC(corps, C().GetTag());
    ASSERT_TRUE(Run(toC));
    for (const CUnit* unit : tree)
    {
        EXPECT_EQ(unit->GetOwner(), C().GetTag());
        EXPECT_EQ(unit->GetExpeditionaryOwner(), A().GetTag());
        EXPECT_TRUE(lent(C(), unit));
        EXPECT_FALSE(lent(B(), unit));
    }
    EXPECT_EQ(first.GetParent(), &corps);

    EXPECT_FALSE(Valid(CSendExpeditionCommand(corps, C().GetTag()), CCommand::HOST_MACHINE_ID)) << "its own owner";
    EXPECT_FALSE(Valid(CSendExpeditionCommand(corps, CCountryTag()), CCommand::HOST_MACHINE_ID)) << "the null tag";

    // The loan's end brings the tree home in one piece; a division the
    // holder put under the corps itself stays with the holder.
    CUnit& own = Division(1);
    // The division is moved to C without the command, so it carries no mark of a loan. That is how
    // the return can tell it from the two lent ones under the same corps.
    C().AddUnit(A().ReleaseUnit(own));
    own.AttachTo(corps);
    CCountry::ReturnExpeditionaryForces(A(), corps);
    for (const CUnit* unit : tree)
    {
        EXPECT_EQ(unit->GetOwner(), A().GetTag());
        EXPECT_TRUE(A().GetUnits().Contains(*unit));
        EXPECT_FALSE(unit->GetExpeditionaryOwner().IsValid());
    }
    EXPECT_EQ(first.GetParent(), &corps);
    EXPECT_EQ(second.GetParent(), &corps);
    EXPECT_TRUE(C().GetExpeditionaryUnits().empty());
    EXPECT_TRUE(C().GetUnits().Contains(own));
    // Its corps has left for A, so the division must not keep a parent that belongs to another
    // country.
    EXPECT_EQ(own.GetParent(), nullptr);
}

// Provinces move into a theatre in order, leaving their old theatre; an empty
// area, a foreign theatre and ids off the map are refused.
TEST_P(PlanSplitWorldTest, TheatreAreas)
{
    // The theatre gets its identity before the country's AI takes ownership. The returned
    // reference stays usable because the strategy keeps the object.
    const auto makeTheatre = [](CCountry& owner, std::uint32_t number) -> CTheatre& {
        auto theatre = std::make_unique<CTheatre>(owner.GetTag());
        theatre->RegisterId(CID(CTheatre::ID_TYPE, number));
        return owner.GetAIStrategy().AddTheatre(std::move(theatre));
    };
    CTheatre& mine = makeTheatre(A(), 9001);
    CTheatre& old = makeTheatre(A(), 9002);
    const std::vector<int> ids = LandProvinces(2);
    CProvince& ten = *CUnit::FindProvince(ids[0]);
    CProvince& eleven = *CUnit::FindProvince(ids[1]);
    // One of the two provinces starts in the old theatre, so the update has to take it out there
    // as well as add it to the new one.
    old.AddProvince(ten);
    ASSERT_EQ(FindTheatreById(ten.GetTheatre()), &old);

    CUpdateTheatreCommand update(mine.GetId(), ids);
    ASSERT_TRUE(Run(update));
    EXPECT_FALSE(old.Contains(ten));
    // The theatre may hold provinces beyond these, so the test looks at the last two places, where
    // the new ones were appended in the order given.
    ASSERT_GE(mine.GetProvinces().size(), 2u);
    EXPECT_EQ(mine.GetProvinces()[mine.GetProvinces().size() - 2], &ten);
    EXPECT_EQ(mine.GetProvinces().back(), &eleven);
    // The province records its theatre too, and both sides of the link have to agree.
    EXPECT_EQ(ten.GetTheatre(), mine.GetId());

    HoldByPlayer(A(), PLAYER_MACHINE);
    EXPECT_FALSE(Valid(CUpdateTheatreCommand(mine.GetId(), {}), PLAYER_MACHINE)) << "empty";
    EXPECT_FALSE(Valid(CUpdateTheatreCommand(mine.GetId(), ids), OTHER_MACHINE)) << "foreign theatre";
    // One bad id is enough to refuse the whole list; the good province beside it is not moved on
    // its own.
    EXPECT_FALSE(Valid(CUpdateTheatreCommand(mine.GetId(), {ids[0], OffMap()}), PLAYER_MACHINE)) << "off the map";
    // The identity has a unit's type, so it cannot name a theatre, and even the host is refused.
    EXPECT_FALSE(Valid(CUpdateTheatreCommand(CID(CUnit::ID_TYPE, 1), ids), CCommand::HOST_MACHINE_ID)) << "typed";
    // The same update is still good from the right machine, which shows that the refusals above
    // came from their own faults.
    EXPECT_TRUE(Valid(update, PLAYER_MACHINE));
}

// Group 3 of one country is replaced alone and saved; group 10, a foreign
// country and too many identities are refused.
TEST_P(PlanSplitWorldTest, SelectionGroupsAndAIParameters)
{
    CUnit& unit = Division(1);
    // A group may not name more identities than there are units in the game. With this second
    // division there are at least two, so the two entries below fit.
    Division(1, &B());
    // The identities need not name units, but no more of them than the game has.
    const std::vector<CID> group = {unit.GetId(), CID(CUnit::ID_TYPE, 424242)};
    HoldByPlayer(A(), PLAYER_MACHINE);
    CSelectionGroupCommand store(A().GetTag(), group, 3);
    ASSERT_TRUE(Run(store, PLAYER_MACHINE));
    const SSelectionGroupBlock* block = State().GetSelectionGroups().GetBlock(A().GetTag().GetIndex());
    ASSERT_NE(block, nullptr);
    // Group 3 is stored under index 3, and its neighbour must stay empty: the command replaces one
    // group and not the block.
    EXPECT_EQ(block->m_Groups[3], group);
    EXPECT_TRUE(block->m_Groups[2].empty());
    EXPECT_TRUE(State().GetSelectionGroups().GetBlock(B().GetTag().GetIndex())->IsEmpty());
    EXPECT_EQ(State().FindSelectionGroup(unit.GetId(), A().GetTag()), 3);

    EXPECT_FALSE(Valid(CSelectionGroupCommand(A().GetTag(), group, 10), PLAYER_MACHINE));
    EXPECT_FALSE(Valid(CSelectionGroupCommand(A().GetTag(), group, -1), PLAYER_MACHINE));
    EXPECT_FALSE(Valid(CSelectionGroupCommand(A().GetTag(), group, 3), OTHER_MACHINE));
    EXPECT_FALSE(Valid(CSelectionGroupCommand(CCountryTag(), group, 3), CCommand::HOST_MACHINE_ID));
    // Works out the limit as the command sees it, over the units of all countries. One more entry
    // than that is refused even if each names the same real unit, since repeats count towards the
    // length.
    int units = 0;
    for (const CCountry* country : State().GetCountries())
        if (country != nullptr)
            units += country->GetUnits().GetCount();
    EXPECT_FALSE(Valid(CSelectionGroupCommand(A().GetTag(),
                                              std::vector<CID>(static_cast<std::size_t>(units) + 1, unit.GetId()), 3),
                       PLAYER_MACHINE));

    const std::vector<int> ids = LandProvinces(2);
    // The first province is the target and the second the staging province.
    CSetAIParamCommand params(unit, ids[0], ids[1]);
    ASSERT_TRUE(Run(params, PLAYER_MACHINE));
    EXPECT_EQ(unit.AsArmy()->GetTargetProvince(), ids[0]);
    EXPECT_EQ(unit.AsArmy()->GetStagingProvince(), ids[1]);
    // Target and staging provinces belong to armies. For a fleet the command is accepted but must
    // leave the game as it was, which the equal hashes show.
    CUnit& fleet = Unit(LEVEL_NAVY, {});
    fleet.SetKeepWhenEmpty(true);
    const std::uint64_t before = State().GetStateHash();
    CSetAIParamCommand fleetParams(fleet, ids[0], 0);
    ASSERT_TRUE(Run(fleetParams, PLAYER_MACHINE));
    EXPECT_EQ(State().GetStateHash(), before);
    EXPECT_FALSE(Valid(CSetAIParamCommand(unit, OffMap(), 0), PLAYER_MACHINE));
    // Zero is accepted for the staging province, as with the fleet above, but a negative id is
    // not.
    EXPECT_FALSE(Valid(CSetAIParamCommand(unit, 0, -2), PLAYER_MACHINE));
}

// A game with a corps on loan is saved and read back as it was written: the
// borrower lists the same units, and the state hash is the same.
TEST_P(PlanSplitWorldTest, ALoanReadsBackAsItWasWritten)
{
    CUnit& corps = Unit(LEVEL_CORPS, {});
    corps.SetKeepWhenEmpty(true);
    CUnit& division = Division(1);
    // The division joins the corps before the loan, so the one command lends two units.
    division.AttachTo(corps);
    // A unit or regiment read without a name is given one: these have theirs.
    corps.SetName("Lent Corps");
    for (const std::unique_ptr<CSubUnit>& regiment : division.GetSubUnits())
        regiment->SetName("Lent Regiment");
    CSendExpeditionCommand toB(corps, B().GetTag());
    ASSERT_TRUE(Run(toB));
    // Tags are kept by value because loading replaces the game's contents. References and pointers
    // to countries or units taken before the load should not be used after it, so the country is
    // looked up through its tag each time.
    const CCountryTag lender = A().GetTag();
    const CCountryTag borrower = B().GetTag();
    const auto listed = [](const CCountryTag& tag) {
        std::vector<CID> ids;
        // Identities are collected instead of addresses, since the units read back are new
        // objects. Comparing the lists checks their order as well.
        for (const CUnit* unit : tag.GetCountry()->GetExpeditionaryUnits())
            ids.push_back(unit->GetId());
        return ids;
    };
    const std::vector<CID> before = listed(borrower);
    ASSERT_EQ(before.size(), 2u);

    // The bytes and the hash are both taken before the load. Writing the loaded game again must
    // give the same bytes, so a loan that was saved but not restored would show here.
    const std::vector<std::uint8_t> bytes = State().WriteSavedGame(false);
    const std::uint64_t hash = State().GetStateHash();
    std::string error;
    ASSERT_TRUE(State().LoadSavedGameBytes(bytes, "loan", error)) << error;
    EXPECT_EQ(State().WriteSavedGame(false), bytes);
    EXPECT_EQ(State().GetStateHash(), hash);
    EXPECT_EQ(listed(borrower), before);
    EXPECT_TRUE(listed(lender).empty());
}

// Every class of this family writes what it reads, in both forms.
TEST_P(PlanSplitWorldTest, BlocksRoundTrip)
{
    CUnit& unit = Division(2);
    const std::vector<int> ids = LandProvinces(3);
    // The commands are checked in one loop, so each must be one the host may send for a country
    // without a player. None is executed, which keeps the identities of the split free.
    std::vector<std::unique_ptr<CCommand>> commands;
    commands.push_back(FromText("unit_plan_command = { unit = " + UnitIdText(unit) +
                                " plan = { active = yes stance = 3 path = { " + std::to_string(ids[0]) + " } } }"));
    commands.push_back(std::make_unique<CActivateUnitPlanCommand>(unit, true, true));
    commands.push_back(
        std::make_unique<CSetPlanAttributesCommand>(unit, 1, 2, 0, CFixedPoint::FromRaw(1500), CFixedPoint(0)));
    commands.push_back(std::make_unique<CSetPlanOpsAreaCommand>(unit, ids));
    // This one sits at index 4, and the last check of the test depends on that place.
    commands.push_back(std::make_unique<CSetPlanObjectivesCommand>(
        unit, std::vector<CObjective>{CObjective(ids[0], 900, 1, true), CObjective(ids[1], 0, 0, false)}));
    commands.push_back(std::make_unique<CTogglePlanObjectiveCommand>(unit, ids[2]));
    commands.push_back(std::make_unique<CSetPlanAxisCommand>(unit, ids, std::vector<int>{ids[1]}));
    // Three counts are fewer than the forces may hold; a short list is allowed, unlike one longer
    // than the number of types.
    commands.push_back(std::make_unique<CSetPlanForcesCommand>(unit, std::vector<int>{0, 2, 1}));
    commands.push_back(std::make_unique<CSetPlanTransportStateCommand>(unit, ids[0], ids[1]));
    commands.push_back(std::make_unique<CUnitSplitCommand>(unit, true));
    commands.push_back(std::make_unique<CSendExpeditionCommand>(unit, B().GetTag()));
    auto theatre = std::make_unique<CTheatre>(A().GetTag());
    theatre->RegisterId(CID(CTheatre::ID_TYPE, 9003));
    // The theatre has to exist for the command to be valid, so it is handed to A's AI before the
    // command is built from its identity.
    const CID theatreId = A().GetAIStrategy().AddTheatre(std::move(theatre)).GetId();
    commands.push_back(std::make_unique<CUpdateTheatreCommand>(theatreId, ids));
    commands.push_back(std::make_unique<CSelectionGroupCommand>(
        A().GetTag(), std::vector<CID>{CID(CUnit::ID_TYPE, 7)}, 4));
    commands.push_back(std::make_unique<CSetAIParamCommand>(unit, ids[0], 0));
    for (const auto& command : commands)
    {
        ASSERT_NE(command, nullptr);
        // The text and binary forms are handled separately. Comparing the second writing with the
        // first finds a field that is written but not read back.
        for (const int form : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
        {
            const std::string written = WriteCommandBytes(*command, form);
            const auto read = ReadCommandBytes(written, form);
            ASSERT_NE(read, nullptr) << written;
            EXPECT_EQ(WriteCommandBytes(*read, form), written);
            // The sender is set on the copy that was read, just before the validity check, as it
            // is for a command that has arrived.
            read->SetSender(CCommand::HOST_MACHINE_ID);
            EXPECT_TRUE(read->IsValid()) << WriteCommandText(*read);
        }
        // A clone must write the same text as its source, so a member forgotten when copying would
        // show here.
        EXPECT_EQ(WriteCommandText(*command->Clone("x")), WriteCommandText(*command));
    }
    // Index 4 is the objectives command; a command inserted before it would shift this. The check
    // makes sure the objectives are really written, which equal but empty blocks would not reveal.
    EXPECT_NE(WriteCommandText(*commands[4]).find("objective"), std::string::npos);
}
} // namespace

// The tests are parameterised and run just for the sizes named here. The name generator turns the
// size into the suffix of each test's name.
INSTANTIATE_TEST_SUITE_P(Worlds, PlanSplitWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
