#pragma once
// The figures the technology screen shows, computed from the research rules
// of the player's country: the research load, the days a research takes,
// completion dates, progress bars, skills and the colours of difficulties
// and research speeds. Nothing here reads the screen.

#include <cstdint>
#include <functional>
#include <string>

class COrvDate;
class CTechnology;

namespace technology_figures
{
inline constexpr const char* GREEN = "\xA7G";
inline constexpr const char* YELLOW = "\xA7Y";
inline constexpr const char* RED = "\xA7R";
inline constexpr const char* WHITE = "\xA7W";
inline constexpr const char* UNKNOWN = "?";

// The colour of a difficulty (green below 3, red above 5, yellow between)
// followed by the number.
std::string FormatDifficulty(int difficulty);

// The leadership the research row stands for, in thousandths: the row's
// share of the shown total applied to the total leadership. 0 when the
// shown total is not above 0.
std::int64_t GetResearchLeadership(float researchValue, float shownTotal, std::int64_t totalLeadership);
// Green while the projects fit the research leadership (by less than one
// project too many), yellow otherwise; then the count and white.
std::string FormatProjects(int projects, std::int64_t researchLeadership);

// The days a research takes, in thousandths of a day, from its cost and
// the research speed (both thousandths), walking the years from the date's
// year, each with its factor (thousandths; 1000 no penalty): the rest of
// this year first, then whole years, until the work is done, the work no
// longer shrinks or the last year has passed. -1 when the speed or a
// factor is not above 0.
using FYearFactor = std::function<std::int64_t(int year)>;
std::int64_t EstimateResearchDays(std::int64_t cost, std::int64_t speed, int year, int dayOfYear, int lastYear,
                                  const FYearFactor& yearFactor);
// Whole days of an estimate; "?" for -1.
std::string FormatEstimate(std::int64_t thousandthsOfDays);

// The date the given days from today fall on ("1938 March 4"); "?" for -1
// days or a date beyond the calendar's range.
std::string FormatCompletionDate(const COrvDate& today, int days);

// How fast a level due in the year is researched, in thousandths: 1000 when
// it is due, less the further ahead it lies; 0 when it cannot progress.
std::int32_t GetResearchFactor(const CTechnology& technology, int level, int year);
// The queue row's background for a factor: 0 green, 1 orange, 2 red.
int GetSpeedBackground(std::int32_t factor);

// The per cent of one level reached (progress with 15 fraction bits), never
// 100 before the level completes.
int GetLevelPercent(std::int64_t progress);
// The per cent of the levels reached; 0 for a maximum below 1.
int GetLevelsPercent(int level, int maxLevel);

// The skill text of an ability (thousandths): "-" up to 0.099 and in the
// staged setup, else one decimal, green when drawn from another country.
std::string FormatSkill(std::int32_t ability, bool shared, bool staged);
// The skill bar's frame, 1 to 20; 1 in the staged setup.
int GetSkillFrame(std::int32_t ability, bool staged);

// The signed speed text of a bonus (thousandths): green with "+" above 0,
// red below, plain at 0; the per cent with trailing zeros dropped.
std::string FormatSpeed(std::int32_t bonus);
} // namespace technology_figures
