/*
 * Checks how a reader turns script text, and the binary form of the same data, into members, typed
 * values, blocks and factory-made objects. Most tests place a reader on one member, make a typed
 * read, then compare the result, the target variable and the recorded errors. NextMember moves to
 * a key and its value, and the typed reads then work on that value, so the order of calls matters.
 * Many cases end with a following member called next, which shows that the reader stopped exactly
 * after the value or block, even when the read failed.
 */
#include "maths/fixed_point.h"
#include "persistence/factory.h"
#include "persistence/id.h"
#include "persistence/keywords.h"
#include "persistence/persistent.h"
#include "persistence/persistent_list.h"
#include "script_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace script_test;

namespace
{
// A reader positioned on the value of the first member of the text.
std::unique_ptr<CReader> ReaderAtValue(const std::string& text)
{
    // The result of NextMember is dropped here, so a text that yields no member shows up only in
    // the typed read that follows.
    auto reader = MakeTextReader(text);
    reader->NextMember();
    return reader;
}

// Gives the recorded errors as one text, one line per error, so a test can compare wording, order
// and line numbers at once.
std::string Records(const CReader& reader)
{
    return reader.GetErrorText();
}
} // namespace

// The first member ends at a newline and the second at the end of the input, so both ways for a
// value to stop are covered. The result of the second NextMember is left unchecked; its key and
// value are checked instead.
TEST(Reader, MembersAndTheirValues)
{
    auto reader = MakeTextReader("a=1\nb = 2");
    ASSERT_TRUE(reader->NextMember());
    EXPECT_EQ(reader->GetKeyText(), "a");
    EXPECT_EQ(reader->GetOperatorToken().GetType(), TOKEN_EQUALS);
    EXPECT_EQ(reader->ReadInt(), 1);
    // At the very end of the input the value is still delivered.
    reader->NextMember();
    EXPECT_EQ(reader->GetKeyText(), "b");
    EXPECT_EQ(reader->ReadInt(), 2);
    EXPECT_FALSE(reader->NextMember());
    EXPECT_FALSE(reader->HasErrors());
}

// Over a memory stream the lexer steps over "=" without making a token of
// it; read a character at a time, it makes the token. Both must give the same
// members, lines and lexer state.
TEST(Reader, MembersAreTheSameWhetherOrNotTheLexerStepsOverTheEquals)
{
    // The texts put the equals sign next to spaces, tabs, newlines and notes, leave it out, double
    // it, or give it no value. Others have doubled quotes inside a string, a stray closing brace,
    // or a block with no key in front, where stepping over a character could most easily drift
    // from making a token.
    const char* const texts[] = {
        "a=1 b = 2\nc\n=\n3 d 4 e= f =g",
        "a = { b = 1 } c # note\n = 2 d=# note\n3",
        "\"q r\" = \"x \"\"y\"\"\" s = } t",
        "a =",
        "a",
        "a = = b",
        "{ a = 1 } = 2",
        "a\t\r\n =\t\r\n\n{ b=1 }",
        "a=b=c=",
    };
    for (const char* text : texts)
    {
        // release() gives up the pointer, so the reader is left as the holder of its lexer. The
        // second lexer is made with true, which selects reading a character at a time.
        CReader inPlace("test", MakeTextLexer(text).release());
        CReader byCharacter("test", MakeTextLexer(text, true).release());
        // Twelve is only an upper bound: the loop normally ends at the break, and a reader that
        // never reports the end still cannot hang the test.
        for (int member = 0; member < 12; ++member)
        {
            // Both readers advance exactly once per round. The comparisons below also run for the
            // round in which both report no more members, so the state left at the end has to
            // match as well.
            const bool more = byCharacter.NextMember();
            ASSERT_EQ(inPlace.NextMember(), more) << text << ", member " << member;
            EXPECT_EQ(inPlace.GetKey(), byCharacter.GetKey()) << text << ", member " << member;
            EXPECT_EQ(inPlace.GetKeyText(), byCharacter.GetKeyText()) << text << ", member " << member;
            EXPECT_EQ(inPlace.GetValueType(), byCharacter.GetValueType()) << text << ", member " << member;
            EXPECT_EQ(inPlace.GetValueText(), byCharacter.GetValueText()) << text << ", member " << member;
            EXPECT_EQ(inPlace.GetOperatorToken().GetType(), byCharacter.GetOperatorToken().GetType()) << text;
            EXPECT_EQ(inPlace.IsValueBlock(), byCharacter.IsValueBlock()) << text << ", member " << member;
            EXPECT_EQ(inPlace.GetLine(), byCharacter.GetLine()) << text << ", member " << member;
            EXPECT_EQ(inPlace.GetLexer().GetTokenType(), byCharacter.GetLexer().GetTokenType()) << text;
            // A pushed-back token would be delivered again by the next read, so a difference here
            // would split the two readers one member later even if everything else matched.
            EXPECT_EQ(inPlace.GetLexer().IsPushedBack(), byCharacter.GetLexer().IsPushedBack()) << text;
            if (!more)
                break;
        }
    }
}

