// The stance each front agent's plan gets from the balance on its front: its
// force factor times its power ratio, lowered a step when the friends around
// the enemies are weaker than they are; its share of all fronts' enemy power.

#include "source/ai/ai_root_agents_fixture.h"

#include "unitcommands/plan_commands.h"

#include <gtest/gtest.h>

namespace ai_front_stances_test
{
class AIFrontStancesTest : public AIRootAgentsTest
{
protected:
    void SetUp() override
    {
        AIRootAgentsTest::SetUp();
        m_East = &Theatre(1, {4, 5}, {Eng()});
    }

    // A root agent on the front of the theatre with its plan's powers (in
    // thousandths) and its force factor; the plan starts prepared.
    CAIUnit& FrontAgent(CTheatre& theatre, int location, int ourRaw, int theirRaw, float forceFactor)
    {
        CAIUnit& agent = RootAgent(theatre, location);
        agent.m_FacesHostile = true;
        agent.m_StrengthRatio = forceFactor;
        SetPowers(agent, ourRaw, theirRaw);
        agent.GetUnit()->GetPlan().SetStance(STANCE_PREPARE);
        return agent;
    }
    // Carrying out a plan command counts the plan's powers afresh: a test
    // sets them again before each run.
    static void SetPowers(CAIUnit& agent, int ourRaw, int theirRaw)
    {
        CUnitPlan& plan = agent.GetUnit()->GetPlan();
        plan.SetOurPower(CFixedPoint::FromRaw(ourRaw));
        plan.SetTheirPower(CFixedPoint::FromRaw(theirRaw));
    }
    static void SetStrengths(int germany, int england, int france = 0)
    {
        // The lists' update counts the strengths afresh: they come after it.
        for (const CCountryTag& tag : {Ger(), Eng(), Fra()})
            tag.GetCountry()->UpdateRelationsAndLists();
        Ger().GetCountry()->SetStrengthRatingTotal(CFixedPoint(germany));
        Eng().GetCountry()->SetStrengthRatingTotal(CFixedPoint(england));
        Fra().GetCountry()->SetStrengthRatingTotal(CFixedPoint(france));
    }
    // Runs the routine and executes what it posted.
    void SetStances(bool forced = false)
    {
        m_AI->SetFrontStances(forced);
        TakePosted([](const CCommand&) { return ""; });
    }

    CTheatre* m_East = nullptr;
};
} // namespace ai_front_stances_test

using ai_front_stances_test::AIFrontStancesTest;
using ai_war_map::FAR;
using ai_war_map::FARTHER;

// t = force factor x our power / their power: below 0.99 defend, below 1.98
// attack, else blitz; a step lower when the friends' strength around the
// enemy is below 0.9 of the enemy's. A power below one whole point counts as
// none: the ratio is 10 then, as with no enemy power at all.
TEST_F(AIFrontStancesTest, StanceFollowsThePowerRatioAndTheFriendsAround)
{
    struct SCase
    {
        const char* m_Name;
        float m_ForceFactor;
        int m_OurRaw;
        int m_TheirRaw;
        int m_Germany;
        int m_England;
        int m_Stance;
    };
    const SCase cases[] = {
        {"t 0.98, strong friends", 0.98F, 1000, 1000, 10, 1, STANCE_DEFEND},
        {"t 0.98, weak friends", 0.98F, 1000, 1000, 5, 10, STANCE_DEFEND},
        {"t 1.0, q 0.5", 1.0F, 1000, 1000, 5, 10, STANCE_DEFEND},
        {"t 1.0, q 1.0", 1.0F, 1000, 1000, 10, 10, STANCE_ATTACK},
        {"t 2.0, q 0.5", 1.0F, 2000, 1000, 5, 10, STANCE_ATTACK},
        {"t 2.0, q 1.0", 2.0F, 1000, 1000, 10, 10, STANCE_BLITZ},
        {"their power 500", 0.15F, 1000, 500, 10, 10, STANCE_ATTACK},
        {"their power 0", 0.15F, 1000, 0, 10, 10, STANCE_ATTACK},
    };
    for (const SCase& check : cases)
    {
        SCOPED_TRACE(check.m_Name);
        SetStrengths(check.m_Germany, check.m_England);
        CAIUnit& agent = FrontAgent(*m_East, 4, check.m_OurRaw, check.m_TheirRaw, check.m_ForceFactor);
        SetStances(true);
        EXPECT_EQ(agent.GetUnit()->GetPlan().GetStance(), check.m_Stance);
        m_AI->RemoveAgent(&agent);
    }
}

