// The game date: calendar arithmetic on the hour count and its text forms.
#include "rules/date.h"
#include "maths/fixed_point.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <limits>

namespace
{

// DaysBefore for the month indices 0 to 12.
constexpr std::array<int, 13> DAYS_BEFORE_MONTH = {
    0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

// Reads one "%d" field the way scanf does: leading white space, an optional
// sign, then at least one digit. A value beyond the range of int is clamped
// to it. Returns false, leaving pos alone, when no number starts here.
bool ReadIntField(std::string_view text, std::size_t& pos, std::int32_t& value)
{
    std::size_t i = pos;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
        return false;

    // Past this bound the magnitude is clamped anyway; stopping the growth
    // there keeps the accumulator from overflowing on long digit runs.
    constexpr std::int64_t LIMIT = std::int64_t{1} << 32;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        if (magnitude < LIMIT)
            magnitude = magnitude * 10 + (text[i] - '0');
    }
    pos = i;
    value = SaturateToInt32(negative ? -magnitude : magnitude);
    return true;
}

// The form the writers give, "1936.1.1": up to four fields of one to nine
// digits, each after the first following a single dot, and nothing else.
// False, leaving fields alone, for every other text, which ReadIntField
// reads field by field.
bool ReadPlainFields(std::string_view text, std::int32_t (&fields)[4])
{
    std::int32_t read[4] = {0, 0, 0, 0};
    int field = 0;
    int digits = 0;
    std::int32_t value = 0;
    for (const char c : text)
    {
        if (c >= '0' && c <= '9')
        {
            if (++digits > 9)
                return false;
            value = value * 10 + (c - '0');
        }
        else if (c == '.' && digits != 0 && field < 3)
        {
            read[field++] = value;
            value = 0;
            digits = 0;
        }
        else
            return false;
    }
    if (digits == 0)
        return false;
    read[field] = value;
    std::copy(read, read + 4, fields);
    return true;
}

} // namespace

int CGregorianDate::DaysBefore(int month)
{
    if (month <= 0)
        return 0;
    if (month >= MONTHS_PER_YEAR)
        return DAYS_PER_YEAR;
    return DAYS_BEFORE_MONTH[static_cast<std::size_t>(month)];
}

// Divisions truncate toward zero: for year 0 and later that is rounding down,
// and before year 0 it counts the days backwards from year 0, which makes
// "-1.1.1" come out as year -1, January, day 0.
int CGregorianDate::GetTotalDays() const
{
    return static_cast<int>((std::int64_t{m_Hours} - YEAR_ZERO_HOURS) / HOURS_PER_DAY);
}

int CGregorianDate::DayOfYear() const
{
    const int days = GetTotalDays();
    return days - DAYS_PER_YEAR * (days / DAYS_PER_YEAR);
}

SCalendarDate CGregorianDate::GetCalendar() const
{
    SCalendarDate calendar;
    calendar.m_Year = static_cast<int>(static_cast<double>(GetTotalDays()) / static_cast<double>(DAYS_PER_YEAR));
    int day = DayOfYear();
    int month = 0;
    while (month + 1 < MONTHS_PER_YEAR && day >= DaysBefore(month + 1) - DaysBefore(month))
    {
        day -= DaysBefore(month + 1) - DaysBefore(month);
        ++month;
    }
    calendar.m_Month = month;
    calendar.m_Day = day;
    return calendar;
}

int CGregorianDate::GetHour() const
{
    return static_cast<int>((std::int64_t{m_Hours} - YEAR_ZERO_HOURS) % HOURS_PER_DAY);
}

void CGregorianDate::AddDays(int days)
{
    m_Hours = SaturateToInt32(std::int64_t{m_Hours} + std::int64_t{days} * HOURS_PER_DAY);
}

void CGregorianDate::AddHours(int hours)
{
    m_Hours = SaturateToInt32(std::int64_t{m_Hours} + hours);
}