// A block may follow an equals sign, follow its key directly, or stand with no key at all. In each
// form the next NextMember gives the first member inside, not the one after the block.
TEST(Reader, BlockMembersLeaveTheReaderInsideTheBlock)
{
    for (const char* text : {"key={ inner = 1 }", "key { inner = 1 }", "{ inner = 1 }"})
    {
        auto reader = MakeTextReader(text);
        ASSERT_TRUE(reader->NextMember()) << text;
        EXPECT_TRUE(reader->IsValueBlock()) << text;
        ASSERT_TRUE(reader->NextMember()) << text;
        EXPECT_EQ(reader->GetKeyText(), "inner") << text;
        // NextMember has already taken the 1 as the value of inner, so the next token waiting is
        // the closing brace.
        EXPECT_EQ(reader->Peek(), TOKEN_CLOSE_BRACE) << text;
    }
}

TEST(Reader, TypedReads)
{
    // Number prefixes count: 0x10 is hexadecimal and gives 16, 010 is octal and gives 8. Reading
    // stops at the first character that does not fit, so 1936.1.1 gives 1936. Quotes make no
    // difference to a number.
    const struct
    {
        const char* text;
        bool good;
        long long value;
    } ints[] = {
        {"v = 42", true, 42},        {"v = -5", true, -5},        {"v = 0x10", true, 16},
        {"v = 010", true, 8},        {"v = 1936.1.1", true, 1936}, {"v = abc", false, 7},
        {"v = 99999999999", false, 7}, {"v = \"12\"", true, 12},
    };
    for (const auto& c : ints)
    {
        auto reader = ReaderAtValue(c.text);
        // Seven is the value that must survive a failed read: abc and 99999999999, which is too
        // large for an int, both leave it alone.
        int value = 7;
        EXPECT_EQ(reader->ReadInt(value), c.good) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(reader->HasErrors(), !c.good) << c.text;
    }

    // A minus sign wraps instead of failing, so -1 becomes 4294967295. The first value above the
    // range, 4294967296, is refused and leaves the target at 9.
    const struct
    {
        const char* text;
        bool good;
        std::uint32_t value;
    } unsigneds[] = {
        {"v = 4000000000", true, 4000000000u}, {"v = -1", true, 4294967295u}, {"v = 4294967296", false, 9}, {"v = x", false, 9},
    };
    for (const auto& c : unsigneds)
    {
        auto reader = ReaderAtValue(c.text);
        std::uint32_t value = 9;
        EXPECT_EQ(reader->ReadUnsigned(value), c.good) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }

    // The raw value counts thousandths: 1.5 is 1500 and 1.05 is 1050, so the zero after the point
    // must keep its place. A word fails and leaves the raw 11 in place.
    const struct
    {
        const char* text;
        bool good;
        int raw;
    } fixed[] = {
        {"v = 1.5", true, 1500}, {"v = -0.25", true, -250}, {"v = 3", true, 3000}, {"v = 1.05", true, 1050}, {"v = none", false, 11},
    };
    for (const auto& c : fixed)
    {
        auto reader = ReaderAtValue(c.text);
        CFixedPoint value = CFixedPoint::FromRaw(11);
        EXPECT_EQ(reader->ReadFixedPoint(value), c.good) << c.text;
        EXPECT_EQ(value.GetRaw(), c.raw) << c.text;
    }

    {
        // The yes/no words are matched without regard to case.
        auto reader = ReaderAtValue("v = YES");
        EXPECT_TRUE(reader->ReadBool());
    }
    {
        // 1 is no yes/no: the target keeps its value and the record names the token.
        auto reader = ReaderAtValue("v = 1");
        bool value = true;
        EXPECT_FALSE(reader->ReadBool(value));
        EXPECT_TRUE(value);
        EXPECT_EQ(Records(*reader), "Malformed token: 1, near line: 1\n");
    }
    {
        // A value too large for 16 bits is cut to its low bits and still counts as read: 70000
        // becomes 4464.
        auto reader = ReaderAtValue("v = 70000");
        std::uint16_t value = 5;
        EXPECT_TRUE(reader->ReadUShort(value));
        EXPECT_EQ(value, 70000 & 0xFFFF);
        auto bad = ReaderAtValue("v = x");
        EXPECT_FALSE(bad->ReadUShort(value));
        // Unlike ReadInt, a failed ReadUShort does overwrite its target: the 4464 from the read
        // before becomes 0. Callers cannot rely on a default set beforehand.
        EXPECT_EQ(value, 0);
    }
    {
        // ReadDigit is content with the leading 7 and accepts the letters after it.
        auto reader = ReaderAtValue("v = 7th");
        std::uint8_t digit = 0;
        EXPECT_TRUE(reader->ReadDigit(digit));
        EXPECT_EQ(digit, 7);
    }
    {
        auto reader = ReaderAtValue("v = -2.25");
        EXPECT_FLOAT_EQ(reader->ReadFloat(), -2.25f);
    }
    {
        // The text of a decimal read shows the three decimals that were read.
        const struct
        {
            const char* text;
            int raw;
            const char* after;
        } decimals[] = {
            {"v = 1.5", 1500, "1.500"}, {"v = 2.", 2000, "2.000"}, {"v = 1.23456", 1234, "1.234"},
            {"v = -0.5", -500, "-0.500"}, {"v = 012.5", 10500, "012.500"}, {"v = 0x10", 16000, "0x10"},
        };
        for (const auto& c : decimals)
        {
            auto reader = ReaderAtValue(c.text);
            CFixedPoint value;
            EXPECT_TRUE(reader->ReadFixedPoint(value)) << c.text;
            EXPECT_EQ(value.GetRaw(), c.raw) << c.text;
            // The text is checked after the read, because the read itself rewrites it. The
            // reader's view and the token's view must both show the change.
            EXPECT_EQ(reader->GetValueText(), c.after) << c.text;
            EXPECT_EQ(reader->GetValueToken().GetTextView(), c.after) << c.text;
        }
    }
    {
        // 64-bit values keep their whole part beyond the 32-bit range.
        const struct
        {
            const char* text;
            long long raw;
        } wide[] = {
            {"v = 1.5", 49152},
            {"v = -0.25", -8192},
            {"v = -1.5", -49152},
            {"v = 100000000000.5", 100000000000LL * 32768 + 16384},
            {"v = -281474976710656.00000", INT64_MIN},
            {"v = 999999999999999999999", INT64_MAX},
        };
        for (const auto& c : wide)
        {
            auto reader = ReaderAtValue(c.text);
            CFixedPoint64 value;
            EXPECT_TRUE(reader->ReadFixedPoint64(value)) << c.text;
            EXPECT_EQ(value.GetRaw(), c.raw) << c.text;
        }
    }
}

