/*
 * Exercises a statistics record that keeps three series of counters, each in a ring of days, one
 * of months and one of years. Counts go into the current day and RollDay moves on; a day ring that
 * comes round closes a month, and a month ring that comes round closes a year. MakeBusyRecord
 * supplies a well-filled record and WriteRecord turns it into text or binary, so copies are
 * compared by writing them again. The tests of damaged and misplaced input edit or hand-write the
 * text and look at what the record and the reader are left with.
 */
#include "rules/statistics.h"

#include "country_lookup_fixture.h"
#include "persistence/keywords.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <string>

using namespace script_test;

namespace
{
class StatisticsTest : public LoggedTest
{
protected:
    // The tests count on ENG having index 2 here and on XYZ being no known country.
    CTestCountries m_Countries;
};

// Write puts the country tag in front of the block as its key, so the result is a whole member: a
// reader has to step onto it with NextMember before Read is called.
std::string WriteRecord(int mode, const CStatisticsRecord& record)
{
    return WriteToMemory(mode, [&](CWriter& writer) { record.Write(writer); });
}

// Counts one in counter 0 of every series' current day, then closes the day.
void CountAndRoll(CStatisticsRecord& record, int days)
{
    for (int day = 0; day < days; ++day)
    {
        // All series get the same counts, which lets a test reset one series and compare it with
        // an untouched one.
        for (int series = 0; series < CStatisticsRecord::SERIES_COUNT; ++series)
            record.GetRing(series, 0)->GetCurrent()[0] += 1;
        // The roll has to follow the counting, because afterwards GetCurrent stands for the next
        // day.
        record.RollDay();
    }
}

// A record with distinct counters in every ring, some rings full.
CStatisticsRecord MakeBusyRecord()
{
    CStatisticsRecord record;
    record.SetCountry(CCountryTag::FromText("ENG"));
    record.SetStartDate(COrvDate("1939.9.3"));
    record.Init(3);
    // The first month closes after 29 rolls and each later one after 30, so 400 days close
    // thirteen months, the last at 389, and one year, at 359. The day and month rings have wrapped
    // by then; the year ring has closed one of its three positions.
    for (int day = 0; day < 400; ++day)
    {
        for (int series = 0; series < CStatisticsRecord::SERIES_COUNT; ++series)
        {
            CStatisticsCounters& current = record.GetRing(series, 0)->GetCurrent();
            // Even counters grow upwards and odd ones downwards, so both signs are written and
            // read. On day 1, counter 1 of series 2 gets (7 + 3 + 2) * -32768 = -393216.
            for (int c = 0; c < CStatisticsContainer::COUNTER_COUNT; ++c)
                current[static_cast<size_t>(c)] += (day * 7 + c * 3 + series) * (c % 2 == 0 ? 16384 : -32768);
        }
        record.RollDay();
    }
    return record;
}
} // namespace

TEST_F(StatisticsTest, InitCountsTheFirstDayAtPositionOne)
{
    CStatisticsRecord record;
    record.Init(3);
    EXPECT_EQ(record.GetYears(), 3);
    for (int series = 0; series < CStatisticsRecord::SERIES_COUNT; ++series)
    {
        const CStatisticsContainer* days = record.GetRing(series, 0);
        EXPECT_EQ(days->GetMaxElements(), 30);
        // Starting at 1 leaves position 0 as an empty day, so GetLastDay has a record to give
        // before the first roll.
        EXPECT_EQ(days->GetOffset(), 1);
        EXPECT_FALSE(days->IsFull());
        EXPECT_EQ(record.GetRing(series, 1)->GetMaxElements(), 12);
        EXPECT_EQ(record.GetRing(series, 1)->GetOffset(), 0);
        EXPECT_EQ(record.GetRing(series, 2)->GetMaxElements(), 3);
        // The pointer is asserted, not just expected, since the next check dereferences it.
        ASSERT_EQ(record.GetLastDay(series), days->GetRecord(0));
        EXPECT_EQ(*record.GetLastDay(series), CStatisticsCounters{});
    }
    // Series and rings are both numbered 0 to 2; an index outside gives null.
    EXPECT_EQ(record.GetRing(3, 0), nullptr);
    EXPECT_EQ(record.GetRing(0, 3), nullptr);
    EXPECT_EQ(record.GetLastDay(-1), nullptr);
}

