// The map's frame on the large generated world, on the recording device:
// draws and state changes of one frame at heights 50, 500 and 1000, the
// visibility pass when the camera moves, and a frame with an unmoved camera
// (which must do no visibility work).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "application/graphical_map.h"
#include "application/interface_types.h"
#include "application/map_camera.h"
#include "gamestate/database_load.h"
#include "generated_world.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "map/map.h"
#include "mapobjects/orv_graphics.h"
#include "maprender/province_manager.h"
#include "platform/linux_system.h"

namespace
{
// Counts the error lines of the build and the frames, but the border codes'
// notes of crowded provinces.
class CErrorCount : public CLogger
{
public:
    void Log(unsigned category, const std::string&, int, const std::string& text) override
    {
        if ((category == LOG_CATEGORY_ERROR || category == LOG_CATEGORY_VALKENRATH_ERROR) &&
            text.find("has more borders and corners") == std::string::npos &&
            text.rfind("To many corners in province", 0) != 0)
        {
            ++m_Errors;
            std::printf("error line: %s", text.c_str());
        }
    }
    int m_Errors = 0;
};

class CMapFrameWorld : public CGeneratedWorld
{
public:
    CMapFrameWorld() : CGeneratedWorld("map_frame_bench")
    {
        if (!IsReady())
            return;
        CSystem::SetInstance(std::make_unique<CLinuxSystem>());
        LoadDatabasesBeforeMap();
        m_Settings.SetFullScreen(false);
        m_Graphics = std::make_unique<COrvGraphics>(nullptr, m_Settings, [this](const SPresentParameters& parameters, int) {
            m_Device = new CRecordingDevice(parameters);
            return std::unique_ptr<CDevice>(m_Device);
        });
        ReadInterfaceTypes(*m_Graphics);
        m_Log = new CErrorCount;
        SetLogger(m_Log);
        m_Map.reset(CMap::CreateMap(nullptr));
        m_GraphicalMap = std::make_unique<CGraphicalMap>(*m_Graphics, *m_Map, nullptr);
    }
    ~CMapFrameWorld()
    {
        m_GraphicalMap.reset();
        m_Graphics.reset();
        m_Map.reset();
        UnloadDatabases();
        CSystem::SetInstance(nullptr);
    }

    // Places the camera over the map's middle at the height.
    void Place(float x, float height)
    {
        CMapCamera& camera = m_GraphicalMap->GetCamera();
        camera.m_X = x;
        camera.m_Z = static_cast<float>(m_Map->GetHeight()) / 2.0f;
        camera.m_Height = height;
        camera.ApplyHeight();
    }

    // One frame: the map update and its draw; the device's draw and state
    // counts of it.
    void Frame(int& draws, int& states)
    {
        CMapCamera& camera = m_GraphicalMap->GetCamera();
        const int drawsBefore = m_Device->GetDrawCalls();
        const int statesBefore = m_Device->GetBackEndStateCalls();
        m_Device->ClearRecords();
        m_GraphicalMap->Update();
        m_GraphicalMap->GetProvinceManager().Draw(camera, camera);
        draws = m_Device->GetDrawCalls() - drawsBefore;
        states = m_Device->GetBackEndStateCalls() - statesBefore;
    }

    CProvinceManager& GetManager() const { return m_GraphicalMap->GetProvinceManager(); }
    int GetErrors() const { return m_Log != nullptr ? m_Log->m_Errors : 0; }
    float GetWidth() const { return static_cast<float>(m_Map->GetWidth()); }

private:
    std::unique_ptr<CMap> m_Map;
    CGraphicsSettings m_Settings{1024, 768};
    std::unique_ptr<CGraphics> m_Graphics;
    CRecordingDevice* m_Device = nullptr;
    std::unique_ptr<CGraphicalMap> m_GraphicalMap;
    CErrorCount* m_Log = nullptr;
};

CMapFrameWorld& World()
{
    static CMapFrameWorld world;
    return world;
}

// A frame at the height with the camera moved a little every iteration.
void BM_MapFrameAtHeight(benchmark::State& state)
{
    CMapFrameWorld& world = World();
    if (!world.IsReady())
    {
        state.SkipWithError(world.GetError().c_str());
        return;
    }
    const auto height = static_cast<float>(state.range(0));
    int draws = 0;
    int states = 0;
    float x = world.GetWidth() / 2.0f;
    for (auto _ : state)
    {
        x += 1.0f;
        world.Place(x, height);
        world.Frame(draws, states);
    }
    state.counters["draws"] = draws;
    state.counters["state_calls"] = states;
    state.counters["visible_quads"] = world.GetManager().GetQuadsRendered();
    state.counters["error_lines"] = world.GetErrors();
}

// The visibility pass alone: the map update with a moving camera.
void BM_MapVisibilityWhenMoving(benchmark::State& state)
{
    CMapFrameWorld& world = World();
    if (!world.IsReady())
    {
        state.SkipWithError(world.GetError().c_str());
        return;
    }
    float x = 0.0f;
    CProvinceManager& manager = world.GetManager();
    const int before = manager.GetVisibilityPasses();
    for (auto _ : state)
    {
        x += 3.0f;
        world.Place(x, 500.0f);
        manager.GetGraphicalMap()->Update();
    }
    state.counters["visibility_passes"] = manager.GetVisibilityPasses() - before;
}

// A frame whose camera stands still: the previous visible quads are drawn
// again without a visibility pass.
void BM_MapFrameUnmoved(benchmark::State& state)
{
    CMapFrameWorld& world = World();
    if (!world.IsReady())
    {
        state.SkipWithError(world.GetError().c_str());
        return;
    }
    world.Place(world.GetWidth() / 3.0f, 500.0f);
    int draws = 0;
    int states = 0;
    world.Frame(draws, states);
    CProvinceManager& manager = world.GetManager();
    const int before = manager.GetVisibilityPasses();
    for (auto _ : state)
        world.Frame(draws, states);
    state.counters["visibility_passes"] = manager.GetVisibilityPasses() - before;
    state.counters["draws"] = draws;
}
} // namespace

BENCHMARK(BM_MapFrameAtHeight)->Arg(50)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapVisibilityWhenMoving)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapFrameUnmoved)->Unit(benchmark::kMicrosecond);
