/*
 * Checks how province positions get their defaults, are read from script text, receive ports and
 * naval indices, and are written back. Most tests put a small grid of digits behind the interface
 * the reader works on; ReadProvincePositions fills the grid's positions, reports ports through
 * AttachPort and returns the number of naval indices. Building types must be loaded before a grid
 * is made, because their count sizes the building slots of each position. The fixture clears the
 * log after loading them, so the tests can count error lines exactly. The last test puts a
 * generated world behind the same interface and reads the generator's own position text.
 */
#include "map/province_position.h"

#include "map/building.h"
#include "map_definitions_fixture.h"
#include "persistence/writer.h"
#include "worldgen/building_writer.h"
#include "worldgen/map_generator.h"
#include "worldgen/position_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
// A map of ids drawn as rows of digits, with its sea provinces and lakes.
class CGridMap : public CProvincePositionMap
{
public:
    // Gives each position the same box, whose centre is 2 + 2 / 2 = 3 both ways, so an untouched
    // position is recognised by (3, 3). The building types have to be loaded by then.
    CGridMap(std::vector<std::string> rows, int maxProvinces, std::set<int> sea, std::set<int> enclosed)
        : m_Rows(std::move(rows)), m_MaxProvinces(maxProvinces), m_Sea(std::move(sea)), m_Enclosed(std::move(enclosed)),
          m_Positions(static_cast<std::size_t>(maxProvinces))
    {
        const int buildings = CBuildingDataBase::GetInstance().GetCount();
        for (CProvincePosition& position : m_Positions)
            position.SetCentre(2, 2, 2, 2, GetMapHeight(), buildings);
    }

    int GetMaxProvinces() const override { return m_MaxProvinces; }
    int GetMapWidth() const override { return static_cast<int>(m_Rows[0].size()); }
    int GetMapHeight() const override { return static_cast<int>(m_Rows.size()); }
    int GetProvinceAtPixel(int x, int y) const override
    {
        // Outside the grid the id is 0. The width is that of the first row, so the rows must be
        // equally long.
        if (y < 0 || y >= GetMapHeight() || x < 0 || x >= static_cast<int>(m_Rows[0].size()))
            return 0;
        // One character per pixel limits a drawn map to the ids 0 to 9.
        return m_Rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] - '0';
    }
    CProvincePosition* GetProvincePosition(int id) override
    {
        // Null for ids beyond the range, but id 0 does have a position, which lets a test see that
        // it was left alone.
        return id >= 0 && id < m_MaxProvinces ? &m_Positions[static_cast<std::size_t>(id)] : nullptr;
    }
    // Whatever is not listed as sea counts as land, including id 0 and ids without a pixel. A lake
    // must therefore be in both sets.
    bool IsLand(int id) const override { return m_Sea.count(id) == 0; }
    bool IsEnclosedWater(int id) const override { return m_Enclosed.count(id) != 0; }
    std::string GetProvinceName(int id) const override { return "P" + std::to_string(id); }
    // Calls are kept in order with repeats, so tests can check the sequence as well as the final
    // port.
    void AttachPort(int province, int seaZone) override { m_Ports.emplace_back(province, seaZone); }

    std::vector<std::string> m_Rows;
    int m_MaxProvinces;
    std::set<int> m_Sea;
    std::set<int> m_Enclosed;
    std::vector<CProvincePosition> m_Positions;
    std::vector<std::pair<int, int>> m_Ports;
};

// Land 1 and 2; sea 3, 4 and 7; lake 5 inside province 1.
CGridMap MakeGrid()
{
    // Ids run from 0 to 8; 6 and 8 have no pixel and count as land. A pixel is read as column,
    // then row, so (2, 5) is sea 7 and (5, 4) is land 2 with sea 4 to its right.
    return CGridMap({"1111223333", "1551223333", "1551223333", "1111224444", "1111224444", "7777224444"}, 9,
                    {3, 4, 5, 7}, {5});
}

class ProvincePositionTest : public CMapDefinitionsTest
{
protected:
    void SetUp() override
    {
        CMapDefinitionsTest::SetUp();
        // Three types are marked for the map and pp_hidden is not, which the writing test uses to
        // see its position left out.
        CBuildingDataBase::GetInstance().Load(Reader("pp_fort = { onmap = yes }\n"
                                                     "naval_base = { naval_capacity = 1 onmap = yes }\n"
                                                     "air_base = { air_capacity = 1 onmap = yes }\n"
                                                     "pp_hidden = { }\n"));
        ClearLog();
    }

