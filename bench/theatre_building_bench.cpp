// Theatre building on the large generated world at its start date: every
// country's theatres built from scratch (goal: 100 ms for all 200, 5 ms the
// slowest country), refreshed (goal: 0.5 ms a country), an hour in which no
// rebuild is due, and units finding their theatre.

#include <benchmark/benchmark.h>

#include "ai/ai_strategy.h"
#include "country/country.h"
#include "gamestate/simulation_steps.h"
#include "started_world.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
SLoadedWorld& GetWorld()
{
    return GetStartedWorld("theatre_building_bench");
}

// Runs the step on every country's strategy once per iteration and times each call with its own
// pair of clock reads, since the library only times whole iterations. Nothing is put back between
// iterations, so each pass starts from the theatres the pass before it left.
template <class FStep>
void TimeEveryCountry(benchmark::State& state, FStep step)
{
    SLoadedWorld& world = GetWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const std::vector<CCountry*> countries = StartedCountries();
    double slowest = 0.0;
    std::size_t theatres = 0;
    for (auto _ : state)
    {
        // Cleared each iteration, so the counter shows the theatres of the last pass alone;
        // without this it would grow with the iteration count.
        theatres = 0;
        for (CCountry* country : countries)
        {
            const auto start = std::chrono::steady_clock::now();
            step(country->GetAIStrategy());
            const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
            // The maximum runs over all countries and all iterations: steps of 80, 310 and 95 us
            // give 310, so a single disturbed call is enough to set it.
            slowest = std::max(slowest, took.count());
            theatres += country->GetAIStrategy().GetTheatres().size();
        }
    }
    state.counters["countries"] = static_cast<double>(countries.size());
    state.counters["theatres"] = static_cast<double>(theatres);
    state.counters["slowest_us"] = slowest;
}

void BM_RebuildEveryCountrysTheatres(benchmark::State& state)
{
    TimeEveryCountry(state, [](CAIStrategy& strategy) { strategy.UpdateTheatres(true); });
}

void BM_RefreshEveryCountrysTheatres(benchmark::State& state)
{
    TimeEveryCountry(state, [](CAIStrategy& strategy) { strategy.RefreshTheatres(true); });
}

// The hourly step with no rebuild due: only the mark is read.
void BM_HourWithoutRebuild(benchmark::State& state)
{
    // The shared loop hands over only the strategy, so the country is fetched back through its
    // owner pointer, which must not be null here.
    TimeEveryCountry(state, [](CAIStrategy& strategy) {
        GetSimulationSteps().UpdateStrategyHourly(*strategy.GetOwnerCountry(), false);
    });
}

void BM_FindTheatre(benchmark::State& state)
{
    SLoadedWorld& world = GetWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    // Two lists kept in step: strategies[i] belongs to the country that owns units[i]. Both are
    // filled before the timed loop, so that it measures the lookups and not the walk over
    // countries.
    std::vector<const CUnit*> units;
    std::vector<const CAIStrategy*> strategies;
    for (CCountry* country : StartedCountries())
        for (const auto& unit : country->GetUnits().GetUnits())
        {
            units.push_back(unit.get());
            strategies.push_back(&country->GetAIStrategy());
        }
    long long found = 0;
    long long calls = 0;
    for (auto _ : state)
        for (std::size_t i = 0; i < units.size(); ++i)
        {
            // Counting the hits uses each result, which with DoNotOptimize below keeps the
            // compiler from dropping the calls.
            found += CUnit::FindTheatre(*units[i], *strategies[i]) != nullptr ? 1 : 0;
            ++calls;
        }
    benchmark::DoNotOptimize(found);
    // A rate counter is divided by the run's seconds: 6000 calls in 0.5 s show as 12000 per
    // second.
    state.counters["calls"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate);
    state.counters["units"] = static_cast<double>(units.size());
}
} // namespace

BENCHMARK(BM_RebuildEveryCountrysTheatres)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshEveryCountrysTheatres)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HourWithoutRebuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindTheatre)->Unit(benchmark::kMillisecond);
