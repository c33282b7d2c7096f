#pragma once
// The figures the politics screen forms from the game: the texts of the
// strategic-warfare tallies and of a law's cost, the shares of the
// popularity chart, the split of the cabinet over its two lists, the
// provinces a new puppet would receive, the exiles a liberation could
// restore and the manpower a mobilisation still needs. Free functions over
// the game's values, so that tables test them without a window.

#include "persistence/country_tag.h"

#include <cstdint>
#include <string>
#include <vector>

class CCountry;
class CGovernmentPosition;
class CLaw;
class CMinister;
class CProvince;

namespace politics
{
// "§R" below zero, "§G+" above, "§Y" at zero, then the value with two
// decimals, truncated.
std::string FormatWarfareValue(std::int64_t thousandths);

// The law's name, then " (", green when the money covers the cost, red
// otherwise, the cost with one decimal, "§W)".
std::string FormatLawCostName(const std::string& name, std::int64_t cost, std::int64_t money);

// The chart's whole-percent shares of the real ideologies (index 1 up) in
// index order: each value × 100 / the sum, negative shares as 0, halves to
// even. Empty when the sum is 1000 (one percent point) or less.
std::vector<int> PopularityShares(const std::vector<std::int64_t>& popularity);

// The last position of the first cabinet list: positions 1 to it go to the
// first list, the rest up to count - 1 to the second.
int LastPositionOfFirstList(int positionCount);

// The target's core provinces its owner and controller the player both
// hold, in the core list's order.
std::vector<const CProvince*> PuppetProvinces(const CCountry& target, const CCountryTag& player);
// The target's owned provinces controlled by a member of the player's
// faction (the player included).
int LiberatedProvinceCount(const CCountry& target, const CCountry& player);
// "VASSALPROVNUM" with the count above three provinces, else "VASSALPROV"
// and the names after a space, separated by ", ".
std::string PuppetProvinceText(const std::vector<const CProvince*>& provinces);

// A minister the country may appoint to the post: one of its possible
// ministers, of an ideology its government allows, who may hold the post.
bool IsEligibleMinister(const CCountry& country, const CMinister& minister, const CGovernmentPosition& position);
// The eligible ministers in the order of the possible ministers, the
// holder included.
std::vector<const CMinister*> EligibleMinisters(const CCountry& country, const CGovernmentPosition& position);
// Some eligible minister other than the post's holder.
bool HasOtherEligibleMinister(const CCountry& country, const CGovernmentPosition& position);

// The money of the pool the country pays from, thousandths.
std::int64_t AvailableMoney(const CCountry& country);
// The money the player's change to the law costs, thousandths.
std::int64_t LawCost(const CCountry& country, const CLaw& law);

// The manpower still needed to bring the country's reserve brigades to full
// strength, thousandths; a type of maximum strength 0 counts nothing.
std::int64_t MobilizationManpower(const CCountry& country);

// The first text of the liberation button's tooltip.
std::string LiberationTooltip(const CCountry& player);
} // namespace politics
