// The map's frame in a real window under Mesa's software renderer (run it
// under Xvfb; without a display it skips): the large generated world (the
// default world with KORVANE_MAP_BENCH_SIZE=default) at height 500, against
// an empty frame (cleared and shown) in the same run; prints the ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "application/graphical_map.h"
#include "application/interface_types.h"
#include "application/map_camera.h"
#include "gamestate/database_load.h"
#include "generated_world.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "map/map.h"
#include "mapobjects/orv_graphics.h"
#include "maprender/province_manager.h"
#include "platform/exception.h"
#include "platform/linux_system.h"
#include "platform/sdl_window.h"

namespace
{
// Builds the map scene once behind an SDL window, then times runs of complete frames with and
// without the province drawing. CMapWindowWorld sets up the system, window, databases, graphics,
// map and camera in that order, because later steps use the earlier ones, and its destructor takes
// them down again. SecondsPerFrame drives Frame for a run of frames, and the benchmark turns two
// such averages into milliseconds and a ratio.
constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;

class CBenchWindowHandler : public CWindowMessageHandler
{
public:
    std::int64_t HandleWindowMessage(const SWindowMessage&) override { return 0; }
    std::int64_t OnGetMinMaxInfo(SMinMaxInfo*) override { return 0; }
};

// Only the exact lower-case text default selects the default world; an unset variable or other
// text, such as Default, gives the large one.
EWorldSize ChosenSize()
{
    const char* size = std::getenv("KORVANE_MAP_BENCH_SIZE");
    return size != nullptr && std::strcmp(size, "default") == 0 ? EWorldSize::DEFAULT : EWorldSize::LARGE;
}

// A failed setup step leaves the constructor early with m_GraphicalMap still null, and CanDraw
// reports exactly that. Frame uses the graphics and the map without checking them, so it may be
// called only after CanDraw has returned true.
class CMapWindowWorld : public CGeneratedWorld
{
public:
    CMapWindowWorld() : CGeneratedWorld("map_pixels_bench", ChosenSize())
    {
        if (!IsReady())
            return;
        CSystem::SetInstance(std::make_unique<CLinuxSystem>());
        try
        {
            m_Window = std::make_unique<CSdlWindow>(SWindowCreation{"map bench", WIDTH, HEIGHT, false}, m_Handler);
        }
        catch (const CWindowException&)
        {
            // Without a display the window cannot be made; returning here turns that into a
            // skipped benchmark instead of an exception out of the static object's construction.
            return;
        }
        LoadDatabasesBeforeMap();
        m_Settings.SetFullScreen(false);
        // With vertical sync on, Present would wait for the display's refresh, and that wait would
        // hide the difference between the two kinds of frame.
        m_Settings.SetVerticalSync(false);
        m_Graphics = std::make_unique<COrvGraphics>(m_Window->GetSdlWindow(), m_Settings);
        if (!m_Graphics->HasDevice())
            return;
        ReadInterfaceTypes(*m_Graphics);
        m_Map.reset(CMap::CreateMap(nullptr));
        m_GraphicalMap = std::make_unique<CGraphicalMap>(*m_Graphics, *m_Map, nullptr);
        CMapCamera& camera = m_GraphicalMap->GetCamera();
        camera.m_X = static_cast<float>(m_Map->GetWidth()) / 2.0f;
        camera.m_Z = static_cast<float>(m_Map->GetHeight()) / 2.0f;
        camera.m_Height = 500.0f;
        camera.ApplyHeight();
    }
    ~CMapWindowWorld()
    {
        // Users go before what they use: the graphical map was built on the graphics and the map,
        // and the graphics on the window's SDL handle.
        m_GraphicalMap.reset();
        m_Graphics.reset();
        m_Window.reset();
        m_Map.reset();
        UnloadDatabases();
        CSystem::SetInstance(nullptr);
    }

    bool CanDraw() const { return m_GraphicalMap != nullptr; }

    // One frame shown; with the map or only cleared.
    void Frame(bool withMap)
    {
        CDevice& device = *m_Graphics->GetDevice();
        device.SetViewport({0, 0, WIDTH, HEIGHT, 0.0f, 1.0f});
        device.BeginScene();
        device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF101820, 1.0f, 0);
        // Everything outside this branch is the same for both kinds of frame, so the difference
        // between their times is the map's update and draw.
        if (withMap)
        {
            CMapCamera& camera = m_GraphicalMap->GetCamera();
            m_GraphicalMap->Update();
            m_GraphicalMap->GetProvinceManager().Draw(camera, camera);
        }
        device.EndScene();
        m_Graphics->Present();
    }

private:
    CBenchWindowHandler m_Handler;
    std::unique_ptr<CSdlWindow> m_Window;
    std::unique_ptr<CMap> m_Map;
    CGraphicsSettings m_Settings{WIDTH, HEIGHT};
    std::unique_ptr<CGraphics> m_Graphics;
    std::unique_ptr<CGraphicalMap> m_GraphicalMap;
};

double SecondsPerFrame(CMapWindowWorld& world, bool withMap, int frames)
{
    // One frame is drawn before the clock starts, so that work done only on the first frame of a
    // kind stays out of the average.
    world.Frame(withMap);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        world.Frame(withMap);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_MapFrameUnderLlvmpipe(benchmark::State& state)
{
    static CMapWindowWorld world;
    if (!world.IsReady() || !world.CanDraw())
    {
        state.SkipWithError("no generated world or no display");
        return;
    }
    double map = 0.0;
    double empty = 0.0;
    for (auto _ : state)
    {
        // One iteration draws 42 frames, two of them outside the clocks, so the counters and not
        // the benchmark's own time give the cost of a frame. With 0.005 s empty and 0.030 s with
        // the map they show 5 ms, 30 ms and a ratio of 6.
        empty = SecondsPerFrame(world, false, 20);
        map = SecondsPerFrame(world, true, 20);
    }
    state.counters["map_frame_ms"] = map * 1000.0;
    state.counters["empty_frame_ms"] = empty * 1000.0;
    if (empty > 0.0)
        state.counters["map_to_empty"] = map / empty;
    std::printf("map frame %.2f ms, empty frame %.2f ms, ratio %.2f\n", map * 1000.0, empty * 1000.0,
                empty > 0.0 ? map / empty : 0.0);
}
} // namespace

BENCHMARK(BM_MapFrameUnderLlvmpipe)->Unit(benchmark::kMillisecond)->Iterations(1);
