/*
 * Checks small value records that pair a country, province, ID or name with numbers, dates or a
 * decision. Each record is written as bare members, compared with its expected text layout and
 * read back in text and binary; further tests read hand-written text to see the fields, the
 * skipped keys and the bad numbers. Decisions are stored by name and found again through
 * CDecisionLookup, for which the fixture installs a table with a single decision.
 */
#include "rules/value_records.h"

#include "country_lookup_fixture.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace script_test;

// This type has to stand outside the unnamed namespace. Inside it would be a different type from
// the one in CDecisionLookup's signatures, and the overrides below would not match.
class CDecision
{
public:
    explicit CDecision(std::string name) : m_Name(std::move(name)) {}
    std::string m_Name;
};

namespace
{
class CTestDecisions : public CDecisionLookup
{
public:
    const CDecision* FindDecision(std::string_view name) const override
    {
        // Gives the address of the one decision, so tests can compare pointers; any other name
        // finds nothing.
        return name == m_Anschluss.m_Name ? &m_Anschluss : nullptr;
    }
    std::string GetDecisionName(const CDecision& decision) const override { return decision.m_Name; }

    // The quotes within the name make the writer double them and the reader undo that.
    CDecision m_Anschluss{"anschluss of \"austria\""};
};

class ValueRecordsTest : public LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        CDecisionLookup::SetInstance(&m_Decisions);
    }
    void TearDown() override
    {
        // The lookup is a shared pointer to a member of this fixture, so it must be cleared before
        // the fixture is destroyed.
        CDecisionLookup::SetInstance(nullptr);
        LoggedTest::TearDown();
    }

    CTestCountries m_Countries;
    CTestDecisions m_Decisions;
};

std::string WriteRecord(int mode, const CPersistent& record)
{
    // WriteMembers puts out the members alone, with no key or braces around them, so ReadRecord
    // can call Read at once without a NextMember.
    return WriteToMemory(mode, [&](CWriter& writer) { record.WriteMembers(writer); });
}

void ReadRecord(int mode, const std::string& bytes, CPersistent& record, bool expectErrors = false)
{
    auto reader = mode == CStream::TYPE_TEXT ? MakeTextReader(bytes) : MakeBinaryReader(bytes);
    record.Read(*reader);
    EXPECT_EQ(reader->HasErrors(), expectErrors) << mode << "\n" << bytes;
}
} // namespace

