// The whole world build of the large generated world's 3-D map, twice in one
// run: cold, with the map's caches deleted, then warm, reading them back.
// Prints every step's time line of both builds and the two totals with their
// ratio (the aim: the warm build at least ten times faster than the cold one).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "application/graphical_map.h"
#include "application/interface_types.h"
#include "gamestate/database_load.h"
#include "generated_world.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "map/map.h"
#include "mapobjects/orv_graphics.h"
#include "maprender/province_types.h"
#include "platform/linux_system.h"

namespace
{
// Keeps the time lines of the build and counts the error lines that are not
// the border codes' notes of crowded provinces.
class CBuildLog : public CLogger
{
public:
    void Log(unsigned category, const std::string&, int, const std::string& text) override
    {
        if (category == LOG_CATEGORY_TIMING)
            m_TimeLines.push_back(text);
        if ((category == LOG_CATEGORY_ERROR || category == LOG_CATEGORY_VALKENRATH_ERROR) &&
            text.find("has more borders and corners") == std::string::npos &&
            text.rfind("To many corners in province", 0) != 0)
            ++m_Errors;
    }

    std::vector<std::string> m_TimeLines;
    int m_Errors = 0;
};

class CWorldBuildWorld : public CGeneratedWorld
{
public:
    CWorldBuildWorld() : CGeneratedWorld("world_build_bench")
    {
        if (!IsReady())
            return;
        // The build's step clock is the platform's.
        CSystem::SetInstance(std::make_unique<CLinuxSystem>());
        LoadDatabasesBeforeMap();
        m_Settings.SetFullScreen(false);
        m_Graphics = std::make_unique<COrvGraphics>(nullptr, m_Settings, [](const SPresentParameters& parameters, int) {
            return std::unique_ptr<CDevice>(new CRecordingDevice(parameters));
        });
        ReadInterfaceTypes(*m_Graphics);
    }
    ~CWorldBuildWorld()
    {
        m_Graphics.reset();
        m_Map.reset();
        UnloadDatabases();
        CSystem::SetInstance(nullptr);
    }

    // One whole build and teardown of the map as a new run loads it; the
    // build's seconds.
    double Build()
    {
        m_Map.reset();
        m_Map.reset(CMap::CreateMap(nullptr));
        const auto start = std::chrono::steady_clock::now();
        {
            CGraphicalMap map(*m_Graphics, *m_Map, nullptr);
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The map's registrations must not outlive the run's statics.
        m_Map.reset();
        return seconds;
    }
    std::filesystem::path GetCacheFolder() const { return GetRoot() / "user" / "map" / "cache"; }

private:
    std::unique_ptr<CMap> m_Map;
    CGraphicsSettings m_Settings{1024, 768};
    std::unique_ptr<CGraphics> m_Graphics;
};

void PrintTimeLines(const char* build, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        std::printf("  %s: %s", build, line.c_str());
}

void BM_WorldBuildColdThenWarm(benchmark::State& state)
{
    static CWorldBuildWorld world;
    if (!world.IsReady())
    {
        state.SkipWithError(world.GetError().c_str());
        return;
    }
    double cold = 0.0;
    double warm = 0.0;
    int errors = 0;
    for (auto _ : state)
    {
        std::error_code error;
        std::filesystem::remove_all(world.GetCacheFolder(), error);
        // The map loaded without its caches is stale: the build makes them all.
        auto* coldLog = new CBuildLog;
        SetLogger(coldLog);
        cold += world.Build();
        PrintTimeLines("cold", coldLog->m_TimeLines);
        errors += coldLog->m_Errors;
        auto* warmLog = new CBuildLog;
        SetLogger(warmLog);
        warm += world.Build();
        PrintTimeLines("warm", warmLog->m_TimeLines);
        errors += warmLog->m_Errors;
        ResetLogging();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["cold_s"] = cold / iterations;
    state.counters["warm_s"] = warm / iterations;
    if (warm > 0.0)
        state.counters["cold_to_warm"] = cold / warm;
    state.counters["error_lines"] = errors;
    if (errors > 0)
        state.SkipWithError("the build logged error lines");
}
} // namespace

BENCHMARK(BM_WorldBuildColdThenWarm)->Unit(benchmark::kSecond)->Iterations(1);
