// The null order's way home for air units, and the land orders: move,
// support attack and strategic redeployment. The orders run in the serial
// hourly step of their unit, on the main thread; an order that ends answers
// false and never replaces itself, so the unit installs the null order.

#include "orders/land_orders.h"

#include "combat/combat.h"
#include "country/country.h"
#include "map/area_group.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_template.h"
#include "orders/path_find.h"
#include "orders/prepared_search.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "units/unit_services.h"

#include <algorithm>

namespace
{
// The battle kind of a land battle.

// Searches with the finder from the unit's location to the target and gives
// the unit the path found, replacing its own; false when none was found. A
// search made ahead for the command that set the order answers where it holds.
bool PlanPath(CUnit& unit, const CProvince* target, CPreparedSearch::EFinder finder)
{
    const CProvince* start = unit.GetLocation();
    std::vector<int> path;
    if (start == nullptr || target == nullptr ||
        !CPreparedSearch::FindPath(CPreparedSearchOffer::GetCurrent(), finder, unit, *start, *target, path))
        return false;
    // The path is replaced only after a successful search, so a failure leaves the unit on its
    // previous course.
    unit.SetPath(path, true);
    return true;
}

std::string StatusText(const char* key, const char* parameter, const CProvince* target)
{
    // A missing target still fills the parameter, with an empty name, so callers need not test for
    // one.
    CLocalisedText text(key);
    text.SetParameter(parameter, target != nullptr ? target->GetName() : std::string());
    return text.Format(GetCurrentTextFormat());
}

bool IsOwnerAtWarWith(const CUnit& unit, const CProvince& province)
{
    // A unit whose owner has no country is at war with nobody.
    const CCountry* owner = unit.GetOwner().GetCountry();
    return owner != nullptr && owner->IsAtWarWith(province.GetController(), &province);
}

bool HasProvinces(const COwnerArea& area)
{
    return area.IsValid() && !area.IsEmpty();
}
} // namespace

bool CNullOrder::Execute()
{
    CUnit* unit = GetUnit();
    // Only an idle air unit away from its base and out of combat is sent home. The other units
    // simply stay, and testing for a path avoids a new search while one is being flown.
    if (unit == nullptr || !unit->IsAir() || unit->HasPath() || unit->IsAtBase() || unit->IsInCombat() ||
        unit->GetBase() == nullptr)
        return true;
    // The result is not needed: after a failed search the unit still has no path, so the next step
    // tries again. The answer is true in every case, so this order never ends by itself.
    PlanPath(*unit, unit->GetBase()->GetProvince(), CPreparedSearch::EFinder::PLAIN);
    return true;
}

bool CMoveOrder::IsValid() const
{
    const CUnit* unit = GetUnit();
    const CProvince* target = GetTargetProvince();
    if (unit == nullptr || target == nullptr)
        return false;
    // Ships and aircraft are bound by the range from their base and may go further than one
    // province. A land unit must be out of combat and may only move to a province adjacent to its
    // location.
    if (unit->IsNaval() || unit->IsAir())
    {
        if (!IsInRangeOfBase(*unit, target->GetProvinceID()))
            return false;
    }
    else
    {
        const CProvince* location = unit->GetLocation();
        if (unit->IsInCombat() || location == nullptr || location->GetTemplate() == nullptr ||
            !location->GetTemplate()->IsAdjacentTo(target->GetProvinceID()))
            return false;
    }
    return unit->CanMoveTo(*target);
}

bool CMoveOrder::IsTargetInRange() const
{
    const CUnit* unit = GetUnit();
    // Only naval units can be out of range here. Land and air units answer true, and so does an
    // order without a unit or target.
    if (unit == nullptr || !unit->IsNaval() || GetTargetProvince() == nullptr)
        return true;
    return IsInRangeOfBase(*unit, GetTargetProvince()->GetProvinceID());
}

void CMoveOrder::Start()
{
    CUnit* unit = GetUnit();
    // An order dated for later gets no path yet; Execute plans it when the start date comes.
    if (unit != nullptr && !(UnitServicesDate() < unit->GetStartDate()))
        PlanPath(*unit, GetTargetProvince(), CPreparedSearch::EFinder::PLAIN);
}

