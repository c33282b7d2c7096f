/*
 * Checks how a token stores its text and turns it into numbers and yes/no values. Many of the
 * tests walk a table of texts and raw values, where raw counts thousandths for the 32-bit
 * fixed-point type and steps of 1/32768 for the 64-bit one. GetInt and the two GetFixedPoint
 * functions answer bad text with 0 and saturate out of range, while ParseFixedPoint, GetFloat and
 * GetBool report failure and leave the caller's variable alone. ParseFixedPoint may also rewrite
 * the token's own text.
 */
#include "persistence/token.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "maths/fixed_point.h"

TEST(Token, Construction)
{
    const CToken empty;
    EXPECT_EQ(empty.GetType(), TOKEN_NO_TOKEN);
    EXPECT_STREQ(empty.GetText(), "");

    const CToken string(std::string("New York"));
    EXPECT_TRUE(string.Is(TOKEN_STRING));
    EXPECT_EQ(string.GetTextView(), "New York");

    const CToken keyword("infantry", 574);
    EXPECT_EQ(keyword.GetType(), 574);
    EXPECT_EQ(keyword.GetString(), "infantry");

    // Longer texts are cut to the 255 characters that a token holds.
    const CToken longText(std::string(300, 'a'));
    EXPECT_EQ(longText.GetLength(), CToken::MAX_TEXT_LENGTH);
    EXPECT_EQ(std::string(longText.GetText()), std::string(255, 'a'));

    // A default view has no characters behind it at all.
    CToken cleared("x", TOKEN_STRING);
    // The token starts with "x", so the length of 0 shows that the old text is gone. GetText must
    // still give a terminated empty string although the view's data pointer is null.
    cleared.SetText(std::string_view());
    EXPECT_EQ(cleared.GetLength(), 0);
    EXPECT_STREQ(cleared.GetText(), "");
}

TEST(Token, SetFixedPoint)
{
    // Raw -7 has a whole part of 0, which cannot carry the sign, so the minus has to be written on
    // its own. INT32_MIN has no positive counterpart in 32 bits, so formatting must not rely on
    // negating an int.
    const struct
    {
        int32_t m_Raw;
        const char* m_Text;
    } cases[] = {
        {1500, "1.500"}, {-500, "-0.500"}, {-1500, "-1.500"}, {7, "0.007"},
        {-7, "-0.007"},  {0, "0.000"},     {12000, "12.000"}, {INT32_MIN, "-2147483.648"},
        {INT32_MAX, "2147483.647"},
    };
    for (const auto& c : cases)
    {
        CToken token("x", TOKEN_STRING);
        token.SetFixedPoint(CFixedPoint::FromRaw(c.m_Raw));
        EXPECT_EQ(token.GetType(), TOKEN_DECIMAL);
        EXPECT_STREQ(token.GetText(), c.m_Text) << c.m_Raw;
        // The decimal text reads back to the same value.
        EXPECT_EQ(token.GetFixedPoint().GetRaw(), c.m_Raw) << c.m_Text;
    }
}