TEST_F(StatisticsTest, RingsWrapWithTheDate)
{
    CStatisticsRecord record;
    record.Init(3);
    CStatisticsContainer& days = *record.GetRing(1, 0);
    CStatisticsContainer& months = *record.GetRing(1, 1);
    CStatisticsContainer& years = *record.GetRing(1, 2);

    CountAndRoll(record, 28);
    // The start at 1 plus 28 rolls is 29, the last position of the ring.
    EXPECT_EQ(days.GetOffset(), 29);
    EXPECT_FALSE(days.IsFull());
    // The running month total holds every day so far.
    EXPECT_EQ(months.GetCurrent()[0], 28);
    EXPECT_EQ(record.SumCounter(1, 0, 0), 28);
    EXPECT_EQ((*record.GetLastDay(1))[0], 1);

    // The 29th roll closes the first month: the sum of all 30 daily records
    // (position 0 was never counted).
    CountAndRoll(record, 1);
    EXPECT_EQ(days.GetOffset(), 0);
    EXPECT_TRUE(days.IsFull());
    EXPECT_EQ((*months.GetRecord(0))[0], 29);
    EXPECT_EQ(months.GetOffset(), 1);
    EXPECT_EQ(months.GetCurrent()[0], 0);
    EXPECT_EQ(days.GetCurrent()[0], 0);
    // With the offset back at 0, the day before it is found by wrapping to position 29.
    EXPECT_EQ(record.GetLastDay(1), days.GetRecord(29));

    // Every later month holds 30 days; the twelfth close fills the year.
    CountAndRoll(record, 30);
    EXPECT_EQ((*months.GetRecord(1))[0], 30);
    EXPECT_EQ(months.GetOffset(), 2);
    // In a ring that is not yet full the list runs from the current record backwards: the open
    // month, then 30, then 29, then zeros for the months that have not come.
    const std::vector<std::int64_t> list = record.GetCounterList(1, 1, 0);
    ASSERT_EQ(list.size(), 12u);
    EXPECT_EQ(list[0], months.GetCurrent()[0]);
    EXPECT_EQ(list[1], 30);
    EXPECT_EQ(list[2], 29);
    for (size_t i = 3; i < list.size(); ++i)
        EXPECT_EQ(list[i], 0) << i;

    // Two months are closed already. These 299 rolls close nine more and stop one day short of the
    // twelfth close, so the year ring must not have moved yet.
    CountAndRoll(record, 10 * 30 - 1);
    EXPECT_EQ(months.GetOffset(), 11);
    EXPECT_EQ(years.GetOffset(), 0);
    CountAndRoll(record, 1);
    EXPECT_EQ(months.GetOffset(), 0);
    EXPECT_TRUE(months.IsFull());
    EXPECT_EQ((*years.GetRecord(0))[0], 29 + 11 * 30);
    EXPECT_EQ(years.GetOffset(), 1);
    EXPECT_EQ(months.GetCurrent()[0], 0);

    // A full ring lists the last completed record first and the current one last.
    const std::vector<std::int64_t> full = record.GetCounterList(1, 1, 0);
    ASSERT_EQ(full.size(), 12u);
    EXPECT_EQ(full[0], 30);
    EXPECT_EQ(full[11], months.GetCurrent()[0]);
    // Closing the twelfth month made position 0 current again and emptied it. The 29 of the first
    // month is gone from the sum, and eleven months of 30 remain.
    EXPECT_EQ(record.SumCounter(1, 1, 0), 11 * 30);
    EXPECT_TRUE(record.GetCounterList(1, 1, 8).empty());

    // A reset clears the counters of one series, yet its month ring still counts as full; series 0
    // keeps its year of 359.
    record.ResetSeries(1);
    EXPECT_EQ(record.SumCounter(1, 2, 0), 0);
    EXPECT_EQ(months.GetOffset(), 0);
    EXPECT_TRUE(months.IsFull());
    EXPECT_EQ(record.SumCounter(0, 2, 0), 29 + 11 * 30);
}

