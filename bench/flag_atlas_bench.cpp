// The flag atlas of the large generated world's countries: the build from
// their pictures (read, decoded, drawn into the cells, the cache written),
// then the load from the cache. Prints both times and their ratio (the aim:
// the cached load well under a tenth of the build).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/device/recording_device.h"
#include "mapobjects/flag_texture_map.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/country_writer.h"
#include "worldgen/flag_writer.h"
#include "worldgen/map_generator.h"

namespace
{
// The large world's flags in a temporary data folder, mounted with a write folder.
class CFlagWorld
{
public:
    // The constructor writes the flag pictures and mounts them. m_Ready turns true only on the
    // last step, when the file system starts and both folders mount, so every earlier exit leaves
    // the world not ready.
    CFlagWorld()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "flag_atlas_bench_XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
        // afterwards. On failure m_Root stays empty and the destructor has nothing to remove.
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        m_Root = pattern;
        const std::vector<SWorldCountry> countries = GenerateWorldCountries(GenerateWorldMap(1, EWorldSize::LARGE));
        // This extra tag precedes the generated ones, so the countries counter is one higher than
        // the number of generated countries: 200 of them would show as 201.
        m_Tags.push_back("---");
        for (const SWorldCountry& country : countries)
            m_Tags.push_back(country.m_Tag);
        for (const SGeneratedFile& file : BuildFlagFiles(countries))
        {
            const std::filesystem::path path = m_Root / "data" / file.m_Path;
            // An ofstream does not create missing folders, so each file's parent has to exist
            // first.
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(file.m_Bytes.data()), static_cast<std::streamsize>(file.m_Bytes.size()));
        }
        std::filesystem::create_directories(m_Root / "user");
        m_Ready = CVirtualFileSystem::Initialise() && CVirtualFileSystem::Mount((m_Root / "data").string()) &&
                  CVirtualFileSystem::MountWriteFolder((m_Root / "user").string());
    }
    // The file system lets go of its mounts before the folders beneath them are deleted. The
    // error_code overload keeps a failed removal from throwing out of a destructor.
    ~CFlagWorld()
    {
        CVirtualFileSystem::Shutdown();
        std::error_code error;
        if (!m_Root.empty())
            std::filesystem::remove_all(m_Root, error);
    }

    bool IsReady() const { return m_Ready; }
    const std::vector<std::string>& GetTags() const { return m_Tags; }
    // The cache lies under the write folder, apart from the pictures in data, so deleting it
    // forces a rebuild without losing the sources.
    std::filesystem::path GetCacheFolder() const { return m_Root / "user" / "gfx" / "flags"; }

private:
    std::filesystem::path m_Root;
    std::vector<std::string> m_Tags;
    bool m_Ready = false;
};

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FlagAtlasBuildThenCachedLoad(benchmark::State& state)
{
    // Static, so the flags are generated and written once however often the library calls this
    // function.
    static CFlagWorld world;
    if (!world.IsReady())
    {
        state.SkipWithError("the flags could not be written");
        return;
    }
    CRecordingDevice device;
    const SFlagPaths paths = CFlagTextureMap::MakePaths(CFlagTextureMap::FLAG_FOLDER);
    double build = 0.0;
    double load = 0.0;
    constexpr int LOADS = 5;
    for (auto _ : state)
    {
        std::error_code error;
        // Without this, the second iteration would find the first one's cache and time a load as a
        // build. A folder that does not exist yet is no error here.
        std::filesystem::remove_all(world.GetCacheFolder(), error);
        auto start = std::chrono::steady_clock::now();
        CFlagTextureMap built;
        built.Load(world.GetTags(), paths, &device, nullptr);
        build += SecondsSince(start);
        if (!built.WasRebuilt())
            state.SkipWithError("the atlas was not built");
        for (int k = 0; k < LOADS; ++k)
        {
            start = std::chrono::steady_clock::now();
            CFlagTextureMap cached;
            cached.Load(world.GetTags(), paths, &device, nullptr);
            // Each load adds a fifth of its time, so an iteration adds the mean of its five loads:
            // five of 10 ms add 10 ms, comparable with the single build.
            load += SecondsSince(start) / LOADS;
            if (cached.WasRebuilt())
                state.SkipWithError("the cache was not read");
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["countries"] = static_cast<double>(world.GetTags().size());
    state.counters["build_s"] = build / iterations;
    state.counters["cached_load_s"] = load / iterations;
    // Both sums cover the same iterations, so the count cancels out and the ratio needs no
    // division by it.
    if (build > 0.0)
        state.counters["load_to_build"] = load / build;
}
} // namespace

BENCHMARK(BM_FlagAtlasBuildThenCachedLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