void CGregorianDate::SetFromParts(std::int64_t days, std::int64_t hour)
{
    m_Hours = SaturateToInt32(YEAR_ZERO_HOURS + days * HOURS_PER_DAY + hour);
}

int COrvDate::GetDayOfYear() const
{
    return DayOfYear();
}

int COrvDate::GetWeekday() const
{
    return (GetTotalDays() - 1) % 7;
}

void COrvDate::SetYear(int year)
{
    SetFromParts(std::int64_t{DAYS_PER_YEAR} * year + DayOfYear(), GetHour());
}

void COrvDate::SetMonth(int month)
{
    std::int64_t year = GetYear();
    // A month index past December rolls into the following years, as the
    // day count would if the month table went on.
    if (month >= MONTHS_PER_YEAR)
    {
        year += month / MONTHS_PER_YEAR;
        month %= MONTHS_PER_YEAR;
    }
    SetFromParts(DAYS_PER_YEAR * year + DaysBefore(month) + GetDayOfMonth(), GetHour());
}

void COrvDate::SetDayOfMonth(int day)
{
    SetFromParts(std::int64_t{DAYS_PER_YEAR} * GetYear() + DaysBefore(GetMonthOfYear()) + day,
                 GetHour());
}

void COrvDate::AddMonths(int months)
{
    const std::int64_t total = std::int64_t{GetMonthOfYear()} + months;
    // Floor division, so that negative counts go back into earlier years.
    std::int64_t years = total / MONTHS_PER_YEAR;
    std::int64_t month = total % MONTHS_PER_YEAR;
    if (month < 0)
    {
        month += MONTHS_PER_YEAR;
        --years;
    }
    SetFromParts(DAYS_PER_YEAR * (GetYear() + years) + DaysBefore(static_cast<int>(month)) + GetDayOfMonth(),
                 GetHour());
}

int COrvDate::FromString(std::string_view text)
{
    // Fields after the first one that fails to read keep 0, as with
    // sscanf("%d.%d.%d.%d").
    std::int32_t fields[4] = {0, 0, 0, 0};
    std::size_t pos = 0;
    for (int i = ReadPlainFields(text, fields) ? 4 : 0; i < 4; ++i)
    {
        if (i > 0)
        {
            if (pos >= text.size() || text[pos] != '.')
                break;
            ++pos;
        }
        if (!ReadIntField(text, pos, fields[i]))
            break;
    }

    std::int64_t year = fields[0];
    std::int64_t month = fields[1];   // from 1; 0 and below mean January
    const std::int64_t day = fields[2];
    const std::int64_t hour = fields[3];

    // Month 13 is January of the next year; later months go on the same way
    // instead of reading past the end of the month table.
    if (month > MONTHS_PER_YEAR)
    {
        year += (month - 1) / MONTHS_PER_YEAR;
        month = (month - 1) % MONTHS_PER_YEAR + 1;
    }

    const int monthIndex = month <= 1 ? 0 : static_cast<int>(month - 1);
    SetFromParts(DAYS_PER_YEAR * year + DaysBefore(monthIndex) + day - 1, hour);
    return GetTotalDays();
}

// year.month.day.hour in plain decimals, month and day from 1. Commands
// carry their dates in this form, so it is made without the C library's
// formatting.
std::string COrvDate::ToString() const
{
    const SCalendarDate calendar = GetCalendar();
    const int fields[4] = {calendar.m_Year, calendar.m_Month + 1, calendar.m_Day + 1, GetHour()};
    char buffer[64];
    char* end = buffer;
    for (const int field : fields)
    {
        if (end != buffer)
            *end++ = '.';
        end = std::to_chars(end, buffer + sizeof buffer, field).ptr;
    }
    return std::string(buffer, end);
}

std::string COrvDate::ToFileNameText() const
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d_%02d_%02d_%02d", GetYear(), GetMonthOfYear() + 1,
                  GetDayOfMonth() + 1, GetHour());
    return buffer;
}