TEST_F(StatisticsTest, RecordsRoundTripInTextAndBinary)
{
    CStatisticsRecord original = MakeBusyRecord();
    CStatisticsRecord ended = MakeBusyRecord();
    ended.SetEnded(true);
    ended.SetEndDate(COrvDate("1945.5.8.12"));

    for (const CStatisticsRecord* record : {&original, &ended})
    {
        const std::string text = WriteRecord(CStream::TYPE_TEXT, *record);
        // Searching backwards from position 0 can match only at the very start, so this tests a
        // prefix. The end date is written only for an ended record, and a date given without an
        // hour is written with hour 0.
        EXPECT_EQ(text.rfind(record->IsEnded() ? "ENG=\n{\nend=yes\nstart_date=\"1939.9.3.0\"\nend_date=\"1945.5.8.12\"\nyears=3\n"
                                               : "ENG=\n{\nend=no\nstart_date=\"1939.9.3.0\"\nyears=3\n",
                            0),
                  0u)
            << text.substr(0, 200);
        for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
        {
            const std::string bytes = WriteRecord(mode, *record);
            // The extra member shows that Read stops right after its own block. It is plain text,
            // so only the text run can carry it.
            auto reader = MakeReader(bytes + (mode == CStream::TYPE_TEXT ? "next=1\n" : ""), mode);
            ASSERT_TRUE(reader->NextMember());
            CStatisticsRecord copy;
            ASSERT_TRUE(copy.Read(*reader)) << mode;
            EXPECT_FALSE(reader->HasErrors()) << mode;
            EXPECT_EQ(copy.GetCountry().GetIndex(), 2);
            EXPECT_EQ(copy.IsEnded(), record->IsEnded());
            // Writing the copy again compares every ring at once, down to the last byte.
            EXPECT_EQ(WriteRecord(mode, copy), bytes) << mode;
            if (mode == CStream::TYPE_TEXT)
            {
                ASSERT_TRUE(reader->NextMember());
                EXPECT_EQ(reader->GetKeyText(), "next");
            }
        }
    }
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(StatisticsTest, DataOfTheWrongLengthLeavesTheRingAtZero)
{
    const CStatisticsRecord original = MakeBusyRecord();
    std::string text = WriteRecord(CStream::TYPE_TEXT, original);
    // Drops the last value of the first data list.
    const size_t data = text.find("data=");
    // Skipping two characters passes the brace and its line break, so the next line break found
    // ends the line of values. The cut then runs from the last space on that line, which takes one
    // number away.
    const size_t end = text.find('\n', text.find('{', data) + 2);
    text.erase(text.rfind(' ', end), end - text.rfind(' ', end));

    auto reader = MakeTextReader(text);
    ASSERT_TRUE(reader->NextMember());
    CStatisticsRecord copy;
    ASSERT_TRUE(copy.Read(*reader));
    // A list of the wrong length is no reading error: the counters stay at zero, while the ring's
    // offset and the other rings are still taken from the text.
    EXPECT_FALSE(reader->HasErrors());
    const CStatisticsContainer* days = copy.GetRing(0, 0);
    for (int position = 0; position < days->GetMaxElements(); ++position)
        EXPECT_EQ(*days->GetRecord(position), CStatisticsCounters{}) << position;
    EXPECT_EQ(days->GetOffset(), original.GetRing(0, 0)->GetOffset());
    EXPECT_EQ(*copy.GetRing(0, 1)->GetRecord(3), *original.GetRing(0, 1)->GetRecord(3));
}

TEST_F(StatisticsTest, UnsoundRecordsAreRejectedAndReadingGoesOn)
{
    CStatisticsRecord fresh;
    fresh.SetCountry(CCountryTag::FromText("GER"));
    fresh.Init(3);
    const std::string good = WriteRecord(CStream::TYPE_TEXT, fresh);

    // An offset must lie from 0 up to one less than the ring's size, so 30 fails for 30 days and
    // 12 for 12 months. A size of 1 leaves the offset of 1 outside the ring.
    const struct
    {
        const char* from;
        const char* to;
    } cases[] = {
        {"offset=1\n", "offset=30\n"},
        {"offset=1\n", "offset=-1\n"},
        {"offset=0\n", "offset=12\n"},
        {"max_elements=12\n", "max_elements=0\n"},
        {"max_elements=12\n", "max_elements=-4\n"},
        {"max_elements=12\n", "max_elements=2000000000\n"},
        {"max_elements=30\n", "max_elements=1\n"},
        {"years=3\n", "years=0\n"},
        {"years=3\n", "years=-3\n"},
        {"years=3\n", "years=2147483647\n"},
        {"years=3\n", "years=many\n"},
    };
    const CStatisticsRecord kept = MakeBusyRecord();
    const std::string keptText = WriteRecord(CStream::TYPE_TEXT, kept);
    for (const auto& c : cases)
    {
        std::string text = good;
        // Only the first match is replaced, so a single ring is damaged and the rest of the record
        // stays sound.
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);

        auto reader = MakeTextReader(text + "next=1\n");
        ASSERT_TRUE(reader->NextMember());
        // The target is filled beforehand and belongs to ENG while the input belongs to GER, so a
        // half-applied read would show in the text below.
        CStatisticsRecord record = MakeBusyRecord();
        EXPECT_FALSE(record.Read(*reader)) << c.to;
        EXPECT_TRUE(reader->HasErrors()) << c.to;
        // Nothing of the bad record is used, and the input stays in step.
        EXPECT_EQ(WriteRecord(CStream::TYPE_TEXT, record), keptText) << c.to;
        ASSERT_TRUE(reader->NextMember()) << c.to;
        EXPECT_EQ(reader->GetKeyText(), "next") << c.to;
    }
}

