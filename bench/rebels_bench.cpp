// Rebels on the large generated world: the new game's risings from history
// (and those the daily revolt checks start) run 60 game days through the
// clock; after each day's ticks the factions' daily pass is timed on a
// direct call, and the monthly pass after every 30th day, printing the
// median and the worst of each with the number of factions and armies.
// The daily pass rebuilds the area groups once per faction.

#include <benchmark/benchmark.h>

#include "gamestate/current_game_state.h"
#include "map/rebel_faction.h"
#include "started_world.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
double Milliseconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_RebelPasses(benchmark::State& state)
{
    SLoadedWorld& world = GetStartedWorld("rebels_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    CCurrentGameState& game = CCurrentGameState::Get();
    game.SetGameRunning(true);
    constexpr int DAYS = 60;
    std::vector<double> daily;
    std::vector<double> monthly;
    std::size_t armies = 0;
    for (auto _ : state)
    {
        for (int day = 1; day <= DAYS; ++day)
        {
            for (int hour = 0; hour < COrvDate::HOURS_PER_DAY; ++hour)
                game.HourlyTick(game.GetChecksums());
            const auto start = std::chrono::steady_clock::now();
            game.UpdateRebelFactionsDaily();
            daily.push_back(Milliseconds(start, std::chrono::steady_clock::now()));
            if (day % 30 == 0)
            {
                const auto month = std::chrono::steady_clock::now();
                game.UpdateRebelFactionsMonthly();
                monthly.push_back(Milliseconds(month, std::chrono::steady_clock::now()));
            }
        }
    }
    for (const auto& faction : game.GetRebelFactions())
        armies += faction->GetArmies().size();
    const double worst = daily.empty() ? 0.0 : *std::max_element(daily.begin(), daily.end());
    std::printf("rebels: %zu factions, %zu armies; daily pass median %.3f ms, worst %.3f ms; monthly pass median "
                "%.3f ms\n",
                game.GetRebelFactions().size(), armies, Median(daily), worst, Median(monthly));
    state.counters["factions"] = static_cast<double>(game.GetRebelFactions().size());
    state.counters["daily_ms"] = Median(daily);
    state.counters["monthly_ms"] = Median(monthly);
    state.counters["error_lines"] = world.m_ErrorLines;
}
BENCHMARK(BM_RebelPasses)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
