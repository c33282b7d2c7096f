/*
 * Checks dates that are held as one signed 32-bit count of hours, in a calendar where a year has
 * 365 days. Texts of the form year.month.day.hour count months and days from 1, while the
 * accessors and setters count both from 0, so 1936.1.1 has month 0 and day 0. The tests send a
 * text through the parser and compare the hour count, the written text or the accessors, which
 * lets parsing and writing check each other. Results beyond either end of the count stop at that
 * end instead of wrapping.
 */
#include "rules/date.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace
{

COrvDate Read(const char* text)
{
    return COrvDate(text);
}

} // namespace

TEST(Date, FixedPointsAndConstants)
{
    // The count starts 5000 years before year 0: 5000 * 8760 = 43800000 hours lead up to 0.1.1,
    // and year 1 adds another 8760. Changing this origin would shift the fixed numbers in these
    // tests.
    EXPECT_EQ(COrvDate().GetHours(), 43808760);
    EXPECT_EQ(COrvDate(), DEFAULT_DATE);

    const struct { const char* text; std::int32_t hours; const char* written; COrvDate constant; } cases[] = {
        {"1.1.1", 43808760, "1.1.1.0", DEFAULT_DATE},
        {"-1.1.1", 43791240, "-1.1.1.0", YEAR_BEFORE_ZERO_DATE},
        {"2.1.1", 43817520, "2.1.1.0", YEAR_TWO_DATE},
        {"9999.1.1", 131391240, "9999.1.1.0", FAR_FUTURE_DATE},
        {"1936.1.1.0", 60759360, "1936.1.1.0", Read("1936.1.1")},
        {"0.1.1.0", 43800000, "0.1.1.0", COrvDate::FromHours(43800000)},
    };
    for (const auto& c : cases)
    {
        const COrvDate date(c.text);
        EXPECT_EQ(date.GetHours(), c.hours) << c.text;
        EXPECT_EQ(date.ToString(), c.written) << c.text;
        // The 1936 row compares a four-field text with the three-field one, so a missing hour has
        // to equal hour 0.
        EXPECT_EQ(date, c.constant) << c.text;
    }
}

