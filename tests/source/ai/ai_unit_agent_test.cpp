// The military agent itself: its hour slots, binding to a unit and letting
// go of it with the plan commands it posts, the theatre it finds through the
// root of its tree, the command level its size asks for, what it leaves
// undone without a unit, and what a saved game keeps of it. Units of GER on
// the row of the land fixture.

#include "ai/ai_unit.h"
#include "ai/ai_unit_schedule.h"

#include "ai/ai_agent_state.h"
#include "ai/ai_invasion.h"
#include "ai/ai_strategy.h"
#include "ai/ai_target.h"
#include "ai/front_entry.h"
#include "ai/invasion_agents.h"
#include "ai/orv_ai.h"
#include "ai/orv_ai_record.h"
#include "commands/command_registry.h"
#include "gamestate/current_game_state.h"
#include "net/command.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "source/ai/ai_call_harness.h"
#include "source/orders/land_fixture.h"
#include "unitcommands/expedition_commands.h"
#include "unitcommands/plan_commands.h"
#include "units/theatre.h"
#include "units/unit_kinds.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr std::int64_t HOUR_ORIGIN = 43800000;

std::int64_t HoursOf(int day, int hour)
{
    return HOUR_ORIGIN + std::int64_t{day} * 24 + hour;
}

TEST(AIUnitSchedule, SlotsFollowTheCountryIndex)
{
    const CAIUnitSchedule slots(HoursOf(0, 0), 21);
    EXPECT_EQ(slots.GetOwnSlot(), 21);
    EXPECT_EQ(slots.GetOrganisationSlot(), 0);
    EXPECT_EQ(slots.GetDailySlot(), 3);
    EXPECT_EQ(slots.GetAreaSlot(), 6);
    EXPECT_TRUE(slots.IsOrganisationHour());
    EXPECT_FALSE(slots.IsDailyHour());
}

TEST(AIUnitSchedule, WeeklyPlanAndFullCheckFallOnTheirDays)
{
    struct SCase
    {
        int m_Day;
        bool m_Weekly;
        bool m_Full;
    };
    // Index 5: own slot 5. Day 365 is the next year's day 0.
    for (const SCase& test : {SCase{0, true, true}, SCase{7, true, false}, SCase{9, false, true},
                              SCase{63, true, true}, SCase{10, false, false}, SCase{365, true, true}})
    {
        EXPECT_EQ(CAIUnitSchedule(HoursOf(test.m_Day, 1), 5).IsWeeklyTheatreHour(), test.m_Weekly) << test.m_Day;
        EXPECT_EQ(CAIUnitSchedule(HoursOf(test.m_Day, 5), 5).IsFullCheck(), test.m_Full) << test.m_Day;
        EXPECT_FALSE(CAIUnitSchedule(HoursOf(test.m_Day, 2), 5).IsWeeklyTheatreHour());
        EXPECT_FALSE(CAIUnitSchedule(HoursOf(test.m_Day, 6), 5).IsFullCheck());
    }
}

// A plain agent standing at the root of a tree, which is no military agent.
class CRootAgent : public CAIAgent
{
public:
    using CAIAgent::CAIAgent;
};

class AIUnitAgentTest : public LandOrderTest, protected CAICallHarness
{
protected:
    void SetUp() override
    {
        LandOrderTest::SetUp();
        RegisterCommandPrototypes();
        CCurrentGameState::SetInstance(nullptr);
        OpenCall(Ger());
    }
    void TearDown() override
    {
        CloseCall();
        Ger().GetCountry()->GetAIStrategy().DeleteTheatres();
        Ger().GetCountry()->GetUnits().Clear();
        CCurrentGameState::SetInstance(nullptr);
        LandOrderTest::TearDown();
    }

    CUnit& Unit(int level, int location)
    {
        std::unique_ptr<CUnit> made = CUnit::Create(level);
        made->SetOwner(Ger());
        made->SetLocation(&Province(location));
        made->RegisterId(CUnit::TakeNewId());
        return Ger().GetCountry()->AddUnit(std::move(made));
    }
    CAIUnit& Agent()
    {
        auto* agent = new CAIUnit(*m_AI, Ger());
        agent->CreateId();
        m_AI->AddUnitAgent(agent);
        agent->SubscribeEvents();
        return *agent;
    }
    // The posted commands in order, one word each: "on(reorg)", "off",
    // "param(target,staging)"; executed as the host would.
    std::string Posted()
    {
        return TakePosted([](const CCommand& command) -> std::string {
            if (const auto* plan = dynamic_cast<const CActivateUnitPlanCommand*>(&command))
                return plan->IsActivating() ? std::string("on(") + (plan->IsHQReorgAllowed() ? "yes" : "no") + ")"
                                            : "off";
            if (const auto* param = dynamic_cast<const CSetAIParamCommand*>(&command))
                return "param(" + std::to_string(param->GetTarget()) + "," +
                       std::to_string(param->GetStagingProvince()) + ")";
            return "other";
        });
    }
};
} // namespace

