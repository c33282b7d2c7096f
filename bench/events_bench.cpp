// The events of the large generated world: the monthly rebuild of every
// country's candidate lists and sixty daily polls (a rebuild every thirty),
// serial as in the game (the conditions of one poll share one scope). Aims:
// a poll under 1 ms, a rebuild under 30 ms.

#include <benchmark/benchmark.h>

#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "loaded_world.h"
#include "map/province.h"
#include "map/province_template.h"
#include "maths/mersenne_twister.h"
#include "script/event_manager.h"

#include <vector>

namespace
{
constexpr int POLL_DAYS = 60;
constexpr int DAYS_PER_REBUILD = 30;

void ReleaseGame()
{
    CEventManager::SetInstance(nullptr);
    CCurrentGameState::SetInstance(nullptr);
}

// A fresh game with the land dealt out among the countries and the events loaded.
CGameState& StartGame()
{
    CCurrentGameState::SetInstance(nullptr);
    CCurrentGameState& state = CCurrentGameState::Get();
    state.SetUpAtStart("");
    // Land province k goes to country 1 + k mod (count - 1).
    const std::vector<CCountry*>& countries = state.GetCountries();
    const std::size_t owners = countries.size() > 1 ? countries.size() - 1 : 0;
    std::size_t land = 0;
    for (CProvince* province : state.GetProvinces())
        if (owners > 0 && province != nullptr && province->GetTemplate() != nullptr &&
            province->GetTemplate()->IsLand())
            province->ChangeOwner(countries[1 + land++ % owners]->GetTag());
    state.SetDate(COrvDate("1936.1.1"));
    CEventManager::GetInstance().LoadEvents();
    return state;
}

CGameState* PreparedGame(benchmark::State& bench)
{
    SLoadedWorld& world = GetLoadedWorld("events_bench", ReleaseGame);
    if (!world.m_Ready)
    {
        bench.SkipWithError(world.m_Error.c_str());
        return nullptr;
    }
    return &StartGame();
}

void BM_RebuildCandidateLists(benchmark::State& bench)
{
    CGameState* state = PreparedGame(bench);
    if (state == nullptr)
        return;
    for (auto _ : bench)
        CEventManager::GetInstance().BuildCandidateLists(*state, GetRandom());
    bench.counters["events"] = static_cast<double>(CEventManager::GetInstance().GetCountryEvents().size());
}
BENCHMARK(BM_RebuildCandidateLists)->Unit(benchmark::kMillisecond);

void BM_DailyPoll(benchmark::State& bench)
{
    CGameState* state = PreparedGame(bench);
    if (state == nullptr)
        return;
    CEventManager& events = CEventManager::GetInstance();
    int day = 0;
    for (auto _ : bench)
    {
        if (day % DAYS_PER_REBUILD == 0)
        {
            bench.PauseTiming();
            events.BuildCandidateLists(*state, GetRandom());
            bench.ResumeTiming();
        }
        events.PollEvents(*state);
        ++day;
    }
    bench.counters["pending"] = static_cast<double>(state->GetEventRecords().GetPendingChoices().size());
}
BENCHMARK(BM_DailyPoll)->Iterations(POLL_DAYS)->Unit(benchmark::kMillisecond);
} // namespace
