#pragma once
// What the unit panel's rows read of a unit and its chain of command: the
// counter size, the strength below it, its automation by this machine's AI,
// its order and objective lines, the aggression status and the figures of
// the power bars and battle progress. Read only; the selection helper asks
// the shell.

#include <cstdint>
#include <string>
#include <vector>

class CAIUnit;
class CCombat;
class CInGameIdler;
class CUnit;

namespace unit_rows
{
// By level: theatre 5, army group 4, army 3, corps 2, a division 1 with more
// than one sub-unit and 0 otherwise, a fleet 1, an air unit 0.
int GetCounterSize(const CUnit& unit);
// The strength of the sub-units of every land unit below the unit, at every
// depth, in thousandths of men.
std::int64_t SumLandStrengthBelow(const CUnit& unit);
// The unit's own automation agent of this machine's AI; null for none.
CAIUnit* GetOwnAgent(const CUnit& unit);
// The unit or a headquarters above it holds an automation agent.
bool IsAutomated(const CUnit& unit);
// A headquarters above the unit (not the unit itself) holds one.
bool IsParentAutomated(const CUnit& unit);
// The highest unit of the chain that holds an agent; null for none.
CUnit* FindHighestAutomated(CUnit& unit);
// The unit's order line.
std::string GetOrdersText(const CUnit& unit);
// The names of the provinces the unit's plan aims at, joined by ", ".
std::string GetTargetProvincesList(const CUnit& unit);
// The first objective's name, with the count of the others.
std::string GetTargetProvincesText(const CUnit& unit);
// The name kept to 30 characters: a longer one keeps 27 and "...".
std::string ShortenName(const std::string& name);
// The status key of an effective aggression in thousandths.
const char* GetAggressionStatusKey(std::int32_t aggression);
// The two power bars: the larger power becomes 100, both truncated; both
// unscaled below 100 thousandths.
void ScalePowers(std::int64_t ours, std::int64_t theirs, int& ourBar, int& theirBar);
// A battle's progress in thousandths as a percentage from 0 to 100.
int GetProgressPercentage(std::int32_t progress);
// The battles the unit fights in: its list, then the battle it attacks from.
std::vector<CCombat*> GetUnitBattles(const CUnit& unit);
// The battle is still the unit's and both its sides are still at war.
bool IsBattleCurrent(const CUnit& unit, const CCombat* battle);
// Adds to the selection every child of the unit's arm (land or not) that is
// not selected, and the same below each of them.
void SelectAllChildren(CInGameIdler& shell, const CUnit& unit);
} // namespace unit_rows
