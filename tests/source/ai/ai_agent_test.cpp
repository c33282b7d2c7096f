// The agents of the computer opponent: countdowns, the three ways an agent
// stops, the parent and child protocol, the event lists and their walks, and
// the link between a unit and the agent that commands it.

#include "ai/ai_agent.h"
#include "ai/ai_events.h"
#include "ai/ai_subscriber.h"
#include "source/orders/land_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Records what happens to it into a shared log.
class CRecordingAgent : public CAIAgent
{
public:
    // The log is held by reference, so it must outlive the agent. Agents of one test that share
    // m_Log write into a single sequence, which lets a test check the order between agents and not
    // just what each one heard.
    CRecordingAgent(std::string name, std::vector<std::string>& log)
        : CAIAgent(CCountryTag()), m_Name(std::move(name)), m_Log(log)
    {
    }
    void Tick() override { m_Log.push_back(m_Name + " tick"); }
    void OnDetached() override { m_Log.push_back(m_Name + " detached"); }
    // The link's state is read at the moment of the call, so the log shows whether the unit had
    // already lost its agent when the notice arrived.
    void ReleaseUnit(CUnit& unit) override
    {
        m_Log.push_back(m_Name + " released, link " + (unit.GetAIAgent() == nullptr ? "clear" : "set"));
    }
    bool AssignUnit(CUnit&) override
    {
        m_Log.push_back(m_Name + " assigned");
        return true;
    }
    void OnArmyReady(CUnit&) override { m_Log.push_back(m_Name + " army ready"); }
    void OnArmyCreated(CUnit&) override { m_Log.push_back(m_Name + " army created"); }
    void OnArmyRemoved(CUnit& unit) override
    {
        m_Log.push_back(m_Name + " army removed, link " + (unit.GetAIAgent() == nullptr ? "clear" : "set"));
    }
    void OnWarStarted(const CCountryTag&, const CCountryTag&) override
    {
        // The entry is written before the hook runs, so whatever the hook causes is logged after
        // it.
        m_Log.push_back(m_Name + " war");
        if (m_OnWar)
            m_OnWar();
    }
    std::function<void()> m_OnWar;

private:
    std::string m_Name;
    std::vector<std::string>& m_Log;
};

class AIAgentTest : public ::testing::Test
{
protected:
    // The subscriber lists are reached through free functions and belong to no fixture, so an
    // entry left behind would carry over into the next test.
    void TearDown() override { ClearAISubscribers(); }
    std::vector<std::string> m_Log;
};

class AIUnitEventTest : public LandOrderTest
{
protected:
    void TearDown() override
    {
        // Subscriptions go first, while the world the base fixture built still stands.
        ClearAISubscribers();
        LandOrderTest::TearDown();
    }
    std::vector<std::string> m_Log;
};
} // namespace

TEST_F(AIAgentTest, CountdownsTick)
{
    // One agent serves all rows, so each row sets its active state and countdown again and empties
    // the log.
    CRecordingAgent agent("a", m_Log);
    const struct
    {
        bool active;
        int countdown;
        int updates;
        int ticks;
    } cases[] = {
        {true, 0, 5, 0},  // 0 never reaches 0 again by counting
        {true, -3, 5, 0}, // nor does a countdown below 0
        {true, 1, 1, 1},  // 1 ticks on the next update
        {true, 3, 3, 1},
        {true, 3, 2, 0},
        {false, 1, 3, 0}, // an inactive agent never ticks
    };
    for (const auto& c : cases)
    {
        m_Log.clear();
        if (c.active)
            agent.Activate();
        else
            agent.Deactivate();
        // Set after the activation call, so the updates start from the row's value whatever that
        // call does to the countdown. With 3, the third update ticks and two updates are not
        // enough.
        agent.SetCountdown(c.countdown);
        for (int i = 0; i < c.updates; ++i)
            agent.Update();
        EXPECT_EQ(static_cast<int>(m_Log.size()), c.ticks) << c.active << " " << c.countdown << " " << c.updates;
    }
}

TEST_F(AIAgentTest, InactiveParentStillUpdatesItsChildren)
{
    auto* parent = new CRecordingAgent("parent", m_Log);
    auto* child = new CRecordingAgent("child", m_Log);
    parent->AddChild(child);
    // Both calls are needed: AddChild enters the child in the parent's list but leaves the child's
    // own parent link alone.
    child->SetParent(parent);
    child->Activate();
    child->SetCountdown(1);
    // The parent was never activated and does not tick itself, yet it passes the update on, and
    // the child's countdown goes from 1 to 0.
    parent->Update();
    EXPECT_EQ(m_Log, (std::vector<std::string>{"child tick"}));
    // The child is not deleted here: a parent's destructor deletes the children still in its list,
    // which is why both are on the heap.
    delete parent;
}

