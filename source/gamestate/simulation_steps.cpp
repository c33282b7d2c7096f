// The defaults that call the steps' owners. The map's redraw belongs to the
// in-game shell, which installs its own steps; on a machine without a map
// (the headless driver, a bare test) it is an expected waiting step.

#include "gamestate/simulation_steps.h"

#include "ai/ai_strategy.h"
#include "country/country.h"
#include "gamestate/game_state.h"
#include "platform/waiting_step.h"

namespace
{
// A plain base object, so with nothing installed the calls still reach the owners through the
// default methods below.
CSimulationSteps s_EmptySteps;
CSimulationSteps* s_Installed = nullptr;
CWaitingStep s_MapEntryStep("intelligence: the map redraws a province's view", "the map's fog of war",
                            EWaitingStepOwner::MAP);
} // namespace

CSimulationSteps::~CSimulationSteps() = default;

void CSimulationSteps::UpdateStrategyHourly(CCountry& country, bool)
{
    CAIStrategy& strategy = country.GetAIStrategy();
    // Theatres are rebuilt only when a refresh is pending; the hour flag plays no part in this
    // default.
    if (strategy.IsTheatreRefreshPending())
        strategy.UpdateTheatres(false);
}

void CSimulationSteps::RefreshMapEntry(CProvince&)
{
    // Only records that the step was reached; the province is not touched. Steps that override
    // this method replace the record with their own work.
    s_MapEntryStep.Reach();
}

void CSimulationSteps::CheckAgedStrategy(CCountry& country)
{
    // The age test is left to the strategy, so this can be called daily; RecalculateStrategy below
    // asks for the computation without that condition.
    country.GetAIStrategy().RecalculateWhenAged();
}

void CSimulationSteps::RecalculateStrategy(CCountry& country)
{
    country.GetAIStrategy().Recalculate();
}

void CSimulationSteps::UpdateForceCounts(CCountry& country)
{
    country.UpdateForceCounts();
}

void CSimulationSteps::UpdateAITrade(CCountry& country, CPassOutbox& outbox, unsigned slot)
{
    // The outbox and slot are handed on unchanged, so the caller's choice of slot holds for what
    // the country posts.
    country.UpdateAITrade(outbox, slot);
}

void CSimulationSteps::ResetDailyGoodsStatistics(CCountry& country)
{
    country.ResetDailyGoodsStatistics();
}

void CSimulationSteps::ResetDailyTradeStatistics(CCountry& country)
{
    country.ResetDailyTradeStatistics();
}

CFixedPoint CSimulationSteps::GetDailyIncome(const CCountry& country, int goods) const
{
    return country.GetDailyIncome(goods);
}

void CSimulationSteps::ReplaceDisallowedLaws(CCountry& country)
{
    country.ReplaceDisallowedLaws();
}

void CSimulationSteps::UpdateVictoryConditionsDaily(CGameState& state)
{
    state.UpdateVictoryConditions();
}

void CSimulationSteps::ClearVictoryConditions(CGameState& state)
{
    state.ClearVictoryConditions();
}

void CSimulationSteps::ReadScenarioVictoryConditions(CGameState& state, const CScenario& scenario)
{
    state.ReadScenarioVictoryConditions(scenario);
}

void CSimulationSteps::ReadFactionAims(CGameState& state)
{
    state.ReadFactionAims();
}

CSimulationSteps& GetSimulationSteps()
{
    // The choice is made at each call, so a reference kept from before SetSimulationSteps goes on
    // naming the earlier steps.
    return s_Installed != nullptr ? *s_Installed : s_EmptySteps;
}

void SetSimulationSteps(CSimulationSteps* steps)
{
    // Only the pointer is kept: the steps must live until others, or null, are installed.
    s_Installed = steps;
}
