/*
 * Checks a set of yes/no rules through its use: reading it from script text, merging one set into
 * another and turning the result into coloured texts. The rule definitions and the text table are
 * shared state that the fixture sets up before each test, with the definitions deleted afterwards.
 * A merged set refers to its sources by pointer, so a source has to stay alive for as long as
 * tooltips are asked of that set.
 */
#include "rules/rule.h"

#include "persistence/keyword_table.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "valkenrathlib/text/text_fixture.h"
#include "worldgen/localisation_writer.h"
#include "worldgen/rule_writer.h"

#include <gtest/gtest.h>

#include <string>

using namespace script_test;

namespace
{
// A rule set that names itself, as a faction's does in tooltips.
class CNamedRule : public CRule
{
public:
    explicit CNamedRule(std::string name) : m_Name(std::move(name)) {}
    std::string GetName() const override { return m_Name; }

private:
    std::string m_Name;
};

class RuleTest : public TextTest
{
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        BuildRuleDefinitions();
        Use(BuildLocalisationTable(GetRuleTextRows()));
    }
    void TearDown() override
    {
        DeleteRuleDefinitions();
        TextTest::TearDown();
    }

    static void ReadText(CRule& rule, const std::string& text)
    {
        auto reader = MakeTextReader(text);
        rule.Read(*reader);
    }
};

// The byte 0xA7 and a letter switch the colour, G for yes and R for no, and W follows the word.
// The hex escape stops at these letters because they are no hex digits.
const std::string YES = "\xA7GYes\xA7W";
const std::string NO = "\xA7RNo\xA7W";
} // namespace

TEST_F(RuleTest, DefinitionTableIsBuiltOnce)
{
    // SetUp has built the table already, so this second call must leave it at four entries rather
    // than append them again.
    BuildRuleDefinitions();
    ASSERT_EQ(GetRuleDefinitionCount(), 4);
    const struct
    {
        int index;
        const char* name;
        const char* key;
    } cases[] = {
        {_RULE_NONE_, "NONE", "none"},
        {_RULE_LIMITED_WAR_, "RULE_LIMITED_WAR", "limited_war"},
        {_RULE_ALLIANCE_GUARANTEE_, "RULE_ALLIANCE_GUARANTEE", "allience_wide_guarantee"},
        {_RULE_FREE_RESOURCE_GIFTS_, "RULE_FREE_RESOURCE_GIFTS", "free_resource_gifts"},
    };
    for (const auto& c : cases)
    {
        const CRuleDefinition* definition = GetRuleDefinition(c.index);
        ASSERT_NE(definition, nullptr) << c.index;
        EXPECT_EQ(definition->GetName(), c.name);
        EXPECT_EQ(definition->GetIndex(), c.index);
        EXPECT_EQ(definition->GetKeyToken(), FindKeyword(c.key)) << c.key;
        EXPECT_TRUE(definition->IsYesGood());
    }
    EXPECT_EQ(GetRuleDefinition(4), nullptr);
    EXPECT_EQ(GetRuleDefinition(-1), nullptr);
}

TEST_F(RuleTest, ReadsValuesAndReportsTheRest)
{
    // Keys must match in full: limited is reported and not taken for limited_war. Values are more
    // lenient, since YES counts in capitals and 7abc gives the icon 7, but maybe is malformed and
    // leaves its rule false.
    CRule rule;
    ReadText(rule, "limited_war = YES\n"
                   "none = yes\n"
                   "allience_wide_guarantee = no\n"
                   "icon = 7abc\n"
                   "limited = yes\n"
                   "free_resource_gifts = maybe\n"
                   "other = { limited_war = yes }\n");
    EXPECT_TRUE(rule.GetValue(_RULE_NONE_));
    EXPECT_TRUE(rule.GetValue(_RULE_LIMITED_WAR_));
    EXPECT_FALSE(rule.GetValue(_RULE_ALLIANCE_GUARANTEE_));
    EXPECT_FALSE(rule.GetValue(_RULE_FREE_RESOURCE_GIFTS_));
    // An index outside the table, 4 or -1, answers false.
    EXPECT_FALSE(rule.GetValue(static_cast<RuleType>(4)));
    EXPECT_FALSE(rule.GetValue(static_cast<RuleType>(-1)));
    EXPECT_EQ(rule.GetIcon(), 7);

    EXPECT_EQ(CountLogged(LOG_CATEGORY_ERROR, "unknown rule 'limited' in file memory.txt\n"), 1);
    EXPECT_EQ(CountLogged(LOG_CATEGORY_ERROR, "unknown rule 'other' in file memory.txt\n"), 1);
    // "maybe" is malformed: the block's error line names it.
    int malformed = 0;
    for (const STextLogLine& line : m_Log)
        if (line.m_Text.find("Malformed token: maybe") != std::string::npos)
            ++malformed;
    EXPECT_EQ(malformed, 1);
}

