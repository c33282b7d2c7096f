// The border bitmap of hand-drawn maps: border codes, region borders and
// corner codes, edge marks, fog weights, its cache file, and a small golden
// picture of a map with coasts, seas and regions.

#include "border_fixture.h"

#include "support/golden_frame.h"
#include "worldgen/map_image_writer.h"

#include <cstdlib>

namespace
{
// Two provinces side by side, 1 on the left and 2 on the right.
const std::vector<std::string> VERTICAL_SPLIT = {"111222", "111222", "111222", "111222", "111222"};
// 1 above 2.
const std::vector<std::string> HORIZONTAL_SPLIT = {"111111", "111111", "222222", "222222", "222222"};
// 1 with 2 to its right and 3 below it.
const std::vector<std::string> THREE_PROVINCES = {"111222", "111222", "111222", "333222", "333222"};
} // namespace

TEST_F(BorderMapTest, BorderCodesOfNeighbours)
{
    struct SExpected
    {
        int m_X;
        int m_Y;
        int m_R;
    };
    const struct
    {
        const char* m_Name;
        std::vector<std::string> m_Rows;
        std::vector<int> m_Sea;
        std::string m_Regions;
        std::vector<SExpected> m_Expected;
    } cases[] = {
        {"land beside sea borders nothing", VERTICAL_SPLIT, {2}, "", {{2, 2, 0}, {3, 2, 0}}},
        {"two seas in two regions give province borders only", VERTICAL_SPLIT, {1, 2},
         "west = { 1 }\neast = { 2 }\n", {{2, 2, 1}, {3, 2, 2}, {1, 2, 0}}},
        {"two land provinces in no region give province borders", VERTICAL_SPLIT, {}, "", {{2, 2, 1}, {3, 2, 2}}},
        {"two land provinces in two regions give region borders", VERTICAL_SPLIT, {}, "west = { 1 }\neast = { 2 }\n",
         {{2, 2, 17}, {3, 2, 18}}},
        {"region border right, province border below", THREE_PROVINCES, {}, "west = { 1 3 }\neast = { 2 }\n",
         {{2, 2, 3}}},
        {"province border right, region border below", THREE_PROVINCES, {}, "north = { 1 2 }\nsouth = { 3 }\n",
         {{2, 2, 7}}},
        // Column 0 keeps its mark; column 1's is replaced by the pass over
        // the inner pixels; the last map column marks its vertical borders.
        {"edge marks", HORIZONTAL_SPLIT, {}, "",
         {{0, 1, 1}, {0, 3, 1}, {0, 4, 1}, {1, 3, 0}, {1, 1, 4}, {1, 2, 8}, {5, 1, 8}, {5, 2, 4}, {5, 3, 0}}},
        {"edge marks of a region border", HORIZONTAL_SPLIT, {}, "north = { 1 }\nsouth = { 2 }\n",
         {{5, 1, 24}, {5, 2, 20}}},
    };
    for (const auto& c : cases)
    {
        SHandMap map = SHandMap::FromRows(c.m_Rows, 4);
        map.m_Sea = c.m_Sea;
        map.m_Regions = c.m_Regions;
        LoadHandMap(map);
        const CBorderManager& borders = MakeBorders();
        ASSERT_EQ(borders.GetBitmapWidth(), 7) << c.m_Name;
        ASSERT_EQ(borders.GetBitmapHeight(), 6) << c.m_Name;
        for (const SExpected& expected : c.m_Expected)
            EXPECT_EQ(borders.GetTexel(expected.m_X, expected.m_Y).m_R, expected.m_R)
                << c.m_Name << " at (" << expected.m_X << ", " << expected.m_Y << ")";
        EXPECT_EQ(Warnings(), std::vector<std::string>()) << c.m_Name;
    }
}

