/*
 * Checks how a mean time in days is read, scaled by its modifiers and turned into a chance per
 * poll, and how weights decide between options. Reading gives a base, modifiers whose conditions
 * hold multiply it, and the result becomes either a probability or, in the variant for choices, a
 * weight. The last test takes such weights as plain numbers together with a draw.
 */
#include "script/mean_time_to_happen.h"

#include "script/event_manager.h"
#include "script/event_scope.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace script_test;

namespace
{
class MeanTimeToHappenTest : public LoggedTest
{
protected:
    template <typename T = CMeanTimeToHappen>
    static T Read(const std::string& text)
    {
        // The reader is a temporary and its error flag is lost, so a test that asks about errors
        // has to keep a reader of its own.
        T chance;
        chance.Read(*MakeTextReader(text));
        return chance;
    }

    // Stays empty, since the modifiers here use only "always" and need no country or province.
    CEventScope m_Scope{0, nullptr};
};

TEST_F(MeanTimeToHappenTest, DurationsSetTheBaseAndSaturate)
{
    // A month is 30 days and a year 365. Durations do not add up, the last one stands: "months = 2
    // days = 10" gives 10. 100000000 x 30 = 3,000,000,000 is past the int limit and stays at the
    // maximum instead of wrapping to a negative number.
    const struct
    {
        const char* text;
        int base;
    } cases[] = {
        {"", 1},
        {"days = 10", 10},
        {"factor = 7", 7},
        {"months = 2", 60},
        {"years = 1", 365},
        {"months = 2 days = 10", 10},
        {"months = 100000000", std::numeric_limits<int>::max()},
        {"years = -10000000", std::numeric_limits<int>::min()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.text).GetBase(), c.base) << c.text;
    EXPECT_TRUE(m_Log.empty());

    // The scaled value in thousandths saturates too.
    EXPECT_EQ(Read("days = 100 modifier = { factor = 0.5 always = yes } modifier = { factor = 0.5 always = yes }")
                  .GetValue(m_Scope)
                  .GetRaw(),
              25000);
    EXPECT_EQ(Read("days = 100 modifier = { factor = 0.5 always = no }").GetValue(m_Scope).GetRaw(), 100000);
    // The base itself fits, but 3,000,000 x 1000 does not.
    EXPECT_EQ(Read("days = 3000000").GetValue(m_Scope).GetRaw(), std::numeric_limits<int>::max());
    EXPECT_EQ(Read("days = 2000000 modifier = { factor = 2000 always = yes }").GetValue(m_Scope).GetRaw(),
              std::numeric_limits<int>::max());
}

TEST_F(MeanTimeToHappenTest, AnUnknownKeyIsOneLine)
{
    const CMeanTimeToHappen chance = Read("days = 4 weeks = { 3 } months = 1");
    // The unknown key's whole block is skipped and reading goes on, so the later month still sets
    // 30.
    EXPECT_EQ(chance.GetBase(), 30);
    ASSERT_EQ(m_Log.size(), 1u);
    EXPECT_NE(m_Log[0].m_Text.find("unknown command 'weeks' for MTTH in file"), std::string::npos) << m_Log[0].m_Text;
}

TEST_F(MeanTimeToHappenTest, ProbabilityPerPoll)
{
    // The chance is 1 - 0.5^(1 / days), so after as many polls as the mean has days it has come up
    // with probability one half. 1 day gives 0.5, 10 days about 0.067, 25 days about 0.027. A mean
    // of 0 or less is certain, which also avoids dividing by 0.
    const struct
    {
        const char* text;
        float probability;
    } cases[] = {
        {"days = 1", 0.5f},
        {"days = 0", 1.0f},
        {"days = -5", 1.0f},
        {"days = 10 modifier = { factor = 0 always = yes }", 1.0f},
        {"days = 10 modifier = { factor = 0 always = no }", 1.0f - std::pow(0.5f, 0.1f)},
        {"days = 100 modifier = { factor = 0.5 always = yes } modifier = { factor = 0.5 always = yes }",
         1.0f - std::pow(0.5f, 1.0f / 25.0f)},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Read(c.text).GetProbability(m_Scope), c.probability, 1e-6f) << c.text;
}

TEST_F(MeanTimeToHappenTest, TheWeightOfAChoice)
{
    // The weight keeps fractions, as 2.5 shows, and an empty block weighs 1.
    const struct
    {
        const char* text;
        float weight;
    } cases[] = {
        {"", 1.0f},
        {"days = 3", 3.0f},
        {"factor = 2.5", 2.5f},
        {"factor = 0 modifier = { factor = 4 always = yes }", 0.0f},
        {"factor = 2 modifier = { factor = 0.5 always = yes }", 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Read<CAIMTTHChance>(c.text).GetWeight(m_Scope), c.weight) << c.text;
    EXPECT_TRUE(m_Log.empty());

    // A factor that is no finite number is malformed and changes nothing.
    for (const char* text : {"factor = abc", "factor = 1e999"})
    {
        CAIMTTHChance chance;
        // The reader is kept in a variable so that it can be asked for errors afterwards.
        const std::unique_ptr<CReader> reader = MakeTextReader(text);
        chance.Read(*reader);
        EXPECT_TRUE(reader->HasErrors()) << text;
        EXPECT_FLOAT_EQ(chance.GetFactor(), 1.0f) << text;
    }
}

TEST(EventChoice, TheComputerDrawsAmongTheWeights)
{
    // The draw is compared with the running sum as a percentage, the limit included. For {1, 2, 1}
    // the limits are 25, 75 and 100, so 25 still picks option 0 and 75 option 1. A draw of 0 picks
    // option 0 even at weight 0. No weights, a sum of 0 or below, and two weights of 3e38, which
    // add up past the largest float, give option 0 as well.
    const struct
    {
        std::vector<float> weights;
        std::uint32_t r;
        int option;
    } cases[] = {
        {{0, 0, 5}, 0, 0},  {{0, 0, 5}, 1, 2},   {{0, 0, 5}, 99, 2}, {{0, 0, 0}, 50, 0},
        {{}, 10, 0},        {{1, 1}, 50, 0},     {{1, 1}, 51, 1},    {{1, 2, 1}, 25, 0},
        {{1, 2, 1}, 75, 1}, {{1, 2, 1}, 99, 2},  {{-3, 1}, 5, 0},    {{3e38f, 3e38f}, 99, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CEventManager::ChooseOption(c.weights, c.r), c.option) << c.r;
}
} // namespace
