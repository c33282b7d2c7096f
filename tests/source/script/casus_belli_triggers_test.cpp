// The casus belli, war goal, threat and faction conditions.

#include "script/casus_belli_triggers.h"

#include "diplomacy/war_goal.h"
#include "diplomacy_trigger_fixture.h"
#include "recording_goals.h"
#include "source/script/colour_letters.h"

#include <gtest/gtest.h>

namespace
{
// Checks each condition three ways: its truth in a given scope, its description text and the goals
// it hands to the AI. Most tests are tables of script text and expected result, read and evaluated
// row by row over a state set up once at the top of the test. StartWarWithGoal supplies the war
// that the casus belli and war goal tests share. The later tests cover a misspelt type, a war
// status that is out of date and a casus belli whose own condition leads back to itself.
class CasusBelliTriggersTest : public CDiplomacyTriggerTest
{
protected:
    std::vector<SLocalisationRow> GetTexts() const override
    {
        // A key without a row here comes out as the key itself. The expected strings in Texts
        // count on that, for example HAVE_CASUS_BELLI_AGAINST followed by the coloured country
        // name.
        return {{"conquer", "Conquest"},
                {"HAVE_CB_FROM", "$CB$ from $ACTOR$"},
                {"HAVE_NO_CB_FROM_ANYONE", "No $CB$ from anyone"},
                {"THREAT_IS_ATLEAST_WITH_TRIGGER", "$TARGET_COUNTRY$ threatens $COUNTRY$ by $VALUE$"},
                {"IS_THREATEND_TRIGGER", "$COUNTRY$ threatened by $VALUE$"},
                {"IS_MEMBER_OF_FACTION_TRIGGER", "Member of $FACTION$"},
                {"IS_BELOW_NUM_IN_FACTION_TRIGGER", "Fewer than $VAL$"},
                {"NO_FACTION", "No faction"},
                {"axis", "Axis"}};
    }

    // GER and FRA fight ENG; FRA has set a war goal of conquest against it.
    CWar& StartWarWithGoal()
    {
        CWar& war = StartWar("GER", "ENG");
        war.AddAttacker(false, false, Tag("FRA"));
        // FRA joins after StartWar, so FRA and ENG rebuild their war status here. ENG's list of
        // enemies then holds both GER and FRA, which the test of the ended war asserts.
        Country("FRA").UpdateWarStatus(false, false);
        Country("ENG").UpdateWarStatus(false, false);
        war.AddWarGoal(CWarGoal("conquer", Tag("FRA"), Tag("ENG")), Tag("FRA").GetIndex());
        return war;
    }
};

} // namespace

