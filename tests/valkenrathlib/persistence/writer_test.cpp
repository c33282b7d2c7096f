/*
 * Checks the text and binary output of CWriter, both against literal texts and by reading the
 * output back. CRichObject carries members of many kinds; its WriteMembers and ReadMember must
 * agree on keys and types, since a round trip is judged by writing the copy again and comparing
 * the bytes. Output is collected by WriteToMemory, and ReadObject turns it back into an object and
 * checks that the reader met no errors. The later tests compare numbers with the standard
 * library's text and the same members at several nesting depths.
 */
#include "maths/fixed_point.h"
#include "maths/mersenne_twister.h"
#include "persistence/id.h"
#include "persistence/keywords.h"
#include "persistence/persistent.h"
#include "script_test_support.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace script_test;

namespace
{
std::string WriteText(const std::function<void(CWriter&)>& write)
{
    return WriteToMemory(CStream::TYPE_TEXT, write);
}

class CInner : public CPersistent
{
public:
    void WriteMembers(CWriter& writer) const override { writer.WriteInt(TOKEN_value, m_Value); }
    bool ReadMember(CReader& reader, int token) override
    {
        if (token != TOKEN_value)
            return false;
        reader.ReadInt(m_Value);
        return true;
    }

    // The default of 1 appears as "value=1" in the expected texts wherever a fresh CInner is
    // written, so changing it breaks those cases.
    int m_Value = 1;
};

// Puts a nested block before a plain member, so that the expected texts show how the writer goes
// on after an inner block is closed. The tests write it but do not read it back, so it has no
// ReadMember of its own.
class COuter : public CPersistent
{
public:
    void WriteMembers(CWriter& writer) const override
    {
        writer.WriteObjectMember(TOKEN_data, m_Inner);
        writer.WriteInt(TOKEN_level, 2);
    }

    CInner m_Inner;
};

// Holds one member of every kind the writer writes, read back by the matching
// typed read.
class CRichObject : public CPersistent
{
public:
    // The order of the calls fixes the order of the output. ReadMember picks members by key and
    // does not depend on it, except that the leaders keep the order in which they are met.
    void WriteMembers(CWriter& writer) const override
    {
        writer.WriteInt(TOKEN_level, m_Level);
        // m_Population travels under the key popularity, and ReadMember has to use the same key.
        writer.WriteUnsigned(TOKEN_popularity, m_Population);
        writer.WriteBool(TOKEN_capital, m_Capital);
        // The fixed-point writes take the value first and the key second, the reverse of WriteInt
        // and WriteBool.
        writer.WriteFixedPoint(m_Cost, TOKEN_cost);
        writer.WriteFixedPoint64(m_Precise, TOKEN_value);
        writer.WriteStringMember(TOKEN_name, m_Name);
        writer.WriteTokenMember(TOKEN_type, m_Type);
        // WriteId writes a block without a key, so the key has to go out just before it.
        writer.WriteMemberName(TOKEN_id);
        writer.WriteId(m_Id);
        // WriteSize and WriteUnitPosition bring their own keys, size and unit, which ReadMember
        // must answer to.
        writer.WriteSize(m_Width, m_Height);
        writer.WriteUnitPosition(m_UnitX, m_UnitY);
        writer.WritePointFixed(TOKEN_position, m_PositionX, m_PositionY);
        writer.WriteByteBuffer(TOKEN_data, m_Data);
        // A list is written as the same key repeated, one member for each element. An empty list
        // leaves no trace in the output.
        for (const CInner& leader : m_Leaders)
            writer.WriteObjectMember(TOKEN_leader, leader);
        // Flags are keyed by free text inside a block opened by hand. The named writes quote a
        // name that is not plain, so blanks or braces in it do not break the key apart. BeginBlock
        // and EndBlock must stay paired, or what follows is nested too deep.
        writer.WriteMemberName(TOKEN_flags);
        writer.BeginBlock();
        for (const auto& [flag, value] : m_Flags)
            writer.WriteTokenMemberNamed(flag, value ? TOKEN_yes : TOKEN_no);
        writer.EndBlock();
        writer.WriteMemberName(TOKEN_variables);
        writer.BeginBlock();
        for (const auto& [variable, value] : m_Variables)
            writer.WriteFixedPointMember(value, variable);
        writer.EndBlock();
    }

