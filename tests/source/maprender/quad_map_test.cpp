// The map quads of hand-drawn maps: provinces placed in quads with their
// land boxes and neighbour lists, the terrain-offset texels, and the quad
// caches built, read back and rebuilt when damaged.

#include "border_fixture.h"

#include "graphics/device/recording_device.h"
#include "map/province_template.h"
#include "maprender/beach_manager.h"
#include "maprender/province_manager.h"
#include "maprender/quad_cache_files.h"
#include "worldgen/world_map.h"

#include <algorithm>
#include <cmath>

namespace
{
// What a terrain-offset texel holds while no pixel has written to it. It cannot be mistaken for a
// written value in these tests, where the terrains give multiples of 16 from 16 to 96.
constexpr std::uint8_t UNSET = 255;

// Gives each pixel of the map a terrain image, in the order of m_Ids, so that the entry of pixel
// (x, y) is at y * width + x. A pixel is ocean if its id matches either argument, the first as
// decimal text and the second as a number; the rest are plains.
std::vector<std::uint8_t> TerrainOf(const SHandMap& map, const std::string& ocean, int water)
{
    std::vector<std::uint8_t> terrain;
    for (const std::uint16_t id : map.m_Ids)
        terrain.push_back(GetTerrainImageIndex(std::to_string(id) == ocean || static_cast<int>(id) == water
                                                   ? SAMPLE_TERRAIN_OCEAN
                                                   : SAMPLE_TERRAIN_PLAINS,
                                               0));
    return terrain;
}

// Twice the area of a triangle of land vertices.
int DoubleArea(const SLandVertex& a, const SLandVertex& b, const SLandVertex& c)
{
    // Leaving the area doubled keeps it a whole number: the triangle (0, 0), (1, 0), (0, 1) gives
    // 1 where its area is one half. The absolute value makes the winding of the triangle
    // irrelevant.
    return std::abs((b.m_X - a.m_X) * (c.m_Y - a.m_Y) - (c.m_X - a.m_X) * (b.m_Y - a.m_Y));
}
} // namespace

// Holds a province manager together with the beach manager and the recording device it points to.
// Tests load a map first and then call MakeManager, as often as they need a manager with nothing
// loaded yet.
class QuadMapTest : public BorderMapTest
{
protected:
    // Replaces both managers, so a reference from an earlier call is no longer valid. Calling it
    // again on the same map acts like a new start of the program with the cache files left on
    // disk.
    CProvinceManager& MakeManager()
    {
        // The old manager goes first because it holds a plain pointer to the beach manager.
        m_Manager.reset();
        m_Beaches.reset();
        m_Manager = std::make_unique<CProvinceManager>(*m_Map, *m_MapCache, nullptr);
        m_Manager->CreateProvinceData();
        // The beach manager is sized by the quad count, so it can only be made once the province
        // manager exists, and is handed over afterwards.
        m_Beaches = std::make_unique<CBeachManager>(m_Manager->GetQuadCount());
        m_Manager->SetBeachManager(m_Beaches.get());
        m_Manager->SetDevice(&m_Device);
        return *m_Manager;
    }

    void TearDown() override
    {
        // The manager was built on the map and map cache of the base fixture, so it must be gone
        // before the base class tears down.
        m_Manager.reset();
        BorderMapTest::TearDown();
    }

    // Members are destroyed in reverse order, so the manager, declared last, never outlives the
    // device and the beach manager it points to.
    CRecordingDevice m_Device;
    std::unique_ptr<CBeachManager> m_Beaches;
    std::unique_ptr<CProvinceManager> m_Manager;
};