TEST_F(ValueRecordsTest, EveryRecordRoundTripsAndWritesItsLayout)
{
    const CCountryTag germany = CCountryTag::FromText("GER");
    CCountryWarTargetValue target;
    target.m_Country = germany;
    target.m_Value = 0.25f;
    target.m_Limited = true;
    target.m_Decision = &m_Decisions.m_Anschluss;
    target.m_Date = COrvDate("1938.3.12.6");
    // Has neither decision nor limit, so both members must be missing from its text; the date is
    // written even at its default.
    CCountryWarTargetValue plainTarget;
    plainTarget.m_Country = CCountryTag::FromText("SOV");
    plainTarget.m_Value = -3.5f;

    // Each case has a filled record, a blank one to read into and the exact text. The province
    // value is the smallest int, spelled as a subtraction because 2147483648 does not fit an int.
    // A raw fixed-point value of -1250 is written as -1.250.
    const struct
    {
        const char* name;
        std::function<std::unique_ptr<CPersistent>()> make;
        std::function<std::unique_ptr<CPersistent>()> blank;
        const char* text;
    } cases[] = {
        {"CCountryValue", [&] { return std::make_unique<CCountryValue>(germany, -17); },
         [] { return std::make_unique<CCountryValue>(); }, "id=\"GER\"\nvalue=-17\n"},
        {"CCountryWarTargetValue", [&] { return std::make_unique<CCountryWarTargetValue>(target); },
         [] { return std::make_unique<CCountryWarTargetValue>(); },
         "id=\"GER\"\nvalue=0.250000\ndecision=\"anschluss of \"\"austria\"\"\"\nlimited=yes\ndate=\"1938.3.12.6\"\n"},
        {"CCountryWarTargetValue without decision", [&] { return std::make_unique<CCountryWarTargetValue>(plainTarget); },
         [] { return std::make_unique<CCountryWarTargetValue>(); }, "id=\"SOV\"\nvalue=-3.500000\ndate=\"1.1.1.0\"\n"},
        {"CCountryDate", [&] { return std::make_unique<CCountryDate>(germany, COrvDate("1936.1.1")); },
         [] { return std::make_unique<CCountryDate>(); }, "id=\"GER\"\ndate=\"1936.1.1.0\"\n"},
        {"CIDValue", [] { return std::make_unique<CIDValue>(CID(4713, 99), CFixedPoint::FromRaw(-1250)); },
         [] { return std::make_unique<CIDValue>(CID(), CFixedPoint()); }, "id=\n{\nid=99\ntype=4713\n}\nvalue=-1.250\n"},
        {"CProvinceValue", [] { return std::make_unique<CProvinceValue>(1234, -2147483647 - 1); },
         [] { return std::make_unique<CProvinceValue>(); }, "id=1234\nvalue=-2147483648\n"},
        {"CProvinceFloat", [] { return std::make_unique<CProvinceFloat>(7, 0.5f); },
         [] { return std::make_unique<CProvinceFloat>(0, 0.0f); }, "id=7\nvalue=0.500000\n"},
        {"CStringIntInt", [] { return std::make_unique<CStringIntInt>(3, "two words", 4); },
         [] { return std::make_unique<CStringIntInt>(); }, "key=\"two words\"\nid=3\nvalue=4\n"},
    };
    for (const auto& c : cases)
    {
        const std::unique_ptr<CPersistent> original = c.make();
        EXPECT_EQ(WriteRecord(CStream::TYPE_TEXT, *original), c.text) << c.name;
        for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
        {
            const std::string bytes = WriteRecord(mode, *original);
            const std::unique_ptr<CPersistent> copy = c.blank();
            ReadRecord(mode, bytes, *copy);
            // The records are compared through their bytes, so a field that was written but not
            // read back would show here.
            EXPECT_EQ(WriteRecord(mode, *copy), bytes) << c.name << " " << mode;
        }
    }
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(ValueRecordsTest, ReadingFillsTheFields)
{
    CCountryWarTargetValue target;
    ReadRecord(CStream::TYPE_TEXT,
               "id = \"ENG\" value = 1.5 decision = \"anschluss of \"\"austria\"\"\" limited = yes date = \"1940.6.1\"",
               target);
    EXPECT_EQ(target.m_Country.GetIndex(), 2);
    EXPECT_EQ(target.m_Value, 1.5f);
    EXPECT_EQ(target.m_Decision, &m_Decisions.m_Anschluss);
    EXPECT_TRUE(target.m_Limited);
    EXPECT_EQ(target.m_Date, COrvDate("1940.6.1"));

    // Written without limited and decision, read back without them.
    CCountryWarTargetValue plain;
    plain.m_Country = CCountryTag::FromText("GER");
    CCountryWarTargetValue fresh;
    ReadRecord(CStream::TYPE_TEXT, WriteRecord(CStream::TYPE_TEXT, plain), fresh);
    EXPECT_FALSE(fresh.m_Limited);
    EXPECT_EQ(fresh.m_Decision, nullptr);

    // A decision that does not exist stores none; a text that is no tag gives the null tag.
    CCountryWarTargetValue unknown;
    // Set beforehand to show that an unknown name clears the decision instead of leaving the old
    // one.
    unknown.m_Decision = &m_Decisions.m_Anschluss;
    ReadRecord(CStream::TYPE_TEXT, "id = \"XYZ\" decision = \"nope\"", unknown);
    EXPECT_EQ(unknown.m_Decision, nullptr);
    EXPECT_EQ(unknown.m_Country.ToString(), "---");

    CStringIntInt named;
    // Whole numbers follow the C prefixes: 0x10 is 16 and 010 is octal, so 8.
    ReadRecord(CStream::TYPE_TEXT, "key = \"a name\" id = 0x10 value = 010", named);
    EXPECT_EQ(named.m_Name, "a name");
    EXPECT_EQ(named.m_Number, 16);
    EXPECT_EQ(named.m_Value, 8);
}

TEST_F(ValueRecordsTest, UnknownKeysAreSkippedQuietlyAndBadNumbersReported)
{
    CCountryValue value;
    // The id inside the unknown block must not be taken for the record's own; the country stays
    // GER, index 1.
    ReadRecord(CStream::TYPE_TEXT, "other = { id = \"ENG\" } id = \"GER\" extra = 5 value = 12", value);
    EXPECT_EQ(value.m_Country.GetIndex(), 1);
    EXPECT_EQ(value.m_Value, 12);
    EXPECT_TRUE(m_Log.empty());

    // Neither a word nor a block is a number, so both fields keep the values given here, and the
    // two bad members leave a single log entry.
    CProvinceFloat province(1, 2.0f);
    ReadRecord(CStream::TYPE_TEXT, "id = twelve value = { 1 } ", province, true);
    EXPECT_EQ(province.m_Province, 1);
    EXPECT_EQ(province.m_Value, 2.0f);
    EXPECT_EQ(m_Log.size(), 1u);
}
