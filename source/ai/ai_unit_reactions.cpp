// A military agent's reactions the moment something happens to its units:
// requested units adopted, transports dispatched, sent home or prepared, an
// enemy transport seen, a landing heard of.

#include "ai/ai_unit_reactions.h"

#include "ai/ai_invasion.h"
#include "ai/ai_own_call.h"
#include "ai/ai_subscriber.h"
#include "ai/ai_unit.h"
#include "ai/orv_ai.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_template.h"
#include "orders/unit_plan.h"
#include "persistence/keywords.h"
#include "unitcommands/organisation_commands.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <thread>

namespace unit_reactions
{
// Taken while the program starts, on the thread that runs the game.
const std::thread::id MAIN_THREAD = std::this_thread::get_id();

// The active military agent commanding the unit, or null.
CAIUnit* FindUnitAgent(const CUnit& unit)
{
    // The search may end at an agent of another kind or at an inactive one. Both are refused here,
    // and the test of the kind is what makes the cast below valid.
    CAIAgent* agent = CAIUnit::FindCommandingAgent(unit);
    if (agent == nullptr || !agent->IsUnitAgent() || !agent->IsActive())
        return nullptr;
    return static_cast<CAIUnit*>(agent);
}

// Neither picked for the front line nor holding its ground any more.
void ClearPositionMarks(CArmy& army)
{
    army.SetAIFrontLine(false);
    army.SetAIHoldingPosition(false);
}

bool IsSeaZone(const CProvince* province)
{
    // A missing province or template gives false, so an army with no previous location isn't taken
    // for one that just landed.
    return province != nullptr && province->GetTemplate() != nullptr && !province->GetTemplate()->IsLand();
}

// Every active military agent of the AI hears of the loaded enemy fleet,
// inside one call of that country.
void WarnAgents(COrvAI& ai, CNavy& fleet)
{
    // Lives to the end of the function, so it covers the whole loop. OnNavyArrived opens a call of
    // its own inside it when it acts on the fleet.
    const CAIOwnCall call(ai);
    for (const CList<CAIAgent*>::CNode* node = ai.GetUnitAgents().GetHead(); node != nullptr; node = node->GetNext())
    {
        CAIAgent* agent = node->IsRemoved() ? nullptr : node->GetValue();
        if (agent != nullptr && agent->IsUnitAgent() && agent->IsActive())
            static_cast<CAIUnit*>(agent)->OnNavyArrived(fleet);
    }
}
} // namespace unit_reactions

bool IsAIHandlerThread()
{
    // The thread alone is not enough: while a parallel pass runs, the main thread is refused too.
    return std::this_thread::get_id() == unit_reactions::MAIN_THREAD && !IsAIPassRunning();
}

// ---- The agent's handlers ----

void CAIUnit::OnArmyReady(CUnit& unit)
{
    assert(IsAIHandlerThread());
    if (m_Unit == nullptr)
        return;
    // Matched by id. A unit this agent didn't request is left where it is.
    const auto found = std::find_if(m_RequestedUnits.begin(), m_RequestedUnits.end(),
                                    [&unit](const SRequestedUnit& record) { return record.m_Unit == unit.GetId(); });
    if (found == m_RequestedUnits.end())
        return;
    // The request is dropped before the attach is tested, so a refused unit is not kept waiting in
    // the list. The iterator is invalid from here on.
    m_RequestedUnits.erase(found);
    // A fleet agent's split-off fleet cannot go under the fleet it left
    // (nor under one its ships may have emptied before the attach ran).
    if (m_Unit->GetLevel() >= unit.GetLevel() || !m_Unit->CanAttachChild(unit, true))
        return;
    // Has to be alive while the command is posted, so it is declared before the post and ends with
    // the function.
    const CAIOwnCall call(*m_AI);
    PostCommand(std::make_unique<CAttachUnitCommand>(unit, *m_Unit));
}

void CAIUnit::OnNavyReady(CUnit& unit)
{
    OnArmyReady(unit);
}

void CAIUnit::OnAirReady(CUnit& unit)
{
    OnArmyReady(unit);
}

void CAIUnit::OnUnitEmbarked(CArmy& army)
{
    assert(IsAIHandlerThread());
    // Done before looking for the transport, so an army with no carrying fleet loses its marks as
    // well.
    unit_reactions::ClearPositionMarks(army);
    if (CNavy* transport = army.GetCarryingNavy())
    {
        const CAIOwnCall call(*m_AI);
        DispatchTransport(*transport);
    }
}

void CAIUnit::OnUnitDisembarked(CArmy& army, CProvince& province)
{
    assert(IsAIHandlerThread());
    const CAIOwnCall call(*m_AI);
    CNavy* transport = army.GetCarryingNavy();
    const CUnitBase* base = transport != nullptr ? transport->GetBase() : nullptr;
    const CProvince* home = base != nullptr ? base->GetProvince() : nullptr;
    // The army is still aboard at this point, so a count of one means it is the last and the fleet
    // can go home. With two aboard the fleet stays for the other. A known home also proves that
    // the transport isn't null.
    if (home != nullptr && transport->GetCarriedUnits().size() == 1)
        m_AI->OrderUnit(home->GetProvinceID(), TOKEN_none, *transport);
    unit_reactions::ClearPositionMarks(army);
    // The landing province is passed along because the army has not left its fleet yet.
    m_AI->AttachToTheatre(&army, &province);
    m_NeedsTransportCheck = true;
}