TEST_F(QuadMapTest, QuadGridSize)
{
    // The expected counts equal pixels / 50 + 1 in whole numbers. A size that is an exact multiple
    // of 50 therefore gets one more quad: 49 pixels need one, 50 already two, and 4000 and 4010
    // both give 81.
    const struct
    {
        int m_Pixels;
        int m_Quads;
    } cases[] = {{4000, 81}, {4010, 81}, {2000, 41}, {49, 1}, {50, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(CProvinceManager::CountQuads(c.m_Pixels), c.m_Quads) << c.m_Pixels;
}

TEST_F(QuadMapTest, ProvincesArePlacedWithTheirBoxesAndNeighbours)
{
    // A strip of land across the whole top, land below on the left, sea on
    // the right; 6 x 2 quads.
    std::vector<std::string> rows;
    for (int y = 0; y < 60; ++y)
        rows.push_back(y < 10 ? std::string(260, '1') : std::string(130, '2') + std::string(130, '3'));
    SHandMap hand = SHandMap::FromRows(rows, 4);
    hand.m_Sea = {3};
    hand.m_Terrain = TerrainOf(hand, "3", 3);
    LoadHandMap(hand);
    const CProvinceManager& manager = MakeManager();
    ASSERT_EQ(manager.GetQuadsAcross(), 6);
    ASSERT_EQ(manager.GetQuadsDown(), 2);

    // The quad in which a province is expected: the one that contains its centre, counted row by
    // row with six quads to a row. A centre at (130, 5) gives 5 / 50 * 6 + 130 / 50 = 2.
    const auto home = [&](int id) {
        const CProvinceTemplate& province = *m_Map->GetProvinceTemplate(id);
        return province.GetCentreY() / 50 * 6 + province.GetCentreX() / 50;
    };
    const std::vector<SQuad>& quads = manager.GetQuads();
    for (int id = 1; id <= 3; ++id)
    {
        const std::vector<int>& listed = quads[static_cast<std::size_t>(home(id))].m_Provinces;
        EXPECT_NE(std::find(listed.begin(), listed.end(), id), listed.end()) << id;
    }
    // Id 0 stands for no province and must not be listed in any quad.
    for (const SQuad& quad : quads)
        EXPECT_EQ(std::count(quad.m_Provinces.begin(), quad.m_Provinces.end(), 0), 0);

    // The strip's quad reaches every other quad of its row, two of them to
    // the left, once each.
    const int strip = home(1);
    // The strip is 260 pixels wide, so its middle at about 130 falls into column 2. The loop below
    // relies on this column.
    ASSERT_EQ(strip % 6, 2);
    for (int column = 0; column < 6; ++column)
    {
        // strip / 6 * 6 is the first quad of the strip's row. The strip's own quad must not list
        // itself, hence the zero for column 2.
        const std::vector<int>& neighbours = quads[static_cast<std::size_t>(strip / 6 * 6 + column)].m_Neighbours;
        EXPECT_EQ(std::count(neighbours.begin(), neighbours.end(), strip), column == 2 ? 0 : 1) << column;
    }
    // The strip's box is its quad's land box; the sea adds none.
    EXPECT_EQ(quads[static_cast<std::size_t>(strip)].m_LandBox, (SQuadRect{0, 0, 260, 10}));
    // The empty box can only be expected if the sea has a quad to itself; in a quad shared with
    // province 1 or 2 the box would be that of the land.
    if (home(3) != strip && home(3) != home(2))
        EXPECT_EQ(quads[static_cast<std::size_t>(home(3))].m_LandBox, SQuadRect{});
}

TEST_F(QuadMapTest, TerrainOffsetTexels)
{
    // Province 1 is land over columns 0 to 9, 2 the sea over columns 10 and 11.
    std::vector<std::string> rows(8, "1111111111" "22");
    SHandMap hand = SHandMap::FromRows(rows, 3);
    hand.m_Sea = {2};
    hand.m_Terrain = TerrainOf(hand, "2", 2);
    // The map is 12 pixels wide. These changes have to be made before LoadHandMap, which takes the
    // finished terrain.
    const auto setTerrain = [&hand](int x, int y, int terrain) {
        hand.m_Terrain[static_cast<std::size_t>(y * 12 + x)] = GetTerrainImageIndex(terrain, 0);
    };
    setTerrain(0, 3, SAMPLE_TERRAIN_HILLS);
    setTerrain(5, 7, SAMPLE_TERRAIN_FOREST);
    setTerrain(6, 6, SAMPLE_TERRAIN_DESERT);
    setTerrain(3, 4, SAMPLE_TERRAIN_HILLS);
    LoadHandMap(hand);
    CProvinceManager& manager = MakeManager();
    std::vector<CQuadBuildRecord> records;
    manager.FillQuadBuildRecords(0, records);
    // The rectangle sets the size and origin of the texel window, so it is computed before the
    // offsets.
    CProvinceManager::ComputeTerrainIndexRect(manager.GetQuads()[0]);
    // The land covers columns 0 to 9 and rows 0 to 7. Two texels more on each side give the origin
    // -2, -2 and a size of 10 + 4 by 8 + 4.
    ASSERT_EQ(manager.GetQuads()[0].m_TerrainIndexRect, (SQuadRect{-2, -2, 14, 12}));
    std::vector<std::uint8_t> texels = manager.ComputeTerrainOffsets(0, records);
    ASSERT_EQ(texels.size(), 14u * 12u * 4u);
    // Takes map pixels and shifts them by the window's origin, so -2 is the first column and 11
    // the last. For (0, 3) the texel starts at byte (5 * 14 + 2) * 4 = 288.
    const auto at = [&texels](int x, int z) {
        const std::size_t texel = (static_cast<std::size_t>(z + 2) * 14 + static_cast<std::size_t>(x + 2)) * 4;
        return std::vector<int>(texels.begin() + static_cast<std::ptrdiff_t>(texel),
                                texels.begin() + static_cast<std::ptrdiff_t>(texel + 4));
    };
    // Steps of 256 / 16: plains 16, forest 48, hills 64, desert 96; bytes own,
    // lower left, left, below.
    EXPECT_EQ(at(4, 2), (std::vector<int>{16, 16, 16, 16}));
    EXPECT_EQ(at(0, 3), (std::vector<int>{64, 64, 64, 16})) << "column 0 has no left neighbours";
    EXPECT_EQ(at(1, 3), (std::vector<int>{16, 16, 16, 16})) << "column 1 takes its own value for the left";
    EXPECT_EQ(at(2, 3), (std::vector<int>{16, 16, 16, 16}));
    // The hills at (0, 3) are the lower left neighbour here, but column 1 uses its own value in
    // that direction as well.
    EXPECT_EQ(at(1, 2), (std::vector<int>{16, 16, 16, 16}));
    // This and the next two lines look at the same hills pixel (3, 4) from three sides: it is the
    // lower left of (4, 3), the left of (4, 4) and the pixel below (3, 3), so 64 moves from the
    // second byte to the fourth.
    EXPECT_EQ(at(4, 3), (std::vector<int>{16, 64, 16, 16}));
    EXPECT_EQ(at(4, 4), (std::vector<int>{16, 16, 64, 16}));
    EXPECT_EQ(at(3, 3), (std::vector<int>{16, 16, 16, 64}));
    // The left neighbour (4, 7) still counts and gives 16; only the two lower directions fall back
    // to the pixel's own 48.
    EXPECT_EQ(at(5, 7), (std::vector<int>{48, 48, 16, 48})) << "the last row has no lower neighbours";
    EXPECT_EQ(at(6, 7), (std::vector<int>{16, 16, 48, 16}));
    // The desert pixel (6, 6) is the lower left neighbour of (7, 5).
    EXPECT_EQ(at(7, 5), (std::vector<int>{16, 96, 16, 16}));
    // Water writes nothing: the sea column next to the land takes the land's
    // values, the one beyond keeps 255, as do the window's outer texels.
    EXPECT_EQ(at(10, 4), at(9, 4));
    EXPECT_EQ(at(11, 4), (std::vector<int>{UNSET, UNSET, UNSET, UNSET}));
    EXPECT_EQ(at(-2, -2), (std::vector<int>{UNSET, UNSET, UNSET, UNSET}));

    // A pixel outside the window lands on the edge texel beside it.
    CQuadBuildRecord outside;
    // Column 40 is far to the right of the window, whose last column is 11, so the write ends up
    // at (11, 3). The texel at (11, 0) stays unset, which shows that the row was kept.
    outside.m_Pixels.push_back({40, 3});
    records.push_back(outside);
    texels = manager.ComputeTerrainOffsets(0, records);
    EXPECT_NE(at(11, 3)[0], UNSET);
    EXPECT_EQ(at(11, 0)[0], UNSET);
    EXPECT_EQ(Warnings(), std::vector<std::string>());
}

TEST_F(QuadMapTest, CachesAreBuiltReadBackAndRebuiltWhenDamaged)
{
    // Land provinces 1, 2 and 4 around a bay of sea 3; 2 x 2 quads.
    std::vector<std::string> rows;
    for (int y = 0; y < 60; ++y)
    {
        std::string row;
        // The bay takes columns 20 to 44 of rows 15 to 44 and is tested first, so it cuts into all
        // three land provinces. Left of column 35 the land is split at row 30 into 1 and 2; the
        // rest is 4.
        for (int x = 0; x < 70; ++x)
            row += x >= 20 && x < 45 && y >= 15 && y < 45 ? '3' : x < 35 ? (y < 30 ? '1' : '2') : '4';
        rows.push_back(row);
    }
    SHandMap hand = SHandMap::FromRows(rows, 5);
    hand.m_Sea = {3};
    hand.m_Terrain = TerrainOf(hand, "3", 3);
    LoadHandMap(hand);
    // The map is loaded again after its time stamp is written so that it no longer counts as
    // stale, and the map cache is made anew for the loaded map. The read-back further down needs
    // this state.
    ASSERT_TRUE(m_Map->WriteTimeStamp());
    Load();
    m_MapCache = std::make_unique<COrvMapCache>(*m_Map);
    ASSERT_FALSE(m_Map->IsStale());

    // The first load builds the caches.
    ASSERT_TRUE(MakeManager().LoadQuads(CProvinceManager::GetQuadTextureFolder()));
    EXPECT_EQ(CountLogged("REcreating quads"), 1);
    const std::string allQuads = ReadReal(CacheFile("all_quads.bin"));
    const std::string quadIndex = ReadReal(CacheFile("quad_index.bin"));
    ASSERT_FALSE(allQuads.empty());
    std::vector<CWavePixel> waves;
    // Collected in quad order, so that the list can be compared directly with the one from the
    // second load.
    for (int q = 0; q < m_Manager->GetQuadCount(); ++q)
        waves.insert(waves.end(), m_Beaches->GetWavePixels(q).begin(), m_Beaches->GetWavePixels(q).end());
    EXPECT_FALSE(waves.empty());

    // Every province's land triangles cover its pixels exactly, and the
    // coast and border buffers hold what the records do.
    SQuadIndex index;
    std::string reason;
    ASSERT_TRUE(ParseQuadIndex(std::vector<std::uint8_t>(quadIndex.begin(), quadIndex.end()),
                               m_Manager->GetQuadCount(), static_cast<std::int64_t>(allQuads.size()), index, reason))
        << reason;
    // The records lie one after another in all_quads.bin, in the order of the index. The start of
    // a record is thus the sum of the sizes before it.
    std::size_t offset = 0;
    int landProvinces = 0;
    for (const SQuadIndexEntry& entry : index.m_Entries)
    {
        SQuadMeshData mesh;
        ASSERT_TRUE(ParseQuadRecord(reinterpret_cast<const std::uint8_t*>(allQuads.data()) + offset,
                                    static_cast<std::size_t>(entry.m_Bytes), mesh, reason))
            << reason;
        offset += static_cast<std::size_t>(entry.m_Bytes);
        const SQuad& quad = m_Manager->GetQuads()[static_cast<std::size_t>(entry.m_Quad)];
        // There is one start more than there are provinces: the indices of province p run from
        // start p up to start p + 1, and the last start closes the last province.
        ASSERT_EQ(mesh.m_IndexStarts.size(), quad.m_Provinces.size() + 1);
        EXPECT_EQ(quad.m_IndexStarts, mesh.m_IndexStarts);
        EXPECT_EQ(quad.m_LandVertices.GetVertexCount(), static_cast<int>(mesh.m_LandVertices.size()));
        EXPECT_EQ(quad.m_CoastVertices.GetVertexCount(), static_cast<int>(mesh.m_CoastVertices.size()));
        for (std::size_t p = 0; p < quad.m_Provinces.size(); ++p)
        {
            const int id = quad.m_Provinces[p];
            int doubleArea = 0;
            for (int i = mesh.m_IndexStarts[p]; i + 2 < mesh.m_IndexStarts[p + 1]; i += 3)
            {
                const std::size_t k = static_cast<std::size_t>(i);
                doubleArea += DoubleArea(mesh.m_LandVertices[mesh.m_LandIndices[k]],
                                         mesh.m_LandVertices[mesh.m_LandIndices[k + 1]],
                                         mesh.m_LandVertices[mesh.m_LandIndices[k + 2]]);
            }
            std::vector<CPoint<int>> pixels;
            m_Map->GetProvincePixels(id, pixels);
            // A pixel is a unit square with a doubled area of 2, so n land pixels must add up to 2
            // * n. Less would mean a gap, more an overlap. Sea provinces have no land triangles at
            // all.
            EXPECT_EQ(doubleArea, m_Map->IsSea(id) ? 0 : 2 * static_cast<int>(pixels.size())) << "province " << id;
            landProvinces += m_Map->IsSea(id) ? 0 : 1;
        }
    }
    // Counted over all quads, so a land province left out of the quads or placed in two of them
    // would change the sum.
    EXPECT_EQ(landProvinces, 3);
    EXPECT_TRUE(m_Manager->HasCoastPieces(1));
    EXPECT_TRUE(m_Manager->TouchesLand(3));
    EXPECT_EQ(Warnings(), std::vector<std::string>());

    // Read back without a rebuild, with the same wave pixels (not twice).
    ASSERT_TRUE(MakeManager().LoadQuads(CProvinceManager::GetQuadTextureFolder()));
    // The log was not cleared since the first load, so a count that is still 1 means that the
    // second load rebuilt nothing.
    EXPECT_EQ(CountLogged("REcreating quads"), 1);
    std::vector<CWavePixel> reread;
    for (int q = 0; q < m_Manager->GetQuadCount(); ++q)
        reread.insert(reread.end(), m_Beaches->GetWavePixels(q).begin(), m_Beaches->GetWavePixels(q).end());
    EXPECT_EQ(reread, waves);

    // Each damage is found, rebuilt once and logged; the rebuilt caches are
    // the first ones again.
    const auto withInt = [](std::string bytes, std::size_t at, std::int32_t value) {
        for (std::size_t k = 0; k < 4; ++k)
            bytes[at + k] = static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * k));
        return bytes;
    };
    const struct
    {
        const char* m_Name;
        const char* m_File;
        std::string m_Bytes;
    } cases[] = {
        {"short index", "quad_index.bin", quadIndex.substr(0, 10)},
        {"N too large", "quad_index.bin", withInt(quadIndex, 0, 1000)},
        {"duplicate quad", "quad_index.bin",
         index.m_Entries.size() > 1 ? withInt(quadIndex, 12 + 8, index.m_Entries[0].m_Quad) : quadIndex.substr(0, 3)},
        {"total other than the file", "all_quads.bin", allQuads + "xxxx"},
        {"truncated record", "all_quads.bin", withInt(allQuads, 4, 0x7FFFFFF0)},
        {"missing index", "quad_index.bin", ""},
    };
    for (const auto& c : cases)
    {
        // Each case counts its own rebuild. Since that rebuild restores both files, the next case
        // again starts with a single damage.
        m_Log.clear();
        const std::filesystem::path path = CacheFile(c.m_File);
        // Here the file has to be absent, not empty. The name is turned into a string because
        // comparing two char pointers would compare addresses.
        if (std::string(c.m_Name) == "missing index")
            std::filesystem::remove(path);
        else
            WriteReal(path, c.m_Bytes);
        EXPECT_TRUE(MakeManager().LoadQuads(CProvinceManager::GetQuadTextureFolder())) << c.m_Name;
        EXPECT_EQ(CountLogged("REcreating quads"), 1) << c.m_Name;
        EXPECT_EQ(ReadReal(CacheFile("all_quads.bin")), allQuads) << c.m_Name;
        EXPECT_EQ(ReadReal(CacheFile("quad_index.bin")), quadIndex) << c.m_Name;
        // No temporary file may stay behind once the rebuilt cache is in place.
        EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp")) << c.m_Name;
    }
}

TEST_F(QuadMapTest, FormatFileIsWrittenAndChecked)
{
    LoadHandMap(SHandMap::FromRows({"1111", "1111"}, 2));
    // Without a format file the check fails instead of passing by default, so the file has to be
    // written first.
    EXPECT_FALSE(CProvinceManager::QuadDefinitionFileCorrect());
    CProvinceManager::WriteQuadDefinition();
    EXPECT_EQ(ReadReal(CacheFile("quad_format.bin")).size(), 68u);
    EXPECT_TRUE(CProvinceManager::QuadDefinitionFileCorrect());
    // These bytes differ from the written file in both length and content.
    WriteReal(CacheFile("quad_format.bin"), std::string(40, 'x'));
    EXPECT_FALSE(CProvinceManager::QuadDefinitionFileCorrect());
}
