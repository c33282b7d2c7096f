/*
 * Checks how condition trees are read, evaluated, counted, turned into AI goal weights and listed
 * as text. Most tests either parse script through Read, which puts every top-level condition under
 * a CAndTrigger, or build a tree by hand from CFixedLeaf objects with a known truth and text.
 * Countries, technologies and ideologies must be loaded before text that names them is read,
 * because the reader decides by what is known at that moment. Log lines collected by the fixture
 * show which names were rejected or fixed up later.
 */
#include "script/trigger.h"

#include "ai/ai_strategy.h"
#include "institutions/ideology.h"
#include "institutions/technology.h"
#include "persistence/keyword_table.h"
#include "persistence/keywords.h"
#include "platform/log.h"
#include "script/condition_keywords.h"
#include "script/date_identity_triggers.h"
#include "script/diplomatic_relation_triggers.h"
#include "script/event_scope.h"
#include "script/placeholder_trigger.h"
#include "script/politics_triggers.h"
#include "script/scope_trigger.h"
#include "source/rules/country_lookup_fixture.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "worldgen/localisation_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace script_test;

namespace
{
// A leaf of fixed truth with a text of its own; records the goal weights
// and negations it is handed.
class CFixedLeaf : public CTrigger
{
public:
    CFixedLeaf(bool value, std::string text) : m_Value(value), m_Text(std::move(text)) {}
    bool IsTrue(const CEventScope&) const override { return m_Value; }
    std::string GetDescription(const CEventScope&, bool negated, int) const override
    {
        // An empty text gives no line at all, not even a line break, which lets a test add a leaf
        // that stays out of the listing.
        return m_Text.empty() ? m_Text : (negated ? "Not " : "") + m_Text + "\n";
    }
    void CollectAIGoals(CAIGoals&, const CEventScope&, bool negated, int weight) const override
    {
        // The sign carries the negation: 600 handed over as negated is recorded as -600.
        m_Weights.push_back(negated ? -weight : weight);
    }

    bool m_Value;
    std::string m_Text;
    mutable std::vector<int> m_Weights;
};

// Concrete forms of the value bases.
template <typename TBase>
class CValueLeaf : public TBase
{
public:
    // The value bases leave these two methods open; the fixed answers only make them
    // constructible, since the tests look at the value read.
    bool IsTrue(const CEventScope&) const override { return false; }
    std::string GetDescription(const CEventScope&, bool, int) const override { return std::string(); }
};

// One strategy is shared by every caller for the whole run, so a leaf that wrote goals into it
// would carry them over into later tests.
CAIGoals& NoStrategy()
{
    // The leaves of these tests never touch the strategy.
    static CAIStrategy strategy{CCountryTag()};
    return strategy;
}

class TriggerTest : public LoggedTest
{
protected:
    // Installs just the headers these tests compare. The text database is global, so TearDown
    // takes it away again.
    void SetUp() override
    {
        LoggedTest::SetUp();
        CTextDatabase::SetInstance(CTextDatabase::Build(BuildLocalisationTable({{"AND_TRIGGER_STARTS", "All of"},
                                                                                {"OR_TRIGGER_STARTS", "One of"},
                                                                                {"TRIGGER_THIS", "This"}}),
                                                        CTextFormat::LANGUAGE_ENGLISH));
    }
    void TearDown() override
    {
        CTextDatabase::SetInstance(nullptr);
        // Technologies are global too; left in place, their names would be read as conditions in a
        // later test.
        CTechnologyDataBase::DeleteInstance();
        LoggedTest::TearDown();
    }

    static std::unique_ptr<CAndTrigger> Read(const std::string& text, bool deferred = false)
    {
        auto trigger = std::make_unique<CAndTrigger>();
        trigger->SetDeferred(deferred);
        // The text is the inside of a block, so each condition in it becomes a child of the
        // returned root.
        trigger->Read(*MakeTextReader(text));
        return trigger;
    }

    template <typename T>
    static T& Add(CTrigger& parent, std::unique_ptr<T> child)
    {
        // The reference is taken before the pointer is moved. Moving a unique_ptr does not move
        // the object, so the reference stays good while the parent keeps the child.
        T& added = *child;
        parent.AddChild(std::move(child));
        return added;
    }
    static CFixedLeaf& Leaf(CTrigger& parent, bool value, std::string text = "")
    {
        return Add(parent, std::make_unique<CFixedLeaf>(value, std::move(text)));
    }

