#pragma once
// The short texts that battle messages, the bombing report and the battle
// rows of the outliner build from a battle's units, countries and targets.
// Each returns a new string and changes nothing of the game.

#include "maths/fixed_point.h"

#include <string>
#include <vector>

class CCombat;
class COrder;
class CProvince;
class CSubUnit;
class CUnitList;

// Names joined by ", ", the last one by " <AND> " instead; a full stop after
// the last when asked.
std::string JoinBattleNames(const std::vector<std::string>& names, bool fullStop);
// The names of the units' countries (a rebel unit's faction), each once.
std::string GetSideCountriesText(const CUnitList& units);
// "\n" and the counts of the units by class in the line of the first unit's
// kind; the unit list first when withUnitList. Empty for no units.
std::string GetUnitAttackInfoText(const CUnitList& units, bool withUnitList);
// One line per army or per ship and wing, at most limit lines, the last
// followed by "AND_MORE"; above 20 one joined list of names.
std::string GetUnitLinesText(const CUnitList& units, int limit);
// "\n@TAG \xA3type name" per sub-unit.
std::string GetSubUnitLinesText(const std::vector<const CSubUnit*>& subUnits);
// What a bombing mission's order strikes in the province: its buildings, the
// stockpiles and the production it cuts.
std::string GetBombingTargetsText(const COrder& order, const CProvince& province);
// The same for the mission of a bombing's attacker's first unit in the
// bombing's province; empty when the attacker has no unit.
std::string GetBombingTargetsText(const CCombat& bombing);
// "label: " and the value, coloured by whether value × signFactor is good,
// signed, two decimals and "%".
std::string FormatPercentLine(const std::string& label, CFixedPoint value, int signFactor);