void CAIUnit::OnArmyArrived(CArmy& army)
{
    assert(IsAIHandlerThread());
    // A step from sea to land is a landing, so the transports are looked at again and none of the
    // loading below applies.
    if (unit_reactions::IsSeaZone(army.GetPreviousLocation()))
    {
        m_NeedsTransportCheck = true;
        return;
    }
    const CProvince* target = army.GetTargetProvince() > 0 ? CUnit::FindProvince(army.GetTargetProvince()) : nullptr;
    const CProvince* location = army.GetLocation();
    if (target == nullptr || location == nullptr)
        return;
    const COwnerArea& area = target->GetOwnerArea();
    // Reaching any province of the target's area is enough; the army need not stand on the target
    // itself.
    if (area.IsValid() && &area == &location->GetOwnerArea())
    {
        m_NeedsTransportCheck = true;
        return;
    }
    // Loading waits until the army has finished its path at the plan's embark province. One
    // passing through, or already aboard, is left alone.
    if (army.HasPath() || army.GetCarryingNavy() != nullptr || m_Unit == nullptr ||
        location->GetProvinceID() != m_Unit->GetPlan().GetEmbark())
        return;
    const CAIOwnCall call(*m_AI);
    LoadArmyOnTransport(army);
}

void CAIUnit::OnNavyArrived(CNavy& fleet)
{
    assert(IsAIHandlerThread());
    // Any fleet of our own prompts the agent to prepare embarkation, whether or not it carries
    // anything. The tests below concern foreign fleets only.
    if (fleet.GetOwner().GetIndex() == GetCountryTag().GetIndex())
    {
        const CAIOwnCall call(*m_AI);
        PrepareEmbarkation();
        return;
    }
    if (fleet.GetCarriedUnits().empty())
        return;
    const CAIOwnCall call(*m_AI);
    CheckNavalThreat(fleet);
}

void CAIUnit::OnInvasionAlert(CProvince& province)
{
    assert(IsAIHandlerThread());
    // Reset before the duplicate test, so a repeated alert for a listed province still marks the
    // targets as not built.
    m_TargetsBuilt = false;
    // Keeps each province in the list once. Removed nodes don't count, so a province taken out
    // earlier can be added again.
    for (const CList<CProvince*>::CNode* node = m_ThreatenedProvinces.GetHead(); node != nullptr;
         node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() == &province)
            return;
    m_ThreatenedProvinces.AddTail(&province);
}

// ---- Finding the agents ----

void RaiseAIArmyEmbarked(CArmy& army)
{
    assert(IsAIHandlerThread());
    const CNavy* fleet = army.GetCarryingNavy();
    // The agent is looked up from the fleet, not from the army, because it is the fleet's
    // commander who dispatches the transport.
    if (CAIUnit* agent = fleet != nullptr ? unit_reactions::FindUnitAgent(*fleet) : nullptr)
        agent->OnUnitEmbarked(army);
}

void RaiseAIArmyDisembarking(CArmy& army, CProvince& province)
{
    assert(IsAIHandlerThread());
    const CNavy* fleet = army.GetCarryingNavy();
    if (fleet == nullptr)
        return;
    if (CAIUnit* agent = unit_reactions::FindUnitAgent(*fleet))
        agent->OnUnitDisembarked(army, province);
    // The invasion agent is informed after the fleet's agent, and also when the fleet has none. A
    // finished or cancelled invasion hears nothing, and the owner is tested because the call below
    // needs its AI.
    CAIAgent* steering = army.GetAIAgent();
    if (steering == nullptr || !steering->IsInvasion() || steering->IsFinished() || steering->IsCancelled() ||
        steering->GetOwner() == nullptr)
        return;
    const CAIOwnCall call(*steering->GetOwner());
    static_cast<CAIInvasion*>(steering)->OnUnitLanded(army, province);
}

void RaiseAIArmyArrived(CUnit& unit)
{
    assert(IsAIHandlerThread());
    CArmy* army = unit.AsArmy();
    if (CAIUnit* agent = army != nullptr ? unit_reactions::FindUnitAgent(*army) : nullptr)
        agent->OnArmyArrived(*army);
}

void RaiseAIFleetArrived(CUnit& unit)
{
    assert(IsAIHandlerThread());
    CNavy* fleet = unit.AsNavy();
    if (fleet == nullptr)
        return;
    // The fleet's own agent comes first and hears of empty fleets too; the carried units are
    // tested only for the enemies.
    if (CAIUnit* agent = unit_reactions::FindUnitAgent(*fleet))
        agent->OnNavyArrived(*fleet);
    // Another country's agent ignores a fleet that carries nothing.
    if (fleet->GetCarriedUnits().empty())
        return;
    const CCountry* owner = fleet->GetOwner().GetCountry();
    const CCurrentGameState* state = CCurrentGameState::Peek();
    if (owner == nullptr || state == nullptr)
        return;
    for (const CCountryTag& enemy : owner->GetCurrentAtWarWith())
        if (COrvAI* ai = state->FindAI(enemy.GetIndex()))
            unit_reactions::WarnAgents(*ai, *fleet);
}

void RaiseAIInvasionAlert(CProvince& province)
{
    assert(IsAIHandlerThread());
    const CTheatre* theatre = FindTheatreById(province.GetTheatre());
    // Asks the headquarters for its own agent only, without the search up the chain that
    // FindUnitAgent makes. A province with no theatre, or a theatre with no headquarters, raises
    // no alert.
    const CUnit* headquarters = theatre != nullptr ? theatre->GetUnit() : nullptr;
    CAIAgent* agent = headquarters != nullptr ? headquarters->GetAIAgent() : nullptr;
    if (agent != nullptr && agent->IsUnitAgent() && agent->IsActive())
        static_cast<CAIUnit*>(agent)->OnInvasionAlert(province);
}