TEST_F(AIUnitAgentTest, CreationBindsTheUnitAndSwitchesItsPlanOn)
{
    CUnit& corps = Unit(LEVEL_CORPS, 1);
    corps.GetPlan().SetHQReorgAllowed(true);
    CAIUnit* agent = CAIUnit::Create(*m_AI, corps);
    EXPECT_EQ(agent->GetUnit(), &corps);
    EXPECT_EQ(corps.GetAIAgent(), agent);
    EXPECT_TRUE(agent->IsActive());
    EXPECT_EQ(agent->GetCountdown(), 1);
    EXPECT_FALSE(agent->GetId().IsNull());
    EXPECT_EQ(m_AI->FindAgent(agent->GetId()), agent);
    for (int event : {AI_EVENT_ARMY_REMOVED, AI_EVENT_AIR_REMOVED, AI_EVENT_NAVY_REMOVED, AI_EVENT_NAVY_READY,
                      AI_EVENT_ARMY_READY, AI_EVENT_AIR_READY, AI_EVENT_CONTROLLER_CHANGED, AI_EVENT_UNIT_RETURNED})
        EXPECT_TRUE(agent->IsSubscribed(event)) << event;
    EXPECT_EQ(Posted(), "on(yes)");
    EXPECT_TRUE(corps.GetPlan().IsActive());
}

TEST_F(AIUnitAgentTest, ATheatreHeadquartersAgentRunsItsTheatre)
{
    CUnit& theatreHq = Unit(LEVEL_THEATRE, 1);
    auto theatre = std::make_unique<CTheatre>(Ger());
    theatre->RegisterId(CID(CTheatre::ID_TYPE, 7));
    theatre->AddProvince(Province(1));
    theatre->SetUnitId(theatreHq.GetId());
    Ger().GetCountry()->GetAIStrategy().AddTheatre(std::move(theatre));
    CAIUnit* agent = CAIUnit::Create(*m_AI, theatreHq);
    EXPECT_EQ(agent->GetTheatreId(), CID(CTheatre::ID_TYPE, 7));
    ASSERT_NE(CAIUnit::GetTheatre(*agent), nullptr);

    // Under a root that is no military agent it has none.
    CRootAgent root(Ger(), m_AI.get());
    agent->SetParent(&root);
    EXPECT_EQ(CAIUnit::GetTheatre(*agent), nullptr);
    agent->SetParent(nullptr);
}

TEST_F(AIUnitAgentTest, TakingAUnitFromAnotherAgentDetachesItThereFirst)
{
    CUnit& corps = Unit(LEVEL_CORPS, 1);
    CAIUnit& first = Agent();
    CAIUnit& second = Agent();
    ASSERT_TRUE(first.AttachUnit(corps));
    EXPECT_EQ(Posted(), "on(no)");
    ASSERT_TRUE(second.AttachUnit(corps));
    EXPECT_EQ(Posted(), "off on(no)");
    EXPECT_EQ(first.GetUnit(), nullptr);
    EXPECT_EQ(corps.GetAIAgent(), &second);

    // An agent with a unit takes no other, not even the same one again.
    CUnit& other = Unit(LEVEL_CORPS, 2);
    EXPECT_FALSE(second.AttachUnit(other));
    EXPECT_FALSE(second.AttachUnit(corps));
    EXPECT_EQ(Posted(), "");
    EXPECT_EQ(other.GetAIAgent(), nullptr);
}

