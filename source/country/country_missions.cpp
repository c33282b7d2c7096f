// A country's missions: the daily step that completes, fails or draws the
// active mission, its cancellation and the pride of the fleet.

#include "country/country.h"

#include "gamestate/current_game_state.h"
#include "gamestate/simulation_steps.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "rules/defines.h"
#include "script/active_mission.h"
#include "script/mission.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/unit.h"

#include <algorithm>
#include <cstdint>

namespace
{
// A cancelled mission is not drawn again for five 365-day years.
constexpr std::int64_t CANCELLED_MISSION_EXCLUSION_HOURS = 43800;

bool IsLocalCountry(const CCountryTag& tag)
{
    return CCurrentGameState::Get().GetLocalTag() == tag;
}
} // namespace

// A null result means that no message is shown. Completion has a text for both the local and the
// other countries, while failure and drawing are announced just to the country itself.
const char* CCountry::GetMissionMessageType(EMissionOutcome outcome, bool local)
{
    switch (outcome)
    {
    case EMissionOutcome::COMPLETED: return local ? MESSAGE_MISSIONDONEUS : MESSAGE_MISSIONDONEOTHER;
    case EMissionOutcome::FAILED: return local ? MESSAGE_MISSIONFAILEDUS : nullptr;
    case EMissionOutcome::DRAWN: return local ? MESSAGE_NEWMISSIONUS : nullptr;
    case EMissionOutcome::NONE: break;
    }
    return nullptr;
}

// One call does at most one step: it either draws a mission or settles the active one. A mission
// settled today leaves the slot empty, so its successor is drawn by a later call at the earliest.
CCountry::EMissionOutcome CCountry::UpdateMissions()
{
    if (GetNumberOfOwnedProvinces() == 0 || m_Tag.IsRebel())
        return EMissionOutcome::NONE;
    CActiveMission& active = *m_ActiveMission;
    if (!active.IsOrdinary())
    {
        // The cancelled mission's name is handed over just while its exclusion still runs.
        const std::string excluded = IsMissionExcluded(m_LastCancelledMission) ? m_LastCancelledMission : std::string();
        active.Start(excluded, m_Tag);
        // Start may leave the slot without an ordinary mission. That ends the step without a
        // message or a new strategy, and the next call tries again.
        if (!active.IsOrdinary())
            return EMissionOutcome::NONE;
        ShowMissionMessage(EMissionOutcome::DRAWN);
        GetSimulationSteps().RecalculateStrategy(*this);
        return EMissionOutcome::DRAWN;
    }
    EMissionOutcome outcome = EMissionOutcome::NONE;
    const CEventScope scope(active.GetScope());
    if (active.GetMission().GetSuccess().IsTrue(scope))
    {
        // The success test comes before the abort test, so a mission that meets both on the same
        // day counts as completed.
        m_LastMission = active.GetMission().GetName();
        CEventScope effectScope(active.GetScope());
        active.GetMission().GetEffect().Execute(effectScope, 0);
        outcome = EMissionOutcome::COMPLETED;
    }
    else if (active.IsAborted())
    {
        m_LastMission = active.GetMission().GetName();
        outcome = EMissionOutcome::FAILED;
    }
    else
        return EMissionOutcome::NONE;
    // The message takes its title and description from the active mission, so it must go out
    // before the slot is reset.
    ShowMissionMessage(outcome);
    *m_ActiveMission = CActiveMission();
    GetSimulationSteps().RecalculateStrategy(*this);
    return outcome;
}

void CCountry::ShowMissionMessage(EMissionOutcome outcome)
{
    // A null type ends the method before any text parameters are built.
    const char* type = GetMissionMessageType(outcome, IsLocalCountry(m_Tag));
    if (type == nullptr)
        return;
    const CActiveMission& active = *m_ActiveMission;
    CMessage::CTextValues values = UpdateTextParameters();
    if (outcome == EMissionOutcome::DRAWN)
        values.emplace_back("HEADER", active.GetHeaderText());
    values.emplace_back("MISSION", active.GetTitleText());
    values.emplace_back("DESC", outcome == EMissionOutcome::DRAWN ? active.GetDescText() : active.GetEffectText());
    CMessageHandler& handler = CMessageHandler::GetInstance();
    ShowMessage<CMessageHandler>(handler, &handler, nullptr,
                                 CMessage(handler.GetMessageType(type), std::move(values), nullptr, {}, {}, m_Tag));
}

bool CCountry::IsMissionExcluded(std::string_view name) const
{
    if (name.empty() || name != m_LastCancelledMission)
        return false;
    // The sum is made in 64 bits. A mission cancelled at hour 1000 is excluded until hour 44800:
    // still at 44799, no longer at 44800.
    const std::int64_t until = std::int64_t{m_LastMissionCancel.GetHours()} + CANCELLED_MISSION_EXCLUSION_HOURS;
    return until > CCurrentGameState::Get().GetDate().GetHours();
}

// Unlike UpdateMissions, this neither shows a message nor recalculates the strategy. The name has
// to be saved before the slot is reset, because it is read from the active mission.
void CCountry::CancelMission()
{
    m_LastMission = m_ActiveMission->GetMission().GetName();
    m_LastCancelledMission = m_LastMission;
    *m_ActiveMission = CActiveMission();
    m_LastMissionCancel = CCurrentGameState::Get().GetDate();
}

// Returns the first pride met in unit order, or null if there is none. The ship stays owned by its
// unit.
CSubUnit* CCountry::FindPrideOfTheFleet() const
{
    for (const std::unique_ptr<CUnit>& unit : m_Units->GetUnits())
    {
        if (!unit->IsNaval())
            continue;
        for (const std::unique_ptr<CSubUnit>& ship : unit->GetSubUnits())
            if (ship->IsPride())
                return ship.get();
    }
    return nullptr;
}

// The price of moving the pride falls as the chosen ship improves on the current one. With a base
// of raw 10000 and an upgrade lead of 3, it is 10000 / 4 = 2500; a larger hull as well halves that
// to 1250. Without a current ship it is zero.
CFixedPoint CCountry::CalcPrideRedesignationDissent(const CSubUnit* current, const CSubUnit* chosen)
{
    if (current == nullptr || chosen == nullptr)
        return CFixedPoint();
    std::int64_t dissent = CDefines::GetInstance().Get(EMilitaryDefine::PRIDE_BASE_REDESIGNATION_DISSENT).GetRaw();
    const std::int64_t ahead = std::int64_t{chosen->GetUpgradeLevelSum()} - current->GetUpgradeLevelSum();
    if (ahead > 0)
        dissent = dissent * 1000 / ((ahead + 1) * 1000);
    if (current->GetType().GetStatistic(STAT_HULL).GetRaw() < chosen->GetType().GetStatistic(STAT_HULL).GetRaw())
        dissent = dissent * 1000 / 2000;
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(dissent));
}

void CCountry::MakePrideOfTheFleet(CSubUnit& ship)
{
    if (ship.IsPride())
        return;
    // The price is worked out and the old pride cleared before the new one is set, so the search
    // cannot find the new ship in place of the old. A first designation costs nothing.
    if (CSubUnit* current = FindPrideOfTheFleet())
    {
        AddDissent(CalcPrideRedesignationDissent(current, &ship).GetRaw());
        current->SetPride(false);
    }
    ship.SetPride(true);
}