TEST(Reader, FixedPoint64InBinaryFormKeepsEveryRawValue)
{
    // Eighteen digits and fewer are read by hand, longer values by the C library.
    const std::int64_t raws[] = {0, -1, 49152, -999999999999999999, 999999999999999999, 1000000000000000000,
                                 INT64_MIN, INT64_MAX};
    for (const std::int64_t raw : raws)
    {
        // The lambda captures raw by value and writes a single member, so the bytes hold nothing
        // but this number under its key.
        const std::string bytes = WriteToMemory(CStream::TYPE_BINARY, [raw](CWriter& w) {
            w.WriteFixedPoint64(CFixedPoint64::FromRaw(raw), TOKEN_value);
        });
        auto reader = MakeBinaryReader(bytes);
        ASSERT_TRUE(reader->NextMember()) << raw;
        CFixedPoint64 value;
        EXPECT_TRUE(reader->ReadFixedPoint64(value)) << raw;
        EXPECT_EQ(value.GetRaw(), raw) << raw;
        EXPECT_FALSE(reader->HasErrors()) << raw;
    }
}

// The binary form hands the reader whole numbers as values: every typed
// read of one must give what reading the same number written as text gives,
// failures and their records included, at the ends of each range.
TEST(Reader, WholeNumbersReadInBinaryAsTheirText)
{
    // m_Value is 64 bits wide so that one table can hold both the signed cases and the unsigned
    // ones up to UINT32_MAX. m_Unsigned picks which write call is used.
    struct SCase
    {
        bool m_Unsigned;
        std::int64_t m_Value;
    };
    const SCase cases[] = {{false, 0},          {false, 7},          {false, -1},         {false, INT32_MIN},
                           {false, INT32_MAX},  {true, 0},           {true, 65537},       {true, INT32_MAX},
                           {true, 2147483648u}, {true, UINT32_MAX}};
    for (const SCase& item : cases)
    {
        // The same lambda feeds the text writer and the binary writer, so any difference in the
        // results comes from the form and not from the data.
        const auto write = [&item](CWriter& w) {
            if (item.m_Unsigned)
                w.WriteUnsigned(TOKEN_value, static_cast<std::uint32_t>(item.m_Value));
            else
                w.WriteInt(TOKEN_value, static_cast<int>(item.m_Value));
            // A list item is written as a 32-bit number, which the binary
            // writer saturates: only items that fit are the same in both forms.
            const bool fits = item.m_Value >= INT32_MIN && item.m_Value <= INT32_MAX;
            w.WriteMemberName(TOKEN_data);
            w.BeginBlock();
            // Values outside the int range are replaced by 0 for the list only; the member written
            // before it still carries the full value. For 2147483648 the member is 2147483648 and
            // the item is 0.
            w.WriteToken(CToken(std::to_string(fits ? item.m_Value : 0), TOKEN_NUMBER));
            w.EndBlock();
        };
        const std::string text = WriteToMemory(CStream::TYPE_TEXT, write);
        const std::string binary = WriteToMemory(CStream::TYPE_BINARY, write);
        // Collects every result, target and error record into one string. Comparing two such
        // strings checks all reads at once, and a mismatch prints both in full.
        const auto read = [](const std::string& bytes, int mode) {
            std::string seen;
            // Each read gets a fresh reader already placed on the number, so no read can see a
            // value or an error left by the one before.
            const auto reader = [&]() {
                auto made = MakeReader(bytes, mode);
                made->NextMember();
                return made;
            };
            // The starting values -5 and 5 go into the string too when a read fails, which shows
            // whether both forms leave the target alone in the same way.
            int integer = -5;
            seen += std::to_string(reader()->ReadInt(integer)) + " " + std::to_string(integer) + "|";
            std::uint32_t unsignedValue = 5;
            seen += std::to_string(reader()->ReadUnsigned(unsignedValue)) + " " + std::to_string(unsignedValue) + "|";
            std::uint16_t shortValue = 5;
            seen += std::to_string(reader()->ReadUShort(shortValue)) + " " + std::to_string(shortValue) + "|";
            std::string textValue;
            seen += std::to_string(reader()->ReadString(textValue)) + " " + textValue + "|";
            seen += std::string(reader()->GetValueText()) + "|" + reader()->GetValueToken().GetString() + "|";
            std::uint8_t digit = 0;
            seen += std::to_string(reader()->ReadDigit(digit)) + " " + std::to_string(digit) + "|";
            // This reader is kept in a variable because its errors are wanted after the read; the
            // readers above are gone at the end of their statement. For a value that fits an int
            // the record is simply empty.
            auto failing = reader();
            failing->ReadInt(integer);
            seen += failing->GetErrorText() + "|";
            auto list = reader();
            // The maker has already stopped at the number, so this second step moves on to the
            // block with the list.
            list->NextMember();
            std::vector<int> items;
            ReadIntVector(*list, items);
            // The first item is read only if there is one, so an empty result gives a mismatch in
            // the string and not an access past the end.
            seen += std::to_string(items.size()) + " " + (items.empty() ? "" : std::to_string(items[0])) + " " +
                    list->GetErrorText();
            return seen;
        };
        EXPECT_EQ(read(binary, CStream::TYPE_BINARY), read(text, CStream::TYPE_TEXT)) << item.m_Value;

        // Fixed-point values carry their raw value in the binary form: read
        // as ReadInt reads it, and as a 64-bit raw value whole.
        auto reader = MakeBinaryReader(binary);
        reader->NextMember();
        CFixedPoint fixed = CFixedPoint::FromRaw(-5);
        // A raw value of 2147483648 is outside the int range, so the 32-bit read must fail and
        // keep -5, while the 64-bit read below gets it whole.
        const bool fits = item.m_Value >= INT32_MIN && item.m_Value <= INT32_MAX;
        EXPECT_EQ(reader->ReadFixedPoint(fixed), fits) << item.m_Value;
        EXPECT_EQ(fixed.GetRaw(), fits ? item.m_Value : -5) << item.m_Value;
        CFixedPoint64 wide;
        // The same value is read a second time from the same reader: the read before, whether it
        // worked or failed, has not moved past it.
        EXPECT_TRUE(reader->ReadFixedPoint64(wide)) << item.m_Value;
        EXPECT_EQ(wide.GetRaw(), item.m_Value) << item.m_Value;
    }
}

