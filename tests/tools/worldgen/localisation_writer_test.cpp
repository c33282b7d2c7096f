/*
 * Checks the localisation writer in two steps: the exact text of a small table and the entries it
 * refuses, then the date table, built into a text database and asked for the month and weekday
 * keys. The second test replaces process-wide state, namely the logger and the text database
 * instance, and puts both back at its end. The logger counts into a local variable of that test,
 * so logging has to be reset before the test returns.
 */
#include "worldgen/localisation_writer.h"

#include "platform/log.h"
#include "rules/date.h"
#include "rules/date_text.h"
#include "text/localised_text.h"
#include "text/text_database.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
class CCountingLogger : public CLogger
{
public:
    explicit CCountingLogger(int* warnings) : m_Warnings(warnings) {}
    void Log(unsigned category, const std::string&, int, const std::string& text) override
    {
        // Only the opening and closing lines of the text log are expected.
        if (category == LOG_CATEGORY_TEXT_WARNINGS && text.rfind("Text-log", 0) != 0 && text.rfind("\n\n*", 0) != 0)
            ++*m_Warnings;
    }

private:
    int* m_Warnings;
};
} // namespace

TEST(LocalisationWriter, TableLayout)
{
    const std::string table = BuildLocalisationTable({{"KEY", "two\nlines"}});
    // The line break inside the text comes out as a backslash and an n, so that the entry stays on
    // one row. Twelve empty cells follow the English one, for the other languages of the header,
    // before the closing x.
    EXPECT_EQ(table, "#CODE;ENGLISH;FRENCH;GERMAN;POLISH;SPANISH;ITALIAN;SWEDISH;CZECH;HUNGARIAN;DUTCH;PORTUGESE;"
                     "RUSSIAN;FINNISH;x\n"
                     "KEY;two\\nlines;;;;;;;;;;;;;x\n");
    EXPECT_THROW(BuildLocalisationTable({{"A;B", "x"}}), std::invalid_argument);
    EXPECT_THROW(BuildLocalisationTable({{"A", "x;y"}}), std::invalid_argument);
    EXPECT_THROW(BuildLocalisationTable({{"", "x"}}), std::invalid_argument);
    EXPECT_THROW(BuildLocalisationTable({{"#A", "x"}}), std::invalid_argument);
}

TEST(LocalisationWriter, DateTableCoversEveryDateKey)
{
    int warnings = 0;
    SetLogger(new CCountingLogger(&warnings));
    CTextDatabase::SetInstance(CTextDatabase::Build(BuildDateTextTable(), CTextFormat::LANGUAGE_ENGLISH));
    // Every key once and every English text present: no duplicate or empty key.
    EXPECT_EQ(warnings, 1);  // the empty row after the last newline
    for (int month = 0; month < 12; ++month)
        for (const bool shortName : {false, true})
            EXPECT_NE(CTextDatabase::Get().FindKey(GetMonthKey(month, shortName)), nullptr) << month;
    for (int weekday = 0; weekday < 7; ++weekday)
        for (const bool shortName : {false, true})
            EXPECT_NE(CTextDatabase::Get().FindKey(GetWeekdayKey(weekday, shortName)), nullptr) << weekday;
    // The letters of the pattern pick parts of the date, and the hour, 14, does not appear in the
    // result.
    EXPECT_EQ(FormatDateText("dw , w d w mw w y", COrvDate("1936.2.1.14"), CTextFormat(1, 0, 0, 0)),
              "Sunday, 1 February 1936");

    // Other languages have their column; empty cells show the key.
    CTextDatabase::SetInstance(CTextDatabase::Build(BuildDateTextTable(), 13));
    EXPECT_EQ(GetLocalisedText("Wednesday"), "Wednesday");
    CTextDatabase::SetInstance(nullptr);
    ResetLogging();
}
