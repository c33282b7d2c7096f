// Province cells and border strips of hand-drawn maps: the cells of a pixel,
// the border neighbour and corner of a cell, the weld, and the corner lists
// in cache/border_adj.bin.

#include "border_fixture.h"

#include "map/province_template.h"
#include "maprender/province_manager.h"

namespace
{
// A record of whole-pixel cells at the given map pixels of one province,
// placed as if the quad centre were the map's origin.
CQuadBuildRecord WholeCells(int provinceId, const std::vector<SCellPixel>& pixels)
{
    CQuadBuildRecord record;
    record.m_ProvinceId = provinceId;
    for (const SCellPixel& pixel : pixels)
    {
        record.m_Pixels.push_back(pixel);
        record.m_LocalPositions.push_back({static_cast<float>(pixel.m_X), static_cast<float>(pixel.m_Y)});
        record.m_CellCodes.push_back(CELL_WHOLE);
        record.m_ColourOffsets.push_back({0, 0});
    }
    return record;
}

int BorderCode(const SBorderStripVertex& vertex)
{
    return vertex.m_CodeHigh * CProvinceManager::BORDER_CODE_TABLE_WIDTH + vertex.m_CodeLow;
}
} // namespace

TEST_F(BorderMapTest, PixelCellsFollowTheCornerFlags)
{
    LoadHandMap(SHandMap::FromRows({"1111", "1111", "1111"}, 2));
    // Upper left and upper right at once: the first gives the pixel's own
    // cell, and the left neighbour takes the other half.
    SetCornerFlags({{1, 1, COrvMapCache::CODE_UPPER_LEFT | COrvMapCache::CODE_UPPER_RIGHT},
                    {2, 1, COrvMapCache::CODE_LOWER_LEFT | COrvMapCache::RIGHT_NEIGHBOUR_CUT},
                    {1, 2, COrvMapCache::CODE_LOWER_RIGHT}, {2, 2, COrvMapCache::LEFT_NEIGHBOUR_CUT}});
    const CProvinceManager manager(*m_Map, *m_MapCache, nullptr);
    CQuadBuildRecord record;
    manager.AddPixelCells(record, 0, 0, 1, 1);
    manager.AddPixelCells(record, 1, 0, 1, 1);
    manager.AddPixelCells(record, 0, 1, 1, 1);
    manager.AddPixelCells(record, 1, 1, 1, 1);
    EXPECT_EQ(record.m_CellCodes, (std::vector<std::int32_t>{CELL_LOWER_RIGHT, CELL_UPPER_LEFT, CELL_UPPER_RIGHT,
                                                             CELL_LOWER_LEFT, CELL_UPPER_LEFT, CELL_LOWER_RIGHT,
                                                             CELL_WHOLE}));
    EXPECT_EQ(record.m_ColourOffsets,
              (std::vector<SCellPixel>{{0, 0}, {-1, 0}, {0, 0}, {-1, 0}, {0, 0}, {1, 0}, {0, 0}}));
    EXPECT_EQ(record.m_Pixels, (std::vector<SCellPixel>{{1, 1}, {1, 1}, {2, 1}, {2, 1}, {1, 2}, {1, 2}, {2, 2}}));
    EXPECT_EQ(record.m_LocalPositions,
              (std::vector<SCellPosition>{{0, 0}, {0, 0}, {1, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 1}}));
}

