// The map modes on the large generated world's started game: every fill
// over all province entries, followed by the views textures' refresh of the
// colours, as one switch does it; seen by the country with the most
// provinces. Aim: a switch well under one frame at 60 Hz.

#include <benchmark/benchmark.h>

#include <memory>

#include "application/graphical_map.h"
#include "application/interface_types.h"
#include "country/country.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics_settings.h"
#include "map/map_mode.h"
#include "mapobjects/orv_graphics.h"
#include "mapobjects/views_texture_manager.h"
#include "maprender/province_manager.h"
#include "started_world.h"

namespace
{
class CMapModesWorld
{
public:
    CMapModesWorld() : m_World(GetStartedWorld("map_modes_bench"))
    {
        if (!m_World.m_Ready)
            return;
        m_Settings.SetFullScreen(false);
        m_Graphics = std::make_unique<COrvGraphics>(nullptr, m_Settings, [](const SPresentParameters& parameters, int) {
            return std::unique_ptr<CDevice>(new CRecordingDevice(parameters));
        });
        ReadInterfaceTypes(*m_Graphics);
        m_GraphicalMap = std::make_unique<CGraphicalMap>(*m_Graphics, *m_World.m_Map, CGraphicalMap::SEntriesOnly{});
        std::size_t most = 0;
        for (CCountry* country : StartedCountries())
            if (country->GetAirBases().size() + 1 > most)
            {
                most = country->GetAirBases().size() + 1;
                CCurrentGameState::Get().SetLocalTag(country->GetTag());
            }
    }
    ~CMapModesWorld()
    {
        m_GraphicalMap.reset();
        m_Graphics.reset();
    }

    bool IsReady() const { return m_GraphicalMap != nullptr; }
    const std::string& GetError() const { return m_World.m_Error; }
    CProvinceManager& GetManager() const { return m_GraphicalMap->GetProvinceManager(); }

private:
    SLoadedWorld& m_World;
    CGraphicsSettings m_Settings{1024, 768};
    std::unique_ptr<CGraphics> m_Graphics;
    std::unique_ptr<CGraphicalMap> m_GraphicalMap;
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
