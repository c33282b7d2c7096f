/*
 * Checks NextPowerOfTwo against a table: 0 gives 1, a power of two gives itself, and inputs above
 * 2147483648 give 0, as the next power needs 33 bits.
 */
#include "maths/power_of_two.h"

#include <gtest/gtest.h>

TEST(NextPowerOfTwo, Table)
{
    const struct
    {
        std::uint32_t n;
        std::uint32_t expected;
    } cases[] = {
        {0, 1},           {1, 1},           {2, 2},           {3, 4},
        {5, 8},           {1023, 1024},     {1024, 1024},     {1025, 2048},
        {2147483647u, 2147483648u},         {2147483648u, 2147483648u},
        {2147483649u, 0}, {4294967295u, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextPowerOfTwo(c.n), c.expected) << c.n;
}