    std::vector<std::string> Lines(unsigned category) const
    {
        std::vector<std::string> lines;
        for (const SLogged& line : m_Log)
        {
            // Categories are compared for equality, so a line logged under another one is left
            // out.
            if (line.m_Category == category)
                lines.push_back(line.m_Text);
        }
        return lines;
    }

    const CEventScope m_Scope{0, nullptr};
};
} // namespace

TEST_F(TriggerTest, LogicAndCounting)
{
    // Empty blocks: AND and NOT hold because no child speaks against them, and OR fails because
    // none holds. The same is expected below for blocks read from text.
    EXPECT_TRUE(CAndTrigger().IsTrue(m_Scope));
    EXPECT_FALSE(COrTrigger().IsTrue(m_Scope));
    EXPECT_TRUE(CNotTrigger().IsTrue(m_Scope));
    EXPECT_TRUE(Read("and = { }")->IsTrue(m_Scope));
    EXPECT_FALSE(Read("or = { }")->IsTrue(m_Scope));

    // NOT of two holds only when neither does; it counts failures as fulfilled.
    const struct { bool a, b, notValue; int fulfilled; } cases[] = {
        {false, false, true, 2}, {true, false, false, 1}, {true, true, false, 0}};
    for (const auto& c : cases)
    {
        CNotTrigger negation;
        Leaf(negation, c.a);
        Leaf(negation, c.b);
        EXPECT_EQ(negation.IsTrue(m_Scope), c.notValue);
        int fulfilled = 0;
        int total = 0;
        negation.CountTrue(m_Scope, fulfilled, total);
        // With one true and one false child the NOT fails, yet counts 1 of 2, since the false
        // child is what it wants.
        EXPECT_EQ(fulfilled, c.fulfilled);
        EXPECT_EQ(total, 2);
    }

    // An OR counts once; an AND counts its leaves, not itself.
    CAndTrigger root;
    COrTrigger& either = Add(root, std::make_unique<COrTrigger>());
    Leaf(either, true);
    Leaf(either, true);
    Leaf(root, false);
    int fulfilled = 0;
    int total = 0;
    root.CountTrue(m_Scope, fulfilled, total);
    // The OR with its two true leaves counts as one fulfilled condition and the false leaf as one
    // unfulfilled, so 1 of 2 and not 2 of 3.
    EXPECT_EQ(fulfilled, 1);
    EXPECT_EQ(total, 2);
}

TEST_F(TriggerTest, GoalWeightsAreSharedInAnOr)
{
    // The weight 600 is divided among the children: three get 200 each. For a thousand the
    // division gives 0, and the share is raised to 1 so that no goal vanishes.
    for (const auto& c : {std::pair{3, 200}, std::pair{1000, 1}})
    {
        COrTrigger either;
        for (int i = 0; i < c.first; ++i)
            Leaf(either, false);
        either.CollectAIGoals(NoStrategy(), m_Scope, false, 600);
        const auto& last = static_cast<const CFixedLeaf&>(*either.GetChildren().back());
        EXPECT_EQ(last.m_Weights, std::vector<int>{c.second}) << c.first;
    }
    CNotTrigger negation;
    CFixedLeaf& leaf = Leaf(negation, false);
    negation.CollectAIGoals(NoStrategy(), m_Scope, false, 600);
    // A NOT turns the negation round and hands on the weight, which the leaf records as -600.
    EXPECT_EQ(leaf.m_Weights, std::vector<int>{-600});
}

TEST_F(TriggerTest, ValueForms)
{
    const struct { int type; const char* text; bool value; } bools[] = {
        {TOKEN_yes, "YES", true}, {TOKEN_NUMBER, "1", false}, {TOKEN_STRING, "true", false}, {TOKEN_no, "no", false}};
    for (const auto& c : bools)
    {
        CValueLeaf<CBoolTrigger> leaf;
        // The kind of token decides, not its spelling: "YES" counts because it is a TOKEN_yes,
        // while the string "true" and the number 1 are both false.
        leaf.ReadValue(CToken(c.text, c.type));
        EXPECT_EQ(leaf.GetValue(), c.value) << c.text;
    }

    const struct { int type; const char* text; int value; bool isThis; } ints[] = {
        {TOKEN_this, "this", 0, true}, {TOKEN_DECIMAL, "2.7", 2, false}, {TOKEN_NUMBER, "-3", -3, false},
        {TOKEN_STRING, "word", 0, false}, {TOKEN_NUMBER, "99999999999", 2147483647, false}};
    for (const auto& c : ints)
    {
        CValueLeaf<CIntTrigger> leaf;
        // Decimals are cut, so 2.7 gives 2; a word gives 0; a number too large for an int stops at
        // 2147483647. "this" also has the value 0 and is told apart by IsThis alone.
        leaf.ReadValue(CToken(c.text, c.type));
        EXPECT_EQ(leaf.GetValue(), c.value) << c.text;
        EXPECT_EQ(leaf.IsThis(), c.isThis) << c.text;
    }

    CValueLeaf<CTagTrigger> tag;
    tag.ReadValue(CToken("QQQ"));
    // No countries are set up in this test, so QQQ is unknown and becomes the null country, index
    // 0.
    EXPECT_EQ(tag.GetValue().ToString(), "---");
    EXPECT_EQ(tag.GetValue().GetIndex(), 0);

    CValueLeaf<CValueTrigger> number;
    number.ReadValue(CToken("1.5", TOKEN_DECIMAL));
    // Fixed-point values are held in thousandths, so 1.5 is 1500.
    EXPECT_EQ(number.GetValue().GetRaw(), 1500);
}

