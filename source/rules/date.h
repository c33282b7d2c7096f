// The game date: a count of whole hours on a calendar of 365-day years with
// fixed month lengths and no leap years.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

// Year, month index (0 to 11) and day of the month (from 0) of a date.
struct SCalendarDate
{
    int m_Year = 0;
    int m_Month = 0;
    int m_Day = 0;
    constexpr bool operator==(const SCalendarDate&) const = default;
};

// Holds the hour count and does the calendar arithmetic. Hour 43,800,000 is
// 1 January of year 0 at 00:00. Every operation saturates at the ends of the
// 32-bit count rather than overflowing.
class CGregorianDate
{
public:
    static constexpr std::int32_t YEAR_ZERO_HOURS = 43800000;
    static constexpr int HOURS_PER_DAY = 24;
    static constexpr int DAYS_PER_YEAR = 365;
    static constexpr int HOURS_PER_YEAR = HOURS_PER_DAY * DAYS_PER_YEAR;
    static constexpr int MONTHS_PER_YEAR = 12;

    // "1.1.1", the date every default-constructed date starts at.
    constexpr CGregorianDate() : m_Hours(YEAR_ZERO_HOURS + HOURS_PER_YEAR) {}
    explicit constexpr CGregorianDate(std::int32_t hours) : m_Hours(hours) {}

    constexpr std::int32_t GetHours() const { return m_Hours; }
    constexpr void SetHours(std::int32_t hours) { m_Hours = hours; }

    // The one calendar computation that the clock, the updates and the
    // conditions share: the year by a double division of the days by 365.0,
    // truncated; the month by taking the month lengths off the day of the
    // year until the remainder would turn negative; the rest is the day.
    SCalendarDate GetCalendar() const;
    int GetYear() const { return GetCalendar().m_Year; }
    int GetMonthOfYear() const { return GetCalendar().m_Month; }   // 0 to 11
    int GetDayOfMonth() const { return GetCalendar().m_Day; }      // from 0
    int GetTotalDays() const;     // whole days since year 0
    int GetHour() const;          // 0 to 23

    void AddDays(int days);
    void AddHours(int hours);

    // Days from the start of the year to the start of month index m; 0 for
    // m below 0 and 365 for m of 12 or more.
    static int DaysBefore(int month);

    constexpr bool operator==(const CGregorianDate&) const = default;
    constexpr auto operator<=>(const CGregorianDate&) const = default;

protected:
    // Sets the count from a day count and an hour since year 0, saturating.
    void SetFromParts(std::int64_t days, std::int64_t hour);
    // Day of the year, from 0 (negative before year 0).
    int DayOfYear() const;

    std::int32_t m_Hours;
};

class COrvDate : public CGregorianDate
{
public:
    constexpr COrvDate() = default;
    explicit COrvDate(std::string_view text) { FromString(text); }

    static constexpr COrvDate FromHours(std::int32_t hours)
    {
        COrvDate date;
        date.m_Hours = hours;
        return date;
    }

    int GetDayOfYear() const;
    // 0 Monday to 6 Sunday; -1 for the very first day of year 0.
    int GetWeekday() const;

    void SetYear(int year);
    void SetMonth(int month);   // from 0; a day the new month lacks runs on
    void SetDayOfMonth(int day);  // from 0
    // Whole months on (or back, for a negative count); the hour and the day's
    // offset from the first of the month stay, so a day the new month lacks
    // runs on into the next (31 January plus one month is 3 March).
    void AddMonths(int months);

    // "year.month.day.hour" with month and day counted from 1.
    std::string ToString() const;
    // Reads "year.month.day.hour" (missing fields are 0) and returns the
    // total days of the new date. A month past December rolls into the
    // following years; a day or an hour past the end of its month or day
    // runs on. Never fails: the leading numbers decide.
    int FromString(std::string_view text);
    // "year_MM_DD_HH", for names of saved games.
    std::string ToFileNameText() const;
};

inline constexpr COrvDate DEFAULT_DATE = COrvDate::FromHours(43808760);        // "1.1.1"
inline constexpr COrvDate YEAR_BEFORE_ZERO_DATE = COrvDate::FromHours(43791240);  // "-1.1.1"
inline constexpr COrvDate YEAR_TWO_DATE = COrvDate::FromHours(43817520);       // "2.1.1"
inline constexpr COrvDate FAR_FUTURE_DATE = COrvDate::FromHours(131391240);    // "9999.1.1"