    bool ReadMember(CReader& reader, int token) override
    {
        switch (token)
        {
        case TOKEN_level: reader.ReadInt(m_Level); return true;
        case TOKEN_popularity: reader.ReadUnsigned(m_Population); return true;
        case TOKEN_capital: reader.ReadBool(m_Capital); return true;
        case TOKEN_cost: reader.ReadFixedPoint(m_Cost); return true;
        case TOKEN_value: reader.ReadFixedPoint64(m_Precise); return true;
        case TOKEN_name: reader.ReadString(m_Name, true); return true;
        // A keyword value needs no typed read, because the type of the value token is the keyword
        // itself.
        case TOKEN_type: m_Type = reader.GetValueType(); return true;
        case TOKEN_id: reader.ReadId(m_Id); return true;
        case TOKEN_size: reader.ReadPoint(m_Width, m_Height); return true;
        case TOKEN_unit: reader.ReadPointFloat(m_UnitX, m_UnitY); return true;
        case TOKEN_position: reader.ReadPointFixed(m_PositionX, m_PositionY); return true;
        case TOKEN_data: reader.ReadByteBuffer(m_Data); return true;
        // emplace_back returns the new element and the block is read straight into it. Reading
        // into an object that already has leaders therefore adds to them.
        case TOKEN_leader: reader.ReadBlock(m_Leaders.emplace_back()); return true;
        case TOKEN_flags:
        {
            // A short-lived adapter takes the members of the nested block and stores them in this
            // object's map. It holds a reference to the owner, so it must not outlive this object.
            CFlagReader flags(*this);
            reader.ReadBlock(flags);
            return true;
        }
        case TOKEN_variables:
        {
            CVariableReader variables(*this);
            reader.ReadBlock(variables);
            return true;
        }
        default: return false;
        }
    }

    // Flags and variables are keyed by names that are no keywords.
    class CFlagReader : public CPersistent
    {
    public:
        explicit CFlagReader(CRichObject& owner) : m_Owner(owner) {}
        bool ReadMember(CReader& reader, int) override
        {
            // The token argument is ignored because the name need not be a keyword; GetKeyText
            // gives the text of the key. The map entry is made before the value is read, so a
            // failed read still leaves an entry of false behind.
            return reader.ReadBool(m_Owner.m_Flags[std::string(reader.GetKeyText())]);
        }
        CRichObject& m_Owner;
    };
    class CVariableReader : public CPersistent
    {
    public:
        explicit CVariableReader(CRichObject& owner) : m_Owner(owner) {}
        bool ReadMember(CReader& reader, int) override
        {
            return reader.ReadFixedPoint(m_Owner.m_Variables[std::string(reader.GetKeyText())]);
        }
        CRichObject& m_Owner;
    };

