/*
 * Checks CRandomEffect and CRandomListEffect, which draw from a scope's seeded random state: what
 * they read, which children run, how often they draw and what text they show. The helpers build
 * effects whose leaves report each run to a vector of SRun, so a test can see what was executed.
 * Draws are predicted from a second CEventScope made with the same seed, since equal seeds give
 * equal draws. Because a draw moves the scope's state on, the loops make a new scope for each seed
 * or case.
 */
#include "script/random_effects.h"

#include "effect_test_support.h"
#include "persistence/keywords.h"
#include "platform/log.h"
#include "source/institutions/institutions_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace effect_test;

namespace
{
class RandomEffectTest : public CInstitutionsTest
{
protected:
    void SetUp() override
    {
        CInstitutionsTest::SetUp();
        SetTexts({{"RANDOM_EFFECT", "$CHANCE$%: "}, {"RANDOM_LIST_EFFECT", "One of $SIZE$:\n"}, {"NO_EFFECT", "Nothing"}});
    }

    static std::unique_ptr<CEffect> ReadRoot(const std::string& text)
    {
        auto root = std::make_unique<CEffect>();
        root->Read(*Reader(text));
        return root;
    }

    // The leaves are named a, b, c and so on, with consecutive tokens from TOKEN_money. The runs
    // pointer may be null when the effect is only described and never executed.
    static std::unique_ptr<CRandomEffect> Chance(const char* chance, std::vector<SRun>* runs, int children = 1)
    {
        auto effect = std::make_unique<CRandomEffect>();
        effect->ReadValue(CToken(chance, TOKEN_NUMBER));
        for (int i = 0; i < children; ++i)
            Add(*effect, std::make_unique<CNamedLeaf>(TOKEN_money + i, std::string(1, static_cast<char>('a' + i)), "\n",
                                                      runs));
        return effect;
    }

    // A list of entries of these weights; entry k's leaf is named after k.
    static std::unique_ptr<CRandomListEffect> List(const std::string& weights, std::vector<SRun>* runs)
    {
        auto list = std::make_unique<CRandomListEffect>();
        // Read is given the inside of a block, so the closing brace is added here. Empty weights
        // leave just that brace and give a list without entries.
        list->Read(*Reader(weights + " }"));
        for (std::size_t k = 0; k < list->GetChildren().size(); ++k)
            list->GetChildren()[k]->AddChild(std::make_unique<CNamedLeaf>(TOKEN_money, std::to_string(k), "\n", runs));
        return list;
    }

    // A seed whose first draw leaves this remainder.
    static std::int32_t SeedFor(std::int64_t remainder, std::int64_t modulus)
    {
        // Tries seeds upwards from 0 and returns the first that fits. The remainder must lie
        // between 0 and modulus - 1, because the loop has no other way to end.
        for (std::int32_t seed = 0;; ++seed)
        {
            if (CEventScope(seed, nullptr).GetSeededRandom() % modulus == remainder)
                return seed;
        }
    }
};
} // namespace

TEST_F(RandomEffectTest, ChanceDrawsOnceFromTheScope)
{
    const auto root = ReadRoot("random = { chance = 12.9 money = 1 } random = { }");
    ASSERT_EQ(root->GetChildren().size(), 2u);
    const auto& read = dynamic_cast<const CRandomEffect&>(*root->GetChildren()[0]);
    // The chance loses its fraction and is held in thousandths: 12.9 becomes 12, stored as 12000.
    EXPECT_EQ(read.GetValue(), 12000);
    EXPECT_EQ(read.GetChildren().size(), 1u);

    for (const char* chance : {"0", "12.9", "100", "-5"})
    {
        std::vector<SRun> runs;
        const auto effect = Chance(chance, &runs);
        // atoi stops at the point, so "12.9" gives 12 here too: remainder 11 runs the child and
        // remainder 12 does not.
        const int whole = std::atoi(chance);
        for (std::int32_t seed = 0; seed < 40; ++seed)
        {
            CEventScope scope(seed, nullptr);
            runs.clear();
            effect->Execute(scope, 4);
            // One draw, whether or not the children run.
            const CEventScope expected(seed, nullptr);
            // This draw also moves the state of expected on by one step, so it has to come before
            // the state comparison below.
            const bool runsExpected = expected.GetSeededRandom() % 100 < whole;
            EXPECT_EQ(scope.GetRandomStateValue(), expected.GetRandomStateValue()) << chance;
            EXPECT_EQ(runs.size(), runsExpected ? 1u : 0u) << chance << " " << seed;
            if (!runs.empty())
            {
                // The option 4 given to Execute is not passed down; the child runs with 0.
                EXPECT_EQ(runs[0].m_Option, 0);
            }
        }
    }

    // Without children the draw is still made.
    CRandomEffect bare;
    CEventScope scope(3, nullptr);
    bare.Execute(scope, 0);
    // A new scope's state value equals its seed, so anything other than 3 shows that a draw took
    // place.
    EXPECT_NE(scope.GetRandomStateValue(), 3u);
}