    static int Read(CGridMap& map, const std::string& text)
    {
        auto reader = Reader(text);
        return ReadProvincePositions(*reader, map);
    }
    // The coordinates are passed as text so that a case controls exactly what the reader parses,
    // such as 3.0e10.
    static std::string NavalBase(int province, const char* x, const char* y)
    {
        return std::to_string(province) + " = { building_position = { naval_base = { x = " + x + " y = " + y +
               " } } }\n";
    }
};
} // namespace

TEST_F(ProvincePositionTest, CentresAndDefaults)
{
    // The centre is the corner plus half the size in whole numbers, 10 + 9 / 2 = 14. If it falls
    // on 0, the whole point becomes (1, 1), as for the box at (4, 0), whose x would have been 6.
    // The size class follows width plus height: 29 gives 1, 30 and 59 give 2, 60 gives 3 and 90
    // gives 4.
    const struct
    {
        int left, top, width, height;
        int x, y, sizeClass;
    } cases[] = {
        {0, 0, 0, 0, 1, 1, 1},       {10, 20, 9, 20, 14, 30, 1},   {10, 20, 10, 20, 15, 30, 2},
        {0, 5, 30, 29, 15, 19, 2},   {0, 5, 30, 30, 15, 20, 3},    {4, 0, 5, 1, 1, 1, 1},
        {100, 100, 45, 45, 122, 122, 4},
    };
    for (const auto& c : cases)
    {
        CProvincePosition position;
        position.SetCentre(c.left, c.top, c.width, c.height, 100, 3);
        EXPECT_EQ(position.GetCentre(), CPoint<int>(c.x, c.y)) << c.left << "," << c.top;
        EXPECT_EQ(position.GetSizeClass(), c.sizeClass) << c.width << "+" << c.height;
        EXPECT_EQ(position.GetReferencePoint(), position.GetCentre());
        EXPECT_EQ(position.GetUnitPosition(), position.GetCentre());
        // The map height passed in is 100, so the high half starts at row 50.
        EXPECT_EQ(position.IsInHighHalf(), c.y >= 50);
        EXPECT_EQ(position.GetCityPosition(), CMapPoint(static_cast<float>(c.x), static_cast<float>(c.y)));
        // The name's default place is two pixels above the centre, not on it.
        EXPECT_EQ(position.GetTextPosition(), CMapPoint(static_cast<float>(c.x), static_cast<float>(c.y) - 2.0f));
        ASSERT_EQ(position.GetBuildingPositions().size(), 3u);
        // The last slot is tested to show that the defaults reach the end of the list.
        EXPECT_EQ(position.GetBuildingPositions()[2], position.GetCityPosition());
        EXPECT_EQ(position.GetBuildingNudges(), std::vector<float>(3, 0.0f));
        EXPECT_EQ(position.GetNavalIndex(), -1);
        EXPECT_EQ(position.GetPortSeaZone(), 0);
        EXPECT_EQ(position.GetTextScale(), 1.0f);
    }

    // Pixels are made relative to the box's centre, also where the centre
    // itself was moved off 0.
    CProvincePosition edge;
    edge.SetCentre(4, 0, 5, 1, 100, 0);
    std::vector<CPoint<int>> pixels = {{4, 0}, {8, 0}};
    edge.MakePixelsRelative(pixels);
    // The box's own centre is (6, 0), which gives 4 - 6 = -2 and 8 - 6 = 2. Measuring from the
    // stored centre (1, 1) would give 3 and 7 instead.
    EXPECT_EQ(pixels, (std::vector<CPoint<int>>{{-2, 0}, {2, 0}}));
    EXPECT_EQ(edge.GetCentre(), CPoint<int>(1, 1));
}

