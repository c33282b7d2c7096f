// Coast pieces and wave pixels of single land pixels in small water rasters,
// the links between pieces, and the jitter's range.

#include "maprender/coast_pieces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
// A raster of rows, '~' water and anything else land; outside it is dry.
SCoastRaster RasterOf(const std::vector<std::string>& rows)
{
    SCoastRaster raster;
    raster.m_Height = static_cast<int>(rows.size());
    raster.m_Width = static_cast<int>(rows.front().size());
    raster.m_IsWater = [rows](int x, int y) {
        return y >= 0 && y < static_cast<int>(rows.size()) && x >= 0 && x < static_cast<int>(rows[0].size()) &&
               rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '~';
    };
    return raster;
}

std::vector<int> PieceTypes(const CCoastPieceList& pieces)
{
    std::vector<int> types;
    for (const CCoastPiece& piece : pieces.GetPieces())
        types.push_back(piece.m_Type);
    return types;
}

std::vector<int> WaveTypes(const std::vector<CWavePixel>& waves)
{
    std::vector<int> types;
    for (const CWavePixel& wave : waves)
        types.push_back(wave.m_Type);
    return types;
}
} // namespace

TEST(CoastPieces, PixelsAreClassifiedByTheWaterAround)
{
    // The land pixel is always (2, 2) of a 5 x 5 raster.
    const struct
    {
        const char* m_Name;
        std::vector<std::string> m_Rows;
        std::vector<int> m_Pieces;
        std::vector<int> m_Waves;
    } cases[] = {
        {"water above only", {".....", "..~..", ".....", ".....", "....."}, {15}, {1}},
        {"water all round",
         {".....", ".~~~.", ".~.~.", ".~~~.", "....."},
         {3, 4, 1, 2},
         {9, 2, 16, 23, 35, 37, 29, 31, 47, 49, 41, 43}},
        {"water above and right: an end of type 12 stops the corners",
         {".....", "..~..", "...~.", ".....", "....."},
         {15, 12},
         {1, 15}},
        {"water upper right only", {".....", "...~.", ".....", ".....", "....."}, {}, {33}},
        {"no water", {".....", ".....", ".....", ".....", "....."}, {}, {}},
    };
    for (const auto& c : cases)
    {
        CCoastPieceList pieces;
        std::vector<CWavePixel> waves;
        EXPECT_TRUE(ClassifyCoastPixel(RasterOf(c.m_Rows), 2, 2, 7, pieces, waves)) << c.m_Name;
        EXPECT_EQ(PieceTypes(pieces), c.m_Pieces) << c.m_Name;
        EXPECT_EQ(WaveTypes(waves), c.m_Waves) << c.m_Name;
        for (const CCoastPiece& piece : pieces.GetPieces())
            EXPECT_EQ(piece.m_ProvinceId, 7) << c.m_Name;
    }
}

TEST(CoastPieces, WavePixelsLieOnTheWaterWithTheirShoreSegment)
{
    CCoastPieceList pieces;
    std::vector<CWavePixel> waves;
    ClassifyCoastPixel(RasterOf({".....", "..~..", ".....", ".....", "....."}), 2, 2, 1, pieces, waves);
    ASSERT_EQ(waves.size(), 1u);
    EXPECT_EQ(waves[0], (CWavePixel{2, 1, 1, 0.0f, -0.5f, 0.0f, -0.5f}));

    // Water along the whole right side, the pixels above and below dry: the
    // segment shrinks to the middle of the right edge.
    waves.clear();
    ClassifyCoastPixel(RasterOf({".....", "...~.", "...~.", "...~.", "....."}), 2, 2, 1, pieces, waves);
    ASSERT_FALSE(waves.empty());
    EXPECT_EQ(waves[0].m_X, 3);
    EXPECT_EQ(waves[0].m_Y, 2);
    EXPECT_EQ(waves[0].m_AX, 0.5f);
    EXPECT_EQ(waves[0].m_BX, 0.5f);
    EXPECT_EQ(waves[0].m_AY, 0.0f);
    EXPECT_EQ(waves[0].m_BY, 0.0f);
    EXPECT_EQ(waves[0].m_Type, 14);
}

TEST(CoastPieces, TheMapsOuterColumnsAndRowsGiveNothing)
{
    const SCoastRaster water = RasterOf({"~~~~~", "~~~~~", "~~~~~", "~~~~~", "~~~~~"});
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 2}, {4, 2}, {2, 0}, {2, 4}})
    {
        CCoastPieceList pieces;
        std::vector<CWavePixel> waves;
        ClassifyCoastPixel(water, x, y, 1, pieces, waves);
        EXPECT_TRUE(pieces.GetPieces().empty()) << x << ", " << y;
        EXPECT_TRUE(waves.empty()) << x << ", " << y;
    }
}

