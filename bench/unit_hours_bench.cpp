// The units' share of the clock on the large generated world's starting
// forces: each hour the units' own steps in country and list order and the
// parallel unit pass, at 1 thread and at the core count (median and 99th
// percentile; goal under 1 ms on 8 cores), and the units' daily steps
// (goal under 10 ms).

#include <benchmark/benchmark.h>

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/pass_outbox.h"
#include "platform/usable_cpus.h"
#include "started_world.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
// Each hour gives one sample, 120 in all for the single iteration registered below; the daily
// benchmark gets 10.
constexpr int HOURS = 24 * 5;
constexpr int DAYS = 10;
constexpr unsigned HOURLY_PASS_PARTS = 32;

SLoadedWorld& GetWorld()
{
    return GetStartedWorld("unit_hours_bench");
}

// Gathers plain pointers in country order, then list order. The countries keep ownership, so the
// list holds only while no unit is destroyed.
std::vector<CUnit*> AllUnits()
{
    std::vector<CUnit*> units;
    for (CCountry* country : StartedCountries())
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
            units.push_back(unit.get());
    return units;
}

double Milliseconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Sorts the caller's samples in place, so their time order is lost. The indexes round down: of 120
// samples the median is index 60 and the 99th percentile index 118, the second largest; of 10
// samples they are 5 and 9, the latter simply the slowest. An empty list reports 0 instead of
// reading past its end.
void Report(benchmark::State& state, std::vector<double>& times, const char* prefix)
{
    std::sort(times.begin(), times.end());
    state.counters[std::string(prefix) + "median_ms"] = times.empty() ? 0.0 : times[times.size() / 2];
    state.counters[std::string(prefix) + "p99_ms"] = times.empty() ? 0.0 : times[times.size() * 99 / 100];
}

// The hour's walk and pass over every unit, as the clock runs them.
void BM_UnitHour(benchmark::State& state)
{
    SLoadedWorld& world = GetWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const int threads = static_cast<int>(state.range(0));
    // The setting is static, not part of this run's state, so it is made before the first pass and
    // set to 0 again after the loop.
    CGameState::SetThreadSetting(threads);
    const std::vector<CUnit*> units = AllUnits();
    const auto count = static_cast<unsigned>(units.size());
    CPassOutbox outbox;
    std::vector<double> walks;
    std::vector<double> passes;
    std::vector<double> hours;
    for (auto _ : state)
        for (int hour = 0; hour < HOURS; ++hour)
        {
            const auto start = std::chrono::steady_clock::now();
            for (CUnit* unit : units)
                unit->HourlyUpdate();
            const double walk = Milliseconds(start);
            const auto passStart = std::chrono::steady_clock::now();
            // Reset before every pass with the unit count, because each unit is handed the outbox
            // together with its own index, from 0 to count - 1.
            outbox.Reset(count);
            tbb::parallel_for(
                tbb::blocked_range<unsigned>(0, count, CGameState::GetPassGrain(count, HOURLY_PASS_PARTS)),
                [&units, &outbox](const tbb::blocked_range<unsigned>& range) {
                    // The ranges do not overlap, so each unit, and each index given to the outbox,
                    // is handled by exactly one task.
                    for (unsigned i = range.begin(); i != range.end(); ++i)
                        units[i]->ProcessHourly(outbox, i);
                },
                tbb::auto_partitioner());
            // parallel_for returns only when every range is done, so the flush runs on the calling
            // thread with no task still using the outbox. Its time counts as part of the pass.
            outbox.Flush();
            const double pass = Milliseconds(passStart);
            walks.push_back(walk);
            passes.push_back(pass);
            // The sum is kept per hour because medians do not add up: walks of 1, 2, 9 and passes
            // of 5, 1, 1 have medians 2 and 1, but the hours 6, 3, 10 have median 6.
            hours.push_back(walk + pass);
        }
    CGameState::SetThreadSetting(0);
    state.counters["threads"] = threads;
    state.counters["units"] = count;
    Report(state, hours, "hour_");
    Report(state, walks, "walk_");
    Report(state, passes, "pass_");
    state.counters["error_lines"] = world.m_ErrorLines;
}

// Every unit's daily step in country and list order.
void BM_UnitDay(benchmark::State& state)
{
    SLoadedWorld& world = GetWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    CCurrentGameState& game = CCurrentGameState::Get();
    std::vector<double> days;
    for (auto _ : state)
        for (int day = 0; day < DAYS; ++day)
        {
            // One sample covers the daily step of all countries together, not of one country.
            const auto start = std::chrono::steady_clock::now();
            for (CCountry* country : StartedCountries())
                game.UpdateUnitsDaily(*country);
            days.push_back(Milliseconds(start));
        }
    state.counters["units"] = static_cast<double>(AllUnits().size());
    Report(state, days, "day_");
    state.counters["error_lines"] = world.m_ErrorLines;
}
} // namespace

// Wall time is reported because the pass spreads its work over threads. On a machine with one
// usable core both arguments are 1 and the same case runs twice.
BENCHMARK(BM_UnitHour)
    ->Arg(1)
    ->Arg(GetUsableCpuCount())
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_UnitDay)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
