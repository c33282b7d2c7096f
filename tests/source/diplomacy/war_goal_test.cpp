// War goals: whether a goal can be chosen, whether it still applies, and
// its setup text.

#include "war_action_fixture.h"

namespace
{
using namespace war_action_test;

// Covers the three questions asked of a goal: whether it can be chosen, whether it still applies
// in a given war, and what its setup text says. Only the test of a goal already held declares a
// war.
class WarGoalTest : public CWarActionTest
{
protected:
    // Works on its own copy and returns it, so a finished goal can be written straight into a
    // table row.
    static CWarGoal WithThird(CWarGoal goal, const char* third)
    {
        goal.SetCountry(Tag(third));
        return goal;
    }
    // Wraps the name in the colour codes the setup text puts round each country. Y and W are not
    // hex digits, so each escape ends after \xA7.
    static std::string Yellow(const char* tag) { return "\xA7Y" + Tag(tag).GetName() + "\xA7W"; }
};
} // namespace

TEST_F(WarGoalTest, CheckConditions)
{
    // A type that doesn't exist is refused like one whose choices are incomplete. no_land and
    // any_land differ only in their province condition, which no province meets in the first and
    // each one meets in the second.
    const struct
    {
        const char* m_Name;
        CWarGoal m_Goal;
        bool m_Choosable;
    } cases[] = {
        {"no conditions", Goal("always_ok", "GER", "ENG"), true},
        {"undefined type", Goal("nothing", "GER", "ENG"), false},
        {"third country missing", Goal("pick_country", "GER", "ENG"), false},
        {"third country set", WithThird(Goal("pick_country", "GER", "ENG"), "FRA"), true},
        {"no province allowed", Goal("no_land", "GER", "ENG"), false},
        {"a province allowed", Goal("any_land", "GER", "ENG"), true},
        // No map: no region to pick.
        {"region missing", Goal("regional", "GER", "ENG"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.m_Goal.CheckConditions(), c.m_Choosable) << c.m_Name;
}

TEST_F(WarGoalTest, AGoalHeldInTheWarIsNotChosenAgain)
{
    ASSERT_TRUE(Declare("GER", "ENG", false, "any_land"));
    EXPECT_FALSE(Goal("any_land", "GER", "ENG").CheckConditions());
    // With the war given, the equal goal in it rules this one out. With null there is no war to
    // compare with, so the same goal applies.
    EXPECT_FALSE(Goal("any_land", "GER", "ENG").IsApplicable(WarOf("GER", "ENG")));
    EXPECT_TRUE(Goal("any_land", "GER", "ENG").IsApplicable(nullptr));
    EXPECT_TRUE(Goal("always_ok", "GER", "ENG").CheckConditions());
}

TEST_F(WarGoalTest, IsApplicable)
{
    // The allowed_countries condition of pick_country, tag = ENG, is tested on the receiver and
    // not on the third country: with FRA as third country the goal applies against ENG but not
    // against SOV.
    const struct
    {
        const char* m_Name;
        CWarGoal m_Goal;
        bool m_Applies;
    } cases[] = {
        {"no conditions", Goal("always_ok", "GER", "ENG"), true},
        {"countries hold for the receiver", WithThird(Goal("pick_country", "GER", "ENG"), "FRA"), true},
        {"countries fail for the receiver", WithThird(Goal("pick_country", "GER", "SOV"), "FRA"), false},
        {"countries and regions without a region", WithThird(Goal("both", "GER", "ENG"), "FRA"), false},
        {"regions without a region", Goal("regional", "GER", "ENG"), false},
        {"undefined type", Goal("nothing", "GER", "ENG"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.m_Goal.IsApplicable(nullptr), c.m_Applies) << c.m_Name;
    // A receiver without land: no goal applies.
    for (CProvince* province : std::vector<CProvince*>(Country("ENG").GetOwnedProvinces().begin(),
                                                       Country("ENG").GetOwnedProvinces().end()))
        Country("ENG").RemoveOwnedProvince(province);
    // always_ok has no conditions and applied in the table above, so the lost land is what rules
    // it out. The loop goes over a copy of the provinces because each removal changes the
    // country's own list.
    EXPECT_FALSE(Goal("always_ok", "GER", "ENG").IsApplicable(nullptr));
}

TEST_F(WarGoalTest, SetupTexts)
{
    // A type that doesn't exist gives an empty text, not an error text.
    EXPECT_EQ(Goal("nothing", "GER", "ENG").GetSetupText(), "");
    // The text is found under the type's name followed by _setup, and the names replace $ACTOR$
    // and $RECIPIENT$.
    EXPECT_EQ(Goal("conquer", "GER", "ENG").GetSetupText(), "\xA7W" + Yellow("GER") + " takes " + Yellow("ENG"));
    EXPECT_EQ(Goal("pick_country", "GER", "ENG").GetSetupText(), "select a country");
    EXPECT_EQ(WithThird(Goal("pick_country", "GER", "ENG"), "FRA").GetSetupText(),
              "\xA7W" + Yellow("GER") + " against " + Yellow("ENG") + " for " + Yellow("FRA"));
    // Both missing: the country is asked for first.
    EXPECT_EQ(Goal("both", "GER", "ENG").GetSetupText(), "select a country");
    // With the third country set, the next missing choice is asked for. The both_setup text
    // appears only when nothing is missing.
    EXPECT_EQ(WithThird(Goal("both", "GER", "ENG"), "FRA").GetSetupText(), "select a state");
}