TEST_F(AIUnitAgentTest, DetachingClearsTheMarksAndPostsTheTargetAway)
{
    CUnit& division = Unit(LEVEL_DIVISION, 1);
    CAIUnit& agent = Agent();
    ASSERT_TRUE(agent.AttachUnit(division));
    Posted();
    division.SetAIFrontLine(true);
    division.SetAILoadAssigned(true);
    division.SetAIScratch(1, 2.5F);
    division.AsArmy()->SetTargetProvince(3);
    division.AsArmy()->GetAIObjectiveCopy().emplace_back(3, 1, 0, false);

    CUnit& stranger = Unit(LEVEL_DIVISION, 2);
    agent.DetachUnit(stranger);
    EXPECT_EQ(agent.GetUnit(), &division) << "a unit not its own changes nothing";

    agent.DetachUnit(division);
    EXPECT_EQ(Posted(), "param(0,0) off");
    EXPECT_EQ(agent.GetUnit(), nullptr);
    EXPECT_EQ(division.GetAIAgent(), nullptr);
    EXPECT_FALSE(division.IsAIFrontLine());
    EXPECT_FALSE(division.IsAILoadAssigned());
    EXPECT_EQ(division.GetAIScratch(1), 0.0F);
    EXPECT_TRUE(division.AsArmy()->GetAIObjectiveCopy().empty());
    EXPECT_EQ(division.AsArmy()->GetTargetProvince(), 0) << "cleared by the executed command";
}

TEST_F(AIUnitAgentTest, RemovingSwitchesOnlyAnActivePlanOff)
{
    CUnit& corps = Unit(LEVEL_CORPS, 1);
    CAIUnit& agent = Agent();
    agent.Remove();
    EXPECT_EQ(Posted(), "");
    ASSERT_TRUE(agent.AttachUnit(corps));
    Posted();
    agent.Remove();
    EXPECT_EQ(Posted(), "off");
    EXPECT_EQ(agent.GetUnit(), &corps);
}

TEST_F(AIUnitAgentTest, AUnitLeavingTheGameTakesItsAgentWithoutPosts)
{
    CUnit& corps = Unit(LEVEL_CORPS, 1);
    CAIUnit& agent = Agent();
    const CID id = agent.GetId();
    ASSERT_TRUE(agent.AttachUnit(corps));
    Posted();
    // Removal runs while commands execute, outside the country's call.
    m_Context.reset();
    GetUnitOwners().NotifyUnitDestroyed(corps);
    EXPECT_EQ(m_AI->FindAgent(id), nullptr);
    EXPECT_EQ(corps.GetAIAgent(), nullptr);
    EXPECT_EQ(Posted(), "");
}

// Another agent that still lists a unit leaving the game forgets it at once,
// whoever owns the unit by then: no later hour meets it freed.
TEST_F(AIUnitAgentTest, AUnitLeavingTheGameLeavesEveryAgentsVectors)
{
    CUnit& division = Unit(LEVEL_DIVISION, 1);
    CUnit& fleet = Unit(LEVEL_NAVY, 1);
    CUnit& kept = Unit(LEVEL_DIVISION, 2);
    CAIUnit& agent = Agent();
    CArmy* army = division.AsArmy();
    CArmy* other = kept.AsArmy();
    agent.m_Divisions = {army, other};
    agent.m_ReserveDivisions = {army};
    agent.m_FrontDivisions = {other, army};
    agent.m_Armies = {army, other};
    agent.m_Paratroopers = {army};
    CNavy* navy = fleet.AsNavy();
    agent.m_Navies = {navy};
    agent.m_TransportFleets = {navy};
    m_Context.reset();
    division.SetOwner(Fra());
    GetUnitOwners().NotifyUnitDestroyed(division);
    GetUnitOwners().NotifyUnitDestroyed(fleet);
    EXPECT_EQ(agent.m_Divisions, std::vector<CArmy*>{other});
    EXPECT_TRUE(agent.m_ReserveDivisions.empty());
    EXPECT_EQ(agent.m_FrontDivisions, std::vector<CArmy*>{other});
    EXPECT_EQ(agent.m_Armies, std::vector<CArmy*>{other});
    EXPECT_TRUE(agent.m_Paratroopers.empty());
    EXPECT_TRUE(agent.m_Navies.empty());
    EXPECT_TRUE(agent.m_TransportFleets.empty());
}

TEST_F(AIUnitAgentTest, TheDesiredLevelFollowsTheSizeOfWhatItCommands)
{
    CUnit& army = Unit(LEVEL_ARMY, 1);
    CAIUnit& agent = Agent();
    EXPECT_EQ(CAIUnit::GetDesiredCommandLevel(agent), LEVEL_CORPS) << "neither a plan nor a theatre";
    ASSERT_TRUE(agent.AttachUnit(army));
    Posted();
    ASSERT_TRUE(army.GetPlan().IsActive());
    struct SCase
    {
        int m_Provinces;
        int m_Level;
    };
    for (const SCase& test : {SCase{5, LEVEL_CORPS}, SCase{6, LEVEL_ARMY}, SCase{10, LEVEL_ARMY},
                              SCase{11, LEVEL_ARMYGROUP}, SCase{29, LEVEL_ARMYGROUP}, SCase{30, LEVEL_THEATRE}})
    {
        army.GetPlan().CopyOpsArea(std::vector<CProvince*>(static_cast<std::size_t>(test.m_Provinces), &Province(1)));
        EXPECT_EQ(CAIUnit::GetDesiredCommandLevel(agent), test.m_Level) << test.m_Provinces;
    }
}

