// Fuzzes the content of the renderer's map cache (cache/map.bin), quickly:
// the tiny generated world's map is loaded once, and each input is the
// content of the cache, made to the shape the reader takes (the header the
// cache writer writes, the count of river points that the input's length
// leaves room for beside the grid) and sealed with the checksum over the
// map's stamp, so that what meets the input are the reader's checks of the
// points and the grid rather than a rebuild. The map cache target beside it
// loads the whole map for every input, where a changed cache mostly fails
// its shape or its checksum and is rebuilt.
//
// With KORVANE_FUZZ_WRITE_SEEDS naming a folder, the world's own cache
// content is written there as a seed, and the program ends.

#include "fuzz_world.h"
#include "map/binary_io.h"
#include "map/building.h"
#include "map/orv_map_cache.h"
#include "rules/modifier_key.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Never destroyed, as the world is not.
CMap* g_Map = nullptr;
std::vector<std::uint8_t> g_Header;

// The input as a cache of the reader's shape; inputs too short for the grid
// stay as they are (and are rebuilt).
std::vector<std::uint8_t> Shape(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    const std::size_t grid = static_cast<std::size_t>(g_Map->GetWidth() + 1) * (g_Map->GetHeight() + 1);
    const std::size_t pointsStart = COrvMapCache::HEADER_SIZE + 4;
    if (size < pointsStart + grid)
        return bytes;
    const std::size_t count = (size - pointsStart - grid) / 8;
    bytes.resize(pointsStart + count * 8 + grid);
    std::copy(g_Header.begin(), g_Header.end(), bytes.begin());
    const auto points = static_cast<std::uint32_t>(count);
    for (int i = 0; i < 4; ++i)
        bytes[COrvMapCache::HEADER_SIZE + i] = static_cast<std::uint8_t>(points >> (8 * i));
    return bytes;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::CWorld::Get().Make();
    RegisterModifierKeys();
    InitialiseBuildingTypes();
    g_Map = CMap::CreateMap(nullptr);
    if (!g_Map->IsLoaded())
        fuzz::CWorld::Fail("the tiny world's map does not load");
    {
        // The first cache is built and written from the map.
        const COrvMapCache built(*g_Map);
    }
    std::vector<std::uint8_t> bytes;
    const std::string path = CMap::GetMapCachePath();
    if (!MapBinary::ReadWholeFile(path, bytes) || !MapBinary::CheckAndStripChecksum(path, bytes, g_Map->GetStamp()) ||
        bytes.size() < COrvMapCache::HEADER_SIZE)
        fuzz::CWorld::Fail("the map cache was not written");
    g_Header.assign(bytes.begin(), bytes.begin() + COrvMapCache::HEADER_SIZE);
    if (const char* seeds = std::getenv("KORVANE_FUZZ_WRITE_SEEDS"))
    {
        fuzz::CWorld::WriteSeed(seeds, "map.bin", std::string(bytes.begin(), bytes.end()));
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes = Shape(data, size);
    MapBinary::AppendChecksum(bytes, g_Map->GetStamp());
    MapBinary::WriteWholeFile(CMap::GetMapCachePath(), bytes.data(), bytes.size());
    const COrvMapCache cache(*g_Map);
    if (cache.GetGrid().size() != static_cast<std::size_t>(g_Map->GetWidth() + 1) * (g_Map->GetHeight() + 1))
        std::abort();
    return 0;
}
