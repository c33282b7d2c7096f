// What units ask of a province: whether a unit may be ordered there, the
// length of its path there, whether a hostile army idles in it, and whether
// land units reach one province from another.

#include "map/province.h"

#include "country/country.h"
#include "map/adjacency.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/province_template.h"
#include "orders/path_find.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"
#include "units/unit_services.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{
// Decides whether a unit may be ordered into a province and how long its path is. CanBeReachedBy
// refuses on the unit's own state first, then sends armies through the owner area test of
// CanReachByLand, lets aircraft pass, and runs a path search for the rest. War tests look at the
// province's controller, not its owner. Nothing here changes a unit or a province.
CProvince* FindProvince(int id)
{
    CMap* map = CMap::GetInstance();
    return map != nullptr ? map->GetProvince(id) : nullptr;
}

bool IsLandInPlay(const CProvince& province)
{
    const CProvinceTemplate* definition = province.GetTemplate();
    return definition != nullptr && definition->IsLand() && definition->IsInPlay();
}

bool OwnerAtWarWith(const CUnit& unit, const CProvince& province)
{
    const CCountry* owner = unit.GetOwner().GetCountry();
    return owner != nullptr && owner->IsAtWarWith(province.GetController(), &province);
}
// A move of the land unit into the province's owner area failed its path
// search less than two calendar days ago: on the day itself and the next,
// whatever the hours.
bool IsRecentlyUnreachable(const CUnit& unit, const CProvince& province)
{
    constexpr int REFUSAL_DAYS = 2;
    const CProvince* failed = FindProvince(unit.GetUnreachableProvince());
    // The refusal covers the whole owner area of the failed target, not just that province, which
    // spares repeated searches into the same area. A failed target without a valid area refuses
    // nothing.
    if (failed == nullptr || !failed->GetOwnerArea().IsValid() || &failed->GetOwnerArea() != &province.GetOwnerArea())
        return false;
    const std::int64_t since =
        std::int64_t{GetUnitServices().GetDate().GetTotalDays()} - unit.GetUnreachableDate().GetTotalDays();
    return since < REFUSAL_DAYS;
}

// A unit held by its battles: in combat, and none of them lets it go yet.
bool IsHeldByCombat(const CUnit& unit)
{
    return unit.IsInCombat() && !GetUnitOwners().CanLeaveCombats(unit);
}

// An army fighting elsewhere may not march into enemy troops standing firm.
bool IsBlockedByEnemyArmy(const CUnit& army, const CProvince& province)
{
    if (!army.IsInCombat())
        return false;
    const CCountry* owner = army.GetOwner().GetCountry();
    if (owner == nullptr)
        return false;
    // Only armies that are not retreating block the way; other units and retreating armies do not.
    for (const CUnit* other : province.GetUnits())
        if (other->AsArmy() != nullptr && !other->IsRetreating() && owner->IsAtWarWith(other->GetOwner(), &province))
            return true;
    return false;
}
} // namespace

// The cheap tests come before the area and path searches. The flag safe matters only for units
// that are neither army nor aircraft, refuseAtWar only for armies.
bool CProvince::CanBeReachedBy(const CUnit& unit, bool safe, bool refuseAtWar) const
{
    // Has to come first: a retreating or fighting unit still counts as able to reach the province
    // it is in.
    if (unit.GetLocation() == this)
        return true;
    if (unit.IsRetreating() || IsHeldByCombat(unit) || unit.GetSubUnitCount() == 0 || !unit.CanMoveTo(*this))
        return false;
    if (unit.AsArmy() != nullptr)
    {
        if (IsBlockedByEnemyArmy(unit, *this))
            return false;
        if (refuseAtWar && OwnerAtWarWith(unit, *this))
            return false;
        if (IsRecentlyUnreachable(unit, *this))
            return false;
        // No full path search for armies: the areas answer instead. That can say yes where the
        // later move finds no path, which is what IsRecentlyUnreachable remembers.
        return unit.GetLocation() != nullptr &&
               CanReachByLand(*unit.GetLocation(), *this, refuseAtWar, unit.IsOutsideAccess(), unit.GetOwner());
    }
    if (unit.AsAir() != nullptr)
        return true;
    std::vector<int> path;
    // Only the success of the search is used; the path is dropped.
    return safe ? CPathFind::FindPath(CSafePathFind(), &unit, unit.GetLocation(), this, path)
                : CPathFind::FindPath(CPathFind(), &unit, unit.GetLocation(), this, path);
}

// Three stages: the same area answers at once; then the army needs a first step out of from,
// unless it is already outside its access; then the two areas must touch or be joined by an area
// path. The flag only goes on to HasAreaPath.
bool CanReachByLand(const CProvince& from, const CProvince& to, bool flag, bool outOfAccess, const CCountryTag& owner)
{
    COwnerArea& start = from.GetOwnerArea();
    COwnerArea& goal = to.GetOwnerArea();
    if (&start == &goal)
        return true;
    const CCountry* country = owner.GetCountry();
    bool ok = outOfAccess;
    if (from.GetTemplate() != nullptr)
        for (const SAdjacency& adjacency : from.GetTemplate()->GetAdjacencies())
        {
            const CProvince* neighbour = FindProvince(adjacency.m_Neighbour);
            if (adjacency.m_Type == ADJACENCY_IMPASSABLE || neighbour == nullptr || !IsLandInPlay(*neighbour))
                continue;
            // A direct neighbour is reachable without asking for entry rights here; CanBeReachedBy
            // has already asked CanMoveTo.
            if (neighbour == &to)
                return true;
            // The loop goes on after the first open neighbour, because a later one may be the
            // target itself.
            if (country != nullptr && country->CanEnterProvince(*neighbour, false))
                ok = true;
        }
    if (!ok)
        return false;
    if (start.IsValid() && start.IsNeighbourOf(goal))
        return true;
    return country != nullptr && country->HasAreaPath(from, to, flag);
}

// Adds up the adjacency costs from province to province, starting here. Costs are raw thousandths,
// so steps of 1500 and 2500 give 4.0. Zero means no path was found, or one without cost.
CFixedPoint CProvince::GetPathLengthTo(const CProvince& to, const CUnit& unit) const
{
    std::vector<int> path;
    if (!CPathFind::FindPath(CPathFind(), &unit, this, &to, path))
        return CFixedPoint();
    std::int64_t length = 0;
    const CProvince* step = this;
    for (const int id : path)
    {
        const CProvinceTemplate* definition = step->GetTemplate();
        // An id that is not a neighbour of the current step adds nothing, and the walk continues
        // from it.
        const int index = definition != nullptr ? definition->GetAdjacencyIndex(id) : -1;
        if (index >= 0)
            length += definition->GetAdjacencies()[static_cast<std::size_t>(index)].m_Cost;
        step = FindProvince(id);
        if (step == nullptr)
            break;
    }
    // The sum is held at the 32-bit maximum, since the cast alone would change a larger value.
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(std::min<std::int64_t>(length, std::numeric_limits<std::int32_t>::max())));
}

// Does not check that the unit stands in this province; the caller has to pick it from there.
bool CProvince::IsThreatenedBy(const CUnit& unit) const
{
    return !unit.IsInCombat() && !unit.IsRetreating() && unit.GetSubUnitCount() > 0 && OwnerAtWarWith(unit, *this);
}
