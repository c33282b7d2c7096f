// The caches of the map load: written when the map is stale, read when it is
// not, with the same results; damaged caches are rebuilt; the stamp follows
// the files the caches are made from.

#include "map_core_fixture.h"
#include "map_description.h"

#include "map/binary_io.h"
#include "map/orv_map_cache.h"

#include <cstring>
#include <functional>

namespace
{
// Land 1, 2 and 4 around seas 3 and 5, a strait through 5, a river, hills
// and a cold corner.
SHandMap CachedMap()
{
    // Ten columns by six rows, which is where the 60 pixels of each layer below come from. The
    // last argument is one above the highest id, 5.
    SHandMap map = SHandMap::FromRows({"..........", ".11122255.", ".11122255.", ".33333355.", ".33344455.",
                                       ".........."},
                                      6);
    map.m_Sea = {3, 5};
    // Links lands 1 and 4 through sea 3, the province whose IsStrait the second load checks.
    map.m_Adjacencies = "From;To;Type;Through;Comment\n1;4;sea;3;strait\n-1;-1;;-1;\n";
    map.m_Rivers.assign(60, NO_RIVER_PIXEL);
    // Pixels are indexed as row times 10 plus column: row 2, column 3 lies in province 1. The
    // hills at row 1, column 4 fall in province 2, and the changed climate at row 1, column 2 in
    // province 1.
    map.m_Rivers[2 * 10 + 3] = RIVER_PIXEL;
    map.m_Terrain.assign(60, GetTerrainImageIndex(SAMPLE_TERRAIN_PLAINS, 0));
    map.m_Terrain[1 * 10 + 4] = GetTerrainImageIndex(SAMPLE_TERRAIN_HILLS, 0);
    map.m_Climate.assign(60, NEUTRAL_CLIMATE);
    map.m_Climate[1 * 10 + 2] = 20;
    map.m_Continents = "europe = { 1 2 4 }\n";
    map.m_Regions = "north_region = { 1 2 }\nseas_region = { 3 5 }\n";
    return map;
}

std::int32_t ReadInt32(const std::string& bytes, std::size_t offset)
{
    // Copied bytewise, as the offset into the string need not be aligned for an int. The caller
    // must leave four bytes from the offset on.
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

void PutInt32(std::string& bytes, std::size_t offset, std::int32_t value)
{
    std::memcpy(bytes.data() + offset, &value, 4);
}

// A cache changed as its writer could have made it: the change applied to the
// content, then the checksum made again.
void ChangeStamped(std::string& bytes, std::int32_t stamp, const std::function<void(std::string&)>& change)
{
    // The last four bytes are the checksum. They come off first, so that a change that appends or
    // cuts works on the content alone.
    bytes.resize(bytes.size() - 4);
    change(bytes);
    std::vector<std::uint8_t> content(bytes.begin(), bytes.end());
    // The stamp goes into the checksum, so the same content sealed with another stamp is refused.
    MapBinary::AppendChecksum(content, stamp);
    bytes.assign(content.begin(), content.end());
}
} // namespace

TEST_F(MapCoreTest, SecondLoadReadsTheCachesWithIdenticalResults)
{
    WriteMap(CachedMap());
    CMap& first = Load();
    // No cache/time exists yet, so the caches count as out of date.
    EXPECT_TRUE(first.IsStale());
    for (const char* name : {"provincecache.bin", "climate.bin", "adjacencies.bin", "navaldist.bin"})
        EXPECT_TRUE(std::filesystem::exists(CacheFile(name))) << name;
    // cache/time is the renderer's to write, at the end of its build.
    EXPECT_FALSE(std::filesystem::exists(CacheFile("time")));
    EXPECT_FALSE(first.GetProvinceTemplate(1)->GetPixels().empty());
    const std::string fresh = DescribeMap(first);
    // Does the renderer's part here; the next load finds the map current only because this file
    // holds the same stamp.
    ASSERT_TRUE(first.WriteTimeStamp());
    const std::string time = ReadReal(CacheFile("time"));
    ASSERT_EQ(time.size(), 4u);
    EXPECT_EQ(ReadInt32(time, 0), first.GetStamp());

    CMap& second = Load();
    EXPECT_FALSE(second.IsStale());
    // Pixel lists are kept only while caches are rebuilt.
    EXPECT_TRUE(second.GetProvinceTemplate(1)->GetPixels().empty());
    // Compares the whole description, so a value lost or altered on its way through a cache shows
    // up.
    EXPECT_EQ(DescribeMap(second), fresh);
    EXPECT_TRUE(second.GetProvinceTemplate(3)->IsStrait());
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();

    // What the third load shows comes from the cache: a cost written into it.
    std::string adjacencies = ReadReal(CacheFile("adjacencies.bin"));
    // Fixes the layout that the offset below relies on: with no records for province 0, its count
    // takes just the first four bytes.
    ASSERT_EQ(ReadInt32(adjacencies, 0), 0);  // province 0 has no neighbours
    // Province 1's first record's cost.
    ChangeStamped(adjacencies, second.GetStamp(), [](std::string& b) { PutInt32(b, 4 + 4 + 12, 4242); });
    WriteReal(CacheFile("adjacencies.bin"), adjacencies);
    // The map's own sources don't give this cost, so it can only have been read from the file.
    EXPECT_EQ(Load().GetProvinceTemplate(1)->GetAdjacencies()[0].m_Cost, 4242);
}

TEST_F(MapCoreTest, DamagedCachesAreRebuiltNeverRead)
{
    WriteMap(CachedMap());
    const std::string fresh = DescribeMap(Load());
    ASSERT_TRUE(m_Map->WriteTimeStamp());
    const auto truncate = [](std::string& bytes) { bytes.resize(bytes.size() - 3); };
    // Each row damages one cache in one way. In adjacencies.bin, byte 12 is the neighbour id of
    // province 1's first record: 70000 is out of range, while 5 is a valid id that fails only
    // because the link is not matched from the other side. In provincecache.bin, byte 54 is the
    // first after the bitmap headers, and 9 exceeds the map's highest id, 5.
    const struct
    {
        const char* m_File;
        const char* m_Damage;
        std::function<void(std::string&)> m_Apply;
    } cases[] = {
        {"adjacencies.bin", "truncated", truncate},
        {"adjacencies.bin", "a byte too many", [](std::string& b) { b.push_back('\0'); }},
        {"adjacencies.bin", "neighbour beyond max_provinces", [](std::string& b) { PutInt32(b, 4 + 4 + 4, 70000); }},
        {"adjacencies.bin", "one-sided neighbour", [](std::string& b) { PutInt32(b, 4 + 4 + 4, 5); }},
        {"adjacencies.bin", "negative count", [](std::string& b) { PutInt32(b, 0, -1); }},
        {"provincecache.bin", "truncated", truncate},
        {"provincecache.bin", "id beyond max_provinces", [](std::string& b) { b[54] = 9; }},
        {"provincecache.bin", "not a bitmap", [](std::string& b) { b[0] = 'X'; }},
        {"climate.bin", "truncated", truncate},
        {"navaldist.bin", "truncated", truncate},
        {"navaldist.bin", "empty", [](std::string& b) { b.clear(); }},
    };
    for (const auto& c : cases)
    {
        const std::filesystem::path path = CacheFile(c.m_File);
        const std::string original = ReadReal(path);
        std::string damaged = original;
        // Behind a good checksum, so that the checks of the content are what
        // refuses it.
        ChangeStamped(damaged, m_Map->GetStamp(), c.m_Apply);
        WriteReal(path, damaged);
        CMap& loaded = Load();
        // A damaged cache does not make the map stale: the stamp still matches, and the cache is
        // replaced on its own.
        EXPECT_FALSE(loaded.IsStale());
        EXPECT_EQ(DescribeMap(loaded), fresh) << c.m_File << ": " << c.m_Damage;
        // Byte for byte the same as before, which also gives the next row a good file to start
        // from.
        EXPECT_EQ(ReadReal(path), original) << c.m_File << ": " << c.m_Damage << " is written again";
    }
}

TEST_F(MapCoreTest, CachesWithAFlippedBitOrAnotherStampAreRebuiltWithOneLine)
{
    WriteMap(CachedMap());
    const std::string fresh = DescribeMap(Load());
    ASSERT_TRUE(m_Map->WriteTimeStamp());
    const std::int32_t stamp = m_Map->GetStamp();
    // map.bin belongs to the render cache, not to the map load, so both are run each time. The
    // grid is copied because renderCache is gone when the lambda returns.
    const auto loadWithRenderCache = [this] {
        CMap& loaded = Load();
        const COrvMapCache renderCache(loaded);
        return std::make_pair(DescribeMap(loaded), std::vector<std::uint8_t>(renderCache.GetGrid()));
    };
    const auto [description, grid] = loadWithRenderCache();
    ASSERT_EQ(description, fresh);

    for (const char* name : {"provincecache.bin", "climate.bin", "adjacencies.bin", "navaldist.bin", "map.bin"})
    {
        const std::filesystem::path path = CacheFile(name);
        const std::string original = ReadReal(path);
        ASSERT_FALSE(original.empty()) << name;
        // A bit flipped in the first byte, in bytes spread over the content,
        // and in the checksum itself.
        std::vector<std::string> damaged;
        // The first byte, then the first and last bytes of the checksum. The loop adds nine more
        // at tenths of the size: for 200 bytes, 20, 40 and so on up to 180.
        std::vector<std::size_t> positions = {0, original.size() - 4, original.size() - 1};
        for (std::size_t part = 1; part < 10; ++part)
            positions.push_back(original.size() * part / 10);
        for (const std::size_t at : positions)
        {
            damaged.push_back(original);
            // Flips the lowest bit at even offsets and the highest at odd ones.
            damaged.back()[at] = static_cast<char>(damaged.back()[at] ^ (at % 2 == 0 ? 0x01 : 0x80));
        }
        // The right content stamped for other sources.
        damaged.push_back(original);
        // Changes no content; only the stamp behind the checksum differs.
        ChangeStamped(damaged.back(), stamp + 1, [](std::string&) {});
        for (std::size_t i = 0; i < damaged.size(); ++i)
        {
            WriteReal(path, damaged[i]);
            // Gives the file a current write time, so that its age is no reason to refuse it.
            std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now());
            // Emptied each time, so that the count below covers this load alone.
            m_Log.clear();
            const auto [rebuilt, rebuiltGrid] = loadWithRenderCache();
            ASSERT_EQ(rebuilt, fresh) << name << " #" << i;
            ASSERT_EQ(rebuiltGrid, grid) << name << " #" << i;
            // Exactly one line: the damaged cache is reported once, and the four good ones not at
            // all.
            ASSERT_EQ(CountLogged("Cache "), 1) << name << " #" << i;
            ASSERT_EQ(ReadReal(path), original) << name << " #" << i << " is written again";
        }
    }
}

