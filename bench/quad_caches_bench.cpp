// The map quads of the large generated world: the rebuild of the quad caches
// (every quad's land, border and coast meshes, its record and its
// terrain-offset texture), then the load of the quads from those caches.
// Prints both times and their ratio (the aim: the cached load at least ten
// times faster than the rebuild, the rebuild within about a minute).

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>

#include "generated_world.h"
#include "graphics/device/recording_device.h"
#include "map/building.h"
#include "map/map.h"
#include "map/orv_map_cache.h"
#include "maprender/beach_manager.h"
#include "maprender/border_manager.h"
#include "maprender/province_manager.h"
#include "rules/modifier_key.h"

namespace
{
// The large world's map with current caches, its border bitmap and a
// province manager with its quad grid on a recording device.
class CQuadWorld : public CGeneratedWorld
{
public:
    CQuadWorld() : CGeneratedWorld("quad_caches_bench")
    {
        if (!IsReady())
            return;
        RegisterModifierKeys();
        InitialiseBuildingTypes();
        {
            std::unique_ptr<CMap> first(CMap::CreateMap(nullptr));
            first->WriteTimeStamp();
        }
        m_Map.reset(CMap::CreateMap(nullptr));
        m_MapCache = std::make_unique<COrvMapCache>(*m_Map);
        m_Borders = std::make_unique<CBorderManager>(*m_Map, *m_MapCache);
        m_Manager = std::make_unique<CProvinceManager>(*m_Map, *m_MapCache, m_Borders.get());
        m_Manager->SetDevice(&m_Device);
        m_Manager->CreateProvinceData();
        m_Beaches = std::make_unique<CBeachManager>(m_Manager->GetQuadCount());
        m_Manager->SetBeachManager(m_Beaches.get());
    }
    ~CQuadWorld()
    {
        m_Manager.reset();
        m_Borders.reset();
        m_MapCache.reset();
        m_Map.reset();
        CBuildingDataBase::SetInstance(nullptr);
    }

    CProvinceManager& GetManager() { return *m_Manager; }
    std::filesystem::path GetCacheFolder() const { return GetRoot() / "user" / "map" / "cache"; }

private:
    CRecordingDevice m_Device;
    std::unique_ptr<CMap> m_Map;
    std::unique_ptr<COrvMapCache> m_MapCache;
    std::unique_ptr<CBorderManager> m_Borders;
    std::unique_ptr<CProvinceManager> m_Manager;
    std::unique_ptr<CBeachManager> m_Beaches;
};

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The process's processor time: on a loaded machine the fairer figure.
double CpuSecondsSince(std::clock_t start)
{
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

void BM_QuadCachesRebuildThenLoad(benchmark::State& state)
{
    static CQuadWorld world;
    if (!world.IsReady())
    {
        state.SkipWithError(world.GetError().c_str());
        return;
    }
    CProvinceManager& manager = world.GetManager();
    const std::string folder = CProvinceManager::GetQuadTextureFolder();
    double rebuild = 0.0;
    double load = 0.0;
    double rebuildCpu = 0.0;
    double loadCpu = 0.0;
    constexpr int LOADS = 3;
    for (auto _ : state)
    {
        std::error_code error;
        for (const char* name : {"all_quads.bin", "quad_index.bin", "quad_textures"})
            std::filesystem::remove_all(world.GetCacheFolder() / name, error);
        auto start = std::chrono::steady_clock::now();
        std::clock_t cpuStart = std::clock();
        manager.RecreateQuads();
        rebuild += SecondsSince(start);
        rebuildCpu += CpuSecondsSince(cpuStart);
        for (int k = 0; k < LOADS; ++k)
        {
            start = std::chrono::steady_clock::now();
            cpuStart = std::clock();
            if (!manager.LoadQuads(folder))
                state.SkipWithError("the quads were not loaded");
            load += SecondsSince(start) / LOADS;
            loadCpu += CpuSecondsSince(cpuStart) / LOADS;
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["rebuild_s"] = rebuild / iterations;
    state.counters["cached_load_s"] = load / iterations;
    state.counters["rebuild_cpu_s"] = rebuildCpu / iterations;
    state.counters["cached_load_cpu_s"] = loadCpu / iterations;
    if (load > 0.0)
        state.counters["rebuild_to_load"] = rebuild / load;
    if (loadCpu > 0.0)
        state.counters["rebuild_to_load_cpu"] = rebuildCpu / loadCpu;
}
} // namespace

BENCHMARK(BM_QuadCachesRebuildThenLoad)->Unit(benchmark::kSecond)->Iterations(1);
