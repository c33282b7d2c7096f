/*
 * Pins the exact results of two fixed-point types: CFixedPoint counts thousandths in 32 bits,
 * CFixedPoint64 counts 1/32768 parts in 64 bits. Most tests walk a table of raw inputs and
 * expected raw results or texts, so a change in rounding, wrapping or division by zero shows up as
 * a differing integer. The two types round differently, and a rule seen in one must not be carried
 * over to the other. Where a table cannot cover a range, a loop compares with 64-bit arithmetic or
 * with printf.
 */
#include "maths/fixed_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <type_traits>

static_assert(sizeof(CFixedPoint) == 4 && std::is_trivially_copyable_v<CFixedPoint>);
static_assert(sizeof(CFixedPoint64) == 8 && std::is_trivially_copyable_v<CFixedPoint64>);

namespace
{
// Takes the stored number unscaled: Raw(1500) is 1.5, while CFixedPoint(1500) would store 1500000.
CFixedPoint Raw(int32_t raw)
{
    return CFixedPoint::FromRaw(raw);
}

CFixedPoint64 Raw64(int64_t raw)
{
    return CFixedPoint64::FromRaw(raw);
}
}

TEST(FixedPoint, FromFloatRoundsInSinglePrecision)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct { float value; int32_t raw; } cases[] = {
        {0.0015f, 2},    {-0.0015f, -1},  {2.9999f, 3000},      {1.5f, 1500},
        {-7.5f, -7500},  {0.0f, 0},       {-0.0005f, 0},        {1234.567f, 1234567},
        {std::nanf(""), 0},                 {1e10f, INT32_MAX},   {-1e10f, INT32_MIN},
        {inf, INT32_MAX}, {-inf, INT32_MIN},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CFixedPoint(c.value).GetRaw(), c.raw) << c.value;
        EXPECT_EQ(CFixedPoint(static_cast<double>(c.value)).GetRaw(), c.raw) << c.value;
    }
}

TEST(FixedPoint, FromIntAndBack)
{
    EXPECT_EQ(CFixedPoint(5).GetRaw(), 5000);
    EXPECT_EQ(CFixedPoint(-3).GetRaw(), -3000);
    // Out of range wraps around in 32 bits.
    EXPECT_EQ(CFixedPoint(3000000).GetRaw(), static_cast<int32_t>(3000000000u));

    // Truncation goes toward zero, so -1999 reads as -1 and -999 as 0.
    const struct { int32_t raw; int truncated; float value; } cases[] = {
        {-1999, -1, -1.999f}, {1999, 1, 1.999f}, {-999, 0, -0.999f}, {1500, 1, 1.5f}, {-3000, -3, -3.0f},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Raw(c.raw).GetTruncated(), c.truncated) << c.raw;
        EXPECT_FLOAT_EQ(Raw(c.raw).Get(), c.value) << c.raw;
    }
}

TEST(FixedPoint, Arithmetic)
{
    // Products and quotients drop the remainder toward zero: -1 * 500 / 1000 is 0, and 1000 * 1000
    // / 3000 is 333. Dividing by zero yields raw -1, whatever the dividend, instead of trapping.
    const struct { char op; int32_t a, b, result; } cases[] = {
        {'*', -7500, 2000, -15000},
        {'*', 1, 1, 0},
        {'*', -1, 500, 0},
        {'*', 2000000000, 2000, static_cast<int32_t>(4000000000u)},  // low 32 bits of 4e9
        {'/', 1000, 3000, 333},
        {'/', -1000, 3000, -333},
        {'/', 2000000000, 4000, 500000000},  // takes the 64-bit path
        {'/', 5, -1, -5000},
        {'/', 1000, 0, -1},
        {'/', 0, 0, -1},
        {'/', INT32_MIN, -1, 0},  // 2^31 * 1000 wraps to 0 in 32 bits
        {'+', INT32_MAX, 1, INT32_MIN},
        {'-', INT32_MIN, 1, INT32_MAX},
        {'-', 1500, 2500, -1000},
    };
    for (const auto& c : cases)
    {
        CFixedPoint result;
        switch (c.op)
        {
        case '+': result = Raw(c.a) + Raw(c.b); break;
        case '-': result = Raw(c.a) - Raw(c.b); break;
        case '*': result = Raw(c.a) * Raw(c.b); break;
        case '/': result = Raw(c.a) / Raw(c.b); break;
        }
        EXPECT_EQ(result.GetRaw(), c.result) << c.a << ' ' << c.op << ' ' << c.b;
    }
    // 2^31 does not fit in 32 bits, so the negation wraps back to the same value.
    EXPECT_EQ((-Raw(INT32_MIN)).GetRaw(), INT32_MIN);
}

