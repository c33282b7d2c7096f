// The tracing of rivers on hand-drawn grids and the ribbons built from them.

#include "maprender/river_tracer.h"

#include "maths/mersenne_twister.h"
#include "platform/log.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A grid of rivers-image values: '.' no river, 'S' a source, 'J' a junction
// marker, '2'..'9' and 'a'..'m' the values 2 to 22, '~' a water pixel without
// river; 'w' marks a water pixel that is also river value 2. Sea provinces
// lie under the pixels of the sea rows.
class CGridRiverMap : public CRiverMapView
{
public:
    explicit CGridRiverMap(std::vector<std::string> rows, int seaFromRow = 1 << 20)
        : m_Rows(std::move(rows)), m_SeaFromRow(seaFromRow)
    {
    }
    int GetWidth() const override { return static_cast<int>(m_Rows[0].size()); }
    int GetHeight() const override { return static_cast<int>(m_Rows.size()); }
    int GetRiverValue(int x, int y) const override
    {
        if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight())
            return 255;
        const char c = m_Rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        if (c == 'S')
            return 0;
        if (c == 'J')
            return 1;
        if (c == 'w')
            return 2;
        if (c >= '2' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'm')
            return c - 'a' + 10;
        return 255;
    }
    bool IsWaterPixel(int x, int y) const override
    {
        if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight())
            return false;
        const char c = m_Rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        return c == '~' || c == 'w';
    }
    bool IsSeaProvincePixel(int, int y) const override { return y >= m_SeaFromRow; }

    // The sources in the map cache's order: row by row, left to right.
    std::vector<std::pair<std::int32_t, std::int32_t>> Sources() const
    {
        std::vector<std::pair<std::int32_t, std::int32_t>> sources;
        for (int y = 0; y < GetHeight(); ++y)
            for (int x = 0; x < GetWidth(); ++x)
                if (GetRiverValue(x, y) == 0)
                    sources.emplace_back(x, y);
        return sources;
    }

private:
    std::vector<std::string> m_Rows;
    int m_SeaFromRow;
};

std::vector<std::pair<int, int>> Positions(const STracedRiver& river)
{
    std::vector<std::pair<int, int>> positions;
    for (const SRiverPoint& point : river.m_Points)
        positions.emplace_back(point.m_X, point.m_Y);
    return positions;
}

STracedRiver Trace(const CGridRiverMap& map)
{
    CRiverTracer tracer(map);
    const std::vector<STracedRiver> rivers = tracer.TraceRivers(map.Sources());
    return rivers.empty() ? STracedRiver() : rivers.front();
}

using TPoints = std::vector<std::pair<int, int>>;
} // namespace

TEST(RiverTracerTest, RightComesFirstAndTheEndsFollowTheirRules)
{
    struct SCase
    {
        const char* m_Name;
        std::vector<std::string> m_Rows;
        TPoints m_Points;
        int m_ExitType;
    };
    const std::vector<SCase> cases = {
        // Right and below both hold river pixels: right is taken; the dead
        // end gets one more point in the last direction.
        {"right before below", {"S33.", "3...", "3..."}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, -1},
        // The water pixel ends the river, and one point beyond it follows.
        {"into the water", {"S3w~"}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, -1},
        // Horizontal then down: the corner reached by the horizontal step
        // goes; down then right keeps its corner.
        {"staircase", {"S3..", ".33.", "..3."}, {{0, 0}, {1, 1}, {2, 2}, {2, 3}}, -1},
        // A pixel of 12 to 22 sets the exit type and the last two points go
        // before the extra point; a later one overrides an earlier one.
        {"exit type", {"S3ce3."}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 2},
        // A junction marker: the marker and the pixel beyond it, no extra point.
        {"junction", {"S33J3"}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, -1},
    };
    for (const SCase& c : cases)
    {
        const STracedRiver river = Trace(CGridRiverMap(c.m_Rows));
        EXPECT_EQ(Positions(river), c.m_Points) << c.m_Name;
        EXPECT_EQ(river.m_ExitType, c.m_ExitType) << c.m_Name;
    }
}

