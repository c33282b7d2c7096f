// The load of the large generated world's definitions in the application's
// order: ideologies, technology structure, modifiers, ministers, positions,
// buildings, governments, then (after the map) the unit types, laws, leader
// traits, the 200 countries with their files and colours, occupation
// policies, strategic resources, triggered modifiers and covert operations. The world is generated into a temporary folder once.

#include <benchmark/benchmark.h>

#include "country/country_database.h"
#include "gamestate/database_load.h"
#include "generated_world.h"
#include "map/map.h"
#include "units/subunit_database.h"

#include <memory>

namespace
{
void BM_DefinitionsLoad(benchmark::State& state)
{
    static CGeneratedWorld world("definitions_load_bench");
    if (!world.IsReady())
    {
        state.SkipWithError(world.GetError().c_str());
        return;
    }
    // The first load counts every error line; the timed ones register the
    // same keys again.
    int errorLines = 0;
    int countries = 0;
    int unitTypes = 0;
    // The map loads between the halves, untimed (it has its own benchmark):
    // the unit types read their terrain adjusters under its terrain names.
    std::unique_ptr<CMap> map;
    SetLogger(new CErrorCounter(&errorLines));
    UnloadDatabases();
    LoadDatabasesBeforeMap();
    map.reset(CMap::CreateMap(nullptr));
    LoadDatabasesAfterMap();
    SetLogger(new CErrorCounter(&errorLines, true));
    for (auto _ : state)
    {
        state.PauseTiming();
        map.reset();
        UnloadDatabases();
        state.ResumeTiming();
        LoadDatabasesBeforeMap();
        state.PauseTiming();
        map.reset(CMap::CreateMap(nullptr));
        state.ResumeTiming();
        LoadDatabasesAfterMap();
        countries = CCountryDataBase::GetInstance().GetCountryCount();
        unitTypes = CSubUnitDataBase::GetInstance().GetTypeCount();
    }
    ResetLogging();
    map.reset();
    UnloadDatabases();
    state.counters["unit_types"] = unitTypes;
    state.counters["countries"] = countries;
    state.counters["error_lines"] = errorLines;
    if (errorLines > 0)
        state.SkipWithError("the definitions logged error lines");
}
} // namespace

BENCHMARK(BM_DefinitionsLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
