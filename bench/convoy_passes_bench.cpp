// The convoy and trade passes on the large generated world: every country
// that no human leads runs its daily trade, its automatic supply and
// resource convoys and the sharing of its transports and escorts, serially
// as the daily update runs them, for 60 game days. Prints the median and the
// worst day of the four passes together, each pass's median, and the
// convoys that stand at the end; the day's cost should stay below 2 ms.

#include <benchmark/benchmark.h>

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "started_world.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
double ConvoyBenchMilliseconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double ConvoyBenchMedian(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_ConvoyPasses(benchmark::State& state)
{
    SLoadedWorld& world = GetStartedWorld("convoy_passes_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    CCurrentGameState& game = CCurrentGameState::Get();
    game.SetGameRunning(true);
    constexpr int DAYS = 60;
    constexpr const char* PASSES[] = {"trade", "supply convoys", "resource convoys", "maintenance"};
    std::vector<double> days;
    std::array<std::vector<double>, 4> passes;
    const std::vector<CCountry*> countries = StartedCountries();
    for (auto _ : state)
    {
        for (int day = 1; day <= DAYS; ++day)
        {
            COrvDate date = game.GetDate();
            date.AddHours(COrvDate::HOURS_PER_DAY);
            game.SetDate(date);
            std::array<double, 4> spent{};
            for (CCountry* country : countries)
            {
                if (country->GetTag().IsRebel())
                    continue;
                auto mark = std::chrono::steady_clock::now();
                const auto lap = [&mark, &spent](std::size_t pass) {
                    const auto now = std::chrono::steady_clock::now();
                    spent[pass] += ConvoyBenchMilliseconds(mark, now);
                    mark = now;
                };
                if (country->Exists() || country->IsGovernmentInExile())
                    country->UpdateTrade();
                lap(0);
                country->UpdateAutomaticSupplyConvoys();
                lap(1);
                country->UpdateAutomaticResourceConvoys();
                lap(2);
                country->MaintainConvoys();
                lap(3);
            }
            double total = 0.0;
            for (std::size_t pass = 0; pass < spent.size(); ++pass)
            {
                passes[pass].push_back(spent[pass]);
                total += spent[pass];
            }
            days.push_back(total);
        }
    }
    std::size_t convoys = 0;
    for (const CCountry* country : countries)
        convoys += country->GetConvoys().size();
    const double worst = days.empty() ? 0.0 : *std::max_element(days.begin(), days.end());
    std::printf("convoy passes: %zu countries, %zu convoys; day median %.3f ms, worst %.3f ms;", countries.size(),
                convoys, ConvoyBenchMedian(days), worst);
    for (std::size_t pass = 0; pass < passes.size(); ++pass)
        std::printf(" %s %.3f ms;", PASSES[pass], ConvoyBenchMedian(passes[pass]));
    std::printf("\n");
    state.counters["day_ms"] = ConvoyBenchMedian(days);
    state.counters["worst_ms"] = worst;
    state.counters["convoys"] = static_cast<double>(convoys);
    state.counters["error_lines"] = world.m_ErrorLines;
}
BENCHMARK(BM_ConvoyPasses)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
