// One day's economy of every country of the large generated world at its
// start: the statistics reset, the provinces' production collected, the
// industrial capacity, fuel refining and the pool clamp (goal: under 10 ms
// on one thread), and the capacity and fuel steps alone. The steps walk the
// provinces without allocating.

#include <benchmark/benchmark.h>

#include "country/country.h"
#include "started_world.h"

#include <algorithm>
#include <vector>

namespace
{
void BM_CapacityAndFuelOfEveryCountry(benchmark::State& state)
{
    SLoadedWorld& world = GetStartedWorld("country_capacity_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    std::vector<CCountry*> economies;
    int provinces = 0;
    for (CCountry* country : StartedCountries())
        if (country->Exists() || country->IsGovernmentInExile())
        {
            economies.push_back(country);
            provinces += country->GetNumberOfControlledProvinces();
        }
    for (auto _ : state)
        for (CCountry* country : economies)
        {
            country->UpdateIndustrialCapacity(true);
            country->RefineFuel();
        }
    long long totalIC = 0;
    for (const CCountry* country : economies)
        totalIC += country->GetTotalIC();
    state.counters["countries"] = static_cast<double>(economies.size());
    state.counters["provinces"] = provinces;
    state.counters["total_ic"] = static_cast<double>(totalIC);
    state.counters["error_lines"] = world.m_ErrorLines;
}
BENCHMARK(BM_CapacityAndFuelOfEveryCountry)->Unit(benchmark::kMillisecond);

void BM_DailyEconomyOfEveryCountry(benchmark::State& state)
{
    SLoadedWorld& world = GetStartedWorld("country_capacity_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    std::vector<CCountry*> economies;
    for (CCountry* country : StartedCountries())
        if (country->Exists() || country->IsGovernmentInExile())
            economies.push_back(country);
    for (auto _ : state)
    {
        for (CCountry* country : economies)
            country->ResetDailyGoodsStatistics();
        for (CCountry* country : economies)
        {
            country->CollectDailyProduction();
            country->UpdateIndustrialCapacity(true);
            country->RefineFuel();
            country->ClampPool();
        }
    }
    int largest = 0;
    for (const CCountry* country : economies)
        largest = std::max(largest, country->GetMaxIC());
    state.counters["countries"] = static_cast<double>(economies.size());
    state.counters["largest_ic"] = largest;
    state.counters["error_lines"] = world.m_ErrorLines;
}
BENCHMARK(BM_DailyEconomyOfEveryCountry)->Unit(benchmark::kMillisecond);
} // namespace
