// The war-loss statistics: the containers' roll and series, a record's life
// with the wars, the saved block (also hostile ones) and who plays which
// country, on the battle tests' three countries.

#include "gamestate/strat_warfare_statistics.h"

#include "strat_warfare_fixture.h"

#include "maths/state_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace strat_warfare_test
{

// The scales form a chain of rings: thirty daily samples add up to one period, twelve periods to
// one yearly sample, and a record has as many yearly samples as GetYears returns. Wraps in the
// tests below therefore come at about 30 and 360 rolls.
constexpr int DAILY = CStratWarfareRecord::SCALE_DAILY;
constexpr int PERIOD = CStratWarfareRecord::SCALE_PERIOD;
constexpr int YEARLY = CStratWarfareRecord::SCALE_YEARLY;

// Returns the raw fixed-point number, so that checks compare integers exactly and need no
// tolerance. Expected values have to be scaled to match: a loss of 28 is 28 * ONE.
std::int64_t Column(const SStratWarfareSample& sample, int column)
{
    return sample.m_Columns[static_cast<std::size_t>(column)].GetRaw();
}

// A container of four samples advanced the number of times, sample i
// holding i + 1 in column 2.
CStratWarfareContainer Numbered(int advances)
{
    // The container is used by itself here, without a record, and so starts at offset 0 with
    // sample 0 open.
    CStratWarfareContainer container(4);
    // The cast may write because the container itself is not const. All four samples are numbered
    // before the first advance, so a series shows directly which samples it reads and in what
    // order.
    for (int i = 0; i < 4; ++i)
        const_cast<SStratWarfareSample&>(container.GetSamples()[static_cast<std::size_t>(i)]).m_Columns[2] =
            CFixedPoint64(i + 1);
    // Advancing moves the offset and leaves the samples' contents alone: after five advances the 1
    // in sample 0 is still there to be listed as the newest.
    for (int i = 0; i < advances; ++i)
        container.Advance();
    return container;
}

TEST(StratWarfareContainerTest, AFreshRecordFillsDailySampleZeroAndRollsIntoPeriodsAndYears)
{
    // Has to be a named object declared ahead of the record: the record's number of years depends
    // on the end date, and the destructor puts the old dates back when the test ends.
    const CGameDates dates("1936.1.1", "1938.6.1");
    CStratWarfareRecord record(CCountryTag(), COrvDate("1936.1.1"));
    // Both the opening and the end year count, even in part: 1938 - 1936 + 1 = 3.
    ASSERT_EQ(record.GetYears(), 3);
    const CStratWarfareContainer& daily = record.GetContainer(LAND, DAILY);
    const CStratWarfareContainer& period = record.GetContainer(LAND, PERIOD);
    const CStratWarfareContainer& yearly = record.GetContainer(LAND, YEARLY);
    // A fresh record's daily offset is already 1, one past the sample being filled. That is why
    // the first wrap comes after 29 rolls and the later ones after 30.
    EXPECT_EQ(record.GetRecordingSample(LAND), &daily.GetSamples()[0]);

    // One unit a day; the period's open sample runs with the days.
    for (int day = 1; day <= 28; ++day)
    {
        record.GetRecordingSample(LAND)->m_Columns[0] += CFixedPoint64(1);
        record.Roll();
    }
    // The daily offset is now 1 + 28 = 29, still inside the ring of 30, yet the period's sample
    // already holds the 28 days. It does not wait for the daily ring to wrap.
    EXPECT_EQ(Column(period.GetCurrent(), 0), 28 * ONE);
    EXPECT_FALSE(daily.IsFull());

    // The 29th roll wraps the days: the first period holds all thirty
    // samples, 29 days of recordings.
    record.GetRecordingSample(LAND)->m_Columns[0] += CFixedPoint64(1);
    record.Roll();
    // Offset 29 + 1 = 30 wraps to 0, which marks the days full and moves the period on to its
    // sample 1, still empty. The yearly offset stays, as only one of twelve periods is complete.
    EXPECT_TRUE(daily.IsFull());
    EXPECT_EQ(daily.GetOffset(), 0);
    EXPECT_EQ(period.GetOffset(), 1);
    EXPECT_EQ(Column(period.GetSamples()[0], 0), 29 * ONE);
    EXPECT_EQ(Column(period.GetSamples()[1], 0), 0);
    EXPECT_EQ(yearly.GetOffset(), 0);

    // Eleven periods more complete the year: the yearly container takes the
    // twelve periods' sum as its first sample.
    for (int roll = 30; roll <= 29 + 11 * 30; ++roll)
    {
        record.GetRecordingSample(LAND)->m_Columns[0] += CFixedPoint64(1);
        record.Roll();
    }
    EXPECT_TRUE(period.IsFull());
    EXPECT_EQ(period.GetOffset(), 0);
    EXPECT_EQ(yearly.GetOffset(), 1);
    // The first period's sample opens the next year, zeroed after the sum.
    EXPECT_EQ(Column(period.GetSamples()[0], 0), 0);
    // Sample 0 held 29 when it was checked above and has been zeroed since, so its share is added
    // back by hand to rebuild the sum that the year took.
    std::int64_t periods = 29 * ONE;
    for (const SStratWarfareSample& sample : period.GetSamples())
        periods += Column(sample, 0);
    EXPECT_EQ(Column(yearly.GetSamples()[0], 0), periods);
    // Guards against the comparison above passing on two sums that are both nearly empty.
    EXPECT_GT(periods, 300 * ONE);
    // The other categories rolled alike and stayed empty.
    EXPECT_EQ(record.GetContainer(CStratWarfareRecord::CATEGORY_AIR, DAILY).GetOffset(), daily.GetOffset());
    EXPECT_EQ(record.GetContainer(CStratWarfareRecord::CATEGORY_AIR, PERIOD).SumColumn(0), 0);
}

TEST(StratWarfareContainerTest, SeriesRunNewestFirstAndSumsCoverTheValidSamples)
{
    struct SCase
    {
        int m_Advances;
        std::vector<std::int64_t> m_Series;
        std::int64_t m_Sum;
        bool m_Full;
    };
    // Until the ring is full, the samples not yet reached count as zero: two advances leave
    // samples 0 to 2 valid, so the series is 3, 2, 1, 0 and the sum 6. Three and four advances
    // give the same series and differ only in the full flag. From then on the start rotates, as in
    // 1, 4, 3, 2 after five, while the sum stays 10.
    const SCase cases[] = {
        {0, {1, 0, 0, 0}, 1, false},
        {2, {3, 2, 1, 0}, 6, false},
        {3, {4, 3, 2, 1}, 10, false},
        {4, {4, 3, 2, 1}, 10, true},
        {5, {1, 4, 3, 2}, 10, true},
        {7, {3, 2, 1, 4}, 10, true},
    };
    for (const SCase& test : cases)
    {
        const CStratWarfareContainer container = Numbered(test.m_Advances);
        std::vector<std::int64_t> expected;
        for (const std::int64_t value : test.m_Series)
            expected.push_back(value * ONE);
        EXPECT_EQ(container.GetColumnSeries(2), expected) << test.m_Advances;
        EXPECT_EQ(container.SumColumn(2), test.m_Sum * ONE) << test.m_Advances;
        EXPECT_EQ(container.IsFull(), test.m_Full) << test.m_Advances;
        EXPECT_EQ(container.GetColumnSeries(0), std::vector<std::int64_t>(4, 0));
        EXPECT_EQ(container.SumColumn(8), 0);
    }
}

TEST(StratWarfareContainerTest, YearlySamplesRunFromTheOpeningYearToTheEndAndAreNeverFewerThanOne)
{
    const CGameDates dates("1936.1.1", "1948.1.1");
    // With the end in 1948, a record opened in 1947 covers two calendar years and one opened in
    // 1948 covers one. The end date falling on the first of January does not remove its year.
    EXPECT_EQ(CStratWarfareRecord(CCountryTag(), COrvDate("1947.1.1")).GetYears(), 2);
    EXPECT_EQ(CStratWarfareRecord(CCountryTag(), COrvDate("1948.1.1")).GetYears(), 1);
    // Opened after the end date: one sample, so that the yearly wrap divides
    // by something.
    CStratWarfareRecord late(CCountryTag(), COrvDate("1951.3.1"));
    EXPECT_EQ(late.GetYears(), 1);
    // The yearly container advances for the first time at roll 359, so 400 rolls take it past its
    // wrap. With a single sample the offset can only come back to 0.
    for (int roll = 0; roll < 400; ++roll)
        late.Roll();
    EXPECT_EQ(late.GetContainer(LAND, YEARLY).GetOffset(), 0);
    // The upper bound runs from the game's start year to its end year: 1948 - 1936 + 1 = 13.
    EXPECT_EQ(CStratWarfareRecord::GetMostYears(), 13);
}

TEST_F(StratWarfareTest, APeaceClosesTheRecordAndANewWarReopensItZeroedWithItsOffsets)
{
    DeclareWar();
    CStratWarfareSet& set = GermanSet();
    for (int day = 0; day < 3; ++day)
    {
        set.FindRecordingSample(Tag("ENG").GetIndex(), LAND)->m_Columns[1] += CFixedPoint64(2);
        NextDay();
    }
    // This reference is read again after the peace and the new war, so closing and reopening must
    // leave the record at its place in the set.
    const CStratWarfareRecord& record = *set.FindRecord(Tag("ENG").GetIndex());
    EXPECT_FALSE(record.IsEnded());
    // The daily offset began at 1 and each of the three updates rolled it once.
    EXPECT_EQ(record.GetContainer(LAND, DAILY).GetOffset(), 4);

    // Peace only clears the war from both countries' relations. The record learns of it in the
    // next daily update, so its end date is that day's date.
    MakePeace();
    NextDay();
    EXPECT_TRUE(record.IsEnded());
    EXPECT_EQ(record.GetEndDate(), State().GetDate());
    // A closed record gives no sample to write to, so whoever books a loss has to check for null
    // first.
    EXPECT_EQ(set.FindRecordingSample(Tag("ENG").GetIndex(), LAND), nullptr);
    // A closed record no longer rolls.
    NextDay();
    // The update that closed the record still rolled it, from 4 to 5, and the one after did not.
    // The losses, three days of 2, stay readable.
    EXPECT_EQ(record.GetContainer(LAND, DAILY).GetOffset(), 5);
    EXPECT_EQ(record.GetContainer(LAND, DAILY).SumColumn(1), 6 * ONE);

    DeclareWar();
    NextDay();
    EXPECT_FALSE(record.IsEnded());
    EXPECT_EQ(record.GetStartDate(), State().GetDate());
    // Reopening clears the samples at every scale checked here but neither resets the offset nor
    // rolls on that day, so recording goes on from where the ring stood.
    EXPECT_EQ(record.GetContainer(LAND, DAILY).GetOffset(), 5);
    EXPECT_EQ(record.GetContainer(LAND, DAILY).SumColumn(1), 0);
    EXPECT_EQ(record.GetContainer(LAND, PERIOD).SumColumn(1), 0);
    EXPECT_NE(set.FindRecordingSample(Tag("ENG").GetIndex(), LAND), nullptr);
}

TEST_F(StratWarfareTest, TheBlockReadsBackToTheSameBytesInBothForms)
{
    const CGameDates dates("1936.1.1", "1948.1.1");
    DeclareWar();
    DeclareWar("GER", "FRA");
    CStratWarfareSet& set = GermanSet("ENG");
    GermanSet("FRA");
    // Forty days go past the first daily wrap, so the block has to carry a full ring and a period
    // offset that is no longer at its start.
    for (int day = 0; day < 40; ++day)
    {
        SStratWarfareSample* sample = set.FindRecordingSample(Tag("ENG").GetIndex(), LAND);
        sample->m_Columns[0] += CFixedPoint64::FromRaw(123457 + day);
        sample->m_Columns[3] += CFixedPoint64::FromRaw(-9876 * day);
        // Beyond the 32-bit range of the whole part.
        sample->m_Columns[7] = CFixedPoint64::FromRaw(INT64_MAX - day);
        NextDay();
    }
    // Closes one of the two records, so that the block holds an ended record beside an open one.
    MakePeace("GER", "FRA");
    NextDay();
    // A set without any record has to survive the round trip as well.
    Statistics().GetSets().emplace(Tag("ENG").GetIndex(), CStratWarfareSet(Tag("ENG"), 2));
    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const std::string first = WriteBlock(Statistics(), mode);
        CStratWarfareStatistics copy;
        ReadBlock(copy, first, mode);
        // Comparing the second writing with the first shows that reading lost nothing that was
        // written. The hashes below compare with the live statistics, which also catches a hashed
        // value that the first writing left out.
        EXPECT_EQ(WriteBlock(copy, mode), first) << mode;
        CStateHash a;
        CStateHash b;
        Statistics().Hash(a);
        copy.Hash(b);
        EXPECT_EQ(a.Get(), b.Get()) << mode;
    }
    EXPECT_EQ(CountLogged("War-loss statistics"), 0);
}

