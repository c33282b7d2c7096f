// Fixed-point quantities of the game: CFixedPoint counts thousandths in 32 bits,
// CFixedPoint64 holds 15 binary fraction bits in 64 bits. Both compute alike on
// every machine, which floats do not promise, so the simulation keeps its state in them.
#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <string>

// A number in thousandths: raw 1500 is 1.5. Sums, differences and products wrap
// around in 32 bits; the wrap is done in unsigned arithmetic so it is well defined.
// A float on the right of an operator is converted by the float rule and the
// result is a CFixedPoint; a float on the left gives a float result (raw / 1000).
class CFixedPoint
{
public:
    static constexpr int32_t ONE = 1000;

    constexpr CFixedPoint() = default;
    constexpr explicit CFixedPoint(int value)
        : m_Value(static_cast<int32_t>(static_cast<uint32_t>(value) * static_cast<uint32_t>(ONE)))
    {
    }
    explicit CFixedPoint(float value) : m_Value(RawFromFloat(value)) {}
    // Doubles go through single precision first, so that CFixedPoint(0.5) and
    // CFixedPoint(0.5f) are always the same number.
    explicit CFixedPoint(double value) : m_Value(RawFromFloat(static_cast<float>(value))) {}

    static constexpr CFixedPoint FromRaw(int32_t raw)
    {
        CFixedPoint result;
        result.m_Value = raw;
        return result;
    }
    constexpr int32_t GetRaw() const { return m_Value; }
    constexpr void SetRaw(int32_t raw) { m_Value = raw; }

    float Get() const { return static_cast<float>(m_Value) / 1000.0f; }
    // Truncates toward zero: -1.999 gives -1.
    constexpr int GetTruncated() const { return m_Value / ONE; }

    // The data-script spelling with three decimals: 1.500, -0.500, 0.007.
    std::string ToString() const;

    // floor((x + 0.0005) * 1000) with the sum and the product each rounded to
    // single precision, so halves round upwards for negative values too (-0.0015 gives
    // -0.001). NaN gives 0; values beyond the range saturate at its ends.
    static int32_t RawFromFloat(float value)
    {
        const float sum = value + 0.0005f;
        const float scaled = sum * 1000.0f;
        if (scaled >= 2147483648.0f)
            return INT32_MAX;
        if (!(scaled >= -2147483648.0f))
            return scaled != scaled ? 0 : INT32_MIN;
        // Truncation and one step down for negative fractions; cheaper than floorf,
        // which is a library call on the baseline x86-64 instruction set.
        const int32_t truncated = static_cast<int32_t>(scaled);
        return static_cast<float>(truncated) > scaled ? truncated - 1 : truncated;
    }

    friend constexpr CFixedPoint operator+(CFixedPoint a, CFixedPoint b)
    {
        return FromRaw(static_cast<int32_t>(static_cast<uint32_t>(a.m_Value) + static_cast<uint32_t>(b.m_Value)));
    }
    friend constexpr CFixedPoint operator-(CFixedPoint a, CFixedPoint b)
    {
        return FromRaw(static_cast<int32_t>(static_cast<uint32_t>(a.m_Value) - static_cast<uint32_t>(b.m_Value)));
    }
    // The 64-bit product of the raws over 1000, truncated toward zero; its low 32 bits.
    friend constexpr CFixedPoint operator*(CFixedPoint a, CFixedPoint b)
    {
        return FromRaw(static_cast<int32_t>(static_cast<int64_t>(a.m_Value) * b.m_Value / ONE));
    }
    // raw(a) * 1000 / raw(b), truncated toward zero; a zero divisor gives raw -1.
    friend constexpr CFixedPoint operator/(CFixedPoint a, CFixedPoint b)
    {
        if (b.m_Value == 0)
            return FromRaw(-1);
        // Within this range raw(a) * 1000 fits in 32 bits and the cheaper division
        // gives the same quotient as the 64-bit one.
        if (a.m_Value >= -1610611 && a.m_Value <= 2147482)
        {
            // raw(a) * 1000 is never INT32_MIN, so dividing by -1 cannot overflow.
            return FromRaw(a.m_Value * ONE / b.m_Value);
        }
        return FromRaw(static_cast<int32_t>(static_cast<int64_t>(a.m_Value) * ONE / b.m_Value));
    }
    constexpr CFixedPoint operator-() const
    {
        return FromRaw(static_cast<int32_t>(0u - static_cast<uint32_t>(m_Value)));
    }