TEST_F(ProvincePositionTest, PositionsOfTheFile)
{
    CGridMap map = MakeGrid();
    // Besides valid values the text holds an unknown key and two names that are no building type.
    // Reading has to go on past them, as the later values of province 1 are checked too.
    Read(map, "#First\n"
              "1 = { unit = { x = 3 y = 4 } city = { x = 1.5 y = 3.25 } text_position = { x = 2.0 y = 3.5 } "
              "text_rotation = 0.5 text_scale = 1.5 strange = { a = b } "
              "building_nudge = { pp_fort = 0.25 pp_none = 1 nobuilding = 2 } "
              "building_position = { pp_fort = { x = 3 y = 0 } air_base = { x = 1 y = 4 } } }\n"
              "2 = { unit = { y = 4 } }\n"
              "3 = { text_position = { x = 1.9 y = 5.9 } }\n");
    const CProvincePosition& first = map.m_Positions[1];
    EXPECT_EQ(first.GetUnitPosition(), CPoint<int>(3, 4));
    // Row 4 of 6 is past half the height, 3. The flag follows the unit position that was read, not
    // the default centre.
    EXPECT_TRUE(first.IsInHighHalf());
    EXPECT_EQ(first.GetCityPosition(), CMapPoint(1.5f, 3.25f));
    EXPECT_EQ(first.GetTextPosition(), CMapPoint(2.0f, 3.5f));
    EXPECT_FLOAT_EQ(first.GetTextRotation(), 0.5f);
    EXPECT_FLOAT_EQ(first.GetTextScale(), 1.5f);
    // Positions and nudges are stored by the index of the building type, so the slot is looked up
    // by name.
    const int fort = CBuildingDataBase::GetInstance().FindByName("pp_fort")->GetIndex();
    EXPECT_FLOAT_EQ(first.GetBuildingNudge(fort), 0.25f);
    EXPECT_EQ(first.GetBuildingPosition(fort), CMapPoint(3.0f, 0.0f));
    EXPECT_EQ(first.GetAirBasePosition(), CMapPoint(1.0f, 4.0f));
    // No naval base position was given: the default, the centre.
    EXPECT_EQ(first.GetSpecialBuildingPosition(), CMapPoint(3.0f, 3.0f));

    // A missing coordinate is 0, and (0, 4) lies in province 1.
    EXPECT_EQ(map.m_Positions[2].GetUnitPosition(), CPoint<int>(0, 4));
    // A sea province's units stand at its name, even in another province.
    EXPECT_EQ(map.m_Positions[3].GetUnitPosition(), CPoint<int>(1, 5));
    // The name's place (1.9, 5.9) is cut to (1, 5), a pixel of sea 7. That mismatch is what the
    // seazone line reports.
    EXPECT_TRUE(map.m_Positions[3].IsInHighHalf());

    // Two unit positions and two building names make four lines, so the unknown key adds none in
    // this category.
    EXPECT_EQ(LogLines(LOG_CATEGORY_ERROR).size(), 4u);
    const std::vector<std::string> warnings = LogLines(LOG_CATEGORY_ERROR);
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "Unit position outside province for #2 P2\n"), warnings.end());
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "Unit position outside province for seazone #3 P3\n"),
              warnings.end());
    // The building names without a slot.
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& line) { return line.find("which is no building type") != std::string::npos; }),
              2);
}

TEST_F(ProvincePositionTest, HostileIdsAreLoggedAndSkipped)
{
    CGridMap map = MakeGrid();
    // The bad ids are 0, 9 as the first beyond the range, a negative one, one too large for an
    // int, and a word. The valid entry for 4 comes after them to show that reading continues.
    Read(map, "0 = { unit = { x = 1 y = 1 } }\n"
              "9 = { unit = { x = 1 y = 1 } }\n"
              "-2 = { unit = { x = 1 y = 1 } }\n"
              "99999999999999999999 = { unit = { x = 1 y = 1 } }\n"
              "abc = { unit = { x = 1 y = 1 } }\n"
              "4 = { unit = { x = 8 y = 4 } }\n"
              "} 6 = 5\n");
    // Still the default centre, so the entry for id 0 was not applied.
    EXPECT_EQ(map.m_Positions[0].GetUnitPosition(), CPoint<int>(3, 3));
    EXPECT_EQ(map.m_Positions[4].GetUnitPosition(), CPoint<int>(8, 4));
    // Five bad ids and the stray brace.
    EXPECT_EQ(LogLines(LOG_CATEGORY_ERROR).size(), 6u);
}

