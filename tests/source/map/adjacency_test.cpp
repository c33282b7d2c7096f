// Neighbours from the image, the adjacencies file, map distances, the
// geometry of crossings and the sea-distance table.

#include "map_core_fixture.h"

#include "map/terrain.h"

TEST_F(MapCoreTest, NeighboursWrapEastWestButNotNorthSouth)
{
    SHandMap map = SHandMap::FromRows({"1.33.2", "1....2", "1.44.2"}, 5);
    WriteMap(map);
    CMap& loaded = Load();
    EXPECT_EQ(Neighbours(loaded, 1), (std::vector<int>{2}));
    EXPECT_EQ(Neighbours(loaded, 2), (std::vector<int>{1}));
    EXPECT_TRUE(Neighbours(loaded, 3).empty());
    EXPECT_TRUE(Neighbours(loaded, 4).empty());
    EXPECT_TRUE(Logged(LOG_CATEGORY_SETUP, "Adjacencies for 1 ==> 2 "));
    EXPECT_TRUE(Logged(LOG_CATEGORY_SETUP, "Adjacencies for 3 ==> NONE"));
}

TEST_F(MapCoreTest, AdjacenciesFileChangesAddsAndMarksStraits)
{
    // 1 2 / 3 4: 1-2, 1-3, 2-4 and 3-4 touch (and 1-2, 3-4 also across the seam).
    SHandMap map = SHandMap::FromRows({"1122", "3344"}, 5);
    map.m_Sea = {3};
    map.m_Adjacencies = "From;To;Type;Through;Comment\n"
                        "1;2;river;0;changes a touching pair\n"
                        "1;4;sea;3;a strait through 3\n"
                        "2;3;Sea;0;capital letter: no type\n"
                        "5;1;sea;0;beyond max_provinces\n"
                        "4;4;sea;0;itself\n"
                        "-1;-1;;-1;\n"
                        "3;2;impassable;0;after the end\n";
    WriteMap(map);
    CMap& loaded = Load();
    EXPECT_EQ(Neighbours(loaded, 1), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(Neighbours(loaded, 2), (std::vector<int>{1, 4, 3}));
    EXPECT_EQ(Neighbours(loaded, 4), (std::vector<int>{2, 3, 1}));

    const struct { int from, to, type, through; } records[] = {
        {1, 2, ADJACENCY_RIVER, 0}, {2, 1, ADJACENCY_RIVER, 0}, {1, 4, ADJACENCY_SEA, 3},
        {4, 1, ADJACENCY_SEA, 3},   {2, 3, ADJACENCY_NONE, 0},  {3, 2, ADJACENCY_NONE, 0},
    };
    for (const auto& r : records)
    {
        const CProvinceTemplate& from = *loaded.GetProvinceTemplate(r.from);
        const int index = from.GetAdjacencyIndex(r.to);
        ASSERT_GE(index, 0) << r.from << "-" << r.to;
        EXPECT_EQ(from.GetAdjacencies()[static_cast<std::size_t>(index)].m_Type, r.type) << r.from << "-" << r.to;
        EXPECT_EQ(from.GetAdjacencies()[static_cast<std::size_t>(index)].m_Through, r.through) << r.from << "-" << r.to;
    }
    EXPECT_TRUE(loaded.GetProvinceTemplate(3)->IsStrait());
    EXPECT_FALSE(loaded.GetProvinceTemplate(1)->IsStrait());
    EXPECT_EQ(CountLogged("Adjacency "), 2);
}

TEST_F(MapCoreTest, DistanceIsQuarterPixelsBetweenCentresAcrossTheSeam)
{
    // Single pixels: 1 at (100, 1), 2 at (4900, 1), 3 at (103, 5).
    SHandMap map;
    map.m_Width = 5000;
    map.m_Height = 6;
    map.m_MaxProvinces = 4;
    map.m_Ids.assign(5000 * 6, 0);
    map.m_Ids[1 * 5000 + 100] = 1;
    map.m_Ids[1 * 5000 + 4900] = 2;
    map.m_Ids[5 * 5000 + 103] = 3;
    WriteMap(map);
    CMap& loaded = Load();
    const struct { int a, b, distance; } cases[] = {
        {1, 1, 0}, {1, 3, 20}, {3, 1, 20}, {1, 2, 800}, {2, 1, 800}, {1, 7, 0}, {-1, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(loaded.GetDistance(c.a, c.b), c.distance) << c.a << "-" << c.b;
}

TEST(SeaDistanceTable, TriangleIndexOfEveryPair)
{
    // Four indices: row 0 holds 0..3, row 1 holds 4..6, row 2 7..8, row 3 9.
    const struct { int a, b; std::size_t index; } cases[] = {
        {0, 0, 0}, {0, 3, 3}, {1, 1, 4}, {1, 3, 6}, {3, 1, 6}, {2, 2, 7}, {2, 3, 8}, {3, 3, 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMap::GetSeaDistanceIndex(c.a, c.b, 4), c.index) << c.a << "," << c.b;
    // Every pair of a larger table has its own slot, and the last is n(n + 1)/2 - 1.
    const int n = 37;
    std::vector<int> seen(static_cast<std::size_t>(n * (n + 1) / 2), 0);
    for (int a = 0; a < n; ++a)
        for (int b = a; b < n; ++b)
            ++seen[CMap::GetSeaDistanceIndex(a, b, n)];
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int count) { return count == 1; }));
}

TEST_F(MapCoreTest, SeaDistancesSumAlongChainsOfSeaZones)
{
    // Seas 1-2-3 in a chain, 4-5 apart; 6 is a lake-like sea without sea neighbours.
    SHandMap map = SHandMap::FromRows({"............", ".112233.4...", "........5.6.", "..........7."}, 8);
    map.m_Sea = {1, 2, 3, 4, 5, 6};
    WriteMap(map);
    CMap& loaded = Load();
    ASSERT_EQ(loaded.GetNavalIndexCount(), 5);
    for (int id = 1; id <= 5; ++id)
        EXPECT_EQ(loaded.GetProvinceTemplate(id)->GetNavalIndex(), id - 1) << id;
    EXPECT_EQ(loaded.GetProvinceTemplate(6)->GetNavalIndex(), -1);
    EXPECT_EQ(loaded.GetSeaDistances().size(), 15u);
    const struct { int a, b, distance; } cases[] = {
        {0, 1, 8}, {1, 0, 8}, {1, 2, 8}, {0, 2, 16}, {2, 0, 16}, {3, 4, 4}, {0, 3, 0}, {2, 4, 0}, {1, 1, 0}, {0, 9, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(loaded.GetSeaDistance(c.a, c.b), c.distance) << c.a << "-" << c.b;
}

TEST_F(MapCoreTest, CrossingGeometryLooksAndWalksTheShortWayRound)
{
    // 1 at the left edge, 2 at the right edge (neighbours across the seam),
    // 3 below 1; a river pixel at (0, 1) and hills under 3.
    SHandMap map = SHandMap::FromRows({"..........", ".1......22", ".1......22", "33........", "33........",
                                       ".........."},
                                      4);
    map.m_Ids[1 * 10 + 0] = 1;
    map.m_Ids[2 * 10 + 0] = 1;
    map.m_Rivers.assign(60, NO_RIVER_PIXEL);
    map.m_Rivers[1 * 10 + 0] = RIVER_PIXEL;
    map.m_Terrain.assign(60, GetTerrainImageIndex(SAMPLE_TERRAIN_PLAINS, 0));
    for (const int pixel : {30, 31, 40, 41})
        map.m_Terrain[static_cast<std::size_t>(pixel)] = GetTerrainImageIndex(SAMPLE_TERRAIN_HILLS, 1);
    WriteMap(map);
    CMap& loaded = Load();
    const int plains = loaded.FindTerrainByName("plains")->GetMovementCost().GetRaw();
    const int hills = loaded.FindTerrainByName("hills")->GetMovementCost().GetRaw();

    // Centres: 1 (1, 2), 2 (9, 2), 3 (1, 4).
    const auto record = [&loaded](int from, int to) {
        const CProvinceTemplate& province = *loaded.GetProvinceTemplate(from);
        return province.GetAdjacencies()[static_cast<std::size_t>(province.GetAdjacencyIndex(to))];
    };
    // West across the seam: the angle points to decreasing x, the walk
    // counts (1, 2) and (0, 2), and no river lies on it.
    EXPECT_EQ(record(1, 2).m_Angle, 1000);
    EXPECT_EQ(record(1, 2).m_Cost, 2 * plains);
    EXPECT_EQ(record(1, 2).m_Type, ADJACENCY_NONE);
    EXPECT_EQ(record(2, 1).m_Angle, 500);
    EXPECT_EQ(record(2, 1).m_Cost, 2 * plains);
    // Down from 1 to 3: the walk counts (1, 2) and (1, 3); up from 3 to 1,
    // (1, 4) on hills and (1, 3).
    EXPECT_EQ(record(1, 3).m_Angle, 250);
    EXPECT_EQ(record(1, 3).m_Cost, plains + hills);
    EXPECT_EQ(record(3, 1).m_Angle, 750);
    EXPECT_EQ(record(3, 1).m_Cost, 2 * hills);
}

TEST_F(MapCoreTest, CrossingWalkThroughARiverMakesARiverCrossing)
{
    // Centres 1 (2, 2) and 2 (4, 2). The walk from 1 counts (2, 2) and
    // (3, 2), the walk from 2 counts (4, 2) and (3, 2): the start pixel
    // counts, the end pixel does not.
    SHandMap map = SHandMap::FromRows({"......", ".1122.", ".1122.", "......"}, 3);
    map.m_Rivers.assign(24, NO_RIVER_PIXEL);
    map.m_Rivers[2 * 6 + 3] = 254;  // not a river
    map.m_Rivers[2 * 6 + 4] = 253;  // a river
    WriteMap(map);
    CMap& loaded = Load();
    EXPECT_EQ(loaded.GetProvinceTemplate(1)->GetAdjacencies()[0].m_Type, ADJACENCY_NONE);
    EXPECT_EQ(loaded.GetProvinceTemplate(2)->GetAdjacencies()[0].m_Type, ADJACENCY_RIVER);
}

TEST_F(MapCoreTest, HostilePositionsAreRefusedAndTheCrossingWalkIsBounded)
{
    SHandMap map = SHandMap::FromRows({"......", ".1122.", ".1122.", "......"}, 3);
    map.m_Positions = "1 = { unit = { x = 2147483647 y = 2 } }\n"
                      "2 = { unit = { x = 4 y = -2147483647 } city = { x = 3.0e10 y = 1 } }\n";
    WriteMap(map);
    CMap& loaded = Load();
    EXPECT_EQ(CountLogged("Position ("), 3);
    // The refused positions leave the centres, so the crossing is the short one.
    EXPECT_EQ(loaded.GetProvinceTemplate(1)->GetUnitX(), 2);
    EXPECT_EQ(loaded.GetProvinceTemplate(2)->GetUnitY(), 2);
    const int plains = loaded.FindTerrainByName("plains")->GetMovementCost().GetRaw();
    EXPECT_EQ(loaded.GetProvinceTemplate(1)->GetAdjacencies()[0].m_Cost, 2 * plains);

    // A position that reaches the walk anyway is walked at most width +
    // height steps, without overflow at the ends of the int range.
    const int corners[][2] = {{2147483647, -2147483647 - 1}, {-2147483647 - 1, 2147483647}, {2147483647, 2}};
    for (const auto& corner : corners)
    {
        CProvinceTemplate& province = *loaded.GetProvinceTemplate(1);
        province.GetPosition().SetUnitPosition(corner[0], corner[1], loaded.GetHeight());
        province.ComputeAdjacencyGeometry(loaded);
        const std::int64_t cost = province.GetAdjacencies()[0].m_Cost;
        EXPECT_GE(cost, 0) << corner[0];
        EXPECT_LE(cost, static_cast<std::int64_t>(6 + 4) * plains) << corner[0];
    }
}
