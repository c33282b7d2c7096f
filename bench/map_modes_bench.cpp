// The map modes on the large generated world's started game: every fill
// over all province entries, followed by the views textures' refresh of the
// colours, as one switch does it; seen by the country with the most
// provinces. Aim: a switch well under one frame at 60 Hz.

#include <benchmark/benchmark.h>

#include <memory>

#include "country/country.h"
#include "graphical_map_world.h"
#include "map/map_mode.h"
#include "mapobjects/views_texture_manager.h"

namespace
{
class CMapModesWorld
{
public:
    CMapModesWorld() : m_World(GetStartedWorld("map_modes_bench")), m_Map(m_World)
    {
        if (!m_Map.IsBuilt())
            return;
        std::size_t most = 0;
        for (CCountry* country : StartedCountries())
            if (country->GetAirBases().size() + 1 > most)
            {
                most = country->GetAirBases().size() + 1;
                CCurrentGameState::Get().SetLocalTag(country->GetTag());
            }
    }

    bool IsReady() const { return m_Map.IsBuilt(); }
    const std::string& GetError() const { return m_World.m_Error; }
    CProvinceManager& GetManager() const { return m_Map.GetManager(); }

private:
    SLoadedWorld& m_World;
    CBenchGraphicalMap m_Map;
};

CMapModesWorld& World()
{
    static CMapModesWorld world;
    return world;
}

void BM_MapModeFill(benchmark::State& state)
{
    CMapModesWorld& world = World();
    if (!world.IsReady())
    {
        state.SkipWithError(world.GetError().c_str());
        return;
    }
    const auto mode = static_cast<int>(state.range(0));
    CProvinceManager& manager = world.GetManager();
    for (auto _ : state)
        manager.FillMapMode(mode);
    state.SetLabel(GetMapModeInfo(mode).m_Tooltip != nullptr ? GetMapModeInfo(mode).m_Tooltip : "no button");
    state.counters["entries"] = static_cast<double>(manager.GetProvinceEntries().size());
}

// A switch's share of the map: the fill and the views textures' refresh.
void BM_MapModeSwitch(benchmark::State& state)
{
    CMapModesWorld& world = World();
    if (!world.IsReady())
    {
        state.SkipWithError(world.GetError().c_str());
        return;
    }
    const auto mode = static_cast<int>(state.range(0));
    CProvinceManager& manager = world.GetManager();
    for (auto _ : state)
    {
        manager.FillMapMode(mode);
        manager.GetViewsTextureManager()->RefreshProvinces(manager.GetProvinceEntries(), false);
    }
}

void AllFills(benchmark::internal::Benchmark* benchmark)
{
    for (int mode = 0; mode < MAPMODE_COUNT; ++mode)
        if (IsMapMode(mode) && mode != MAPMODE_KEEP_COLORS)
            benchmark->Arg(mode);
}
} // namespace

BENCHMARK(BM_MapModeFill)->Apply(AllFills)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapModeSwitch)->Arg(MAPMODE_POLITICAL)->Arg(MAPMODE_DIPLOMACY)->Arg(MAPMODE_AIR)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
