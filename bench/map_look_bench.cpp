// The map look of the large generated world's started game, which the frame
// waits for: the colour of every province, the picture painted from the
// province-id image, and the whole export with the file written.

#include <benchmark/benchmark.h>

#include "application/map_look.h"
#include "map/map.h"
#include "started_world.h"
#include "vfs/bitmap.h"

#include <cstdint>
#include <vector>

namespace
{
void SetPixelCounters(benchmark::State& state, const CMap& map)
{
    const double pixels = static_cast<double>(map.GetWidth()) * map.GetHeight();
    state.counters["pixels"] = pixels;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * pixels));
}

// Argument: 1 for the players' view.
void BM_MapLookColours(benchmark::State& state)
{
    SLoadedWorld& world = GetStartedWorld("map_look_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const bool playersView = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(CMapLook::BuildProvinceColours(*world.m_Map, CCurrentGameState::Get(), playersView));
    state.counters["templates"] = static_cast<double>(world.m_Map->GetProvinceTemplates().size());
}

void BM_MapLookPaint(benchmark::State& state)
{
    SLoadedWorld& world = GetStartedWorld("map_look_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const std::vector<std::uint32_t> colours =
        CMapLook::BuildProvinceColours(*world.m_Map, CCurrentGameState::Get(), false);
    CBitmap picture;
    for (auto _ : state)
    {
        CMapLook::Paint(*world.m_Map, colours, picture);
        benchmark::DoNotOptimize(picture.GetPixels());
    }
    SetPixelCounters(state, *world.m_Map);
}

// What the frame of a map look holds up: colours, picture and file.
void BM_MapLookExport(benchmark::State& state)
{
    SLoadedWorld& world = GetStartedWorld("map_look_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    for (auto _ : state)
    {
        CBitmap picture;
        CMapLook::Paint(*world.m_Map, CMapLook::BuildProvinceColours(*world.m_Map, CCurrentGameState::Get(), false),
                        picture);
        if (!CMapLook::Write(picture, "Screenshots/map_look_bench.bmp").m_Written)
        {
            state.SkipWithError("the map look could not be written");
            return;
        }
    }
    SetPixelCounters(state, *world.m_Map);
}
} // namespace

BENCHMARK(BM_MapLookColours)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapLookPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapLookExport)->Unit(benchmark::kMillisecond);
