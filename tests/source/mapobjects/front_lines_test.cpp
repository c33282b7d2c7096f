// Front lines: which land faces a front, walking an area into lines, joining
// lines, the province pairs of a line, smoothing, the band mesh and the
// manager's entries.

#include "diplomacy/diplomacy_status.h"
#include "diplomacy/relation.h"
#include "gamestate/unit_discard_hook.h"
#include "graphics/primitives_container.h"
#include "mapobjects/front_lines.h"
#include "mapobjects/front_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace
{
// A map of provinces on a grid: province id = 1 + x + y * width; neighbours
// are the eight around, the sides first; the foreign ones are listed.
class CGridMap : public CFrontMapView
{
public:
    CGridMap(int width, int height, std::set<int> foreign)
        : m_Width(width), m_Foreign(std::move(foreign))
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                std::vector<int>& around = m_Neighbours[Id(x, y)];
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{0, -1},
                                             std::pair{1, 1}, std::pair{-1, 1}, std::pair{1, -1}, std::pair{-1, -1}})
                    if (x + dx >= 0 && x + dx < width && y + dy >= 0 && y + dy < height)
                        around.push_back(Id(x + dx, y + dy));
            }
    }
    int Id(int x, int y) const { return 1 + x + y * m_Width; }

    const std::vector<int>& GetNeighbours(int province) const override
    {
        static const std::vector<int> none;
        const auto found = m_Neighbours.find(province);
        return found != m_Neighbours.end() ? found->second : none;
    }
    bool IsForeign(int province) const override { return m_Foreign.count(province) != 0; }
    SVector2 GetPosition(int province) const override
    {
        return {10.0f * static_cast<float>((province - 1) % m_Width), 10.0f * static_cast<float>((province - 1) / m_Width)};
    }

private:
    int m_Width;
    std::set<int> m_Foreign;
    std::map<int, std::vector<int>> m_Neighbours;
};

// The grid's column x as foreign land.
std::set<int> Column(const CGridMap& map, int x, int height)
{
    std::set<int> ids;
    for (int y = 0; y < height; ++y)
        ids.insert(map.Id(x, y));
    return ids;
}

void ExpectFinite(const SFrontBand& band)
{
    for (const SFrontVertex& v : band.m_Vertices)
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) && std::isfinite(v.v));
}
} // namespace

TEST(FrontLines, OnlyLandOfASideThatIsNoFriendFacesAFront)
{
    const CCountryTag target("ENG", 2);
    CAlliance alliance;
    CVassal vassal;
    vassal.SetFirst(CCountryTag("GER", 1));
    vassal.SetSecond(target);
    CVassal overlord;
    overlord.SetFirst(target);
    overlord.SetSecond(CCountryTag("GER", 1));
    const struct
    {
        const char* m_Name;
        void (*m_Set)(CDiplomacyStatus&, CAlliance&, CVassal&, CVassal&);
        bool m_Facing;
    } cases[] = {
        {"neutral", [](CDiplomacyStatus&, CAlliance&, CVassal&, CVassal&) {}, true},
        {"co-belligerent", [](CDiplomacyStatus& s, CAlliance&, CVassal&, CVassal&) { s.SetFightingTogether(true); }, false},
        {"ally", [](CDiplomacyStatus& s, CAlliance& a, CVassal&, CVassal&) { s.SetAlliance(&a); }, false},
        {"our vassal", [](CDiplomacyStatus& s, CAlliance&, CVassal& v, CVassal&) { s.SetDependency(&v); }, false},
        {"our overlord", [](CDiplomacyStatus& s, CAlliance&, CVassal&, CVassal& o) { s.SetDependency(&o); }, false},
    };
    for (const auto& c : cases)
    {
        CDiplomacyStatus status(target);
        c.m_Set(status, alliance, vassal, overlord);
        EXPECT_EQ(IsFrontFacing(&status), c.m_Facing) << c.m_Name;
        status.SetAlliance(nullptr);
        status.SetDependency(nullptr);
    }
    EXPECT_TRUE(IsFrontFacing(nullptr)) << "a controller outside the table";
}

