// The map of generated worlds: it loads without an error line and agrees
// with what the generator drew; a second load reads the caches, a changed map
// file makes them rebuild, and every load derives the same map.

#include "map_description.h"

#include "map/building.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/port.h"
#include "map/province_template.h"
#include "platform/log.h"
#include "rules/directory_settings.h"
#include "rules/modifier_key.h"
#include "support/recording_logger.h"
#include "support/temp_folder.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/map_generator.h"
#include "worldgen/world_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

namespace
{
// A world of seed 1 of each size, written once per test program.
struct SWrittenWorld
{
    // Null until the world of this size has been generated; GetWorld tests this pointer and not
    // m_Written.
    std::unique_ptr<CTempFolder> m_Folder;
    // Drawn by a separate call with the same seed and size as the files, so comparing the two
    // relies on the generator repeating itself exactly.
    SWorldMap m_Map;
    bool m_Written = false;
    std::string m_Error;
};

// A failed attempt also leaves the folder set, so it is not repeated: later tests of that size
// fail in SetUp with the same stored error.
const SWrittenWorld& GetWorld(EWorldSize size)
{
    // References to std::map elements survive later insertions, so a world handed out for one size
    // stays valid when the other size is added.
    static std::map<EWorldSize, SWrittenWorld> worlds;
    SWrittenWorld& world = worlds[size];
    if (!world.m_Folder)
    {
        world.m_Folder = std::make_unique<CTempFolder>("map_world_test");
        SWorldOptions options;
        options.m_Seed = 1;
        options.m_Size = size;
        options.m_OutputFolder = (world.m_Folder->GetPath() / "data").string();
        // If the folder could not be made, nothing is generated and m_Error stays empty.
        world.m_Written = world.m_Folder->IsMade() && GenerateWorld(options, &world.m_Error);
        world.m_Map = GenerateWorldMap(1, size);
    }
    return world;
}
} // namespace

class MapWorldTest : public ::testing::TestWithParam<EWorldSize>
{
protected:
    // A failed assertion here skips the test body, but TearDown still runs and so has to cope with
    // a half-finished set-up.
    void SetUp() override
    {
        const SWrittenWorld& world = GetWorld(GetParam());
        ASSERT_TRUE(world.m_Written) << world.m_Error;
        ASSERT_TRUE(m_User.IsMade());
        m_Data = world.m_Folder->GetPath() / "data";
        // The recorder writes into m_Log, a member of the fixture, so logging must be reset before
        // the fixture is destroyed.
        SetLogger(new CRecordingLogger(&m_Log));
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        ASSERT_TRUE(CVirtualFileSystem::Mount(m_Data.string()));
        // Caches and edits go to this folder, which is new for each test. The generated data
        // folder is shared by the tests of a size and must stay unchanged.
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_User.GetPath().string()));
        // The application's order: modifier keys, building types, then the map.
        DeleteModifierKeys();
        RegisterModifierKeys();
        CBuildingDataBase::SetInstance(nullptr);
        InitialiseBuildingTypes();
        ASSERT_TRUE(CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH));
        // Drops what the set-up logged, so that ErrorLines speaks of the map loads alone.
        m_Log.clear();
    }

    void TearDown() override
    {
        // The map goes first, while the building types, modifier keys and file system it was
        // loaded with still exist.
        m_Map.reset();
        CBuildingDataBase::SetInstance(nullptr);
        CTextDatabase::SetInstance(nullptr);
        DeleteModifierKeys();
        CVirtualFileSystem::Shutdown();
        ResetLogging();
    }

    // The old map is destroyed before the new one is made; a single reset with the new map would
    // have both alive for a moment. References from an earlier call dangle after the next one.
    CMap& Load()
    {
        m_Map.reset();
        m_Map.reset(CMap::CreateMap(nullptr));
        return *m_Map;
    }

    // Returns the joined texts, not a count, so that comparing with an empty string prints the
    // offending lines when a test fails.
    std::string ErrorLines() const
    {
        std::string lines;
        for (const SLoggedLine& line : m_Log)
            if (line.m_Category == LOG_CATEGORY_ERROR || line.m_Category == LOG_CATEGORY_VALKENRATH_ERROR)
                lines += line.m_Text;
        return lines;
    }

    CTempFolder m_User{"map_world_user"};
    std::filesystem::path m_Data;
    std::vector<SLoggedLine> m_Log;
    std::unique_ptr<CMap> m_Map;
};

