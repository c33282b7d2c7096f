// The AI strategy on the large generated world at its start date: every
// country's live strategy computed again (goal: under 50 ms for all 200),
// and the two hostility tests that fronts and theatres ask often (goal:
// under 1 µs a call, with no allocation).

#include <benchmark/benchmark.h>

#include "ai/ai_strategy.h"
#include "counting_allocator.h"
#include "country/country.h"
#include "started_world.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
// Measures the AI strategy from two sides on one started world, which both benchmarks fetch
// through GetWorld and skip if it is not ready. The first recalculates every country's strategy in
// each iteration; the second recalculates them once up front, then only queries them for each pair
// of countries.
SLoadedWorld& GetWorld()
{
    return GetStartedWorld("ai_strategy_bench");
}

void BM_RecalculateEveryStrategy(benchmark::State& state)
{
    SLoadedWorld& world = GetWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const std::vector<CCountry*> countries = StartedCountries();
    double slowest = 0.0;
    for (auto _ : state)
        for (CCountry* country : countries)
        {
            const auto start = std::chrono::steady_clock::now();
            country->GetAIStrategy().Recalculate();
            const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
            // Keeps the longest single call over all countries and iterations, not an average.
            slowest = std::max(slowest, took.count());
        }
    state.counters["countries"] = static_cast<double>(countries.size());
    state.counters["slowest_us"] = slowest;
}

void BM_HostilityTests(benchmark::State& state)
{
    SLoadedWorld& world = GetWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const std::vector<CCountry*> countries = StartedCountries();
    // Done before the loop and before the allocation baseline, so neither the timing nor the
    // allocation count includes it.
    for (CCountry* country : countries)
        country->GetAIStrategy().Recalculate();
    long long calls = 0;
    bool any = false;
    const long long before = bench::AllocationCount();
    for (auto _ : state)
        for (const CCountry* owner : countries)
            for (const CCountry* other : countries)
            {
                // XOR folds each answer into one flag that DoNotOptimize later consumes, so the
                // compiler cannot drop the calls as unused. The pairs include a country with
                // itself: 200 countries give 200 x 200 x 2 = 80,000 calls an iteration, so 80 ms
                // an iteration means 1 µs a call.
                any ^= owner->GetAIStrategy().IsEnemy(other->GetTag());
                any ^= owner->GetAIStrategy().IsHostile(other->GetTag());
                calls += 2;
            }
    benchmark::DoNotOptimize(any);
    state.counters["calls"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate);
    state.counters["allocations"] = static_cast<double>(bench::AllocationCount() - before);
}
} // namespace

BENCHMARK(BM_RecalculateEveryStrategy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostilityTests)->Unit(benchmark::kMillisecond);
