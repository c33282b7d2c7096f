// The string helpers' exact rules, case by case, and the script string's value
// semantics.

#include "core/string.h"
#include "core/string_helpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace
{
using Pieces = std::vector<std::string>;

TEST(CString, ValueSemantics)
{
    const CString text("abc");
    EXPECT_STREQ(text.GetCharPtr(), "abc");
    const std::string copy = text.GetString();
    EXPECT_EQ(copy, "abc");

    CString other;
    other = copy;
    EXPECT_TRUE(other == text);
    other += "d";
    EXPECT_FALSE(other == text);
    // The append went to other, which was assigned from a copy of text's characters, so text must
    // still hold its own three.
    EXPECT_EQ(text, "abc");

    // Equality is by length and bytes, zero bytes included.
    EXPECT_FALSE(CString(std::string("a\0b", 3)) == CString("a"));
    // The count 3 has to be given: a std::string built from the bare literal would end at the zero
    // byte and hold one character.
    EXPECT_TRUE(CString(std::string("a\0b", 3)) == CString(std::string("a\0b", 3)));
}

// INT_MIN is the edge case for integers, since its magnitude does not fit in an int and negating
// it first would overflow. A char above 127 must come out as the same single byte.
TEST(StringHelpers, NumbersToText)
{
    EXPECT_EQ(IntToString(0), "0");
    EXPECT_EQ(IntToString(-42), "-42");
    EXPECT_EQ(IntToString(INT_MAX), "2147483647");
    EXPECT_EQ(IntToString(INT_MIN), "-2147483648");
    EXPECT_EQ(FloatToString3(2.25f), "2.250");
    EXPECT_EQ(FloatToString3(-1.0f), "-1.000");
    EXPECT_EQ(CharToString('x'), "x");
    EXPECT_EQ(CharToString('\xA7'), "\xA7");

    // Precision is held to the range 0 to 6: asking for 7 digits of 1.0 still gives six, and -1
    // rounds 1.75 to "2" as 0 digits would. A negative precision handed straight to printf would
    // count as left out and print six digits.
    const struct
    {
        double value;
        int precision;
        const char* text;
    } cases[] = {
        {1.25, 0, "1"},      {1.5, 1, "1.5"},       {3.14159, 2, "3.14"},       {3.14159, 4, "3.1416"},
        {-0.75, 3, "-0.750"}, {1.0, 6, "1.000000"}, {1.0, 7, "1.000000"},      {1.75, -1, "2"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(DoubleToString(c.value, c.precision), c.text) << c.value << " " << c.precision;
        // The same texts must come from the float overload, so the values are ones whose rounding
        // survives the narrowing: 3.14159f still prints as 3.1416 at four digits.
        EXPECT_EQ(FloatToString(static_cast<float>(c.value), c.precision), c.text) << c.value << " " << c.precision;
    }

    // Magnitudes that print hundreds of digits come out whole.
    const std::string huge = DoubleToString(1e300, 2);
    // 1e300 has 301 digits before the point; the point and two decimals make 304. A small fixed
    // buffer would cut this short.
    EXPECT_EQ(huge.size(), 304u);
    EXPECT_EQ(huge.substr(0, 2), "10");
    EXPECT_EQ(huge.substr(huge.size() - 3), ".00");
}

TEST(StringHelpers, StringToInt)
{
    // Leading white space and one sign are accepted, then digits up to the first other character.
    // The sign must touch its digits, so "- 5" gives 0. Values beyond the int range stop at the
    // nearer limit instead of wrapping: 2147483648 becomes INT_MAX.
    const struct
    {
        const char* text;
        int value;
    } cases[] = {
        {"42", 42},           {"  -17abc", -17},         {"\t\n+8", 8},          {"abc", 0},
        {"", 0},              {"12 34", 12},             {"- 5", 0},             {"007", 7},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}, {"2147483648", INT_MAX}, {"-99999999999999999999", INT_MIN},
        {"99999999999999999999999999", INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringToInt(c.text), c.value) << c.text;
}

TEST(StringHelpers, SubString)
{
    // The end is exclusive: 0 and 3 take the characters at 0, 1 and 2. Both positions are brought
    // inside the text before a length is worked out; with INT_MIN and INT_MAX, subtracting first
    // would overflow. An end at or before the begin gives an empty text.
    const struct
    {
        int begin;
        int end;
        const char* result;
    } cases[] = {
        {0, 3, "hel"}, {1, 99, "ello"}, {5, 7, ""}, {0, 5, "hello"}, {2, 2, ""},
        // Positions outside the text give what remains inside it.
        {6, 8, ""}, {1000, 2000, ""}, {-2, 2, "he"}, {3, 1, ""}, {2, -1, ""}, {INT_MIN, INT_MAX, "hello"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubString(c.begin, "hello", c.end), c.result) << c.begin << ".." << c.end;
}

TEST(StringHelpers, TrimWhiteSpace)
{
    // Only space, tab, carriage return and line feed are trimmed, and just at the two ends.
    // Vertical tab and form feed stay, unlike with isspace.
    const struct
    {
        const char* text;
        const char* result;
    } cases[] = {
        {" \t  ", ""}, {"\tab c\r\n", "ab c"}, {"x", "x"}, {"", ""}, {"\vx\f", "\vx\f"}, {"\n \r\tx y\t", "x y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrimWhiteSpace(c.text), c.result) << c.text;
}

TEST(StringHelpers, FindLast)
{
    // The dots are at 1 and 3. With limit 3 the exclusive end hides the dot at 3, so FindLastOf
    // gives 1 while FindLastAtOrBefore gives 3. A limit of -1 means the whole text to the first
    // function and no position at all to the second.
    const std::string text = "a.b.c";
    const struct
    {
        int limit;
        int lastOf;      // FindLastOf with the limit as end
        int atOrBefore;  // FindLastAtOrBefore with the limit as position
    } cases[] = {
        {-1, 3, -1}, {0, -1, -1}, {1, -1, 1}, {2, 1, 1}, {3, 1, 3}, {4, 3, 3}, {99, 3, 3},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(FindLastOf(text, '.', c.limit), c.lastOf) << c.limit;
        EXPECT_EQ(FindLastAtOrBefore(text, '.', c.limit), c.atOrBefore) << c.limit;
    }
    EXPECT_EQ(FindLastOf(text, 'x', -1), -1);
    EXPECT_EQ(FindLastOf("", '.', -1), -1);
    EXPECT_EQ(FindLastAtOrBefore("", '.', 5), -1);
}

TEST(StringHelpers, FindOutsideNesting)
{
    // In "(a~b)~c" the opener raises the depth to 1, so the ~ at 2 is passed over; the closer at 4
    // brings it back to 0 and the ~ at 5 is the result. A negative start counts as 0, and one past
    // the end finds nothing. Results are positions in the whole text, not offsets from the start.
    const struct
    {
        int start;
        const char* text;
        const char* openers;
        const char* closers;
        int result;
    } cases[] = {
        {0, "a~\"b~c\"~d", "\"", "\"", 1},
        {2, "a~\"b~c\"~d", "\"", "\"", 7},
        {0, "(a~b)~c", "(", ")", 5},
        {0, "((a)~b)~c", "(", ")", 7},
        // A closer before any opener leaves the depth at -1 for good.
        {0, "a)~b(~)~", "(", ")", -1},
        // At an odd depth a closer is looked for first, so there a quote
        // closes; at an even one an opener, so there it opens.
        {0, "\"(~)\"~x", "(\"", ")\"", 5},
        {0, "(\"~)~", "(\"", ")\"", 2},
        {0, "abc", "(", ")", -1},
        {0, "", "(", ")", -1},
        {-5, "~x", "(", ")", 0},
        {3, "~x", "(", ")", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindOutsideNesting(c.start, c.text, '~', c.openers, c.closers), c.result) << c.text << " @" << c.start;
}

TEST(StringHelpers, Split)
{
    // There is one piece more than there are separators, so empty pieces are kept at the front,
    // middle and end, and an empty text still gives one empty piece.
    const struct
    {
        const char* text;
        Pieces pieces;
    } cases[] = {
        {"a,b", {"a", "b"}}, {"a,,b", {"a", "", "b"}}, {"a,", {"a", ""}},
        {"", {""}},          {"abc", {"abc"}},         {",", {"", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitString(c.text, ','), c.pieces) << c.text;

    // The separator is ~ without being passed in. Quotes and brackets stay in their piece, so the
    // pieces joined with ~ give the text back.
    EXPECT_EQ(SplitOutsideNesting("a~\"b~c\"~d", "\"", "\""), (Pieces{"a", "\"b~c\"", "d"}));
    EXPECT_EQ(SplitOutsideNesting("(a~b)~c~", "(", ")"), (Pieces{"(a~b)", "c", ""}));
    EXPECT_EQ(SplitOutsideNesting("", "(", ")"), (Pieces{""}));
    // Each piece is searched afresh from depth 0.
    EXPECT_EQ(SplitOutsideNesting("a)~b~c", "(", ")"), (Pieces{"a)~b~c"}));
}

TEST(StringHelpers, Replace)
{
    std::string text = "xabyab";
    EXPECT_TRUE(ReplaceFirst("ab", text, "Q"));
    EXPECT_EQ(text, "xQyab");
    EXPECT_FALSE(ReplaceFirst("zz", text, "Q"));
    // An empty pattern must be refused, because a plain find would match it at position 0.
    EXPECT_FALSE(ReplaceFirst("", text, "Q"));
    EXPECT_EQ(text, "xQyab");

    // The search goes on after the inserted text, or replacing "a" by "aa" would never end.
    // Matches run from the left without overlap, so "aaa" gives "ba". A null replacement deletes
    // the matches; a null or empty pattern changes nothing.
    const struct
    {
        const char* pattern;
        const char* text;
        const char* replacement;
        const char* result;
    } cases[] = {
        {"a", "aa", "aa", "aaaa"},
        {"ab", "abcab", "", "c"},
        {"$X$", "$X$ and $X$", "y", "y and y"},
        {"aa", "aaa", "b", "ba"},
        {"x", "axbx", nullptr, "ab"},
        {"", "abc", "z", "abc"},
        {nullptr, "abc", "z", "abc"},
    };
    for (const auto& c : cases)
    {
        std::string replaced = c.text;
        ReplaceAll(c.pattern, replaced, c.replacement);
        EXPECT_EQ(replaced, c.result) << c.text;
    }

    // A replacement taken from the text itself survives the text's growth.
    std::string self = "ab";
    // The third argument points into the string being rewritten. It must be read as "ab" before
    // the buffer changes, giving "ab" followed by the old "b".
    ReplaceAll("a", self, self.c_str());
    EXPECT_EQ(self, "abb");
}

TEST(StringHelpers, InPlaceRewrites)
{
    std::string path = "map\\cache\\x.bin";
    BackslashToSlash(path);
    EXPECT_EQ(path, "map/cache/x.bin");

    const struct
    {
        const char* text;
        const char* result;
    } capitals[] = {{"", ""}, {"abc", "Abc"}, {"Abc", "Abc"}, {"1a", "1a"}, {"\xE9t\xE9", "\xE9t\xE9"}};
    // Only a to z are raised here, so a leading 0xE9 keeps its value although AnsiUpperCase would
    // change such a byte.
    for (const auto& c : capitals)
    {
        std::string text = c.text;
        CapitaliseFirst(text);
        EXPECT_EQ(text, c.result) << c.text;
    }
}

TEST(StringHelpers, FoldAccents)
{
    // Each byte is replaced by exactly one, so the length never changes: 0xC6 becomes a single A
    // and 0xDF a single s.
    const struct
    {
        const char* text;
        const char* result;
    } cases[] = {
        {"\xC0\xC6\xC7\xC8\xCB\xCC\xCF\xD0\xD1\xD2\xD6\xD8\xD9\xDC\xDD\xDF", "AACEEIIDNOOOUUYs"},
        {"\xE0\xE6\xE7\xE8\xEB\xEC\xEF\xF0\xF1\xF2\xF6\xF8\xF9\xFC\xFD\xFF", "aaceeiidnooouuyy"},
        // Not letters, or letters without a plain form, stay.
        {"\xD7\xDE\xF7\xFE\xBF\xA7\x80\x8A", "\xD7\xDE\xF7\xFE\xBF\xA7\x80\x8A"},
        {"M\xFCnchen, Z\xFCrich", "Munchen, Zurich"},
    };
    for (const auto& c : cases)
    {
        std::string text = c.text;
        FoldAccents(text);
        EXPECT_EQ(text, c.result) << c.text;
    }
}

TEST(StringHelpers, LetterCase)
{
    EXPECT_EQ(AsciiToLower('Q'), 'q');
    EXPECT_EQ(AsciiToLower('\xC0'), '\xC0');
    EXPECT_EQ(AsciiToLower('['), '[');

    std::string lower = "ABCz\xC0\xD6\xD8\xDE\x8A\x8C\x8E\x9F\xD7\xDF\xB5";
    AnsiLowerCase(lower);
    // The distance between the cases is not constant in Windows-1252: 0xC0 to 0xE0 is 32, 0x8A to
    // 0x9A is 16 and 0x9F to 0xFF is 96, so adding 32 would not do. The last three bytes have no
    // lower form and stay.
    EXPECT_EQ(lower, "abcz\xE0\xF6\xF8\xFE\x9A\x9C\x9E\xFF\xD7\xDF\xB5");
    std::string upper = lower;
    AnsiUpperCase(upper);
    EXPECT_EQ(upper, "ABCZ\xC0\xD6\xD8\xDE\x8A\x8C\x8E\x9F\xD7\xDF\xB5");

    // The two tables are inverse pairs: every byte that lowers raises back.
    for (int i = 0; i < 256; ++i)
    {
        const char c = static_cast<char>(i);
        if (AnsiToLower(c) != c)
        {
            EXPECT_EQ(AnsiToUpper(AnsiToLower(c)), c) << i;
        }
        if (AnsiToUpper(c) != c)
        {
            EXPECT_EQ(AnsiToLower(AnsiToUpper(c)), c) << i;
        }
    }
}

TEST(StringHelpers, WideToNarrow)
{
    EXPECT_EQ(WideToNarrow(std::wstring(L"abc")), "abc");
    EXPECT_EQ(WideToNarrow(std::wstring(L"\u00E9t\u00E9")), "\xE9t\xE9");
    // The literal is split after \x80 because a hex escape would otherwise swallow the 5 as
    // another digit.
    EXPECT_EQ(WideToNarrow(std::wstring(L"\u20AC5 \u201Cx\u201D")), "\x80" "5 \x93x\x94");
    EXPECT_EQ(WideToNarrow(std::wstring(L"a\u4E2Db")), "a?b");
    // The conversion stops at the first zero character even though the wstring holds five.
    EXPECT_EQ(WideToNarrow(std::wstring(L"ab\0cd", 5)), "ab");
    EXPECT_EQ(WideToNarrow(std::wstring()), "");

    // The count is an upper limit; the terminator ends the text sooner, and a count of zero or
    // less gives nothing.
    EXPECT_EQ(WideToNarrow(L"hello", 3), "hel");
    EXPECT_EQ(WideToNarrow(L"hi", 10), "hi");
    EXPECT_EQ(WideToNarrow(L"hi", 0), "");
    EXPECT_EQ(WideToNarrow(L"hi", -4), "");
    EXPECT_EQ(WideToNarrow(nullptr, 3), "");

    EXPECT_EQ(WideToNarrowLowByte(L"A\u0142\u20AC"), "AB\xAC");
    // Only the low eight bits are kept, so U+0142 becomes 0x42, a B. U+0100 becomes a zero byte
    // that does not end the result, hence the explicit length 2.
    EXPECT_EQ(WideToNarrowLowByte(L"\u0100x"), std::string("\0x", 2));
    EXPECT_EQ(WideToNarrowLowByte(nullptr), "");
}
} // namespace
