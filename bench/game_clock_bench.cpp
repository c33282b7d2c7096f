// The hourly tick on the large generated world: game days of ticks with one
// worker thread and with the machine's cores, printing the median and 99th
// percentile hour, the days per second and the speed-up. Every country
// controls a share of the land and holds a division; until the history files
// set up the world's starting forces, those are what the world has.

#include <benchmark/benchmark.h>

#include "application/database_load.h"
#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "loaded_world.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_template.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int BENCH_DAYS = 20;

// The game's units leave their provinces before the map goes.
void ReleaseGame()
{
    CCurrentGameState::SetInstance(nullptr);
    for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
        country->GetUnits().Clear();
}

// A fresh game: the land dealt out among the countries, a division each.
void StartGame()
{
    CCurrentGameState::SetInstance(nullptr);
    CCurrentGameState& state = CCurrentGameState::Get();
    state.SetUpAtStart("");
    CUnit::SetCounter(1);
    const std::vector<CCountry*>& countries = state.GetCountries();
    std::size_t next = 1;
    for (CProvince* province : state.GetProvinces())
    {
        if (province == nullptr || province->GetTemplate() == nullptr || !province->GetTemplate()->IsLand() ||
            countries.size() < 2)
            continue;
        CCountry& country = *countries[next];
        province->ChangeOwner(country.GetTag());
        if (country.GetUnits().GetCount() == 0)
        {
            std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_DIVISION);
            unit->RegisterId(CUnit::TakeNewId());
            unit->SetOwner(country.GetTag());
            unit->SetLocation(province);
            country.GetUnits().Add(std::move(unit));
            state.SetController(static_cast<int>(next), CGameState::CONTROLLER_REMOTE_HUMAN);
        }
        next = next + 1 < countries.size() ? next + 1 : 1;
    }
    state.SetDate(COrvDate("1936.1.1"));
    state.SetLocalTag(countries.size() > 1 ? countries[1]->GetTag() : CCountryTag());
    state.RefreshChecksums();
    state.UpdateIntel();
}

double s_SingleThreadDaysPerSecond = 0.0;

void BM_HourlyTick(benchmark::State& bench)
{
    SLoadedWorld& world = GetLoadedWorld("game_clock_bench", ReleaseGame);
    if (!world.m_Ready)
    {
        bench.SkipWithError(world.m_Error.c_str());
        return;
    }
    const int threads = static_cast<int>(bench.range(0));
    CGameState::SetThreadSetting(threads);
    std::vector<double> hours;
    double seconds = 0.0;
    for (auto _ : bench)
    {
        bench.PauseTiming();
        StartGame();
        bench.ResumeTiming();
        CCurrentGameState& state = CCurrentGameState::Get();
        for (int hour = 0; hour < BENCH_DAYS * COrvDate::HOURS_PER_DAY; ++hour)
        {
            const auto start = std::chrono::steady_clock::now();
            state.HourlyTick(state.GetChecksums());
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            hours.push_back(took.count());
            seconds += took.count();
        }
    }
    CGameState::SetThreadSetting(0);
    std::sort(hours.begin(), hours.end());
    const double daysPerSecond = seconds > 0.0 ? static_cast<double>(hours.size()) / 24.0 / seconds : 0.0;
    if (threads == 1)
        s_SingleThreadDaysPerSecond = daysPerSecond;
    bench.counters["threads"] = threads;
    bench.counters["median_hour_ms"] = hours.empty() ? 0.0 : hours[hours.size() / 2] * 1000.0;
    bench.counters["p99_hour_ms"] = hours.empty() ? 0.0 : hours[hours.size() * 99 / 100] * 1000.0;
    bench.counters["days_per_second"] = daysPerSecond;
    if (s_SingleThreadDaysPerSecond > 0.0)
        bench.counters["speed_up"] = daysPerSecond / s_SingleThreadDaysPerSecond;
    bench.counters["provinces"] = static_cast<double>(CCurrentGameState::Get().GetProvinces().size());
    bench.counters["countries"] = CCurrentGameState::Get().GetCountryCount();
    bench.counters["error_lines"] = world.m_ErrorLines;
}
} // namespace

BENCHMARK(BM_HourlyTick)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
