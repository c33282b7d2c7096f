// The hourly tick on the large generated world: game days of ticks with one
// worker thread and with the machine's cores, printing the median and 99th
// percentile hour, the days per second and the speed-up; idle, and with one
// unit in ten given a move 5 to 20 steps away each game day (its days per
// second beside the idle figure), and the cost of an hour of idle orders.
// Every country controls a share of the land and holds a division of two
// brigades; until the history files set up the world's starting forces,
// those are what the world has.

#include <benchmark/benchmark.h>

#include "application/database_load.h"
#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "loaded_world.h"
#include "map/map.h"
#include "map/province.h"
#include "map/adjacency.h"
#include "map/province_template.h"
#include "net/command.h"
#include "orders/order.h"
#include "unitcommands/move_commands.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/unit.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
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
            if (const CSubUnitDefinition* type = CSubUnitDataBase::GetInstance().FindByName("infantry_brigade"))
                for (int i = 0; i < 2; ++i)
                {
                    auto regiment = std::make_unique<CRegiment>();
                    regiment->SetDefinition(*type);
                    regiment->SetStrength(regiment->GetMaxStrength(false, false));
                    unit->AddSubUnit(std::move(regiment));
                }
            unit->RecalculateStats(true);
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

// The land province a walk of the steps ends in, each step to a land
// neighbour drawn from the generator.
CProvince* WalkFrom(CProvince& start, int steps, std::mt19937& draw)
{
    CCurrentGameState& state = CCurrentGameState::Get();
    CProvince* at = &start;
    for (int step = 0; step < steps; ++step)
    {
        std::vector<CProvince*> neighbours;
        for (const SAdjacency& adjacency : at->GetTemplate()->GetAdjacencies())
        {
            CProvince* next = state.GetProvince(adjacency.m_Neighbour);
            if (next != nullptr && next->GetTemplate() != nullptr && next->GetTemplate()->IsLand())
                neighbours.push_back(next);
        }
        if (neighbours.empty())
            break;
        at = neighbours[draw() % neighbours.size()];
    }
    return at;
}

// One unit in ten, taken in turn, is moved as the host would move it.
void MoveTenthOfUnits(int day, std::mt19937& draw)
{
    int index = 0;
    for (CCountry* country : CCurrentGameState::Get().GetCountries())
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
        {
            if (index++ % 10 != day % 10 || unit->GetLocation() == nullptr)
                continue;
            CProvince* target = WalkFrom(*unit->GetLocation(), 5 + static_cast<int>(draw() % 16), draw);
            CMoveCommand move(*unit, target->GetProvinceID(), true, false, false);
            move.SetSender(CCommand::HOST_MACHINE_ID);
            if (move.IsValid())
                move.Execute();
        }
}

// Every unit's idle order for one hour, in seconds.
double TimeIdleOrders()
{
    std::vector<CUnit*> units;
    for (CCountry* country : CCurrentGameState::Get().GetCountries())
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
            units.push_back(unit.get());
    const auto start = std::chrono::steady_clock::now();
    for (CUnit* unit : units)
        CNullOrder(unit).Execute();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

// The idle figure of each thread count, for the moving runs beside it.
std::map<int, double> s_IdleDaysPerSecond;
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
    const bool moving = bench.range(1) != 0;
    CGameState::SetThreadSetting(threads);
    std::vector<double> hours;
    double seconds = 0.0;
    double idleOrders = 0.0;
    for (auto _ : bench)
    {
        bench.PauseTiming();
        StartGame();
        idleOrders = TimeIdleOrders();
        bench.ResumeTiming();
        CCurrentGameState& state = CCurrentGameState::Get();
        std::mt19937 draw(7);
        for (int hour = 0; hour < BENCH_DAYS * COrvDate::HOURS_PER_DAY; ++hour)
        {
            const auto start = std::chrono::steady_clock::now();
            if (moving && hour % COrvDate::HOURS_PER_DAY == 0)
                MoveTenthOfUnits(hour / COrvDate::HOURS_PER_DAY, draw);
            state.HourlyTick(state.GetChecksums());
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            hours.push_back(took.count());
            seconds += took.count();
        }
    }
    CGameState::SetThreadSetting(0);
    std::sort(hours.begin(), hours.end());
    const double daysPerSecond = seconds > 0.0 ? static_cast<double>(hours.size()) / 24.0 / seconds : 0.0;
    if (threads == 1 && !moving)
        s_SingleThreadDaysPerSecond = daysPerSecond;
    if (!moving)
        s_IdleDaysPerSecond[threads] = daysPerSecond;
    bench.counters["threads"] = threads;
    bench.counters["moving"] = moving ? 1 : 0;
    bench.counters["idle_orders_hour_ms"] = idleOrders * 1000.0;
    if (moving && s_IdleDaysPerSecond.count(threads) > 0)
        bench.counters["idle_days_per_second"] = s_IdleDaysPerSecond[threads];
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

// Threads, then moves: each idle run before its moving one.
BENCHMARK(BM_HourlyTick)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({static_cast<int>(std::max(1u, std::thread::hardware_concurrency())), 0})
    ->Args({static_cast<int>(std::max(1u, std::thread::hardware_concurrency())), 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
