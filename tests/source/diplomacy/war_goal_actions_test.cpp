// Adding a war goal to a running war: the wait between goals, the casus
// belli used up, the saved forms, the joining offer and forged goals.

#include "diplomacy/war_goal_actions.h"

#include "rules/date_text.h"
#include "source/diplomacy/war_action_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace war_action_test;

// Each test starts with GER already at war with FRA over an always_ok goal. That goal counts as
// GER's first and has started the wait, so a test that needs a valid second goal must first move
// the date past it.
class WarGoalActionsTest : public CWarActionTest
{
protected:
    // A fresh fixture for the next case of a table; the messages of the last
    // one go with their types.
    void Restart()
    {
        m_Shell.m_Logged.clear();
        // The test framework still runs its own SetUp before the test and TearDown after it, so
        // each restart has to tear down first and set up last to keep the two in pairs.
        TearDown();
        SetUp();
    }
    std::vector<SLocalisationRow> GetTexts() const override
    {
        std::vector<SLocalisationRow> rows = CWarActionTest::GetTexts();
        rows.push_back({"CAN_NOT_ADD_WARGOAL_UNTIL", "wait until $DATE$"});
        rows.push_back({"DIPL_NOT_AT_WAR", "not at war"});
        rows.push_back({"WARGOALDESC", "a goal against $COUNTRY$"});
        return rows;
    }
    // A failed assertion here makes the framework skip the test body, so no test reads a war that
    // was never declared.
    void SetUp() override
    {
        CWarActionTest::SetUp();
        ASSERT_TRUE(Declare("GER", "FRA"));
    }
    // Uses the same two countries for the action and its goal, because a goal naming others is
    // refused. Nothing is run yet.
    static CAddWarGoalAction AddGoal(const char* type, const char* actor = "GER", const char* recipient = "FRA")
    {
        CAddWarGoalAction action(Tag(actor), Tag(recipient));
        action.SetWarGoal(Goal(type, actor, recipient));
        return action;
    }
    // Counts the goals of one actor in the GER and FRA war. GER starts at 1 with the goal of the
    // declaration.
    static std::size_t GoalCount(const char* actor = "GER")
    {
        return WarOf("GER", "FRA")->GetWarGoals(Tag(actor)).size();
    }
    // The hours until the next-war-goal date, which the declaration set.
    static void AdvanceToNextGoalDate()
    {
        // Lands exactly on the date, where a goal is still refused. Tests that need a usable goal
        // advance one more hour.
        State().SetDate(Status("GER", "FRA").GetNextWargoalDate());
    }
    static std::string Written(const CDiplomaticAction& action) { return action.ToText(); }
};

// The declaration's goal starts the wait: refused before the date and at
// its very hour, possible an hour later.
TEST_F(WarGoalActionsTest, TheWaitBetweenGoals)
{
    const COrvDate next = Status("GER", "FRA").GetNextWargoalDate();
    EXPECT_EQ(next, COrvDate("1936.4.1.0")) << "three months after the declaration";
    // The wait has to show in three places: the action can't be selected, its text names the date,
    // and its command refuses to run.
    CAddWarGoalAction early = AddGoal("any_land");
    EXPECT_FALSE(early.IsSelectable());
    EXPECT_EQ(early.CanDo(), "wait until " + ToShortText(next, false, false));
    EXPECT_FALSE(Run(early));

    AdvanceToNextGoalDate();
    CAddWarGoalAction atTheHour = AddGoal("any_land");
    EXPECT_FALSE(atTheHour.IsSelectable()) << "the date must lie before now";
    EXPECT_FALSE(Run(atTheHour));

    AdvanceHours(1);
    CAddWarGoalAction later = AddGoal("any_land");
    EXPECT_TRUE(later.IsSelectable());
    EXPECT_EQ(later.CanDo(), "");
    EXPECT_EQ(later.GetDescription(), "a goal against FRA");
    ASSERT_TRUE(Run(later));
    EXPECT_EQ(GoalCount(), 2u);
    // The new wait counts from the hour the goal was added, not from the old date: a goal at 1
    // o'clock on 1936.4.1 allows the next after 1 o'clock on 1936.7.1.
    COrvDate expected = State().GetDate();
    expected.AddMonths(3);
    EXPECT_EQ(Status("GER", "FRA").GetNextWargoalDate(), expected);
}

