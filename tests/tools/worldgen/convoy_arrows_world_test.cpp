// Arrows along provinces and the convoy routes on the player's map, on the
// tiny generated world: the points of a path arrow, which convoys are drawn
// and at what depth, the pieces of a route (ports, the east-west seam, an
// empty path), the arrow types, and the arrows made, registered under their
// provinces and removed on the graphical map.

#include "graphical_map_world_fixture.h"

#include "application/convoy_arrows.h"
#include "application/graphical_province.h"
#include "application/in_game_idler.h"
#include "application/path_arrow.h"
#include "country/convoy.h"
#include "graphics/3d_object_group.h"
#include "graphics/arrow_type.h"
#include "graphics/object_type_tables.h"
#include "map/map_mode.h"
#include "map/map_point.h"
#include "map/province_template.h"
#include "mapobjects/unit_arrow.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Exercises how convoy routes become arrows on the graphical map, from saved convoy text to
// registered map objects. SetUp picks two existing countries and four provinces from the generated
// world, and the helpers build convoys by parsing the same text form a save uses. The tests then
// follow the path step by step: choosing the convoys, tracing a route into pieces, placing and
// clearing arrows, and letting the in-game shell decide when placement is due. The graphical map
// has to exist before arrows are made, and the arrows have to go before it does.
class ConvoyArrowsWorldTest : public GraphicalMapWorldFixture
{
protected:
    void SetUp() override
    {
        GraphicalMapWorldFixture::SetUp();
        if (HasFatalFailure())
            return;
        std::vector<CCountry*> real;
        for (CCountry* country : Countries())
            if (country->Exists())
                real.push_back(country);
        // Two countries are needed because a lend-lease convoy is owned by one and concerns the
        // other.
        ASSERT_GE(real.size(), 2u);
        m_Player = real[0];
        m_Receiver = real[1];
        for (const CProvinceTemplate* place : m_Map->GetProvinceTemplates())
        {
            // Skips empty slots, ids that are not positive and templates without a province in the
            // game state, so the ids kept below can be used with both the templates and the state.
            if (place == nullptr || place->GetId() <= 0 || State().GetProvince(place->GetId()) == nullptr)
                continue;
            if (place->IsSea() && m_Sea == 0)
                m_Sea = place->GetId();
            // A position of exactly (0, 0) is taken as no port; one coordinate other than zero is
            // enough to accept it.
            const CMapPoint port = place->GetSpecialBuildingPosition();
            if (place->IsLand() && m_Port == 0 && (port.GetX() != 0.0f || port.GetY() != 0.0f))
                m_Port = place->GetId();
            // The zero test comes first, so Place is not called with id 0 while nothing has been
            // chosen. On equal x the earlier province stays.
            if (m_West == 0 || place->GetUnitX() < Place(m_West).GetUnitX())
                m_West = place->GetId();
            if (m_East == 0 || place->GetUnitX() > Place(m_East).GetUnitX())
                m_East = place->GetId();
        }
        // The tests index provinces by these ids without checking them again, so a world lacking
        // either kind stops here.
        ASSERT_NE(m_Sea, 0);
        ASSERT_NE(m_Port, 0);
    }

    void TearDown() override
    {
        // The arrows were constructed with a raw pointer to the graphical map, so they are
        // released before the base fixture is torn down.
        m_Arrows.reset();
        GraphicalMapWorldFixture::TearDown();
    }

    // Dereferences without a check, so the id must belong to a known province.
    const CProvinceTemplate& Place(int id) const { return *m_Map->GetProvinceTemplate(id); }

    // The convoy block as a save holds it, read into a new convoy of the owner.
    static std::unique_ptr<CConvoy> Read(const CCountry& owner, const std::string& members)
    {
        const std::string text = "convoy = { " + members + " }";
        CByteBuffer* buffer = new CByteBuffer(text.data(), text.size());
        CReader reader("convoy", new CTextLexer(new CMemoryStream(buffer, CStream::TYPE_TEXT, true), true));
        auto convoy = std::make_unique<CConvoy>(owner.GetTag());
        // The reader has to step onto the "convoy" member before its block can be read into the
        // object.
        reader.NextMember();
        reader.ReadBlock(*convoy);
        return convoy;
    }

    // Writes the start and path members of a convoy block: {5, 9} gives "start = 5 path = { 5 9
    // }", and an empty list gives "start = 0 path = { }".
    static std::string Path(const std::vector<int>& ids)
    {
        std::string text = "start = " + std::to_string(ids.empty() ? 0 : ids.front()) + " path = {";
        for (const int id : ids)
            text += " " + std::to_string(id);
        return text + " }";
    }