TEST_F(TriggerTest, FactoryMakesKeywordsNamesAndScopes)
{
    // Must exist before the text is read, or GER would not be recognised as a country.
    CTestCountries countries;
    // The lambda is called on the spot because a vector of unique_ptr cannot be filled from a
    // braced list, whose elements would have to be copied.
    GetTechnologies().LoadTechnologies([] {
        std::vector<std::unique_ptr<CReader>> files;
        files.push_back(MakeTextReader("tech_rifles = { }\n"));
        return files;
    }());
    // Longer than a flag name may be: of its 300 characters 255 are kept, as checked below.
    const std::string longValue(300, 'v');
    const auto root = Read("tech_rifles = 3\n"
                           "war = yes\n"
                           "check_variable = { which = x value = 1 }\n"
                           "GER = { }\n"
                           "17 = { }\n"
                           "this = { }\n"
                           "XYZ = { war = yes }\n"
                           "has_country_flag = " + longValue + "\n"
                           "year = 1936\n");
    const auto& children = root->GetChildren();
    // Nine conditions are written and eight are made; XYZ is neither a keyword nor a loaded name.
    ASSERT_EQ(children.size(), 8u);
    const auto* technology = dynamic_cast<const CTechnologyTrigger*>(children[0].get());
    ASSERT_NE(technology, nullptr);
    EXPECT_EQ(technology->GetValue(), 3);
    EXPECT_TRUE(dynamic_cast<const CAtWarTrigger&>(*children[1]).GetValue());
    // A block keyword with its own members takes them as settings.
    const auto& variable = dynamic_cast<const CVariableTrigger&>(*children[2]);
    // "which" and "value" are taken by the condition itself and do not become children.
    EXPECT_TRUE(variable.IsEmpty());
    EXPECT_EQ(variable.GetVariableName(), "x");
    EXPECT_EQ(variable.GetThreshold(), CFixedPoint(1));
    // A country tag, a province number and "this" all make the same kind of scope block.
    EXPECT_NE(dynamic_cast<const CContextTrigger*>(children[3].get()), nullptr);
    EXPECT_NE(dynamic_cast<const CContextTrigger*>(children[4].get()), nullptr);
    EXPECT_NE(dynamic_cast<const CContextTrigger*>(children[5].get()), nullptr);
    // The unknown block is skipped whole: its member does not join the root.
    EXPECT_EQ(dynamic_cast<const CHasCountryFlagTrigger&>(*children[6]).GetFlagName().size(), 255u);
    EXPECT_EQ(dynamic_cast<const CYearTrigger&>(*children[7]).GetValue(), 1936);
    EXPECT_EQ(Lines(LOG_CATEGORY_VALKENRATH_ERROR),
              std::vector<std::string>{"Unknown trigger-type XYZ in memory.txt\n"});
}

// Every keyword of the condition table makes its own condition: none reads
// as the stand-in that is false whatever the game holds. An empty block is
// read for each, so that no value's reading gets in the way.
TEST_F(TriggerTest, EveryConditionKeywordMakesItsOwnCondition)
{
    const std::vector<int> tokens = GetConditionKeywordTokens();
    ASSERT_FALSE(tokens.empty());
    std::string text;
    for (const int token : tokens)
        text += std::string(GetTokenTextView(token)) + " = { }\n";
    const auto root = Read(text);
    const auto& children = root->GetChildren();
    // One child for each keyword, in the same order; the loop below relies on this to pair child i
    // with token i.
    ASSERT_EQ(children.size(), tokens.size());
    std::vector<std::string> standIns;
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (dynamic_cast<const CPlaceholderTrigger*>(children[i].get()) != nullptr)
            standIns.emplace_back(GetTokenTextView(tokens[i]));
    EXPECT_EQ(standIns, std::vector<std::string>{});
}