TEST_F(BorderMapTest, FogWeights)
{
    LoadHandMap(SHandMap::FromRows(VERTICAL_SPLIT, 4));
    struct SExpected
    {
        int m_X;
        int m_Y;
        int m_G;
    };
    const struct
    {
        const char* m_Name;
        int m_Player;
        bool m_FogOfWar;
        std::vector<SExpected> m_Expected;
    } cases[] = {
        {"no player", 0, true, {{1, 2, 64}, {2, 2, 64}, {3, 2, 64}, {4, 2, 64}}},
        // Province 2 is hidden from player 1: its pixels weigh 40, less 10
        // for every hidden neighbour; 1's pixels lose 10 beside it. Column
        // 1 and 4, the outer ones inside, take the weight of column 3.
        {"player 1", 1, true, {{1, 2, 10}, {2, 2, 54}, {3, 2, 10}, {4, 2, 10}}},
        {"fog of war off", 1, false, {{2, 2, 64}, {3, 2, 64}, {4, 2, 64}}},
    };
    for (const auto& c : cases)
    {
        m_View.m_Player = c.m_Player;
        SetFogOfWar(c.m_FogOfWar);
        SetHidden(1, false);
        SetHidden(2, true);
        const CBorderManager& borders = MakeBorders();
        for (const SExpected& expected : c.m_Expected)
            EXPECT_EQ(borders.GetTexel(expected.m_X, expected.m_Y).m_G, expected.m_G)
                << c.m_Name << " at (" << expected.m_X << ", " << expected.m_Y << ")";
        // The outer columns copy the fog of the columns inside.
        for (int y = 1; y <= 4; ++y)
        {
            EXPECT_EQ(borders.GetTexel(0, y).m_G, borders.GetTexel(3, y).m_G) << c.m_Name << " row " << y;
            EXPECT_EQ(borders.GetTexel(1, y).m_G, borders.GetTexel(3, y).m_G) << c.m_Name << " row " << y;
            EXPECT_EQ(borders.GetTexel(5, y).m_G, borders.GetTexel(3, y).m_G) << c.m_Name << " row " << y;
        }
        // The extra column and row hold no map pixel.
        EXPECT_EQ(borders.GetTexel(6, 2), SBorderTexel{}) << c.m_Name;
        EXPECT_EQ(borders.GetTexel(2, 5), SBorderTexel{}) << c.m_Name;
    }
}

TEST_F(BorderMapTest, CacheFileIsReadBackAndRebuiltWhenItDoesNotFit)
{
    SHandMap map = SHandMap::FromRows(THREE_PROVINCES, 4);
    map.m_Regions = "west = { 1 3 }\neast = { 2 }\n";
    LoadHandMap(map);
    const std::filesystem::path path = CacheFile("border_bitmap.bin");
    std::vector<SBorderTexel> built;
    {
        const CBorderManager& borders = MakeBorders();
        EXPECT_FALSE(borders.WasRead());
        built = borders.GetBitmap();
    }
    ASSERT_EQ(ReadReal(path).size(), 7u * 6u * 4u);
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));

    // The map's caches are stale until the renderer stamps them.
    EXPECT_FALSE(MakeBorders().WasRead());
    ASSERT_TRUE(m_Map->WriteTimeStamp());
    Load();
    m_MapCache = std::make_unique<COrvMapCache>(*m_Map);
    ASSERT_FALSE(m_Map->IsStale());
    {
        const CBorderManager& borders = MakeBorders();
        EXPECT_TRUE(borders.WasRead());
        EXPECT_EQ(borders.GetBitmap(), built);
    }

    // A file cut short, or one of another map's size, is rebuilt and
    // written anew.
    const std::string whole = ReadReal(path);
    for (const std::string& damaged : {whole.substr(0, whole.size() - 3), whole + whole.substr(0, 28)})
    {
        WriteReal(path, damaged);
        const CBorderManager& borders = MakeBorders();
        EXPECT_FALSE(borders.WasRead()) << damaged.size();
        EXPECT_EQ(borders.GetBitmap(), built) << damaged.size();
        EXPECT_EQ(ReadReal(path), whole) << damaged.size();
    }
}

