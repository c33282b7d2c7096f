// The counts and sums over a list of units, the hostile strengths, the naval
// stacking penalty and the out-of-access marks.

#include "units/unit_list.h"

#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/undeclared_war.h"
#include "map/province.h"
#include "maths/fixed_point.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "rules/modifier.h"
#include "rules/modifier_key.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{
// Nearly every query is one walk through Sum: a filter picks the units, a value function supplies
// what each adds, and the 64-bit total is narrowed to an int or a CFixedPoint only at the end.
// Queries that depend on single regiments, ships or planes nest SumSubUnits inside the value
// function. Fixed-point values are added as raw thousandths, so results in whole points divide by
// 1000 after the walk. Two methods change the units themselves and are still const, because the
// list only holds pointers to them.
int SaturateCount(std::int64_t count)
{
    // Only the upper end is clamped: a total of 3,000,000,000 comes back as 2,147,483,647 instead
    // of wrapping to a negative int.
    return static_cast<int>(std::min<std::int64_t>(count, std::numeric_limits<int>::max()));
}

bool IsArmy(const CUnit& unit)
{
    return unit.IsLand();
}

// The sum of the value over the units the filter accepts, in 64 bits.
template <class TFilter, class TValue>
std::int64_t Sum(const CUnitList& list, TFilter filter, TValue value)
{
    // The accumulator is 64 bits wide even when the value function returns an int, so many units
    // cannot overflow the total; each unit's own value must still fit its return type.
    std::int64_t sum = 0;
    for (const CUnit* unit : list)
        if (filter(*unit))
            sum += value(*unit);
    return sum;
}

std::int64_t SubUnitCount(const CUnit& unit)
{
    return unit.GetSubUnitCount();
}

std::int64_t StrengthRaw(const CUnit& unit)
{
    return unit.GetStrength().GetRaw();
}

template <class TValue>
std::int64_t SumSubUnits(const CUnit& unit, TValue value)
{
    std::int64_t sum = 0;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
        sum += value(*subUnit);
    return sum;
}

// The question goes to the unit's owner and includes the unit's province, so the answer can differ
// between two units of one country. A unit whose owner has no country object counts as not at war.
bool AtWarWhereItStands(const CUnit& unit, const CCountryTag& tag)
{
    const CCountry* owner = unit.GetOwner().GetCountry();
    return owner != nullptr && owner->IsAtWarWith(tag, unit.GetLocation());
}

} // namespace

int CUnitList::GetTotalAmountOfDivisions() const
{
    // Armies with 0, 1 and 4 sub-units give one division here, but three armies and five regiments
    // in the two counts below.
    return SaturateCount(Sum(*this, [](const CUnit& u) { return IsArmy(u) && u.GetSubUnitCount() > 1; },
                             [](const CUnit&) { return 1; }));
}

int CUnitList::GetTotalAmountOfArmies() const
{
    return SaturateCount(Sum(*this, IsArmy, [](const CUnit&) { return 1; }));
}

int CUnitList::GetTotalNumOfRegiments() const
{
    return SaturateCount(Sum(*this, IsArmy, SubUnitCount));
}

// Every sub-unit of a naval unit counts here, without the IsShip test that the war ship and
// transport counts apply.
int CUnitList::GetTotalNumOfShips() const
{
    return SaturateCount(Sum(*this, [](const CUnit& u) { return u.IsNaval(); }, SubUnitCount));
}

int CUnitList::GetTotalNumOfPlanes() const
{
    return SaturateCount(Sum(*this, [](const CUnit& u) { return u.IsAir(); }, SubUnitCount));
}

int CUnitList::GetTotalNumOfWarShips() const
{
    return SaturateCount(Sum(*this, [](const CUnit& u) { return u.IsNaval(); }, [](const CUnit& u) {
        // A war ship is simply a ship whose type is no transport, so this count and the transport
        // count never share a ship and together cover every ship in the fleets.
        return SumSubUnits(u, [](const CSubUnit& s) { return s.IsShip() && !s.GetType().IsTransport() ? 1 : 0; });
    }));
}

