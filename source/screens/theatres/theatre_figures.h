#pragma once
// What the theatre screen computes from the game before it shows it: the
// text of a list of sub-unit counts, the three-step band of a plan's odds
// and the words for them, the province that stands for a front, the picture
// a front shows, and needs lowered by the units already in production for
// a headquarters. Read only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CCountry;
class CID;
class CProvince;

namespace theatres
{
// The odds above these thousandths are good, and above the second average.
inline constexpr std::int32_t GOOD_ODDS = 750;
inline constexpr std::int32_t AVERAGE_ODDS = 500;

// Per type in database order with a count above 0: the count, a space, the
// inline-icon mark and the type's name; joined by ", ". Empty without one.
std::string GetForceListText(const std::vector<int>& counts);
bool HasPositiveCount(const std::vector<int>& counts);
// 1 above GOOD_ODDS, 2 above AVERAGE_ODDS, 3 otherwise.
int GetOddsBand(std::int32_t odds);
// "ODDS_ATTACK_" for the attacking stances, "ODDS_DEFEND_" for the others
// in range, then "GOOD", "AVERAGE" or "BAD"; a stance out of range gives
// "ODDS_" and the band's word.
std::string GetOddsKey(int stance, std::int32_t odds);
// The front province of the highest score above 0, a later one only when
// strictly higher: 4 x its closeness to the middle (1 there, falling to 0
// at the ends) + its value / 1000. -1 for none or fewer than 2 provinces.
int ChooseFrontProvince(const std::vector<std::int64_t>& values);
// The level of the province's building of the weighing type times the
// type's cost in thousandths, 0 without such a building.
std::int64_t GetProvinceWeightValue(const CProvince& province);
inline constexpr int WEIGHING_BUILDING_INDEX = 12;
// The first sprite name that exists of: the province's id, each of its
// regions, the other side's tag when the province lies on the continent of
// that country's acting capital, and the province's continent. Empty for none.
std::string ChooseFrontPicture(const CProvince& province, const CCountry* otherSide,
                               const std::function<bool(const std::string&)>& exists);
// Lowers the needs by the sub-units of every unit construction of the
// country whose units go to the target, times the construction's amount.
void LowerByConstructions(std::vector<int>& needs, const CCountry& country, const CID& target);
} // namespace theatres
