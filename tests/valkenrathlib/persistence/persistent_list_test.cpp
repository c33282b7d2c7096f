/*
 * Runs the readers and writers of sequence members over in-memory text and binary, for lists and
 * vectors of integers, vectors of strings and vectors of persistent objects. The reading tests
 * step to a member, hand the reader to one sequence function, then check the items, the errors and
 * that the next member is still found. The layout test compares exact written text, and the round
 * trip passes a whole object through a writer, a reader and a writer again. The log kept by the
 * fixture shows what reading a block reported.
 */
#include "maths/fixed_point.h"
#include "persistence/keywords.h"
#include "persistence/persistent.h"
#include "persistence/persistent_list.h"
#include "persistence/point.h"
#include "script_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace script_test;

namespace
{
// Copies the items into a vector in list order, so that two lists can be compared, and printed on
// failure, with a single EXPECT_EQ.
std::vector<int> Values(const CList<int>& list)
{
    return std::vector<int>(list.begin(), list.end());
}

// A channel record of a lobby command: the element class of the object lists.
class CChannel : public CPersistent
{
public:
    CChannel() = default;
    CChannel(std::string name, std::vector<std::string> users, int id) : m_Name(std::move(name)), m_Users(std::move(users)), m_Id(id) {}

    void WriteMembers(CWriter& writer) const override
    {
        writer.WriteStringMember(TOKEN_name, m_Name);
        WriteStringVector(writer, TOKEN_userslist, m_Users);
        writer.WriteInt(TOKEN_id, m_Id);
    }
    // Returning true tells the block reader that the key was known and its value has been taken
    // from the reader. False leaves the key to the caller, which reports it as unexpected.
    bool ReadMember(CReader& reader, int token) override
    {
        switch (token)
        {
        case TOKEN_name: reader.ReadString(m_Name); return true;
        case TOKEN_userslist: ReadStringVector(reader, m_Users); return true;
        case TOKEN_id: reader.ReadInt(m_Id); return true;
        default: return false;
        }
    }
    // Compares all three members, which lets EXPECT_EQ work on whole vectors of channels.
    bool operator==(const CChannel& other) const
    {
        return m_Name == other.m_Name && m_Users == other.m_Users && m_Id == other.m_Id;
    }

    std::string m_Name;
    std::vector<std::string> m_Users;
    int m_Id = 0;
};

// Every kind of sequence member, and a point of each kind.
class CSequences : public CPersistent
{
public:
    void WriteMembers(CWriter& writer) const override
    {
        WriteIntList(writer, TOKEN_provinces, m_Provinces);
        WriteIntVector(writer, TOKEN_value, m_Values);
        WriteStringVector(writer, TOKEN_countries, m_Names);
        WritePersistentVector(writer, TOKEN_channel, m_Channels);
        WritePoint(writer, TOKEN_position, m_Position);
        WritePoint(writer, TOKEN_size, m_Size);
        // Written last, after the sequences and points, so a member before it that took too much
        // or too little input would show up as a wrong value here.
        writer.WriteInt(TOKEN_capital, m_After);
    }
    bool ReadMember(CReader& reader, int token) override
    {
        switch (token)
        {
        case TOKEN_provinces: ReadIntList(reader, m_Provinces); return true;
        case TOKEN_value: ReadIntVector(reader, m_Values); return true;
        case TOKEN_countries: ReadStringVector(reader, m_Names); return true;
        case TOKEN_channel: ReadPersistentVector(reader, m_Channels); return true;
        case TOKEN_position: ReadPoint(reader, m_Position); return true;
        case TOKEN_size: ReadPoint(reader, m_Size); return true;
        case TOKEN_capital: reader.ReadInt(m_After); return true;
        default: return false;
        }
    }