TEST_F(AIUnitAgentTest, WithoutAUnitOnlyTheTreeStepsRun)
{
    CAIUnit& idle = Agent();
    CCurrentGameState::Get().SetDate(COrvDate("1936.1.1"));
    idle.Plan();
    EXPECT_TRUE(idle.m_Reclassify) << "no classification without a unit";
    EXPECT_FALSE(idle.m_TargetsBuilt);

    CAIUnit& busy = Agent();
    ASSERT_TRUE(busy.AttachUnit(Unit(LEVEL_CORPS, 1)));
    busy.Plan();
    EXPECT_FALSE(busy.m_Reclassify);
    EXPECT_TRUE(busy.m_TargetsBuilt);
    EXPECT_TRUE(busy.m_BaseScoresBuilt);
}

TEST(AIUnitBusy, AnAIDestinationOrARealOrderKeepsAUnitBusy)
{
    std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_DIVISION);
    EXPECT_FALSE(IsUnitBusy(*unit));
    unit->SetAIDestination(4);
    EXPECT_TRUE(IsUnitBusy(*unit));
}

// The computer opponent's agents in its saved record: a military agent with
// its members, a second one without a unit, an invasion with its army, the
// AI marks of the units and the agents' places in the event lists come back
// in both save forms, and the loaded AI writes the same record again.
// Members the loaded game cannot place are dropped.
namespace
{
// The agents' record: the military agent fixture with agents of every kind
// and a loaded AI beside the saving one.
class AIAgentRecordTest : public AIUnitAgentTest
{
protected:
    void TearDown() override
    {
        m_Loaded.reset();
        AIUnitAgentTest::TearDown();
    }

    // A corps agent with members of every kind, a division under it with
    // marks, and an agent without a unit listed after it.
    void MakeAgents()
    {
        CUnit& corps = Unit(LEVEL_CORPS, 1);
        m_Division = &Unit(LEVEL_DIVISION, 2);
        m_Corps = CAIUnit::Create(*m_AI, corps);
        m_Corps->SetCountdown(3);
        m_Corps->m_AnchorProvince = &Province(2);
        m_Corps->m_OperationsArea = {&Province(3), &Province(1)};
        m_Corps->m_Armies = {m_Division->AsArmy()};
        m_Corps->m_Offensive = true;
        m_Corps->m_HoldsGround = false;
        m_Corps->m_StrengthRatio = 0.1F;
        m_Corps->m_OurPower = 781;
        auto target = std::make_unique<SAITarget>();
        target->m_Province = &Province(4);
        target->m_Weight = -2.5F;
        target->m_Counters[2] = 6;
        m_Corps->m_Targets.push_back(std::move(target));
        for (const int id : {3, 3, 2})
        {
            auto entry = std::make_unique<SFrontEntry>();
            entry->m_Province = &Province(id);
            entry->m_Needed = id * 10 + static_cast<int>(m_Corps->m_AttackEntries.size());
            m_Corps->m_AttackIndex.emplace(id, entry.get());
            m_Corps->m_AttackEntries.push_back(std::move(entry));
        }
        m_Corps->m_ObjectiveCloseness = {{4, 1.5F}, {2, 0.25F}};
        m_Corps->m_EnemyUnits.AddTail(CID(5000, 7));
        m_Corps->m_ThreatenedProvinces.AddTail(&Province(3));
        m_Corps->m_BaseScores.emplace_back(2, 0.3F);
        m_Corps->m_SubUnitRequests = {0, -2, 1};
        m_Division->SetAIAgent(m_Corps);
        m_Division->SetAIDestination(3);
        m_Division->SetAIFrontLine(true);
        m_Division->SetAIScratch(1, 0.7F);
        m_Division->SetAILoadAssigned(true);
        m_Division->AddAILoadWeight(40);

        m_Spare = new CAIUnit(*m_AI, Ger());
        m_Spare->CreateId();
        m_AI->AddUnitAgent(m_Spare);
        m_Spare->SubscribeEvents();

        m_Landing = &Unit(LEVEL_DIVISION, 3);
        CAIAgent* invasion = MakeInvasionAgent(Ger(), Province(4), *m_AI);
        m_AI->AddInvasionAgent(invasion);
        invasion->AssignUnit(*m_Landing);
        invasion->CreateId();
        invasion->Activate();
    }