TEST(FrontLines, EveryPairOfALineTouchesAndTheWholeBorderIsFaced)
{
    // Own columns 0 and 1, foreign column 2 of a 3 x 5 grid: the area walks
    // down column 1 along the foreign column.
    CGridMap probe(3, 5, {});
    CGridMap map(3, 5, Column(probe, 2, 5));
    std::vector<int> area;
    for (int x = 1; x >= 0; --x)
        for (int y = 0; y < 5; ++y)
            area.push_back(map.Id(x, y));
    const std::vector<CFrontLine> lines = BuildFrontLines(map, area);
    ASSERT_FALSE(lines.empty());
    std::set<int> faced;
    for (const CFrontLine& line : lines)
    {
        EXPECT_EQ(line.m_Starts.size(), line.m_Own.size() + 1);
        for (const auto& [own, foreign] : GetFrontLinePairs(map, line))
        {
            EXPECT_TRUE(map.IsAdjacent(own, foreign)) << own << " faces " << foreign << ", which it does not touch";
            EXPECT_EQ(own % 3, 2) << "only the border column faces the front";
            faced.insert(foreign);
        }
    }
    EXPECT_EQ(faced, Column(map, 2, 5));
}

TEST(FrontLines, AProvinceFacesOnlyForeignNeighboursItTouches)
{
    // A row of own provinces 1..3 above foreign 4..6: own 1 took 4 and 5,
    // own 2 took 6. Own 2 touches 5 (the last of own 1), own 3 does not.
    CGridMap map(3, 2, {4, 5, 6});
    CFrontLine line;
    line.m_Own = {1, 2, 3};
    line.m_Foreign = {4, 5, 6};
    line.m_Starts = {0, 2, 3, 3};
    EXPECT_EQ(GetFrontLinePairs(map, line), (std::vector<std::pair<int, int>>{{1, 4}, {1, 5}, {2, 5}, {2, 6}, {3, 6}}));
    // After a join own 3 follows foreign 4, which it does not touch.
    line.m_Foreign = {5, 6, 4};
    EXPECT_EQ(GetFrontLinePairs(map, line), (std::vector<std::pair<int, int>>{{1, 5}, {1, 6}, {2, 6}, {2, 4}}));
    line.Reverse();
    EXPECT_EQ(line.m_Starts, (std::vector<std::int32_t>{0, 0, 1, 3}));
    // A join that kept the shared foreign province once: every own province
    // that touches it still faces it.
    line.m_Own = {2, 1, 3};
    line.m_Foreign = {5};
    line.m_Starts = {0, 0, 0, 1};
    EXPECT_EQ(GetFrontLinePairs(map, line), (std::vector<std::pair<int, int>>{{2, 5}, {1, 5}, {3, 5}}));
    // Starts past the list (a hostile merge) are clamped.
    line.m_Starts = {0, 7, 99, 99};
    EXPECT_NO_THROW(GetFrontLinePairs(map, line));
}

TEST(FrontLines, AnAreaInTwoPiecesGivesTwoLines)
{
    // Two own provinces at the top and two at the bottom of a 2 x 7 grid,
    // the foreign column at the right; the middle rows are neither.
    CGridMap probe(2, 7, {});
    CGridMap map(2, 7, Column(probe, 1, 7));
    const std::vector<int> area = {map.Id(0, 0), map.Id(0, 1), map.Id(0, 5), map.Id(0, 6)};
    const std::vector<CFrontLine> lines = BuildFrontLines(map, area);
    ASSERT_EQ(lines.size(), 2u);
    const std::set<int> top = {map.Id(0, 0), map.Id(0, 1)};
    const std::set<int> bottom = {map.Id(0, 5), map.Id(0, 6)};
    EXPECT_EQ(std::set<int>(lines[0].m_Own.begin(), lines[0].m_Own.end()), top);
    EXPECT_EQ(std::set<int>(lines[1].m_Own.begin(), lines[1].m_Own.end()), bottom);
}