TEST_F(RandomEffectTest, ListPicksByRemainder)
{
    const auto root = ReadRoot("random_list = { 50 = { money = 1 } 50 = { } word = { money = 2 } 30 = 5 }");
    const auto& read = dynamic_cast<const CRandomListEffect&>(*root->GetChildren()[0]);
    // Only a number with a block makes an entry, so "word" and "30 = 5" add no weight. Equal
    // weights stay separate entries.
    EXPECT_EQ(read.GetWeights(), (std::vector<std::int32_t>{50, 50}));
    EXPECT_EQ(read.GetTotalWeight(), 100);
    EXPECT_EQ(read.GetChildren()[0]->GetChildren().size(), 1u);
    EXPECT_EQ(LogLines(LOG_CATEGORY_VALKENRATH_ERROR).size(), 1u);

    // The first entry takes one remainder more than its weight, the last one less.
    const struct { const char* weights; std::int64_t total; std::int64_t remainder; const char* entry; } cases[] = {
        {"50 = { } 50 = { }", 100, 0, "0"},   {"50 = { } 50 = { }", 100, 50, "0"},
        {"50 = { } 50 = { }", 100, 51, "1"},  {"50 = { } 50 = { }", 100, 99, "1"},
        {"0 = { } 10 = { }", 10, 0, "0"},     {"0 = { } 10 = { }", 10, 1, "1"},
    };
    for (const auto& c : cases)
    {
        std::vector<SRun> runs;
        const auto list = List(c.weights, &runs);
        // With weights 50 and 50, remainders 0 to 50 belong to entry 0 and 51 to 99 to entry 1. An
        // entry of weight 0 in first place still takes remainder 0.
        CEventScope scope(SeedFor(c.remainder, c.total), nullptr);
        list->Execute(scope, 2);
        ASSERT_EQ(runs.size(), 1u) << c.weights << " " << c.remainder;
        EXPECT_EQ(runs[0].m_Option, 0);
        EXPECT_EQ(list->GetListDescription(scope, 0, "", 0).find("Gain " + std::string(c.entry)) != std::string::npos,
                  true);
        std::vector<SRun> again;
        const auto same = List(c.weights, &again);
        // The same seed must lead to the same run even though Execute gets option 0 here and 2
        // above.
        CEventScope twin(SeedFor(c.remainder, c.total), nullptr);
        same->Execute(twin, 0);
        EXPECT_EQ(again, runs);
    }

    // A total of 0 or less draws nothing.
    for (const char* weights : {"0 = { }", "-5 = { } 3 = { }", ""})
    {
        std::vector<SRun> runs;
        const auto list = List(weights, &runs);
        CEventScope scope(7, nullptr);
        list->Execute(scope, 0);
        // The totals are 0, -2 and 0 for the empty list. The state still equals the seed 7, so no
        // draw was spent.
        EXPECT_EQ(scope.GetRandomStateValue(), 7u) << weights;
        EXPECT_TRUE(runs.empty());
    }
}

TEST_F(RandomEffectTest, Texts)
{
    const CEventScope scope(0, nullptr);
    // A single child follows the chance on the same line; at depth 1 its text gets three more
    // spaces.
    EXPECT_EQ(Chance("25", nullptr)->GetListDescription(scope, 0, "", 0), "25%: Gain a\n\n");
    EXPECT_EQ(Chance("25", nullptr)->GetListDescription(scope, 1, "", 0), "25%:    Gain a\n\n");
    // Several children are put in parentheses, one to a line, instead of following the header
    // directly.
    EXPECT_EQ(Chance("25", nullptr, 3)->GetListDescription(scope, 0, "", 0),
              "25%:  (\nGain a\nGain b\nGain c\n)\n");

    // Weights 1 and 2 show their whole percent; an entry without a text shows "Nothing".
    auto list = std::make_unique<CRandomListEffect>();
    list->Read(*Reader("1 = { } 2 = { } }"));
    list->GetChildren()[1]->AddChild(std::make_unique<CNamedLeaf>(TOKEN_money, "b"));
    // The shares are cut, not rounded: 100 * 1 / 3 is 33 and 100 * 2 / 3 is 66, so they need not
    // add up to 100. Depth 1 indents the header but not the entries.
    EXPECT_EQ(list->GetListDescription(scope, 1, "", 0), "   One of 2:\n33%: Nothing\n66%: Gain b\n\n");

    auto zero = std::make_unique<CRandomListEffect>();
    zero->Read(*Reader("0 = { } }"));
    // A total of 0 must not be divided by; the entry shows 0% instead.
    EXPECT_EQ(zero->GetDescription(scope, "", 0), "One of 1:\n0%: Nothing\n");
}
