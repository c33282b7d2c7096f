// The countries' own work on the large generated world at its start date:
// the pre-daily pass of derived lists at 1 thread and at the core count (goal:
// under 5 ms on 8 cores; the speed-up printed), every country's hourly step
// (goal: under 0.5 ms an hour), every country's alignment drift, and the
// serial daily and monthly updates of every country on one core (goals:
// under 10 ms a day, script time apart, and 5 ms a month), each from the
// started game taken up afresh. The day runs twice: with the generator seeded
// as a new game seeds it, and with a generator that draws only 0, which
// passes every revolt check and raises rebels in every province at risk
// (some two thousand armies: the cost of mass risings).

#include <benchmark/benchmark.h>

#include "country/country.h"
#include "country/country_day_operations.h"
#include "gamestate/current_game_state.h"
#include "map/rebel_faction.h"
#include "maths/mersenne_twister.h"
#include "platform/usable_cpus.h"
#include "started_world.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
SLoadedWorld& GetWorld()
{
    return GetStartedWorld("country_pass_bench");
}

void BM_PreDailyCountryPass(benchmark::State& state)
{
    SLoadedWorld& world = GetWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const int threads = static_cast<int>(state.range(0));
    CGameState::SetThreadSetting(threads);
    CCurrentGameState& game = CCurrentGameState::Get();
    for (auto _ : state)
        game.RunPreDailyCountryPass();
    CGameState::SetThreadSetting(0);
    state.counters["threads"] = threads;
    state.counters["countries"] = static_cast<double>(StartedCountries().size());
    state.counters["error_lines"] = world.m_ErrorLines;
}

// The speed-up of the core count over one thread, each timed over the same
// number of passes.
void BM_PreDailyCountryPassSpeedUp(benchmark::State& state)
{
    SLoadedWorld& world = GetWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const int cores = GetUsableCpuCount();
    CCurrentGameState& game = CCurrentGameState::Get();
    constexpr int PASSES = 20;
    double seconds[2] = {0.0, 0.0};
    for (auto _ : state)
        for (int run = 0; run < 2; ++run)
        {
            CGameState::SetThreadSetting(run == 0 ? 1 : cores);
            const auto start = std::chrono::steady_clock::now();
            for (int pass = 0; pass < PASSES; ++pass)
                game.RunPreDailyCountryPass();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            seconds[run] += took.count();
        }
    CGameState::SetThreadSetting(0);
    const double passes = static_cast<double>(state.iterations()) * PASSES;
    state.counters["cores"] = cores;
    state.counters["one_thread_ms"] = seconds[0] * 1000.0 / passes;
    state.counters["cores_ms"] = seconds[1] * 1000.0 / passes;
    state.counters["speed_up"] = seconds[1] > 0.0 ? seconds[0] / seconds[1] : 0.0;
}

void BM_HourlyStepOfEveryCountry(benchmark::State& state)
{
    SLoadedWorld& world = GetWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    CCurrentGameState& game = CCurrentGameState::Get();
    const std::vector<CCountry*> countries = StartedCountries();
    std::vector<CUnit*> unitPass;
    for (auto _ : state)
    {
        unitPass.clear();
        for (CCountry* country : countries)
            country->HourlyStep(game, unitPass);
    }
    state.counters["countries"] = static_cast<double>(countries.size());
    state.counters["units"] = static_cast<double>(unitPass.size());
}

void BM_ComputeDriftOfEveryCountry(benchmark::State& state)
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
            benchmark::DoNotOptimize(country->GetAlignment().ComputeDrift(*country));
    state.counters["countries"] = static_cast<double>(countries.size());
}
// The day's own steps, with the slider scripts' time kept apart.
class CScriptTimedDay : public CCountryDayOperations
{
public:
    void BalanceSlidersByScript(CCountry& country) override
    {
        const auto start = std::chrono::steady_clock::now();
        CCountryDayOperations::BalanceSlidersByScript(country);
        m_Script += std::chrono::steady_clock::now() - start;
    }
    std::chrono::duration<double> m_Script{0.0};
};