    // The extra members follow the path in the same block. The country takes over the convoy, so
    // the returned reference must not be used after that convoy is removed.
    CConvoy& Add(CCountry& owner, const std::vector<int>& ids, const std::string& more = "")
    {
        return owner.AddConvoy(Read(owner, Path(ids) + " " + more));
    }

    static void RemoveConvoys(CCountry& country)
    {
        // Takes the front element anew each round, because a removal changes the list and would
        // invalidate an iterator over it.
        while (!country.GetConvoys().empty())
            country.RemoveConvoy(*country.GetConvoys().front());
    }

    // Creates the graphical map first, since the arrows are built on its pointer. Convoys should
    // be added before Place is called, not necessarily before this.
    CConvoyArrows& MakeArrows()
    {
        MakeGraphicalMap();
        m_Arrows = std::make_unique<CConvoyArrows>(m_GraphicalMap.get());
        return *m_Arrows;
    }

    CCountry* m_Player = nullptr;
    CCountry* m_Receiver = nullptr;
    // Zero means not found yet for all four ids, which works because SetUp accepts positive ids
    // only.
    int m_Sea = 0;
    int m_Port = 0;
    int m_West = 0;
    int m_East = 0;
    std::unique_ptr<CConvoyArrows> m_Arrows;
};

// Map y is held in the point's z, and the point's own y is the height, which is not compared. The
// comparison is exact, so expected values must be computed to the same float.
bool SamePlace(const SVector3& point, float x, float y)
{
    return point.x == x && point.z == y;
}
} // namespace

TEST_P(ConvoyArrowsWorldTest, DrawnConvoysTheirDepthsAndArrowTypes)
{
    RemoveConvoys(*m_Player);
    RemoveConvoys(*m_Receiver);
    const std::vector<int> route = {m_Port, m_Sea};
    Add(*m_Player, route, "ship = { 1 1 0 0 0 0 0 }");
    Add(*m_Player, route, "trade = yes ship = { 0 1 0 0 0 0 0 }");
    Add(*m_Player, route, "ship = { 0 0 0 1 1 1 1 }");
    const std::string lendLease =
        "lend_lease = yes lendlease_targets = \"" + std::string(m_Player->GetTag().GetLetters()) + "\"";
    Add(*m_Receiver, route, lendLease + " ship = { 1 0 0 0 0 0 0 }");
    // A second lend-lease convoy of the same receiver, there to show that it is left out of the
    // drawn list.
    Add(*m_Receiver, route, lendLease);
    // Links the receiver to the player's lend-lease. The default amount is enough for the
    // receiver's convoy to be found.
    m_Player->GetLendLeaseGiven().push_back({m_Receiver->GetTag(), CFixedPoint()});

    const std::vector<const CConvoy*> drawn = CConvoyArrows::FindDrawnConvoys(*m_Player);
    ASSERT_EQ(drawn.size(), 4u) << "three own convoys and the first lend-lease convoy of the receiver";
    // Own convoys come first and the lend-lease convoy last, an order the table of types and
    // heights below relies on.
    EXPECT_EQ(drawn[3], m_Receiver->GetConvoys()[0].get());

    CConvoyArrows& arrows = MakeArrows();
    arrows.Place(*m_Player);
    // Listed in drawing order. Each convoy lies 0.10 higher than the one before it, from -0.52 to
    // -0.22, although all four share one route.
    const struct
    {
        const char* m_Type;
        float m_Height;
    } expected[] = {
        {CConvoyArrows::SUPPLY_ARROW, -0.52f},
        {CConvoyArrows::RESOURCE_ARROW, -0.42f},
        {CConvoyArrows::RESOURCE_ARROW, -0.32f},
        {CConvoyArrows::LEND_LEASE_ARROW, -0.22f},
    };
    ASSERT_EQ(arrows.GetArrows().size(), std::size(expected));
    EXPECT_EQ(arrows.GetPlacedConvoyCount(), 4);
    for (std::size_t i = 0; i < std::size(expected); ++i)
    {
        const SConvoyArrow& arrow = arrows.GetArrows()[i];
        EXPECT_EQ(arrow.m_Type, expected[i].m_Type) << i;
        // Fatal, since the following lines read through the pointer.
        ASSERT_NE(arrow.m_pArrow, nullptr) << i;
        // Row 3 of the matrix holds the translation and column 1 is the height. The tolerance
        // absorbs float rounding from the stacked offsets.
        EXPECT_NEAR(arrow.m_pArrow->GetLocalMatrix().m[3][1], expected[i].m_Height, 1e-5f) << i;
        EXPECT_EQ(arrow.m_pArrow->GetProgress(), 1.0f);
        EXPECT_TRUE(arrow.m_pArrow->IsVisible());
        // An arrow is registered under the province its route starts from, not under the one it
        // leads to.
        EXPECT_EQ(m_GraphicalMap->FindMapObjectProvince(arrow.m_pArrow), m_Port);
    }
    // The supply convoy's route runs three map units aside.
    EXPECT_TRUE(SamePlace(arrows.GetArrows()[0].m_Piece.m_Points[1], arrows.GetArrows()[1].m_Piece.m_Points[1].x + 3,
                          arrows.GetArrows()[1].m_Piece.m_Points[1].z + 3));
    const CGraphicalProvince* entry = m_GraphicalMap->FindEntry(m_Port);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_MapObjectCount, 4);
    const CUnitArrow* first = arrows.GetArrows()[0].m_pArrow;
    // The group's objects are keyed by creation sequence, so the lookup uses that number and not
    // the pointer.
    EXPECT_EQ(m_GraphicalMap->GetGroup(CGraphicalMap::ARROW_GROUP).GetObjects().count(first->GetCreationSequence()),
              1u);

    arrows.Clear();
    EXPECT_TRUE(arrows.GetArrows().empty());
    // The entry pointer fetched before clearing is read again, so this shows the count of the same
    // province going from 4 back to 0.
    EXPECT_EQ(entry->m_MapObjectCount, 0);
    EXPECT_TRUE(m_GraphicalMap->GetGroup(CGraphicalMap::ARROW_GROUP).GetObjects().empty());
    EXPECT_TRUE(arrows.IsPlacementDue(0, false)) << "cleared: placed again when asked";
}

