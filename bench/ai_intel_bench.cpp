// The scripts' estimate of a country's strength on the large generated world
// at its start date: the estimate of the country with the most units, as
// another country's spies see it (goal: under 50 µs a call).

#include <benchmark/benchmark.h>

#include "ai/ai_intel.h"
#include "country/country.h"
#include "maths/mersenne_twister.h"
#include "started_world.h"
#include "units/owned_units.h"

#include <vector>

namespace
{
void BM_PerceivedStrengthOfTheLargestCountry(benchmark::State& state)
{
    SLoadedWorld& world = GetStartedWorld("ai_intel_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const std::vector<CCountry*> countries = StartedCountries();
    if (countries.size() < 2)
    {
        state.SkipWithError("the world has fewer than two countries");
        return;
    }
    CCountry* largest = countries.front();
    for (CCountry* country : countries)
        if (country->GetUnits().GetCount() > largest->GetUnits().GetCount())
            largest = country;
    CCountry* observer = largest == countries.front() ? countries.back() : countries.front();
    const CAIIntel intel(observer->GetTag(), largest->GetTag());
    CMersenneTwister random;
    random.Seed(7);
    float sum = 0.0f;
    for (auto _ : state)
        sum += intel.CalculateTheirPercievedMilitaryStrengh(random);
    benchmark::DoNotOptimize(sum);
    state.counters["units"] = static_cast<double>(largest->GetUnits().GetCount());
}
} // namespace

BENCHMARK(BM_PerceivedStrengthOfTheLargestCountry)->Unit(benchmark::kMicrosecond);