TEST(Reader, StringsWithNewlines)
{
    auto reader = ReaderAtValue("\n\nv = \"a\nb\"");
    std::string text = "before";
    EXPECT_FALSE(reader->ReadString(text));
    // A failed string read replaces the target with a fixed text, so the old value does not
    // survive as it does for ReadInt.
    EXPECT_EQ(text, "Unreadable String");
    ASSERT_EQ(reader->GetErrorCount(), 1);
    EXPECT_EQ(Records(*reader), "Malformed token: a\nb, near line: 4\n");

    auto allowed = ReaderAtValue("v = \"a\nb\"");
    // The second argument permits newlines; the text then arrives unchanged.
    EXPECT_TRUE(allowed->ReadString(text, true));
    EXPECT_EQ(text, "a\nb");
}

TEST(Reader, Identities)
{
    // CID takes the type first and the id second. Missing parts become 0, and when type and idtype
    // both appear the later one decides, so 4713 followed by 3 gives 3. The member machineid is
    // accepted without changing the result, while size makes the read fail although the id 12 is
    // kept.
    const struct
    {
        const char* text;
        CID id;
        bool good;
    } cases[] = {
        {"id = { id = 12 type = 4713 } next = 1", CID(4713, 12), true},
        {"id = { id = 12 } next = 1", CID(0, 12), true},
        {"id = { type = 4713 idtype = 3 } next = 1", CID(3, 0), true},
        {"id = { id = 12 machineid = 4 } next = 1", CID(0, 12), true},
        {"id = { id = 12 size = 4 } next = 1", CID(0, 12), false},
        {"id = { } next = 1", CID(0, 0), true},
        // A third member is no part of an identity: it is skipped with the
        // rest of the block, nested blocks and all.
        {"id = { id = 1 type = 2 extra = { a = { } } } next = 1", CID(2, 1), false},
        {"id = { id = 1 type = 2 { } } next = 1", CID(2, 1), false},
    };
    for (const auto& c : cases)
    {
        auto reader = ReaderAtValue(c.text);
        // No case expects 99, so a target that ReadId left untouched would be noticed, the empty
        // block included.
        CID id(99, 99);
        EXPECT_EQ(reader->ReadId(id), c.good) << c.text;
        EXPECT_EQ(id, c.id) << c.text;
        // The reader is right after the block: the enclosing block goes on.
        ASSERT_TRUE(reader->NextMember()) << c.text;
        EXPECT_EQ(reader->GetKeyText(), "next") << c.text;
    }
}

