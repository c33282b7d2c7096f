// The finders' rules: what a step costs and which steps a unit may take.

#include "orders/path_find.h"

#include "combat/combat.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "map/adjacency.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "orders/safe_army_reach.h"
#include "orders/searching_unit.h"
#include "units/unit.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace
{
// floor(2000.5) and floor(1100.5): an enemy province costs double where
// units are known to stand, else a tenth more.
constexpr std::int64_t SEEN_ENEMY_FACTOR = 2000;
constexpr std::int64_t ENEMY_FACTOR = 1100;
constexpr std::int64_t BASE_FACTOR = 3000;
constexpr int SEEN_INTEL_LEVEL = 2;

int GetPortSea(const CProvince& province)
{
    return province.GetTemplate() != nullptr ? province.GetTemplate()->GetPortSeaZone() : 0;
}

// cost x factor / 1000 within the 32-bit range of a step's cost.
std::int64_t Scale(std::int64_t cost, std::int64_t factor)
{
    const std::int64_t scaled = cost * factor / 1000;
    return std::clamp<std::int64_t>(scaled, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max());
}

bool HasBase(const CProvinceBuilding* base)
{
    return base != nullptr && base->GetCurrentSize().GetRaw() > 0;
}

// A fleet leaves land only into its port's sea and enters land only from
// the sea its port opens on; no fleet goes from land to land. Nothing when
// the step is not between land and sea.
enum class EPortStep
{
    REFUSED,
    LEAVING,
    OTHER,
};

EPortStep GetPortStep(const CProvince& current, const CProvince& neighbour)
{
    const bool fromLand = IsLandProvince(current);
    const bool toLand = IsLandProvince(neighbour);
    if (fromLand && toLand)
        return EPortStep::REFUSED;
    if (!fromLand && toLand)
        return GetPortSea(neighbour) == current.GetProvinceID() ? EPortStep::OTHER : EPortStep::REFUSED;
    if (fromLand)
        return GetPortSea(current) == neighbour.GetProvinceID() ? EPortStep::LEAVING : EPortStep::REFUSED;
    return EPortStep::OTHER;
}

// With military access through the current province's controller, an army
// does not step from it into a country that we fight and that the granter
// does not.
bool IsRefusedByAccess(const CCountry& owner, const CProvince& current, const CProvince& neighbour)
{
    const CDiplomacyStatus* relation = owner.GetRelation(current.GetController().GetIndex());
    if (relation == nullptr || !relation->HasMilitaryAccess())
        return false;
    const CCountry* granter = current.GetController().GetCountry();
    return granter != nullptr && !granter->IsEnemy(neighbour.GetController()) &&
           owner.IsEnemy(neighbour.GetController());
}

// 1000 x the whole strength of the fleets in the province at war with the
// owner.
std::int64_t GetEnemyFleetStrength(const CCountry& owner, const CProvince& province)
{
    std::int64_t sum = 0;
    for (const CUnit* other : province.GetUnits())
        if (other->AsNavy() != nullptr && owner.IsAtWarWith(other->GetOwner(), &province))
            sum += other->GetStrength().GetRaw();
    return sum / 1000 * 1000;
}

// The fleet and air rule of both safe finders.
bool IsSafeAtSeaOrInAir(const CUnit& unit, const CCountry* owner, const CProvince& neighbour)
{
    return owner == nullptr || unit.GetStrength().GetRaw() >= GetEnemyFleetStrength(*owner, neighbour);
}

bool IsSafeForArmy(const CUnit& army, const CCountry* owner, const CProvince& neighbour)
{
    if (owner == nullptr)
        return true;
    std::int64_t enemy = 0;
    for (const CUnit* other : neighbour.GetUnits())
    {
        if (other->AsNavy() != nullptr || !owner->IsEnemy(other->GetOwner()))
            continue;
        if (other->GetOwner().IsRebel() && !(neighbour.GetOwner() == army.GetOwner()))
            return false;
        enemy += other->GetStrength().GetRaw();
    }
    return army.GetStrength().GetRaw() >= enemy;
}
// The answer of the safe finders when the plain test gives it: a refusal,
// or the goal, which they never refuse; nothing when they must look further.
std::optional<bool> GetPlainAnswer(const CUnit& unit, const CProvince& goal, const CProvince& current,
                                   const CProvince& neighbour, const SAdjacency& record)
{
    static const CPathFind s_Plain;
    if (!s_Plain.CanEnter(unit, goal, current, neighbour, record))
        return false;
    if (&neighbour == &goal)
        return true;
    return std::nullopt;
}
} // namespace

std::int64_t CPathFind::GetCost(const CUnit& unit, const CProvince&, const SAdjacency& record,
                                const CProvince& neighbour) const
{
    const std::int64_t distance = record.m_Cost;
    const CCountry* owner = CSearchingUnit::GetOwner(unit);
    if (owner == nullptr || !neighbour.GetController().IsValid() || !owner->IsEnemy(neighbour.GetController()))
        return distance;
    const bool seen = neighbour.GetIntelLevel(unit.GetOwner()) >= SEEN_INTEL_LEVEL && !neighbour.GetUnits().IsEmpty();
    return Scale(distance, seen ? SEEN_ENEMY_FACTOR : ENEMY_FACTOR);
}