TEST(RiverTracerTest, OnlyTheFirstRiverTakesAJunctionAndLonelySourcesAreDropped)
{
    // Both rivers end beside the marker at (2, 0); the one whose source comes
    // first takes it, the other ends as at a dead end. The source at (0, 2)
    // has no river beside it.
    const CGridRiverMap map({"S3J3S", ".....", "S...."});
    CRiverTracer tracer(map);
    const std::vector<STracedRiver> rivers = tracer.TraceRivers(map.Sources());
    ASSERT_EQ(rivers.size(), 2u);
    EXPECT_EQ(Positions(rivers[0]), (TPoints{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(Positions(rivers[1]), (TPoints{{4, 0}, {3, 0}, {2, 0}}));
    EXPECT_EQ(rivers[0].m_Points[2].m_Flag, 0);
}

TEST(RiverTracerTest, ALoopEndsTheTraceWithOneLine)
{
    std::vector<SLoggedLine> log;
    SetLogger(new CRecordingLogger(&log));
    const CGridRiverMap map({"S3..", ".33.", ".33.", "...."});
    CRiverTracer tracer(map);
    const STracedRiver river = tracer.TraceRiver(0, 0);
    ResetLogging();
    EXPECT_LE(river.m_Points.size(), 7u);
    int lines = 0;
    for (const SLoggedLine& line : log)
        if (line.m_Text.find("(0, 0)") != std::string::npos && line.m_Text.find("loop") != std::string::npos)
            ++lines;
    EXPECT_EQ(lines, 1);
}

TEST(RiverMeshTest, VertexCountsTextureRowsAndHeights)
{
    const CGridRiverMap land({"S333333"});
    for (int n = 2; n <= 6; ++n)
    {
        STracedRiver river;
        for (int i = 0; i < n; ++i)
            river.m_Points.push_back({i + 5, 5, 2, i == 0 ? 1 : 0});
        CMersenneTwister random;
        random.Seed(42);
        const SRiverMesh mesh = BuildRiverMesh(river, land, random, 0.25f);
        EXPECT_EQ(mesh.m_Ribbon.size(), static_cast<std::size_t>(6 * (n - 1))) << n;
        EXPECT_TRUE(mesh.m_Exit.empty());
        EXPECT_EQ(mesh.m_Box, (SRiverBox{5, 5, n - 1, 1})) << n;
        if (n != 3)
            continue;
        // v of texture coordinates 0 along the first segment and the next;
        // texture coordinates 1 advance a third per new vertex.
        const float v[] = {0.0f, 0.0f, 0.0625f, 0.0625f, 0.125f, 0.125f, 0.25f, 0.25f, 0.3125f, 0.3125f, 0.375f, 0.375f};
        for (std::size_t k = 0; k < mesh.m_Ribbon.size(); ++k)
        {
            EXPECT_FLOAT_EQ(mesh.m_Ribbon[k].m_V0, v[k]) << k;
            EXPECT_FLOAT_EQ(mesh.m_Ribbon[k].m_Y, RIVER_LAND_HEIGHT) << k;
        }
        EXPECT_FLOAT_EQ(mesh.m_Ribbon[4].m_V1, 4.0f / 3.0f);
        // The repeated pair keeps positions and coordinates 1.
        EXPECT_FLOAT_EQ(mesh.m_Ribbon[6].m_X, mesh.m_Ribbon[4].m_X);
        EXPECT_FLOAT_EQ(mesh.m_Ribbon[7].m_V1, mesh.m_Ribbon[5].m_V1);
    }
    // Over sea the ribbon lies lower.
    const CGridRiverMap sea({"S333333"}, 0);
    STracedRiver river;
    river.m_Points = {{5, 5, 2, 1}, {6, 5, 2, 0}};
    CMersenneTwister random;
    random.Seed(42);
    for (const SRiverVertex& vertex : BuildRiverMesh(river, sea, random, 0.25f).m_Ribbon)
        EXPECT_FLOAT_EQ(vertex.m_Y, RIVER_SEA_HEIGHT);
}

TEST(RiverMeshTest, ExitQuadSpansItsColumnAndTheSameSeedGivesTheSameRibbon)
{
    const CGridRiverMap map({"S333333"});
    STracedRiver river;
    river.m_Points = {{1, 1, 2, 1}, {2, 1, 2, 0}, {3, 1, 2, 0}};
    river.m_ExitType = 2;
    CMersenneTwister first;
    first.Seed(42);
    const SRiverMesh mesh = BuildRiverMesh(river, map, first, 0.25f);
    ASSERT_EQ(mesh.m_Exit.size(), 4u);
    EXPECT_FLOAT_EQ(mesh.m_Exit[0].m_U0, 0.75f);
    EXPECT_FLOAT_EQ(mesh.m_Exit[1].m_U0, 0.5f);
    EXPECT_FLOAT_EQ(mesh.m_Exit[3].m_V0, 1.0f);
    EXPECT_FLOAT_EQ(mesh.m_Exit[0].m_V1, 10.0f);
    // Three pixels downstream (the river runs along +x).
    EXPECT_NEAR(mesh.m_Exit[2].m_X - mesh.m_Exit[0].m_X, 3.0f, 1e-4f);
    CMersenneTwister second;
    second.Seed(42);
    const SRiverMesh again = BuildRiverMesh(river, map, second, 0.25f);
    for (std::size_t k = 0; k < mesh.m_Ribbon.size(); ++k)
        EXPECT_EQ(mesh.m_Ribbon[k].m_Z, again.m_Ribbon[k].m_Z);
}
