// Rebase, reserve and join-fleet: the fleets' missions about ports and
// other fleets. The reserve's swap and the join's merge change a second
// fleet of the same owner; both run in the serial unit steps (the daily one
// inside the owner's day), so they act one unit after the other.

#include "orders/naval_port_orders.h"

#include "country/country.h"
#include "map/province.h"
#include "map/province_template.h"
#include "map/unit_base_province.h"
#include "orders/path_find.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/ref.h"
#include "persistence/writer.h"
#include "rules/defines.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"
#include "units/unit_services.h"

#include <array>
#include <cstdint>
#include <vector>

namespace
{
// Each of the three orders sets the fleet moving in Start and is carried on by Execute, which runs
// the shared base step first and answers false when nothing is left to do. The reserve does its
// real work in DailyUpdate instead: it lists the fleets of its own base by priority and trades
// ships with those beside it. The join keeps only the identity of the other fleet and resolves it
// at each use, so a fleet that is gone or has changed owner is noticed; Follow renews path and
// target as that fleet moves.
constexpr int NAVAL_PRIORITIES = 4;

// strength x 1000 / the type's maximum strength; -1 for a type without one.
std::int64_t ShipStrengthRatio(const CSubUnit& ship)
{
    const std::int64_t maximum = ship.GetType().GetStatistic(STAT_MAX_STRENGTH).GetRaw();
    // This also keeps the division below from dividing by zero.
    if (maximum == 0)
        return -1;
    // Widened before the multiplication, so that the factor cannot overflow an int. A raw strength
    // of 15000 against a maximum of 20000 gives 750.
    return std::int64_t{ship.GetStrength().GetRaw()} * 1000 / maximum;
}

// The limit is compared with ShipStrengthRatio, so it counts in thousandths: a raw limit of 500
// means half strength. A stance that is neither aggressive nor passive gets the defensive limit.
std::int64_t StrengthLimit(int stance)
{
    const CDefines& defines = CDefines::GetInstance();
    switch (stance)
    {
    case COrder::STANCE_AGGRESSIVE: return defines.Get(EMilitaryDefine::AGGRESSIVE_STRENGTH_LIMIT).GetRaw();
    case COrder::STANCE_PASSIVE:    return defines.Get(EMilitaryDefine::PASSIVE_STRENGTH_LIMIT).GetRaw();
    default:                        return defines.Get(EMilitaryDefine::DEFENSIVE_STRENGTH_LIMIT).GetRaw();
    }
}

// The units of a list, those removed during a walk left out.
std::vector<CUnit*> Listed(const CList<CUnit*>& list)
{
    std::vector<CUnit*> units;
    for (auto node = list.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() != nullptr)
            units.push_back(node->GetValue());
    return units;
}

bool IsFriendOfOwner(const CProvince& province, const CCountryTag& owner)
{
    const CCountry* controller = province.GetController().GetCountry();
    return controller != nullptr && controller->IsFriend(owner, true);
}
} // namespace

// A friend's port will do here, while the reserve needs one its owner controls. The target's range
// is not tested.
bool CRebaseOrder::IsValid() const
{
    const CUnit* unit = GetUnit();
    const CProvince* target = GetTargetProvince();
    return unit != nullptr && target != nullptr && !unit->IsInCombat() && HasNavalBase(*target) &&
           unit->CanMoveTo(*target) && IsFriendOfOwner(*target, unit->GetOwner());
}

void CRebaseOrder::PlanPath()
{
    CUnit& unit = *GetUnit();
    std::vector<int> path;
    CPathFind::FindPath(CPathFind(), &unit, unit.GetLocation(), GetTargetProvince(), path);
    unit.SetPath(path, true);
}

void CRebaseOrder::Start()
{
    // Before the start date no path is laid; Execute does it when the day comes.
    if (GetUnit() != nullptr && !(UnitServicesDate() < GetUnit()->GetStartDate()))
        PlanPath();
}

bool CRebaseOrder::Execute()
{
    CUnit* unit = GetUnit();
    CProvince* target = GetTargetProvince();
    if (unit == nullptr || target == nullptr || !ExecuteBaseStep())
        return false;
    // The base moves before the fleet does, so the new port is already its base during the voyage,
    // and a fleet that lies there from the start still gets it before the order ends below.
    if (unit->GetBase() != &target->GetNavalBase())
        unit->SetBase(&target->GetNavalBase());
    if (unit->GetLocation() == target)
        return false;
    const COrvDate now = UnitServicesDate();
    if (now < unit->GetStartDate())
        return true;
    // With a start date on day 10, days 8 and 9 only wait, day 10 lays the path, and from day 11
    // the order lives as long as the path does.
    if (now == unit->GetStartDate())
    {
        PlanPath();
        return true;
    }
    // A fleet that has lost its path short of the port ends the order here; no new path is sought
    // after the start date.
    return unit->HasPath();
}

