// Country modifiers on the large generated world at its start date: every
// country's modifier rebuilt on one thread, and a build-cost query.

#include <benchmark/benchmark.h>

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "started_world.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"

#include <vector>

namespace
{
// Times two country calculations on the started world: rebuilding the modifiers of every started
// country, and asking one country for the cost, time and remaining allowance of each unit type.
// Both skip with the world's error if it is not ready, and both fetch the country list before
// timing starts.
SLoadedWorld& GetWorld()
{
    return GetStartedWorld("country_modifiers_bench");
}

void BM_UpdateModifiersOfEveryCountry(benchmark::State& state)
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
            country->UpdateModifiers();
    state.counters["countries"] = static_cast<double>(countries.size());
}
BENCHMARK(BM_UpdateModifiersOfEveryCountry)->Unit(benchmark::kMillisecond);

void BM_BuildCostOfEveryUnitType(benchmark::State& state)
{
    SLoadedWorld& world = GetWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const std::vector<CCountry*> countries = StartedCountries();
    const CSubUnitDataBase& types = CSubUnitDataBase::GetInstance();
    CCountry& country = *countries.back();
    // Index 0 is left out, which is why the counter below subtracts one: a type count of 30 means
    // indices 1 to 29, so 29 types. An iteration's time covers three queries for each of them.
    for (auto _ : state)
        for (int index = 1; index < types.GetTypeCount(); ++index)
        {
            const CSubUnitDefinition& type = types.GetByIndex(index);
            // The answers are not used otherwise, so this keeps the compiler from removing the
            // queries.
            benchmark::DoNotOptimize(country.GetBuildCostIC(type, 1, false));
            benchmark::DoNotOptimize(country.GetBuildTime(type, 1));
            benchmark::DoNotOptimize(country.CountMaxUnitsStillBuildable(type));
        }
    state.counters["types"] = static_cast<double>(types.GetTypeCount() - 1);
}
BENCHMARK(BM_BuildCostOfEveryUnitType)->Unit(benchmark::kMicrosecond);
} // namespace