TEST_F(AIAgentTest, DeactivationCancelsActiveChildrenAndDetachesTheRest)
{
    // These agents live on the stack, so the parent's list has to be empty before the scope ends,
    // or its destructor would delete objects it did not allocate.
    CRecordingAgent parent("parent", m_Log);
    CRecordingAgent active("active", m_Log);
    CRecordingAgent idle("idle", m_Log);
    for (CRecordingAgent* child : {&active, &idle})
    {
        parent.AddChild(child);
        child->SetParent(&parent);
    }
    parent.Activate();
    active.Activate();
    parent.Deactivate();
    EXPECT_EQ(parent.CountChildren(), 0);
    EXPECT_FALSE(parent.IsActive());
    EXPECT_TRUE(active.IsCancelled());
    EXPECT_FALSE(idle.IsCancelled());
    // Both children hear the detachment, in list order. What differs is that the active one is
    // also cancelled, while the idle one is merely let go and could be used again.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"active detached", "idle detached"}));
}

TEST_F(AIAgentTest, ACancelledChildOfAnotherParentStillLeavesTheList)
{
    CRecordingAgent parent("parent", m_Log);
    CRecordingAgent stray("stray", m_Log);
    parent.AddChild(&stray); // its parent link is not this agent
    stray.Activate();
    // Cancelling a child normally takes it out through its own parent link. That link does not
    // lead here, so the parent has to drop the entry itself; a loop waiting for the list to empty
    // would otherwise never finish.
    parent.Deactivate(); // must end
    EXPECT_EQ(parent.CountChildren(), 0);
    EXPECT_TRUE(stray.IsCancelled());
}

TEST_F(AIAgentTest, FinishAndCancelOfRootsAndChildren)
{
    {
        CRecordingAgent root("root", m_Log);
        root.Activate();
        root.Finish();
        EXPECT_TRUE(root.IsFinished());
        EXPECT_TRUE(m_Log.empty()) << "a finished root hears nothing";
        // Finishing does not shut out a later cancel: the root is told of its detachment now, and
        // that is the one entry in the log.
        root.Cancel();
        EXPECT_EQ(m_Log, (std::vector<std::string>{"root detached"}));
    }
    m_Log.clear();
    CRecordingAgent parent("parent", m_Log);
    CRecordingAgent first("first", m_Log);
    CRecordingAgent second("second", m_Log);
    for (CRecordingAgent* child : {&first, &second})
    {
        parent.AddChild(child);
        child->SetParent(&parent);
        child->Activate();
    }
    // Unlike the root above, a child that finishes is detached at once, because it has a parent to
    // leave. Abort ends in the cancelled state and leaves the list the same way.
    first.Finish();
    second.Abort();
    EXPECT_EQ(parent.CountChildren(), 0);
    EXPECT_TRUE(first.IsFinished());
    EXPECT_TRUE(second.IsCancelled());
    EXPECT_EQ(m_Log, (std::vector<std::string>{"first detached", "second detached"}));
}

TEST_F(AIAgentTest, AChildMayLeaveOrDeleteASiblingDuringTheUpdate)
{
    auto* parent = new CRecordingAgent("parent", m_Log);
    class CSiblingKiller : public CAIAgent
    {
    public:
        using CAIAgent::CAIAgent;
        // Runs inside the parent's walk over its children and deletes one the walk has not reached
        // yet.
        void Tick() override { GetParent()->DeleteChild(m_Victim); }
        CAIAgent* m_Victim = nullptr;
    };
    auto* killer = new CSiblingKiller(CCountryTag());
    auto* victim = new CRecordingAgent("victim", m_Log);
    auto* last = new CRecordingAgent("last", m_Log);
    for (CAIAgent* child : std::vector<CAIAgent*>{killer, victim, last})
    {
        parent->AddChild(child);
        child->SetParent(parent);
        child->Activate();
        // All three are due on the same update, so a missing tick can only come from the deletion.
        child->SetCountdown(1);
    }
    killer->m_Victim = victim;
    parent->Update();
    // The killer comes first in the list and logs nothing. The victim is gone before its turn, and
    // the walk still reaches the child behind it, leaving 3 - 1 = 2 children.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"last tick"}));
    EXPECT_EQ(parent->CountChildren(), 2);
    delete parent;
}

TEST_F(AIAgentTest, UnsubscribingDuringAWalkSkipsTheSubscriberAndFreesItsEntryLater)
{
    CRecordingAgent first("first", m_Log);
    CRecordingAgent second("second", m_Log);
    CRecordingAgent late("late", m_Log);
    first.Subscribe(AI_EVENT_WAR_STARTED);
    second.Subscribe(AI_EVENT_WAR_STARTED);
    // The list holds first and second when the walk starts. During first's call second's entry is
    // emptied and late is appended, giving three entries; the walk skips and frees the emptied
    // one, which leaves two.
    first.m_OnWar = [&] {
        second.Unsubscribe(AI_EVENT_WAR_STARTED);
        late.Subscribe(AI_EVENT_WAR_STARTED);
        // Without this the second walk below would subscribe late again and it would be heard
        // there.
        first.m_OnWar = nullptr;
    };
    RaiseAIWarStarted(CCountryTag(), CCountryTag());
    EXPECT_EQ(m_Log, (std::vector<std::string>{"first war", "late war"})) << "appended behind: reached";
    EXPECT_EQ(GetAISubscriberEntryCount(AI_EVENT_WAR_STARTED), 2u) << "freed as the walk passed it";

    // Outside a walk the entry waits, emptied, for the next walk.
    late.Unsubscribe(AI_EVENT_WAR_STARTED);
    // The subscription ends at once even though the entry still counts, so the entry count is not
    // the number of subscribers.
    EXPECT_FALSE(late.IsSubscribed(AI_EVENT_WAR_STARTED));
    EXPECT_EQ(GetAISubscriberEntryCount(AI_EVENT_WAR_STARTED), 2u);
    m_Log.clear();
    RaiseAIWarStarted(CCountryTag(), CCountryTag());
    EXPECT_EQ(m_Log, (std::vector<std::string>{"first war"}));
    EXPECT_EQ(GetAISubscriberEntryCount(AI_EVENT_WAR_STARTED), 1u);
}