TEST_F(ProvincePositionTest, PortsFromNavalBasePositions)
{
    // Coordinates are cut to a pixel. A sea pixel gives the port directly; on land the pixel to
    // the right is tried, then the one below. For example, (5.5, 4.2) is pixel (5, 4) of province
    // 2, and the pixel to its right is sea 4. For (0.5, 4.5) the right is land and sea 7 lies
    // below.
    const struct
    {
        int province;
        const char* x;
        const char* y;
        int sea;
    } cases[] = {
        {1, "2.0", "5.0", 7},   // on a sea pixel
        {2, "5.5", "4.2", 4},   // on land, the sea to the right
        {1, "0.5", "4.5", 7},   // on land, the sea below
        {1, "3.0", "4.0", 7},   // on land, land to the right, the sea below
        {2, "4.0", "1.0", 0},   // on land, no sea beside it
        {1, "1.5", "1.5", 0},   // on a lake
        {2, "-5", "-5", 0},     // outside the map
        {2, "3.0e10", "1", 0},  // far outside the map
    };
    for (const auto& c : cases)
    {
        // A new grid for each case, so that no port or index is carried over from the one before.
        CGridMap map = MakeGrid();
        Read(map, NavalBase(c.province, c.x, c.y));
        const CProvincePosition& position = map.m_Positions[static_cast<std::size_t>(c.province)];
        EXPECT_EQ(position.GetPortSeaZone(), c.sea) << c.x << "," << c.y;
        if (c.sea != 0)
        {
            EXPECT_EQ(map.m_Ports, (std::vector<std::pair<int, int>>{{c.province, c.sea}}));
            // Ports are numbered before the seas, so a single port gets index 0.
            EXPECT_EQ(position.GetNavalIndex(), 0);
        }
        else
        {
            EXPECT_TRUE(map.m_Ports.empty()) << c.x << "," << c.y;
            EXPECT_EQ(position.GetNavalIndex(), -1);
        }
    }
}

TEST_F(ProvincePositionTest, NavalIndicesPortsFirstThenOpenSeas)
{
    CGridMap map = MakeGrid();
    // Province 2 comes first in the text on purpose: ports are numbered in file order, the seas
    // after them in id order. So 2 gets 0 and 1 gets 1, then the seas 3, 4 and 7 get 2, 3 and 4.
    // Lake 5 gets none, which makes five.
    const int count = Read(map, NavalBase(2, "5.5", "4.2") + NavalBase(1, "2.0", "5.0"));
    EXPECT_EQ(count, 5);
    const int expected[9] = {-1, 1, 0, 2, 3, -1, -1, 4, -1};
    for (int id = 0; id < 9; ++id)
        EXPECT_EQ(map.m_Positions[static_cast<std::size_t>(id)].GetNavalIndex(), expected[id]) << id;
    EXPECT_EQ(map.m_Ports, (std::vector<std::pair<int, int>>{{2, 4}, {1, 7}}));
    EXPECT_EQ(map.m_Positions[1].GetSpecialBuildingPosition(), CMapPoint(2.0f, 5.0f));
}

TEST_F(ProvincePositionTest, ARepeatedNavalBaseKeepsItsNavalIndex)
{
    CGridMap map = MakeGrid();
    std::string text;
    // Province 1 alternates between pixels (2, 4) and (0, 4), both land with sea 7 below. An index
    // for each of the 100 entries would give 103 instead of 5.
    for (int i = 0; i < 50; ++i)
        text += NavalBase(2, "5.5", "4.2") + NavalBase(1, i % 2 == 0 ? "2.0" : "0.5", "4.5");
    // As many indices as for one naval base each: two ports, then the seas.
    EXPECT_EQ(Read(map, text), 5);
    const int expected[9] = {-1, 1, 0, 2, 3, -1, -1, 4, -1};
    for (int id = 0; id < 9; ++id)
        EXPECT_EQ(map.m_Positions[static_cast<std::size_t>(id)].GetNavalIndex(), expected[id]) << id;
    // The port is the last one named.
    EXPECT_EQ(map.m_Positions[1].GetPortSeaZone(), 7);
    EXPECT_EQ(map.m_Ports.back(), std::make_pair(1, 7));
}

