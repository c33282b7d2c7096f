#pragma once
// The battle round's figures of a unit or a sub-unit as a saved list holds
// them, so that a loaded game weighs a battle by the last round's figures
// until the next round, as the running game does.

#include <vector>

class CSubUnit;
class CUnit;

// The unit's list: the amphibious attack and defence multipliers, then the
// modifiers (reason, attack, defence, the figures raw); empty for a unit at
// rest.
std::vector<int> UnitRoundFigures(const CUnit& unit);
// The sub-unit's list: its two multipliers, then its modifiers; empty for a
// sub-unit no round has set yet.
std::vector<int> SubUnitRoundFigures(const CSubUnit& subUnit);
// The multipliers follow from the modifiers, which are taken up again as the
// round added them. An entry of an unknown reason or a trailing part entry
// is left out; a list too short for its multipliers changes nothing.
void TakeUnitRoundFigures(CUnit& unit, const std::vector<int>& values);
void TakeSubUnitRoundFigures(CSubUnit& subUnit, const std::vector<int>& values);