// Every plan gets air and naval stance 2; an agent without a front prepares.
TEST_F(AIFrontStancesTest, AgentWithoutFrontPreparesAndSupportStancesAreSet)
{
    SetStrengths(10, 10);
    CAIUnit& quiet = RootAgent(Theatre(2, {FAR, FARTHER}, {}, false), FAR);
    quiet.GetUnit()->GetPlan().SetStance(STANCE_ATTACK);
    SetStances();
    const CUnitPlan& plan = quiet.GetUnit()->GetPlan();
    EXPECT_EQ(plan.GetStance(), STANCE_PREPARE);
    EXPECT_EQ(plan.GetAirStance(), 2);
    EXPECT_EQ(plan.GetNavalStance(), 2);
    EXPECT_TRUE(m_AI->AreStancesSet());
}

// A single front agent holds the whole share; of two, each gets one less the
// part of the total it faces; an agent off the front has value 0, so 1.
TEST_F(AIFrontStancesTest, FrontValuesBecomeSharesOfTheEnemyPower)
{
    SetStrengths(10, 10);
    CAIUnit& north = FrontAgent(*m_East, 4, 1000, 3000, 1.0F);
    SetStances();
    EXPECT_FLOAT_EQ(north.m_FrontValue, 1.0F);

    CAIUnit& south = FrontAgent(Theatre(2, {2}, {Eng()}), 2, 1000, 1000, 1.0F);
    CAIUnit& quiet = RootAgent(Theatre(3, {FAR}, {}, false), FAR);
    SetPowers(north, 1000, 3000);
    SetStances(true);
    EXPECT_FLOAT_EQ(north.m_FrontValue, 0.25F);
    EXPECT_FLOAT_EQ(south.m_FrontValue, 0.75F);
    EXPECT_FLOAT_EQ(quiet.m_FrontValue, 1.0F);
}

// With two hostile countries on the fronts, every front agent but the one
// with the lowest front value has its power ratio halved.
TEST_F(AIFrontStancesTest, TwoEnemiesHalveTheRatioOfAllButTheLeastPressedFront)
{
    SetStrengths(10, 1, 1);
    // FRA is across a front but not at war: its border adds no enemy power.
    CAIUnit& pressed = FrontAgent(Theatre(2, {2, 4}, {Eng(), Fra()}), 2, 3000, 1000, 1.0F);
    CAIUnit& calm = FrontAgent(*m_East, 5, 3000, 1000, 0.3F);
    calm.GetUnit()->GetPlan().SetTheirPower(CFixedPoint::FromRaw(500));
    SetStances();
    EXPECT_EQ(pressed.GetUnit()->GetPlan().GetStance(), STANCE_ATTACK) << "3 halved: t 1.5";
    EXPECT_EQ(calm.GetUnit()->GetPlan().GetStance(), STANCE_BLITZ) << "10 x 0.3, not halved";
}

// An agent still without its unit stops the routine before anything: no
// command, no front value, no flag. A front agent whose plan has no
// operations area yet keeps the routine running every hour; once all have
// one, it runs only when forced.
TEST_F(AIFrontStancesTest, RunsUntilEveryFrontAgentHasItsArea)
{
    SetStrengths(10, 10);
    CAIUnit& front = FrontAgent(*m_East, 4, 1500, 1000, 1.0F);
    front.m_FrontValue = 0.5F;
    auto* waiting = new CAIUnit(*m_AI, Ger());
    m_AI->AddUnitAgent(waiting);
    m_AI->SetFrontStances(true);
    EXPECT_TRUE(Posted().empty());
    EXPECT_FLOAT_EQ(front.m_FrontValue, 0.5F);
    EXPECT_FALSE(m_AI->AreStancesSet());
    m_AI->RemoveAgent(waiting);

    front.GetUnit()->GetPlan().SetOpsArea({});
    SetStances();
    EXPECT_EQ(front.GetUnit()->GetPlan().GetStance(), STANCE_PREPARE) << "no area, no stance";
    EXPECT_FALSE(m_AI->AreStancesSet());

    front.GetUnit()->GetPlan().SetOpsArea({4});
    SetPowers(front, 1500, 1000);
    SetStances();
    EXPECT_EQ(front.GetUnit()->GetPlan().GetStance(), STANCE_ATTACK);
    EXPECT_TRUE(m_AI->AreStancesSet());

    SetPowers(front, 1500, 10000);
    m_AI->SetFrontStances(false);
    EXPECT_TRUE(Posted().empty()) << "set, not forced";
    SetStances(true);
    EXPECT_EQ(front.GetUnit()->GetPlan().GetStance(), STANCE_DEFEND);
}