TEST_F(ProvincePositionTest, PositionsRecord)
{
    // The position is not const here because writing rounds its coordinates in place.
    const auto write = [](CProvincePosition& position, bool land) {
        return script_test::WriteToMemory(CStream::TYPE_TEXT, [&](CWriter& writer) { position.WriteMembers(writer, land); });
    };
    CProvincePosition position;
    position.SetCentre(10, 10, 10, 10, 100, CBuildingDataBase::GetInstance().GetCount());
    // Members that still have their default are left out, so an untouched position writes nothing
    // at all.
    EXPECT_EQ(write(position, true), "");

    const int fort = CBuildingDataBase::GetInstance().FindByName("pp_fort")->GetIndex();
    const int hidden = CBuildingDataBase::GetInstance().FindByName("pp_hidden")->GetIndex();
    position.SetUnitPosition(14, 16, 100);
    // Rounds to (15.0, 13.0), which is the default place of the name, yet it is still written: the
    // value before rounding decides.
    position.GetTextPosition().Set(15.04f, 12.96f);
    position.SetTextRotation(0.5f);
    position.GetCityPosition().Set(15.5f, 15.7f);  // truncates to the reference point
    // Coordinates are written to one decimal, so 16.26 becomes 16.3.
    position.GetBuildingPositions()[static_cast<std::size_t>(fort)].Set(16.26f, 14.0f);
    // Moved well away from its default, so only the type's missing map mark can keep it out of the
    // text.
    position.GetBuildingPositions()[static_cast<std::size_t>(hidden)].Set(1.0f, 1.0f);
    position.GetBuildingNudges()[static_cast<std::size_t>(fort)] = 0.75f;
    const std::string text = write(position, true);
    EXPECT_NE(text.find("unit="), std::string::npos) << text;
    EXPECT_NE(text.find("text_position="), std::string::npos) << text;
    EXPECT_NE(text.find("x=15.000000"), std::string::npos) << text;
    EXPECT_NE(text.find("text_rotation=0.500000"), std::string::npos) << text;
    // The scale was never changed from 1, so it has no key.
    EXPECT_EQ(text.find("text_scale"), std::string::npos) << text;
    EXPECT_EQ(text.find("city"), std::string::npos) << text;
    EXPECT_NE(text.find("building_position="), std::string::npos) << text;
    EXPECT_NE(text.find("pp_fort="), std::string::npos) << text;
    EXPECT_NE(text.find("x=16.299999"), std::string::npos) << text;  // 16.3 as a float
    EXPECT_EQ(text.find("pp_hidden"), std::string::npos) << text;
    EXPECT_NE(text.find("building_nudge="), std::string::npos) << text;
    EXPECT_NE(text.find("pp_fort=0.750000"), std::string::npos) << text;
    // The rounded position is kept.
    EXPECT_FLOAT_EQ(position.GetBuildingPosition(fort).GetX(), 16.3f);

    // A sea province writes no building positions.
    EXPECT_EQ(write(position, false).find("building_position"), std::string::npos);

    // What was written reads back into the same positions.
    CGridMap map(std::vector<std::string>(100, std::string(100, '1')), 2, {}, {});
    // The same box as the written position, so that members left out of the text fall back to the
    // same defaults. All pixels belong to province 1, so the unit position lies inside it.
    map.m_Positions[1].SetCentre(10, 10, 10, 10, 100, CBuildingDataBase::GetInstance().GetCount());
    // WriteMembers gives only the members, so the province's entry is put around them here.
    Read(map, "1 = {\n" + text + "}\n");
    const CProvincePosition& back = map.m_Positions[1];
    EXPECT_EQ(back.GetUnitPosition(), position.GetUnitPosition());
    // Exact equality is possible because writing has already rounded the original to what the text
    // says.
    EXPECT_EQ(back.GetTextPosition(), position.GetTextPosition());
    EXPECT_FLOAT_EQ(back.GetTextRotation(), 0.5f);
    EXPECT_EQ(back.GetBuildingPosition(fort), position.GetBuildingPosition(fort));
    EXPECT_FLOAT_EQ(back.GetBuildingNudge(fort), 0.75f);
}

