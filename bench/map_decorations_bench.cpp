// The map's low frame in a real window under Mesa's software renderer (run
// it under Xvfb; without a display it skips): the default generated world at
// height 60 with its trees, rivers and names drawn, against the same frame
// with those layers off (the surf is made at the build and stays); prints the
// ratio.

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
#include "rules/game_settings.h"

namespace
{
// Draws one low view of the map with and without its decoration layers and compares the average
// frame times. The constructor of CLowMapWorld sets up the system, window, databases, graphics,
// map and camera in that order and stops at the first step that fails, which CanDraw then reports.
// Frame switches the layers through the shared game settings, and SecondsPerFrame times a row of
// such frames.
constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;

// The window needs a handler; this one answers 0 to everything, as the benchmark takes no input.
class CBenchWindowHandler : public CWindowMessageHandler
{
public:
    std::int64_t HandleWindowMessage(const SWindowMessage&) override { return 0; }
    std::int64_t OnGetMinMaxInfo(SMinMaxInfo*) override { return 0; }
};

// The layers of the trees, the names and the rivers.
constexpr std::uint32_t DECORATION_LAYERS = 0x1 | 0x8 | 0x80;

class CLowMapWorld : public CGeneratedWorld
{
public:
    CLowMapWorld() : CGeneratedWorld("map_decorations_bench", EWorldSize::DEFAULT)
    {
        if (!IsReady())
            return;
        // The destructor takes this system out again, after the window is gone.
        CSystem::SetInstance(std::make_unique<CLinuxSystem>());
        try
        {
            m_Window = std::make_unique<CSdlWindow>(SWindowCreation{"map decorations bench", WIDTH, HEIGHT, false}, m_Handler);
        }
        catch (const CWindowException&)
        {
            // Without a display the window throws. Returning here leaves m_GraphicalMap null, so
            // the benchmark skips instead of failing.
            return;
        }
        LoadDatabasesBeforeMap();
        m_Settings.SetFullScreen(false);
        // With vertical sync on, a frame could wait for the display's refresh and the two times
        // would draw together.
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
        camera.m_Height = 60.0f;
        camera.ApplyHeight();
    }
    // Takes things down against the order of building: the graphical map was given the graphics
    // and the map, and the graphics were given the window, so each user goes before what it uses.
    // After an early return the pointers are null and their resets do nothing.
    ~CLowMapWorld()
    {
        m_GraphicalMap.reset();
        m_Graphics.reset();
        m_Window.reset();
        m_Map.reset();
        UnloadDatabases();
        CSystem::SetInstance(nullptr);
    }

    bool CanDraw() const { return m_GraphicalMap != nullptr; }

    // One frame shown, with or without the decoration layers.
    void Frame(bool decorations)
    {
        CMapRenderingOptions& options = CSettings::GetInstance().GetMapRenderingOptions();
        // The three layer bits make 0x89, and the other bits stay as they are. A mask of 0xFF
        // becomes 0x76 without decorations and 0xFF again with them. The mask stays changed after
        // the frame.
        options.m_LayerMask = decorations ? (options.m_LayerMask | DECORATION_LAYERS)
                                          : (options.m_LayerMask & ~DECORATION_LAYERS);
        CDevice& device = *m_Graphics->GetDevice();
        device.SetViewport({0, 0, WIDTH, HEIGHT, 0.0f, 1.0f});
        device.BeginScene();
        device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF101820, 1.0f, 0);
        CMapCamera& camera = m_GraphicalMap->GetCamera();
        m_GraphicalMap->Update();
        m_GraphicalMap->GetProvinceManager().Draw(camera, camera);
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

// The first frame is drawn before the clock starts, so the cost of switching the layers is not
// averaged in. With 20 frames asked for, 21 are drawn and 20 timed. The count must not be zero.
double SecondsPerFrame(CLowMapWorld& world, bool decorations, int frames)
{
    world.Frame(decorations);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        world.Frame(decorations);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_LowMapDecorationsUnderLlvmpipe(benchmark::State& state)
{
    // Static, so the window and the map are built once, outside the timed loop, and torn down at
    // exit.
    static CLowMapWorld world;
    if (!world.IsReady() || !world.CanDraw())
    {
        state.SkipWithError("no generated world or no display");
        return;
    }
    double on = 0.0;
    double off = 0.0;
    for (auto _ : state)
    {
        off = SecondsPerFrame(world, false, 20);
        on = SecondsPerFrame(world, true, 20);
    }
    state.counters["with_ms"] = on * 1000.0;
    state.counters["without_ms"] = off * 1000.0;
    if (off > 0.0)
        state.counters["with_to_without"] = on / off;
    std::printf("low frame with trees, rivers and names %.2f ms, without %.2f ms, ratio %.2f\n", on * 1000.0,
                off * 1000.0, off > 0.0 ? on / off : 0.0);
}
} // namespace

// One iteration is enough, since it already averages 20 frames of each kind. The time the library
// prints covers all 42 frames, so the result is in the counters.
BENCHMARK(BM_LowMapDecorationsUnderLlvmpipe)->Unit(benchmark::kMillisecond)->Iterations(1);