TEST_F(CasusBelliTriggersTest, Conditions)
{
    StartWarWithGoal();
    // Asked before the second war starts, while the head of the active wars is the one with FRA's
    // goal against ENG.
    ASSERT_EQ(State().GetActiveWars().GetHead()->GetValue()->GetWarGoals(Tag("FRA")).size(), 1u);
    // An earlier war of FRA against ITA left a goal behind.
    CWar& earlier = StartWar("FRA", "ITA");
    earlier.AddWarGoal(CWarGoal("conquer", Tag("FRA"), Tag("ITA")), Tag("FRA").GetIndex());
    earlier.RemoveDefender(false, Tag("ITA"));
    Status("ENG", "GER").SetThreat(CFixedPoint(20));
    // One thousandth below 20. The rows for SOV must fail at 20 and hold at 19.999, which shows
    // that the test is "at least" and that nothing is rounded up.
    Status("ENG", "SOV").SetThreat(CFixedPoint::FromRaw(19999));
    Country("GER").JoinFaction(&Faction("axis"), false, false);
    // Progress is kept as a fraction and the condition is written in percent: raw 250 is 0.250, or
    // 25, and raw 249 is 24.9. The last rows of the table sit right at these two limits.
    Faction("axis").SetProgress(CFixedPoint::FromRaw(250));
    Faction("allies").SetProgress(CFixedPoint::FromRaw(249));
    Country("SOV").JoinFaction(&Faction("allies"), false, false);

    const CEventScope& england = CountryScope("ENG");
    const CEventScope& france = CountryScope("FRA");
    const CEventScope& italy = CountryScope("ITA");
    const CEventScope& soviets = CountryScope("SOV");
    // ITA's scope under a GER root, and GER's under an ITA root.
    const CEventScope italyUnderGermany = WithTarget(m_Scope, Tag("ITA"));
    const CEventScope& italyRoot = CountryScope("ITA");
    const CEventScope germanyUnderItaly = WithTarget(italyRoot, Tag("GER"));

    // m_Scope is GER's scope. The rows run over one unchanged state, so their order does not
    // matter. Faction names are matched with their case: "Axis" fails where "axis" holds.
    const struct { const char* condition; const CEventScope* scope; bool holds; } cases[] = {
        {"casus_belli = ITA", &m_Scope, true},
        {"has_wargoal = ENG", &france, true},
        {"has_wargoal = ENG", &m_Scope, false},
        // At peace with ITA: the goal of the earlier war does not count.
        {"has_wargoal = ITA", &france, false},
        // FRA holds the goal, not the named actor GER.
        {"has_cb = { type = conquer actor = GER }", &england, true},
        {"has_cb = { type = conquer }", &england, true},
        {"has_cb = { type = always_ok actor = FRA }", &england, false},
        {"has_cb = { type = conquer actor = FRA }", &m_Scope, false},
        {"threat = { which = GER value = 20 }", &england, true},
        {"threat = { which = SOV value = 20 }", &england, false},
        {"threat = { which = SOV value = 19.999 }", &england, true},
        {"threat = { which = GER value = 21 }", &england, false},
        // Without neighbours no one threatens.
        {"is_threatend = 0", &england, false},
        {"is_threatend = -5", &m_Scope, false},
        {"num_in_faction = 0", &italy, true},
        {"num_in_faction = 1", &italy, false},
        {"num_in_faction = 1", &m_Scope, true},
        {"num_in_faction = 2", &m_Scope, false},
        {"faction = axis", &m_Scope, true},
        {"faction = axis", &italy, false},
        {"faction = Axis", &m_Scope, false},
        {"faction = axxis", &m_Scope, false},
        {"faction = axxis", &italy, false},
        {"faction = this", &m_Scope, true},
        {"faction = this", &italyUnderGermany, false},
        // The this-country is in no faction: false, also for a scope outside every faction.
        {"faction = this", &germanyUnderItaly, false},
        {"faction = this", &italy, false},
        {"is_in_any_faction = no", &italy, true},
        {"is_in_any_faction = yes", &m_Scope, true},
        {"is_in_any_faction = no", &m_Scope, false},
        // With no victory points on the map the share is the progress itself.
        {"faction_progress = 25", &m_Scope, true},
        {"faction_progress = 24.999", &m_Scope, true},
        {"faction_progress = 25.001", &m_Scope, false},
        {"faction_progress = 25", &soviets, false},
        {"faction_progress = 24.9", &soviets, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HoldsIn(c.condition, *c.scope), c.holds)
            << c.condition << " in " << c.scope->GetCountry().ToString();
    // The unknown faction axxis is among the rows, so this also demands that a condition with such
    // a name is plainly false and logs no error.
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(CasusBelliTriggersTest, Texts)
{
    // The root is GER and the scope is ENG, so a text that names "this" must show GER, while one
    // about the scope's own country must show ENG. Mixing up the two would change the expected
    // strings.
    const CEventScope englandUnderGermany = WithTarget(m_Scope, Tag("ENG"));
    const std::string germany = Tag("GER").GetName();
    const std::string england = Tag("ENG").GetName();
    // Numbers in the texts are cut, not rounded, each to the places its condition shows: 20.7
    // gives 20 and 25.75 gives 25.7. GER joins no faction in this test, so "faction = this" reads
    // "No faction", as does the unknown axxis. Negating "is_in_any_faction = no" gives the
    // positive text.
    const struct { const char* condition; bool negated; std::string text; } cases[] = {
        // "this" is the root's country.
        {"casus_belli = this", false, std::string("HAVE_CASUS_BELLI_AGAINST") + Y + germany + W + "\n"},
        {"has_wargoal = this", true, std::string("HAS_NO_WAR_GOAL_AGAINST") + Y + germany + W + "\n"},
        {"has_cb = { type = conquer actor = this }", false, "Conquest from " + germany},
        {"has_cb = { type = conquer }", true, "No Conquest from anyone"},
        {"threat = { which = this value = 20.7 }", false, germany + " threatens " + england + " by 20"},
        {"is_threatend = 2.50", false, england + " threatened by 2.5"},
        {"faction = axis", false, "Member of Axis"},
        {"faction = axxis", false, "Member of No faction"},
        {"faction = this", false, "Member of No faction"},
        {"num_in_faction = 3", true, "Fewer than 3"},
        {"is_in_any_faction = no", true, "IS_IN_FACTION_TRIGGER"},
        {"is_in_any_faction = no", false, "IS_NOT_IN_FACTION_TRIGGER"},
        {"faction_progress = 25.75", false, std::string("FACTION_PROGRESS_MORE") + Y + "25.7" + W + "\n"},
        {"faction_progress = 25", true, std::string("FACTION_PROGRESS_LESS") + Y + "25.0" + W + "\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Leaf(*ReadCondition(c.condition)).GetDescription(englandUnderGermany, c.negated, 0), c.text)
            << c.condition << (c.negated ? " negated" : "");
}

TEST_F(CasusBelliTriggersTest, FactionGoals)
{
    Country("GER").JoinFaction(&Faction("axis"), false, false);
    CEventScope& province = CountryScope("ENG");
    province.SetProvince(3);
    // A province of the root stands in for one of the scope.
    const CEventScope rootProvince = WithTarget(WithTarget(province, Tag("ENG")), CEventScope::NO_PROVINCE);
    // A scope of its own, although the country is the same: province keeps its province 3, and
    // this one has none. That is why the same condition yields "conquer 3" there and "antagonize
    // ENG" here.
    const CEventScope& england = CountryScope("ENG");
    using Goals = std::vector<std::string>;
    const struct { const char* condition; const CEventScope* scope; const char* strategy; bool negated;
                   Goals goals; } cases[] = {
        {"faction = axis", &province, "GER", false, {"conquer 3 200"}},
        {"faction = axis", &rootProvince, "GER", false, {"conquer 3 200"}},
        {"faction = axis", &england, "GER", false, {"antagonize ENG 200"}},
        {"faction = axis", &england, "GER", true, {}},
        // Not a member, or the test holds already.
        {"faction = axis", &england, "SOV", false, {}},
        {"faction = axis", &m_Scope, "GER", false, {}},
        {"faction = this", &england, "GER", false, {}},
        {"faction = allies", &england, "GER", false, {}},
    };
    for (const auto& c : cases)
    {
        // A new recorder for each row, so that goals gathered for one row cannot show up in the
        // next.
        CRecordingGoals goals(Tag(c.strategy));
        Leaf(*ReadCondition(c.condition)).CollectAIGoals(goals, *c.scope, c.negated, 200);
        EXPECT_EQ(goals.m_Goals, c.goals) << c.condition << " for " << c.strategy << (c.negated ? " negated" : "");
    }
}

TEST_F(CasusBelliTriggersTest, AMisspeltTypeIsReportedOnce)
{
    StartWarWithGoal();
    const auto condition = ReadCondition("has_cb = { type = conqer actor = FRA }");
    const CEventScope& england = CountryScope("ENG");
    // The condition is read once and asked a hundred times. If each evaluation logged the bad
    // type, the comparison below would see a hundred lines instead of one.
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(condition->IsTrue(england));
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{"Error in has_cb trigger - invalid CB type!\n"});
    EXPECT_EQ(Leaf(*condition).GetDescription(england, false, 0), "\xA7R(Trigger error)\xA7!");
    // The null type's own name is no real type either.
    EXPECT_FALSE(HoldsIn("has_cb = { type = nocasusbelli }", england));
}

TEST_F(CasusBelliTriggersTest, AWarEndedBeforeTheWarStatusIsRebuilt)
{
    StartWarWithGoal();
    // The war between the pairs ends; ENG's list still names its enemies.
    for (const char* enemy : {"GER", "FRA"})
    {
        // Both directions are cleared and UpdateWarStatus is left out on purpose, so the status of
        // each pair and ENG's list of enemies disagree.
        Status("ENG", enemy).SetWar(nullptr);
        Status(enemy, "ENG").SetWar(nullptr);
    }
    // Secures the premise: with a list already emptied, the checks below would pass without
    // meeting an enemy that has no war.
    ASSERT_EQ(Country("ENG").GetCurrentAtWarWith().size(), 2u);
    const CEventScope& england = CountryScope("ENG");
    EXPECT_FALSE(HoldsIn("has_cb = { type = conquer actor = FRA }", england));
    EXPECT_FALSE(HoldsIn("has_cb = { type = conquer }", england));
    EXPECT_FALSE(HoldsIn("has_wargoal = ENG", CountryScope("FRA")));
    EXPECT_FALSE(HoldsIn("undeclared_war_with = GER", england));
}

TEST_F(CasusBelliTriggersTest, ACasusBelliThatAsksForItselfIsFalse)
{
    CCasusBelliTypeDataBase::GetInstance().Load(
        Reader("peace_order = { loop }\nloop = { always = yes is_valid = { casus_belli = ENG } }\n"));
    // To answer, loop's is_valid has to hold, and that asks the same question again. The repeated
    // question must count as false so that the recursion ends, which makes loop invalid and the
    // whole answer false.
    EXPECT_FALSE(HoldsIn("casus_belli = ENG", m_Scope));
    EXPECT_TRUE(HoldsIn("not = { casus_belli = ENG }", m_Scope));
    // Beside a type that holds, the answer is that type's.
    CCasusBelliTypeDataBase::GetInstance().Load(
        Reader("peace_order = { loop fine }\nloop = { always = yes is_valid = { casus_belli = ENG } }\n"
               "fine = { always = yes is_valid = { } }\n"));
    // The empty is_valid of fine holds, so the false answer for loop must not end the search or be
    // kept as the result for the pair.
    EXPECT_TRUE(HoldsIn("casus_belli = ENG", m_Scope));
}
