// Whether a planner may take a division from where it stands: the division
// may leave at all, enough idle divisions stay behind to hold its province,
// and how many land units stand next to it on hostile ground.
//
// Units of other countries are read only by what is saved with them: their
// AI destination is their own AI's, which runs on another thread, so a
// foreign unit counts as idle by its empty path and as heading for the
// province its path ends in.

#include "ai/ai_unit.h"
#include "ai/ai_unit_scoring.h"
#include "ai/orv_ai.h"

#include "ai/ai_strategy.h"
#include "country/country.h"
#include "map/adjacency.h"
#include "map/province.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "units/unit.h"
#include "units/unit_list.h"
#include "units/unit_owners.h"

#include <algorithm>

namespace
{
// No hostile neighbour: the province needs no defenders to be left.
constexpr int UNTHREATENED_DEFENDERS = 1000;

template <class TVisit>
void ForEachUnitIn(const CProvince& province, TVisit visit)
{
    for (const CList<CUnit*>::CNode* node = province.GetUnits().GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() != nullptr)
            visit(*node->GetValue());
}

bool IsExcludedUnit(const CUnit& unit, const std::vector<CUnit*>* exclude)
{
    return exclude != nullptr && std::find(exclude->begin(), exclude->end(), &unit) != exclude->end();
}

// The province the unit heads for: the AI's destination for its own units,
// the end of the saved path for another country's.
int GetUnitHeading(const CUnit& unit, const CCountryTag& own)
{
    if (unit.GetOwner() == own)
        return COrvAI::GetReadableAIDestination(unit);
    return unit.GetPath().empty() ? 0 : unit.GetPath().back();
}

bool IsIdleDivision(const CUnit& unit, const CCountryTag& own)
{
    return (unit.GetOwner() != own || COrvAI::GetReadableAIDestination(unit) <= 0) && unit.GetPath().empty();
}

bool HasHostileNeighbour(const CProvince& province, const CAIStrategy& strategy)
{
    bool hostile = false;
    ForEachAILandNeighbour(province, [&](const CProvince& neighbour, int) {
        hostile = hostile || strategy.IsHostile(neighbour.GetController());
    });
    return hostile;
}

// A landing in progress, a battle that holds the unit, or (with the check)
// one in which it defends.
bool IsHeldByCombat(const CUnit& unit, bool checkCombats)
{
    const CUnitOwners& owners = GetUnitOwners();
    if (!owners.IsInCombat(unit))
        return false;
    if (unit.IsAmphibiousLanding(true) && unit.GetStepProgress().GetRaw() < 1000)
        return true;
    if (!owners.CanLeaveEveryCombat(unit))
        return true;
    return checkCombats && owners.IsOnDefendingSide(unit);
}
} // namespace

int CAIUnit::CountHostileNeighbourUnits(const CUnit& unit) const
{
    const CCountry* country = GetCountry();
    if (country == nullptr || unit.GetLocation() == nullptr)
        return 0;
    int count = 0;
    ForEachAILandNeighbour(*unit.GetLocation(), [&](const CProvince& neighbour, int) {
        if (!country->GetAIStrategy().IsHostile(neighbour.GetController()))
            return;
        ForEachUnitIn(neighbour, [&count](const CUnit& there) { count += there.IsLand() ? 1 : 0; });
    });
    return count;
}

int CAIUnit::CountDefenders(const CUnit& unit, const std::vector<CUnit*>* exclude) const
{
    const CCountry* country = GetCountry();
    const CProvince* location = unit.GetLocation();
    if (country == nullptr || location == nullptr || !HasHostileNeighbour(*location, country->GetAIStrategy()))
        return UNTHREATENED_DEFENDERS;
    const CCountryTag& own = GetCountryTag();
    int count = 0;
    ForEachUnitIn(*location, [&](const CUnit& there) {
        if (&there != &unit && there.GetLevel() == LEVEL_DIVISION && IsIdleDivision(there, own) &&
            !IsExcludedUnit(there, exclude))
            ++count;
    });
    return count;
}

bool CAIUnit::CanTakeUnit(const CUnit& unit, const std::vector<CUnit*>* exclude, bool needOutnumber,
                          bool checkCombats) const
{
    if (IsMoveLocked(unit) || IsHeldByCombat(unit, checkCombats))
        return false;
    const CCountry* country = GetCountry();
    const CProvince* location = unit.GetLocation();
    if (country == nullptr || location == nullptr)
        return true;
    const CCountryTag& own = GetCountryTag();
    int enemies = 0;
    int incoming = 0;
    ForEachAILandNeighbour(*location, [&](const CProvince& neighbour, int) {
        if (!country->IsAtWarWith(neighbour.GetController(), &neighbour))
            return;
        ForEachUnitIn(neighbour, [&](const CUnit& there) {
            if (!there.IsLand())
                return;
            if (country->IsAtWarWith(there.GetOwner(), &neighbour))
                ++enemies;
            else if (country->IsWarPartnerOf(there.GetOwner()) &&
                     GetUnitHeading(there, own) == location->GetProvinceID())
                ++incoming;
        });
    });
    if (!needOutnumber && incoming <= 0)
        return true;
    const int defenders = CountDefenders(unit, exclude);
    if (incoming > 0 && defenders < 1)
        return false;
    return !(needOutnumber && defenders - enemies < 1);
}
