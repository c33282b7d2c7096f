#include "mapobjects/cell_runs.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
using TCells = std::vector<CPoint<int>>;

// A flag raster of the size given, all cells without flags.
struct SFlagRaster
{
    SFlagRaster(int width, int height) : m_Bytes(static_cast<std::size_t>(width * height), 0)
    {
        m_Map = {m_Bytes.data(), width, width, height};
    }
    void Set(int x, int y, std::uint8_t flags) { m_Bytes[static_cast<std::size_t>(y * m_Map.m_Stride + x)] = flags; }

    std::vector<std::uint8_t> m_Bytes;
    SCellFlagMap m_Map;
};

struct SMesh
{
    std::vector<CPoint<int>> m_Vertices;
    std::vector<std::uint16_t> m_Indices;
    std::vector<std::int32_t> m_Tags;

    bool Add(const TCells& cells, int tag, const SCellFlagMap& flags, CPoint<int> origin = {})
    {
        return AddCellRuns(cells, tag, flags, m_Vertices, m_Indices, m_Tags, origin, CPoint<int>());
    }
};

TEST(CellRuns, SingleStraightCellIsTheUnitSquare)
{
    SFlagRaster raster(8, 8);
    raster.Set(2, 3, 2);
    raster.Set(3, 3, 2);
    SMesh mesh;
    ASSERT_TRUE(mesh.Add({{3, 3}}, 7, raster.m_Map));
    EXPECT_EQ(mesh.m_Vertices, (std::vector<CPoint<int>>{{2, 2}, {3, 2}, {2, 3}, {3, 3}}));
    EXPECT_EQ(mesh.m_Indices, (std::vector<std::uint16_t>{1, 0, 2, 1, 2, 3}));
    EXPECT_EQ(mesh.m_Tags, (std::vector<std::int32_t>{7, 7, 7, 7}));

    // The origin moves every vertex; cells of no flags (or off the raster) end straight too.
    SMesh moved;
    ASSERT_TRUE(moved.Add({{0, 0}}, 1, raster.m_Map, {1, 1}));
    EXPECT_EQ(moved.m_Vertices, (std::vector<CPoint<int>>{{-2, -2}, {-1, -2}, {-2, -1}, {-1, -1}}));
}

TEST(CellRuns, SlantedEnds)
{
    // Each rule on the left end of a run of cells 3..4 in row 2 (left column 2).
    const struct
    {
        std::uint8_t own;
        std::uint8_t next;
        int bottom;
        int top;
    } cases[] = {
        {2 | 8, 0, 2, 2}, {8, 0, 1, 2},    {4, 0, 2, 3},    {1, 0, 2, 1},       {0x20, 2, 3, 2},
        {0x20, 8, 2, 2},  {0x20, 4, 2, 3}, {0x20, 1, 2, 1}, {8 | 4 | 1, 0, 1, 2},
    };
    for (const auto& c : cases)
    {
        SFlagRaster raster(8, 8);
        raster.Set(2, 2, c.own);
        raster.Set(3, 2, c.next);
        SMesh mesh;
        ASSERT_TRUE(mesh.Add({{3, 2}, {4, 2}}, 0, raster.m_Map));
        ASSERT_GE(mesh.m_Vertices.size(), 3u);
        EXPECT_EQ(mesh.m_Vertices[0], (CPoint<int>(c.bottom, 1))) << int(c.own) << " " << int(c.next);
        // The top-left vertex is the third unless welding merged it with a bottom one.
        bool foundTop = false;
        for (const CPoint<int>& vertex : mesh.m_Vertices)
            foundTop = foundTop || vertex == CPoint<int>(c.top, 2);
        EXPECT_TRUE(foundTop) << int(c.own) << " " << int(c.next);
    }
}

TEST(CellRuns, SharedEdgesAreWelded)
{
    SFlagRaster raster(8, 8);
    SMesh mesh;
    // Two rows of two cells: six distinct corners, four triangles.
    ASSERT_TRUE(mesh.Add({{2, 2}, {3, 2}, {2, 3}, {3, 3}}, 5, raster.m_Map));
    EXPECT_EQ(mesh.m_Vertices.size(), 6u);
    EXPECT_EQ(mesh.m_Indices.size(), 12u);
    EXPECT_EQ(mesh.m_Tags.size(), mesh.m_Vertices.size());
    for (std::uint16_t index : mesh.m_Indices)
        EXPECT_LT(index, mesh.m_Vertices.size());

    // A second area is not welded with the first; its indices start after it.
    SMesh both = mesh;
    ASSERT_TRUE(both.Add({{2, 4}}, 6, raster.m_Map));
    EXPECT_EQ(both.m_Vertices.size(), 10u);
    EXPECT_EQ(both.m_Tags.back(), 6);
    EXPECT_EQ(both.m_Indices[12], 7);
}

TEST(CellRuns, CollapsedTrianglesAreDropped)
{
    // The left end slants its bottom back onto the right end's: a one-cell
    // run whose bottom corners meet leaves one triangle.
    SFlagRaster raster(8, 8);
    raster.Set(2, 2, 0x20);
    raster.Set(3, 2, 2);
    SMesh mesh;
    ASSERT_TRUE(mesh.Add({{3, 2}}, 0, raster.m_Map));
    EXPECT_EQ(mesh.m_Vertices.size(), 3u);
    EXPECT_EQ(mesh.m_Indices.size(), 3u);
    EXPECT_EQ(mesh.m_Tags.size(), 3u);
}

TEST(CellRuns, StopsBeforeSixteenBitIndicesOverflow)
{
    // Single cells two apart share no corner: four vertices each.
    SFlagRaster raster(1, 1);
    TCells cells;
    for (int i = 0; i < 20000; ++i)
        cells.push_back({(i % 1000) * 2, i / 1000 * 2});
    SMesh mesh;
    EXPECT_FALSE(mesh.Add(cells, 42, raster.m_Map));
    EXPECT_LE(mesh.m_Vertices.size(), CELL_RUN_MAX_VERTICES);
    EXPECT_EQ(mesh.m_Vertices.size(), 65532u);
    EXPECT_EQ(mesh.m_Tags.size(), mesh.m_Vertices.size());
    for (std::uint16_t index : mesh.m_Indices)
        ASSERT_LT(index, mesh.m_Vertices.size());
}
}