TEST_F(RuleTest, AValueOfYesIsNeverTurnedFalseByAMerge)
{
    CNamedRule faction("Axis");
    faction.SetValue(_RULE_ALLIANCE_GUARANTEE_, true);
    CRule country;
    country.SetValue(_RULE_LIMITED_WAR_, true);

    // The merge takes over a yes and ignores a no, so country keeps its own limited war although
    // faction lacks it. It also records the address of faction, not a copy.
    country.Merge(faction);
    EXPECT_TRUE(country.GetValue(_RULE_LIMITED_WAR_));
    EXPECT_TRUE(country.GetValue(_RULE_ALLIANCE_GUARANTEE_));
    EXPECT_FALSE(country.GetValue(_RULE_FREE_RESOURCE_GIFTS_));
    ASSERT_EQ(country.GetSources().GetSize(), 1);
    EXPECT_EQ(country.GetSources().GetHead()->GetValue(), &faction);

    // A set merged into itself is not recorded as a source, so the count stays at one.
    country.Merge(country);
    EXPECT_EQ(country.GetSources().GetSize(), 1);

    country.Clear();
    for (int i = 0; i < RULE_COUNT; ++i)
        EXPECT_FALSE(country.GetValue(static_cast<RuleType>(i))) << i;
    EXPECT_TRUE(country.GetSources().IsEmpty());
}

TEST_F(RuleTest, TextsCarryColouredValues)
{
    CRule rule;
    rule.SetValue(_RULE_LIMITED_WAR_, true);
    rule.SetValue(_RULE_FREE_RESOURCE_GIFTS_, true);
    // Rules that are no are left out, and the line break stands between entries, with none at the
    // end.
    EXPECT_EQ(rule.GetDescription(), "Limited war: " + YES + "\nFree resource gifts: " + YES);
    EXPECT_EQ(CRule().GetDescription(), "");

    // A plain CRule has an empty name, so its line begins with the colon; a derived class supplies
    // the text before it through GetName.
    EXPECT_EQ(rule.GetRuleText(_RULE_LIMITED_WAR_), ": " + YES);
    EXPECT_EQ(rule.GetRuleText(_RULE_ALLIANCE_GUARANTEE_), ": " + NO);
    EXPECT_EQ(rule.GetRuleText(9), "");
    EXPECT_EQ(CNamedRule("Allies").GetRuleText(_RULE_NONE_), "Allies: " + NO);
}

TEST_F(RuleTest, TooltipListsTheSourcesThatHoldTheRule)
{
    CNamedRule first("Axis");
    CNamedRule second("Allies");
    CNamedRule third("Comintern");
    first.SetValue(_RULE_LIMITED_WAR_, true);
    third.SetValue(_RULE_LIMITED_WAR_, true);

    CRule alone;
    alone.SetValue(_RULE_LIMITED_WAR_, true);
    EXPECT_EQ(alone.GetRuleTooltip(_RULE_LIMITED_WAR_), ": " + YES);
    EXPECT_EQ(alone.GetRuleTooltip(_RULE_ALLIANCE_GUARANTEE_), "");

    // A source without a line for the rule leaves no empty line.
    CRule country;
    country.Merge(first);
    country.Merge(second);
    country.Merge(third);
    // A set with sources lists them and adds no line of its own, although country itself holds the
    // rule after the merges. The set alone above has no sources and speaks for itself.
    EXPECT_EQ(country.GetRuleTooltip(_RULE_LIMITED_WAR_), "Axis: " + YES + "\nComintern: " + YES);
    EXPECT_EQ(country.GetRuleTooltip(_RULE_ALLIANCE_GUARANTEE_), "");

    // Sets merged into each other end the walk instead of recursing.
    CNamedRule a("A");
    CNamedRule b("B");
    a.Merge(b);
    b.Merge(a);
    EXPECT_EQ(a.GetRuleTooltip(_RULE_LIMITED_WAR_), "");
}

TEST_F(RuleTest, SampleFactionRuleBlockReadsWithoutErrors)
{
    // The holder plays the block's owner: it answers the keyword rule by handing the block to
    // CRule and returns false for other tokens.
    struct SHolder : public CPersistent
    {
        bool ReadMember(CReader& reader, int token) override
        {
            return token == FindKeyword("rule") && reader.ReadBlock(m_Rule);
        }
        CRule m_Rule;
    } holder;
    auto reader = MakeTextReader(BuildRuleBlock({true, false, true}));
    holder.Read(*reader);
    EXPECT_FALSE(reader->HasErrors());
    EXPECT_TRUE(m_Log.empty());
    EXPECT_TRUE(holder.m_Rule.GetValue(_RULE_LIMITED_WAR_));
    EXPECT_FALSE(holder.m_Rule.GetValue(_RULE_ALLIANCE_GUARANTEE_));
    EXPECT_TRUE(holder.m_Rule.GetValue(_RULE_FREE_RESOURCE_GIFTS_));
}

// A definition's name doubles as its text key, so a rule added without a text row fails here.
TEST_F(RuleTest, SampleTextsCoverEveryKeyTheRulesLookUp)
{
    for (int i = 0; i < GetRuleDefinitionCount(); ++i)
        EXPECT_NE(CTextDatabase::Get().FindKey(GetRuleDefinition(i)->GetName().c_str()), nullptr) << i;
    EXPECT_NE(CTextDatabase::Get().FindKey("YES"), nullptr);
    EXPECT_NE(CTextDatabase::Get().FindKey("NO"), nullptr);
}