// A name that is both a technology and an ideology makes only the
// technology's condition, of value form; an ideology alone takes a block.
TEST_F(TriggerTest, ATechnologyNameComesBeforeAnIdeologyOfThatName)
{
    // At this point "rifles" is only an ideology; the technology of the same name is loaded
    // further down.
    CIdeologyDataBase::GetInstance().Load(MakeTextReader("democracy = { liberal = { } rifles = { } }"));
    const auto ideology = Read("liberal = { organisation = 3 war = yes }");
    ASSERT_EQ(ideology->GetChildren().size(), 1u);
    const auto& block = dynamic_cast<const CAllOrganisationPopularityTrigger&>(*ideology->GetChildren()[0]);
    // An ideology block takes organisation as a setting, and even the valid condition "war = yes"
    // does not become a child.
    EXPECT_TRUE(block.IsEmpty());
    EXPECT_EQ(block.GetOrganisation(), CFixedPoint(3));

    GetTechnologies().LoadTechnologies([] {
        std::vector<std::unique_ptr<CReader>> files;
        files.push_back(MakeTextReader("rifles = { }\n"));
        return files;
    }());
    // The block form must still give a technology condition without children: its "war = yes" is
    // neither kept in it nor moved up to the root.
    for (const char* text : {"rifles = 3", "rifles = { war = yes }"})
    {
        const auto both = Read(text);
        ASSERT_EQ(both->GetChildren().size(), 1u) << text;
        const auto* technology = dynamic_cast<const CTechnologyTrigger*>(both->GetChildren()[0].get());
        ASSERT_NE(technology, nullptr) << text;
        EXPECT_TRUE(technology->IsEmpty()) << text;
    }
    EXPECT_EQ(dynamic_cast<const CTechnologyTrigger&>(*Read("rifles = 3")->GetChildren()[0]).GetValue(), 3);
    EXPECT_TRUE(Lines(LOG_CATEGORY_VALKENRATH_ERROR).empty());
    // TearDown clears the technologies but not the ideologies, so this test has to do it.
    CIdeologyDataBase::SetInstance(nullptr);
}

TEST_F(TriggerTest, TechnologyNamesAreFixedUpAfterLoading)
{
    GetTechnologies().LoadTechnologies([] {
        std::vector<std::unique_ptr<CReader>> files;
        // While tech_a is read, tech_b is not yet known, so both uses of the name have to wait
        // until all technologies are loaded.
        files.push_back(MakeTextReader("tech_a = { allow = { war = yes not = { tech_b = 1 } tech_b = 2 } }\n"));
        files.push_back(MakeTextReader("tech_b = { }\n"));
        return files;
    }());
    const CAndTrigger& allow = GetTechnologies().GetTechnology("tech_a")->GetAllow();
    ASSERT_EQ(allow.GetChildren().size(), 3u);
    // The fixed-up condition goes after those read.
    EXPECT_EQ(dynamic_cast<const CTechnologyTrigger&>(*allow.GetChildren()[2]).GetValue(), 2);
    // The inner "tech_b = 1" was put into the NOT it was written in, not into the allow block.
    EXPECT_EQ(allow.GetChildren()[1]->GetChildren().size(), 1u);
    EXPECT_TRUE(allow.GetPendingNames().empty());
    const std::vector<std::string> fixed = Lines(LOG_CATEGORY_SETUP);
    // Searches for the line instead of comparing the whole log, so other setup lines and their
    // order do not matter.
    EXPECT_NE(std::find(fixed.begin(), fixed.end(), "Fixed trigger dependency for tech_b = 2\n"), fixed.end());
    EXPECT_NE(std::find(fixed.begin(), fixed.end(), "Fixed trigger dependency for tech_b = 1\n"), fixed.end());
}

TEST_F(TriggerTest, NamesQueuedOutsideATechnologyAreReported)
{
    // No technology is being loaded here, so nothing will come to resolve the name later, and it
    // must be reported once.
    const auto root = Read("not = { name = 1 }");
    EXPECT_EQ(Lines(LOG_CATEGORY_VALKENRATH_ERROR),
              std::vector<std::string>{"Unknown trigger-type name in memory.txt\n"});
}