TEST(Reader, PointsAndVectors)
{
    {
        // Swapped keys are reported, and the numbers are kept in the order read.
        auto reader = ReaderAtValue("p = { y = 3 x = 4 } next = 1");
        int x = 0;
        int y = 0;
        // Keys are checked by position: y comes where x belongs and x where y belongs, so there
        // are two records. The numbers 3 and 4 still go to the first and second target.
        EXPECT_FALSE(reader->ReadPoint(x, y));
        EXPECT_EQ(x, 3);
        EXPECT_EQ(y, 4);
        EXPECT_EQ(Records(*reader), "Malformed token: y, near line: 1\nMalformed token: x, near line: 1\n");
        ASSERT_TRUE(reader->NextMember());
        EXPECT_EQ(reader->GetKeyText(), "next");
    }
    {
        auto reader = ReaderAtValue("p = { x = 1.5 y = -2 }");
        CFixedPoint x;
        CFixedPoint y;
        // The same block shape is read into thousandths here, so -2 becomes -2000.
        EXPECT_TRUE(reader->ReadPointFixed(x, y));
        EXPECT_EQ(x.GetRaw(), 1500);
        EXPECT_EQ(y.GetRaw(), -2000);
    }
    {
        auto reader = ReaderAtValue("p = { x = 0.5 y = 2.25 }");
        float x = 0;
        float y = 0;
        EXPECT_TRUE(reader->ReadPointFloat(x, y));
        EXPECT_FLOAT_EQ(x, 0.5f);
        EXPECT_FLOAT_EQ(y, 2.25f);
    }
    {
        // Blocks that end early or run long stay in step.
        for (const char* text : {"p = { x = 1 } next = 1", "p = { x = 1 y = 2 z = 3 } next = 1",
                                 "p = { x = 1 y = 2 { deep } } next = 1"})
        {
            auto reader = ReaderAtValue(text);
            int x = 0;
            int y = 0;
            // One number too few, one member too many and a nested block without a key all count
            // as failures, but the closing brace of the point must still be consumed.
            EXPECT_FALSE(reader->ReadPoint(x, y)) << text;
            ASSERT_TRUE(reader->NextMember()) << text;
            EXPECT_EQ(reader->GetKeyText(), "next") << text;
        }
    }
    {
        // Vectors are bare numbers without keys, and the number of items has to suit the call:
        // three for the first, four for the second.
        auto reader = ReaderAtValue("c = { 1 0.5 -2 } d = { 1 2 3 4 }");
        float three[3] = {};
        EXPECT_TRUE(reader->ReadVector3(three));
        EXPECT_FLOAT_EQ(three[1], 0.5f);
        reader->NextMember();
        float four[4] = {};
        EXPECT_TRUE(reader->ReadVector4(four));
        EXPECT_FLOAT_EQ(four[3], 4.0f);
    }
}