TEST_P(ConvoyArrowsWorldTest, RoutePiecesAtPortsAcrossTheSeamAndForAnEmptyPath)
{
    const CProvinceTemplate& port = Place(m_Port);
    const CProvinceTemplate& sea = Place(m_Sea);
    // The port position is cut to whole map units before comparing, so 812.7 is expected as 812.
    const float portX = static_cast<float>(static_cast<int>(port.GetSpecialBuildingPosition().GetX()));
    const float portY = static_cast<float>(static_cast<int>(port.GetSpecialBuildingPosition().GetY()));
    RemoveConvoys(*m_Player);

    // Land to sea leaves from the port; sea to land arrives at it.
    const CConvoy& out = Add(*m_Player, {m_Port, m_Sea});
    std::vector<SConvoyRoutePiece> pieces = CConvoyArrows::TraceRoute(out, *m_Map);
    ASSERT_EQ(pieces.size(), 1u);
    // Two provinces give three points. The first two are the provinces' own positions; the third
    // is not compared here.
    ASSERT_EQ(pieces[0].m_Points.size(), 3u);
    EXPECT_TRUE(SamePlace(pieces[0].m_Points[0], portX, portY));
    EXPECT_TRUE(SamePlace(pieces[0].m_Points[1], static_cast<float>(sea.GetUnitX()), static_cast<float>(sea.GetUnitY())));
    EXPECT_EQ(pieces[0].m_Province, m_Port);
    const CConvoy& back = Add(*m_Player, {m_Sea, m_Port});
    pieces = CConvoyArrows::TraceRoute(back, *m_Map);
    ASSERT_EQ(pieces.size(), 1u);
    ASSERT_EQ(pieces[0].m_Points.size(), 3u);
    EXPECT_TRUE(SamePlace(pieces[0].m_Points[1], portX, portY));
    // Shows that a route starting at sea begins at the sea height.
    EXPECT_EQ(pieces[0].m_Points[0].y, CPathArrow::SEA_HEIGHT);

    // Across the seam: the first piece leaves past the western edge, the
    // second comes in from the eastern one.
    const int width = m_Map->GetWidth();
    const CProvinceTemplate& west = Place(m_West);
    const CProvinceTemplate& east = Place(m_East);
    // The seam case needs two provinces more than half a map width apart, so that the way across
    // the edge is the shorter one.
    ASSERT_GT(east.GetUnitX() - west.GetUnitX(), width / 2);
    pieces = CConvoyArrows::TraceRoute(Add(*m_Player, {m_West, m_East}), *m_Map);
    ASSERT_EQ(pieces.size(), 2u);
    ASSERT_EQ(pieces[0].m_Points.size(), 3u);
    EXPECT_TRUE(SamePlace(pieces[0].m_Points[0], static_cast<float>(west.GetUnitX()), static_cast<float>(west.GetUnitY())));
    // The eastern province is shifted one map width to the west. With width 1000 and east at 990,
    // the expected x is -10, just past the western edge.
    EXPECT_TRUE(SamePlace(pieces[0].m_Points[1], static_cast<float>(east.GetUnitX() - width),
                          static_cast<float>(east.GetUnitY())));
    EXPECT_EQ(pieces[1].m_Points.size(), 3u);
    // In the second piece the eastern province keeps its true x, so the two pieces together show
    // the leg at both edges.
    EXPECT_TRUE(SamePlace(pieces[1].m_Points[1], static_cast<float>(east.GetUnitX()), static_cast<float>(east.GetUnitY())));

    // A convoy without a path draws nothing, and once placed it is not
    // placed again in the next frame.
    RemoveConvoys(*m_Player);
    // A single province gives no leg to draw.
    Add(*m_Player, {m_Port});
    CConvoyArrows& arrows = MakeArrows();
    arrows.Place(*m_Player);
    EXPECT_TRUE(arrows.GetArrows().empty());
    // The convoy is counted although it made no arrow. With that count, asking again with 1 convoy
    // is not due, while asking with 2 is.
    EXPECT_EQ(arrows.GetPlacedConvoyCount(), 1);
    EXPECT_FALSE(arrows.IsPlacementDue(1, false));
    EXPECT_TRUE(arrows.IsPlacementDue(2, false)) << "a new convoy";
    EXPECT_TRUE(arrows.IsPlacementDue(0, true)) << "the convoys changed";
}