int CUnitList::GetTotalNumOfTransports() const
{
    return SaturateCount(Sum(*this, [](const CUnit& u) { return u.IsNaval(); }, [](const CUnit& u) {
        return SumSubUnits(u, [](const CSubUnit& s) { return s.IsShip() && s.GetType().IsTransport() ? 1 : 0; });
    }));
}

int CUnitList::GetCount(const CSubUnitDefinition& type) const
{
    const int index = type.GetIndex();
    // No filter on the kind of unit: land, naval and air units are all searched, and the index
    // alone decides.
    return SaturateCount(Sum(*this, [](const CUnit&) { return true; }, [index](const CUnit& u) {
        return SumSubUnits(u, [index](const CSubUnit& s) { return s.GetType().GetIndex() == index ? 1 : 0; });
    }));
}

CFixedPoint CUnitList::GetTotalStrength() const
{
    return SaturatedRaw(Sum(*this, [](const CUnit&) { return true; }, StrengthRaw));
}

int CUnitList::GetTotalNumOfSubUnits() const
{
    return SaturateCount(Sum(*this, [](const CUnit&) { return true; }, SubUnitCount));
}

int CUnitList::CountAllSubUnits() const
{
    // A fleet's sub-units are taken out at once, never only marked, so both
    // counts agree.
    return GetTotalNumOfSubUnits();
}

int CUnitList::GetTotalTransportWeight() const
{
    return SaturateCount(Sum(*this, [](const CUnit&) { return true; }, [](const CUnit& u) { return u.GetTransportWeight(); }));
}

int CUnitList::GetTotalTransportCapability() const
{
    return SaturateCount(
        Sum(*this, [](const CUnit&) { return true; }, [](const CUnit& u) { return u.GetTransportCapability(); }));
}

CFixedPoint CUnitList::GetTotalLandStrength() const
{
    return SaturatedRaw(Sum(*this, IsArmy, StrengthRaw));
}

namespace
{
// Adds up everything under the unit but not the unit itself, which the caller adds. A child that
// is no army contributes 0, yet its own children are still visited; the recursion ends at units
// without children.
std::int64_t LandStrengthBelow(const CUnit& unit)
{
    std::int64_t sum = 0;
    for (const CUnit* child : unit.GetChildren())
        sum += (IsArmy(*child) ? StrengthRaw(*child) : 0) + LandStrengthBelow(*child);
    return sum;
}
} // namespace

CFixedPoint CUnitList::GetLandStrengthInHierarchy() const
{
    // A unit listed together with one of its ancestors is counted twice, once for itself and once
    // below the ancestor. To count each army once, the list must hold only the tops of separate
    // hierarchies.
    return SaturatedRaw(Sum(*this, [](const CUnit&) { return true; },
                        [](const CUnit& u) { return (IsArmy(u) ? StrengthRaw(u) : 0) + LandStrengthBelow(u); }));
}

CFixedPoint CUnitList::GetTypeAmount(const CSubUnitDefinition& type) const
{
    const int index = type.GetIndex();
    return SaturatedRaw(Sum(*this, [](const CUnit&) { return true; }, [index](const CUnit& u) {
        const bool fleet = u.IsNaval();
        return SumSubUnits(u, [index, fleet](const CSubUnit& s) -> std::int64_t {
            if (s.GetType().GetIndex() != index)
                return 0;
            // A ship at half strength still adds 1.000, while a regiment at half strength adds
            // 0.500. Both are raw thousandths, so mixed lists add up in one scale.
            return fleet ? CFixedPoint::ONE : s.GetStrength().GetRaw();
        });
    }));
}

