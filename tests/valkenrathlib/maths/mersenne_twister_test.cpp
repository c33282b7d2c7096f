#include "maths/mersenne_twister.h"

#include "maths/fixed_point.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

std::vector<std::int32_t> Draws(std::int32_t seed, int count)
{
    CMersenneTwister generator;
    generator.Seed(seed);
    std::vector<std::int32_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(generator.Next());
    return values;
}

// Puts the global generator back to its state at program start.
void ResetGlobal()
{
    GetGlobalRandomGenerator() = CMersenneTwister();
    SetRandomSeed(0);
    SetRandomCount(0);
}

} // namespace

// These sequences come from the signed recurrence; the published generator
// gives other values for the same seeds.
TEST(MersenneTwister, KnownSequences)
{
    const struct { std::int32_t seed; std::vector<std::int32_t> values; } cases[] = {
        {1, {462010977, 662441838, 297443654, 462428040, 145977728}},
        {5489, {31526908, 1465395198}},
        {0, {503881347, 1420691967, 1095544862}},
        {-7, {861424300, 797958512, 1950949599}},
        {0x7FFFFFFF, {855076650, 1676672594}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Draws(c.seed, static_cast<int>(c.values.size())), c.values) << c.seed;
}

TEST(MersenneTwister, RegeneratesEvery624Draws)
{
    const std::vector<std::int32_t> values = Draws(1, 1250);
    // Values around the first and second regeneration (draws 625 and 1249).
    EXPECT_EQ(values[622], 315885298);
    EXPECT_EQ(values[623], 486038229);
    EXPECT_EQ(values[624], 1644266106);
    EXPECT_EQ(values[625], 1677485631);
    EXPECT_EQ(values[1246], 1747539471);
    EXPECT_EQ(values[1247], 296181959);
    EXPECT_EQ(values[1248], 1845864197);
    EXPECT_EQ(values[1249], 1731998502);
    for (std::int32_t value : values)
        EXPECT_GE(value, 0);
}

TEST(MersenneTwister, SeedingAgainRestartsTheSequence)
{
    CMersenneTwister generator;
    generator.Seed(0);
    for (int i = 0; i < 700; ++i)
        generator.Next();
    generator.Seed(1);
    EXPECT_EQ(generator.GetIndex(), 0);
    EXPECT_EQ(generator.Next(), 462010977);
    // Seed 0 comes from a kept table; it must not be disturbed by use.
    generator.Seed(0);
    EXPECT_EQ(generator.Next(), 503881347);
}

// A seed's words are filled in late, yet every way of reading or replacing
// them sees the seeded generator: its words, a copy, a state set over it.
TEST(MersenneTwister, SeededWordsAreThereBeforeTheFirstDraw)
{
    CMersenneTwister seeded;
    seeded.Seed(1);
    EXPECT_EQ(seeded.GetState()[0], 1);
    CMersenneTwister restored;
    ASSERT_TRUE(restored.SetState(seeded.GetState(), seeded.GetIndex()));
    EXPECT_EQ(restored.Next(), 462010977);

    CMersenneTwister copied;
    seeded.Seed(5489);
    copied = seeded;
    EXPECT_EQ(copied.Next(), 31526908);
    EXPECT_EQ(seeded.Next(), 31526908);

    // A state set after a seed replaces the seed.
    CMersenneTwister zero;
    zero.Seed(0);
    CMersenneTwister overwritten;
    overwritten.Seed(77);
    ASSERT_TRUE(overwritten.SetState(zero.GetState(), 0));
    EXPECT_EQ(overwritten.Next(), 503881347);
}

TEST(MersenneTwister, UnseededDrawsZero)
{
    CMersenneTwister generator;
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(generator.Next(), 0);
}

TEST(MersenneTwister, AdvanceMatchesDrawing)
{
    for (std::int32_t count : {0, 1, 623, 624, 625, 1248, 2000})
    {
        CMersenneTwister drawn;
        drawn.Seed(12345);
        for (std::int32_t i = 0; i < count; ++i)
            drawn.Next();
        CMersenneTwister advanced;
        advanced.Seed(12345);
        advanced.Advance(count);
        EXPECT_EQ(advanced.GetIndex(), drawn.GetIndex()) << count;
        // The count a saved hour keeps of its streams: the same either way.
        EXPECT_EQ(drawn.GetDrawsSinceSeed(), count);
        EXPECT_EQ(advanced.GetDrawsSinceSeed(), count);
        for (int i = 0; i < 700; ++i)
            ASSERT_EQ(advanced.Next(), drawn.Next()) << count << " draw " << i;
    }

    CMersenneTwister reseeded;
    reseeded.Seed(7);
    reseeded.Advance(900);
    reseeded.Seed(7);
    EXPECT_EQ(reseeded.GetDrawsSinceSeed(), 0);

    CMersenneTwister negative;
    negative.Seed(1);
    negative.Advance(-5);
    EXPECT_EQ(negative.Next(), 462010977);
}

TEST(GlobalRandom, DrawsBeforeSeedingAreZeroAndCounted)
{
    ResetGlobal();
    EXPECT_EQ(GetRandom(), 0);
    EXPECT_EQ(GetRandom(), 0);
    EXPECT_EQ(GetRandomCount(), 2);
}

TEST(GlobalRandom, RestoreReplaysTheCount)
{
    ResetGlobal();
    SetRandomSeed(1);
    SetRandomCount(0);
    RestoreRandom();
    EXPECT_EQ(GetRandom(), 462010977);
    EXPECT_EQ(GetRandom(), 662441838);
    EXPECT_EQ(GetRandomCount(), 2);

    for (std::int32_t count : {3, 624, 700})
    {
        SetRandomSeed(77);
        SetRandomCount(count);
        RestoreRandom();
        EXPECT_EQ(GetRandomCount(), count);
        const std::vector<std::int32_t> expected = Draws(77, count + 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(GetRandom(), expected[static_cast<std::size_t>(count + i)]) << count;
        EXPECT_EQ(GetRandomCount(), count + 3);
    }
}

TEST(GlobalRandom, CountWrapsInsteadOfOverflowing)
{
    ResetGlobal();
    SetRandomCount(INT32_MAX);
    GetRandom();
    EXPECT_EQ(GetRandomCount(), INT32_MIN);
    // A negative count, as a wrapped one or one read from outside, replays
    // nothing.
    SetRandomSeed(1);
    RestoreRandom();
    EXPECT_EQ(GetRandom(), 462010977);
}

TEST(ScopeRandom, KnownSequence)
{
    std::uint32_t state = 1;
    EXPECT_EQ(GetScopeRandom(&state), 757147);
    EXPECT_EQ(state, 3357800067u);
    EXPECT_EQ(GetScopeRandom(&state), 167851000);
    EXPECT_EQ(GetScopeRandom(&state), 301413356);
    EXPECT_EQ(state, 1030492215u);
}

TEST(ScopeRandom, RangeAndNullState)
{
    // The largest product needs both high halves at 0x7FFF.
    std::uint32_t state = 0xFFFFFFFFu;
    for (int i = 0; i < 100000; ++i)
    {
        const std::int32_t value = GetScopeRandom(&state);
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 1073676289);
    }
    EXPECT_EQ(GetScopeRandom(nullptr), 0);
}

TEST(GlobalRandom, FractionsAreCountedThousandths)
{
    ResetGlobal();
    SetRandomSeed(1);
    RestoreRandom();
    EXPECT_EQ(GetRandomFraction().GetRaw(), 977);
    EXPECT_EQ(GetRandomFraction().GetRaw(), 838);
    EXPECT_EQ(GetRandomFraction().GetRaw(), 654);
    EXPECT_EQ(GetRandomCount(), 3);
    // Fractions and plain draws share one sequence and one count.
    EXPECT_EQ(GetRandom(), 462428040);
    EXPECT_EQ(GetRandomCount(), 4);
}
