// The calendar, identity, flag, variable and timed-modifier conditions.

#include "script/date_identity_triggers.h"

#include "ai/ai_strategy.h"
#include "leaf_trigger_fixture.h"
#include "persistence/keywords.h"
#include "rules/variables.h"
#include "vfs/stream.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Checks script conditions by parsing short texts and evaluating them against a game state that
// each test sets up first. The tests cover date comparisons, who the scope's country is, and
// flags, variables and modifiers kept on the country or the game, then the text a condition shows
// to the player. Tables of cases pair a condition with its expected answer, and the scope passed
// in decides whose data is read. State is changed between evaluations, so the order of statements
// within a test matters.
class DateIdentityTriggersTest : public CLeafTriggerTest
{
};
} // namespace

// Every comparison here means "at or after", down to the hour. Months in conditions count from 0:
// "month = 11" fails on 30 November at 23:00 and holds from 1 December, while "month = 12" fails
// even in the last hour of the year.
TEST_F(DateIdentityTriggersTest, Calendar)
{
    // "year" turns true at the first hour of the year and stays true.
    const struct { const char* date; const char* condition; bool holds; } cases[] = {
        {"1935.12.31.23", "year = 1936", false},
        {"1936.1.1.0", "year = 1936", true},
        {"1950.6.1", "year = 1936", true},
        {"1938.1.1", "month = 0", true},
        {"1938.1.1", "month = -1", true},
        {"1938.11.30.23", "month = 11", false},
        {"1938.12.1", "month = 11", true},
        {"1938.12.31.23", "month = 12", false},
        {"1939.9.1", "date = 1939.9.1", true},
        {"1939.8.31.23", "date = 1939.9.1", false},
        {"1939.9.1.5", "date = 1939.9.1.6", false},
        {"1939.9.1.6", "date = 1939.9.1.6", true},
    };
    // These cases run before any look-ahead is set on m_Scope, so they compare with the plain
    // current date.
    for (const auto& c : cases)
    {
        State().SetDate(COrvDate(c.date));
        EXPECT_EQ(Holds(c.condition), c.holds) << c.date << ": " << c.condition;
    }

    // Thirty days ahead, 1 September holds on 2 August at 00:00 and not an
    // hour before; the look-ahead survives copies and switches.
    State().SetDate(COrvDate("1939.8.2"));
    m_Scope.SetLookAheadDays(30);
    // The condition is read once and evaluated again after the date and the look-ahead change, so
    // its answer has to come from the state at each call. 2 August plus 30 days is 1 September at
    // 00:00; 1 August 23:00 plus 30 days is 31 August 23:00, which is too early.
    const auto date = ReadCondition("date = 1939.9.1");
    EXPECT_TRUE(date->IsTrue(m_Scope));
    EXPECT_TRUE(date->IsTrue(CEventScope(m_Scope)));
    EXPECT_TRUE(date->IsTrue(m_Scope.SwitchScope(CScopeTarget(CToken("ENG", TOKEN_STRING)))));
    State().SetDate(COrvDate("1939.8.1.23"));
    EXPECT_FALSE(date->IsTrue(m_Scope));
    // No wrap of the hour count however far the scope looks.
    m_Scope.SetLookAheadDays(std::numeric_limits<int>::max());
    // The largest int times 24 hours is about 51.5 billion, beyond 32 bits. A wrapped count could
    // land before 1939 and turn the answer false.
    EXPECT_TRUE(date->IsTrue(m_Scope));
    EXPECT_EQ(CEventScope(0, nullptr).GetLookAheadDays(), 0);
}