    int m_Level = 0;
    std::uint32_t m_Population = 0;
    bool m_Capital = false;
    CFixedPoint m_Cost;
    CFixedPoint64 m_Precise;
    std::string m_Name;
    int m_Type = TOKEN_none;
    CID m_Id;
    int m_Width = 0;
    int m_Height = 0;
    float m_UnitX = 0;
    float m_UnitY = 0;
    CFixedPoint m_PositionX;
    CFixedPoint m_PositionY;
    CByteBuffer m_Data;
    std::vector<CInner> m_Leaders;
    std::map<std::string, bool> m_Flags;
    std::map<std::string, CFixedPoint> m_Variables;
};

CRichObject MakeRichObject()
{
    CRichObject object;
    object.m_Level = -17;
    // Lies above INT32_MAX, so passing it through a signed int on the way would show.
    object.m_Population = 4000000000u;
    object.m_Capital = true;
    object.m_Cost = CFixedPoint::FromRaw(-1500);
    // -8192 / 32768 is -0.25, a negative value whose whole part is 0.
    object.m_Precise = CFixedPoint64::FromRaw(-8192);
    // The double quotes have to be doubled in the text form, while the line break and the bytes
    // above 127 must pass unchanged. The hex escapes end where they should because Y and W are no
    // hex digits; a letter from A to F there would be taken into the escape.
    object.m_Name = "The \"Iron\" Duke\nof \xA7YWellington\xA7W";
    object.m_Type = TOKEN_infantry;
    object.m_Id = CID(4713, 12);
    object.m_Width = 1024;
    object.m_Height = -768;
    // 1.5 and -0.25 are exact both as floats and with six decimals, so the text form loses
    // nothing.
    object.m_UnitX = 1.5f;
    object.m_UnitY = -0.25f;
    object.m_PositionX = CFixedPoint::FromRaw(2500);
    object.m_PositionY = CFixedPoint::FromRaw(-7);
    // i * 7 is cut to 8 bits. As 7 and 256 share no factor, the first 256 rounds already produce
    // each byte value once, 0 included. Append gets a pointer and a length, so a zero byte does
    // not end the data.
    for (int i = 0; i < 400; ++i)
        object.m_Data.Append(std::string(1, static_cast<char>(i * 7)).data(), 1);
    object.m_Leaders.resize(2);
    object.m_Leaders[0].m_Value = 10;
    object.m_Leaders[1].m_Value = -20;
    object.m_Flags["plain_flag"] = true;
    object.m_Flags["flag with blanks"] = false;
    object.m_Flags["flag \"quoted\" = {odd}"] = true;
    // Longer than the 255 characters that CToken holds; the comparison of m_Flags after reading
    // shows that the name still comes back whole.
    object.m_Flags[std::string(300, 'f')] = true;
    // This name is also a keyword, so the reader must be able to give the key's text in that case
    // too.
    object.m_Variables["infantry"] = CFixedPoint::FromRaw(1);
    object.m_Variables["#not a comment"] = CFixedPoint::FromRaw(-250);
    // 262 characters with a blank among them, so the name is both very long and in need of quotes.
    object.m_Variables[std::string(260, 'v') + " x"] = CFixedPoint::FromRaw(999000);
    return object;
}

// Writes the members without an enclosing block, which is the form that ReadObject passes to Read.
std::string WriteObject(int mode, const CPersistent& object)
{
    return WriteToMemory(mode, [&](CWriter& writer) { object.WriteMembers(writer); });
}

void ReadObject(int mode, const std::string& bytes, CPersistent& object)
{
    auto reader = mode == CStream::TYPE_BINARY ? MakeBinaryReader(bytes) : MakeTextReader(bytes);
    object.Read(*reader);
    EXPECT_FALSE(reader->HasErrors()) << reader->GetErrorText() << "\n" << bytes.substr(0, 400);
}
} // namespace

