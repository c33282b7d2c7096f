// The military agent: its binding to a unit, its events and its hour-slot
// scheduler.

#include "ai/ai_unit.h"

#include "ai/ai_script_context.h"
#include "ai/ai_strategy.h"
#include "ai/ai_target.h"
#include "ai/front_entry.h"
#include "ai/ai_unit_schedule.h"
#include "ai/orv_ai.h"
#include "country/country.h"
#include "country/country_game_state.h"
#include "gamestate/current_game_state.h"
#include "map/province.h"
#include "net/command.h"
#include "orders/order.h"
#include "orders/unit_plan.h"
#include "unitcommands/expedition_commands.h"
#include "unitcommands/plan_commands.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

namespace
{
// The events the agent hears, in the order it subscribes to them.
constexpr int AGENT_EVENTS[] = {AI_EVENT_ARMY_REMOVED, AI_EVENT_AIR_REMOVED,    AI_EVENT_NAVY_REMOVED,
                                AI_EVENT_NAVY_READY,   AI_EVENT_ARMY_READY,     AI_EVENT_AIR_READY,
                                AI_EVENT_CONTROLLER_CHANGED, AI_EVENT_UNIT_RETURNED};

// True when a province the country owns is controlled by rebels. Removed nodes are still linked in
// the list, so each is tested before its value is read.
bool HoldsRebelProvince(const CCountry& country)
{
    for (const CList<CProvince*>::CNode* node = country.GetOwnedProvinces().GetHead(); node != nullptr;
         node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue()->GetController().IsRebel())
            return true;
    return false;
}
} // namespace

CAIUnit::CAIUnit(COrvAI& controller, const CCountryTag& country) : CAIAgent(country, &controller), m_AI(&controller)
{
}

CAIUnit::~CAIUnit()
{
    // Detaching clears the unit's pointer to this agent, which would otherwise outlive it.
    if (m_Unit != nullptr)
        DetachUnit(*m_Unit);
}

CAIUnit* CAIUnit::Create(COrvAI& controller, CUnit& unit)
{
    auto* agent = new CAIUnit(controller, controller.GetTag());
    // The theatre id has to be set before AttachUnit, which looks the theatre up by it. Agents of
    // lower units keep a null id and find their theatre through the root of their tree, in
    // GetTheatre.
    if (unit.GetLevel() == LEVEL_THEATRE && controller.GetCountry() != nullptr)
        if (CTheatre* theatre = CUnit::FindTheatre(unit, controller.GetCountry()->GetAIStrategy()))
            agent->m_TheatreId = theatre->GetId();
    agent->CreateId();
    controller.AddUnitAgent(agent);
    agent->SubscribeEvents();
    agent->AttachUnit(unit);
    return agent;
}

void CAIUnit::Tick()
{
    // Plan can return early, for instance without a unit; the countdown is set again here either
    // way, so the agent keeps ticking.
    Plan();
    SetCountdown(1);
}

void CAIUnit::Deactivate()
{
    m_RequestedUnits.clear();
    CAIAgent::Deactivate();
}

void CAIUnit::SubscribeEvents()
{
    Activate();
    for (int event : AGENT_EVENTS)
        Subscribe(event);
    SetCountdown(1);
}

void CAIUnit::Remove()
{
    // Only the plan is switched off. The unit stays bound until DetachUnit.
    if (m_Unit != nullptr && m_Unit->GetPlan().IsActive())
        PostCommand(std::make_unique<CActivateUnitPlanCommand>(*m_Unit, false, false));
}

bool CAIUnit::AttachUnit(CUnit& unit)
{
    // An agent holds one unit at a time; a second attach changes nothing until the first unit is
    // detached.
    if (m_Unit != nullptr)
        return false;
    if (CAIAgent* holder = unit.GetAIAgent(); holder != nullptr && holder != this)
        holder->ReleaseUnit(unit);
    // A cancelled or finished agent still binds the unit on its own side, but is not entered as
    // the unit's agent.
    if (!IsCancelled() && !IsFinished())
        unit.SetAIAgent(this);
    m_Unit = &unit;
    PlanTheatre(*this, GetCountry() != nullptr ? GetCountry()->GetAIStrategy().FindTheatre(m_TheatreId) : nullptr);
    PostCommand(std::make_unique<CActivateUnitPlanCommand>(unit, true, unit.GetPlan().IsHQReorgAllowed()));
    ClassifyForces();
    UpdatePowerBalance();
    return true;
}