TEST_F(BorderMapTest, GoldenPictureOfACoast)
{
    // Six land provinces in two regions whose borders step diagonally, two
    // seas beyond a straight coast, split along a diagonal; player 1 cannot
    // see province 5.
    std::vector<std::string> rows;
    for (int y = 0; y < 32; ++y)
    {
        std::string row;
        for (int x = 0; x < 64; ++x)
        {
            const int column = x < 20 - y / 3 ? 0 : x < 40 - y / 2 ? 1 : 2;
            const int land = 1 + column + (y >= 16 ? 3 : 0);
            const int sea = x + y < 80 ? 7 : 8;
            row += static_cast<char>('0' + (x >= 48 ? sea : land));
        }
        rows.push_back(row);
    }
    SHandMap map = SHandMap::FromRows(rows, 9);
    map.m_Sea = {7, 8};
    map.m_Regions = "north = { 1 2 3 }\nsouth = { 4 5 6 }\nseas = { 7 8 }\n";
    LoadHandMap(map);
    m_View.m_Player = 1;
    for (int id = 1; id <= 8; ++id)
        SetHidden(id, id == 5);
    const CBorderManager& borders = MakeBorders();
    ASSERT_EQ(borders.GetBitmapWidth(), 65);
    ASSERT_EQ(borders.GetBitmapHeight(), 33);
    const std::vector<std::uint8_t> picture = BitmapPicture(borders);
    const std::filesystem::path golden = std::filesystem::path(KORVANE_BORDER_GOLDEN_DIR) / "border_bitmap_64x32.png";
    if (std::getenv("KORVANE_WRITE_GOLDEN") != nullptr)
        golden_frame::WriteBytes(golden, CTextureCodecs::WritePng(picture.data(), 65, 33));
    std::vector<std::uint8_t> expected;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(golden_frame::ReadPngFile(golden, expected, width, height)) << golden;
    ASSERT_EQ(width, 65);
    ASSERT_EQ(height, 33);
    EXPECT_EQ(picture, expected);
}

TEST_F(BorderMapTest, WaterBorderStrips)
{
    // Two seas side by side: the texels of columns 3 and 4 carry their border.
    SHandMap map = SHandMap::FromRows({"11112222", "11112222", "11112222", "11112222", "11112222", "11112222"}, 3);
    map.m_Sea = {1, 2};
    map.m_Terrain.assign(map.m_Ids.size(), GetTerrainImageIndex(SAMPLE_TERRAIN_OCEAN, 0));
    LoadHandMap(map);
    CBorderManager& borders = MakeBorders();
    ASSERT_EQ(borders.GetTexel(3, 2).m_R, CBorderManager::DIRECTION_RIGHT);
    ASSERT_EQ(borders.GetTexel(4, 2).m_R, CBorderManager::DIRECTION_LEFT);

    // The whole map as one rectangle, centred at (4, 3): rows 0 and 1 and
    // the last row carry no border, columns 0 and 1 are left out.
    borders.BuildWaterBorderStrip(0, 0, 8, 6);
    const std::vector<SWaterBorderVertex>& vertices = borders.GetWaterBorderVertices();
    const std::vector<std::uint16_t>& indices = borders.GetWaterBorderIndices();
    ASSERT_EQ(vertices.size(), 24u);
    ASSERT_EQ(indices.size(), 36u);
    // Column 3 first, row by row: the texel (3, 2) spans -2 to -1 around the centre.
    EXPECT_EQ(vertices[0], (SWaterBorderVertex{-2, -2, 0, 1, 1, 0}));
    EXPECT_EQ(vertices[1], (SWaterBorderVertex{-2, -1, 0, 0, 1, 0}));
    EXPECT_EQ(vertices[2], (SWaterBorderVertex{-1, -1, 1, 0, 1, 0}));
    EXPECT_EQ(vertices[3], (SWaterBorderVertex{-1, -2, 1, 1, 1, 0}));
    EXPECT_EQ(vertices[23], (SWaterBorderVertex{0, 0, 1, 1, 2, 0}));
    EXPECT_EQ(std::vector<std::uint16_t>(indices.begin(), indices.begin() + 6), (std::vector<std::uint16_t>{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(std::vector<std::uint16_t>(indices.end() - 6, indices.end()),
              (std::vector<std::uint16_t>{20, 21, 22, 22, 23, 20}));

    // The right half only: three texels, relative to its own centre (6, 3).
    borders.BuildWaterBorderStrip(4, 0, 4, 6);
    ASSERT_EQ(borders.GetWaterBorderVertices().size(), 12u);
    EXPECT_EQ(borders.GetWaterBorderVertices()[0], (SWaterBorderVertex{-3, -2, 0, 1, 2, 0}));

    // Once the corner cache is made the bitmap is gone: no strip.
    borders.BuildCornerCache({});
    borders.BuildWaterBorderStrip(0, 0, 8, 6);
    EXPECT_TRUE(borders.GetWaterBorderVertices().empty());
    EXPECT_TRUE(borders.GetWaterBorderIndices().empty());

    // The same seas standing on land terrain have no water pixel.
    map.m_Terrain.clear();
    LoadHandMap(map);
    MakeBorders().BuildWaterBorderStrip(0, 0, 8, 6);
    EXPECT_TRUE(m_Borders->GetWaterBorderVertices().empty());
}