TEST_F(BorderMapTest, CellsChooseTheirBorderNeighbour)
{
    // The cell at (2, 2) of province 1 has 2 on its left, 3 on its right and
    // 4 below on the left.
    SHandMap map = SHandMap::FromRows({"11111", "11111", "12131", "14111", "11111"}, 5);
    LoadHandMap(map);
    const CBorderManager& borders = MakeBorders();
    CProvinceManager manager(*m_Map, *m_MapCache, &borders);
    SQuadCellBuild build;
    manager.ClearProvinceSlots();
    manager.BuildProvinceCells(WholeCells(1, {{2, 2}}), build);
    ASSERT_EQ(build.m_BorderVertices.size(), 4u);
    const CProvinceTemplate& province = *m_Map->GetProvinceTemplate(1);
    ASSERT_GE(province.GetAdjacencyIndex(3), 0);
    EXPECT_EQ(BorderCode(build.m_BorderVertices[0]), 14 + province.GetAdjacencyIndex(3));
    EXPECT_EQ(build.m_BorderIndices, (std::vector<std::uint16_t>{0, 1, 2, 2, 3, 0}));
    // The cell quad A C D B with its texture corners, id 1 in both halves.
    const SBorderStripVertex& first = build.m_BorderVertices[0];
    EXPECT_EQ(first.m_X, 1.5f);
    EXPECT_EQ(first.m_Y, 1.5f);
    EXPECT_EQ(first.m_U, 0.0f);
    EXPECT_EQ(first.m_V, 1.0f);
    const SBorderStripVertex& third = build.m_BorderVertices[2];
    EXPECT_EQ(third.m_X, 2.5f);
    EXPECT_EQ(third.m_Y, 2.5f);
    EXPECT_EQ(third.m_U, 1.0f);
    EXPECT_EQ(third.m_V, 0.0f);
    // The diagonal steps around the cell leave it a diagonal code.
    const SBorderTexel texel = borders.GetTexel(2, 2);
    ASSERT_NE(texel.m_R | texel.m_A, 0);
    EXPECT_EQ(first.m_Colour, static_cast<std::uint32_t>((texel.m_A * 8) & 0xFF) << 24 | 1u << 16 |
                                  static_cast<std::uint32_t>((texel.m_R * 8) & 0xFF));
    ASSERT_EQ(manager.GetProvinceSlots().size(), 1u);
    EXPECT_EQ(manager.GetProvinceSlots()[0].m_ProvinceId, 1);
    EXPECT_EQ(manager.GetProvinceSlots()[0].m_Indices, (std::vector<std::uint16_t>{0, 1, 2, 2, 3, 0}));
    ASSERT_EQ(build.m_CellVertices.size(), 4u);
    EXPECT_EQ(build.m_CellVertices[3].m_IdLow, 1);
    EXPECT_EQ(build.m_CellVertices[3].m_IdHigh, 0);

    // The border channels survive the weld.
    WeldBorderVertices(build.m_BorderVertices, build.m_BorderIndices);
    EXPECT_EQ(build.m_BorderVertices.size(), 4u);
    EXPECT_EQ(build.m_BorderIndices.size(), 6u);
}

