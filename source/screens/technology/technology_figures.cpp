// The technology screen's figures.

#include "screens/technology/technology_figures.h"

#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "maths/fixed_point.h"
#include "rules/date.h"
#include "rules/date_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr std::int64_t INT64_TOP = std::numeric_limits<std::int64_t>::max();
// Days are counted in thousandths, and a year has 365 of them with no leap day.
constexpr std::int64_t DAY = 1000;
constexpr std::int64_t YEAR = 365 * DAY;
constexpr int MAX_SKILL_FRAME = 20;

// Stops at the nearest end of the range instead of wrapping. Differing signs mean the true product
// lies below the range, equal signs above it; a zero operand cannot overflow.
std::int64_t Multiply(std::int64_t a, std::int64_t b)
{
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min() : INT64_TOP;
    return product;
}

// A sum overflows only when both operands have the same sign, so the sign of b alone tells which
// end was passed.
std::int64_t Add(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b < 0 ? std::numeric_limits<std::int64_t>::min() : INT64_TOP;
    return sum;
}

// The added half thousandth turns the floor into rounding to the nearest. As a float 2.3 lies
// slightly below 2.3 and would give 2299 without it; with it the result is 2300.
std::int64_t ToThousandthsFloor(float value)
{
    return static_cast<std::int64_t>(std::floor((static_cast<double>(value) + 0.0005) * 1000.0));
}
} // namespace