    constexpr CFixedPoint& operator+=(CFixedPoint other) { return *this = *this + other; }
    constexpr CFixedPoint& operator-=(CFixedPoint other) { return *this = *this - other; }
    constexpr CFixedPoint& operator*=(CFixedPoint other) { return *this = *this * other; }
    constexpr CFixedPoint& operator/=(CFixedPoint other) { return *this = *this / other; }

    friend CFixedPoint operator+(CFixedPoint a, float x) { return a + CFixedPoint(x); }
    friend CFixedPoint operator-(CFixedPoint a, float x) { return a - CFixedPoint(x); }
    friend CFixedPoint operator*(CFixedPoint a, float x) { return a * CFixedPoint(x); }
    friend CFixedPoint operator/(CFixedPoint a, float x) { return a / CFixedPoint(x); }
    CFixedPoint& operator+=(float x) { return *this = *this + x; }
    CFixedPoint& operator-=(float x) { return *this = *this - x; }
    CFixedPoint& operator*=(float x) { return *this = *this * x; }
    CFixedPoint& operator/=(float x) { return *this = *this / x; }

    // The float keeps its place as the left operand: 5 - a is five minus a.
    friend float operator+(float x, CFixedPoint a) { return (CFixedPoint(x) + a).Get(); }
    friend float operator-(float x, CFixedPoint a) { return (CFixedPoint(x) - a).Get(); }
    friend float operator*(float x, CFixedPoint a) { return (CFixedPoint(x) * a).Get(); }
    friend float operator/(float x, CFixedPoint a) { return (CFixedPoint(x) / a).Get(); }

    friend constexpr bool operator==(CFixedPoint a, CFixedPoint b) = default;
    friend constexpr std::strong_ordering operator<=>(CFixedPoint a, CFixedPoint b) = default;
    // These also serve a float on the left, which is converted and compared in its place.
    friend bool operator==(CFixedPoint a, float x) { return a == CFixedPoint(x); }
    friend std::strong_ordering operator<=>(CFixedPoint a, float x) { return a <=> CFixedPoint(x); }

private:
    int32_t m_Value = 0;
};

// CFixedPoint's one as a 64-bit raw number, for the wide products and quotients
// of raw values.
inline constexpr int64_t RAW_ONE = CFixedPoint::ONE;

// A 64-bit intermediate result narrowed to 32 bits, held to the 32-bit range.
inline std::int32_t SaturateToInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// The raw value of 64 bits as a fixed-point value, held to the 32-bit range.
inline CFixedPoint SaturatedRaw(std::int64_t raw)
{
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp<std::int64_t>(raw, INT32_MIN, INT32_MAX)));
}

// A number with 15 binary fraction bits: raw 32768 is 1.0. Sums, differences,
// products and quotients wrap around in 64 bits.
class CFixedPoint64
{
public:
    static constexpr int FRACTION_BITS = 15;
    static constexpr int64_t ONE = int64_t{1} << FRACTION_BITS;

    constexpr CFixedPoint64() = default;
    constexpr explicit CFixedPoint64(int value) : m_Value(static_cast<int64_t>(value) * ONE) {}
    explicit CFixedPoint64(double value) : m_Value(RawFromDouble(value)) {}

    static constexpr CFixedPoint64 FromRaw(int64_t raw)
    {
        CFixedPoint64 result;
        result.m_Value = raw;
        return result;
    }
    constexpr int64_t GetRaw() const { return m_Value; }
    constexpr void SetRaw(int64_t raw) { m_Value = raw; }

    float Get() const { return static_cast<float>(m_Value) * (1.0f / 32768.0f); }
    // Both round toward negative infinity (-0.5 gives -1, 2.75 gives 2): the raw
    // shifted right, its low 32 bits.
    constexpr int GetTruncated() const { return static_cast<int32_t>(m_Value >> FRACTION_BITS); }
    constexpr int GetRounded() const { return GetTruncated(); }