    // The record read back from its written form, and a new AI of the
    // country that took it up, with the event lists in the saved order.
    COrvAIRecord ReadBack(const std::string& written, int mode)
    {
        COrvAIRecord read;
        const std::unique_ptr<CReader> reader = script_test::MakeReader(written, mode);
        read.Read(*reader);
        EXPECT_FALSE(reader->HasErrors()) << mode;
        return read;
    }
    COrvAI& Load(const COrvAIRecord& record)
    {
        m_Loaded.reset();
        m_Loaded = std::make_unique<COrvAI>(Ger(), Ger().GetIndex());
        m_Loaded->SetInControl(true);
        m_Loaded->Restore(record);
        COrvAI::RestoreSubscriptionOrder({{m_Loaded.get(), &record}});
        return *m_Loaded;
    }
    static std::string Write(const COrvAIRecord& record, int mode)
    {
        return script_test::WriteToMemory(mode, [&record](CWriter& writer) { record.WriteMembers(writer); });
    }
    static std::vector<std::uint32_t> ListedIds(int event, const COrvAI& ai)
    {
        std::vector<std::uint32_t> ids;
        for (CAISubscriber* subscriber : GetAISubscribers(event))
            if (const auto* agent = dynamic_cast<const CAIAgent*>(subscriber); agent != nullptr &&
                                                                              agent->GetOwner() == &ai)
                ids.push_back(agent->GetId().GetId());
        return ids;
    }

    CUnit* m_Division = nullptr;
    CAIUnit* m_Corps = nullptr;
    CAIUnit* m_Spare = nullptr;
    CUnit* m_Landing = nullptr;
    std::unique_ptr<COrvAI> m_Loaded;
};

const CAIUnit& FirstAgent(const COrvAI& ai)
{
    return *static_cast<const CAIUnit*>(ai.GetUnitAgents().GetHead()->GetValue());
}
} // namespace

