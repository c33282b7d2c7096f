// A new game from history.

#include "gamestate/new_game.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/history_database.h"
#include "maths/mersenne_twister.h"
#include "persistence/id_registry.h"
#include "platform/log.h"
#include "script/event_manager.h"
#include "units/unit.h"

void ResetObjectCounters()
{
    CGameState& state = CCurrentGameState::Get();
    CUnit::SetCounter(1);
    state.SetRebelCounter(1);
    state.SetConvoyCounter(1);
    state.SetTheatreCounter(1);
}

void ResetGameState(bool resetPlayers)
{
    CCurrentGameState& state = CCurrentGameState::Get();
    state.Reset();
    if (resetPlayers)
        state.ResetPlayers();
    ResetObjectCounters();
    state.SetLoading(false);
    state.ResetForNewGame();
}

bool StartNewGame(CScenario* scenario)
{
    ResetGameState(true);
    return SetUpNewGame(scenario);
}

bool SetUpNewGame(CScenario* scenario)
{
    CCurrentGameState& state = CCurrentGameState::Get();
    // A new game hands this machine's identities out from the first, as in
    // a program that played no game before.
    CIdRegistry::GetInstance().RestartCounter();
    CHistoryDataBase::GetInstance().MoveHistoryToGameState(state.GetDate());
    bool whole = true;
    for (CCountry* country : state.GetCountries())
        if (country != nullptr && !country->LoadOrderOfBattle())
        {
            LOG(LOG_CATEGORY_ERROR) << "The order of battle of " << country->GetTag().ToString()
                                    << " could not be read whole" << std::endl;
            whole = false;
        }
    state.SetScenario(scenario);
    // The shared generator as a load restores it from the seed and the draw
    // count, so that a new game and its reloaded save draw alike.
    RestoreRandom();
    // The scenario decides which events are in play; only a new game draws
    // the seed of its first candidate lists.
    CEventManager& events = CEventManager::GetInstance();
    events.LoadEvents();
    events.BuildCandidateLists(state, GetRandom());
    state.RefreshIntel();
    return whole;
}