TEST_F(WarGoalActionsTest, NoWarNoGoal)
{
    // GER's war is with FRA only. The text must name the missing war and not a wait, and the
    // joining offer is held to the same rule.
    CAddWarGoalAction action = AddGoal("any_land", "GER", "ITA");
    EXPECT_EQ(action.CanDo(), "not at war");
    EXPECT_FALSE(action.IsValid());
    CJoinFactionGoalAction join(Tag("GER"), Tag("ITA"));
    join.SetWarGoal(Goal("any_land", "GER", "ITA"));
    EXPECT_FALSE(join.IsValid());
}

// The goal uses up the first held casus belli of its type; another stays.
TEST_F(WarGoalActionsTest, AHeldCasusBelliOfTheTypeIsUsedUp)
{
    const CCasusBelliTypeDataBase& types = CCasusBelliTypeDataBase::GetInstance();
    // any_land can be used without holding a casus belli, yet a held one of that type is still
    // spent. The always_ok one is there to show that the type is matched.
    Add<CCasusBelli>("GER", "FRA", new CCasusBelli(types.GetByName("any_land").GetIndex()));
    Add<CCasusBelli>("GER", "FRA", new CCasusBelli(types.GetByName("always_ok").GetIndex()));
    // Counted after both were added, so a drop of exactly one means that nothing else was removed.
    const int relations = RelationCount();
    AdvanceToNextGoalDate();
    AdvanceHours(1);
    CAddWarGoalAction action = AddGoal("any_land");
    ASSERT_TRUE(Run(action));
    EXPECT_EQ(RelationCount(), relations - 1);
    ASSERT_EQ(Status("GER", "FRA").GetCasusBelli().GetSize(), 1);
    EXPECT_EQ((*Status("GER", "FRA").GetCasusBelli().begin())->GetTypeIndex(), types.GetByName("always_ok").GetIndex());
}

// An equal goal is neither valid nor added a second time.
TEST_F(WarGoalActionsTest, AGoalHeldAlreadyIsNotAddedAgain)
{
    CWar& war = *WarOf("GER", "FRA");
    // Adding to the war directly goes round the action's wait, so the second goal is in place
    // while the wait still runs. The repeated call must then leave the count at 2.
    war.AddWarGoal(Goal("any_land", "GER", "FRA"), Tag("GER").GetIndex());
    ASSERT_EQ(GoalCount(), 2u);
    war.AddWarGoal(Goal("any_land", "GER", "FRA"), Tag("GER").GetIndex());
    EXPECT_EQ(GoalCount(), 2u);
    AdvanceToNextGoalDate();
    AdvanceHours(1);
    // The wait is over by now, so the equal goal is what makes this action invalid.
    CAddWarGoalAction again = AddGoal("any_land");
    EXPECT_FALSE(again.IsValid());
}

