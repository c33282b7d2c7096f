// The map load of the large generated world (about 14,000 province ids): once
// with every cache rebuilt from the map files, once reading the caches that a
// previous load wrote. The world is generated into a temporary folder once.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "generated_world.h"
#include "map/building.h"
#include "map/map.h"
#include "rules/modifier_key.h"

namespace
{
// The large world, ready for the map: the modifier keys and the building
// types are read as the application reads them before the map.
class CLargeWorld : public CGeneratedWorld
{
public:
    CLargeWorld() : CGeneratedWorld("map_load_bench")
    {
        if (!IsReady())
            return;
        RegisterModifierKeys();
        InitialiseBuildingTypes();
    }
    ~CLargeWorld() { CBuildingDataBase::SetInstance(nullptr); }

    void DeleteCaches() const
    {
        std::error_code error;
        std::filesystem::remove_all(GetRoot() / "user" / "map" / "cache", error);
    }
};

CLargeWorld& GetLargeWorld()
{
    static CLargeWorld world;
    return world;
}

void LoadMap(benchmark::State& state, bool cached)
{
    CLargeWorld& world = GetLargeWorld();
    if (!world.IsReady())
    {
        state.SkipWithError(world.GetError().c_str());
        return;
    }
    if (cached)
    {
        // One load writes the caches; the renderer's build stamps them.
        world.DeleteCaches();
        std::unique_ptr<CMap> map(CMap::CreateMap(nullptr));
        map->WriteTimeStamp();
    }
    int provinces = 0;
    bool stale = false;
    int errorLines = 0;
    SetLogger(new CErrorCounter(&errorLines));
    for (auto _ : state)
    {
        if (!cached)
        {
            state.PauseTiming();
            world.DeleteCaches();
            state.ResumeTiming();
        }
        std::unique_ptr<CMap> map(CMap::CreateMap(nullptr));
        provinces = map->GetMaxProvinces();
        stale = map->IsStale();
        benchmark::DoNotOptimize(map->GetDistance(1, provinces - 1));
    }
    ResetLogging();
    state.counters["provinces"] = provinces;
    state.counters["error_lines"] = errorLines;
    if (errorLines > 0)
        state.SkipWithError("the map logged error lines");
    else if (stale == cached)
        state.SkipWithError(cached ? "the caches were not read" : "the caches were read");
}

void BM_MapLoadRebuildingCaches(benchmark::State& state)
{
    LoadMap(state, false);
}

void BM_MapLoadReadingCaches(benchmark::State& state)
{
    LoadMap(state, true);
}
} // namespace

BENCHMARK(BM_MapLoadRebuildingCaches)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_MapLoadReadingCaches)->Unit(benchmark::kMillisecond)->Iterations(5);
