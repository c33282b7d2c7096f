// The map load of the large generated world (about 14,000 province ids): once
// with every cache rebuilt from the map files, once reading the caches that a
// previous load wrote. The world is generated into a temporary folder once.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "map/building.h"
#include "map/map.h"
#include "platform/log.h"
#include "rules/directory_settings.h"
#include "rules/modifier_key.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/world_generator.h"

namespace
{
// The large world in a temporary folder, with a write folder for the caches,
// mounted and ready for the map: the modifier keys, the building types and
// the texts are read as the application reads them before the map.
class CLargeWorld
{
public:
    CLargeWorld()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "map_load_bench_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
        {
            m_Error = "no temporary folder";
            return;
        }
        m_Root = pattern;
        SWorldOptions options;
        options.m_Seed = 1;
        options.m_Size = EWorldSize::LARGE;
        options.m_OutputFolder = (m_Root / "data").string();
        if (!GenerateWorld(options, &m_Error))
            return;
        std::filesystem::create_directories(m_Root / "user");
        if (!CVirtualFileSystem::Initialise() || !CVirtualFileSystem::Mount((m_Root / "data").string()) ||
            !CVirtualFileSystem::MountWriteFolder((m_Root / "user").string()))
        {
            m_Error = "the file system could not be mounted";
            return;
        }
        RegisterModifierKeys();
        InitialiseBuildingTypes();
        CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH);
        m_Ready = true;
    }

    ~CLargeWorld()
    {
        CBuildingDataBase::SetInstance(nullptr);
        CTextDatabase::SetInstance(nullptr);
        CVirtualFileSystem::Shutdown();
        std::error_code error;
        if (!m_Root.empty())
            std::filesystem::remove_all(m_Root, error);
    }

    bool IsReady() const { return m_Ready; }
    const std::string& GetError() const { return m_Error; }
    void DeleteCaches() const
    {
        std::error_code error;
        std::filesystem::remove_all(m_Root / "user" / "map" / "cache", error);
    }

private:
    std::filesystem::path m_Root;
    std::string m_Error;
    bool m_Ready = false;
};

// Counts the error lines of a load: the large world must load without one.
class CErrorCounter : public CLogger
{
public:
    explicit CErrorCounter(int* count) : m_Count(count) {}
    void Log(unsigned category, const std::string&, int, const std::string&) override
    {
        if (category == LOG_CATEGORY_ERROR || category == LOG_CATEGORY_VALKENRATH_ERROR)
            ++*m_Count;
    }

private:
    int* m_Count;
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