// Each hostile block is read without a crash into bounded containers, and
// the sound records of it are kept.
TEST_F(StratWarfareTest, HostileBlocksKeepTheSoundRecordsAndBoundEveryContainer)
{
    const CGameDates dates("1936.1.1", "1948.1.1");
    // Nine years is what a record opened in 1940 gets with an end in 1948, so this record must
    // come through every case unchanged.
    const std::string sound = "FRA = { end = no start_date = \"1940.1.1\" years = 9 }";
    const std::string daily = "container = { max_elements = 30 offset = 7 is_full = no }";
    struct SCase
    {
        const char* m_Name;
        std::string m_Block;
    };
    const SCase cases[] = {
        {"huge size", "ENG = { years = 9 container = { max_elements = 1000000000 offset = 5 is_full = yes } }"},
        {"offset at the size", "ENG = { years = 9 container = { max_elements = 30 offset = 30 is_full = yes } }"},
        {"negative offset", "ENG = { years = 9 container = { max_elements = 30 offset = -1 } }"},
        {"no years", "ENG = { years = 0 }"},
        {"a million years", "ENG = { years = 1000000 " + daily + " " + daily + " container = { max_elements = 1000000 offset = 3 } }"},
        {"count too high", "ENG = { years = 9 }"},
        {"count too low", "ENG = { years = 9 }"},
        {"data too short", "ENG = { years = 9 container = { max_elements = 30 offset = 7 data = { 1.00000 2.00000 } } }"},
        {"data too long", "ENG = { years = 9 container = { max_elements = 30 offset = 7 data = { " +
                              [] { std::string many; for (int i = 0; i < 100000; ++i) many += "1.5 "; return many; }() + "} } }"},
        {"duplicate enemy", "ENG = { years = 9 } ENG = { years = 2 }"},
        {"unknown tag", "XYZ = { years = 9 } ENG = { years = 9 }"},
        {"nested junk", "ENG = { years = 9 container = { data = { { 1 } } max_elements = 30 offset = 2 } }"},
    };
    for (const SCase& test : cases)
    {
        // The names are turned into strings because comparing the character pointers would compare
        // addresses. Two records follow in each case that matters to the count, and 9 or 0 gives
        // the same result as 2. The tail repeats GER and then names a player "---"; neither may
        // add a set or replace the first one.
        const std::string text = "strategic_warfare = { player = \"GER\" machineid = 1 count = " +
                                 std::string(std::string(test.m_Name) == "count too high"  ? "9"
                                             : std::string(test.m_Name) == "count too low" ? "0"
                                                                                         : "2") + " " + sound +
                                 " " + test.m_Block + " player = \"GER\" ENG = { } player = \"---\" ENG = { } }";
        CStratWarfareStatistics statistics;
        ReadBlock(statistics, text, CStream::TYPE_TEXT);
        const CStratWarfareSet* set = statistics.FindSet(Tag("GER").GetIndex());
        ASSERT_NE(set, nullptr) << test.m_Name;
        EXPECT_EQ(statistics.GetSets().size(), 1u) << test.m_Name;
        EXPECT_EQ(set->GetPlayerId(), 1) << test.m_Name;
        // Fatal on failure, because the lookups by country below need both records. A repeated ENG
        // must merge into one entry, and the unknown XYZ must not add a third.
        ASSERT_EQ(set->GetRecords().size(), 2u) << test.m_Name;
        EXPECT_EQ(set->GetRecords().at(Tag("FRA").GetIndex()).GetYears(), 9) << test.m_Name;
        const CStratWarfareRecord& record = set->GetRecords().at(Tag("ENG").GetIndex());
        EXPECT_GE(record.GetYears(), 1) << test.m_Name;
        EXPECT_LE(record.GetYears(), 13) << test.m_Name;
        for (int category = 0; category < CStratWarfareRecord::CATEGORY_COUNT; ++category)
            for (int scale = 0; scale < CStratWarfareRecord::SCALE_COUNT; ++scale)
            {
                const CStratWarfareContainer& container = record.GetContainer(category, scale);
                // The expected size comes from the scale and the record's bounded years, not from
                // the max_elements in the block, so a claim of 1000000000 cannot enlarge a
                // container.
                const int size = scale == DAILY ? 30 : scale == PERIOD ? 12 : record.GetYears();
                EXPECT_EQ(container.GetMaxElements(), size) << test.m_Name;
                EXPECT_GE(container.GetOffset(), 0) << test.m_Name;
                EXPECT_LT(container.GetOffset(), size) << test.m_Name;
                // Data of the wrong length is dropped whole: neither the 1.00000 of the short list
                // nor a 1.5 of the long one may be left in the column.
                EXPECT_EQ(container.SumColumn(0), 0) << test.m_Name;
            }
        // The records still roll and record.
        CStratWarfareRecord copy = record;
        // From any valid offset, 360 rolls are enough to wrap the days, the periods and reach the
        // yearly container, so 500 use every offset that was read.
        for (int roll = 0; roll < 500; ++roll)
            copy.Roll();
        EXPECT_NE(copy.GetRecordingSample(LAND), nullptr) << test.m_Name;
    }
    // A failed size or offset leaves a fresh container; wrong data keeps the offset.
    CStratWarfareStatistics statistics;
    ReadBlock(statistics,
              "strategic_warfare = { player = \"GER\" ENG = { years = 9 container = { max_elements = 30 offset = 30 } "
              "container = { max_elements = 12 offset = 4 data = { 1 } } } }",
              CStream::TYPE_TEXT);
    const CStratWarfareRecord& record = statistics.FindSet(Tag("GER").GetIndex())->GetRecords().begin()->second;
    // Saved containers are matched by position, the first to the daily scale and the second to the
    // period. Offset 30 is outside 0 to 29, so the daily one falls back to 1, the offset of a
    // fresh record, while 4 is valid for twelve periods and stays although its data is too short.
    EXPECT_EQ(record.GetContainer(CStratWarfareRecord::CATEGORY_NAVAL, DAILY).GetOffset(), 1);
    EXPECT_EQ(record.GetContainer(CStratWarfareRecord::CATEGORY_NAVAL, PERIOD).GetOffset(), 4);
}