TEST_F(ProvincePositionTest, GeneratedWorldPorts)
{
    // These types must be loaded before the map object below, whose positions take their number of
    // building slots from the database.
    CBuildingDataBase::GetInstance().Load(Reader(BuildBuildingTypes()));
    const SWorldMap world = GenerateWorldMap(1, EWorldSize::TINY);

    // The generated world as the positions reader sees it: its image, its
    // sea provinces, and its lakes as enclosed water.
    class CWorldPositionMap : public CProvincePositionMap
    {
    public:
        // The edges of a province's box are inclusive, hence the + 1: columns 10 to 19 are 10
        // wide. The world is held by reference and has to outlive this object.
        explicit CWorldPositionMap(const SWorldMap& world)
            : m_World(world), m_Positions(static_cast<std::size_t>(world.GetMaxProvinces()))
        {
            for (const SWorldProvince& province : world.m_Provinces)
                m_Positions[static_cast<std::size_t>(province.m_Id)].SetCentre(
                    province.m_Left, province.m_Top, province.m_Right - province.m_Left + 1,
                    province.m_Bottom - province.m_Top + 1, world.m_Height, CBuildingDataBase::GetInstance().GetCount());
        }
        int GetMaxProvinces() const override { return m_World.GetMaxProvinces(); }
        int GetMapWidth() const override { return m_World.m_Width; }
        int GetMapHeight() const override { return m_World.m_Height; }
        int GetProvinceAtPixel(int x, int y) const override { return m_World.GetProvinceAt(x, y); }
        CProvincePosition* GetProvincePosition(int id) override
        {
            return id >= 0 && id < GetMaxProvinces() ? &m_Positions[static_cast<std::size_t>(id)] : nullptr;
        }
        bool IsLand(int id) const override { return id == 0 || !m_World.m_Provinces[static_cast<std::size_t>(id)].m_Sea; }
        // Water is enclosed if it is a lake or has no neighbour marked as sea; an empty neighbour
        // list counts as enclosed too. The id is used as an index without a check, so it must be a
        // valid one.
        bool IsEnclosedWater(int id) const override
        {
            const SWorldProvince& province = m_World.m_Provinces[static_cast<std::size_t>(id)];
            if (!province.m_Sea)
                return false;
            if (province.m_Lake)
                return true;
            for (const int neighbour : province.m_Neighbours)
                if (m_World.m_Provinces[static_cast<std::size_t>(neighbour)].m_Sea)
                    return false;
            return true;
        }
        std::string GetProvinceName(int id) const override { return m_World.m_Provinces[static_cast<std::size_t>(id)].m_Name; }
        // Holds one entry per province, a later call replacing the earlier, so the size at the end
        // counts provinces with a port.
        void AttachPort(int province, int seaZone) override { m_Ports[province] = seaZone; }

        const SWorldMap& m_World;
        std::vector<CProvincePosition> m_Positions;
        std::map<int, int> m_Ports;
    } map(world);

    auto reader = Reader(BuildPositions(world));
    const int count = ReadProvincePositions(*reader, map);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();

    int ports = 0;
    int openSeas = 0;
    std::set<int> indices;
    for (const SWorldProvince& province : world.m_Provinces)
    {
        if (province.m_Id == 0)
            continue;
        const CProvincePosition& position = map.m_Positions[static_cast<std::size_t>(province.m_Id)];
        EXPECT_EQ(position.GetUnitPosition(), CPoint<int>(province.m_UnitX, province.m_UnitY)) << province.m_Id;
        if (province.m_HasPort)
        {
            ++ports;
            EXPECT_EQ(position.GetPortSeaZone(), province.m_PortSea) << province.m_Id;
            // Looking up a port that was never attached adds an entry of 0, so it is this
            // comparison that catches it, not the size check below.
            EXPECT_EQ(map.m_Ports[province.m_Id], province.m_PortSea) << province.m_Id;
        }
        else if (!province.m_Sea)
        {
            // Land without a port must stay out of the numbering; seas are covered by the totals
            // below.
            EXPECT_EQ(position.GetNavalIndex(), -1) << province.m_Id;
        }
        if (province.m_Sea && !map.IsEnclosedWater(province.m_Id))
            ++openSeas;
        if (position.GetNavalIndex() >= 0)
            indices.insert(position.GetNavalIndex());
    }
    EXPECT_GT(ports, 0);
    EXPECT_EQ(map.m_Ports.size(), static_cast<std::size_t>(ports));
    EXPECT_EQ(count, ports + openSeas);
    // As many different indices as were handed out means that no two provinces share one.
    EXPECT_EQ(indices.size(), static_cast<std::size_t>(count));
}