bool CPathFind::CanSearch(const CUnit& unit, const CProvince& start, const CProvince& goal) const
{
    if (!unit.CanEnter(goal))
        return false;
    if (unit.AsNavy() == nullptr)
        return true;
    const CMap* map = CMap::GetInstance();
    return map != nullptr && map->CanCrossBetween(start.GetProvinceID(), goal.GetProvinceID(), unit.GetOwner());
}

bool CPathFind::CanEnter(const CUnit& unit, const CProvince& goal, const CProvince& current,
                         const CProvince& neighbour, const SAdjacency& record) const
{
    if (record.m_Type == ADJACENCY_IMPASSABLE || &current == &neighbour || !IsProvinceInPlay(goal) ||
        IsCrossingBlocked(record, &unit))
        return false;
    if (unit.AsNavy() != nullptr)
    {
        const EPortStep step = GetPortStep(current, neighbour);
        if (step == EPortStep::REFUSED)
            return false;
        // A fleet that may not stay in its port may always put out to sea.
        if (step == EPortStep::LEAVING && !unit.CanEnter(current))
            return true;
    }
    if (!unit.CanEnter(neighbour))
        return false;
    if (unit.AsArmy() == nullptr || neighbour.GetController() == unit.GetOwner())
        return true;
    const CCountry* owner = CSearchingUnit::GetOwner(unit);
    if (owner == nullptr)
        return true;
    if (owner->IsEnemy(neighbour.GetController()) && !CSearchingUnit::CanEnterEnemyProvince(unit))
        return false;
    return !IsRefusedByAccess(*owner, current, neighbour);
}

bool CPathFind::IsGoal(const CUnit&, const CProvince& goal, const CProvince& province) const
{
    return &province == &goal;
}

bool CPathFind::MayReach(const CUnit& unit, const CProvince& start, const CProvince& goal) const
{
    return CanFleetEverReach(unit, start, goal) && CanFleetEnterGoalPort(unit, start, goal);
}

bool CSafePathFind::CanEnter(const CUnit& unit, const CProvince& goal, const CProvince& current,
                             const CProvince& neighbour, const SAdjacency& record) const
{
    if (const std::optional<bool> answer = GetPlainAnswer(unit, goal, current, neighbour, record))
        return *answer;
    const CCountry* owner = CSearchingUnit::GetOwner(unit);
    return unit.AsArmy() != nullptr ? IsSafeForArmy(unit, owner, neighbour)
                                    : IsSafeAtSeaOrInAir(unit, owner, neighbour);
}

bool CVerySafePathFind::CanEnter(const CUnit& unit, const CProvince& goal, const CProvince& current,
                                 const CProvince& neighbour, const SAdjacency& record) const
{
    if (const std::optional<bool> answer = GetPlainAnswer(unit, goal, current, neighbour, record))
        return *answer;
    const CCountry* owner = CSearchingUnit::GetOwner(unit);
    if (unit.AsArmy() == nullptr)
        return IsSafeAtSeaOrInAir(unit, owner, neighbour);
    // Neither enemy land nor a land battle.
    return !(owner != nullptr && owner->IsEnemy(neighbour.GetController())) &&
           !neighbour.HasBattleOfKind(CCombat::KIND_LAND);
}

bool CVerySafePathFind::MayReach(const CUnit& unit, const CProvince& start, const CProvince& goal) const
{
    return CPathFind::MayReach(unit, start, goal) && CSafeArmyReach::MayReach(unit, start, goal);
}

bool CPlannedPathFind::CanSearch(const CUnit&, const CProvince&, const CProvince&) const
{
    return true;
}

bool CPlannedPathFind::CanEnter(const CUnit& unit, const CProvince&, const CProvince& current,
                                const CProvince& neighbour, const SAdjacency& record) const
{
    if (record.m_Type == ADJACENCY_IMPASSABLE || &current == &neighbour)
        return false;
    if (unit.AsNavy() != nullptr && GetPortStep(current, neighbour) == EPortStep::REFUSED)
        return false;
    return unit.AsArmy() != nullptr ? IsLandProvince(neighbour) : unit.CanEnter(neighbour);
}

std::int64_t CSafeNavalPathFind::GetCost(const CUnit& unit, const CProvince& current, const SAdjacency& record,
                                         const CProvince& neighbour) const
{
    std::int64_t cost = CPathFind::GetCost(unit, current, record, neighbour);
    const CCountry* owner = CSearchingUnit::GetOwner(unit);
    const CMap* map = CMap::GetInstance();
    if (IsLandProvince(neighbour) || neighbour.GetTemplate() == nullptr || owner == nullptr || map == nullptr)
        return cost;
    bool counting = false;
    bool naval = false;
    bool air = false;
    for (const SAdjacency& around : neighbour.GetTemplate()->GetAdjacencies())
    {
        const CProvince* province = map->GetProvince(around.m_Neighbour);
        if (province == nullptr)
            continue;
        // The first province of an enemy's on the shore starts the count,
        // its own bases included.
        if (!counting)
            counting = owner->IsAtWarWith(province->GetController(), province);
        if (!counting)
            continue;
        if (!naval && HasBase(province->GetNavalBaseBuilding()))
        {
            naval = true;
            cost = Scale(cost, BASE_FACTOR);
        }
        if (!air && HasBase(province->GetAirBaseBuilding()))
        {
            air = true;
            cost = Scale(cost, BASE_FACTOR);
        }
        if (naval && air)
            break;
    }
    return cost;
}
