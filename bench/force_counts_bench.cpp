// The countries' force counts on the large generated world at its start
// date: the hourly recount of every country, serially and spread over the
// worker threads as the hourly pass spreads it (goal: under 0.3 ms an hour
// on 8 threads), and the default historical models of every country (goal:
// well under 100 ms for 200 countries).

#include <benchmark/benchmark.h>

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "platform/usable_cpus.h"
#include "started_world.h"
#include "units/owned_units.h"

#include <tbb/global_control.h>
#include <tbb/parallel_for.h>

#include <vector>

namespace
{
SLoadedWorld& GetWorld()
{
    return GetStartedWorld("force_counts_bench");
}

void BM_ForceCountsOfEveryCountry(benchmark::State& state)
{
    SLoadedWorld& world = GetWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const std::vector<CCountry*> countries = StartedCountries();
    // The start of a game gives the countries their orders of battle.
    for (CCountry* country : countries)
        if (country->GetUnits().GetUnits().empty())
            country->LoadOrderOfBattle();
    const int threads = static_cast<int>(state.range(0));
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(threads));
    for (auto _ : state)
    {
        if (threads == 1)
            for (CCountry* country : countries)
                country->UpdateForceCounts();
        else
            tbb::parallel_for(std::size_t{0}, countries.size(),
                              [&countries](std::size_t i) { countries[i]->UpdateForceCounts(); });
    }
    double brigades = 0;
    for (const CCountry* country : countries)
        brigades += static_cast<double>(country->GetBrigadeTotal().GetRaw()) / 1000.0;
    state.counters["threads"] = threads;
    state.counters["countries"] = static_cast<double>(countries.size());
    state.counters["brigades"] = brigades;
}

void BM_DefaultModelsOfEveryCountry(benchmark::State& state)
{
    SLoadedWorld& world = GetWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const std::vector<CCountry*> countries = StartedCountries();
    for (auto _ : state)
        for (CCountry* country : countries)
            country->CreateDefaultModels();
    state.counters["countries"] = static_cast<double>(countries.size());
}
} // namespace

BENCHMARK(BM_ForceCountsOfEveryCountry)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_DefaultModelsOfEveryCountry)->Unit(benchmark::kMillisecond);
