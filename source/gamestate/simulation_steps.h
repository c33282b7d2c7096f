#pragma once
// The operations that the clock's hourly, daily and monthly updates and the
// province intelligence call on their owners: the countries' daily and
// monthly work, the strategies, the economy, the victory conditions and the
// map's redraw. Each is named after the owner's operation and calls it; the
// map's redraw is the in-game shell's (it installs steps of its own), and on
// a machine without a map it counts as a waiting step of the map. Tests
// install their own to watch the order of the steps or to give answers.

#include "maths/fixed_point.h"

class CCountry;
class CGameState;
class CPassOutbox;
class CProvince;
class CScenario;

class CSimulationSteps
{
public:
    virtual ~CSimulationSteps();

    // Hourly update.
    // The strategy rebuilds its theatres when they changed, else takes its
    // hourly step, told whether this is the country's own hour (AI strategy).
    virtual void UpdateStrategyHourly(CCountry& country, bool ownHour);
    // The country pass: the country recounts its forces.
    virtual void UpdateForceCounts(CCountry& country);
    // The AI-trade pass: the country's automatic answers and trade scripts,
    // posting into the slot.
    virtual void UpdateAITrade(CCountry& country, CPassOutbox& outbox, unsigned slot);

    // Daily update.
    // The day's goods statistics are zeroed before the supplies flow.
    virtual void ResetDailyGoodsStatistics(CCountry& country);
    // The daily country pre-pass (parallel, writing only the country): the
    // trade, convoy and debt blocks are zeroed.
    virtual void ResetDailyTradeStatistics(CCountry& country);
    // The strategy is computed again when it is 10 days old (AI strategy).
    virtual void CheckAgedStrategy(CCountry& country);
    // The strategy is computed again at once: the country's mission changed
    // (AI strategy).
    virtual void RecalculateStrategy(CCountry& country);
    // The factions' victory conditions are checked (the game state's).
    virtual void UpdateVictoryConditionsDaily(CGameState& state);

    // The follow-up of a country's change of war, peace or faction: a law no
    // longer allowed gives way to the first allowed law of its group (laws):
    // the country's controlling machine posts the changes.
    virtual void ReplaceDisallowedLaws(CCountry& country);

    // The economy.
    // The day's income of a goods type of the country, from its goods
    // statistics.
    virtual CFixedPoint GetDailyIncome(const CCountry& country, int goods) const;

    // Intelligence.
    // The map redraws the province's entry from its display level and redraw
    // flag (the map's fog of war); any thread.
    virtual void RefreshMapEntry(CProvince& province);

    // The scenario in play: the victory-condition manager forgets its
    // conditions, reads a scenario's, or reads the faction aims file with the
    // two counts of the defines (the game state's).
    virtual void ClearVictoryConditions(CGameState& state);
    virtual void ReadScenarioVictoryConditions(CGameState& state, const CScenario& scenario);
    virtual void ReadFactionAims(CGameState& state);
};

// The installed steps; ones that do nothing when none is installed.
CSimulationSteps& GetSimulationSteps();
// Not owned; null installs the empty steps again.
void SetSimulationSteps(CSimulationSteps* steps);