TEST(Token, GetFixedPoint)
{
    // Digits past the third decimal are cut, not rounded: "0.0625" gives 62 and "1.9999" gives
    // 1999. "1936.1.1" stops at the second point and reads as 1936.1.
    const struct
    {
        const char* m_Text;
        int32_t m_Raw;
    } cases[] = {
        {"12.5", 12500},  {"-1.25", -1250},  {"-0.5", -500},      {"0.0625", 62},
        {"2", 2000},      {"2.", 2000},      {"-3", -3000},       {"1.05", 1050},
        {"0.005", 5},     {"-0.001", -1},    {"1.9999", 1999},    {"abc", 0},
        {"", 0},          {"1936.1.1", 1936100},
        // Beyond the range the value saturates instead of wrapping.
        {"99999999", INT32_MAX}, {"-99999999.5", INT32_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CToken(c.m_Text, TOKEN_NUMBER).GetFixedPoint().GetRaw(), c.m_Raw) << c.m_Text;
}

TEST(Token, ParseFixedPoint)
{
    // A text with a point is rewritten to three decimals, while a whole number keeps its text. The
    // whole part follows the C base prefixes: "0x10" is 16 and "010" is 8. 2147483 is the largest
    // whole part that fits, as 2147483000 is still below INT32_MAX.
    const struct
    {
        const char* m_Text;
        int32_t m_Raw;
        const char* m_TextAfter;
    } cases[] = {
        {"1.5", 1500, "1.500"},    {"1.05", 1050, "1.050"},     {"-0.25", -250, "-0.250"},
        {"3", 3000, "3"},          {"-2.5", -2500, "-2.500"},   {"1.23456", 1234, "1.234"},
        {"0.007", 7, "0.007"},     {"0x10", 16000, "0x10"},     {"010", 8000, "010"},
        {"7.", 7000, "7.000"},     {"2147483", 2147483000, "2147483"},
    };
    for (const auto& c : cases)
    {
        CToken token(c.m_Text, TOKEN_NUMBER);
        // No row expects -42, so a parse that reports success without writing the value is caught.
        CFixedPoint value = CFixedPoint::FromRaw(-42);
        EXPECT_TRUE(token.ParseFixedPoint(value)) << c.m_Text;
        EXPECT_EQ(value.GetRaw(), c.m_Raw) << c.m_Text;
        EXPECT_STREQ(token.GetText(), c.m_TextAfter);
        EXPECT_EQ(token.GetLength(), static_cast<int>(std::string(c.m_TextAfter).size()));
    }

    // No whole part, or a number that does not fit: failure, value untouched.
    for (const char* text : {"abc", "", ".5", "-", "2147484", "-2147484", "99999999999999999999"})
    {
        // 2147484 is one past the largest whole part. These are errors here, where GetFixedPoint
        // answers 0 for "abc" and saturates for "99999999".
        CToken token(text, TOKEN_STRING);
        CFixedPoint value = CFixedPoint::FromRaw(-42);
        EXPECT_FALSE(token.ParseFixedPoint(value)) << text;
        EXPECT_EQ(value.GetRaw(), -42) << text;
    }

    // A point at the end of a full token leaves no room for three decimals.
    CToken full(std::string(253, '0') + "1.", TOKEN_NUMBER);
    // 253 zeros, a 1 and the point make 255 characters, the most a token holds. The value still
    // parses, but the length stays at 255.
    CFixedPoint value;
    EXPECT_TRUE(full.ParseFixedPoint(value));
    EXPECT_EQ(value.GetRaw(), 1000);
    EXPECT_EQ(full.GetLength(), 255);
    // 250 zeros and "1.5" make 253 characters; the two added zeros fill the token exactly.
    CToken fits(std::string(250, '0') + "1.5", TOKEN_NUMBER);
    EXPECT_TRUE(fits.ParseFixedPoint(value));
    EXPECT_EQ(value.GetRaw(), 1500);
    EXPECT_EQ(fits.GetLength(), 255);
}

TEST(Token, GetFixedPoint64)
{
    // Here the fraction is rounded to the nearest step: 0.00002 * 32768 is 0.66 and gives 1, while
    // 0.00001 gives 0. An exponent is not applied, so "0.1e9" reads as 0.1, which is 3276.8 and
    // gives 3277. Too large a number saturates in its whole part.
    const struct
    {
        const char* m_Text;
        int64_t m_Raw;
    } cases[] = {
        {"1.5", 49152},  {"-1.5", -49152}, {"-0.25", -8192},      {"2", 65536},
        {"-2", -65536},  {"0.00002", 1},   {"0.00001", 0},        {"3.", 98304},
        {"0.1e9", 3277}, {"99999999999", int64_t{INT32_MAX} * 32768},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CToken(c.m_Text, TOKEN_NUMBER).GetFixedPoint64().GetRaw(), c.m_Raw) << c.m_Text;
    // A fraction far longer than any value needs still reads without harm.
    EXPECT_EQ(CToken("0." + std::string(200, '9'), TOKEN_NUMBER).GetFixedPoint64().GetRaw(), 32768);
}

TEST(Token, GetIntFloatAndBool)
{
    EXPECT_EQ(CToken("42", TOKEN_NUMBER).GetInt(), 42);
    EXPECT_EQ(CToken(" -7x", TOKEN_NUMBER).GetInt(), -7);
    EXPECT_EQ(CToken("1936.1.1", TOKEN_NUMBER).GetInt(), 1936);
    EXPECT_EQ(CToken("abc", TOKEN_STRING).GetInt(), 0);
    EXPECT_EQ(CToken("99999999999", TOKEN_NUMBER).GetInt(), INT_MAX);
    EXPECT_EQ(CToken("-99999999999", TOKEN_NUMBER).GetInt(), INT_MIN);

    float f = -1.0f;
    EXPECT_TRUE(CToken("1.25", TOKEN_NUMBER).GetFloat(f));
    EXPECT_EQ(f, 1.25f);
    // Unlike the fixed-point reads, GetFloat takes an exponent, then stops at the x.
    EXPECT_TRUE(CToken("-2e3x", TOKEN_NUMBER).GetFloat(f));
    EXPECT_EQ(f, -2000.0f);
    for (const char* text : {"abc", "", "x1"})
    {
        f = 7.0f;
        EXPECT_FALSE(CToken(text, TOKEN_STRING).GetFloat(f)) << text;
        EXPECT_EQ(f, 7.0f);
    }

    const struct
    {
        const char* m_Text;
        bool m_Valid;
        bool m_Value;
    } bools[] = {
        {"yes", true, true}, {"YES", true, true},   {"Yes", true, true},  {"no", true, false},
        {"No", true, false}, {"nO", true, false},   {"yesterday", false, false},
        {"ye", false, false}, {"", false, false},   {"1", false, false},
    };
    for (const auto& c : bools)
    {
        // Starting from the opposite value makes a valid read show as a change and a refused one
        // as no change.
        bool value = !c.m_Value;
        EXPECT_EQ(CToken(c.m_Text, TOKEN_STRING).GetBool(value), c.m_Valid) << c.m_Text;
        if (c.m_Valid)
            EXPECT_EQ(value, c.m_Value) << c.m_Text;
        else
            EXPECT_EQ(value, !c.m_Value) << c.m_Text;
    }
}