TEST_P(MapWorldTest, LoadsWhatTheGeneratorDrew)
{
    const SWorldMap& drawn = GetWorld(GetParam()).m_Map;
    CMap& map = Load();
    ASSERT_TRUE(map.IsLoaded());
    // The write folder is new, so there is no stamp from an earlier load to match.
    EXPECT_TRUE(map.IsStale());
    EXPECT_EQ(ErrorLines(), "");
    ASSERT_EQ(map.GetWidth(), drawn.m_Width);
    ASSERT_EQ(map.GetHeight(), drawn.m_Height);
    ASSERT_EQ(map.GetMaxProvinces(), drawn.GetMaxProvinces());
    // A fatal assertion stops at the first wrong pixel instead of reporting one failure for each.
    for (int y = 0; y < drawn.m_Height; ++y)
        for (int x = 0; x < drawn.m_Width; ++x)
            ASSERT_EQ(map.GetProvinceAtPixel(x, y), drawn.GetProvinceAt(x, y)) << x << "," << y;

    // The crossings of the adjacency file join the neighbours in the image.
    std::vector<std::set<int>> expected(drawn.m_Provinces.size());
    for (const SWorldProvince& province : drawn.m_Provinces)
        expected[static_cast<std::size_t>(province.m_Id)].insert(province.m_Neighbours.begin(),
                                                                 province.m_Neighbours.end());
    for (const SWorldCrossing& crossing : drawn.m_Crossings)
    {
        // A crossing is listed once but links both provinces, so it is entered in both directions.
        // The sets absorb a pair that already touches in the image.
        expected[static_cast<std::size_t>(crossing.m_From)].insert(crossing.m_To);
        expected[static_cast<std::size_t>(crossing.m_To)].insert(crossing.m_From);
    }
    int ports = 0;
    int openSeas = 0;
    for (const SWorldProvince& province : drawn.m_Provinces)
    {
        const CProvinceTemplate& t = *map.GetProvinceTemplate(province.m_Id);
        std::set<int> neighbours;
        for (const SAdjacency& adjacency : t.GetAdjacencies())
            neighbours.insert(adjacency.m_Neighbour);
        EXPECT_EQ(neighbours, expected[static_cast<std::size_t>(province.m_Id)]) << province.m_Id;
        // Id 0 takes part in the neighbour comparison only; the checks below do not apply to it.
        if (province.m_Id == 0)
            continue;
        EXPECT_EQ(t.IsLand(), !province.m_Sea) << province.m_Id;
        EXPECT_EQ(t.IsLake(), province.m_Lake) << province.m_Id;
        EXPECT_EQ(t.GetName(), province.m_Name) << province.m_Id;
        EXPECT_EQ(t.GetUnitX(), province.m_UnitX) << province.m_Id;
        EXPECT_EQ(t.GetUnitY(), province.m_UnitY) << province.m_Id;
        ASSERT_NE(t.GetTerrain(), nullptr) << province.m_Id;
        const CPort* port = map.GetProvince(province.m_Id)->GetPort();
        EXPECT_EQ(port != nullptr, province.m_HasPort) << province.m_Id;
        // The port and the province's template each give the sea zone, and both must agree with
        // the generator.
        if (port != nullptr)
        {
            EXPECT_EQ(port->GetSeaProvince(), province.m_PortSea) << province.m_Id;
            EXPECT_EQ(t.GetPortSeaZone(), province.m_PortSea) << province.m_Id;
            ++ports;
        }
        if (province.m_Sea && !t.IsEnclosedWater())
            ++openSeas;
        const bool continent = map.GetProvince(province.m_Id)->GetContinent() != nullptr;
        // Lakes belong to the "lake" continent.
        EXPECT_EQ(continent, province.m_Continent >= 0 || province.m_Lake) << province.m_Id;
    }
    for (const SWorldCrossing& crossing : drawn.m_Crossings)
    {
        // A crossing with 0 here names no province in between, so there is no strait to look for.
        if (crossing.m_Through != 0)
        {
            EXPECT_TRUE(map.GetProvinceTemplate(crossing.m_Through)->IsStrait()) << crossing.m_Through;
        }
    }
    EXPECT_GT(ports, 0);
    // A naval index belongs to a port or to a sea that is not enclosed, one for each.
    EXPECT_EQ(map.GetNavalIndexCount(), ports + openSeas);
    const std::size_t n = static_cast<std::size_t>(map.GetNavalIndexCount());
    // The table is a triangle with its diagonal, one slot for each unordered pair: 3 indices need
    // 3 * 4 / 2 = 6 slots.
    EXPECT_EQ(map.GetSeaDistances().size(), n * (n + 1) / 2);
}