TEST_F(StatisticsTest, RecordOfAnUnknownCountryIsSkipped)
{
    CStatisticsRecord fresh;
    fresh.SetCountry(CCountryTag("XYZ", 9));
    fresh.Init(2);
    auto reader = MakeTextReader(WriteRecord(CStream::TYPE_TEXT, fresh) + "next=1\n");
    ASSERT_TRUE(reader->NextMember());
    CStatisticsRecord record;
    // An unknown country also makes Read return false, but unlike an unsound record it leaves no
    // error on the reader.
    EXPECT_FALSE(record.Read(*reader));
    EXPECT_FALSE(reader->HasErrors());
    ASSERT_TRUE(reader->NextMember());
    EXPECT_EQ(reader->GetKeyText(), "next");
    EXPECT_EQ(record.GetRing(0, 0)->GetMaxElements(), 0);
}

TEST_F(StatisticsTest, MisplacedMembersKeepTheirDefaults)
{
    // Each member is taken in its place: "years" where "end_date" belongs is
    // dropped, and the container where "years" belongs with it.
    auto reader = MakeTextReader("SOV = { end = yes start_date = \"1940.1.1\" years = 2 container = { offset = 5 } }\n"
                                 "SOV = { end = no start_date = \"1940.1.1\" years = 2\n"
                                 "        container = { offset = 5 max_elements = 30 } }");
    ASSERT_TRUE(reader->NextMember());
    CStatisticsRecord record;
    ASSERT_TRUE(record.Read(*reader));
    EXPECT_TRUE(record.IsEnded());
    EXPECT_EQ(record.GetStartDate(), COrvDate("1940.1.1"));
    EXPECT_EQ(record.GetEndDate(), COrvDate());
    // One year is the default that remains when the member is lost, and the year ring is sized to
    // match.
    EXPECT_EQ(record.GetYears(), 1);
    EXPECT_EQ(record.GetRing(0, 2)->GetMaxElements(), 1);
    EXPECT_EQ(record.GetRing(0, 0)->GetOffset(), 1);

    // In the container, "offset" where "max_elements" belongs is dropped and
    // "max_elements" where "offset" belongs too: the ring keeps its start.
    ASSERT_TRUE(reader->NextMember());
    // The same record is read a second time, so the ended state of the first input must be
    // overwritten.
    ASSERT_TRUE(record.Read(*reader));
    EXPECT_FALSE(record.IsEnded());
    EXPECT_EQ(record.GetYears(), 2);
    EXPECT_EQ(record.GetRing(0, 0)->GetMaxElements(), 30);
    EXPECT_EQ(record.GetRing(0, 0)->GetOffset(), 1);
    EXPECT_EQ(reader->Peek(), TOKEN_END_OF_INPUT);
    EXPECT_FALSE(reader->HasErrors());
}