TEST(Reader, SkippingValues)
{
    // In every text the skipped value is followed by next = 1. A skip that stopped at an inner
    // brace would find another key there or leave the block still open.
    const char* texts[] = {
        "unknown = 5 next = 1",
        "unknown = { a = 1 b = { c = { d = 2 } } e = 3 } next = 1",
        // Bare values, with and without nested blocks, are skipped to their
        // own closing brace.
        "unknown = { 1 2 3 } next = 1",
        "unknown = { a b { c } d } next = 1",
        "unknown { a = 1 } next = 1",
    };
    for (const char* text : texts)
    {
        auto reader = ReaderAtValue(text);
        // Records the key of the current member, then passes over its value, a single number or a
        // whole block.
        reader->ReportUnexpected();
        EXPECT_EQ(Records(*reader), "Unexpected token: unknown, near line: 1\n") << text;
        ASSERT_TRUE(reader->NextMember()) << text;
        EXPECT_EQ(reader->GetKeyText(), "next") << text;
        EXPECT_EQ(reader->ReadInt(), 1) << text;
    }
}

TEST(Reader, ABlockWhereAValueBelongsIsSkipped)
{
    // The nested braces matter: stopping at the first closing brace would leave the reader inside
    // the block of v. The record names the opening brace as the bad token, and the target keeps
    // its 5.
    auto reader = ReaderAtValue("v = { 1 { 2 } } next = 1");
    int value = 5;
    EXPECT_FALSE(reader->ReadInt(value));
    EXPECT_EQ(value, 5);
    EXPECT_EQ(Records(*reader), "Malformed token: {, near line: 1\n");
    ASSERT_TRUE(reader->NextMember());
    EXPECT_EQ(reader->GetKeyText(), "next");
}