void CAIUnit::DetachUnit(CUnit& unit)
{
    if (&unit != m_Unit)
        return;
    unit.ClearAIMarks();
    if (CArmy* army = unit.AsArmy())
    {
        army->GetAIObjectiveCopy().clear();
        // The target is saved with the army, so only the command clears it.
        if (army->GetTargetProvince() != 0)
            PostCommand(std::make_unique<CSetAIParamCommand>(unit, 0, 0));
    }
    PostCommand(std::make_unique<CActivateUnitPlanCommand>(unit, false, false));
    // The unit may already have another agent, whose entry must be left alone.
    if (unit.GetAIAgent() == this)
        unit.SetAIAgent(nullptr);
    // Cleared last, which lets AttachUnit accept a unit again and keeps the destructor from
    // detaching twice.
    m_Unit = nullptr;
}

const std::vector<int>* CAIUnit::GetWantedSubUnits() const
{
    return m_Unit != nullptr ? &m_Unit->GetPlan().GetForces() : nullptr;
}

void CAIUnit::PostCommand(std::unique_ptr<CCommand> command) const
{
    // Without a current context that may post, the command is dropped and the caller gets no sign
    // of it. What AttachUnit and DetachUnit change directly stays changed all the same.
    if (CAIScriptContext* context = CAIScriptContext::GetCurrentAI(); context != nullptr && context->MayPost())
        context->Post(std::move(command));
}

CTheatre* CAIUnit::GetTheatre(const CAIUnit& agent)
{
    const CAIAgent* root = &agent;
    // An agent without a parent is its own root. The id comes from the root, the country from the
    // agent asked about.
    while (root->GetParent() != nullptr)
        root = root->GetParent();
    const auto* unitRoot = dynamic_cast<const CAIUnit*>(root);
    if (unitRoot == nullptr)
        return nullptr;
    CCountry* country = agent.GetCountry();
    if (country == nullptr || unitRoot->m_TheatreId.IsNull())
        return nullptr;
    return country->GetAIStrategy().FindTheatre(unitRoot->m_TheatreId);
}

int CAIUnit::GetDesiredCommandLevel(const CAIUnit& agent)
{
    // An active plan counts its own area, even an empty one, before the theatre's provinces are
    // considered. Up to 5 provinces give a corps, 6 to 10 an army, 11 to 29 an army group and 30
    // or more a theatre.
    std::size_t count = 0;
    if (agent.m_Unit != nullptr && agent.m_Unit->GetPlan().IsActive())
        count = agent.m_Unit->GetPlan().GetOpsArea().size();
    else if (const CTheatre* theatre = GetTheatre(agent))
        count = theatre->GetProvinces().size();
    else
        return LEVEL_CORPS;
    if (count <= 5)
        return LEVEL_CORPS;
    if (count <= 10)
        return LEVEL_ARMY;
    if (count < 30)
        return LEVEL_ARMYGROUP;
    return LEVEL_THEATRE;
}

CAIAgent* CAIUnit::FindCommandingAgent(const CUnit& unit)
{
    // The search starts at the unit itself and ends at the nearest agent above it.
    for (const CUnit* up = &unit; up != nullptr; up = up->GetParent())
        if (up->GetAIAgent() != nullptr)
            return up->GetAIAgent();
    return nullptr;
}

bool CAIUnit::IsTopAgent() const
{
    // This holds when the unit's own entry is this agent, whatever agents stand higher in the
    // tree. It fails for an agent that was attached while cancelled and never entered.
    return m_Unit != nullptr && FindCommandingAgent(*m_Unit) == this;
}

const std::vector<CProvince*>* CAIUnit::GetRootProvinces() const
{
    const CAIAgent* root = this;
    while (root->GetParent() != nullptr)
        root = root->GetParent();
    const auto* unitRoot = dynamic_cast<const CAIUnit*>(root);
    // The result points into the root agent's own list, so it must not be kept beyond that agent.
    return unitRoot != nullptr ? &unitRoot->m_OperationsArea : nullptr;
}