bool CMoveOrder::Execute()
{
    CUnit* unit = GetUnit();
    // Arrival ends the order whatever the date is, so a unit already at its target does not wait
    // for the start.
    if (unit == nullptr || unit->GetLocation() == GetTargetProvince())
        return false;
    const COrvDate now = UnitServicesDate();
    if (now < unit->GetStartDate())
        return true;
    // For a start at hour 10 the order waits at hours 8 and 9, plans at 10 and from 11 on lives as
    // long as the unit has a path. A search that fails at 10 still answers true, and the order
    // ends on the next step for want of a path.
    if (now == unit->GetStartDate())
    {
        PlanPath(*unit, GetTargetProvince(), CPreparedSearch::EFinder::PLAIN);
        return true;
    }
    return unit->HasPath();
}

std::string CMoveOrder::GetStatusText() const
{
    return StatusText("MOVE_ORDER_D", "WHERE", GetTargetProvince());
}

int CMoveOrder::GetType() const
{
    return TOKEN_move_order;
}

bool CSupportAttackOrder::IsValid() const
{
    const CUnit* unit = GetUnit();
    const CProvince* target = GetTargetProvince();
    if (unit == nullptr || target == nullptr || unit->IsInCombat())
        return false;
    const CProvince* location = unit->GetLocation();
    // The unit supports from where it stands, so the target must border its location and be held
    // by a country its owner is at war with.
    return IsOwnerAtWarWith(*unit, *target) && location != nullptr && location->GetTemplate() != nullptr &&
           location->GetTemplate()->IsAdjacentTo(target->GetProvinceID());
}

void CSupportAttackOrder::Start()
{
    CUnit* unit = GetUnit();
    // An earlier movement is dropped at once, because Execute takes a path as a sign that the unit
    // was sent towards the battle.
    if (unit != nullptr && unit->HasPath())
        unit->CancelMovement(false);
}

bool CSupportAttackOrder::Execute()
{
    CUnit* unit = GetUnit();
    if (unit == nullptr)
        return false;
    if (UnitServicesDate() < unit->GetStartDate())
        return true;
    if (unit->IsInCombat())
    {
        // m_Combat marks that this order has seen combat. It makes the attack delay be set once,
        // in the first combat step, while AddCombatHour runs on each one; after the fight it tells
        // a unit that is done from one still waiting.
        if (!m_Combat)
        {
            unit->SetAttackDelay();
            m_Combat = true;
        }
        unit->AddCombatHour();
        return true;
    }
    // Ending: the movement stops, and the unit itself installs the null
    // order once this one has answered.
    if (m_Combat)
    {
        unit->CancelMovement(false);
        return false;
    }
    // While the attack delay lasts the unit waits and does not set out, even if a battle is
    // already under way.
    if (unit->GetAttackDelay().GetRaw() > 0)
        return true;
    const CProvince* target = GetTargetProvince();
    if (target != nullptr && target->HasBattleOfKind(CCombat::KIND_LAND))
    {
        // The path is searched for once and then kept, so later steps do not plan again while the
        // unit is on its way.
        if (!unit->HasPath())
        {
            std::vector<int> path;
            CPathFind::FindPath(CPathFind(), unit, unit->GetLocation(), target, path);
            unit->SetPath(path, true);
        }
        return true;
    }
    // The target has no land battle now. A unit already under way stops and the order ends, while
    // one that has not set out keeps waiting for a battle to begin.
    if (unit->HasPath())
    {
        unit->CancelMovement(false);
        return false;
    }
    return true;
}

std::string CSupportAttackOrder::GetStatusText() const
{
    return StatusText("SUPPORT_ATTACK_D", "WHERE", GetTargetProvince());
}

int CSupportAttackOrder::GetType() const
{
    return TOKEN_support_attack;
}

void CSupportAttackOrder::WriteMembers(CWriter& writer) const
{
    COrder::WriteMembers(writer);
    // The flag must survive a save made during combat; without it, a unit loaded after the fight
    // would go on waiting instead of ending. It is written only when set.
    if (m_Combat)
        writer.WriteBool(TOKEN_combat, true);
}