TEST_P(MapWorldTest, CachesAreReadAndRebuiltWithIdenticalResults)
{
    // Kept as text because the next Load destroys the map it describes.
    const std::string fresh = DescribeMap(Load());
    // The stamp has to be on disk before the second load, which compares against it.
    ASSERT_TRUE(m_Map->WriteTimeStamp());
    const std::filesystem::path cache = m_User.GetPath() / "map" / "cache";
    const auto written = std::filesystem::last_write_time(cache / "adjacencies.bin");

    CMap& cached = Load();
    EXPECT_FALSE(cached.IsStale());
    // Pixel lists are filled only when the caches are built, so an empty one shows that they were
    // read.
    EXPECT_TRUE(cached.GetProvinceTemplate(1)->GetPixels().empty());
    EXPECT_EQ(DescribeMap(cached), fresh);
    EXPECT_EQ(std::filesystem::last_write_time(cache / "adjacencies.bin"), written);
    EXPECT_EQ(ErrorLines(), "");

    // A changed map file, in the write folder where a mod tool would save it:
    // the stamp differs, the caches are made again, and the map is the same.
    std::ofstream(m_User.GetPath() / "map" / "positions.txt", std::ios::binary)
        << std::ifstream(m_Data / "map" / "positions.txt", std::ios::binary).rdbuf() << "\n# edited\n";
    // Set back an hour so that a rewrite is visible even where file times are coarse. The edit
    // only appended a comment line, so the rebuilt map must still match the first description.
    std::filesystem::last_write_time(cache / "adjacencies.bin", written - std::chrono::hours(1));
    CMap& rebuilt = Load();
    EXPECT_TRUE(rebuilt.IsStale());
    EXPECT_FALSE(rebuilt.GetProvinceTemplate(1)->GetPixels().empty());
    EXPECT_EQ(DescribeMap(rebuilt), fresh);
    EXPECT_GT(std::filesystem::last_write_time(cache / "adjacencies.bin"), written - std::chrono::hours(1));
    EXPECT_EQ(ErrorLines(), "");
}

// The searches of the sea distances run at once; the table must be the one
// that searching from every province in id order, one after another, writes.
TEST_P(MapWorldTest, SeaDistancesAreThoseOfTheSearchesInIdOrder)
{
    const CMap& map = Load();
    const int n = map.GetNavalIndexCount();
    ASSERT_GT(n, 1);
    // Pairs that no search connects keep the 0 they start with.
    std::vector<std::uint16_t> table(static_cast<std::size_t>(n) * static_cast<std::size_t>(n + 1) / 2, 0);
    std::vector<float> distance(static_cast<std::size_t>(n));
    // Both directions of a pair share one slot, so the later source overwrites the earlier.
    // Summing floats the other way round can truncate differently, which is why the order counts.
    for (const CProvinceTemplate* source : map.GetProvinceTemplates())
    {
        const int d = source->GetNavalIndex();
        if (d < 0)
            continue;
        std::fill(distance.begin(), distance.end(), 9999999.0f);
        distance[static_cast<std::size_t>(d)] = 0.0f;
        // There is no visited mark: a province is queued again whenever a shorter way to it turns
        // up, so the distances are final only when the queue is empty.
        std::deque<const CProvinceTemplate*> queue{source};
        while (!queue.empty())
        {
            const CProvinceTemplate* p = queue.front();
            queue.pop_front();
            const float base = distance[static_cast<std::size_t>(p->GetNavalIndex())];
            for (const SAdjacency& adjacency : p->GetAdjacencies())
            {
                const CProvinceTemplate* q = map.GetProvinceTemplate(adjacency.m_Neighbour);
                const int h = q->GetNavalIndex();
                // Land without a port and enclosed water block the way, while a port province is
                // passed through like a sea.
                if (h < 0)
                    continue;
                const float t = base + static_cast<float>(map.GetDistance(p->GetId(), q->GetId()));
                if (t < distance[static_cast<std::size_t>(h)])
                {
                    distance[static_cast<std::size_t>(h)] = t;
                    // The fraction is cut off, 12.9 becoming 12. Going through int makes a value
                    // above 65535 wrap, 70000 to 4464, where a direct conversion from float would
                    // be undefined.
                    table[CMap::GetSeaDistanceIndex(d, h, n)] = static_cast<std::uint16_t>(static_cast<int>(t));
                    queue.push_back(q);
                }
            }
        }
    }
    EXPECT_EQ(map.GetSeaDistances(), table);
    // Guards against two tables that agree only because both are all zero.
    EXPECT_GT(*std::max_element(table.begin(), table.end()), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MapWorldTest, ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT),
                         [](const ::testing::TestParamInfo<EWorldSize>& info) {
                             // The size's name becomes part of the test name, so it must be unique
                             // and hold only characters the framework accepts there.
                             return std::string(GetWorldSizeName(info.param));
                         });