TEST(FrontLines, ALineThatContinuesAnotherJoinsIt)
{
    // A row of own provinces 1..4 above foreign 5..8 (each own touches the
    // foreign below it, the foreign ones touch their row neighbours).
    CGridMap map(4, 2, {5, 6, 7, 8});
    const auto line = [](std::vector<int> own, std::vector<int> foreign, std::vector<std::int32_t> starts) {
        return CFrontLine{std::move(own), std::move(starts), std::move(foreign)};
    };
    struct
    {
        const char* m_Name;
        CFrontLine m_A;
        CFrontLine m_B;
    } cases[] = {
        // b starts where a ends, also when either was walked the other way.
        {"ends meet", line({1, 2}, {5, 6}, {0, 1, 2}), line({2, 3, 4}, {7, 8}, {0, 0, 1, 2})},
        {"b backwards", line({1, 2}, {5, 6}, {0, 1, 2}), line({4, 3, 2}, {8, 7}, {0, 1, 2, 2})},
        {"a backwards", line({2, 1}, {6, 5}, {0, 1, 2}), line({2, 3, 4}, {7, 8}, {0, 0, 1, 2})},
        // The foreign province is shared and the own ones touch.
        {"shared foreign", line({1, 2}, {5, 6}, {0, 1, 2}), line({3, 4}, {6, 7, 8}, {0, 2, 3})},
    };
    for (auto& c : cases)
    {
        std::vector<CFrontLine> lines = {c.m_A, c.m_B};
        MergeFrontLines(map, lines);
        ASSERT_EQ(lines.size(), 1u) << c.m_Name;
        const std::vector<std::pair<int, int>> pairs = GetFrontLinePairs(map, lines[0]);
        std::set<int> foreign;
        for (const auto& pair : pairs)
            foreign.insert(pair.second);
        EXPECT_EQ(foreign, (std::set<int>{5, 6, 7, 8})) << c.m_Name;
        EXPECT_EQ(lines[0].m_Starts.size(), lines[0].m_Own.size() + 1) << c.m_Name;
    }
    // Lines far apart stay apart.
    std::vector<CFrontLine> apart = {line({1}, {5}, {0, 1}), line({4}, {8}, {0, 1})};
    MergeFrontLines(map, apart);
    EXPECT_EQ(apart.size(), 2u);
}

TEST(FrontLines, HostileAreasAreCleanedBeforeTheWalk)
{
    const struct
    {
        const char* m_Name;
        std::vector<int> m_Area;
        std::vector<int> m_Clean;
        int m_Dropped;
    } cases[] = {
        {"empty", {}, {}, 0},
        {"out of range", {-5, 0, 3, 10, 99999, 2147483647}, {3}, 5},
        {"repeated", {4, 4, 2, 4, 2}, {4, 2}, 0},
        {"overlong", std::vector<int>(50, 1), {1}, 0},
    };
    CGridMap probe(3, 3, {});
    CGridMap map(3, 3, Column(probe, 2, 3));
    for (const auto& c : cases)
    {
        int dropped = -1;
        const std::vector<int> clean = CleanFrontArea(c.m_Area, 10, dropped);
        EXPECT_EQ(clean, c.m_Clean) << c.m_Name;
        EXPECT_EQ(dropped, c.m_Dropped) << c.m_Name;
        for (const CFrontLine& line : BuildFrontLines(map, clean))
            for (const SFrontBand& band : BuildFrontBands(SmoothFrontLine(GetFrontLinePoints(map, line))))
                ExpectFinite(band);
    }
    // More distinct ids than the map has provinces are cut at its count.
    std::vector<int> many;
    for (int i = 1; i < 10; ++i)
        many.push_back(i);
    int dropped = 0;
    EXPECT_EQ(CleanFrontArea(many, 5, dropped).size(), 4u);
    EXPECT_EQ(dropped, 5);
}