bool CSupportAttackOrder::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_combat)
        return COrder::ReadMember(reader, token);
    reader.ReadBool(m_Combat);
    return true;
}

bool CStrategicRedeploymentOrder::IsValid() const
{
    const CUnit* unit = GetUnit();
    const CProvince* target = GetTargetProvince();
    if (unit == nullptr || target == nullptr || unit->GetLocation() == nullptr)
        return false;
    // Redeployment is not a way to attack: the target must not be held by an enemy, the unit's
    // path must not cross hostile territory and the unit must be out of combat.
    if (IsOwnerAtWarWith(*unit, *target) || unit->PathCrossesHostileTerritory() || unit->IsInCombat())
        return false;
    const COwnerArea& from = unit->GetLocation()->GetOwnerArea();
    const COwnerArea& to = target->GetOwnerArea();
    if (!HasProvinces(from) || !HasProvinces(to))
        return false;
    const CAreaGroup* group = from.GetOwnerAreaGroup();
    if (group == nullptr)
        return true;
    // Start and target must belong to the same group of areas. Areas are compared by address, so
    // the target's own area object has to be in the list. When the starting area has no group,
    // this test is skipped.
    const std::vector<COwnerArea*>& members = group->GetAreas();
    return std::find(members.begin(), members.end(), &to) != members.end();
}

bool CStrategicRedeploymentOrder::Plan()
{
    CUnit& unit = *GetUnit();
    // True here means that nothing has failed, not that a path exists: before the start date the
    // unit simply waits.
    if (UnitServicesDate() < unit.GetStartDate())
        return true;
    const CProvince* target = GetTargetProvince();
    // A path that already ends at the target is kept, which saves a search. HasPath is tested
    // first because back() needs a path that is not empty.
    if (unit.HasPath() && target != nullptr && unit.GetPath().back() == target->GetProvinceID())
        return true;
    return PlanPath(unit, target, CPreparedSearch::EFinder::VERY_SAFE);
}

void CStrategicRedeploymentOrder::Start()
{
    if (GetUnit() != nullptr)
        Plan();
}

bool CStrategicRedeploymentOrder::Execute()
{
    CUnit* unit = GetUnit();
    if (unit == nullptr || unit->GetLocation() == GetTargetProvince())
        return false;
    // The delay is set again on every step until arrival, including those before the start date,
    // so a redeploying unit always carries a fresh one.
    unit->SetAttackDelay();
    if (unit->HasPath())
    {
        // Only the next province is examined, so trouble further along the path is noticed when
        // the unit gets there. front() relies on the HasPath test just above.
        CProvince* next = CUnit::FindProvince(unit->GetPath().front());
        const CCountryTag& serving =
            unit->GetExpeditionaryOwner().IsValid() ? unit->GetExpeditionaryOwner() : unit->GetOwner();
        // A unit lent as an expeditionary force is judged by the country it serves, not by its
        // owner, as their enemies may differ.
        const CCountry* country = serving.GetCountry();
        if (next != nullptr && ((country != nullptr && country->IsEnemy(next->GetController())) ||
                                !next->GetBattles().IsEmpty()))
        {
            // This is read before the movement is cancelled, since it describes the path being
            // given up. With 3 provinces left a blocked next one can be avoided and a new path is
            // planned; with 1 left the blocked province is the destination itself, and the order
            // ends.
            const bool last = unit->GetPath().size() == 1;
            unit->CancelMovement(false);
            if (last || !Plan())
                return false;
        }
    }
    if (unit->IsInCombat())
        return false;
    // Plan runs only when there is no path. It keeps the order alive before the start date and
    // ends it when no very safe route can be found.
    return unit->HasPath() || Plan();
}

std::string CStrategicRedeploymentOrder::GetStatusText() const
{
    return StatusText("STRAT_REDEP_D", "UNIT", GetTargetProvince());
}

int CStrategicRedeploymentOrder::GetType() const
{
    return TOKEN_strategic_redeployment;
}