TEST(Date, FromStringRunsOnAndFillsMissingFields)
{
    // Day and hour are added to the start of the month without a limit of their own, so hour 49 of
    // 1936.1.1 is two days and one hour later, 1936.1.3.1. The same sum explains a negative hour:
    // -1 on 1 March steps back to 23:00 on 28 February.
    const struct { const char* text; const char* written; } cases[] = {
        {"1936.2.1.14", "1936.2.1.14"},
        {"1936.2.29", "1936.3.1.0"},    // no leap years
        {"1936.2.30", "1936.3.2.0"},
        {"1936.13.1", "1937.1.1.0"},    // month 13 is January of the next year
        {"1936.0.1", "1936.1.1.0"},     // month 0 is January too
        {"1936.1.0", "1935.12.31.0"},   // day 0 is the last day of the month before
        {"1936.12.31.23", "1936.12.31.23"},
        {"1936.1.1.24", "1936.1.2.0"},
        {"1936.1.1.49", "1936.1.3.1"},
        {"1936.3.1.-1", "1936.2.28.23"},
        {"1936", "1935.12.31.0"},       // missing month and day read as 0
        {" 1936. 2.\t3", "1936.2.3.0"}, // blanks before a number are skipped
        {"1936 .2.3", "1935.12.31.0"},  // but not before a dot: reading stops
        {"+1936.-1.+5", "1936.1.5.0"},
        {"1936.2.x.5", "1936.1.31.0"},  // a field that fails stops the rest
        {"1936.2.1trailing", "1936.2.1.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.text).ToString(), c.written) << c.text;
}

TEST(Date, FromStringWithoutNumbersGivesTheDayBeforeYearZero)
{
    // With no field read, year, month and day are all 0. That is January of year 0 less one day:
    // 43800000 - 24 = 43799976.
    for (const char* text : {"", "abc", ".1.1", "-", "+.1"})
        EXPECT_EQ(Read(text).GetHours(), 43799976) << '"' << text << '"';
}

TEST(Date, FromStringReplacesTheOldValueAndReturnsTotalDays)
{
    COrvDate date("1936.1.31.5");
    // The result counts days from 0.1.1: 1936 * 365 + 31 = 706671. The hour 5 of the old value
    // must not survive, because the new text names no hour.
    EXPECT_EQ(date.FromString("1936.2.1"), 706671);
    EXPECT_EQ(date.ToString(), "1936.2.1.0");
    EXPECT_EQ(date.GetTotalDays(), 706671);
}

// Months past December used to index past the end of the month table; they
// now roll into the following years the way month 13 already did, and months
// below 1 stay January.
TEST(Date, MonthsOutsideTheYearAreNormalised)
{
    // A month is reduced by one and split into years and a rest: 120 becomes 119, which is 9 years
    // and 11 months, so December 1945. The smallest int has to be caught as "below 1" before that
    // subtraction, which would overflow on it.
    const struct { const char* text; const char* written; } cases[] = {
        {"1936.14.1", "1937.2.1.0"},
        {"1936.24.31", "1937.12.31.0"},
        {"1936.25.1", "1938.1.1.0"},
        {"1936.120.1.3", "1945.12.1.3"},
        {"1936.-5.10", "1936.1.10.0"},
        {"1936.-2147483648.1", "1936.1.1.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.text).ToString(), c.written) << c.text;
}

TEST(Date, HugeFieldsSaturateInsteadOfOverflowing)
{
    // The rows leave the 32-bit range at different steps: while reading digits, while turning
    // months or days into hours, or in the final sum. In the last row the year itself fits, as
    // -10000 is (-10000 + 5000) * 8760 = -43800000 hours, and only adding the hour field passes
    // INT32_MIN.
    const struct { const char* text; std::int32_t hours; } cases[] = {
        {"1936.2147483647.1", INT32_MAX},
        {"99999999999999999999999.1.1", INT32_MAX},
        {"-99999999999999999999999.1.1", INT32_MIN},
        {"1936.1.2147483647", INT32_MAX},
        {"1936.1.-2147483648", INT32_MIN},
        {"1936.1.1.2147483647", INT32_MAX},
        {"-10000.1.1.-2147483648", INT32_MIN},
    };
    for (const auto& c : cases)
    {
        const COrvDate date(c.text);
        EXPECT_EQ(date.GetHours(), c.hours) << c.text;
        // The accessors stay defined at the ends of the range.
        EXPECT_FALSE(date.ToString().empty());
        // Hours near INT32_MIN lie long before year 0, where a remainder may be negative. The
        // month must still fall within 0 to 11, since a caller may use it as a table index.
        EXPECT_GE(date.GetMonthOfYear(), 0);
        EXPECT_LE(date.GetMonthOfYear(), 11);
    }
}

TEST(Date, Accessors)
{
    // Day of year and total days also start at 0. For 1936.3.1 the day of the year is 31 + 28 =
    // 59, and the total is 706640 + 59 = 706699.
    const struct { const char* text; int year, month, day, hour, dayOfYear, totalDays; } cases[] = {
        {"1936.1.1.0", 1936, 0, 0, 0, 0, 706640},
        {"1936.12.31.23", 1936, 11, 30, 23, 364, 707004},
        {"1936.2.1.14", 1936, 1, 0, 14, 31, 706671},
        {"1936.3.1", 1936, 2, 0, 0, 59, 706699},
        {"0.1.1", 0, 0, 0, 0, 0, 0},
        {"-1.1.1", -1, 0, 0, 0, 0, -365},
    };
    for (const auto& c : cases)
    {
        const COrvDate date(c.text);
        EXPECT_EQ(date.GetYear(), c.year) << c.text;
        EXPECT_EQ(date.GetMonthOfYear(), c.month) << c.text;
        EXPECT_EQ(date.GetDayOfMonth(), c.day) << c.text;
        EXPECT_EQ(date.GetHour(), c.hour) << c.text;
        EXPECT_EQ(date.GetDayOfYear(), c.dayOfYear) << c.text;
        EXPECT_EQ(date.GetTotalDays(), c.totalDays) << c.text;
    }
}

TEST(Date, EveryDayOfAYearRoundTrips)
{
    COrvDate date("1936.1.1");
    // One step per hour, 8760 in all, so each hour of the year is written and read back once. The
    // last addition lands on the next year, which the check after the loop uses to confirm the
    // year's length.
    for (int i = 0; i < 365 * 24; ++i)
    {
        EXPECT_EQ(COrvDate(date.ToString()), date) << date.ToString();
        date.AddHours(1);
    }
    EXPECT_EQ(date.ToString(), "1937.1.1.0");
}

TEST(Date, HourAndDayArithmetic)
{
    COrvDate date("1936.12.31.23");
    // The year is asked for before and after the date moves, so a year remembered from the first
    // call would fail the second check.
    EXPECT_EQ(date.GetYear(), 1936);
    date.AddHours(1);
    EXPECT_EQ(date.ToString(), "1937.1.1.0");
    EXPECT_EQ(date.GetYear(), 1937);

    COrvDate newYear("1936.1.1");
    newYear.AddDays(-1);
    EXPECT_EQ(newYear.ToString(), "1935.12.31.0");
    // From 31 December 1935, one day reaches 1936.1.1 and 365 more reach 1937.1.1.
    newYear.AddDays(366);
    EXPECT_EQ(newYear.ToString(), "1937.1.1.0");
}

TEST(Date, AddingSaturatesAtTheEndsOfTheCount)
{
    COrvDate date("1936.1.1");
    date.AddDays(INT_MAX);
    EXPECT_EQ(date.GetHours(), INT32_MAX);
    date.AddHours(INT_MAX);
    EXPECT_EQ(date.GetHours(), INT32_MAX);
    date.AddHours(INT_MIN);
    // INT32_MAX + INT_MIN is exactly -1, so a saturated value is an ordinary number afterwards and
    // later sums start from it. The excess cut off earlier is not remembered.
    EXPECT_EQ(date.GetHours(), -1);
    date.AddDays(INT_MIN);
    EXPECT_EQ(date.GetHours(), INT32_MIN);
    date.AddHours(-1);
    EXPECT_EQ(date.GetHours(), INT32_MIN);
}

TEST(Date, Weekday)
{
    // The results follow (total days - 1) % 7 with Monday as 0. Day 0 of the count gives -1, which
    // is no weekday, so callers must test for it before indexing. For 1936.1.1 it is 706639 % 7 =
    // 3, a Thursday, and the hour plays no part.
    EXPECT_EQ(COrvDate("0.1.1").GetWeekday(), -1);
    EXPECT_EQ(COrvDate("0.1.2").GetWeekday(), 0);
    EXPECT_EQ(COrvDate("0.1.8").GetWeekday(), 6);
    EXPECT_EQ(COrvDate("0.1.9").GetWeekday(), 0);
    EXPECT_EQ(COrvDate("1936.1.1.0").GetWeekday(), 3);
    EXPECT_EQ(COrvDate("1936.1.1.23").GetWeekday(), 3);
    EXPECT_EQ(COrvDate("1936.1.2").GetWeekday(), 4);
}

TEST(Date, FileNameText)
{
    // Month, day and hour are padded to two digits and keep the 1-based numbers of the text form,
    // so names with four-digit years sort by date.
    EXPECT_EQ(COrvDate("1936.1.1.0").ToFileNameText(), "1936_01_01_00");
    EXPECT_EQ(COrvDate("1936.2.1.14").ToFileNameText(), "1936_02_01_14");
    EXPECT_EQ(COrvDate("1945.12.31.9").ToFileNameText(), "1945_12_31_09");
}

TEST(Date, Setters)
{
    COrvDate date("1936.1.31.5");
    // The setter takes a 0-based month and keeps the day offset, here 30. Counted from 1 February,
    // 28 of those days use up the month and the remaining 2 lead to 3 March.
    date.SetMonth(1);   // February has no 31st: runs on into March
    EXPECT_EQ(date.ToString(), "1936.3.3.5");

    date = COrvDate("1936.1.15.5");
    date.SetMonth(11);
    EXPECT_EQ(date.ToString(), "1936.12.15.5");
    date.SetMonth(13);  // past December: February of the next year
    EXPECT_EQ(date.ToString(), "1937.2.15.5");
    date.SetMonth(-4);  // below January: January
    EXPECT_EQ(date.ToString(), "1937.1.15.5");

    date = COrvDate("1936.2.10.7");
    // The argument is 0-based, so 0 is the first of the month; the hour 7 is kept.
    date.SetDayOfMonth(0);
    EXPECT_EQ(date.ToString(), "1936.2.1.7");
    date.SetDayOfMonth(28);  // the 29th of February runs on
    EXPECT_EQ(date.ToString(), "1936.3.1.7");

    date = COrvDate("1936.3.4.7");
    date.SetYear(1941);
    EXPECT_EQ(date.ToString(), "1941.3.4.7");
    date.SetYear(INT_MAX);
    EXPECT_EQ(date.GetHours(), INT32_MAX);
}

TEST(Date, Ordering)
{
    EXPECT_LT(COrvDate("1936.1.1"), COrvDate("1936.1.1.1"));
    EXPECT_LT(COrvDate("1935.12.31.23"), COrvDate("1936.1.1"));
    // Equality looks at the hour count, so two spellings of the same day are equal.
    EXPECT_EQ(COrvDate("1936.2.29"), COrvDate("1936.3.1"));
    EXPECT_NE(COrvDate("1936.1.1"), COrvDate("1936.1.2"));
}

TEST(Date, AddMonthsKeepsTheDayOffsetAndTheHour)
{
    const struct { const char* from; int months; const char* to; } cases[] = {
        {"1936.1.31.5", 1, "1936.3.3.5"},   // a day the month lacks runs on
        {"1936.11.15.0", 3, "1937.2.15.0"},
        {"1936.3.1.0", -3, "1935.12.1.0"},
        {"1936.1.1.0", -13, "1934.12.1.0"},
        {"1936.6.1.0", 0, "1936.6.1.0"},
    };
    for (const auto& c : cases)
    {
        COrvDate date(c.from);
        // Going below January borrows from the year here, whereas SetMonth stops at January:
        // 1936.1.1 less 13 months is December 1934.
        date.AddMonths(c.months);
        EXPECT_EQ(date.ToString(), c.to) << c.from << " " << c.months;
    }
}

// The one calendar computation: month boundaries, the year's last hour, and
// dates before year 0, where the day count runs backwards.
TEST(Date, CalendarOfTheHour)
{
    const struct
    {
        const char* text;
        SCalendarDate calendar;
    } cases[] = {
        {"1936.1.1.0", {1936, 0, 0}},   {"1936.1.31.23", {1936, 0, 30}}, {"1936.2.1.0", {1936, 1, 0}},
        {"1936.2.28.5", {1936, 1, 27}}, {"1936.3.1.0", {1936, 2, 0}},    {"1936.12.31.23", {1936, 11, 30}},
        {"1937.1.1.0", {1937, 0, 0}},   {"0.1.1.0", {0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        const COrvDate date(c.text);
        EXPECT_EQ(date.GetCalendar(), c.calendar) << c.text;
        EXPECT_EQ(date.GetYear(), c.calendar.m_Year) << c.text;
        EXPECT_EQ(date.GetMonthOfYear(), c.calendar.m_Month) << c.text;
        EXPECT_EQ(date.GetDayOfMonth(), c.calendar.m_Day) << c.text;
    }
    // Before year 0 the day of the year is negative: January, and the day runs below 0.
    const COrvDate before = COrvDate::FromHours(CGregorianDate::YEAR_ZERO_HOURS - 24 * 10);
    // Division truncates toward zero: day -10 / 365 is year 0 with a rest of -10. Code that uses
    // m_Day as an index must expect this negative value.
    EXPECT_EQ(before.GetCalendar(), (SCalendarDate{0, 0, -10}));
}
