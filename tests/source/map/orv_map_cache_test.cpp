// The renderer's map cache: corner codes, river points, and when
// cache/map.bin is read, built or built again.

#include "map_core_fixture.h"

#include "map/binary_io.h"
#include "map/orv_map_cache.h"

#include <chrono>

namespace
{
std::vector<std::uint8_t> Codes(const std::vector<std::string>& rows, const std::vector<int>& sea)
{
    const SHandMap map = SHandMap::FromRows(rows, 10);
    std::vector<std::uint8_t> seaFlags(10, 0);
    for (const int id : sea)
        seaFlags[static_cast<std::size_t>(id)] = 1;
    return COrvMapCache::BuildCornerCodes(map.m_Ids.data(), map.m_Width, map.m_Height, seaFlags);
}
} // namespace

TEST(OrvMapCache, CornerCodesCutCornersOfOneKind)
{
    // A 3 x 2 block of land 1 inside land 2: every corner of the block is cut.
    const std::vector<std::string> rows = {"22222", "21112", "21112", "22222"};
    std::vector<std::uint8_t> expected(6 * 5, 0);
    const auto cell = [&expected](int x, int y) -> std::uint8_t& {
        return expected[static_cast<std::size_t>(y * 6 + x)];
    };
    cell(1, 1) = COrvMapCache::CODE_UPPER_LEFT;
    cell(0, 1) = COrvMapCache::RIGHT_NEIGHBOUR_CUT;
    cell(3, 1) = COrvMapCache::CODE_UPPER_RIGHT;
    cell(4, 1) = COrvMapCache::LEFT_NEIGHBOUR_CUT;
    cell(1, 2) = COrvMapCache::CODE_LOWER_LEFT;
    cell(0, 2) = COrvMapCache::RIGHT_NEIGHBOUR_CUT;
    cell(3, 2) = COrvMapCache::CODE_LOWER_RIGHT;
    cell(4, 2) = COrvMapCache::LEFT_NEIGHBOUR_CUT;
    EXPECT_EQ(Codes(rows, {}), expected);

    // Land against sea keeps its corners; so does sea against land.
    EXPECT_EQ(Codes(rows, {2}), std::vector<std::uint8_t>(30, 0));
    EXPECT_EQ(Codes(rows, {1}), std::vector<std::uint8_t>(30, 0));
    // Two seas cut only the upper corners: the lower ones are for land.
    std::vector<std::uint8_t> seas(30, 0);
    seas[1 * 6 + 1] = COrvMapCache::CODE_UPPER_LEFT;
    seas[1 * 6 + 0] = COrvMapCache::RIGHT_NEIGHBOUR_CUT;
    seas[1 * 6 + 3] = COrvMapCache::CODE_UPPER_RIGHT;
    seas[1 * 6 + 4] = COrvMapCache::LEFT_NEIGHBOUR_CUT;
    EXPECT_EQ(Codes(rows, {1, 2}), seas);
}

TEST_F(MapCoreTest, MapCacheIsReadWhenNewerAndBuiltOtherwise)
{
    SHandMap map = SHandMap::FromRows({"22222", "21112", "21112", "22222"}, 3);
    map.m_Rivers.assign(20, NO_RIVER_PIXEL);
    map.m_Rivers[1 * 5 + 2] = RIVER_PIXEL;
    map.m_Rivers[3 * 5 + 0] = RIVER_PIXEL;
    WriteMap(map);
    CMap& loaded = Load();
    const std::filesystem::path path = m_User / "map" / "cache" / "map.bin";

    std::vector<std::uint8_t> grid;
    {
        COrvMapCache built(loaded);
        EXPECT_FALSE(built.WasRead());
        EXPECT_EQ(COrvMapCache::GetInstance(), &built);
        EXPECT_EQ(built.GetGridWidth(), 6);
        EXPECT_EQ(built.GetGridHeight(), 5);
        EXPECT_EQ(built.GetRiverPoints(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 1}, {0, 3}}));
        EXPECT_EQ(built.GetCode(1, 1), COrvMapCache::CODE_UPPER_LEFT);
        grid = built.GetGrid();
    }
    EXPECT_EQ(COrvMapCache::GetInstance(), nullptr);
    const std::string bytes = ReadReal(path);
    ASSERT_EQ(bytes.size(), 24u + 2 * 8 + 30 + 4);
    EXPECT_EQ(bytes.substr(0, 12), std::string("MAP_CACHE\0\0\0", 12));

    // Older sources: read.
    const auto old = std::filesystem::last_write_time(path) - std::chrono::hours(1);
    for (const char* name : {"positions.txt", "provinces.bmp", "terrain.bmp", "definition.csv", "adjacencies.csv",
                             "terrain.txt", "continent.txt", "region.txt", "coastlines.txt", "rivers.bmp"})
        std::filesystem::last_write_time(MapFile(name), old);
    {
        COrvMapCache read(loaded);
        EXPECT_TRUE(read.WasRead());
        EXPECT_EQ(read.GetGrid(), grid);
        EXPECT_EQ(read.GetRiverPoints().size(), 2u);
    }

    // Another version in the header (under a matching checksum): built and
    // written again.
    std::vector<std::uint8_t> other(bytes.begin(), bytes.end() - 4);
    other[16] = 4;
    MapBinary::AppendChecksum(other, loaded.GetStamp());
    WriteReal(path, std::string(other.begin(), other.end()));
    std::filesystem::last_write_time(path, old + std::chrono::hours(2));
    {
        COrvMapCache rebuilt(loaded);
        EXPECT_FALSE(rebuilt.WasRead());
    }
    EXPECT_EQ(ReadReal(path), bytes);

    // A rivers bitmap newer than the cache: built again.
    std::filesystem::last_write_time(path, old);
    std::filesystem::last_write_time(MapFile("rivers.bmp"), old + std::chrono::hours(2));
    COrvMapCache newer(loaded);
    EXPECT_FALSE(newer.WasRead());
}