    CList<int> m_Provinces;
    std::vector<int> m_Values;
    std::vector<std::string> m_Names;
    std::vector<CChannel> m_Channels;
    CPoint<CFixedPoint> m_Position;
    CPoint<int> m_Size;
    int m_After = 0;
};

class PersistentListTest : public LoggedTest
{
};

// Reads the first member of the text with the reader positioned as ReadMember sees it.
template <class F>
void ReadFirstMember(CReader& reader, F read)
{
    // An ASSERT returns from this helper alone: if there is no member, read is not called, but the
    // calling test carries on with its own checks.
    ASSERT_TRUE(reader.NextMember());
    read(reader);
}
} // namespace

TEST_F(PersistentListTest, IntegerItems)
{
    // Numbers follow C prefixes: 010 is octal 8 and 0x10 is 16. Trailing letters are dropped
    // without an error, so 12abc gives 12.
    const struct
    {
        const char* text;
        // A malformed item keeps its place as 0, so { 1 x 2 } gives 1, 0, 2. A nested block or a
        // lone value where the block belongs adds no item.
        std::vector<int> values;
        // Errors are counted per bad item: "- 2147483648 --1" holds three, namely a bare minus, a
        // number one above the int range and a doubled sign. A nested block counts once, however
        // deep it goes.
        int errors;
    } cases[] = {
        {"provinces = { 1 2 3 } capital = 7", {1, 2, 3}, 0},
        {"provinces = { } capital = 7", {}, 0},
        {"provinces = {} capital = 7", {}, 0},
        {"provinces = { 010 0x10 12abc -4 +5 } capital = 7", {8, 16, 12, -4, 5}, 0},
        // Short decimals are read by hand, the rest by the C library: the ends of both.
        {"provinces = { 0 -0 00 123456789 -123456789 2147483647 -2147483648 } capital = 7",
         {0, 0, 0, 123456789, -123456789, 2147483647, -2147483647 - 1},
         0},
        {"provinces = { - 2147483648 --1 } capital = 7", {0, 0, 0}, 3},
        {"provinces = { 1 x 2 } capital = 7", {1, 0, 2}, 1},
        {"provinces = { 99999999999 } capital = 7", {0}, 1},
        // A nested block is passed over whole, so the sequence still ends at its own brace.
        {"provinces = { 1 { 2 { 3 } } 4 } capital = 7", {1, 4}, 1},
        // A single value where the block belongs takes nothing more.
        {"provinces = 5 capital = 7", {}, 1},
    };
    for (const auto& c : cases)
    {
        // Both containers must give the same items and the same error count for the same text.
        for (const bool vector : {false, true})
        {
            auto reader = MakeTextReader(c.text);
            std::vector<int> values;
            ReadFirstMember(*reader, [&](CReader& r) {
                if (vector)
                {
                    ReadIntVector(r, values);
                    return;
                }
                CList<int> list;
                // An item put in beforehand shows that reading appends to the list and does not
                // clear it. It is taken off again below, so that one table of expected values
                // serves both containers.
                list.AddTail(-100);
                ReadIntList(r, list);
                values = Values(list);
                // Guards front() and erase() against an empty vector. The ASSERT leaves just the
                // lambda, so the checks after it still run.
                ASSERT_FALSE(values.empty());
                EXPECT_EQ(values.front(), -100);
                values.erase(values.begin());
            });
            EXPECT_EQ(values, c.values) << c.text;
            EXPECT_EQ(reader->GetErrorCount(), c.errors) << c.text;
            for (const auto& error : reader->GetErrors())
                EXPECT_STREQ(error.m_Message, "Malformed") << c.text;
            // The next member must be capital with the value 7. This proves that the sequence
            // stopped right after its own brace, also when its items were malformed.
            reader->NextMember();
            EXPECT_EQ(reader->GetKey(), TOKEN_capital) << c.text;
            EXPECT_EQ(reader->GetValueText(), "7") << c.text;
        }
    }
}