TEST_F(BorderMapTest, CellsWithoutABorderOfTheirKind)
{
    // (2, 2) of land 1 touches only the sea 2 and pixels without a province;
    // (2, 3) has a land neighbour on a diagonal only, where the border bitmap
    // draws nothing.
    SHandMap map = SHandMap::FromRows({"22222", "2.122", "22111", "21111", "11113"}, 4);
    map.m_Sea = {2};
    LoadHandMap(map);
    const CBorderManager& borders = MakeBorders();
    CProvinceManager manager(*m_Map, *m_MapCache, &borders);
    SQuadCellBuild build;
    manager.BuildProvinceCells(WholeCells(1, {{2, 1}}), build);
    EXPECT_TRUE(build.m_BorderVertices.empty());
    EXPECT_TRUE(build.m_BorderIndices.empty());
    EXPECT_EQ(build.m_CellVertices.size(), 4u);
    EXPECT_EQ(manager.GetProvinceSlots().at(0).m_Indices.size(), 6u);

    manager.BuildProvinceCells(WholeCells(1, {{3, 3}}), build);
    ASSERT_EQ(build.m_BorderVertices.size(), 4u);
    EXPECT_EQ(borders.GetTexel(3, 3).m_R, 0);
    EXPECT_EQ(borders.GetTexel(3, 3).m_A, 0);
    WeldBorderVertices(build.m_BorderVertices, build.m_BorderIndices);
    EXPECT_TRUE(build.m_BorderVertices.empty());
    EXPECT_TRUE(build.m_BorderIndices.empty());
    // Both cells went into the one slot of province 1.
    ASSERT_EQ(manager.GetProvinceSlots().size(), 1u);
    EXPECT_EQ(manager.GetProvinceSlots()[0].m_Indices, (std::vector<std::uint16_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
}

TEST_F(BorderMapTest, CornersPastTheSeventhShareTheLastIndex)
{
    // Every 1 of the middle row meets 2 above and 3 on its left: ten corners.
    SHandMap map = SHandMap::FromRows({"222222222222222222222", "222222222222222222222", "313131313131313131313",
                                       "222222222222222222222", "222222222222222222222"},
                                      4);
    LoadHandMap(map);
    const CBorderManager& borders = MakeBorders();
    CProvinceManager manager(*m_Map, *m_MapCache, &borders);
    std::vector<SCellPixel> pixels;
    for (int x = 1; x < 21; x += 2)
        pixels.push_back({x, 2});
    SQuadCellBuild build;
    manager.BuildProvinceCells(WholeCells(1, pixels), build);
    // Twice, to show that a known corner is not appended again.
    manager.BuildProvinceCells(WholeCells(1, pixels), build);
    ASSERT_EQ(manager.GetCornerLists().size(), 4u);
    ASSERT_EQ(manager.GetCornerLists()[1].size(), 10u);
    EXPECT_EQ(manager.GetCornerLists()[1][9], (SCornerPoint{19, 2}));
    EXPECT_EQ(CountLogged("To many corners in province 1"), 1);
    const int adjacencies = static_cast<int>(m_Map->GetProvinceTemplate(1)->GetAdjacencies().size());
    ASSERT_EQ(build.m_BorderVertices.size(), 80u);
    for (std::size_t cell = 0; cell < 10; ++cell)
        EXPECT_EQ(BorderCode(build.m_BorderVertices[cell * 4]), 14 + adjacencies + std::min<int>(static_cast<int>(cell), 7))
            << cell;
}

TEST_F(BorderMapTest, BorderAdjacencyRoundTrip)
{
    SHandMap map = SHandMap::FromRows({"222222222222", "222222222222", "313131313131", "222222222222"}, 4);
    LoadHandMap(map);
    const CBorderManager& borders = MakeBorders();
    CProvinceManager written(*m_Map, *m_MapCache, &borders);
    SQuadCellBuild build;
    written.BuildProvinceCells(WholeCells(1, {{1, 2}, {3, 2}, {5, 2}}), build);
    ASSERT_EQ(written.GetCornerLists()[1].size(), 3u);
    ASSERT_TRUE(written.WriteBorderAdjacency());
    const std::filesystem::path path = CacheFile("border_adj.bin");
    const std::string whole = ReadReal(path);
    // N = 4, lists of 0, 3, 0 and 0 corners.
    ASSERT_EQ(whole.size(), 4u + 4u * 4u + 3u * 8u);

    CProvinceManager read(*m_Map, *m_MapCache, &borders);
    ASSERT_TRUE(read.ReadBorderAdjacency());
    EXPECT_EQ(read.GetCornerLists(), written.GetCornerLists());

    // Missing, empty, N = 0, another map's N, cut short, a length past the
    // end, a corner off the map, bytes left over: treated as missing, and
    // the lists stay as they were.
    std::string foreign = whole;
    foreign[0] = 5;
    std::string longList = whole;
    longList[8] = 100;
    std::string offMap = whole;
    offMap[12] = 40;
    std::string zero = whole;
    zero[0] = 0;
    for (const std::string& bad :
         {std::string(), zero, foreign, whole.substr(0, whole.size() - 5), longList, offMap, whole + "1234"})
    {
        WriteReal(path, bad);
        CProvinceManager damaged(*m_Map, *m_MapCache, &borders);
        EXPECT_FALSE(damaged.ReadBorderAdjacency()) << bad.size();
        EXPECT_EQ(damaged.GetCornerLists(), std::vector<std::vector<SCornerPoint>>(4)) << bad.size();
    }
    std::filesystem::remove(path);
    CProvinceManager missing(*m_Map, *m_MapCache, &borders);
    EXPECT_FALSE(missing.ReadBorderAdjacency());
}