TEST(Writer, MembersInTheTextForm)
{
    // The expected texts are exact to the last line break. CID(4713, 12) puts its second number
    // out as id and its first as type. Indentation is one tab less than the depth, so members of a
    // single block stand at the margin and those of a block within it have one tab. A yes/no token
    // is written by its meaning, so the text "maybe" comes out as no.
    const struct
    {
        const char* name;
        std::function<void(CWriter&)> write;
        const char* text;
    } cases[] = {
        {"int", [](CWriter& w) { w.WriteInt(TOKEN_x, -5); }, "x=-5\n"},
        {"unsigned", [](CWriter& w) { w.WriteUnsigned(TOKEN_x, 4000000000u); }, "x=4000000000\n"},
        {"integers at every digit count", [](CWriter& w) {
             // The values lie on both sides of a change in digit count, such as 9 and 10, with the
             // two ends of the range added.
             for (const int value : {INT32_MIN, -10, -9, 0, 9, 10, 99, 100, 999999999, 1000000000, INT32_MAX})
                 w.WriteInt(TOKEN_x, value);
             for (const std::uint32_t value : {0u, 10u, UINT32_MAX})
                 w.WriteUnsigned(TOKEN_y, value);
             // Raw 9999 and 10000 are 9.999 and 10.000, where the whole part gains a digit
             // although the decimals stay at three.
             for (const int raw : {-10000, -9999, 9999, 10000, 999999, 1000000})
                 w.WriteFixedPoint(CFixedPoint::FromRaw(raw), TOKEN_x);
         }, "x=-2147483648\nx=-10\nx=-9\nx=0\nx=9\nx=10\nx=99\nx=100\nx=999999999\nx=1000000000\nx=2147483647\n"
            "y=0\ny=10\ny=4294967295\n"
            "x=-10.000\nx=-9.999\nx=9.999\nx=10.000\nx=999.999\nx=1000.000\n"},
        {"yes/no", [](CWriter& w) { w.WriteBool(TOKEN_x, true); w.WriteBool(TOKEN_y, false); }, "x=yes\ny=no\n"},
        {"fixed point", [](CWriter& w) {
             for (const int raw : {-1500, -7, 0, 7, 1500, INT32_MIN, INT32_MAX})
                 w.WriteFixedPoint(CFixedPoint::FromRaw(raw), TOKEN_x);
         }, "x=-1.500\nx=-0.007\nx=0.000\nx=0.007\nx=1.500\nx=-2147483.648\nx=2147483.647\n"},
        {"fixed point 64", [](CWriter& w) {
             // 49152 / 32768 is 1.5. One step is about 0.0000305, wider than the 0.00001 of the
             // fifth decimal, so neighbouring raw values still get different texts.
             w.WriteFixedPoint64(CFixedPoint64::FromRaw(49152), TOKEN_x);
             w.WriteFixedPoint64(CFixedPoint64::FromRaw(-8192), TOKEN_x);
             w.WriteFixedPoint64(CFixedPoint64::FromRaw(1), TOKEN_x);
         }, "x=1.50000\nx=-0.25000\nx=0.00003\n"},
        {"keyword value", [](CWriter& w) { w.WriteTokenMember(TOKEN_type, TOKEN_infantry); }, "type=infantry\n"},
        {"string", [](CWriter& w) { w.WriteStringMember(TOKEN_name, "New York"); }, "name=\"New York\"\n"},
        {"empty string", [](CWriter& w) { w.WriteString(""); }, "\"\"\n"},
        {"quotes are doubled", [](CWriter& w) { w.WriteString("a \"b\""); }, "\"a \"\"b\"\"\"\n"},
        {"quoted pair", [](CWriter& w) { w.WriteQuotedPair("k", "v"); }, "\"k\"=\"v\"\n"},
        {"plain names stay bare", [](CWriter& w) { w.WriteFixedPointMember(CFixedPoint(2), "my_var"); }, "my_var=2.000\n"},
        {"other names are quoted", [](CWriter& w) { w.WriteTokenMemberNamed("my flag", TOKEN_yes); }, "\"my flag\"=yes\n"},
        {"identity", [](CWriter& w) { w.WriteMemberName(TOKEN_id); w.WriteId(CID(4713, 12)); },
         "id=\n{\nid=12\ntype=4713\n}\n"},
        {"size", [](CWriter& w) { w.WriteSize(3, -4); }, "size=\n{\nx=3\ny=-4\n}\n\n"},
        {"unit position", [](CWriter& w) { w.WriteUnitPosition(1.5f, 2.0f); }, "unit=\n{\nx=1.500000\ny=2.000000\n}\n\n"},
        {"empty byte buffer", [](CWriter& w) { w.WriteByteBuffer(TOKEN_data, CByteBuffer()); }, "data=\n{\n}\n"},
        {"blocks at depth 0", [](CWriter& w) { COuter().WriteMembers(w); }, "data=\n{\nvalue=1\n}\nlevel=2\n"},
        {"a block inside a block", [](CWriter& w) { w.WriteObjectMember(TOKEN_army, COuter()); },
         "army=\n{\ndata=\n{\n\tvalue=1\n}\nlevel=2\n}\n"},
        {"an object at depth 2", [](CWriter& w) {
             // Two blocks stay open and Write adds a third, so its braces stand at depth 2 with
             // one tab and its member at depth 3 with two. Each BeginBlock starts with a line
             // break, which gives the blank lines when no key comes before it.
             w.BeginBlock();
             w.BeginBlock();
             CInner().Write(w);
         }, "\n{\n\n{\n\n\t{\n\t\tvalue=1\n\t}\n"},
        {"a yes/no token of another text", [](CWriter& w) { w.WriteToken(CToken("maybe", TOKEN_BOOL)); }, "no"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WriteText(c.write), c.text) << c.name;
}

TEST(Writer, TheKeyThatTagsSixtyFourBitValuesIsRefusedInBinaryWithoutLosingStep)
{
    std::vector<SLoggedLine> log;
    SetLogger(new CRecordingLogger(&log));
    const std::string bytes = WriteToMemory(CStream::TYPE_BINARY, [](CWriter& w) {
        // As a binary key, long_float would be the same token that marks a 64-bit value. The
        // writer therefore puts the key out as a string and reports it, and the value 5 still
        // follows.
        w.WriteInt(TOKEN_long_float, 5);
        w.WriteInt(TOKEN_value, 7);
    });
    // The recording logger points at the local log, so it must be gone before the function
    // returns. The reset stands ahead of the ASSERT because that may return early.
    ResetLogging();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].m_Category, LOG_CATEGORY_VALKENRATH_ERROR);
    EXPECT_EQ(log[0].m_Text, "The key long_float cannot be written in binary form; written as a text\n");

    // The reader sees a text key it reports, then the next member in step.
    auto reader = MakeBinaryReader(bytes);
    ASSERT_TRUE(reader->NextMember());
    EXPECT_EQ(reader->GetKey(), TOKEN_STRING);
    EXPECT_EQ(reader->GetKeyText(), "long_float");
    ASSERT_TRUE(reader->NextMember());
    EXPECT_EQ(reader->GetKey(), TOKEN_value);
    int value = 0;
    EXPECT_TRUE(reader->ReadInt(value));
    EXPECT_EQ(value, 7);
    // A key or value of the wrong length would leave bytes over, which would show here as a third
    // member or as an error.
    EXPECT_FALSE(reader->NextMember());
    EXPECT_FALSE(reader->HasErrors()) << reader->GetErrorText();

    // The text form keeps the keyword.
    EXPECT_EQ(WriteText([](CWriter& w) { w.WriteInt(TOKEN_long_float, 5); }), "long_float=5\n");
}