TEST_F(StratWarfareTest, AnotherPlayerOfACountryGetsAFreshSetAndTheOtherSetsStay)
{
    DeclareWar();
    for (const char* country : {"GER", "ENG"})
        Tag(country).GetCountry()->UpdateWarStatus(false, true);
    Play("GER", 1);
    Play("ENG", 2);
    // No set is made by hand in this test: the check creates one for each country with a player
    // and opens the records from the wars.
    Statistics().CheckPlayer(State());
    ASSERT_EQ(Statistics().GetSets().size(), 2u);
    EXPECT_TRUE(Statistics().IsChanged());
    Statistics().SetChanged(false);
    // Each side's set opens a record for its enemy.
    EXPECT_TRUE(Statistics().HasRecord(Tag("GER").GetIndex(), Tag("ENG").GetIndex()));
    EXPECT_TRUE(Statistics().HasRecord(Tag("ENG").GetIndex(), Tag("GER").GetIndex()));
    // A mark to recognise ENG's set by after loading; a newly made set would hold 0 here.
    Statistics().FindSet(Tag("ENG").GetIndex())->FindRecordingSample(Tag("GER").GetIndex(), LAND)->m_Columns[0] =
        CFixedPoint64(5);
    const std::string saved = WriteBlock(Statistics(), CStream::TYPE_TEXT);

    // The same players: nothing changes.
    Statistics().CheckPlayer(State());
    EXPECT_FALSE(Statistics().IsChanged());

    // Loaded where player 3 holds GER and player 2 has left ENG.
    State().ResetPlayers();
    Play("GER", 3);
    ReadBlock(Statistics(), saved, CStream::TYPE_TEXT);
    Statistics().CheckPlayer(State());
    EXPECT_TRUE(Statistics().IsChanged());
    // Only a country held by a different player gets a new set. ENG, which nobody plays now, keeps
    // its set with the old player's number and the 5 booked earlier.
    EXPECT_EQ(Statistics().FindSet(Tag("GER").GetIndex())->GetPlayerId(), 3);
    const CStratWarfareSet* english = Statistics().FindSet(Tag("ENG").GetIndex());
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->GetPlayerId(), 2);
    EXPECT_EQ(english->GetRecords().at(Tag("GER").GetIndex()).GetContainer(LAND, DAILY).SumColumn(0), 5 * ONE);

    // A second, not primary player of the country changes nothing.
    Statistics().SetChanged(false);
    // Player 3 remains the primary player of GER, so the set still matches and the changed flag
    // must stay down.
    Play("GER", 4, false);
    Statistics().CheckPlayer(State());
    EXPECT_FALSE(Statistics().IsChanged());
}
} // namespace strat_warfare_test
