// Taking up a game on the large generated world: a new game from the
// world's history (its start wars running, every order of battle in place)
// and that game saved and loaded again, each taken up in every iteration.
// The iteration time is the take-up alone; the counters are the mean
// seconds of each of its phases, as the loading screen's time log would
// show them.

#include <benchmark/benchmark.h>

#include "commands/command_registry.h"
#include "gamestate/current_game_state.h"
#include "gamestate/enter_game_progress.h"
#include "gamestate/new_game.h"
#include "maths/mersenne_twister.h"
#include "started_world.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
constexpr std::int32_t GAME_SEED = 77;
constexpr int PHASE_COUNT = static_cast<int>(EEnterGamePhase::IntelUpdate) + 1;

using TClock = std::chrono::steady_clock;

const char* PhaseCounterName(EEnterGamePhase phase)
{
    switch (phase)
    {
    case EEnterGamePhase::Countries: return "countries_s";
    case EEnterGamePhase::Provinces: return "provinces_s";
    case EEnterGamePhase::InformationCaches: return "information_caches_s";
    case EEnterGamePhase::Supply: return "supply_s";
    case EEnterGamePhase::Weather: return "weather_s";
    case EEnterGamePhase::IntelSetup: return "intel_setup_s";
    case EEnterGamePhase::WorldReady: return "world_ready_s";
    case EEnterGamePhase::IntelUpdate: return "intel_update_s";
    }
    return "unknown_s";
}

// The seconds from the start (or the last phase's end) to each phase's end,
// summed over the take-ups it watched.
class CPhaseTimer : public IEnterGameProgress
{
public:
    void Start() { m_Last = TClock::now(); }
    void OnEnterGamePhaseDone(EEnterGamePhase phase) override
    {
        const TClock::time_point now = TClock::now();
        m_Seconds[static_cast<std::size_t>(phase)] += std::chrono::duration<double>(now - m_Last).count();
        m_Reported[static_cast<std::size_t>(phase)] = true;
        m_Last = now;
    }
    void Report(benchmark::State& state) const
    {
        for (int phase = 0; phase < PHASE_COUNT; ++phase)
            if (m_Reported[static_cast<std::size_t>(phase)])
                state.counters[PhaseCounterName(static_cast<EEnterGamePhase>(phase))] =
                    benchmark::Counter(m_Seconds[static_cast<std::size_t>(phase)], benchmark::Counter::kAvgIterations);
    }

private:
    TClock::time_point m_Last;
    std::array<double, PHASE_COUNT> m_Seconds{};
    std::array<bool, PHASE_COUNT> m_Reported{};
};

void PrepareWorld()
{
    PrepareStartedGame();
    RegisterCommandPrototypes();
}

SLoadedWorld& GetWorld()
{
    static SLoadedWorld& world = [] () -> SLoadedWorld& {
        SLoadedWorld& loaded = GetLoadedWorld("enter_game_bench", ReleaseStartedGame, PrepareWorld);
        if (loaded.m_Ready && !CCurrentGameState::Get().SetUpAtStart(""))
        {
            loaded.m_Ready = false;
            loaded.m_Error = "the game state did not set up";
        }
        return loaded;
    }();
    return world;
}

// A new game from the history, as the game setup starts one, not yet taken
// up; the shared generator starts alike every time.
void StartHistoryGame()
{
    SetRandomSeed(GAME_SEED);
    SetRandomCount(0);
    StartNewGame(nullptr);
}

// The started game taken up and saved (binary), made once.
const std::vector<std::uint8_t>& StartedSave()
{
    static const std::vector<std::uint8_t> save = [] {
        StartHistoryGame();
        CCurrentGameState::Get().EnterGame();
        return CCurrentGameState::Get().WriteSavedGame(true);
    }();
    return save;
}

double TimedTakeUp(CPhaseTimer& timer)
{
    const TClock::time_point start = TClock::now();
    timer.Start();
    CCurrentGameState::Get().EnterGame(&timer);
    return std::chrono::duration<double>(TClock::now() - start).count();
}

void BM_TakeUpNewGame(benchmark::State& state)
{
    if (!GetWorld().m_Ready)
    {
        state.SkipWithError(GetWorld().m_Error.c_str());
        return;
    }
    CPhaseTimer timer;
    for (auto _ : state)
    {
        StartHistoryGame();
        state.SetIterationTime(TimedTakeUp(timer));
    }
    timer.Report(state);
}

void BM_TakeUpLoadedGame(benchmark::State& state)
{
    if (!GetWorld().m_Ready)
    {
        state.SkipWithError(GetWorld().m_Error.c_str());
        return;
    }
    const std::vector<std::uint8_t>& save = StartedSave();
    state.counters["save_bytes"] = static_cast<double>(save.size());
    CPhaseTimer timer;
    for (auto _ : state)
    {
        std::string error;
        if (!CCurrentGameState::Get().LoadSavedGameBytes(save, "enter_game_bench", error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(TimedTakeUp(timer));
    }
    timer.Report(state);
}
} // namespace

BENCHMARK(BM_TakeUpNewGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TakeUpLoadedGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