TEST(Writer, TheDepthReturnsWhenEveryBlockIsClosed)
{
    // The call opens one block for army and another for the data inside it. Any level left open
    // would shift the indentation of everything written later.
    WriteText([](CWriter& w) {
        EXPECT_EQ(w.GetDepth(), 0);
        w.WriteObjectMember(TOKEN_army, COuter());
        EXPECT_EQ(w.GetDepth(), 0);
    });
}

TEST(Writer, RichObjectRoundTripsThroughBothForms)
{
    const CRichObject original = MakeRichObject();
    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const std::string first = WriteObject(mode, original);
        CRichObject copy;
        ReadObject(mode, first, copy);
        EXPECT_EQ(copy.m_Name, original.m_Name);
        EXPECT_EQ(copy.m_Id, original.m_Id);
        EXPECT_EQ(copy.m_Flags, original.m_Flags);
        // The variables are compared by count; their names and values are covered by the
        // comparison of the rewritten bytes below.
        EXPECT_EQ(copy.m_Variables.size(), original.m_Variables.size());
        EXPECT_EQ(copy.m_Data.GetBytes(), original.m_Data.GetBytes());
        ASSERT_EQ(copy.m_Leaders.size(), 2u);
        EXPECT_EQ(copy.m_Leaders[1].m_Value, -20);
        EXPECT_EQ(WriteObject(mode, copy), first) << "mode " << mode;
    }

    // Across the forms: text, read, binary, read, text again.
    CRichObject fromText;
    ReadObject(CStream::TYPE_TEXT, WriteObject(CStream::TYPE_TEXT, original), fromText);
    CRichObject fromBinary;
    ReadObject(CStream::TYPE_BINARY, WriteObject(CStream::TYPE_BINARY, fromText), fromBinary);
    // Both sides are text, so a detail lost on the way through the binary form shows as a
    // difference.
    EXPECT_EQ(WriteObject(CStream::TYPE_TEXT, fromBinary), WriteObject(CStream::TYPE_TEXT, original));
}

