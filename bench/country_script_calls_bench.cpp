// The countries' calls into the sample AI scripts on the large generated
// world: every country's first relations of a new game (a call per pair of
// countries with land) and one day's slider balancing of every country.

#include <benchmark/benchmark.h>

#include "ai/script_api.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "persistence/lua_state.h"
#include "started_world.h"

#include <vector>

namespace
{
SLoadedWorld& GetWorld()
{
    SetLuaStateInitialiser(RegisterScriptApi);
    return GetStartedWorld("country_script_calls_bench");
}

void BM_StartRelationsByScript(benchmark::State& state)
{
    SLoadedWorld& world = GetWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const std::vector<CCountry*> countries = StartedCountries();
    int withLand = 0;
    for (const CCountry* country : countries)
        withLand += country->Exists() && !country->GetTag().IsRebel() ? 1 : 0;
    for (auto _ : state)
        for (CCountry* country : countries)
            country->SetUpStartRelationsByScript();
    state.counters["calls"] = static_cast<double>(withLand) * withLand;
}
BENCHMARK(BM_StartRelationsByScript)->Unit(benchmark::kMillisecond);

void BM_BalanceSlidersByScript(benchmark::State& state)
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
            country->BalanceSlidersByScript();
    state.counters["countries"] = static_cast<double>(countries.size());
}
BENCHMARK(BM_BalanceSlidersByScript)->Unit(benchmark::kMicrosecond);
} // namespace