CFixedPoint CUnitList::GetPendingLossesOfType(const CSubUnitDefinition& type) const
{
    const int index = type.GetIndex();
    return SaturatedRaw(Sum(*this, [](const CUnit&) { return true; }, [index](const CUnit& u) {
        // The return type is spelled out because the branches return an int 0 and a 64-bit
        // product, which a lambda could not deduce as one type.
        return SumSubUnits(u, [index](const CSubUnit& s) -> std::int64_t {
            if (s.GetType().GetIndex() != index)
                return 0;
            // Widened before multiplying so that the product of two raw values cannot overflow an
            // int. A loss of 0.250 at a scale of 1.500 gives 250 * 1500 / 1000 = 375, or 0.375;
            // the fraction is cut off per sub-unit, before the sum.
            return std::int64_t{s.GetPendingStrengthLoss().GetRaw()} * s.GetLossScale().GetRaw() / CFixedPoint::ONE;
        });
    }));
}

CFixedPoint CUnitList::GetAverageOrganisation() const
{
    const std::int64_t count = Sum(*this, [](const CUnit&) { return true; }, SubUnitCount);
    // Guards the division below; a list of units that have no sub-units ends here just as an empty
    // list does.
    if (count == 0)
        return CFixedPoint();
    const std::int64_t sum = Sum(*this, [](const CUnit&) { return true; }, [](const CUnit& u) {
        // Three sub-units at 0.800 and one at 0.400 give (2400 + 400) / 4 = 700, or 0.700, where a
        // plain mean of the two units would give 0.600.
        return std::int64_t{u.GetAverageOrganisation().GetRaw()} * u.GetSubUnitCount();
    });
    return SaturatedRaw(sum / count);
}

CFixedPoint CUnitList::GetAverageMaxSpeed() const
{
    // Shared by both walks below, so that the speeds summed and the sub-units counted come from
    // the same units.
    const auto moving = [](const CUnit& u) { return u.GetDisengage() <= 0; };
    const std::int64_t count = Sum(*this, moving, SubUnitCount);
    if (count == 0)
        return CFixedPoint();
    const std::int64_t sum = Sum(*this, moving, [](const CUnit& u) {
        return SumSubUnits(u, [](const CSubUnit& s) { return s.GetType().GetStatistic(STAT_MAXIMUM_SPEED).GetRaw(); });
    });
    // The two factors of 1000 cancel out, leaving a mean per sub-unit that is cut off, not
    // rounded: 4.000, 5.000 and 5.000 give 14000 / 3 = 4666, or 4.666.
    return SaturatedRaw(sum * 1000 / (count * 1000));
}

CFixedPoint CUnitList::GetTotalCombatWidth() const
{
    return SaturatedRaw(Sum(*this, [](const CUnit&) { return true; }, [](const CUnit& u) { return u.GetCombatWidth().GetRaw(); }));
}

CFixedPoint CUnitList::GetFriendlyAirAttack(const CCountryTag& tag) const
{
    return SaturatedRaw(Sum(*this,
                        [&tag](const CUnit& u) {
                            const CCountry* owner = u.GetOwner().GetCountry();
                            return owner != nullptr && owner->IsFriend(tag, true);
                        },
                        [](const CUnit& u) {
                            // Adds the statistic of the type without scaling it by strength, so a
                            // damaged sub-unit counts as much as a full one.
                            return SumSubUnits(u, [](const CSubUnit& s) {
                                return s.GetType().GetStatistic(STAT_AIR_ATTACK).GetRaw();
                            });
                        }));
}

int CUnitList::CountHostileRegiments(const CCountryTag& tag) const
{
    return SaturateCount(
        Sum(*this, [&tag](const CUnit& u) { return IsArmy(u) && AtWarWhereItStands(u, tag); }, SubUnitCount));
}

int CUnitList::GetHostileLandStrength(const CCountryTag& tag) const
{
    // Divides once, after the sum: three armies of 0.600 give 1800 / 1000 = 1, where dividing each
    // first would give 0.
    return SaturateCount(
        Sum(*this, [&tag](const CUnit& u) { return IsArmy(u) && AtWarWhereItStands(u, tag); }, StrengthRaw) / 1000);
}

int CUnitList::GetHostileNavalStrength(const CCountryTag& tag) const
{
    return SaturateCount(
        Sum(*this, [&tag](const CUnit& u) { return u.IsNaval() && AtWarWhereItStands(u, tag); }, StrengthRaw) / 1000);
}

