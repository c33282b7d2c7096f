#pragma once
// The hours of the day on which a country's military agents work. With i the
// country index, the slots are i, i + 3, i + 6 and i + 9 (mod 24) of the
// tick's day, which counts from the date's hour 43,800,000.

#include <cstdint>

class CAIUnitSchedule
{
public:
    CAIUnitSchedule(std::int64_t dateHours, int countryIndex);

    int GetHour() const { return m_Hour; }
    // The day of the tick's year, 0 to 364.
    int GetDayOfYear() const { return m_DayOfYear; }
    int GetOwnSlot() const { return m_Own; }
    int GetOrganisationSlot() const { return m_Organisation; }
    int GetDailySlot() const { return m_Daily; }
    int GetAreaSlot() const { return m_Area; }

    // Hour 1 of every seventh day: the weekly theatre plan.
    bool IsWeeklyTheatreHour() const { return m_Hour == 1 && m_DayOfYear % 7 == 0; }
    bool IsOwnHour() const { return m_Hour == m_Own; }
    // The own hour of every ninth day: the full command-level check.
    bool IsFullCheck() const { return m_Hour == m_Own && m_DayOfYear % 9 == 0; }
    bool IsOrganisationHour() const { return m_Hour == m_Organisation; }
    bool IsDailyHour() const { return m_Hour == m_Daily; }
    bool IsAreaHour() const { return m_Hour == m_Area; }

private:
    int m_Hour;
    int m_DayOfYear;
    int m_Own;
    int m_Organisation;
    int m_Daily;
    int m_Area;
};
