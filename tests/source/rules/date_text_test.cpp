/*
 * Turns dates into readable text, either from a pattern of blank-separated tokens or in fixed long
 * and short layouts. Month and weekday numbers become English keys, which are looked up in a
 * global text database that the fixture fills from a small table before each test and removes
 * afterwards. Keys the table lacks come out unchanged, so some expected names below are plain
 * keys.
 */
#include "rules/date_text.h"

#include "platform/log.h"
#include "rules/date.h"
#include "text/text_database.h"
#include "text/text_format.h"

#include <gtest/gtest.h>

namespace
{
const CTextFormat ENGLISH(CTextFormat::LANGUAGE_ENGLISH, 0, 0, 0);
// The 3 is the same number that Use(3) passes to pick the German column; the test for German names
// sets both.
const CTextFormat GERMAN(3, 0, 0, 0);

// English in column 1, German in column 3 for a few names.
const char* const TABLE = "January;January;;Januar\n"
                          "February;February;;Februar\n"
                          "Feb;Feb;;Feb.\n"
                          "May;May;;Mai\n"
                          "Sunday;Sunday;;Sonntag\n"
                          "Sun;Sun;;So\n";

class DateTextTest : public ::testing::Test
{
protected:
    void SetUp() override { Use(1); }
    void TearDown() override
    {
        // The database is global, so it is taken out here to keep this table from reaching the
        // next test.
        CTextDatabase::SetInstance(nullptr);
        ResetLogging();
    }
    static void Use(int language) { CTextDatabase::SetInstance(CTextDatabase::Build(TABLE, language)); }

    // 1 February 1936, 14:00 (a Sunday by the calendar's weekday count).
    const COrvDate m_Date{"1936.2.1.14"};
};
} // namespace

TEST_F(DateTextTest, PatternTokens)
{
    // Blanks only separate tokens and are dropped, so a space in the output needs the token w. A
    // token that is not recognised is copied as it stands, which is why "d.m.y" stays whole.
    // Tokens work in all lower or all upper case but not mixed, and a carriage return does not
    // separate.
    const struct
    {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"h :00 w d , w mw w y", "14:00 1, February 1936"},
        {"d.m.y", "d.m.y"},
        {"d . m . y", "1.2.1936"},
        {"  D\t.\nM   . Y  ", "1.2.1936"},
        {"d w m\ry", "1 m\ry"},
        {"MW w MWS w DW w DWS", "February Feb Sunday Sun"},
        {"Mw dW mW", "MwdWmW"},
        {"e E p P", "ADADPMPM"},
        {"", ""},
        {"   ", ""},
        {"w", " "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateText(c.pattern, m_Date, ENGLISH), c.expected) << c.pattern;
}

TEST_F(DateTextTest, HoursEraAndYears)
{
    // Hour 12 still counts as AM and PM begins at 13, while h prints the 24-hour value. Year 0 is
    // AD; a negative year is BC and prints without its sign.
    const struct
    {
        const char* date;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"1936.2.1.12", "p", "AM"},
        {"1936.2.1.13", "p", "PM"},
        {"1936.2.1.0", "h", "0"},
        {"1936.2.1.0", "p", "AM"},
        {"0.1.1", "e", "AD"},
        {"1.1.1", "e", "AD"},
        {"-5.1.1", "e", "BC"},
        {"-5.1.1", "y", "5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateText(c.pattern, COrvDate(c.date), ENGLISH), c.expected) << c.date << " " << c.pattern;
}

TEST_F(DateTextTest, NamesAreRenderedForTheFormat)
{
    Use(3);
    EXPECT_EQ(FormatDateText("d . w mw w y", m_Date, GERMAN), "1. Februar 1936");
    EXPECT_EQ(FormatDateText("dws , w mws", m_Date, GERMAN), "So, Feb.");
    // Keys the tables lack render as themselves.
    EXPECT_EQ(FormatDateText("mw", COrvDate("1936.3.1"), GERMAN), "March");
}

TEST_F(DateTextTest, MonthAndWeekdayTexts)
{
    // The flag selects the short name. May is spelled the same in both forms, so one table row
    // serves both.
    EXPECT_EQ(ToMonthText(COrvDate("1936.5.10"), true).Format(ENGLISH), "May");
    EXPECT_EQ(ToMonthText(COrvDate("1936.5.10"), false).Format(ENGLISH), "May");
    EXPECT_EQ(ToMonthText(COrvDate("1936.12.31"), true).Format(ENGLISH), "Dec");
    EXPECT_EQ(ToMonthText(COrvDate("1936.1.31"), false).Format(ENGLISH), "January");
    // Days before year 0 count backwards and stay in January.
    EXPECT_EQ(ToMonthText(COrvDate::FromHours(CGregorianDate::YEAR_ZERO_HOURS - 24 * 40), false).Format(ENGLISH),
              "January");

    EXPECT_EQ(ToWeekdayText(m_Date, false).Format(ENGLISH), "Sunday");
    EXPECT_EQ(ToWeekdayText(m_Date, true).Format(ENGLISH), "Sun");
    // The first day of year 0 has no weekday: the empty key.
    const COrvDate first = COrvDate::FromHours(CGregorianDate::YEAR_ZERO_HOURS);
    ASSERT_LT(first.GetWeekday(), 0);
    EXPECT_EQ(ToWeekdayText(first, false).Format(ENGLISH), "");

    const char* const weekdays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    const char* const shortWeekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    // Weekday numbers start at Monday = 0, the same order GetWeekday uses.
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_STREQ(GetWeekdayKey(i, false), weekdays[i]);
        EXPECT_STREQ(GetWeekdayKey(i, true), shortWeekdays[i]);
    }
    EXPECT_STREQ(GetMonthKey(4, true), "May");
    EXPECT_STREQ(GetMonthKey(8, true), "Sep");
    EXPECT_STREQ(GetMonthKey(11, false), "December");
    // Numbers past the end or below 0 give a null key, so callers have to check before using the
    // result as text.
    EXPECT_EQ(GetMonthKey(12, false), nullptr);
    EXPECT_EQ(GetMonthKey(-1, true), nullptr);
    EXPECT_EQ(GetWeekdayKey(7, true), nullptr);
}

TEST_F(DateTextTest, LongAndShortTexts)
{
    // The long text begins with a space, which is part of the expected result.
    EXPECT_EQ(ToLongText(m_Date), " 14:00, 1 February, 1936");
    // The first flag shortens the month name and the second adds the hour.
    EXPECT_EQ(ToShortText(m_Date, false, true), "1936 February 1 14:00");
    EXPECT_EQ(ToShortText(m_Date, true, false), "1936 Feb 1");
}
