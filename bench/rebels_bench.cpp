// Rebels on the large generated world: the new game's risings from history
// and those the daily revolt checks start, over 60 game days. Each day every
// country runs its revolt check, then the factions' daily pass is timed;
// their armies are then stopped, so that every army chooses a target again
// the next day (the worst case: the clock's own hours are left out, which
// would let most armies march on without a choice). The monthly pass is
// timed every 30th day. Prints the median and the worst daily pass, the
// median monthly pass and the number of factions and armies. The daily pass
// rebuilds the area groups once per faction.

#include <benchmark/benchmark.h>

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "map/rebel_faction.h"
#include "maths/mersenne_twister.h"
#include "started_world.h"
#include "units/unit.h"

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
    // Seeded as a new game is: an unseeded generator draws 0, which passes
    // every revolt check.
    SetRandomSeed(1936);
    SetRandomCount(0);
    RestoreRandom();
    constexpr int DAYS = 60;
    std::vector<double> daily;
    std::vector<double> monthly;
    std::vector<double> checks;
    std::size_t armies = 0;
    for (auto _ : state)
    {
        for (int day = 1; day <= DAYS; ++day)
        {
            COrvDate date = game.GetDate();
            date.AddHours(COrvDate::HOURS_PER_DAY);
            game.SetDate(date);
            const auto check = std::chrono::steady_clock::now();
            for (CCountry* country : StartedCountries())
                if (country->GetNumberOfOwnedProvinces() >= 1 && !country->GetTag().IsRebel())
                    country->CheckRevolts();
            const auto start = std::chrono::steady_clock::now();
            game.UpdateRebelFactionsDaily();
            const auto end = std::chrono::steady_clock::now();
            checks.push_back(Milliseconds(check, start));
            daily.push_back(Milliseconds(start, end));
            for (const auto& faction : game.GetRebelFactions())
                for (CUnit* unit : faction->GetUnits())
                    unit->CancelMovement(true);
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
    std::printf("rebels: %zu factions, %zu armies; revolt checks median %.3f ms; daily pass median %.3f ms, worst "
                "%.3f ms; monthly pass median %.3f ms\n",
                game.GetRebelFactions().size(), armies, Median(checks), Median(daily), worst, Median(monthly));
    state.counters["factions"] = static_cast<double>(game.GetRebelFactions().size());
    state.counters["daily_ms"] = Median(daily);
    state.counters["monthly_ms"] = Median(monthly);
    state.counters["error_lines"] = world.m_ErrorLines;
}
BENCHMARK(BM_RebelPasses)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