TEST(CoastPieces, MeshOfAPieceAndItsCounts)
{
    CCoastPieceList pieces;
    ASSERT_TRUE(pieces.AddCoastPiece(InitCoastPiece(10, 20, 3, 300)));
    ASSERT_TRUE(pieces.AddCoastPiece(InitCoastPiece(11, 20, 15, 300)));
    EXPECT_EQ(pieces.GetVertexTotal(), 7 + 8);
    EXPECT_EQ(pieces.GetIndexTotal(), 18 + 21);
    CFractalNoise noise;
    const SCoastMesh mesh = BuildCoastMesh(pieces, 25, 25, noise);
    ASSERT_EQ(mesh.m_Vertices.size(), 15u);
    ASSERT_EQ(mesh.m_Indices.size(), 39u);
    for (const std::uint16_t index : mesh.m_Indices)
        EXPECT_LT(index, 15);
    // Type 3 runs along the lower edge of pixel (10, 20): from its lower right
    // corner to its lower left one, with the fan's centre half way.
    EXPECT_EQ(mesh.m_Vertices[0].m_X, 10 - 25 + 0.5f);
    EXPECT_EQ(mesh.m_Vertices[0].m_Y, 20 - 25 + 0.5f);
    EXPECT_EQ(mesh.m_Vertices[1].m_X, 9 - 25 + 0.5f);
    EXPECT_EQ(mesh.m_Vertices[2].m_X, 10 - 25);
    // The jittered edge is pushed into the water below, by at most half a pixel.
    for (std::size_t v = 3; v < 7; ++v)
    {
        EXPECT_GE(mesh.m_Vertices[v].m_Y, mesh.m_Vertices[0].m_Y);
        EXPECT_LE(mesh.m_Vertices[v].m_Y, mesh.m_Vertices[0].m_Y + 0.5f);
    }
    // The id in red and green.
    EXPECT_EQ(mesh.m_Vertices[0].m_Colour, (300u % 256) << 16 | (300u / 256) << 8);
}

TEST(CoastPieces, LinksToTheNearestPieceOnlyWithinTwo)
{
    // The piece's start point is (0, 0); a candidate's end point lies at the
    // distance given.
    const auto link = [](float distance) {
        CCoastPieceList pieces;
        CCoastPiece piece = InitCoastPiece(0, 0, 1, 1);
        CCoastPiece other = InitCoastPiece(1, 0, 1, 1);
        other.m_EndPoint = {distance, 0.0f};
        pieces.AddCoastPiece(piece);
        pieces.AddCoastPiece(other);
        return FindLinkedCoastPiece(pieces, pieces.GetPieces()[0]);
    };
    EXPECT_EQ(link(1.5f), 1);
    EXPECT_EQ(link(1.999f), 1);
    EXPECT_EQ(link(2.0f), -1);
    // A piece of the same pixel and type is never its own link.
    CCoastPieceList same;
    same.AddCoastPiece(InitCoastPiece(0, 0, 1, 1));
    same.AddCoastPiece(InitCoastPiece(0, 0, 1, 1));
    EXPECT_EQ(FindLinkedCoastPiece(same, same.GetPieces()[0]), -1);
}

TEST(CoastPieces, ALinkPastTwoGivesADegenerateTriangle)
{
    // Two pieces far apart: each closes with its own anchor twice.
    CCoastPieceList pieces;
    pieces.AddCoastPiece(InitCoastPiece(5, 5, 3, 1));
    pieces.AddCoastPiece(InitCoastPiece(30, 30, 3, 1));
    CFractalNoise noise;
    const SCoastMesh mesh = BuildCoastMesh(pieces, 25, 25, noise);
    ASSERT_EQ(mesh.m_Indices.size(), 36u);
    for (std::size_t piece = 0; piece < 2; ++piece)
    {
        const std::size_t link = 30 + piece * 3;
        EXPECT_EQ(mesh.m_Indices[link + 1], mesh.m_Indices[link + 2]) << piece;
    }
}

TEST(CoastPieces, JitterStaysWithinHalfAPixelAndIsTheSameEveryRun)
{
    CFractalNoise noise;
    CFractalNoise other;
    std::set<float> values;
    for (int i = 0; i < 200; ++i)
    {
        const SCoastPoint point{static_cast<float>(i) * 0.37f - 25.0f, static_cast<float>(i % 17) * 1.3f - 10.0f};
        const float jitter = noise.CoastJitter(point);
        EXPECT_GE(jitter, 0.0f);
        EXPECT_LE(jitter, 0.5f);
        EXPECT_FALSE(std::isnan(jitter));
        EXPECT_EQ(jitter, other.CoastJitter(point));
        values.insert(jitter);
    }
    EXPECT_GT(values.size(), 100u);
}