// Three scopes give the same condition different answers: GER as its own root, ENG under the GER
// root, and one without a country. "this" means the root, so "tag = this" fails in the ENG scope.
// The unknown tag XYZ matches the scope without a country, but not GER.
TEST_F(DateIdentityTriggersTest, Identity)
{
    // The province makes ENG exist, while GER and SOV own none and so count as gone. Human control
    // of ENG is what lets "ai = no" hold there.
    GiveProvince("ENG");
    State().SetController(Tag("ENG").GetIndex(), CGameState::CONTROLLER_LOCAL_HUMAN);
    CEventScope none(0, nullptr);
    // A scope switched to ENG under the GER root.
    const CEventScope england = m_Scope.SwitchScope(CScopeTarget(CToken("ENG", TOKEN_STRING)));
    const struct { const char* condition; const CEventScope* scope; bool holds; } cases[] = {
        {"tag = GER", &m_Scope, true},
        {"tag = ENG", &m_Scope, false},
        {"tag = XYZ", &m_Scope, false},
        {"tag = XYZ", &none, true},
        {"tag = this", &m_Scope, true},
        {"tag = this", &england, false},
        {"tag = from", &none, true},
        {"exists = ENG", &none, true},
        {"exists = SOV", &m_Scope, false},
        {"exists = yes", &england, true},
        {"exists = yes", &m_Scope, false},
        {"exists = no", &m_Scope, true},
        {"exists = XYZ", &m_Scope, true},
        {"ai = yes", &m_Scope, true},
        {"ai = no", &england, true},
        {"ai = yes", &none, true},
        {"always = yes", &none, true},
        {"always = no", &none, false},
        {"not = { always = yes }", &none, false},
        // No fog is lifted until the country keeps its fog lifts.
        {"remove_fow = no", &m_Scope, true},
        {"remove_fow = yes", &england, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HoldsIn(c.condition, *c.scope), c.holds) << c.condition << " in " << c.scope->GetCountry().ToString();

    // Under a NOT, a named country that exists is one to antagonise; yes
    // and no name no country.
    CAIStrategy strategy(Tag("GER"));
    // Of the four conditions under the NOT only "exists = ENG" may leave a goal: SOV does not
    // exist, and yes and no give no tag to aim at.
    ReadCondition("not = { exists = ENG exists = SOV exists = yes exists = no }")
        ->CollectAIGoals(strategy, m_Scope, false, 200);
    // Without a NOT the same condition must add nothing, so the list still has one entry, and its
    // value is the 200 passed in, not a sum of both calls.
    ReadCondition("exists = ENG")->CollectAIGoals(strategy, m_Scope, false, 200);
    // An assertion that stops the test, because the next lines index the first entry.
    ASSERT_EQ(strategy.GetAntagonize().size(), 1u);
    EXPECT_EQ(strategy.GetAntagonize()[0].m_Country, Tag("ENG"));
    EXPECT_EQ(strategy.GetAntagonize()[0].m_Value, 200);
}

// Flag and variable names match whatever their case, so the names are set, tested and cleared in
// different spellings on purpose. The province flag check shows that a global flag does not answer
// for another kind of flag.
TEST_F(DateIdentityTriggersTest, FlagsVariablesAndModifiers)
{
    CCountry& germany = Country("GER");
    germany.GetFlags().SetFlag("Rearmed");
    EXPECT_TRUE(Holds("has_country_flag = rearmed"));
    germany.GetFlags().ClearFlag("REARMED");
    EXPECT_FALSE(Holds("has_country_flag = rearmed"));
    State().GetGlobalFlags().SetFlag("crisis");
    EXPECT_TRUE(Holds("has_global_flag = CRISIS"));
    EXPECT_FALSE(Holds("has_province_flag = crisis"));

    // A missing variable reads 0 and stays missing: the save is unchanged.
    const auto save = [&germany] {
        // Writes the variables as save text, so that comparing two results shows whether a lookup
        // has added an entry.
        return script_test::WriteToMemory(CStream::TYPE_TEXT,
                                          [&germany](CWriter& writer) { germany.GetVariables().WriteMembers(writer); });
    };
    // Set before the snapshot is taken, so the saved text already includes this variable and any
    // later difference comes from the checks alone.
    germany.GetVariables().SetVariable("fronts", CFixedPoint(2));
    const std::string before = save();
    // The test is "at least": a missing variable counts as 0, which reaches 0 but not 0.5.
    EXPECT_TRUE(Holds("check_variable = { which = missing value = 0 }"));
    EXPECT_FALSE(Holds("check_variable = { which = missing value = 0.5 }"));
    EXPECT_EQ(germany.GetVariables().Find("missing"), nullptr);
    EXPECT_EQ(save(), before);
    EXPECT_TRUE(Holds("check_variable = { which = FRONTS value = 2 }"));
    // A repeated key takes its last value: 2 is below 2.001, whereas the first value, 1, would
    // have made the condition hold. The unknown key is passed over.
    EXPECT_FALSE(Holds("check_variable = { value = 1 which = fronts value = 2.001 other = 5 }"));
    EXPECT_TRUE(Holds("check_variable = { which = fronts }"));
    // Without a country the condition fails outright; reading the variable as 0 would have passed,
    // since 0 is at least -1.
    EXPECT_FALSE(HoldsIn("check_variable = { which = fronts value = -1 }", CEventScope(0, nullptr)));

    // A timed modifier holds until removed.
    EXPECT_FALSE(Holds("has_country_modifier = war_bonds"));
    // Stops the test if the modifier cannot be added, since the removal below dereferences the
    // database entry of the same name.
    ASSERT_TRUE(germany.AddTimedModifier("war_bonds", 30));
    EXPECT_TRUE(Holds("has_country_modifier = war_bonds"));
    germany.RemoveTimedModifier(*CStaticModifierDataBase::GetInstance().FindByName("war_bonds"));
    EXPECT_FALSE(Holds("has_country_modifier = war_bonds"));

    // An unknown name is logged once, when read, and never holds.
    EXPECT_TRUE(ErrorLines().empty());
    // The log is checked as empty just before, so the one line found afterwards must come from
    // reading. The two evaluations that follow must leave the count at 1.
    const auto unknown = ReadCondition("has_country_modifier = lost_bonds");
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{
                                "Unknown modifier 'lost_bonds' referred to in has_country_modifier trigger.\n"});
    EXPECT_FALSE(unknown->IsTrue(m_Scope));
    EXPECT_FALSE(unknown->IsTrue(m_Scope));
    EXPECT_EQ(ErrorLines().size(), 1u);
    // The same name read through another condition is reported again, with that condition's own
    // key in the message, hence the look at the last line.
    ReadCondition("has_province_modifier = lost_bonds");
    EXPECT_EQ(ErrorLines().back(), "Unknown modifier 'lost_bonds' referred to in has_province_modifier trigger.\n");
}