int CRebaseOrder::GetType() const
{
    return TOKEN_rebase;
}

bool CReserveOrder::IsValid() const
{
    const CUnit* unit = GetUnit();
    const CProvince* target = GetTargetProvince();
    return unit != nullptr && target != nullptr && !unit->IsInCombat() && HasNavalBase(*target) &&
           target->GetController() == unit->GetOwner() && IsTargetInRange();
}

void CReserveOrder::Start()
{
    CUnit* unit = GetUnit();
    CProvince* target = GetTargetProvince();
    if (unit == nullptr || target == nullptr)
        return;
    // The base must be changed before the return, which would otherwise lead to the old port.
    if (GetBaseProvince(*unit) != target)
        unit->SetBase(&target->GetNavalBase());
    if (unit->GetLocation() != target)
        ReturnToBase(*this);
}

bool CReserveOrder::Execute()
{
    const CUnit* unit = GetUnit();
    if (unit == nullptr || !ExecuteBaseStep())
        return false;
    if (IsReturningToBase())
        return true;
    // Once home, the reserve lasts only while the fleet lies still in its port; a new path or
    // another location ends it.
    return !unit->HasPath() && unit->GetLocation() == GetTargetProvince();
}

int CReserveOrder::GetType() const
{
    return TOKEN_reserves;
}

void CReserveOrder::DailyUpdate()
{
    CUnit* unit = GetUnit();
    if (unit == nullptr || unit->GetLocation() == nullptr || unit->GetLocation() != GetTargetProvince() ||
        unit->GetBase() == nullptr)
        return;
    // One list per priority from 0 to 3. Fleets of equal priority keep the order of the base's
    // list, and a priority outside the range is not served.
    std::array<std::vector<CUnit*>, NAVAL_PRIORITIES> byPriority;
    for (CUnit* fleet : Listed(unit->GetBase()->GetUnits()))
    {
        // The reserve itself is no fleet to serve: swapping with itself
        // would never end.
        if (fleet == unit || !fleet->GetOrder().IsAssigned() || fleet->GetLocation() == nullptr ||
            !IsInRangeOfBase(*unit, fleet->GetLocation()->GetProvinceID()))
            continue;
        const int priority = fleet->GetOrder().GetNavalPriority();
        if (priority >= 0 && priority < NAVAL_PRIORITIES)
            byPriority[static_cast<std::size_t>(priority)].push_back(fleet);
    }
    for (int priority = NAVAL_PRIORITIES - 1; priority >= 0; --priority)
        for (CUnit* fleet : byPriority[static_cast<std::size_t>(priority)])
        {
            if (unit->GetSubUnitCount() == 0)
                return;
            SwapShipsInto(*fleet);
        }
}

void CReserveOrder::SwapShipsInto(CUnit& fleet)
{
    CUnit& reserve = *GetUnit();
    // The fleet must lie in the same province as the reserve, so one that is based here but out at
    // sea gets nothing. A fleet with the merge mark, which the join order's destructor sets, is
    // left alone too.
    if (fleet.AsNavy() == nullptr || !fleet.GetOrder().IsAssigned() || fleet.HasMergeMark() ||
        fleet.GetOwner() != reserve.GetOwner() || fleet.GetLocation() != reserve.GetLocation())
        return;
    // The stance of the fleet being served decides, not that of the reserve.
    const std::int64_t limit = StrengthLimit(fleet.GetOrder().GetStance());
    bool swapped = false;
    // With a limit of 500, a fleet of ships at 300 and 450 and a reserve of the same type at 900
    // and 400, the first pass trades 300 for 900. The second finds 450 weak but nothing above it
    // in the reserve, and stops.
    for (;;)
    {
        CSubUnit* weak = nullptr;
        std::int64_t weakRatio = 0;
        for (const std::unique_ptr<CSubUnit>& ship : fleet.GetSubUnits())
        {
            const std::int64_t ratio = ShipStrengthRatio(*ship);
            // The test against 1000 keeps a ship at full strength in its fleet even when the limit
            // is higher.
            if (ratio < limit && ratio < 1000 && (weak == nullptr || ratio < weakRatio))
            {
                weak = ship.get();
                weakRatio = ratio;
            }
        }
        if (weak == nullptr)
            break;
        CSubUnit* strong = nullptr;
        // Starting from the weak ship's ratio admits only a strictly stronger ship. Each swap
        // therefore improves the fleet, which is what makes the outer loop end; trading equals
        // could go on forever.
        std::int64_t strongRatio = weakRatio;
        for (const std::unique_ptr<CSubUnit>& ship : reserve.GetSubUnits())
        {
            if (ship->GetType().GetIndex() != weak->GetType().GetIndex())
                continue;
            const std::int64_t ratio = ShipStrengthRatio(*ship);
            if (ratio > strongRatio)
            {
                strong = ship.get();
                strongRatio = ratio;
            }
        }
        if (strong == nullptr)
            break;
        // Both ships are taken out before either is put in, and the two local pointers own them in
        // between.
        std::unique_ptr<CSubUnit> damaged = fleet.RemoveSubUnit(*weak);
        std::unique_ptr<CSubUnit> sound = reserve.RemoveSubUnit(*strong);
        reserve.AddSubUnit(std::move(damaged));
        fleet.AddSubUnit(std::move(sound));
        swapped = true;
    }
    if (swapped)
    {
        fleet.RecalculateStats(true);
        reserve.RecalculateStats(true);
    }
}