TEST(FrontLines, AStraightTwoPointLineIsOneQuad)
{
    const std::vector<SVector2> points = SmoothFrontLine({{0.0f, 0.0f}, {10.0f, 0.0f}});
    ASSERT_EQ(points.size(), 2u);
    const std::vector<SFrontBand> bands = BuildFrontBands(points);
    ASSERT_EQ(bands.size(), 1u);
    ASSERT_EQ(bands[0].m_Vertices.size(), 4u);
    EXPECT_EQ(bands[0].m_Indices, (std::vector<std::uint16_t>{0, 1, 2, 1, 3, 2}));
    const SFrontVertex expected[4] = {{0, 3, 0, 0}, {0, -3, 0, 1}, {10, 3, 10, 0}, {10, -3, 10, 1}};
    for (int i = 0; i < 4; ++i)
    {
        const SFrontVertex& v = bands[0].m_Vertices[static_cast<std::size_t>(i)];
        EXPECT_FLOAT_EQ(v.x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(v.y, expected[i].y) << i;
        EXPECT_FLOAT_EQ(v.u, expected[i].u) << i;
        EXPECT_FLOAT_EQ(v.v, expected[i].v) << i;
    }
    EXPECT_TRUE(BuildFrontBands({{1.0f, 1.0f}}).empty());
}

TEST(FrontLines, SmoothingKeepsTheEndsAndCutsTheCorners)
{
    const std::vector<SVector2> smoothed =
        SmoothFrontLine({{0, 0}, {10, 0}, {20, 0}, {20, 10}, {20, 20}, {30, 20}});
    ASSERT_EQ(smoothed.size(), 10u);
    EXPECT_FLOAT_EQ(smoothed.front().x, 0.0f);
    EXPECT_FLOAT_EQ(smoothed.back().x, 30.0f);
    EXPECT_FLOAT_EQ(smoothed.back().y, 20.0f);
    // The second point never moves: its cut neighbours lie on the first segment.
    EXPECT_FLOAT_EQ(smoothed[1].x, 7.5f);
    EXPECT_FLOAT_EQ(smoothed[1].y, 0.0f);
}

TEST(FrontLines, ALineThatTurnsBackOnItselfStaysFinite)
{
    const std::vector<SFrontBand> bands = BuildFrontBands({{0, 0}, {5, 0}, {0, 0}, {0, 0}, {3, 4}});
    ASSERT_EQ(bands.size(), 1u);
    ExpectFinite(bands[0]);
    // At the turn the band falls back to the segment's normal: full width.
    const SFrontVertex& top = bands[0].m_Vertices[2];
    const SFrontVertex& bottom = bands[0].m_Vertices[3];
    EXPECT_FLOAT_EQ(std::hypot(top.x - bottom.x, top.y - bottom.y), 6.0f);
}

TEST(FrontLines, ALongLineIsCutIntoMeshesThatSixteenBitIndicesReach)
{
    std::vector<SVector2> points;
    for (int i = 0; i < 70000; ++i)
        points.push_back({static_cast<float>(i), 0.0f});
    const std::vector<SFrontBand> bands = BuildFrontBands(points);
    ASSERT_EQ(bands.size(), 3u);
    std::size_t quads = 0;
    for (const SFrontBand& band : bands)
    {
        ASSERT_LE(band.m_Vertices.size(), 65535u);
        EXPECT_EQ(band.m_Indices.size(), 3 * (band.m_Vertices.size() - 2));
        for (const std::uint16_t index : band.m_Indices)
            ASSERT_LT(index, band.m_Vertices.size());
        quads += band.m_Vertices.size() / 2 - 1;
    }
    EXPECT_EQ(quads, points.size() - 1) << "every segment drawn once";
    EXPECT_FLOAT_EQ(bands[1].m_Vertices.front().u, bands[0].m_Vertices.back().u) << "the arrows run on";
}

TEST(FrontManager, RemovingAUnitsFrontTakesAllItsLinesWhateverTheirOrder)
{
    CFrontManager manager;
    const CID a(4712, 1), b(4712, 2), c(4712, 3);
    const SFrontBand band = BuildFrontBands({{0, 0}, {1, 0}}).front();
    for (const CID& unit : {a, b, a, c, a})
        manager.AddFront(unit, band);
    ASSERT_EQ(manager.GetFrontCount(), 5);
    manager.RemoveFront(a);
    EXPECT_EQ(manager.GetUnits(), (std::vector<CID>{c, b}));
    manager.RemoveFront(CID(4712, 99));
    EXPECT_EQ(manager.GetFrontCount(), 2);

    // The game's discard of a unit reaches the manager.
    NotifyUnitDiscarded(b);
    EXPECT_EQ(manager.GetUnits(), (std::vector<CID>{c}));
}
