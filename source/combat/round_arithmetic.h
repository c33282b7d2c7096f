#pragma once
// The small look-ups every battle round repeats: defines, statistics, chain
// bonuses, technology values, the commanding country, draws, the friendly
// radar cover of a battle province, and the modifiers several kinds of
// battle share.
// Used by the combat folder's round files only.

#include "institutions/tech_statistics.h"
#include "rules/defines.h"
#include "units/subunit_definition.h"

#include <cstdint>

class CCountry;
class CCountryTag;
class CLeader;
class CProvince;
class CSubUnit;
class CUnit;

namespace combat_arithmetic
{
// Percentages of the defines as thousandths: × 0.010.
inline constexpr std::int64_t PERCENT_OF = 10;
// The cap of the chance to avoid a hit at no defence, in thousandths.
inline constexpr std::int64_t EVASION_CAP = 99000;
// The percent chance of a heavy hit on a bombed target.
inline constexpr std::int64_t HEAVY_HIT_CHANCE = 10;

std::int64_t Military(EMilitaryDefine define);
std::int64_t Stat(const CSubUnit& subUnit, EUnitStatistic statistic);
std::int64_t Chain(const CUnit& unit, int kind);
std::int64_t Tech(const CCountry* country, ETechValue value);
// The country's cumulative modifier of the key; no country has none.
std::int64_t CountryModifier(const CCountry* country, int key);
// The country whose rules the unit fights by: its expeditionary owner, else its owner.
const CCountryTag& CommandingTag(const CUnit& unit);
// The game's next draw as a remainder by n (at least 1).
std::int64_t Draw(std::int64_t n);
bool IsFriendOf(const CProvince& province, const CCountryTag& tag);
// The best radar level of the province and its neighbours whose controllers
// count the country as a friend.
std::int64_t RadarLevel(const CProvince* province, const CCountryTag& country);
// The night modifier before its sign test: the base penalty, the sub-unit's
// night adjuster for its side and the unit's chain bonus.
std::int64_t NightModifier(const CSubUnit& subUnit, bool attacker, const CUnit& unit);
std::int64_t LeaderBonus(const CLeader& leader);
// The penalties of a fleet's or wing's unit (positive thousandths): for its
// supply ratio below 1.000, softened or sharpened by its chain's trait, and
// for its country's dissent.
std::int64_t SupplyLackPenalty(const CUnit& unit, std::int64_t supply);
std::int64_t DissentPenalty(std::int64_t dissent);
// The bonus of a radar level for the country's radar technology.
std::int64_t RadarBonus(const CCountry* country, std::int64_t radar);
} // namespace combat_arithmetic