namespace technology_figures
{
std::string FormatDifficulty(int difficulty)
{
    const char* colour = difficulty < 3 ? GREEN : (difficulty > 5 ? RED : YELLOW);
    return colour + std::to_string(difficulty);
}

std::int64_t GetResearchLeadership(float researchValue, float shownTotal, std::int64_t totalLeadership)
{
    const std::int64_t shown = ToThousandthsFloor(shownTotal);
    // The second test guards the division: a total of 0.0004 is above 0 but rounds to 0
    // thousandths.
    if (!(shownTotal > 0.0f) || shown <= 0)
        return 0;
    const std::int64_t value = ToThousandthsFloor(researchValue);
    // A row of 5 in a shown total of 20 with a total leadership of 12000 gives 5000 * 12000 / 1000
    // = 60000, then 60000000 / 20000 = 3000, a quarter of the leadership.
    return Multiply(Multiply(value, totalLeadership) / 1000, 1000) / shown;
}

std::string FormatProjects(int projects, std::int64_t researchLeadership)
{
    // Three projects with a leadership of 2001 exceed it by 999 and are still green; with 2000 the
    // excess is 1000 and they turn yellow.
    const bool fits = Add(Multiply(projects, 1000), -researchLeadership) < 1000;
    return std::string(fits ? GREEN : YELLOW) + std::to_string(projects) + WHITE;
}

// A factor above 365,000,000 takes nothing off the work in a whole year:
// the walk ends there rather than run on.
std::int64_t EstimateResearchDays(std::int64_t cost, std::int64_t speed, int year, int dayOfYear, int lastYear,
                                  const FYearFactor& yearFactor)
{
    if (speed <= 0)
        return -1;
    // The work is the time needed without any penalty: a cost of 100000 at speed 2000 gives 50000,
    // or 50 days. The year's factor then stretches it.
    const std::int64_t work = Multiply(cost, 1000) / speed;
    std::int64_t factor = yearFactor(year);
    if (factor <= 0)
        return -1;
    const std::int64_t left = Multiply(365 - dayOfYear, DAY);
    const std::int64_t thisYear = Multiply(work, factor) / 1000;
    if (thisYear <= left)
        return thisYear;
    std::int64_t days = left;
    // Days turn back into work by dividing by the factor. With work 50000, factor 2000 and day
    // 300, the 65 days left do 32500 and 17500 remain. If the next year's factor is 1000, that
    // takes 17.5 days more, 82.5 in total.
    std::int64_t rest = work - Multiply(left, 1000) / factor;
    // When the last year is used up with work remaining, the days counted so far are returned, not
    // -1.
    while (rest > 0 && year < lastYear)
    {
        ++year;
        factor = yearFactor(year);
        if (factor <= 0)
            return -1;
        const std::int64_t needed = Multiply(factor, rest) / 1000;
        if (needed <= YEAR)
        {
            days = Add(days, needed);
            break;
        }
        days = Add(days, YEAR);
        const std::int64_t shrunk = rest - Multiply(YEAR, 1000) / factor;
        if (shrunk >= rest)
            break;
        rest = shrunk;
    }
    return days;
}

std::string FormatEstimate(std::int64_t thousandthsOfDays)
{
    if (thousandthsOfDays < 0)
        return UNKNOWN;
    return ThousandthsToString(SaturateToInt32(thousandthsOfDays), 0);
}

std::string FormatCompletionDate(const COrvDate& today, int days)
{
    if (days < 0)
        return UNKNOWN;
    // The hours are summed in 64 bits and compared with the 32-bit limit before the cast, so a
    // distant date becomes unknown instead of wrapping to a wrong one.
    const std::int64_t hours = std::int64_t{today.GetHours()} + std::int64_t{days} * COrvDate::HOURS_PER_DAY;
    if (hours > std::numeric_limits<std::int32_t>::max())
        return UNKNOWN;
    return ToShortText(COrvDate::FromHours(static_cast<std::int32_t>(hours)), false, false);
}

// The factor is the inverse of the penalty: 1000 gives 1000, 2000 gives 500 and 4000 gives 250. A
// penalty above 1000000 is cut to 0 by the integer division.
std::int32_t GetResearchFactor(const CTechnology& technology, int level, int year)
{
    const std::int64_t penalty = GetYearPenalty(technology, level, year).GetRaw();
    return penalty > 0 ? SaturateToInt32(1000000 / penalty) : 0;
}

// The first colour leaves a small margin: a penalty of 1010 gives a factor of 990 and still counts
// as full speed, while 1011 gives 989 and does not.
int GetSpeedBackground(std::int32_t factor)
{
    if (factor >= 990)
        return 0;
    return factor >= 1 ? 1 : 2;
}

// The division cuts off rather than rounds. With 32768 units to a level, 16384 gives 50 and 32767
// gives 99. The clamp holds negative or larger progress within 0 to 100.
int GetLevelPercent(std::int64_t progress)
{
    return static_cast<int>(std::clamp<std::int64_t>(Multiply(progress, 100) / CTechnologyStatus::ONE_LEVEL, 0, 100));
}

// Cut off twice, first to thousandths and then to per cent: 2 of 3 levels give 666 and then 66.
// The result is not clamped, so a level above the maximum gives more than 100.
int GetLevelsPercent(int level, int maxLevel)
{
    if (maxLevel < 1)
        return 0;
    return static_cast<int>(std::int64_t{level} * 1000 / maxLevel * 100 / 1000);
}

std::string FormatSkill(std::int32_t ability, bool shared, bool staged)
{
    if (ability <= 99 || staged)
        return "-";
    return std::string(shared ? GREEN : "") + ThousandthsToString(ability, 1);
}

// A skill of 500 divides to 0 but still gets frame 1, so a small skill is told apart from none,
// which gives 0. A skill of 25400 stops at frame 20.
int GetSkillFrame(std::int32_t ability, bool staged)
{
    if (staged)
        return 1;
    const int whole = ability / 1000;
    if (whole == 0 && ability > 0)
        return 1;
    return std::clamp(whole, 0, MAX_SKILL_FRAME);
}

// The plus has to be added by hand, while the minus comes with the number. A bonus of 125 becomes
// 12500 thousandths, shown as +12.5.
std::string FormatSpeed(std::int32_t bonus)
{
    const std::string colour = bonus > 0 ? std::string(GREEN) + "+" : (bonus < 0 ? RED : "");
    return colour + FixedToStringTrimmed(SaturateToInt32(std::int64_t{bonus} * 100));
}
} // namespace technology_figures