TEST(Writer, NumbersAreWrittenAsPrintfWroteThem)
{
    // The writer formats by hand; printf's texts are what saved games hold.
    // Every fraction of a 64-bit fixed-point value, with whole parts of both
    // signs (ties round to the even last digit, as "%.5f" rounds them).
    for (const std::int64_t whole : {std::int64_t{0}, std::int64_t{7}, std::int64_t{-3}, std::int64_t{123456789012}})
    {
        std::string expected;
        std::vector<CFixedPoint64> values;
        // All 32768 fractions are tried. With a negative whole part the fraction moves away from
        // zero: -3 with 16384 is raw -114688, which is -3.5.
        for (std::int64_t fraction = 0; fraction < CFixedPoint64::ONE; ++fraction)
        {
            const std::int64_t raw = whole * CFixedPoint64::ONE + (whole < 0 ? -fraction : fraction);
            values.push_back(CFixedPoint64::FromRaw(raw));
            // Subtracting the unsigned value from 0 gives the magnitude of a negative number
            // without the overflow that negating the lowest signed value would cause.
            const std::uint64_t magnitude = raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
            char decimals[32];
            // printf formats the fraction alone, and decimals + 1 skips its leading 0 so that the
            // whole part can stand before the point. The largest fraction, 32767 / 32768, gives
            // 0.99997, so rounding does not carry into the whole part.
            std::snprintf(decimals, sizeof decimals, "%.5f",
                          static_cast<double>(magnitude % CFixedPoint64::ONE) / static_cast<double>(CFixedPoint64::ONE));
            expected += "x=" + std::string(raw < 0 ? "-" : "") + std::to_string(magnitude / CFixedPoint64::ONE) +
                        (decimals + 1) + "\n";
        }
        EXPECT_EQ(WriteText([&values](CWriter& w) {
                      for (const CFixedPoint64 value : values)
                          w.WriteFixedPoint64(value, TOKEN_x);
                  }),
                  expected)
            << "whole part " << whole;
    }

    // Unit positions with six decimals, "%f", over floats of every size.
    CMersenneTwister random;
    // The fixed seed gives the same floats on each run, and a failure prints the bits, so a bad
    // value can be tried again.
    random.Seed(5);
    for (int i = 0; i < 2000; ++i)
    {
        std::uint32_t bits = static_cast<std::uint32_t>(random.Next());
        float value = 0.0f;
        // Odd rounds use the random bits as a float, copied with memcpy because reading them
        // through a float pointer is undefined. Even rounds replace the value with a multiple of
        // 1/64 shifted by -15000, so 64000 gives -14000.
        std::memcpy(&value, &bits, sizeof value);
        if (i % 2 == 0)
            value = static_cast<float>(random.Next() % 2000000) / 64.0f - 15000.0f;
        // The largest float has 39 digits before the point. With a sign, the point and six
        // decimals that makes 47 characters, so 64 is enough.
        char x[64];
        std::snprintf(x, sizeof x, "%f", static_cast<double>(value));
        ASSERT_EQ(WriteText([value](CWriter& w) { w.WriteUnitPosition(value, 0.5f); }),
                  std::string("unit=\n{\nx=") + x + "\ny=0.500000\n}\n\n")
            << bits;
    }
}

namespace
{
// One member of every kind, with values at the edges of their forms: strings
// of every length up to and past 128 bytes, with and without double quotes,
// and keyword values that are tokens carrying values or white space.
void WriteMembersOfEveryKind(CWriter& w)
{
    w.WriteMemberName(TOKEN_army);
    // The block is opened and closed here, so the members stand one level deeper than the caller's
    // depth and the depth is unchanged on return.
    w.BeginBlock();
    for (const int value : {INT32_MIN, -1, 0, 12345, INT32_MAX})
        w.WriteInt(TOKEN_x, value);
    w.WriteUnsigned(TOKEN_y, UINT32_MAX);
    w.WriteBool(TOKEN_x, true);
    w.WriteBool(TOKEN_y, false);
    for (const int raw : {INT32_MIN, -500, 0, 1500, INT32_MAX})
        w.WriteFixedPoint(CFixedPoint::FromRaw(raw), TOKEN_x);
    // The element type is spelled out so that the list compiles even if the tokens do not share
    // one type.
    for (const int value : std::initializer_list<int>{TOKEN_infantry, TOKEN_id, TOKEN_STRING, TOKEN_NUMBER, TOKEN_BOOL, TOKEN_FIXED_POINT64,
                            TOKEN_NEWLINE, TOKEN_OPEN_BRACE})
        w.WriteTokenMember(TOKEN_type, value);
    // 127, 128 and 129 characters close in on the 128-byte length from both sides.
    for (const std::string& text : {std::string(), std::string("New York"), std::string(127, 'a'),
                                    std::string(128, 'b'), std::string(129, 'c'), std::string("a \"b\"")})
    {
        w.WriteStringMember(TOKEN_name, text);
        // The same text also goes out without a key, a line that ExpectIndentedByDepth expects to
        // have no tabs.
        w.WriteString(text);
    }
    w.WriteMemberName(TOKEN_id);
    w.WriteId(CID(4713, 12));
    w.EndBlock();
}

std::string WithoutTabs(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\t'), text.end());
    return text;
}

// Checks that every line of a text holds the indentation of its depth: depth
// - 1 tabs, with the depth taken one level deeper after a "{" line and one
// level up at a "}" line; none for a string value written alone.
void ExpectIndentedByDepth(const std::string& text, int depth)
{
    size_t start = 0;
    // Lines are cut at their line breaks, so anything after the last one is not checked.
    for (size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start))
    {
        const std::string line = text.substr(start, end - start);
        const std::string content = WithoutTabs(line);
        if (content.empty())
            continue;
        // A closing brace is indented like its opening one, so the depth drops before the line is
        // judged, while "{" raises it afterwards. At depth 2 the "{" has one tab, its members at
        // depth 3 have two, and the "}" is back to one.
        if (content == "}")
            --depth;
        const int tabs = content[0] == '"' ? 0 : std::max(depth - 1, 0);
        EXPECT_EQ(line.size() - content.size(), static_cast<size_t>(tabs)) << line;
        // The count above would also accept tabs inside the line; this shows that they all stand
        // at its start.
        EXPECT_EQ(line.find_first_not_of('\t'), line.size() - content.size()) << line;
        if (content == "{")
            ++depth;
    }
}
} // namespace