void CAIUnit::Plan()
{
    const CAIUnitSchedule slots(CCurrentGameState::Get().GetDate().GetHours(), GetCountryTag().GetIndex());
    if (m_ReplanTheatre || slots.IsWeeklyTheatreHour())
        PlanTheatre(*this, GetTheatre(*this));
    if (slots.IsOwnHour() || !m_StanceSet)
        UpdatePlanAxis();
    if (m_Unit != nullptr && m_Unit->IsLand())
        CopyObjectives(*this);
    UpdateCommandLevel(slots.IsFullCheck());
    if (slots.IsOrganisationHour())
        OrganiseSubordinates();
    // The steps above also run for an agent without a unit; those below read m_Unit, some of them
    // unchecked.
    if (m_Unit == nullptr)
        return;
    if (slots.IsAreaHour())
        RebuildTheatreAreas();
    const bool daily = slots.IsDailyHour() || m_RunDaily;
    m_StrengthRatio = ComputeStrengthRatio(*this);
    if (m_Reclassify || slots.IsAreaHour() || daily)
        ClassifyForces();
    // A player's theatre posts its powers with its wanted forces.
    if (daily && !GetCountryGameState().IsHuman(GetCountryTag().GetIndex()))
        UpdatePowerBalance();
    // Comes before PlanTargets, which rebuilds the targets whenever this list is not empty.
    UpdateThreatenedProvinces(*this);
    if (daily)
        ManageExpeditionaryForces();
    if (daily || !m_BaseScoresBuilt)
        ScoreBases(*this);
    PlanTargets(daily);
    // In wartime the operations and land attacks also run at hours 0, 3, 6 and so on to 21, beside
    // the daily run.
    const bool wartime = slots.GetHour() % 3 == 0 && IsWartime();
    if (daily || wartime)
        RunOperations(daily);
    if (daily)
        MoveHeadquarters();
    if (IsTopAgent())
    {
        // The overseas plan follows the daily hour alone; m_RunDaily brings forward the air and
        // naval plans but not this one.
        PlanOverseasOperations(slots.IsDailyHour());
        PlanAirOperations(daily);
        PlanNavalOperations(daily || m_NavalReplan);
    }
    ReturnToAnchor();
    if (daily || wartime)
        PlanLandAttacks();
}

void CAIUnit::PlanTargets(bool daily)
{
    // The first build, and any threatened province, does not wait for the daily run. This is also
    // where the agent becomes ready.
    if (!m_TargetsBuilt || !m_ThreatenedProvinces.IsEmpty())
    {
        BuildTargets();
        m_Ready = true;
        return;
    }
    if (!daily)
        return;
    // On the daily run the targets are rebuilt on days 7, 14, 21 and 28, or every time while the
    // AI is not in control.
    if (CCurrentGameState::Get().GetDate().GetDayOfMonth() % 7 == 0 || !m_AI->IsInControl())
        BuildTargets();
}

void CAIUnit::RunOperations(bool daily)
{
    // Wanted forces are set once a day and by theatre agents only; the three-hourly wartime runs
    // pass false and go straight to the fronts.
    if (daily && m_Unit->GetLevel() == LEVEL_THEATRE && !m_TheatreId.IsNull())
    {
        if (GetCountryGameState().IsHuman(GetCountryTag().GetIndex()))
            UpdateWantedForcesPlayer(*this);
        else
            UpdateWantedForcesAI(*this);
    }
    RunFrontOperations();
    WithdrawFromLosingDefences();
    if (!m_AirTransports.empty())
        PlanAirLandings();
    CheckMovingUnits();
}

bool CAIUnit::IsWartime() const
{
    const CCountry* country = GetCountry();
    // The rebel test walks the owned provinces, so it stands last and runs only for a country in
    // neither kind of war.
    return country != nullptr && (country->IsAtWar() || country->IsInUndeclaredWar() || HoldsRebelProvince(*country));
}

bool IsUnitBusy(const CUnit& unit)
{
    // A destination set by the AI makes the unit busy whatever its order is.
    if (COrvAI::GetReadableAIDestination(unit) > 0)
        return true;
    const int order = unit.GetOrder().GetType();
    // Units supporting an attack or protecting carriers count as free for other work; any other
    // order except none makes them busy.
    if (order == TOKEN_support_attack || order == TOKEN_carrier_protection)
        return false;
    return order != TOKEN_none;
}