TEST(Reader, AMissingValueDoesNotTakeTheClosingBrace)
{
    auto reader = MakeTextReader("block = { v = } after = 2");
    // The first call enters the block and the second stops at v, which has no value before the
    // closing brace.
    reader->NextMember();
    reader->NextMember();
    EXPECT_EQ(reader->GetKeyText(), "v");
    int value = 0;
    EXPECT_FALSE(reader->ReadInt(value));
    // The failed read must leave the brace for whoever reads the block. If it were consumed, the
    // block would seem to go on into after.
    EXPECT_EQ(reader->Peek(), TOKEN_CLOSE_BRACE);
    // Takes the brace by hand, as the reader of the block would, so that NextMember continues
    // outside it.
    reader->Take();
    reader->NextMember();
    EXPECT_EQ(reader->GetKeyText(), "after");
}

TEST(Reader, ByteBuffers)
{
    // Data may be split over several strings in one block; they fill a single buffer in order.
    auto reader = ReaderAtValue("data = { \"aGVsbG8g\" \"d29ybGQ=\" } next = 1");
    CByteBuffer buffer;
    EXPECT_TRUE(reader->ReadByteBuffer(buffer));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize()), "hello world");
    ASSERT_TRUE(reader->NextMember());
    EXPECT_EQ(reader->GetKeyText(), "next");

    auto bad = ReaderAtValue("data = { \"not base64!\" } next = 1");
    CByteBuffer untouched;
    EXPECT_FALSE(bad->ReadByteBuffer(untouched));
    // Data that cannot be decoded leaves the buffer empty, and the block is still consumed so that
    // the next member can be read.
    EXPECT_TRUE(untouched.IsEmpty());
    EXPECT_TRUE(bad->HasErrors());
    ASSERT_TRUE(bad->NextMember());
    EXPECT_EQ(bad->GetKeyText(), "next");
}