    // x * 32768 rounded half away from zero, in double precision. NaN gives 0;
    // values beyond the range saturate at its ends.
    static int64_t RawFromDouble(double value)
    {
        const double scaled = value * 32768.0;
        const double rounded = scaled >= 0.0 ? scaled + 0.5 : scaled - 0.5;
        if (rounded >= 9223372036854775808.0)
            return INT64_MAX;
        if (!(rounded >= -9223372036854775808.0))
            return rounded != rounded ? 0 : INT64_MIN;
        return static_cast<int64_t>(rounded);
    }

    friend constexpr CFixedPoint64 operator+(CFixedPoint64 a, CFixedPoint64 b)
    {
        return FromRaw(static_cast<int64_t>(static_cast<uint64_t>(a.m_Value) + static_cast<uint64_t>(b.m_Value)));
    }
    friend constexpr CFixedPoint64 operator-(CFixedPoint64 a, CFixedPoint64 b)
    {
        return FromRaw(static_cast<int64_t>(static_cast<uint64_t>(a.m_Value) - static_cast<uint64_t>(b.m_Value)));
    }
    // The low 64 bits of the product of the raws, shifted right with sign extension.
    friend constexpr CFixedPoint64 operator*(CFixedPoint64 a, CFixedPoint64 b)
    {
        const uint64_t product = static_cast<uint64_t>(a.m_Value) * static_cast<uint64_t>(b.m_Value);
        return FromRaw(static_cast<int64_t>(product) >> FRACTION_BITS);
    }
    // (raw(a) << 15, within 64 bits) / raw(b), truncated toward zero. A zero divisor
    // gives 0, and INT64_MIN / -1 wraps to INT64_MIN like every other overflow here.
    friend constexpr CFixedPoint64 operator/(CFixedPoint64 a, CFixedPoint64 b)
    {
        const uint64_t shifted = static_cast<uint64_t>(a.m_Value) << FRACTION_BITS;
        if (b.m_Value == 0)
            return FromRaw(0);
        if (b.m_Value == -1)
            return FromRaw(static_cast<int64_t>(0u - shifted));
        return FromRaw(static_cast<int64_t>(shifted) / b.m_Value);
    }
    constexpr CFixedPoint64 operator-() const
    {
        return FromRaw(static_cast<int64_t>(uint64_t{0} - static_cast<uint64_t>(m_Value)));
    }

    constexpr CFixedPoint64& operator+=(CFixedPoint64 other) { return *this = *this + other; }
    constexpr CFixedPoint64& operator-=(CFixedPoint64 other) { return *this = *this - other; }
    constexpr CFixedPoint64& operator*=(CFixedPoint64 other) { return *this = *this * other; }
    constexpr CFixedPoint64& operator/=(CFixedPoint64 other) { return *this = *this / other; }

    friend constexpr bool operator==(CFixedPoint64 a, CFixedPoint64 b) = default;
    friend constexpr std::strong_ordering operator<=>(CFixedPoint64 a, CFixedPoint64 b) = default;

private:
    int64_t m_Value = 0;
};

// "-" for negative values, the whole part, then the first `decimals` of the three
// decimal digits, truncated (more than three gives three): (-1500, 1) gives -1.5.
std::string ThousandthsToString(int32_t raw, int decimals);
// Three decimals with trailing zeros cut, and the point when nothing is left:
// 1500 gives 1.5, 2000 gives 2, -250 gives -0.25.
std::string FixedToStringTrimmed(int32_t raw);
// raw / 32768 with 0 to 6 decimals ("%.<precision>f"); precision is clamped to that range.
std::string Fixed64ToString(int precision, int64_t raw);

// The scripts' text of a value: a standard stream's default six significant digits,
// of the float raw / 1000 and of the double raw / 32768 (1234.567 gives 1234.57),
// with three exponent digits where there is an exponent (1500000 gives 1.5e+006).
std::string ToDisplayString(CFixedPoint value);
std::string ToDisplayString(CFixedPoint64 value);

// A coarse root: Newton's iteration from a / 2 that stops once |x * x - a| <= a and
// then applies one more correction (9 gives 3.010, 4 gives 2, 2 gives 1.5). Above
// 2930.859, where x * x would leave 32 bits, the exact root truncated to thousandths.
// Zero and negative arguments give 0.
CFixedPoint FixedPointSqrt(CFixedPoint value);
// Newton's iteration on integers from a / 2: the floor of the square root for
// arguments from 2; arguments of 1 or less are returned unchanged.
int IntegerSquareRoot(int value);