TEST_F(WarGoalActionsTest, SavedForms)
{
    // An unset goal is left out of the text altogether and not written as an empty entry. The same
    // holds for the leader below.
    CAddWarGoalAction empty(Tag("GER"), Tag("FRA"));
    EXPECT_EQ(Written(empty).find("war_goal"), std::string::npos);
    CAddWarGoalAction withGoal = AddGoal("any_land");
    EXPECT_NE(Written(withGoal).find("war_goal"), std::string::npos);

    CJoinFactionGoalAction noLeader(Tag("GER"), Tag("FRA"));
    noLeader.SetWarGoal(Goal("any_land", "GER", "FRA"));
    ASSERT_EQ(noLeader.GetLeader().GetIndex(), 0) << "the axis has no member";
    const std::string text = Written(noLeader);
    EXPECT_EQ(text.find("leader"), std::string::npos);
    EXPECT_NE(text.find("war_goal"), std::string::npos) << "the joining goal travels with the offer";

    // Sent or saved and read back, the goal and the leader come back.
    Join("ITA", "axis");
    // Built after ITA joined the axis, so this offer has a leader to carry, unlike the one above.
    CJoinFactionGoalAction withLeader(Tag("GER"), Tag("FRA"));
    withLeader.SetWarGoal(Goal("any_land", "GER", "FRA"));
    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        std::unique_ptr<CDiplomaticActionCommand> command = withLeader.MakeCommand();
        const std::string bytes =
            script_test::WriteToMemory(mode, [&command](CWriter& writer) { command->WriteMembers(writer); });
        std::unique_ptr<CReader> reader =
            mode == CStream::TYPE_BINARY ? script_test::MakeBinaryReader(bytes) : script_test::MakeTextReader(bytes);
        // Starts without knowing which action it will hold. Reading must create the right class
        // from the data, which the cast below checks.
        CDiplomaticActionCommand received;
        received.Read(*reader);
        const auto* join = dynamic_cast<const CJoinFactionGoalAction*>(received.GetAction());
        ASSERT_NE(join, nullptr) << mode;
        EXPECT_EQ(join->GetLeader(), Tag("ITA")) << mode;
        EXPECT_TRUE(join->GetWarGoal() == withLeader.GetWarGoal()) << mode;
        // Comparing the full text also covers the written fields that the two checks above don't
        // name.
        EXPECT_EQ(join->ToText(), withLeader.ToText()) << mode;
    }
}

TEST_F(WarGoalActionsTest, AJoiningOfferAddsItsGoalOnlyWhenAccepted)
{
    for (const int answer : {CDiplomaticAction::DECLINE, CDiplomaticAction::ACCEPT})
    {
        // Each answer needs its own war with a single goal; otherwise the goal accepted in one
        // round would count in the next.
        Restart();
        AdvanceHours(CDiplomaticAction::DIPLOMAT_HOURS + 1);
        CJoinFactionGoalAction offer(Tag("GER"), Tag("FRA"));
        offer.SetWarGoal(Goal("any_land", "GER", "FRA"));
        ASSERT_TRUE(Run(offer));
        EXPECT_EQ(GoalCount(), 1u) << "the proposal adds nothing";
        ASSERT_TRUE(Answer("FRA", answer));
        // The war starts with one goal, so declining leaves 1 and accepting gives 2.
        EXPECT_EQ(GoalCount(), answer == CDiplomaticAction::ACCEPT ? 2u : 1u) << answer;
        // Either answer closes the offer, so the helper finds no open one and returns false.
        EXPECT_FALSE(Answer("FRA", CDiplomaticAction::ACCEPT)) << "no second answer";
    }
}

TEST_F(WarGoalActionsTest, ForgedGoalsAreRefused)
{
    AdvanceToNextGoalDate();
    AdvanceHours(1);
    // GER now belongs to a human on another machine, so its commands are checked as received ones.
    State().SetController(Tag("GER").GetIndex(), CGameState::CONTROLLER_REMOTE_HUMAN);
    // The first row is the control: with the same war and date it passes, so the other rows fail
    // because of their goal. The goal must name the action's own two countries, conquer needs a
    // held casus belli, and pick_country needs a third country.
    const struct
    {
        const char* m_Name;
        CWarGoal m_Goal;
        bool m_Allowed;
    } cases[] = {
        {"usable", Goal("any_land", "GER", "FRA"), true},
        {"another actor", Goal("any_land", "ITA", "FRA"), false},
        {"another receiver", Goal("any_land", "GER", "ITA"), false},
        {"type not held", Goal("conquer", "GER", "FRA"), false},
        {"third country missing", Goal("pick_country", "GER", "FRA"), false},
    };
    for (const auto& c : cases)
    {
        CAddWarGoalAction action(Tag("GER"), Tag("FRA"));
        action.SetWarGoal(c.m_Goal);
        // The command is only asked, not run. If it added the usable goal, the joining offer below
        // would be refused for a goal already in the war.
        EXPECT_EQ(action.MakeCommand()->IsValidAtOnce(), c.m_Allowed) << c.m_Name;
        CJoinFactionGoalAction join(Tag("GER"), Tag("FRA"));
        join.SetWarGoal(c.m_Goal);
        EXPECT_EQ(join.MakeCommand()->IsValidAtOnce(), c.m_Allowed) << "join: " << c.m_Name;
    }
}

} // namespace