// How the started game's generator draws.
enum class ERandom
{
    NEW_GAME,
    ZEROS,
};

// The started game as a binary save, written once per kind of generator (the
// save holds the generator's state): each timed day or month starts from it,
// so that what one run leaves (rebels risen, offers made) does not pile up
// into the next.
const std::vector<std::uint8_t>& StartedSave(ERandom random = ERandom::NEW_GAME)
{
    const auto write = [](ERandom kind) {
        if (kind == ERandom::NEW_GAME)
        {
            SetRandomSeed(1936);
            SetRandomCount(0);
            RestoreRandom();
        }
        else
            GetGlobalRandomGenerator().SetState({}, 0);
        return CCurrentGameState::Get().WriteSavedGame(true);
    };
    static const std::vector<std::uint8_t> seeded = write(ERandom::NEW_GAME);
    static const std::vector<std::uint8_t> zeros = write(ERandom::ZEROS);
    return random == ERandom::NEW_GAME ? seeded : zeros;
}

// Takes the started game up again from its save, untimed.
bool RestoreStartedGame(benchmark::State& state, ERandom random = ERandom::NEW_GAME)
{
    state.PauseTiming();
    std::string error;
    CCurrentGameState& game = CCurrentGameState::Get();
    const bool loaded = game.LoadSavedGameBytes(StartedSave(random), "started game", error);
    if (loaded)
        game.EnterGame();
    else
        state.SkipWithError(error.c_str());
    state.ResumeTiming();
    return loaded;
}

void BM_DailyUpdateOfEveryCountry(benchmark::State& state)
{
    SLoadedWorld& world = GetWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const auto random = static_cast<ERandom>(state.range(0));
    StartedSave();
    CGameState::SetThreadSetting(1);
    CScriptTimedDay day;
    std::chrono::duration<double> whole{0.0};
    std::size_t countryCount = 0;
    std::size_t armies = 0;
    for (auto _ : state)
    {
        if (!RestoreStartedGame(state, random))
            break;
        const std::vector<CCountry*> countries = StartedCountries();
        countryCount = countries.size();
        const auto start = std::chrono::steady_clock::now();
        for (CCountry* country : countries)
        {
            country->DailyPactAndStrategyCheck();
            country->DailyUpdate(day);
        }
        whole += std::chrono::steady_clock::now() - start;
        armies = 0;
        for (const auto& faction : CCurrentGameState::Get().GetRebelFactions())
            armies += faction->GetArmies().size();
    }
    CGameState::SetThreadSetting(0);
    const double days = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["countries"] = static_cast<double>(countryCount);
    state.counters["day_ms_without_scripts"] = (whole - day.m_Script).count() * 1000.0 / days;
    state.counters["script_ms"] = day.m_Script.count() * 1000.0 / days;
    state.counters["rebel_armies"] = static_cast<double>(armies);
    state.counters["days_per_second"] = whole.count() > 0.0 ? days / whole.count() : 0.0;
}

void BM_MonthlyUpdateOfEveryCountry(benchmark::State& state)
{
    SLoadedWorld& world = GetWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    StartedSave();
    std::size_t countryCount = 0;
    for (auto _ : state)
    {
        if (!RestoreStartedGame(state))
            break;
        const std::vector<CCountry*> countries = StartedCountries();
        countryCount = countries.size();
        for (CCountry* country : countries)
            country->MonthlyUpdate();
    }
    state.counters["countries"] = static_cast<double>(countryCount);
}
} // namespace

BENCHMARK(BM_PreDailyCountryPass)
    ->Arg(1)
    ->Arg(GetUsableCpuCount())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PreDailyCountryPassSpeedUp)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HourlyStepOfEveryCountry)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComputeDriftOfEveryCountry)->Unit(benchmark::kMillisecond);
// Each iteration first takes the game up again from its save (untimed).
BENCHMARK(BM_DailyUpdateOfEveryCountry)
    ->Arg(static_cast<int>(ERandom::NEW_GAME))
    ->Arg(static_cast<int>(ERandom::ZEROS))
    ->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MonthlyUpdateOfEveryCountry)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();
