// The computer opponent's hour: its agents updated and its country-level
// routines run, each in its hour slot of the day, so that the work of the
// countries is spread over the 24 hours.

#include "ai/orv_ai.h"

#include "ai/ai_agent.h"
#include "ai/ai_strategy.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "units/theatre.h"

namespace
{
constexpr std::int32_t TICK_HOUR_ORIGIN = 43800000;

void UpdateAgents(const CList<CAIAgent*>& agents, bool onlyTicking)
{
    for (const CList<CAIAgent*>::CNode* node = agents.GetHead(); node != nullptr;)
    {
        const CList<CAIAgent*>::CNode* next = node->GetNext();
        CAIAgent* agent = node->GetValue();
        if (!node->IsRemoved() && agent != nullptr && (!onlyTicking || agent->WantTicks()))
            agent->Update();
        node = next;
    }
}
} // namespace

int COrvAI::GetTickHour(const COrvDate& date)
{
    return static_cast<int>((std::int64_t{date.GetHours()} - TICK_HOUR_ORIGIN) % 24);
}

bool COrvAI::HasEveryTheatreItsHeadquarters() const
{
    for (const std::unique_ptr<CTheatre>& theatre : m_Country->GetAIStrategy().GetTheatres())
        if (theatre->GetUnit() == nullptr)
            return false;
    return true;
}

void COrvAI::Tick()
{
    if (m_Suspended || m_Country == nullptr)
        return;
    if (IsTheatreUpdatePending(*m_Country))
        return;
    const bool local = IsLocalCountry();
    if (local && IsInControl())
        SetInControl(false);
    RefreshUnitDestinations();
    ManageUndergrounds();
    if (m_Country->GetNumberOfOwnedProvinces() <= 0 && !m_Country->IsGovernmentInExile())
    {
        SendExpeditionaryForces();
        return;
    }
    CCurrentGameState& state = CCurrentGameState::Get();
    bool first = !m_FirstFullTickDone;
    if (first && state.IsLoadedGame() && !m_Restored)
    {
        // A save without the AI's record: the units keep the hierarchy they
        // were saved with.
        first = false;
        m_HeadquartersAttachmentPending = false;
    }
    UpdateAgents(m_MinisterList, true);
    AnswerProposals();
    if (local && GetLocalAutomation(AUTOMATION_DEPLOYMENT) == 1)
        DeployUnits();
    if (!IsInControl() && local && m_UnitAgents.IsEmpty() && state.IsLoadedGame())
        RebuildUnitAgents();
    if (RemoveOrphanedTheatreHeadquarters())
        return;
    if (m_HeadquartersAttachmentPending && HasEveryTheatreItsHeadquarters())
    {
        AttachUnitsToHeadquarters(local);
        m_HeadquartersAttachmentPending = false;
        return;
    }
    UpdateAgents(m_UnitAgents, false);
    UpdateAgents(m_InvasionAgents, false);

    const int hour = GetTickHour(state.GetDate());
    if (state.GetDate().GetDayOfMonth() == 1 && hour == 1)
        m_RejectedAreas.RemoveAll();
    if (hour == GetOwnSlot(m_Index))
        AssignConvoysAndPorts();
    m_TickTargets.clear();
    ManageInvasions(m_TickTargets);
    if (IsInControl() || !local)
        RunLeadingSlots(first, hour);
    else
        RunPlayerUnitSlots(hour, m_TickTargets);
    m_TickTargets.clear();
}

void COrvAI::RunLeadingSlots(bool first, int hour)
{
    const int own = GetOwnSlot(m_Index);
    const int second = GetSecondSlot(m_Index);
    const int third = GetThirdSlot(m_Index);
    if (first || hour == third)
        PlaceUnits();
    EnsureTheatreAgents();
    OrganiseUnits();
    if (hour == own)
    {
        ChoosePrideOfFleet();
        if (m_FirstFullTickDone)
            BalanceDivisions();
        UpdateAlliedObjectives();
        EvaluateAreaTargets(nullptr);
        RankEnemyBases();
        UpdateTheatreObjectives();
        PlanMilitaryAgents(nullptr, m_TickTargets);
    }
    else if (hour == second)
    {
        AssignTransportFleets();
        DeployUnits();
        AssignLeaders();
    }
    else if (hour == third)
    {
        ClearSubUnitRequests();
        ReorganiseFleets();
        TransferDivisions();
        PromoteLeaders();
    }
    SetFrontStances(hour == third);
    m_FirstFullTickDone = true;
}

void COrvAI::RunPlayerUnitSlots(int hour, std::vector<COwnerArea*>& targets)
{
    if (hour % 2 != 0)
        return;
    for (const CList<CAIAgent*>::CNode* node = m_UnitAgents.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() != nullptr)
        {
            EvaluateAreaTargets(node->GetValue());
            PlanMilitaryAgents(node->GetValue(), targets);
        }
}

// A player hands the computer whole fields (the automation settings), never
// single units: no unit keeps a mark of its own that asks for an agent, so
// after a load the player's own computer opponent has none to rebuild.
void COrvAI::RebuildUnitAgents() {}
