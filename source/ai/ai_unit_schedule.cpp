// The military agents' hour slots.

#include "ai/ai_unit_schedule.h"

namespace
{
// Splits the hours since the origin into an hour of the day and a day of a fixed 365-day year,
// then spaces four slots: country 20 gets 20, 23, 2 and 5.
constexpr std::int64_t TICK_HOUR_ORIGIN = 43800000;
constexpr int DAYS_PER_YEAR = 365;
} // namespace

CAIUnitSchedule::CAIUnitSchedule(std::int64_t dateHours, int countryIndex)
{
    const std::int64_t hours = dateHours - TICK_HOUR_ORIGIN;
    m_Hour = static_cast<int>(hours % 24);
    const std::int64_t day = hours / 24;
    m_DayOfYear = static_cast<int>(day - DAYS_PER_YEAR * (day / DAYS_PER_YEAR));
    m_Own = countryIndex % 24;
    m_Organisation = (countryIndex + 3) % 24;
    m_Daily = (countryIndex + 6) % 24;
    m_Area = (countryIndex + 9) % 24;
}
