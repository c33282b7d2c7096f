/*
 * Pins how PickWeightedIndex maps a draw to an index, through its vector form and its
 * pointer-and-count form. The draws are fixed numbers, so each expected index can be worked out by
 * hand from the running totals.
 */
#include "maths/weighted_choice.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

TEST(PickWeightedIndex, ChoosesByRunningTotalsOfPositiveWeights)
{
    // The positive weights sum to 4 and a draw is taken modulo that: remainders 0 to 2 fall to
    // index 1, remainder 3 to index 3. So 7 leaves 3 and gives index 3.
    const std::vector<std::int32_t> weights = {0, 3, -2, 1};
    const struct
    {
        std::int32_t random;
        std::int32_t expected;
    } cases[] = {{0, 1}, {2, 1}, {3, 3}, {4, 1}, {7, 3}, {INT32_MAX, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(PickWeightedIndex(weights, c.random), c.expected) << c.random;
    EXPECT_EQ(PickWeightedIndex(weights.data(), 4, 3), 3);
    // Only the first count weights take part.
    EXPECT_EQ(PickWeightedIndex(weights.data(), 2, 3), 1);
}

TEST(PickWeightedIndex, NoPositiveWeightOrNoCountGivesMinusOne)
{
    const std::vector<std::int32_t> zeros = {0, 0, 0};
    const std::vector<std::int32_t> negatives = {-1, -5, INT32_MIN};
    EXPECT_EQ(PickWeightedIndex(zeros, 5), -1);
    EXPECT_EQ(PickWeightedIndex(negatives, 5), -1);
    EXPECT_EQ(PickWeightedIndex(std::vector<std::int32_t>{}, 5), -1);
    EXPECT_EQ(PickWeightedIndex(zeros.data(), -3, 5), -1);
    EXPECT_EQ(PickWeightedIndex(nullptr, 3, 5), -1);
}

TEST(PickWeightedIndex, LargeWeightsAndNegativeDrawsStayInRange)
{
    // Positive weights summing past INT32_MAX: every draw lands on one of them.
    const std::vector<std::int32_t> large = {INT32_MAX, -7, INT32_MAX, 0, INT32_MAX};
    EXPECT_EQ(PickWeightedIndex(large, 0), 0);
    EXPECT_EQ(PickWeightedIndex(large, INT32_MAX - 1), 0);
    // The first weight covers draws 0 to INT32_MAX - 1, so this draw is the first past it and
    // skips the negative weight.
    EXPECT_EQ(PickWeightedIndex(large, INT32_MAX), 2);
    // A negative draw counts from the top of the sum: never a zero or negative weight.
    const std::vector<std::int32_t> weights = {0, 3, -2, 1};
    EXPECT_EQ(PickWeightedIndex(weights, -1), 3);
    EXPECT_EQ(PickWeightedIndex(weights, -2), 1);
    EXPECT_EQ(PickWeightedIndex(weights, INT32_MIN), 1);
    for (std::int32_t random = -20; random < 20; ++random)
    {
        const std::int32_t index = PickWeightedIndex(weights, random);
        EXPECT_TRUE(index == 1 || index == 3) << random;
    }
}
