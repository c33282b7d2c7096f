// How the computer opponent moves its units: moves, strategic
// redeployments, stops and orders, each posted as a command into the running
// country's outbox. The AI destination it notes on a unit is its own member,
// read only by the AI of that country on this machine.

#include "ai/orv_ai.h"

#include "ai/ai_agent.h"
#include "ai/ai_script_context.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_template.h"
#include "net/command.h"
#include "persistence/script_call_context.h"
#include "orders/order.h"
#include "persistence/keywords.h"
#include "unitcommands/move_commands.h"
#include "unitcommands/order_commands.h"
#include "units/owned_units.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"

#include <stdexcept>

namespace
{
// A strategic redeployment pays from speed x a quarter x this many hours.
constexpr std::int64_t REDEPLOY_HOURS_AT_WAR = 200;
// Three times the wartime hours: at speed 4 a redeployment pays from distance 600 in peace, but
// from 200 at war.
constexpr std::int64_t REDEPLOY_HOURS_AT_PEACE = 600;

// Zero and negative numbers mean no province and give null without a lookup.
CProvince* FindMoveTarget(int province)
{
    return province > 0 ? CUnit::FindProvince(province) : nullptr;
}

bool IsMoveOrder(const COrder& order)
{
    return order.GetType() != TOKEN_support_attack && order.GetType() != TOKEN_carrier_protection;
}

// An army the fleet carries is on its way ashore, or was sent there this
// hour: the game moves no fleet whose cargo has a path, so its move waits.
bool IsCargoGoingAshore(const CUnit& unit)
{
    const CNavy* fleet = unit.AsNavy();
    if (fleet == nullptr)
        return false;
    for (const CArmy* army : fleet->GetCarriedUnits())
    {
        // A noted destination counts as well as a path, since the army's move may be posted but
        // not yet carried out.
        const int destination = COrvAI::GetReadableAIDestination(*army);
        const CProvince* location = army->GetLocation();
        if (army->HasPath() ||
            (destination != 0 && (location == nullptr || destination != location->GetProvinceID())))
            return true;
    }
    return false;
}

int ActiveOrderTarget(const CUnit& unit)
{
    const COrder& order = unit.GetOrder();
    if (!order.IsAssigned())
        return 0;
    const CProvince* target = order.GetTargetProvince();
    return target != nullptr ? target->GetProvinceID() : 0;
}
} // namespace

// Both must hold: the running script may write for this country, and this country owns the unit.
bool COrvAI::MayMove(const CUnit& unit) const
{
    return ScriptMayWrite(m_Index) && unit.GetOwner().GetIndex() == m_Index;
}

// Outside an AI context that may post, the command is dropped silently and the caller is not told.
void COrvAI::PostUnitCommand(std::unique_ptr<CCommand> command) const
{
    if (CAIScriptContext* context = CAIScriptContext::GetCurrentAI(); context != nullptr && context->MayPost())
        context->Post(std::move(command));
}

// The noted destination is given only to the owner's scripts or outside any script call; other
// countries get what the path shows, with its front as the destination.
int COrvAI::GetReadableAIDestination(const CUnit& unit)
{
    const CScriptCallContext* context = CScriptCallContext::GetCurrent();
    if (context == nullptr || context->GetCountry() == unit.GetOwner().GetIndex())
        return unit.GetAIDestination();
    // What the unit's own AI refresh leaves at the start of every hour.
    return unit.HasPath() ? unit.GetPath().front() : 0;
}

int COrvAI::GetUnitDestinationAnyOrder(const CUnit& unit)
{
    if (const int destination = COrvAI::GetReadableAIDestination(unit); destination != 0)
        return destination;
    return ActiveOrderTarget(unit);
}

// A support attack reads as 0 even if a destination is noted, so MoveUnit does not take the unit
// as already on its way.
int COrvAI::GetUnitDestination(const CUnit& unit)
{
    if (unit.GetOrder().GetType() == TOKEN_support_attack)
        return 0;
    return GetUnitDestinationAnyOrder(unit);
}

bool COrvAI::HasActiveOrder(const CUnit& unit)
{
    const COrder& order = unit.GetOrder();
    return IsMoveOrder(order) && order.IsAssigned();
}

// Overwrites every note, so a destination that has not become a path by now is forgotten.
void COrvAI::RefreshUnitDestinations()
{
    if (m_Country == nullptr)
        return;
    for (const std::unique_ptr<CUnit>& unit : m_Country->GetUnits().GetUnits())
        unit->SetAIDestination(unit->HasPath() ? unit->GetPath().front() : 0);
}

bool COrvAI::ShouldRedeployStrategically(const CUnit& unit, int province) const
{
    const CProvince* location = unit.GetLocation();
    const CProvinceTemplate* here = location != nullptr ? location->GetTemplate() : nullptr;
    if (here == nullptr || !here->IsLand() || unit.IsCarried() || unit.IsInCombat())
        return false;
    if (province == location->GetProvinceID() || here->IsAdjacentTo(province))
        return false;
    const CMap* map = CMap::GetInstance();
    if (unit.GetSpeed().GetRaw() > 0 && map == nullptr)
        return false;
    // Without speed the distance is left at 0, because IsRedeploymentDistance then says yes
    // without looking at it.
    const int distance = unit.GetSpeed().GetRaw() > 0 ? map->GetDistance(location->GetProvinceID(), province) : 0;
    return IsRedeploymentDistance(distance, unit.GetSpeed(), m_Country != nullptr && m_Country->IsAtWar());
}