TEST_F(MapCoreTest, MissingSeaDistanceCacheIsLoggedComputedAndWritten)
{
    WriteMap(CachedMap());
    const std::string fresh = DescribeMap(Load());
    ASSERT_TRUE(m_Map->WriteTimeStamp());
    const std::string original = ReadReal(CacheFile("navaldist.bin"));
    // The time file stays, so the map is still current and only this cache has to be made again.
    std::filesystem::remove(CacheFile("navaldist.bin"));
    m_Log.clear();
    EXPECT_EQ(DescribeMap(Load()), fresh);
    // The failed opening is logged once, and the load goes on.
    EXPECT_EQ(CountLogged("File exception:\n"), 1);
    EXPECT_EQ(ReadReal(CacheFile("navaldist.bin")), original);
}

TEST_F(MapCoreTest, StampCoversTheFilesTheCachesAreMadeFrom)
{
    const SHandMap map = CachedMap();
    // Each entry alters one source file and leaves the others as WriteMap wrote them.
    const std::function<void()> changes[] = {
        [this] { WriteReal(MapFile("positions.txt"), "# moved\n"); },
        [this] { WriteReal(MapFile("adjacencies.csv"), "From;To;Type;Through\n-1;-1;;-1;\n"); },
        [this, &map] {
            std::vector<std::uint8_t> rivers(60, NO_RIVER_PIXEL);
            WriteReal(MapFile("rivers.bmp"), Bitmap8(map, rivers, 0));
        },
        [this] { WriteReal(MapFile("default.map"), ReadReal(MapFile("default.map")) + "tree = 300\n"); },
        [this, &map] {
            std::vector<std::uint8_t> climate(60, 150);
            WriteReal(MapFile("climate.bmp"), Bitmap8(map, climate, 0));
        },
    };
    int index = 0;
    for (const auto& change : changes)
    {
        // Writes all sources again, so that the changes of earlier rounds don't add up.
        WriteMap(map);
        Load();
        ASSERT_TRUE(m_Map->WriteTimeStamp());
        // Shows the map current just before the change, so that the change alone accounts for the
        // stale load after it.
        EXPECT_FALSE(Load().IsStale()) << index;
        change();
        CMap& changed = Load();
        EXPECT_TRUE(changed.IsStale()) << index;
        ++index;
    }
    // The climate changed last reaches the provinces: 150 is 50 x 0.150 warmer.
    const CProvinceTemplate& one = *m_Map->GetProvinceTemplate(1);
    ASSERT_NE(one.GetTerrain(), nullptr);
    // 50 x 0.150 is 7.5, raw 7500. This needs the climate entry to stay last in the table, since a
    // further round would begin by writing the old climate back.
    EXPECT_EQ(one.GetClimateBase().GetRaw(), one.GetTerrain()->GetTemperature().GetRaw() + 7500);

    // The continents are not stamped.
    WriteMap(map);
    Load();
    ASSERT_TRUE(m_Map->WriteTimeStamp());
    WriteReal(MapFile("continent.txt"), "asia = { 1 2 4 }\n");
    EXPECT_FALSE(Load().IsStale());
}