// The frame places the routes in the supply and naval modes when more
// convoys are due than it drew last or when the convoys changed; a convoy
// without a path is placed once, not in every frame; other modes clear.
TEST_P(ConvoyArrowsWorldTest, TheFramePlacesTheRoutesOnlyWhenDue)
{
    RemoveConvoys(*m_Player);
    Add(*m_Player, {m_Port});
    // The shell draws for the local country, so the tag has to be set before the first update. It
    // is reset at the end because it lives in the shared game state.
    State().SetLocalTag(m_Player->GetTag());
    CInGameIdler shell;
    shell.SetMapMode(MAPMODE_SUPPLY);
    const CConvoyArrows& arrows = shell.GetConvoyArrows();
    shell.UpdateConvoyArrows();
    EXPECT_EQ(arrows.GetPlacementCount(), 1);
    EXPECT_FALSE(m_Player->HaveConvoysChanged()) << "the frame took the change";
    EXPECT_TRUE(arrows.GetArrows().empty());
    shell.UpdateConvoyArrows();
    shell.UpdateConvoyArrows();
    EXPECT_EQ(arrows.GetPlacementCount(), 1) << "the empty path is placed once";

    // The second convoy raises the number due from 1 to 2, which brings the second placement and
    // its first visible arrow.
    Add(*m_Player, {m_Port, m_Sea});
    shell.UpdateConvoyArrows();
    EXPECT_EQ(arrows.GetPlacementCount(), 2);
    EXPECT_EQ(arrows.GetArrows().size(), 1u);
    shell.SetMapMode(MAPMODE_NAVAL);
    shell.UpdateConvoyArrows();
    // Going from supply to naval mode keeps the arrows already placed.
    EXPECT_EQ(arrows.GetPlacementCount(), 2);
    // This counts both convoys, including the one without a leg, while the arrow list holds one
    // entry.
    EXPECT_EQ(shell.CountConvoyArrows(), 2);

    shell.SetMapMode(MAPMODE_POLITICAL);
    shell.UpdateConvoyArrows();
    EXPECT_TRUE(arrows.GetArrows().empty());
    // Leaving the convoy modes also drops the placed state, so coming back places the routes again
    // even though no convoy changed.
    EXPECT_FALSE(arrows.IsPlaced());
    shell.SetMapMode(MAPMODE_SUPPLY);
    shell.UpdateConvoyArrows();
    EXPECT_EQ(arrows.GetPlacementCount(), 3) << "back in the mode";
    State().SetLocalTag(CCountryTag());
}