TEST(Reader, ClearingErrorsKeepsTheFlag)
{
    auto reader = ReaderAtValue("v = x");
    reader->ReadInt();
    EXPECT_EQ(reader->GetErrorCount(), 1);
    // Clearing resets the count and the text but not HasErrors, so a caller can still tell at the
    // end that something went wrong.
    reader->ClearErrors();
    EXPECT_EQ(reader->GetErrorCount(), 0);
    EXPECT_EQ(reader->GetErrorText(), "");
    EXPECT_TRUE(reader->HasErrors());
}

namespace
{
// A minimal object for the ReadObject tests, with one known member.
class CCommand : public CPersistent
{
public:
    bool ReadMember(CReader& reader, int token) override
    {
        // False tells the caller that the member is not known here, and nothing has been read from
        // the reader at that point.
        if (token != TOKEN_value)
            return false;
        // The result is ignored: the member was recognised, so true is right even if its number is
        // malformed, and the reader keeps the error.
        reader.ReadInt(m_Value);
        return true;
    }
    int m_Value = 0;
};

// Knows a single key and passes the others to the base class. The object comes from new, and the
// tests take ownership of what ReadObject hands back.
class CCommandFactory : public CFactory
{
public:
    CPersistent* Create(CReader& reader, int token) override
    {
        if (token == TOKEN_army)
            return new CCommand;
        return CFactory::Create(reader, token);
    }
};
} // namespace

TEST(Reader, ObjectsMadeByAFactory)
{
    auto reader = MakeTextReader("army = { value = 3 }\nnavy = { value = 4 }\narmy = { value = 5 }");
    CCommandFactory factory;
    CPersistent* made = nullptr;
    ASSERT_TRUE(reader->ReadObject(factory, made));
    // Ownership is taken at once, so a failing assertion further down does not leak the object.
    std::unique_ptr<CPersistent> first(made);
    EXPECT_EQ(static_cast<CCommand*>(made)->m_Value, 3);
    // The factory knows no navy: the member is reported and skipped whole.
    made = nullptr;
    EXPECT_FALSE(reader->ReadObject(factory, made));
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(reader->GetErrorText(), "Unexpected token: navy, near line: 2\n");
    // This succeeds only if the refused navy block was passed over completely, its value 4
    // included.
    ASSERT_TRUE(reader->ReadObject(factory, made));
    std::unique_ptr<CPersistent> second(made);
    EXPECT_EQ(static_cast<CCommand*>(made)->m_Value, 5);
}

TEST(Reader, ObjectsEndWithTheInputQuietly)
{
    // Covers empty input, a last object that ends exactly with the input, and one followed by a
    // newline. The object that touches the end must still be delivered.
    const struct { const char* text; int objects; } cases[] = {
        {"", 0}, {"army = { }", 1}, {"army = { value = 3 }", 1}, {"army = { value = 3 }\narmy = { }\n", 2},
    };
    for (const auto& c : cases)
    {
        auto reader = MakeTextReader(c.text);
        CCommandFactory factory;
        std::vector<std::unique_ptr<CPersistent>> made;
        CPersistent* object = nullptr;
        // Bounded, so that a reader that never ends fails the test instead of hanging it.
        for (int calls = 0; calls < 10 && reader->ReadObject(factory, object); ++calls)
            made.emplace_back(object);
        EXPECT_EQ(static_cast<int>(made.size()), c.objects) << c.text;
        // Called again at the end: still nothing made, nothing reported.
        object = nullptr;
        EXPECT_FALSE(reader->ReadObject(factory, object)) << c.text;
        EXPECT_EQ(object, nullptr) << c.text;
        EXPECT_FALSE(reader->HasErrors()) << c.text << ": " << reader->GetErrorText();
    }
}
