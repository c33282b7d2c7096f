// The autosave days.

#include "application/autosave_schedule.h"

#include "rules/date.h"
#include "rules/game_settings.h"

namespace
{
// Tests one date against a repeating schedule, mostly through day and month indices that count
// from 0.
constexpr int DAYS_PER_WEEK = 7;
constexpr int JULY = 6;
constexpr int FIVE_YEARS = 5;
} // namespace

bool IsAutosaveDay(const COrvDate& date, int interval, int debugSaves)
{
    const SCalendarDate calendar = date.GetCalendar();
    const bool firstOfMonth = calendar.m_Day == 0;
    // With debugSaves 3 the months 0, 3, 6 and 9 pass, and the interval is not looked at.
    if (debugSaves != 0)
        return firstOfMonth && calendar.m_Month % debugSaves == 0;
    switch (interval)
    {
    // Weeks run on the total day count, whatever the month: days 1, 8 and 15 pass.
    case CSettings::INTERVAL_WEEKLY: return (date.GetTotalDays() - 1) % DAYS_PER_WEEK == 0;
    case CSettings::INTERVAL_MONTHLY: return firstOfMonth;
    case CSettings::INTERVAL_HALFYEAR: return firstOfMonth && (calendar.m_Month == 0 || calendar.m_Month == JULY);
    case CSettings::INTERVAL_YEARLY: return firstOfMonth && calendar.m_Month == 0;
    case CSettings::INTERVAL_FIVE_YEAR: return firstOfMonth && calendar.m_Month == 0 && calendar.m_Year % FIVE_YEARS == 0;
    default: return false;
    }
}