TEST_F(AIAgentTest, ADeletedSubscriberLeavesEveryList)
{
    auto* agent = new CRecordingAgent("gone", m_Log);
    agent->Subscribe(AI_EVENT_WAR_STARTED);
    agent->Subscribe(AI_EVENT_ARMY_READY);
    // There is no Unsubscribe first: the destructor has to do it, or the raise below would call
    // through a dangling pointer.
    delete agent;
    RaiseAIWarStarted(CCountryTag(), CCountryTag());
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(AIAgentTest, ChangesInThePassWaitForTheQueue)
{
    CRecordingAgent agent("queued", m_Log);
    std::vector<SSubscriptionChange> queue;
    {
        // While the scope lives, changes are recorded in the queue and do not touch the lists.
        const CSubscriptionQueueScope scope(queue);
        agent.Subscribe(AI_EVENT_WAR_STARTED);
        agent.Subscribe(AI_EVENT_WAR_ENDED);
        agent.Unsubscribe(AI_EVENT_WAR_ENDED);
    }
    // Each call is kept as its own change, and nothing is merged: the two for the war's end stay
    // as a pair. The end of the scope applies nothing either.
    EXPECT_EQ(queue.size(), 3u);
    EXPECT_FALSE(agent.IsSubscribedAnywhere());
    // The order of the queue decides the result: subscribe then unsubscribe leaves the agent off
    // the list, and the reverse would leave it on.
    ApplySubscriptionChanges(queue);
    EXPECT_TRUE(queue.empty());
    EXPECT_TRUE(agent.IsSubscribed(AI_EVENT_WAR_STARTED));
    EXPECT_FALSE(agent.IsSubscribed(AI_EVENT_WAR_ENDED));
}

TEST_F(AIUnitEventTest, TheLinkedAgentHearsFirstAndTheLinkIsClearedBeforeTheRemoval)
{
    // The commander subscribes to nothing, so what it hears comes through the unit's link alone.
    CRecordingAgent commander("commander", m_Log);
    CRecordingAgent listener("listener", m_Log);
    listener.Subscribe(AI_EVENT_ARMY_READY);
    listener.Subscribe(AI_EVENT_ARMY_CREATED);
    listener.Subscribe(AI_EVENT_ARMY_REMOVED);
    CUnit& unit = Division(1);
    unit.SetAIAgent(&commander);
    EXPECT_TRUE(GetUnitOwners().HasAIAgent(unit));
    GetUnitOwners().NotifyUnitCreated(unit);
    GetUnitOwners().NotifyUnitDestroyed(unit);
    // On creation the linked agent is assigned before the lists are raised, ready before created.
    // On destruction the link is cleared first, then the commander is told, then the list, so
    // neither can reach the commander through the unit any more.
    EXPECT_EQ(m_Log, (std::vector<std::string>{"commander assigned", "listener army ready", "listener army created",
                                               "commander released, link clear",
                                               "listener army removed, link clear"}));
    EXPECT_FALSE(GetUnitOwners().HasAIAgent(unit));

    // Fleets and air units raise no army list; nobody listens to theirs here.
    m_Log.clear();
    GetUnitOwners().NotifyUnitCreated(Make(LEVEL_NAVY, 5, "transport_ship"));
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(AIUnitEventTest, DeletingAnAgentFreesTheUnitsItCommands)
{
    // The country's own units are the ones whose links it clears.
    auto made = CUnit::Create(LEVEL_DIVISION);
    made->SetOwner(Ger());
    made->SetLocation(&Province(1));
    // The country's list takes ownership here, so from now on the unit is used through the
    // returned reference and not through the moved pointer.
    CUnit& unit = Ger().GetCountry()->AddUnit(std::move(made));
    CAIAgent* owner = new CAIAgent(Ger());
    unit.SetAIAgent(owner);
    // The agent is deleted while the unit still points at it; the destructor must find the unit
    // through the country and clear that pointer.
    delete owner;
    EXPECT_EQ(unit.GetAIAgent(), nullptr);
    Ger().GetCountry()->GetUnits().Delete(unit);
}