TEST_F(PersistentListTest, MissingClosingBraceEndsAtTheEnd)
{
    // The end of the input closes the sequence as a brace would: the items read so far stay and no
    // error is counted.
    auto reader = MakeTextReader("provinces = { 1 2");
    std::vector<int> values;
    ReadFirstMember(*reader, [&](CReader& r) { ReadIntVector(r, values); });
    EXPECT_EQ(values, (std::vector<int>{1, 2}));
    EXPECT_EQ(reader->GetErrorCount(), 0);
    EXPECT_EQ(reader->Peek(), TOKEN_END_OF_INPUT);
}

TEST_F(PersistentListTest, StringItems)
{
    auto reader = MakeTextReader("countries = { GER \"two words\" yes \"line\none\" 12 \"\" } capital = 7");
    // The item already present must survive, as strings are appended too.
    std::vector<std::string> values{"kept"};
    ReadFirstMember(*reader, [&](CReader& r) { ReadStringVector(r, values); });
    const std::vector<std::string> expected = {"kept", "GER", "two words", "yes", "Unreadable String", "12", ""};
    EXPECT_EQ(values, expected);
    ASSERT_EQ(reader->GetErrorCount(), 1);
    EXPECT_EQ(reader->GetErrorText(), "Malformed token: line\none, near line: 2\n");
    reader->NextMember();
    EXPECT_EQ(reader->GetKey(), TOKEN_capital);
}

TEST_F(PersistentListTest, ObjectItems)
{
    auto reader = MakeTextReader(
        "channel = { { name = \"a\" id = 1 } stray { name = \"b\" userslist = { x y } id = 2 } } capital = 7");
    std::vector<CChannel> channels;
    ReadFirstMember(*reader, [&](CReader& r) { ReadPersistentVector(r, channels); });
    // The stray word adds no element, and the first channel, which has no userslist, keeps an
    // empty vector.
    const std::vector<CChannel> expected = {CChannel("a", {}, 1), CChannel("b", {"x", "y"}, 2)};
    EXPECT_EQ(channels, expected);
    // The stray word is reported with the block that ends next, the second channel's.
    EXPECT_TRUE(reader->HasErrors());
    ASSERT_EQ(m_Log.size(), 1u);
    EXPECT_NE(m_Log[0].m_Text.find("Malformed token: stray"), std::string::npos) << m_Log[0].m_Text;
    reader->NextMember();
    EXPECT_EQ(reader->GetKey(), TOKEN_capital);
}

TEST_F(PersistentListTest, WrittenLayout)
{
    // An empty sequence writes nothing at all, not even its key, so a reader meets no such member
    // and leaves the container as it was.
    CSequences empty;
    EXPECT_EQ(WriteToMemory(CStream::TYPE_TEXT, [&](CWriter& writer) {
                  WriteIntList(writer, TOKEN_provinces, empty.m_Provinces);
                  WriteIntVector(writer, TOKEN_value, empty.m_Values);
                  WriteStringVector(writer, TOKEN_countries, empty.m_Names);
                  WritePersistentVector(writer, TOKEN_channel, empty.m_Channels);
              }),
              "");
    // The same holds in binary, where the output has no bytes.
    EXPECT_EQ(WriteToMemory(CStream::TYPE_BINARY, [&](CWriter& writer) {
                  WriteIntList(writer, TOKEN_provinces, empty.m_Provinces);
                  WritePersistentVector(writer, TOKEN_channel, empty.m_Channels);
              }),
              "");

    CList<int> list;
    for (const int value : {3, -1, 20})
        list.AddTail(value);
    const std::vector<int> vector = {3, -1, 20};
    // At depth 0, and inside a block as at the top level of a file.
    EXPECT_EQ(WriteToMemory(CStream::TYPE_TEXT, [&](CWriter& writer) { WriteIntList(writer, TOKEN_provinces, list); }),
              "provinces=\n{\n3 -1 20 }\n");
    EXPECT_EQ(WriteToMemory(CStream::TYPE_TEXT, [&](CWriter& writer) { WriteIntVector(writer, TOKEN_value, vector); }),
              "value=\n{\n3 -1 20 }\n");
    // One block deep, the two integer writers differ: the list puts a tab before its items and the
    // vector does not. The expected text fixes this difference, so the two cannot share one layout
    // without changing the output.
    EXPECT_EQ(WriteToMemory(CStream::TYPE_TEXT, [&](CWriter& writer) {
                  writer.BeginBlock();
                  WriteIntList(writer, TOKEN_provinces, list);
                  WriteIntVector(writer, TOKEN_value, vector);
                  writer.EndBlock();
              }),
              "\n{\nprovinces=\n{\n\t3 -1 20 }\nvalue=\n{\n3 -1 20 }\n}\n");

    // A node marked removed during a walk is no longer written.
    list.SetIterating(true);
    list.RemoveValue(-1);
    EXPECT_EQ(WriteToMemory(CStream::TYPE_TEXT, [&](CWriter& writer) { WriteIntList(writer, TOKEN_provinces, list); }),
              "provinces=\n{\n3 20 }\n");
}