bool COrvAI::IsRedeploymentDistance(int distance, CFixedPoint speed, bool atWar)
{
    if (speed.GetRaw() <= 0)
        return true;
    // Widened to 64 bits before multiplying, so large distances and speeds do not overflow an int.
    const std::int64_t hours = atWar ? REDEPLOY_HOURS_AT_WAR : REDEPLOY_HOURS_AT_PEACE;
    // distance >= speed x 0.25 x hours, in whole numbers (speed in thousandths).
    return std::int64_t{distance} * 4000 >= std::int64_t{speed.GetRaw()} * hours;
}

// A null unit throws, while a retreating unit or a province it cannot enter is passed over
// silently. A positive recordOnly posts nothing and only notes the destination.
void COrvAI::MoveUnit(CUnit* unit, int province, int recordOnly, bool strategic, bool second)
{
    if (unit == nullptr)
        throw std::runtime_error("MoveUnit: nil is no unit");
    RequireScriptWrite(m_Index, "MoveUnit");
    if (!MayMove(*unit) || unit->IsRetreating())
        return;
    CProvince* target = FindMoveTarget(province);
    if (target == nullptr || !unit->CanEnter(*target))
        return;
    if (recordOnly <= 0)
    {
        // The unit already stands there, so any move or order still pending is cancelled instead.
        if (target == unit->GetLocation())
        {
            if (unit->GetAIDestination() != 0 || HasActiveOrder(*unit))
                CancelUnitMove(*unit);
            return;
        }
        // Already on its way; one caught in a battle is sent again.
        if (GetUnitDestination(*unit) == province && !GetUnitOwners().IsCombatActiveForSide(*unit))
            return;
        if (strategic && ShouldRedeployStrategically(*unit, province))
        {
            // IssueUnitOrder notes the destination itself, hence the early return.
            OrderUnit(province, TOKEN_strategic_redeployment, *unit);
            return;
        }
        // Leaves before the destination is noted; otherwise the next call would think the fleet
        // under way and never send it.
        if (IsCargoGoingAshore(*unit))
            return;
        PostUnitCommand(std::make_unique<CMoveCommand>(*unit, province, true, strategic, second));
    }
    unit->SetAIDestination(province);
}

void COrvAI::CancelUnitMove(CUnit& unit)
{
    if (!MayMove(unit))
        return;
    if (unit.GetOrder().GetType() != TOKEN_none && unit.GetLocation() != nullptr)
        OrderUnit(unit.GetLocation()->GetProvinceID(), TOKEN_none, unit);
    // Must follow OrderUnit, which notes the current province as the destination.
    unit.SetAIDestination(0);
    PostUnitCommand(std::make_unique<CCancelMovementCommand>(unit));
}

void COrvAI::IssueUnitOrder(int orderType, CUnit& unit, int province, const std::vector<int>& provinces,
                            const COrvDate& start, const COrvDate& end)
{
    IssueUnitOrder(orderType, unit, province, provinces, start, end, CID());
}

void COrvAI::IssueUnitOrder(int orderType, CUnit& unit, int province, const std::vector<int>& provinces,
                            const COrvDate& start, const COrvDate& end, const CID& target)
{
    if (!MayMove(unit))
        return;
    // Every unit agent is marked, not just this unit's, and before the checks below, so the mark
    // stays even if no order is posted.
    if (orderType == TOKEN_invasion)
        for (const CList<CAIAgent*>::CNode* node = m_UnitAgents.GetHead(); node != nullptr; node = node->GetNext())
            if (!node->IsRemoved() && node->GetValue() != nullptr && node->GetValue()->IsUnitAgent())
                node->GetValue()->MarkInvasionIssued();
    if (unit.IsRetreating())
        return;
    // Every province named must be one of the map's; none is posted otherwise.
    if (province != 0 && FindMoveTarget(province) == nullptr)
        return;
    // Unlike the main province, a listed 0 is not accepted and stops the whole order.
    for (const int listed : provinces)
        if (FindMoveTarget(listed) == nullptr)
            return;
    auto order = std::make_unique<CSetOrderCommand>(target, unit, orderType, province, start, start);
    // The constructor was given the start for both dates; the real end is set here, before the
    // command is handed over.
    order->SetOrderDates(start, end);
    order->SetObjectives(std::vector<std::int32_t>(provinces.begin(), provinces.end()));
    PostUnitCommand(std::move(order));
    // A support attack leaves the noted destination as it was.
    if (orderType != TOKEN_support_attack)
        unit.SetAIDestination(province);
}

void COrvAI::OrderUnit(int province, int orderType, CUnit& unit)
{
    const COrvDate today = CCurrentGameState::Get().GetDate();
    // The province is both target and sole objective, so 0 is refused by the list check.
    IssueUnitOrder(orderType, unit, province, std::vector<int>{province}, today, today);
}