TEST_F(DateIdentityTriggersTest, Texts)
{
    // Names left out of this table, such as "fronts" and "lost_bonds", are expected to appear in
    // the descriptions as they are written in the script.
    SetTexts({{"ALWAYS_TRUE", "Always"}, {"ALWAYS_FALSE", "Never"}, {"IS_AI", "AI"}, {"IS_NOT_AI", "Human"},
              {"VARIABLE", "Variable "}, {"IS_GREATER_THAN", " at least "}, {"IS_EQUAL_OR_LESS_THAN", " below "},
              {"THE_DATE_IS_AFTER", "After $DATE$"}, {"THE_DATE_IS_BEFORE", "Before $DATE$"},
              {"September", "September"}, {"THE_MONTH_IS_AFTER", "Month from "}, {"December", "December"},
              {"HAVE_THE_MODIFIER", "Has "}, {"DONT_HAVE_THE_MODIFIER", "Lacks "}, {"war_bonds", "War Bonds"},
              {"EXISTS", " exists"}, {"DOSNT_EXISTS", " is gone"},
              {"IS", "Is "}, {"HAVE_COUNTRY_FLAG", "Flag "}, {"rearmed", "Rearmed"},
              {"THE_YEAR_IS_BEFORE", "Before "}});
    const auto describe = [this](const std::string& text, bool negated) {
        // Describes the first child instead of the root block, so the text comes without list
        // markers. The parsed tree lives until the return statement ends, and the lambda hands
        // back its own copy of the text.
        return ReadCondition(text)->GetChildren().front()->GetDescription(m_Scope, negated, 0);
    };
    // Values show two decimals, cut and not rounded: 2.567 gives 2.56. Month 11 finds the name
    // December, while 12 and -1 have no name and stay numbers. The date text drops the hour and,
    // unlike the other rows, ends without a line break.
    const struct { const char* condition; bool negated; const char* text; } cases[] = {
        {"always = yes", false, "Always\n"},
        {"always = yes", true, "Never\n"},
        {"always = no", false, "Never\n"},
        {"always = no", true, "Always\n"},
        {"ai = no", false, "Human\n"},
        {"check_variable = { which = fronts value = 2.567 }", false, "Variable fronts at least \xA7Y" "2.56\xA7W\n"},
        {"check_variable = { which = fronts value = -1.5 }", true, "Variable fronts below \xA7Y-1.50\xA7W\n"},
        {"date = 1939.9.1.12", false, "After 1 September, 1939"},
        {"month = 11", false, "Month from \xA7YDecember\xA7W\n"},
        {"month = 12", false, "Month from \xA7Y" "12\xA7W\n"},
        {"month = -1", false, "Month from \xA7Y-1\xA7W\n"},
        {"year = 1936", true, "Before \xA7Y" "1936\xA7W\n"},
        {"has_country_modifier = war_bonds", false, "Has \xA7YWar Bonds\xA7W\n"},
        {"has_country_modifier = lost_bonds", true, "Lacks \xA7Ylost_bonds\xA7W\n"},
        {"has_country_flag = rearmed", false, "Flag '\xA7YRearmed\xA7W'\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(c.condition, c.negated), c.text) << c.condition << (c.negated ? " negated" : "");
    // Countries by their names; without a named country "exists" speaks of the scope's.
    const std::string germany = Tag("GER").GetName();
    EXPECT_EQ(describe("exists = ENG", false), "\xA7Y" + Tag("ENG").GetName() + "\xA7W exists\n");
    // With no tag in the condition the name comes from the scope, here GER, and "no" selects the
    // text for a country that is gone.
    EXPECT_EQ(describe("exists = no", false), "\xA7Y" + germany + "\xA7W is gone\n");
    EXPECT_EQ(describe("tag = this", false), "Is \xA7Y" + germany + "\xA7W\n");

    // Under a NOT in a list, "always = yes" shows its negated key, marked failed.
    EXPECT_EQ(ReadCondition("not = { always = yes }")->GetListDescription(m_Scope, false, 0),
              "(\xA7R*\xA7W)Never\n");
}