// The scaled dividend fits in 32 bits up to 2147483 (2147483000) and no longer at 2147484, so both
// neighbours are listed. The expected value comes from one 64-bit formula, whichever path the
// operator takes. Zero is not among the divisors because that formula would itself divide by it.
TEST(FixedPoint, DivisionPathsAgreeAtTheirBoundaries)
{
    const int32_t dividends[] = {-1610613, -1610612, -1610611, -1610610, 2147481, 2147482,
                                 2147483,  2147484,  INT32_MAX, INT32_MIN, 0,       -1};
    const int32_t divisors[] = {1, -1, 7, -7, 1000, -1000, 3333, INT32_MAX, INT32_MIN};
    for (int32_t a : dividends)
        for (int32_t b : divisors)
        {
            const int64_t expected = static_cast<int64_t>(a) * 1000 / b;
            EXPECT_EQ((Raw(a) / Raw(b)).GetRaw(), static_cast<int32_t>(expected)) << a << " / " << b;
        }
}

TEST(FixedPoint, FloatOperands)
{
    const CFixedPoint two(2);
    EXPECT_EQ((two + 0.5f).GetRaw(), 2500);
    // The float becomes fixed point before the subtraction: 0.0015 rounds to 2 thousandths, and
    // 2000 - 2 is 1998.
    EXPECT_EQ((two - 0.0015f).GetRaw(), 1998);
    EXPECT_EQ((two * 1.5f).GetRaw(), 3000);
    EXPECT_EQ((two / 4.0f).GetRaw(), 500);
    EXPECT_EQ((two / 0.0f).GetRaw(), -1);

    // A float on the left gives a float and keeps its place in the operation.
    EXPECT_FLOAT_EQ(0.5f + two, 2.5f);
    EXPECT_FLOAT_EQ(5.0f - two, 3.0f);
    EXPECT_FLOAT_EQ(1.5f * two, 3.0f);
    // The division is done in thousandths and then converted, hence 0.333 and not 0.33333.
    EXPECT_FLOAT_EQ(1.0f / CFixedPoint(3), 0.333f);
    EXPECT_TRUE(1.0f < two);
    EXPECT_FALSE(3.0f < two);
    EXPECT_TRUE(2.0f <= two);
    EXPECT_TRUE(2.0f == two);
    EXPECT_TRUE(two < 2.001f);
    EXPECT_TRUE(two == 1.9996f);  // the float is converted first, 1.9996 rounds to 2.000
    EXPECT_TRUE(two == 2.0004f);

    // In raw values: 1000 + 500 = 1500, times 2 is 3000, minus 1000 is 2000, divided by 4 is 500.
    CFixedPoint value(1);
    value += 0.5f;
    value *= two;
    value -= CFixedPoint(1);
    value /= 4.0f;
    EXPECT_EQ(value.GetRaw(), 500);
}

