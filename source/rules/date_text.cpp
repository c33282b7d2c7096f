// Month and weekday names of dates and the date pattern text.

#include "rules/date_text.h"

#include "rules/date.h"
#include "text/text_format.h"

#include <cstdint>
#include <cstdlib>

namespace
{
// Turns a COrvDate into display text, either in one of two fixed layouts or by a caller's pattern.
// Names take one path in both cases: the day of the year or the weekday selects a key from the
// tables here, the key becomes a CLocalisedText, and formatting that gives the final words. The
// fixed layouts format with the current text format, the pattern with the one passed in.
const char* const MONTH_KEYS[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};
const char* const SHORT_MONTH_KEYS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const WEEKDAY_KEYS[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const char* const SHORT_WEEKDAY_KEYS[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// Compares against the cumulative month starts: day 30 stays in January, day 31 reaches
// DaysBefore(1) and gives 1, February. The bound on month + 1 stops at 11, so the result always
// fits the key tables.
int MonthFromDayOfYear(int day)
{
    int month = 0;
    while (month + 1 < CGregorianDate::MONTHS_PER_YEAR && day >= CGregorianDate::DaysBefore(month + 1))
        ++month;
    return month;
}

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

std::string ReplaceToken(const std::string& token, const COrvDate& date, const CTextFormat& format)
{
    // The whole token has to match, so "d," is copied as it stands; punctuation needs white space
    // before it in the pattern.
    auto is = [&token](const char* lower, const char* upper) { return token == lower || token == upper; };
    // The sign is dropped here; a pattern shows it through "e", where year 0 counts as "AD".
    if (is("y", "Y"))
        return std::to_string(std::llabs(static_cast<long long>(date.GetYear())));
    if (is("m", "M"))
        return std::to_string(date.GetMonthOfYear() + 1);
    if (is("mw", "MW"))
        return ToMonthText(date, false).Format(format);
    if (is("mws", "MWS"))
        return ToMonthText(date, true).Format(format);
    if (is("d", "D"))
        return std::to_string(date.GetDayOfMonth() + 1);
    if (is("dw", "DW"))
        return ToWeekdayText(date, false).Format(format);
    if (is("dws", "DWS"))
        return ToWeekdayText(date, true).Format(format);
    if (is("e", "E"))
        return date.GetYear() < 0 ? "BC" : "AD";
    if (is("h", "H"))
        return std::to_string(date.GetHour());
    if (is("p", "P"))
        return date.GetHour() < 13 ? "AM" : "PM";
    // White space in the pattern only separates tokens and is not output, hence a token for a
    // blank.
    if (is("w", "W"))
        return " ";
    return token;
}
} // namespace

const char* GetMonthKey(int month, bool shortName)
{
    if (month < 0 || month >= CGregorianDate::MONTHS_PER_YEAR)
        return nullptr;
    return shortName ? SHORT_MONTH_KEYS[month] : MONTH_KEYS[month];
}

const char* GetWeekdayKey(int weekday, bool shortName)
{
    if (weekday < 0 || weekday >= 7)
        return nullptr;
    return shortName ? SHORT_WEEKDAY_KEYS[weekday] : WEEKDAY_KEYS[weekday];
}

CLocalisedText ToMonthText(const COrvDate& date, bool shortName)
{
    return CLocalisedText(GetMonthKey(MonthFromDayOfYear(date.GetDayOfYear()), shortName));
}

CLocalisedText ToWeekdayText(const COrvDate& date, bool shortName)
{
    // Day 365 ("1.1.1") gives 364 % 7 = 0, Monday. Day 0 gives -1, for which the key is null, so
    // the empty key stands in.
    const char* key = GetWeekdayKey(date.GetWeekday(), shortName);
    return CLocalisedText(key != nullptr ? key : "");
}

std::string ToLongText(const COrvDate& date)
{
    const std::string month = ToMonthText(date, false).Format(GetCurrentTextFormat());
    std::string text = " ";
    text.append(std::to_string(date.GetHour())).append(":00, ").append(std::to_string(date.GetDayOfMonth() + 1));
    // Unlike the "y" token, the year keeps its minus sign.
    text.append(" ").append(month).append(", ").append(std::to_string(date.GetYear()));
    return text;
}

std::string ToShortText(const COrvDate& date, bool shortMonthName, bool withHour)
{
    const std::string month = ToMonthText(date, shortMonthName).Format(GetCurrentTextFormat());
    std::string text = std::to_string(date.GetYear());
    text.append(" ").append(month).append(" ").append(std::to_string(date.GetDayOfMonth() + 1));
    if (withHour)
        text.append(" ").append(std::to_string(date.GetHour())).append(":00");
    return text;
}

std::string FormatDateText(const std::string& pattern, const COrvDate& date, const CTextFormat& format)
{
    std::string text;
    std::size_t i = 0;
    while (i < pattern.size())
    {
        while (i < pattern.size() && IsWhiteSpace(pattern[i]))
            ++i;
        const std::size_t start = i;
        while (i < pattern.size() && !IsWhiteSpace(pattern[i]))
            ++i;
        // White space at the end of the pattern leaves no token. Results are appended without
        // being scanned again, so a name is never taken for a token.
        if (i > start)
            text += ReplaceToken(pattern.substr(start, i - start), date, format);
    }
    return text;
}
