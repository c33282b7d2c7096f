// Fuzzes the caches of the map load: the first byte of the input picks a
// cache file of the tiny generated world, the rest replaces it, and the map
// is loaded as at start-up together with the renderer's cache. Whatever a
// cache holds, the load must neither crash nor read out of bounds.
//
// With KORVANE_FUZZ_WRITE_SEEDS naming a folder, the world's own caches are
// written there as seeds, each behind its selector byte, and the program ends.

#include "map/building.h"
#include "map/map.h"
#include "map/orv_map_cache.h"
#include "rules/directory_settings.h"
#include "rules/modifier_key.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/world_generator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const char* const CACHES[] = {"provincecache.bin", "climate.bin", "adjacencies.bin",
                              "navaldist.bin",     "map.bin",     "time"};
constexpr std::size_t CACHE_COUNT = sizeof(CACHES) / sizeof(CACHES[0]);

std::filesystem::path g_Root;
std::vector<std::string> g_Originals;

std::filesystem::path CachePath(std::size_t index)
{
    return g_Root / "user" / "map" / "cache" / CACHES[index];
}

void WriteReal(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadReal(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void RemoveWorld()
{
    std::error_code error;
    std::filesystem::remove_all(g_Root, error);
}

void LoadMap()
{
    const std::unique_ptr<CMap> map(CMap::CreateMap(nullptr));
    if (!map->IsLoaded())
        return;
    COrvMapCache cache(*map);
    if (cache.GetGrid().size() != static_cast<std::size_t>(map->GetWidth() + 1) * (map->GetHeight() + 1))
        std::abort();
    if (g_Originals.empty())
        map->WriteTimeStamp();
}

void Fail(const char* what)
{
    std::fprintf(stderr, "map cache fuzzer: %s\n", what);
    std::exit(1);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "map_cache_fuzz_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        Fail("no temporary folder");
    g_Root = pattern;
    std::atexit(RemoveWorld);
    SWorldOptions options;
    options.m_Size = EWorldSize::TINY;
    options.m_OutputFolder = (g_Root / "data").string();
    std::filesystem::create_directories(g_Root / "user");
    if (!GenerateWorld(options) || !CVirtualFileSystem::Initialise() ||
        !CVirtualFileSystem::Mount(options.m_OutputFolder) ||
        !CVirtualFileSystem::MountWriteFolder((g_Root / "user").string()))
        Fail("the tiny world cannot be made and mounted");
    RegisterModifierKeys();
    InitialiseBuildingTypes();
    if (!CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH))
        Fail("no texts");

    // The first load builds every cache and stamps them as current.
    LoadMap();
    for (std::size_t i = 0; i < CACHE_COUNT; ++i)
        g_Originals.push_back(ReadReal(CachePath(i)));

    if (const char* seeds = std::getenv("KORVANE_FUZZ_WRITE_SEEDS"))
    {
        for (std::size_t i = 0; i < CACHE_COUNT; ++i)
            WriteReal(std::filesystem::path(seeds) / CACHES[i], std::string(1, static_cast<char>(i)) + g_Originals[i]);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return -1;
    for (std::size_t i = 0; i < CACHE_COUNT; ++i)
        WriteReal(CachePath(i), g_Originals[i]);
    WriteReal(CachePath(data[0] % CACHE_COUNT), std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    LoadMap();
    return 0;
}
