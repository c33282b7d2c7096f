// The computer opponent's agents in its saved record: a military agent with
// its members, a second one without a unit, an invasion with its army, the AI marks of the units and
// the agents' places in the event lists come back in both save forms, and
// the loaded AI writes the same record again. Members the loaded game cannot
// place are dropped. Units of GER on the row of the land fixture.

#include "ai/ai_agent_state.h"
#include "ai/ai_strategy.h"
#include "ai/ai_invasion.h"
#include "ai/ai_target.h"
#include "ai/ai_unit.h"
#include "ai/front_entry.h"
#include "ai/invasion_agents.h"
#include "ai/orv_ai.h"
#include "ai/orv_ai_record.h"
#include "commands/command_registry.h"
#include "gamestate/current_game_state.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "source/ai/ai_call_harness.h"
#include "source/orders/land_fixture.h"
#include "units/unit_kinds.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
class AIAgentRecordTest : public LandOrderTest, protected CAICallHarness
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
        m_Loaded.reset();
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
}

// A unit, province or owner area the loaded game lacks leaves its list; cut
// lists and an invasion without its target are dropped; nothing is taken up
// wrong and no read fails.
TEST_F(AIAgentRecordTest, MembersTheLoadedGameCannotPlaceAreDropped)
{
    const std::string text = "military_agent = { agent_state = { 9 1 2 0 0 } unit = { 5000 99 } "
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