// The tag serves only the rebel test and the index does everything else, so both must name the
// same country.
int CUnitList::GetHostileAirStrength(const CCountryTag& tag, int countryIndex) const
{
    const auto hostile = [&tag, countryIndex](const CUnit& u) {
        // The country's own planes drop out before the rebel test; otherwise rebels would count
        // their own air units as hostile.
        if (!u.IsAir() || u.GetOwner().GetIndex() == countryIndex)
            return false;
        // Rebels on either side are hostile at once, without a relation being looked up.
        if (tag.IsRebel() || u.GetOwner().IsRebel())
            return true;
        const CCountry* owner = u.GetOwner().GetCountry();
        const CDiplomacyStatus* status = owner != nullptr ? owner->GetRelation(countryIndex) : nullptr;
        if (status == nullptr)
            return false;
        // A declared war makes the unit hostile wherever it is, even without a location; an
        // undeclared war does so only in the provinces it covers.
        return status->HasWar() || (u.GetLocation() != nullptr && status->GetUndeclaredWar() != nullptr &&
                                    status->GetUndeclaredWar()->CoversProvince(*u.GetLocation()));
    };
    return SaturateCount(Sum(*this, hostile, StrengthRaw) / 1000);
}

CFixedPoint CUnitList::GetNavalStackPenalty() const
{
    const std::int64_t hull = Sum(*this, [](const CUnit&) { return true; }, [](const CUnit& u) {
        return SumSubUnits(u, [](const CSubUnit& s) { return s.GetType().GetStatistic(STAT_HULL).GetRaw(); });
    });
    // Hull up to the limit costs nothing. With a limit of 10.000, a multiplier of 0.050 and a
    // total hull of 14.000, the excess is 4000 and the penalty 4000 * 50 / 1000 = 200, or 0.200,
    // unless the maximum is lower.
    const std::int64_t over = std::max<std::int64_t>(hull - MilitaryDefine(EMilitaryDefine::NAVAL_STACK_POS_HULL_LIMIT).GetRaw(), 0);
    const std::int64_t penalty = over * MilitaryDefine(EMilitaryDefine::NAVAL_STACK_POS_PENALTY_HULL_MULT).GetRaw() / 1000;
    return SaturatedRaw(std::min<std::int64_t>(penalty, MilitaryDefine(EMilitaryDefine::NAVAL_STACK_POS_PENALTY_MAX).GetRaw()));
}

void CUnitList::MarkUnitsOutsideAccess() const
{
    for (CUnit* unit : *this)
    {
        const CCountry* owner = unit->GetOwner().GetCountry();
        const CProvince* location = unit->GetLocation();
        // Units whose owner may enter are skipped, not cleared, so regained access does not remove
        // a mark here.
        if (owner == nullptr || location == nullptr || owner->CanEnterProvince(*location, false))
            continue;
        unit->SetOutsideAccess(!unit->GetOwner().IsRebel());
    }
}

bool CUnitList::CanEngageAll(const CUnit* unit, bool airMode) const
{
    // The loop below would answer true for an empty list, so that case is refused first.
    if (unit == nullptr || IsEmpty())
        return false;
    // Each listed unit is asked whether it can engage the given one, not the reverse. One unit
    // without a location fails the whole list.
    for (const CUnit* listed : *this)
        if (listed->GetLocation() == nullptr || !listed->CanEngage(*unit, airMode, *listed->GetLocation()))
            return false;
    return true;
}

void CUnitList::RemoveDestroyedSubUnits(bool navalOnly) const
{
    for (CUnit* unit : *this)
    {
        // Must come before UnloadExcess, which weighs the cargo against the capability of the
        // ships that are left. If 20 of 30 points of capability sink, armies weighing 25 have to
        // shrink to 10.
        unit->RemoveDestroyedSubUnits(navalOnly);
        if (CNavy* navy = unit->AsNavy())
            navy->UnloadExcess();
    }
}
