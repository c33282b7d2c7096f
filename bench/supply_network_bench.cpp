// The supply network on the large generated world with its starting units:
// the distances rebuilt from every source, the farthest-first order, and one
// day's flow of supplies and fuel (each aimed under 5 ms).

#include <benchmark/benchmark.h>

#include "gamestate/current_game_state.h"
#include "map/province.h"
#include "started_world.h"

namespace
{
SLoadedWorld& GetWorld()
{
    return GetStartedWorld("supply_network_bench");
}

template <class TStep>
void RunStep(benchmark::State& state, TStep step)
{
    SLoadedWorld& world = GetWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    CCurrentGameState& game = CCurrentGameState::Get();
    game.RecomputeSupplyDistances();
    game.RefreshSupplyOrder();
    for (auto _ : state)
        step(game);
    int sourced = 0;
    for (const CProvince* province : game.GetProvinces())
        sourced += province != nullptr && province->GetSupplySource() != 0;
    state.counters["provinces_with_source"] = sourced;
    state.counters["largest_distance"] = game.GetSupplyNetwork().GetLargestDistance();
    state.counters["error_lines"] = world.m_ErrorLines;
}

void BM_RecomputeSupplyDistances(benchmark::State& state)
{
    RunStep(state, [](CCurrentGameState& game) { game.RecomputeSupplyDistances(); });
}

void BM_RefreshSupplyOrder(benchmark::State& state)
{
    RunStep(state, [](CCurrentGameState& game) { game.RefreshSupplyOrder(); });
}

void BM_DistributeSupplies(benchmark::State& state)
{
    RunStep(state, [](CCurrentGameState& game) { game.DistributeSupplies(); });
}
} // namespace

BENCHMARK(BM_RecomputeSupplyDistances)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshSupplyOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DistributeSupplies)->Unit(benchmark::kMillisecond);