TEST(Writer, EveryDepthWritesTheSameMembers)
{
    // The common members take a quicker way at the depths most data has and
    // the general way deeper: both must give the same bytes, but for the
    // indentation.
    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const std::string shallow = WriteToMemory(mode, WriteMembersOfEveryKind);
        // 15, 16 and 17 close in on one depth from both sides. The members themselves are one
        // level deeper than the number, because WriteMembersOfEveryKind opens a block of its own.
        for (const int depth : {1, 15, 16, 17, 30})
        {
            const auto open = [depth](CWriter& w) {
                for (int i = 0; i < depth; ++i)
                    w.BeginBlock();
            };
            const std::string opened = WriteToMemory(mode, open);
            // Opens and closes the same blocks with nothing between them. The bytes past
            // opened.size() are then the closing part alone, which the comparisons below append.
            const std::string blocks = WriteToMemory(mode, [&open, depth](CWriter& w) {
                open(w);
                for (int i = 0; i < depth; ++i)
                    w.EndBlock();
            });
            const std::string deep = WriteToMemory(mode, [&open, depth](CWriter& w) {
                open(w);
                WriteMembersOfEveryKind(w);
                for (int i = 0; i < depth; ++i)
                    w.EndBlock();
            });
            if (mode == CStream::TYPE_BINARY)
            {
                // The binary form has no indentation, so the three parts joined must match byte
                // for byte. The text form is compared without tabs, and its tabs are then checked
                // by a separate call.
                EXPECT_EQ(deep, opened + shallow + blocks.substr(opened.size())) << "depth " << depth;
                continue;
            }
            EXPECT_EQ(WithoutTabs(deep), WithoutTabs(opened + shallow + blocks.substr(opened.size())))
                << "depth " << depth;
            ExpectIndentedByDepth(deep, 0);
        }
    }
}

TEST(Writer, NumbersOfEveryDigitCountAreWrittenWhole)
{
    // Each power of ten and the value before it, of both signs, against the
    // standard library's text.
    std::string expected;
    const std::string written = WriteText([&expected](CWriter& w) {
        for (std::uint64_t power = 1; power <= 10000000000u; power *= 10)
        {
            // The first power is 1, so the pair starts with 0. The last two values, 9999999999 and
            // 10000000000, fit neither type and write nothing.
            for (const std::uint64_t magnitude : {power - 1, power})
            {
                if (magnitude <= UINT32_MAX)
                {
                    w.WriteUnsigned(TOKEN_y, static_cast<std::uint32_t>(magnitude));
                    expected += "y=" + std::to_string(magnitude) + "\n";
                }
                if (magnitude <= INT32_MAX)
                {
                    const int value = static_cast<int>(magnitude);
                    w.WriteInt(TOKEN_x, value);
                    w.WriteInt(TOKEN_x, -value);
                    w.WriteFixedPoint(CFixedPoint::FromRaw(value), TOKEN_x);
                    w.WriteFixedPoint(CFixedPoint::FromRaw(-value), TOKEN_x);
                    // Adding 1000 keeps the leading zeros: 7 becomes "1007", and dropping the
                    // first digit leaves "007".
                    const std::string decimals = std::to_string(magnitude % 1000 + 1000).substr(1);
                    const std::string fixed = std::to_string(magnitude / 1000) + "." + decimals;
                    expected += "x=" + std::to_string(value) + "\nx=" + std::to_string(-value) + "\n";
                    // Negating 0 gives 0 again, so the minus is expected for other values alone.
                    expected += "x=" + fixed + "\nx=" + (value != 0 ? "-" : "") + fixed + "\n";
                }
            }
        }
    });
    EXPECT_EQ(written, expected);
}
