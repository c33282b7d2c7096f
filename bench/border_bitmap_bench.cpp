// The border bitmap of the large generated world (4096 x 2048 pixels, about
// 34 MB of texels): built from the map with its corner cache, then read back
// from cache/border_bitmap.bin. Prints both times and their ratio (the aim:
// the read at least ten times faster than the build).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "generated_world.h"
#include "map/building.h"
#include "map/map.h"
#include "map/orv_map_cache.h"
#include "map/province_template.h"
#include "maprender/border_manager.h"
#include "maprender/province_manager.h"
#include "rules/modifier_key.h"

namespace
{
// Compares building the border bitmap with reading it from its cache file. A single world, made on
// first use, supplies both benchmarks with the map, the map cache and the corner lists. The build
// benchmark deletes the file before each pass and leaves its mean time in a global, from which the
// read benchmark, registered after it, forms the ratio.
constexpr int QUAD_SIZE = 50;

// The large world's map, loaded with current caches, and its corner lists,
// made once through the cells of every land province.
class CBorderWorld : public CGeneratedWorld
{
public:
    // If the generated world isn't ready, the map and its cache stay null, so callers must check
    // IsReady before using the getters.
    CBorderWorld() : CGeneratedWorld("border_bitmap_bench")
    {
        if (!IsReady())
            return;
        RegisterModifierKeys();
        InitialiseBuildingTypes();
        {
            // This first map exists only to write the time stamp and is gone before the map that
            // is kept gets created.
            std::unique_ptr<CMap> first(CMap::CreateMap(nullptr));
            first->WriteTimeStamp();
        }
        m_Map.reset(CMap::CreateMap(nullptr));
        m_MapCache = std::make_unique<COrvMapCache>(*m_Map);
        MakeCornerLists();
    }
    ~CBorderWorld()
    {
        // The cache was made from the map, so it goes first; the building types are dropped once
        // both are gone.
        m_MapCache.reset();
        m_Map.reset();
        CBuildingDataBase::SetInstance(nullptr);
    }

    const CMap& GetMap() const { return *m_Map; }
    const COrvMapCache& GetMapCache() const { return *m_MapCache; }
    const std::vector<std::vector<SCornerPoint>>& GetCornerLists() const { return m_CornerLists; }

private:
    void MakeCornerLists()
    {
        const CMap& map = *m_Map;
        const CBorderManager borders(map, *m_MapCache);
        CProvinceManager manager(map, *m_MapCache, &borders);
        // One bucket per province id, filled in a single pass over the map, which saves scanning
        // all the pixels again for each province. Sea and ids out of range are left out.
        std::vector<std::vector<SCellPixel>> pixels(static_cast<std::size_t>(map.GetMaxProvinces()));
        for (int y = 0; y < map.GetHeight(); ++y)
            for (int x = 0; x < map.GetWidth(); ++x)
            {
                const int id = map.GetProvinceAtPixel(x, y);
                if (id > 0 && id < map.GetMaxProvinces() && !map.IsSea(id))
                    pixels[static_cast<std::size_t>(id)].push_back({x, y});
            }
        for (int id = 1; id < map.GetMaxProvinces(); ++id)
        {
            const CProvinceTemplate* province = map.GetProvinceTemplate(id);
            if (province == nullptr || pixels[static_cast<std::size_t>(id)].empty())
                continue;
            const int originX = province->GetCentreX();
            const int originY = province->GetCentreY();
            CQuadBuildRecord record;
            record.m_ProvinceId = id;
            // The offset of the province's centre from the middle of its quad: a centre at 120
            // lies in the quad from 100 to 149 with its middle at 125, giving -5. For centres of 0
            // or more the range is -25 to 24.
            record.m_OffsetX = static_cast<float>(originX - (originX / QUAD_SIZE * QUAD_SIZE + QUAD_SIZE / 2));
            record.m_OffsetY = static_cast<float>(originY - (originY / QUAD_SIZE * QUAD_SIZE + QUAD_SIZE / 2));
            for (const SCellPixel& pixel : pixels[static_cast<std::size_t>(id)])
                manager.AddPixelCells(record, pixel.m_X - originX, pixel.m_Y - originY, originX, originY);
            // The cell build itself is thrown away; the calls are made for the corner lists that
            // the manager gathers over all provinces.
            SQuadCellBuild build;
            manager.ClearProvinceSlots();
            manager.BuildProvinceCells(record, build);
        }
        // Kept in a member because the manager ends with this method.
        m_CornerLists = manager.GetCornerLists();
    }

    std::unique_ptr<CMap> m_Map;
    std::unique_ptr<COrvMapCache> m_MapCache;
    std::vector<std::vector<SCornerPoint>> m_CornerLists;
};

CBorderWorld& GetBorderWorld()
{
    static CBorderWorld world;
    return world;
}

// Mean seconds of a build; stays 0 when the build benchmark has not run, and the read benchmark
// then prints no ratio.
double g_BuildSeconds = 0.0;

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_BorderBitmapBuild(benchmark::State& state)
{
    CBorderWorld& world = GetBorderWorld();
    if (!world.IsReady())
    {
        state.SkipWithError(world.GetError().c_str());
        return;
    }
    const std::filesystem::path file = world.GetRoot() / "user" / "map" / "cache" / "border_bitmap.bin";
    double total = 0.0;
    for (auto _ : state)
    {
        // Deleting the file forces a build and is kept out of the time. The error_code form
        // doesn't throw if the deletion fails.
        state.PauseTiming();
        std::error_code error;
        std::filesystem::remove(file, error);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        CBorderManager borders(world.GetMap(), world.GetMapCache());
        borders.BuildCornerCache(world.GetCornerLists());
        // Taken before the border manager is destroyed, so build_ms leaves out the freeing of its
        // memory, which the benchmark's own time includes.
        total += SecondsSince(start);
        if (borders.WasRead())
            state.SkipWithError("the bitmap was read, not built");
        benchmark::DoNotOptimize(borders.GetCornerTexels().data());
    }
    g_BuildSeconds = total / static_cast<double>(state.iterations());
    state.counters["build_ms"] = g_BuildSeconds * 1000.0;
}

void BM_BorderBitmapRead(benchmark::State& state)
{
    CBorderWorld& world = GetBorderWorld();
    if (!world.IsReady())
    {
        state.SkipWithError(world.GetError().c_str());
        return;
    }
    {
        // An untimed construction ahead of the loop, so that a file can be there even if the build
        // benchmark was filtered out; the WasRead check in the loop reports it if not.
        const CBorderManager written(world.GetMap(), world.GetMapCache());
    }
    double total = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        const CBorderManager borders(world.GetMap(), world.GetMapCache());
        total += SecondsSince(start);
        if (!borders.WasRead())
            state.SkipWithError("the bitmap was built, not read");
        benchmark::DoNotOptimize(borders.GetBitmap().data());
    }
    const double readSeconds = total / static_cast<double>(state.iterations());
    state.counters["read_ms"] = readSeconds * 1000.0;
    // A build of 2 s against a read of 0.1 s gives 20.
    if (g_BuildSeconds > 0.0 && readSeconds > 0.0)
        state.counters["build_to_read"] = g_BuildSeconds / readSeconds;
}
} // namespace

// Registered before the read benchmark, which needs its result. The fixed iteration counts keep
// these slow passes few.
BENCHMARK(BM_BorderBitmapBuild)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BorderBitmapRead)->Unit(benchmark::kMillisecond)->Iterations(10);