TEST_F(PersistentListTest, RoundTripsInTextAndBinary)
{
    CSequences original;
    // Covers both ends of the int range, zero and a repeated 5. The lowest value is written as a
    // subtraction because 2147483648 does not fit an int, and an element of another type would
    // break the deduction of the braced list.
    for (const int value : {5, 0x7FFFFFFF, -2147483647 - 1, 0, 5})
        original.m_Provinces.AddTail(value);
    original.m_Values = {9, 8, 7};
    // A quote inside the text, an empty string and bytes above 127 are the values that escaping or
    // a change of encoding would damage.
    original.m_Names = {"GER", "two words", "quote \" inside", "", "\xE9t\xE9"};
    // The second channel has no users, so its userslist is not written, yet it must still compare
    // equal after reading.
    original.m_Channels = {CChannel("lobby", {"anna", "bo b"}, 1), CChannel("", {}, -3), CChannel("x", {"y"}, 0)};
    // Raw values count thousandths, so this point is -1.5 and 0.25.
    original.m_Position = CPoint<CFixedPoint>(CFixedPoint::FromRaw(-1500), CFixedPoint::FromRaw(250));
    original.m_Size = CPoint<int>(-7, 12);
    original.m_After = 42;

    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        // WriteMembers is called directly, without a block around it, so the bytes have the form
        // of a file's top level, which Read takes in below.
        const std::string bytes = WriteToMemory(mode, [&](CWriter& writer) { original.WriteMembers(writer); });
        auto reader = mode == CStream::TYPE_TEXT ? MakeTextReader(bytes) : MakeBinaryReader(bytes);
        CSequences copy;
        copy.Read(*reader);
        EXPECT_FALSE(reader->HasErrors()) << mode << "\n" << bytes;
        EXPECT_EQ(Values(copy.m_Provinces), Values(original.m_Provinces)) << mode;
        EXPECT_EQ(copy.m_Values, original.m_Values) << mode;
        EXPECT_EQ(copy.m_Names, original.m_Names) << mode;
        EXPECT_EQ(copy.m_Channels, original.m_Channels) << mode;
        EXPECT_EQ(copy.m_Position, original.m_Position) << mode;
        EXPECT_EQ(copy.m_Size, original.m_Size) << mode;
        EXPECT_EQ(copy.m_After, 42) << mode;
        // Writing the copy again must give identical bytes, which also covers differences in form
        // that comparing the members would not show.
        const std::string again = WriteToMemory(mode, [&](CWriter& writer) { copy.WriteMembers(writer); });
        EXPECT_EQ(again, bytes) << mode;
    }
    // Reading a block logs its errors, so an empty log means that neither mode reported one, the
    // nested channels included.
    EXPECT_TRUE(m_Log.empty());
}
