// The choice of missions in the large generated world's new game: one
// choice for every country that owns land, as the daily update makes them
// (some kinds walk every sea or unowned province). Aim: all the countries'
// choices under 5 ms, with no allocation per candidate once the working
// lists have grown.

#include <benchmark/benchmark.h>

#include "country/country.h"
#include "script/active_mission.h"
#include "script/mission.h"
#include "started_world.h"

#include <vector>

namespace
{
void BM_ChooseMissionsForEveryCountry(benchmark::State& bench)
{
    SLoadedWorld& world = GetStartedWorld("missions_bench");
    if (!world.m_Ready)
    {
        bench.SkipWithError(world.m_Error.c_str());
        return;
    }
    std::vector<CCountry*> landed;
    for (CCountry* country : StartedCountries())
        if (country->Exists())
            landed.push_back(country);
    std::size_t candidates = 0;
    for (auto _ : bench)
    {
        candidates = 0;
        for (CCountry* country : landed)
        {
            CActiveMission& mission = country->GetActiveMission();
            mission.Start("", country->GetTag());
            candidates += CMissionDataBase::GetInstance().GetLastCandidates().size();
        }
        benchmark::DoNotOptimize(candidates);
    }
    bench.counters["countries"] = static_cast<double>(landed.size());
    bench.counters["candidates"] = static_cast<double>(candidates);
    bench.counters["missions"] = static_cast<double>(CMissionDataBase::GetInstance().GetMissions().size());
}
BENCHMARK(BM_ChooseMissionsForEveryCountry)->Unit(benchmark::kMillisecond);
} // namespace