TEST_P(ConvoyArrowsWorldTest, PathArrowPointsOvershootsAndUnknownProvinces)
{
    const auto at = [this](int id) {
        return CPathArrow::PointAt(*m_Map, Place(id).GetUnitX(), Place(id).GetUnitY());
    };
    // The expected tip lies beyond the last province, moved on along each axis by an overshoot
    // computed from the province before it.
    const auto past = [this](int last, int before) {
        const CProvinceTemplate& to = Place(last);
        const CProvinceTemplate& from = Place(before);
        return CPathArrow::PointAt(*m_Map, to.GetUnitX() + CPathArrow::Overshoot(to.GetUnitX(), from.GetUnitX()),
                                   to.GetUnitY() + CPathArrow::Overshoot(to.GetUnitY(), from.GetUnitY()));
    };
    const int a = m_West;
    const int b = m_Sea;
    const int c = m_East;
    // The first point is always doubled, and with two or more known provinces a point past the end
    // is added: two provinces give 4 points, three give 5. A single province has no direction to
    // overshoot in, so its point appears three times.
    const struct
    {
        const char* m_Name;
        std::vector<int> m_Path;
        std::vector<SVector3> m_Points;
    } cases[] = {
        {"one province", {a}, {at(a), at(a), at(a)}},
        {"two", {a, b}, {at(a), at(a), at(b), past(b, a)}},
        {"three", {a, b, c}, {at(a), at(a), at(b), at(c), past(c, b)}},
        {"unknown provinces passed over", {-4, a, 0, 1 << 20, b}, {at(a), at(a), at(b), past(b, a)}},
        {"empty", {}, {}},
        {"nothing known", {-1, 1 << 20}, {}},
    };
    // The loop variable hides the province id c from here to the end of the loop.
    for (const auto& c : cases)
    {
        const std::vector<SVector3> points = CPathArrow::MakePoints(c.m_Path, *m_Map);
        ASSERT_EQ(points.size(), c.m_Points.size()) << c.m_Name;
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            // Exact comparison works because the expected points come from the same PointAt call
            // on the same coordinates.
            EXPECT_EQ(points[i].x, c.m_Points[i].x) << c.m_Name << " " << i;
            EXPECT_EQ(points[i].y, c.m_Points[i].y) << c.m_Name << " " << i;
            EXPECT_EQ(points[i].z, c.m_Points[i].z) << c.m_Name << " " << i;
        }
    }
    EXPECT_EQ(CPathArrow::Overshoot(-7, 0), -1) << "cut towards zero";

    MakeGraphicalMap();
    // An empty path makes no arrow and returns null, so callers have to check the result.
    EXPECT_EQ(CPathArrow::Build({}, CConvoyArrows::RESOURCE_ARROW, CGraphicalMap::AXIS_ARROW_GROUP, *m_GraphicalMap),
              nullptr);
    CUnitArrow* arrow =
        CPathArrow::Build({0, b, a}, CConvoyArrows::RESOURCE_ARROW, CGraphicalMap::AXIS_ARROW_GROUP, *m_GraphicalMap);
    ASSERT_NE(arrow, nullptr);
    // Id 0 is passed over, so the arrow is registered under b, the first known province of the
    // path.
    EXPECT_EQ(m_GraphicalMap->FindMapObjectProvince(arrow), b);
    // The x translation is the negated map x of that first province.
    EXPECT_EQ(arrow->GetLocalMatrix().m[3][0], -static_cast<float>(Place(b).GetUnitX()));
    EXPECT_NEAR(arrow->GetLocalMatrix().m[3][1], -CPathArrow::BASE_DEPTH, 1e-6f);
    EXPECT_EQ(m_GraphicalMap->FindEntry(b)->m_MapObjectCount, 1);
    // Removal takes the creation sequence and the group along with the pointer. The group must be
    // the one the arrow was built into.
    CPathArrow::Remove(*m_GraphicalMap, arrow, arrow->GetCreationSequence(), CGraphicalMap::AXIS_ARROW_GROUP);
    EXPECT_EQ(m_GraphicalMap->FindEntry(b)->m_MapObjectCount, 0);
    EXPECT_TRUE(m_GraphicalMap->GetGroup(CGraphicalMap::AXIS_ARROW_GROUP).GetObjects().empty());
}

// The world's interface defines every arrow type the routes are drawn with.
TEST_P(ConvoyArrowsWorldTest, TheRoutesArrowTypesAreArrowTypesOfTheWorld)
{
    MakeGraphicalMap();
    for (const char* name :
         {CConvoyArrows::SUPPLY_ARROW, CConvoyArrows::RESOURCE_ARROW, CConvoyArrows::LEND_LEASE_ARROW})
        EXPECT_NE(dynamic_cast<CArrowType*>(m_Graphics->GetTypes().Find3dType(name)), nullptr) << name;
}

INSTANTIATE_TEST_SUITE_P(Tiny, ConvoyArrowsWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
