// The war and war goal effects.

#include "diplomatic_effect_fixture.h"

#include "script/war_effects.h"

using namespace diplomatic_effect_test;

namespace
{
class WarEffects : public CDiplomaticEffectTest
{
protected:
    // Lists the types of one country's goals in the order the war holds them, which the vector
    // comparisons depend on. It also checks the actor of each goal on the way, so a test that
    // calls it covers that as well.
    static std::vector<std::string> GoalTypes(const CWar& war, const char* actor)
    {
        std::vector<std::string> types;
        for (const CWarGoal& goal : war.GetWarGoals(Tag(actor)))
        {
            types.push_back(goal.GetCBTypeTag());
            EXPECT_EQ(goal.GetActor(), Tag(actor));
        }
        return types;
    }
};

TEST_F(WarEffects, TheDeclarationCarriesTheFirstGoalAndTheOthersFollow)
{
    EXPECT_EQ(Describe("war = { target = ENG }"), "war on " + Yellow("ENG"));
    // The first goal names SOV and FRA on purpose: the checks below expect GER as actor and ENG as
    // recipient all the same. "limited" is left out, and the war is then a limited one.
    Run("war = { target = ENG call_ally = yes\n"
        "  attacker_goal = { casus_belli = always_ok actor = SOV receiver = FRA }\n"
        "  attacker_goal = { casus_belli = any_land }\n"
        "  attacker_goal = { casus_belli = no_land }\n"
        "  defender_goal = { casus_belli = always_ok } }");
    CWar* war = WarOf("GER", "ENG");
    ASSERT_NE(war, nullptr);
    EXPECT_TRUE(war->IsLimited());
    EXPECT_EQ(GoalTypes(*war, "GER"), (std::vector<std::string>{"always_ok", "any_land", "no_land"}));
    EXPECT_EQ(GoalTypes(*war, "ENG"), (std::vector<std::string>{"always_ok"}));
    for (const CWarGoal& goal : war->GetWarGoals(Tag("GER")))
        EXPECT_EQ(goal.GetRecipient(), Tag("ENG"));

    // At war: no text, no second declaration, no more goals.
    EXPECT_EQ(Describe("war = { target = ENG }"), "");
    // The goal is dropped along with the refused declaration, so GER stays at three goals.
    Run("war = { target = ENG attacker_goal = { casus_belli = pick_country } }");
    EXPECT_EQ(GoalTypes(*war, "GER").size(), 3U);
    EXPECT_EQ(State().GetActiveWars().GetSize(), 1);
}

TEST_F(WarEffects, LimitedNoDeclaresAFullWar)
{
    Run("war = { target = ENG limited = no }");
    ASSERT_NE(WarOf("GER", "ENG"), nullptr);
    EXPECT_FALSE(WarOf("GER", "ENG")->IsLimited());
}

TEST_F(WarEffects, FromIsTheScopesOwnAndThisTheRoots)
{
    // Four countries keep the roles apart: GER is the root, SOV the switched target, ITA the outer
    // scope's "from" and FRA the switched scope's own.
    m_Scope.SetFromCountry(Tag("ITA"));
    CEventScope switched = WithTarget(m_Scope, Tag("SOV"));
    switched.SetFromCountry(Tag("FRA"));
    EXPECT_EQ(DescribeIn("war = { target = from }", switched), "war on " + Yellow("FRA"));
    EXPECT_EQ(DescribeIn("war = { target = this }", switched), "war on " + Yellow("GER"));
    // The switched target declares, so the war is SOV against FRA and neither GER nor ITA takes
    // part.
    RunIn("war = { target = from }", switched);
    EXPECT_NE(WarOf("SOV", "FRA"), nullptr);
    EXPECT_EQ(WarOf("SOV", "ITA"), nullptr);
}

TEST_F(WarEffects, NoWarOnItselfOrTheNullCountry)
{
    // The first two texts both name GER itself, by tag and through the scope. XYZ stands for a tag
    // without a country.
    for (const char* text : {"war = { target = GER }", "war = { target = this }", "war = { target = XYZ }"})
    {
        EXPECT_EQ(Describe(text), "") << text;
        Run(text);
    }
    EXPECT_TRUE(State().GetActiveWars().IsEmpty());
}

TEST_F(WarEffects, WarGoalsAreAddedOnlyInARunningWar)
{
    const std::string add = "add_wargoal = { target = ENG war_goal = { casus_belli = any_land actor = SOV } }";
    // rfind with position 0 matches at the very start or not at all, which makes this a prefix
    // test. The text appears even though no war is running yet.
    EXPECT_EQ(Describe(add).rfind("goal: ", 0), 0U);
    Run(add);
    EXPECT_TRUE(State().GetActiveWars().IsEmpty());
    ASSERT_TRUE(Declare("GER", "ENG"));
    Run(add);
    // "always_ok" came with the declaration; the effect put its goal behind it. The actor SOV in
    // the script is ignored, as the next check shows.
    EXPECT_EQ(GoalTypes(*WarOf("GER", "ENG"), "GER"), (std::vector<std::string>{"always_ok", "any_land"}));
    EXPECT_TRUE(GoalTypes(*WarOf("GER", "ENG"), "SOV").empty());
    EXPECT_EQ(Describe("add_wargoal = { target = GER war_goal = { casus_belli = any_land } }"), "");
}
} // namespace