CJoinFleetOrder::CJoinFleetOrder(CUnit* unit, CProvince* target) : CNavalOrder(unit, target)
{
    // Kept from the start, so the destructor has an owner to compare with even if the fleet was
    // never looked up.
    if (unit != nullptr)
        m_Owner = unit->GetOwner();
}

CJoinFleetOrder::~CJoinFleetOrder()
{
    // Looked up now, never kept: when a game is reset its fleets go in any
    // order. The unit is not asked, as it may be going itself.
    CUnit* other = CRef<CNavy>::Resolve(m_JoinFleet);
    if (other != nullptr && other != GetUnit() && other->GetOwner() == m_Owner)
        other->SetMergeMark(true);
}

void CJoinFleetOrder::WriteMembers(CWriter& writer) const
{
    CNavalOrder::WriteMembers(writer);
    writer.WriteMemberName(TOKEN_join_fleet);
    writer.WriteId(m_JoinFleet);
}

bool CJoinFleetOrder::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_join_fleet)
        return CNavalOrder::ReadMember(reader, token);
    reader.ReadId(m_JoinFleet);
    return true;
}

// Whether the fleet to join still exists is not asked here; Execute finds that out and sends the
// unit home.
bool CJoinFleetOrder::IsValid() const
{
    return GetUnit() != nullptr && IsTargetInRange();
}

CUnit* CJoinFleetOrder::FindFleetToJoin() const
{
    CNavy* fleet = CRef<CNavy>::Resolve(m_JoinFleet);
    const CUnit* unit = GetUnit();
    if (unit == nullptr)
        return nullptr;
    // Renewed on every look, even when no fleet is found, so the destructor compares with the
    // latest owner.
    m_Owner = unit->GetOwner();
    if (fleet == nullptr || fleet->GetOwner() != m_Owner)
        return nullptr;
    return fleet;
}

void CJoinFleetOrder::Follow()
{
    CUnit* unit = GetUnit();
    CUnit* other = FindFleetToJoin();
    if (unit == nullptr || other == nullptr || other->GetLocation() == nullptr)
        return;
    CProvince* where = other->GetLocation();
    // A path that already ends at the other fleet is kept. If it ends in province 120 and the
    // fleet moves on to 135, a new one is laid.
    if (!unit->HasPath() || unit->GetPath().back() != where->GetProvinceID())
    {
        std::vector<int> path;
        CPathFind::FindPath(CPathFind(), unit, unit->GetLocation(), where, path);
        unit->SetPath(path, true);
    }
    SetTargetProvince(where);
}

void CJoinFleetOrder::Start()
{
    // A fleet set or loaded earlier is kept if it can still be joined; otherwise the order's
    // target is taken as the fleet's identity.
    if (FindFleetToJoin() == nullptr)
        m_JoinFleet = GetTargetId();
    Follow();
}

bool CJoinFleetOrder::Execute()
{
    CUnit* unit = GetUnit();
    if (unit == nullptr || !ExecuteBaseStep())
        return false;
    CUnit* other = FindFleetToJoin();
    if (other == nullptr || other == unit)
    {
        ReturnToBase(*this);
        return false;
    }
    // Not together yet: the order waits, and DailyUpdate corrects the course.
    if (other->GetLocation() != unit->GetLocation())
        return true;
    other->MergeFrom(*unit);
    // Queued rather than removed at once, because this order is still running for the unit.
    GetUnitServices().QueueForRemoval(*unit);
    return false;
}

std::string CJoinFleetOrder::GetStatusText() const
{
    const CUnit* other = FindFleetToJoin();
    if (other == nullptr)
        return std::string();
    CLocalisedText text("ORDER_JOIN_FLEET_S");
    text.SetParameter("NAME", other->GetName());
    return text.Format(GetCurrentTextFormat());
}

int CJoinFleetOrder::GetType() const
{
    return TOKEN_join_fleet;
}

void CJoinFleetOrder::DailyUpdate()
{
    const CUnit* unit = GetUnit();
    const CUnit* other = FindFleetToJoin();
    if (unit == nullptr || other == nullptr || other->GetLocation() == nullptr)
        return;
    if (!unit->HasPath() || unit->GetPath().back() != other->GetLocation()->GetProvinceID())
        Follow();
}