TEST(FixedPoint64, Conversions)
{
    EXPECT_EQ(CFixedPoint64(3).GetRaw(), 3 * 32768);
    EXPECT_EQ(CFixedPoint64(-2).GetRaw(), -2 * 32768);

    const double inf = std::numeric_limits<double>::infinity();
    // Ties go away from zero here, so -1.5 raw units become -2, where CFixedPoint would give -1.
    const struct { double value; int64_t raw; } cases[] = {
        {1.5, 49152},
        {-0.25, -8192},
        {1.5 / 32768, 2},  // half away from zero
        {-1.5 / 32768, -2},
        {0.4 / 32768, 0},
        {-0.4 / 32768, 0},
        {std::nan(""), 0},
        {1e300, INT64_MAX},
        {-inf, INT64_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFixedPoint64(c.value).GetRaw(), c.raw) << c.value;

    // Both whole-number reads round down: -0.5 gives -1, and 2.75 gives 2 even from GetRounded.
    // CFixedPoint::GetTruncated goes toward zero instead.
    const struct { int64_t raw; int whole; float value; } reads[] = {
        {-16384, -1, -0.5f}, {90112, 2, 2.75f}, {-1, -1, -1.0f / 32768}, {32767, 0, 32767.0f / 32768},
    };
    for (const auto& c : reads)
    {
        EXPECT_EQ(Raw64(c.raw).GetTruncated(), c.whole) << c.raw;
        EXPECT_EQ(Raw64(c.raw).GetRounded(), c.whole) << c.raw;
        EXPECT_FLOAT_EQ(Raw64(c.raw).Get(), c.value) << c.raw;
    }
}

TEST(FixedPoint64, Arithmetic)
{
    const int64_t shiftsToMin = -(int64_t{1} << 48);  // shifted left by 15 it is INT64_MIN
    // A product is shifted right by 15, which rounds down: -1 * 1 stays -1. A quotient shifts the
    // dividend left by 15 and then truncates toward zero: 2^30 / 98304 is 10922, and the negative
    // case mirrors it.
    const struct { char op; int64_t a, b, result; } cases[] = {
        {'*', 49152, 65536, 98304},              // 1.5 * 2 = 3
        {'*', -16384, 16384, -8192},             // -0.5 * 0.5 = -0.25
        {'*', -1, 1, -1},                        // shifted with sign extension
        {'*', int64_t{1} << 40, int64_t{1} << 40, 0},  // only the low 64 bits of the product
        {'/', 32768, 98304, 10922},              // 1 / 3 truncated
        {'/', -32768, 98304, -10922},
        {'/', 32768, 0, 0},                      // division by zero gives 0
        {'/', shiftsToMin, -1, INT64_MIN},       // INT64_MIN / -1 wraps
        {'/', 32768, -1, -(int64_t{1} << 30)},
        {'/', INT64_MIN, -1, 0},                 // the shift drops every bit
        {'+', INT64_MAX, 1, INT64_MIN},
        {'-', INT64_MIN, 1, INT64_MAX},
    };
    for (const auto& c : cases)
    {
        CFixedPoint64 result;
        switch (c.op)
        {
        case '+': result = Raw64(c.a) + Raw64(c.b); break;
        case '-': result = Raw64(c.a) - Raw64(c.b); break;
        case '*': result = Raw64(c.a) * Raw64(c.b); break;
        case '/': result = Raw64(c.a) / Raw64(c.b); break;
        }
        EXPECT_EQ(result.GetRaw(), c.result) << c.a << ' ' << c.op << ' ' << c.b;
    }
    EXPECT_EQ((-Raw64(INT64_MIN)).GetRaw(), INT64_MIN);
    // Holds only if the raw values are compared as signed numbers.
    EXPECT_TRUE(Raw64(-1) < Raw64(0));
    EXPECT_TRUE(Raw64(5) <= Raw64(5));
    EXPECT_TRUE(CFixedPoint64(1) != CFixedPoint64(2));
}

// Surplus digits are cut, not rounded: 1999 with one decimal is "1.9". The number of decimals is
// held to 0..3, so 5 acts as 3 and -2 as 0. The sign is kept even when the whole part is zero, as
// in "-0.500" and "-0".
TEST(FixedPointText, ThousandthsToString)
{
    const struct { int32_t raw; int decimals; const char* text; } cases[] = {
        {1500, 3, "1.500"},   {-500, 3, "-0.500"}, {-1500, 3, "-1.500"}, {7, 3, "0.007"},
        {1999, 1, "1.9"},     {-1999, 2, "-1.99"}, {1999, 0, "1"},       {-999, 0, "-0"},
        {1234, 5, "1.234"},   {1234, -2, "1"},     {0, 3, "0.000"},
        {INT32_MIN, 3, "-2147483.648"}, {INT32_MAX, 3, "2147483.647"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThousandthsToString(c.raw, c.decimals), c.text) << c.raw << ' ' << c.decimals;
    EXPECT_EQ(Raw(-7).ToString(), "-0.007");
}

// Trailing zeros go, and the point with them when nothing follows it; inner zeros stay, as in
// "1.005".
TEST(FixedPointText, FixedToStringTrimmed)
{
    const struct { int32_t raw; const char* text; } cases[] = {
        {0, "0"},         {10, "0.01"},     {-1000, "-1"},     {1500, "1.5"},
        {2000, "2"},      {-250, "-0.25"},  {1050, "1.05"},    {1005, "1.005"},
        {-7, "-0.007"},   {100, "0.1"},     {INT32_MIN, "-2147483.648"}, {INT32_MAX, "2147483.647"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixedToStringTrimmed(c.raw), c.text) << c.raw;
}

TEST(FixedPointText, Fixed64ToStringMatchesPrintf)
{
    // Unlike the thousandths text this one rounds, with ties to even: 81920 is 2.5 and prints as
    // "2", and 49152 is 1.5 and also prints as "2".
    const struct { int precision; int64_t raw; const char* text; } cases[] = {
        {3, 49152, "1.500"}, {0, 81920, "2"}, {6, 1, "0.000031"}, {2, -8192, "-0.25"},
        {9, 49152, "1.500000"}, {-1, 49152, "2"},  // precision is clamped to 0..6
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fixed64ToString(c.precision, c.raw), c.text) << c.precision << ' ' << c.raw;

    const int64_t raws[] = {0, 1, -1, 16384, -16384, 49151, 123456789, -987654321, INT64_MAX, INT64_MIN};
    for (int64_t raw : raws)
        for (int precision = 0; precision <= 6; ++precision)
        {
            char expected[64];
            // Dividing by a power of two is exact in double, so precision can be lost only in the
            // cast: INT64_MAX becomes 2^63 and prints as 2^48.
            std::snprintf(expected, sizeof(expected), "%.*f", precision, static_cast<double>(raw) / 32768.0);
            EXPECT_EQ(Fixed64ToString(precision, raw), expected) << precision << ' ' << raw;
        }
}

// The format resembles printf's %g, but the exponent has at least three digits. A million needs
// seven digits and so turns to "1e+006".
TEST(FixedPointText, DisplayStringHasSixSignificantDigits)
{
    EXPECT_EQ(ToDisplayString(Raw(1500)), "1.5");
    EXPECT_EQ(ToDisplayString(Raw(1234567)), "1234.57");
    EXPECT_EQ(ToDisplayString(Raw(-7)), "-0.007");
    EXPECT_EQ(ToDisplayString(Raw(1000000000)), "1e+006");
    EXPECT_EQ(ToDisplayString(Raw64(49152)), "1.5");
    EXPECT_EQ(ToDisplayString(Raw64(-8192)), "-0.25");
    EXPECT_EQ(ToDisplayString(Raw64(1)), "3.05176e-005");
}

TEST(FixedPointSqrt, CoarseIterationAndExactRootAboveItsRange)
{
    // Up to raw 2930859 the result is an approximation: the root of 9 comes out as 3.010, that of
    // 2 as 1.500. The next raw value switches to the exact root, so the result drops from 55101 to
    // 54137 there. Negative input gives 0.
    const struct { int32_t raw; int32_t root; } cases[] = {
        {9000, 3010},       {4000, 2000},     {2000, 1500},     {0, 0},
        {-1000, 0},         {INT32_MIN, 0},   {1, 1},           {2930859, 55101},
        // Beyond the iteration's range: the root truncated to thousandths.
        {2930860, 54137},   {3000000, 54772}, {1000000000, 1000000}, {INT32_MAX, 1465429},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixedPointSqrt(Raw(c.raw)).GetRaw(), c.root) << c.raw;

    // With r the raw root, r * r must not exceed raw * 1000, since both sides are then in
    // millionths. The counter has 64 bits because the last step goes past INT32_MAX.
    for (int64_t raw = 2930860; raw <= INT32_MAX; raw += 7919)
    {
        const int64_t root = FixedPointSqrt(Raw(static_cast<int32_t>(raw))).GetRaw();
        ASSERT_TRUE(root * root <= raw * 1000 && (root + 1) * (root + 1) > raw * 1000) << raw;
    }
}

TEST(FixedPointSqrt, IntegerSquareRoot)
{
    // Zero and negative values come back unchanged. 46340 squared is 2147395600, the largest
    // square an int can hold, and one less already gives 46339.
    const struct { int value; int root; } cases[] = {
        {10, 3}, {16, 4}, {2, 1}, {3, 1}, {1, 1}, {0, 0}, {-5, -5}, {INT32_MIN, INT32_MIN},
        {2147395600, 46340}, {2147395599, 46339}, {INT32_MAX, 46340},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IntegerSquareRoot(c.value), c.root) << c.value;

    for (int64_t value = 2; value <= INT32_MAX; value += 104729)
    {
        // Widened because (root + 1) squared can reach 46341 * 46341, which is beyond INT32_MAX.
        const int64_t root = IntegerSquareRoot(static_cast<int>(value));
        ASSERT_TRUE(root * root <= value && (root + 1) * (root + 1) > value) << value;
    }
}