TEST_F(TriggerTest, TooDeepBlocksAreSkippedWhole)
{
    // Opens five blocks more than the limit and closes all of them, with a plain condition after
    // the last brace.
    std::string deep;
    for (int i = 0; i < CTrigger::MAX_DEPTH + 5; ++i)
        deep += "and = { ";
    for (int i = 0; i < CTrigger::MAX_DEPTH + 5; ++i)
        deep += "} ";
    const auto root = Read(deep + "year = 1936");
    // The year condition lands in the root, which shows that skipping consumed exactly the braces
    // that belong to the skipped blocks.
    ASSERT_EQ(root->GetChildren().size(), 2u);
    EXPECT_NE(dynamic_cast<const CYearTrigger*>(root->GetChildren()[1].get()), nullptr);
    int depth = 0;
    for (const CTrigger* node = root->GetChildren()[0].get(); node != nullptr;
         node = node->IsEmpty() ? nullptr : node->GetChildren()[0].get())
        ++depth;
    // The root takes up one level itself, so a chain of MAX_DEPTH - 1 blocks can hang below it.
    EXPECT_EQ(depth, CTrigger::MAX_DEPTH - 1);
}

TEST_F(TriggerTest, ListTexts)
{
    const std::string held = "(\xA7G*\xA7W)";
    const std::string failed = "(\xA7R*\xA7W)";

    // Top-level lines are marked and not indented; a nested AND lists its
    // children without a header at depth 0.
    CAndTrigger root;
    Leaf(root, true, "Alpha");
    // Has no text, so it leaves no line and no mark in the listing.
    Leaf(root, false, "");
    CAndTrigger& nested = Add(root, std::make_unique<CAndTrigger>());
    Leaf(nested, false, "Beta");
    EXPECT_EQ(root.GetListDescription(m_Scope, false, 0), held + "Alpha\n" + failed + "Beta\n");

    // An OR marks itself, writes its header, then one marked line per child.
    CAndTrigger withOr;
    COrTrigger& either = Add(withOr, std::make_unique<COrTrigger>());
    Leaf(either, true, "Alpha");
    Leaf(either, false, "Beta");
    // The OR's own mark shows its overall result, which one true child is enough to make good;
    // each child then shows its own.
    EXPECT_EQ(withOr.GetListDescription(m_Scope, false, 0),
              held + "One of:\n" + held + "Alpha\n" + failed + "Beta\n");

    // Under a NOT the children take their negated wording and the inverted marks.
    CAndTrigger withNot;
    CNotTrigger& negation = Add(withNot, std::make_unique<CNotTrigger>());
    COrTrigger& inner = Add(negation, std::make_unique<COrTrigger>());
    Leaf(inner, true, "Alpha");
    // Listing the root as negated cancels the NOT: the leaf keeps its plain wording and its mark
    // shows its own truth.
    EXPECT_EQ(withNot.GetListDescription(m_Scope, true, 0), held + "One of:\n" + held + "Alpha\n");
    // Without that, the NOT is unfulfilled because Alpha is true, so both marks turn to failed and
    // the leaf says "Not Alpha".
    EXPECT_EQ(withNot.GetListDescription(m_Scope, false, 0), failed + "One of:\n" + failed + "Not Alpha\n");

    // An AND below depth 0 writes its header.
    EXPECT_EQ(nested.GetListDescription(m_Scope, false, 1), "   All of:\n   " + failed + "Beta\n");

    // A context block with one line continues its header; with two it indents them.
    CAndTrigger context;
    CContextTrigger& switched = Add(context, std::make_unique<CContextTrigger>(CToken("this", TOKEN_this)));
    Leaf(switched, true, "Alpha");
    // Joined to its header, the child's text begins with a small letter and carries no mark of its
    // own.
    EXPECT_EQ(context.GetListDescription(m_Scope, false, 0), held + "This alpha\n");
    Leaf(switched, false, "Beta");
    // The second leaf changes the layout and also the result: the header is now marked failed,
    // since both children must hold.
    EXPECT_EQ(context.GetListDescription(m_Scope, false, 0), failed + "This:\n   Alpha\n   Beta\n");
}

TEST_F(TriggerTest, NestedScopeBlocksDoNotWaitForTheFixUp)
{
    CTestCountries countries;
    const auto root = Read("or = { GER = { } this = { } 5 = { } }");
    ASSERT_EQ(root->GetChildren().size(), 1u);
    // Country, "this" and province blocks are recognised while the OR is being read, so they join
    // it at once and no name is left in its queue.
    EXPECT_EQ(root->GetChildren()[0]->GetChildren().size(), 3u);
    EXPECT_TRUE(root->GetChildren()[0]->GetPendingNames().empty());
    EXPECT_TRUE(Lines(LOG_CATEGORY_VALKENRATH_ERROR).empty());
}