TEST_F(AIAgentRecordTest, TheMilitaryAgentsComeBackAsTheySavedInBothForms)
{
    MakeAgents();
    // The spare agent heard of the armies made before the corps agent.
    m_Corps->Unsubscribe(AI_EVENT_ARMY_READY);
    m_Corps->Subscribe(AI_EVENT_ARMY_READY);
    const std::vector<std::uint32_t> order = ListedIds(AI_EVENT_ARMY_READY, *m_AI);
    ASSERT_EQ(order, (std::vector<std::uint32_t>{m_Spare->GetId().GetId(), m_Corps->GetId().GetId()}));
    COrvAIRecord saved;
    m_AI->WriteRecord(saved);
    ASSERT_EQ(saved.m_MilitaryAgents.size(), 2u);
    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const std::string written = Write(saved, mode);
        const COrvAIRecord read = ReadBack(written, mode);
        const COrvAI& loaded = Load(read);
        ASSERT_EQ(loaded.GetUnitAgents().GetSize(), 2) << mode;
        const CAIUnit& corps = FirstAgent(loaded);
        EXPECT_EQ(corps.GetId().GetId(), m_Corps->GetId().GetId()) << mode;
        EXPECT_EQ(corps.GetCountdown(), 3) << mode;
        EXPECT_TRUE(corps.IsActive()) << mode;
        EXPECT_EQ(corps.GetUnit(), m_Corps->GetUnit()) << mode;
        EXPECT_EQ(corps.m_OperationsArea, m_Corps->m_OperationsArea) << mode;
        EXPECT_EQ(corps.m_Armies, m_Corps->m_Armies) << mode;
        EXPECT_TRUE(corps.m_Offensive && !corps.m_HoldsGround) << mode;
        EXPECT_EQ(corps.m_StrengthRatio, 0.1F) << mode;
        ASSERT_EQ(corps.m_Targets.size(), 1u) << mode;
        EXPECT_EQ(corps.m_Targets[0]->m_Weight, -2.5F) << mode;
        EXPECT_EQ(corps.m_Targets[0]->m_Counters[2], 6) << mode;
        // Entries in order, the index naming the first entry of a province.
        ASSERT_EQ(corps.m_AttackEntries.size(), 3u) << mode;
        EXPECT_EQ(corps.m_AttackIndex.at(3), corps.m_AttackEntries[0].get()) << mode;
        EXPECT_EQ(corps.m_AttackIndex.at(2)->m_Needed, 22) << mode;
        EXPECT_EQ(corps.m_ObjectiveCloseness, m_Corps->m_ObjectiveCloseness) << mode;
        // The units' marks name the loaded agents.
        EXPECT_EQ(m_Division->GetAIAgent(), &corps) << mode;
        EXPECT_EQ(m_Division->GetAIDestination(), 3) << mode;
        EXPECT_TRUE(m_Division->IsAIFrontLine() && m_Division->IsAILoadAssigned()) << mode;
        EXPECT_EQ(m_Division->GetAILoadWeight(), 40) << mode;
        EXPECT_EQ(m_Division->GetAIScratch(1), 0.7F) << mode;
        EXPECT_EQ(ListedIds(AI_EVENT_ARMY_READY, loaded), order) << mode;
        ASSERT_EQ(loaded.GetInvasionAgents().GetSize(), 1) << mode;
        const auto* invasion = static_cast<const CAIInvasion*>(loaded.GetInvasionAgents().GetHead()->GetValue());
        EXPECT_EQ(invasion->GetTarget(), &Province(4)) << mode;
        EXPECT_EQ(invasion->GetArmies(), std::vector<CUnit*>{m_Landing}) << mode;
        EXPECT_EQ(m_Landing->GetAIAgent(), invasion) << mode;
        EXPECT_TRUE(loaded.FindAgent(loaded.MakeAgentId(m_Spare->GetId().GetId()))->IsSubscribed(AI_EVENT_NAVY_READY))
            << mode;

        COrvAIRecord again;
        loaded.WriteRecord(again);
        EXPECT_EQ(Write(again, mode), written) << mode;
    }

    // A country a player now leads keeps its units to itself.
    const CAIAgent* bound = m_Division->GetAIAgent();
    COrvAI played(Ger(), Ger().GetIndex());
    played.Restore(saved);
    EXPECT_TRUE(played.GetUnitAgents().IsEmpty());
    EXPECT_TRUE(played.GetInvasionAgents().IsEmpty());
    EXPECT_EQ(m_Division->GetAIAgent(), bound);
}

// A unit, province or owner area the loaded game lacks leaves its list; cut
// lists and an invasion without its target are dropped; nothing is taken up
// wrong and no read fails.
TEST_F(AIAgentRecordTest, MembersTheLoadedGameCannotPlaceAreDropped)
{
    const std::string text = "ai = yes military_agent = { agent_state = { 9 1 2 0 0 } unit = { 5000 99 } "
                             "operations_area = { 1 100000 -1 2 } armies = { 5000 99 7 } "
                             "attack_entries = { 3 0 0 1 2 3 } ai_targets = { 100000 0 0 0 0 0 0 } "
                             "places = { 100000 } theatre_areas = { 100000 } flags = { 0 } }"
                             "invasion_agent = { agent_state = { 10 1 1 0 0 } target = { 100000 } } "
                             "unit_marks = { 5000 99 9 } subscriptions = { 6 0 9 40 0 9 6 1 77 }";
    const COrvAIRecord read = ReadBack(text, CStream::TYPE_TEXT);
    const COrvAI& loaded = Load(read);
    ASSERT_EQ(loaded.GetUnitAgents().GetSize(), 1);
    EXPECT_TRUE(loaded.GetInvasionAgents().IsEmpty());
    const CAIUnit& agent = FirstAgent(loaded);
    EXPECT_EQ(agent.GetUnit(), nullptr);
    EXPECT_EQ(agent.m_OperationsArea, (std::vector<CProvince*>{&Province(1), &Province(2)}));
    EXPECT_TRUE(agent.m_Armies.empty());
    EXPECT_TRUE(agent.m_AttackEntries.empty());
    EXPECT_TRUE(agent.m_Targets.empty());
    EXPECT_EQ(agent.m_AnchorProvince, nullptr);
    EXPECT_TRUE(agent.m_TheatreAreas.empty());
    // A short group sets what it holds; the others keep their defaults.
    EXPECT_FALSE(agent.m_NeedsTransportCheck);
    EXPECT_TRUE(agent.m_HoldsGround);
    EXPECT_EQ(ListedIds(AI_EVENT_ARMY_READY, loaded), std::vector<std::uint32_t>{9});
}
