// Token texts and their conversions to the engine's number types. Every
// reading here is done by hand or by the C library in the C locale; none of
// them allocates, because the reader converts a token for every value it reads.

#include "persistence/token.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/string_helpers.h"
#include "maths/fixed_point.h"

namespace
{
bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

const char* SkipSpace(const char* text)
{
    while (IsSpace(*text))
        ++text;
    return text;
}

int32_t Saturate(int64_t value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// atoi's reading: white space, an optional sign, decimal digits; 0 when no
// digit follows. Saturates instead of overflowing.
int32_t ReadDecimalInt(const char* text)
{
    text = SkipSpace(text);
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    int64_t magnitude = 0;
    for (; IsDigit(*text); ++text)
    {
        // Past this bound the result saturates whatever digits follow.
        if (magnitude <= int64_t{INT32_MAX} + 1)
            magnitude = magnitude * 10 + (*text - '0');
    }
    return Saturate(negative ? -magnitude : magnitude);
}

// Whether the number read from the text carries a minus sign, which the whole
// part alone does not show for values between -1 and 0.
bool HasMinus(const char* text)
{
    return *SkipSpace(text) == '-';
}
} // namespace

void CToken::SetText(std::string_view text)
{
    const size_t length = text.size() < MAX_TEXT_LENGTH ? text.size() : MAX_TEXT_LENGTH;
    // An empty view may carry a null pointer, which memcpy must never see.
    if (length > 0)
        std::memcpy(m_Text, text.data(), length);
    m_Text[length] = '\0';
    m_Length = static_cast<int32_t>(length);
}

int CToken::GetInt() const
{
    return ReadDecimalInt(m_Text);
}

CFixedPoint CToken::GetFixedPoint() const
{
    const int64_t whole = ReadDecimalInt(m_Text);
    int64_t fraction = 0;
    if (const char* point = std::strchr(m_Text, '.'))
    {
        // Up to three digits as thousandths; missing ones count as 0, and a
        // character that is no digit ends the decimals.
        int scale = 100;
        for (const char* c = point + 1; scale > 0 && IsDigit(*c); ++c, scale /= 10)
            fraction += (*c - '0') * scale;
    }
    if (whole < 0 || (whole == 0 && HasMinus(m_Text)))
        fraction = -fraction;
    return CFixedPoint::FromRaw(Saturate(whole * 1000 + fraction));
}

void CToken::SetFixedPoint(CFixedPoint value)
{
    const int32_t raw = value.GetRaw();
    const int32_t whole = raw / 1000;
    const int32_t rest = raw - whole * 1000;
    char text[32];
    if (rest < 0)
        std::snprintf(text, sizeof text, whole == 0 ? "-%d.%03d" : "%d.%03d", whole, -rest);
    else
        std::snprintf(text, sizeof text, "%d.%03d", whole, rest);
    Set(TOKEN_DECIMAL, text);
}

bool CToken::ParseFixedPoint(CFixedPoint& value)
{
    // The whole part as a C integer literal, as "%i" reads it.
    char* end = nullptr;
    errno = 0;
    const long long whole = std::strtoll(m_Text, &end, 0);
    if (end == m_Text || errno == ERANGE || whole > INT32_MAX || whole < INT32_MIN)
        return false;

    char* point = std::strchr(m_Text, '.');
    if (point == nullptr)
    {
        const int64_t result = whole * 1000;
        if (result > INT32_MAX || result < INT32_MIN)
            return false;
        value = CFixedPoint::FromRaw(static_cast<int32_t>(result));
        return true;
    }

    // Three characters after the point, padded with zeros; read without their
    // leading zeros so that they are never taken for an octal literal.
    char digits[4] = {'0', '0', '0', '\0'};
    for (int i = 0; i < 3 && point[1 + i] != '\0'; ++i)
        digits[i] = point[1 + i];
    const char* significant = digits;
    while (*significant == '0')
        ++significant;
    const int64_t fraction = std::strtol(significant, nullptr, 10);

    int64_t result = whole * 1000 + (whole < 0 ? -fraction : fraction);
    if (whole == 0 && HasMinus(m_Text))
        result = -result;
    if (result > INT32_MAX || result < INT32_MIN)
        return false;
    value = CFixedPoint::FromRaw(static_cast<int32_t>(result));

    // The text now shows exactly the three decimals that were read (unless a
    // point at the very end of a full-length text leaves no room for them).
    const int32_t length = static_cast<int32_t>(point - m_Text) + 4;
    if (length <= MAX_TEXT_LENGTH)
    {
        std::memcpy(point + 1, digits, 4);
        m_Length = length;
    }
    return true;
}

bool CToken::GetFloat(float& value) const
{
    char* end = nullptr;
    const float result = std::strtof(m_Text, &end);
    if (end == m_Text)
        return false;
    value = result;
    return true;
}

bool CToken::GetBool(bool& value) const
{
    const std::string_view text = GetTextView();
    const auto equals = [&text](std::string_view word) {
        if (text.size() != word.size())
            return false;
        for (size_t i = 0; i < text.size(); ++i)
            if (AsciiToLower(text[i]) != word[i])
                return false;
        return true;
    };
    if (equals("yes"))
        value = true;
    else if (equals("no"))
        value = false;
    else
        return false;
    return true;
}

CFixedPoint64 CToken::GetFixedPoint64() const
{
    const int64_t whole = ReadDecimalInt(m_Text);
    const char* point = std::strchr(m_Text, '.');
    if (point == nullptr)
        return CFixedPoint64::FromRaw(whole * CFixedPoint64::ONE);

    // "0." and the decimal digits after the point, at most 60 of them.
    char decimal[64] = {'0', '.'};
    int length = 2;
    for (const char* c = point + 1; length < 62 && IsDigit(*c); ++c)
        decimal[length++] = *c;
    decimal[length] = '\0';
    // In [0, 1], so the product and the rounding stay far inside 64 bits.
    const double fraction = std::strtod(decimal, nullptr);
    int64_t scaled = static_cast<int64_t>(fraction * static_cast<double>(CFixedPoint64::ONE) + 0.5);
    if (HasMinus(m_Text))
        scaled = -scaled;
    return CFixedPoint64::FromRaw(whole * CFixedPoint64::ONE + scaled);
}
