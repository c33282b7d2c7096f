// Text forms of the fixed-point types and the two square-root helpers.
#include "maths/fixed_point.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>

namespace
{
// Appends "-" for negative values, then the whole part of |raw| / 1000, and returns
// |raw| mod 1000. Works in 64 bits so that INT32_MIN has a magnitude.
uint32_t AppendSignAndWholePart(std::string& text, int32_t raw)
{
    int64_t magnitude = raw;
    if (magnitude < 0)
    {
        text += '-';
        magnitude = -magnitude;
    }
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof(digits), magnitude / 1000);
    text.append(digits, result.ptr);
    return static_cast<uint32_t>(magnitude % 1000);
}

// The exponent keeps at least three digits (1.5e+006), so the text is the same
// on every platform.
template <typename T>
std::string StreamWithDefaults(T value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    std::string text = stream.str();
    const std::size_t exponent = text.find('e');
    if (exponent != std::string::npos && exponent + 2 < text.size())
    {
        const std::size_t digits = text.size() - (exponent + 2);
        if (digits < 3)
            text.insert(exponent + 2, 3 - digits, '0');
    }
    return text;
}

// Up to this argument every x * x of the iteration fits in 32 bits; above it the
// iteration would overflow, so larger arguments get the exact root instead.
constexpr int32_t SQRT_ITERATION_LIMIT = 2930859;

// floor(sqrt(raw / 1000)) in thousandths, that is floor(sqrt(raw * 1000)).
int32_t ExactSquareRoot(int32_t raw)
{
    const int64_t square = static_cast<int64_t>(raw) * 1000;
    // The double root of a number below 2^53 is within one of the integer root;
    // the two loops make it exact.
    int64_t root = static_cast<int64_t>(std::sqrt(static_cast<double>(square)));
    while (root * root > square)
        --root;
    while ((root + 1) * (root + 1) <= square)
        ++root;
    return static_cast<int32_t>(root);
}
}

std::string CFixedPoint::ToString() const
{
    return ThousandthsToString(m_Value, 3);
}

std::string ThousandthsToString(int32_t raw, int decimals)
{
    std::string text;
    const uint32_t fraction = AppendSignAndWholePart(text, raw);
    decimals = std::min(decimals, 3);
    if (decimals > 0)
    {
        const char digits[3] = {static_cast<char>('0' + fraction / 100), static_cast<char>('0' + fraction / 10 % 10),
                                static_cast<char>('0' + fraction % 10)};
        text += '.';
        text.append(digits, static_cast<size_t>(decimals));
    }
    return text;
}

std::string FixedToStringTrimmed(int32_t raw)
{
    std::string text;
    uint32_t fraction = AppendSignAndWholePart(text, raw);
    if (fraction == 0)
        return text;
    int decimals = 3;
    while (fraction % 10 == 0)
    {
        fraction /= 10;
        --decimals;
    }
    const char digits[3] = {static_cast<char>('0' + fraction / 100), static_cast<char>('0' + fraction / 10 % 10),
                            static_cast<char>('0' + fraction % 10)};
    // fraction now holds `decimals` digits right-aligned in the three.
    text += '.';
    text.append(digits + 3 - decimals, static_cast<size_t>(decimals));
    return text;
}

std::string Fixed64ToString(int precision, int64_t raw)
{
    precision = std::clamp(precision, 0, 6);
    // to_chars prints as printf's "%.<precision>f" does in the C locale.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(raw) / 32768.0,
                                      std::chars_format::fixed, precision);
    return std::string(buffer, result.ptr);
}

std::string ToDisplayString(CFixedPoint value)
{
    return StreamWithDefaults(value.Get());
}

std::string ToDisplayString(CFixedPoint64 value)
{
    return StreamWithDefaults(static_cast<double>(value.GetRaw()) / 32768.0);
}

CFixedPoint FixedPointSqrt(CFixedPoint value)
{
    if (value.GetRaw() <= 0)
        return CFixedPoint();
    if (value.GetRaw() > SQRT_ITERATION_LIMIT)
        return CFixedPoint::FromRaw(ExactSquareRoot(value.GetRaw()));

    const CFixedPoint two(2);
    const CFixedPoint tolerance = value * CFixedPoint(1);
    CFixedPoint x = value / two;
    CFixedPoint error;
    // The test uses the error from before this round's correction, so one more
    // correction is always applied once the error is within the tolerance.
    do
    {
        error = x * x - value;
        const CFixedPoint slope = x * two;
        if (slope.GetRaw() == 0)
            x += CFixedPoint::FromRaw(1);
        else
            x -= error / slope;
    } while (error > tolerance || error < -tolerance);
    return x;
}

int IntegerSquareRoot(int value)
{
    if (value <= 1)
        return value;
    // Starting from a / 2, the estimates fall to the floor of the root and never
    // below it, so x + a / x stays under a / 2 + sqrt(a) + 2 and cannot overflow.
    int x = value / 2;
    for (;;)
    {
        const int next = (x + value / x) / 2;
        if (next >= x)
            return x;
        x = next;
    }
}
