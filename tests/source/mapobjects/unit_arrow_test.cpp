// Unit movement arrows over a hand-made map of land (west) and sea (east):
// the ribbon along the curve, thinning, the fading head, the heights with
// their sample kept inside the map, and the second draw across the seam,
// made only where it can be seen.

#include "graphics/arrow_type.h"
#include "graphics/camera.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "mapobjects/orv_graphics.h"
#include "mapobjects/unit_arrow.h"
#include "source/map/map_core_fixture.h"
#include "valkenrathlib/graphics/picture_fixture.h"

#include <cmath>

namespace
{
constexpr int MAP_WIDTH = 40;
constexpr int MAP_HEIGHT = 20;

// Province 1 (land) west of x = 20, province 2 (sea) east of it.
SHandMap HalfSeaMap()
{
    std::vector<std::string> rows(MAP_HEIGHT, std::string(MAP_WIDTH / 2, '1') + std::string(MAP_WIDTH / 2, '2'));
    SHandMap map = SHandMap::FromRows(rows, 3);
    map.m_Sea = {2};
    return map;
}

// Spaces the points evenly along x at a fixed z. A count of 0 gives an empty path, which the test
// for short paths relies on.
std::vector<SVector3> Line(float x0, float step, int count, float z)
{
    std::vector<SVector3> points;
    for (int i = 0; i < count; ++i)
        points.push_back({x0 + step * static_cast<float>(i), 0.0f, z});
    return points;
}

// Tests of pure geometry build arrows with neither a type nor graphics. Only tests that draw call
// MakeGraphicsWithArrowType, so m_Graphics and m_Recording stay null in the others.
class UnitArrowTest : public MapCoreTest
{
protected:
    void SetUp() override
    {
        MapCoreTest::SetUp();
        WriteMap(HalfSeaMap());
        m_LoadedMap = &Load();
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a map
        // of the wrong width.
        ASSERT_EQ(m_LoadedMap->GetWidth(), MAP_WIDTH);
    }

    void TearDown() override
    {
        // As a member, the graphics object would otherwise outlive the base fixture's TearDown,
        // because members are destroyed only with the fixture itself.
        m_Graphics.reset();
        MapCoreTest::TearDown();
    }

    // Takes m_Graphics as it is at the time of the call, so a test that draws must make the
    // graphics before its arrow.
    CUnitArrow MakeArrow(const std::vector<SVector3>& path, bool onLand = true, CArrowType* type = nullptr)
    {
        return CUnitArrow(type, m_Graphics.get(), nullptr, m_LoadedMap, path, onLand);
    }

    // The game graphics object on a recording device, with "moveArrow".
    CArrowType* MakeGraphicsWithArrowType(const std::string& effectLine)
    {
        // Both files must be on disk before ReadFile and LoadAllTypes below go looking for them.
        WriteReal(m_Base / "gfx/FX/arrow.fx",
                  graphics_test::TestEffect({"tec0"}, "uniform mat4 WorldViewProjectionMatrix;\n"
                                                      "uniform float CurrentProgress;\nuniform sampler2D tex0;\n"));
        WriteReal(m_Base / "interface/arrows.gfx",
                  "objectTypes = { arrowType = { name = \"moveArrow\" " + effectLine + " } }\n");
        m_Settings = std::make_unique<CGraphicsSettings>(640, 480);
        // The unique_ptr passes ownership of the device to the caller, while m_Recording only
        // observes it and must not be used once the graphics object is gone.
        m_Graphics = std::make_unique<COrvGraphics>(nullptr, *m_Settings, [this](const SPresentParameters& p, int) {
            m_Recording = new CRecordingDevice(p);
            return std::unique_ptr<CDevice>(m_Recording);
        });
        // EXPECT is used because googletest's ASSERT macros need a function returning void, and
        // this one returns the type.
        EXPECT_TRUE(m_Graphics->GetTypes().ReadFile("interface/arrows.gfx"));
        m_Graphics->GetTypes().LoadAllTypes();
        // The last argument packs the 640 by 480 window into one integer, the width in the low 16
        // bits and the height above them.
        CCamera* camera = m_Graphics->CreateCamera({20, 60, -20}, {20, 0, 10}, {0, 1, 0}, 0.785398f, 4.0f / 3.0f, 1.0f,
                                                   500.0f, 0, 640 | (480 << 16));
        m_Graphics->SetCurrentCamera(camera);
        // Gives null when the name is missing or belongs to another kind of type, so callers
        // assert the result before using it.
        return dynamic_cast<CArrowType*>(m_Graphics->GetTypes().Find3dType("moveArrow"));
    }

    CMap* m_LoadedMap = nullptr;
    std::unique_ptr<CGraphicsSettings> m_Settings;
    std::unique_ptr<COrvGraphics> m_Graphics;
    CRecordingDevice* m_Recording = nullptr;
};

TEST_F(UnitArrowTest, FourPointsDrawOnlyTheCurveBetweenTheInnerTwo)
{
    // The points lie at x = 0, 4, 8 and 12, so the drawn curve runs from 4 towards 8. The outer
    // two points get no ribbon of their own.
    const CUnitArrow arrow = MakeArrow(Line(0.0f, 4.0f, 4, 5.0f));
    const auto& v = arrow.GetVertices();
    // One drawn segment has 20 samples with a left and a right vertex each, which makes 40.
    ASSERT_EQ(arrow.GetIndices().size(), 40u);
    ASSERT_EQ(v.size(), 40u) << "no sample shares a vertex";
    for (std::size_t k = 0; k < v.size(); ++k)
    {
        // The integer division k / 2 gives both vertices of a sample the same x. For k = 5 that is
        // sample 2, at 4 + 8 / 20 = 4.4; the last pair stands at 7.8, short of the inner point at
        // 8.
        const float curveX = 4.0f + 4.0f * static_cast<float>(k / 2) / 20.0f;
        EXPECT_NEAR(v[k].x, curveX, 1e-4f) << k;
        EXPECT_NEAR(v[k].z, k % 2 == 0 ? 7.0f : 3.0f, 1e-5f) << "two units to each side, left first";
        EXPECT_NEAR(v[k].u0, 0.05f * static_cast<float>(k / 2), 1e-6f) << k;
        EXPECT_EQ(v[k].v1, k % 2 == 0 ? 0.0f : 0.5f);
    }
    EXPECT_EQ(v.front().u0, 0.0f);
    EXPECT_NEAR(v.back().u0, 0.95f, 1e-6f);
}

TEST_F(UnitArrowTest, PathsOfThreePointsOrFewerHaveNoRibbon)
{
    for (int count = 0; count <= 3; ++count)
    {
        const CUnitArrow arrow = MakeArrow(Line(2.0f, 3.0f, count, 5.0f));
        EXPECT_FALSE(arrow.HasMesh()) << count;
        EXPECT_TRUE(arrow.GetVertices().empty()) << count;
    }
}

TEST_F(UnitArrowTest, NearDuplicatePointsAreDroppedUnlessFirstOrLast)
{
    // The second point survives beside the first, while the fourth falls to the one after it, so a
    // point is measured against its successor. The last pair differs by 0.05 on x and 0.09 on z,
    // about 0.103 in a straight line. A limit of 0.1 on that length would keep the point, so the
    // axes have to be compared separately.
    const std::vector<SVector3> path = {
        {0.0f, 0.0f, 0.0f}, {0.05f, 0.0f, 0.05f}, {5.0f, 0.0f, 0.0f}, {8.0f, 0.0f, 2.0f}, {8.05f, 0.0f, 2.09f}};
    const std::vector<SVector3> thinned = CUnitArrow::ThinPath(path);
    ASSERT_EQ(thinned.size(), 4u);
    EXPECT_EQ(thinned[0].x, 0.0f) << "the first stays although the next is close";
    EXPECT_EQ(thinned[1].x, 0.05f);
    EXPECT_EQ(thinned[2].x, 5.0f);
    EXPECT_EQ(thinned[3].x, 8.05f) << "(8, 0, 2) lay within 0.1 of the last";
    EXPECT_EQ(CUnitArrow::ThinPath({{1, 0, 1}, {1.2f, 0, 1}}).size(), 2u) << "0.2 apart on x";
}

TEST_F(UnitArrowTest, OnlyTheHeadWithinFourUnitsOfTheLastDrawnPointBrightens)
{
    // Ten points: s = 8, so the samples past t = 40 may fade.
    const std::vector<SVector3> path = Line(0.5f, 2.0f, 10, 10.0f);
    const CUnitArrow arrow = MakeArrow(path);
    // The curve ends at the last point but one, here x = 16.5, so the glow is centred there and
    // not on the path's end at 18.5.
    const SVector3 head = path[8];
    const auto& v = arrow.GetVertices();
    // Ten points give seven drawn segments, as the first and last intervals are left out.
    ASSERT_EQ(v.size(), 2u * 20u * 7u);
    float brightest = 0.0f;
    for (std::size_t k = 0; k + 1 < v.size(); k += 2)
    {
        const float x = (v[k].x + v[k + 1].x) / 2.0f;
        const float distance = std::fabs(x - head.x);
        // At a distance of 2 the value is 0.5 + 0.5 * 0.5 = 0.75. At 4 both branches give 0.5, so
        // the fade starts without a jump.
        const float want = distance <= 4.0f ? 0.5f + 0.5f * std::clamp(1.0f - distance * 0.25f, 0.0f, 1.0f) : 0.5f;
        EXPECT_NEAR(v[k].u1, want, 1e-4f) << k;
        EXPECT_EQ(v[k].u1, v[k + 1].u1);
        brightest = std::max(brightest, v[k].u1);
    }
    EXPECT_NEAR(brightest, 0.5f + 0.5f * (1.0f - 0.1f * 0.25f), 1e-4f) << "the last sample lies 0.1 short of P[s]";
}

TEST_F(UnitArrowTest, HeightsFollowTheUnitAndTheSurfaceUnderEachVertex)
{
    // The four cases cross the kind of unit with the surface below. The drawn parts span x = 5 to
    // 8 and 27 to 30, both well away from the coast at 20, so a single height holds for a whole
    // ribbon.
    const struct { bool onLand; float x0; float want; } cases[] = {
        {true, 2.0f, 0.64f}, {true, 24.0f, 0.62f}, {false, 2.0f, 0.07f}, {false, 24.0f, 0.05f}};
    for (const auto& c : cases)
    {
        const CUnitArrow arrow = MakeArrow(Line(c.x0, 3.0f, 4, 8.0f), c.onLand);
        ASSERT_FALSE(arrow.GetVertices().empty());
        for (const CUnitArrow::SVertex& vertex : arrow.GetVertices())
            EXPECT_FLOAT_EQ(vertex.y, c.want) << c.onLand << " " << c.x0;
    }
}

TEST_F(UnitArrowTest, SamplesBeyondTheMapsEastAndSouthEdgesStayOnTheTable)
{
    // The ribbon reaches x + 1 >= 40 and z + 0.5 >= 20: the last column and
    // row (sea) give the height.
    const CUnitArrow arrow = MakeArrow({{30, 0, 16}, {34, 0, 17}, {38.5f, 0, 18.2f}, {39.9f, 0, 19.9f}}, true);
    // Without this check an empty ribbon would pass, as the loop would compare nothing. The
    // expected height is that of a land unit over sea in the previous test.
    ASSERT_FALSE(arrow.GetVertices().empty());
    for (const CUnitArrow::SVertex& vertex : arrow.GetVertices())
        EXPECT_FLOAT_EQ(vertex.y, 0.62f);
}

TEST_F(UnitArrowTest, TheSecondCopyLiesOneMapWidthWestOrEast)
{
    // A positive x sends the copy west, while zero and negative values send it east. Zero is
    // listed because it is the boundary between the two.
    const struct { float x; float want; } cases[] = {{5.0f, 5.0f - 40.0f}, {0.0f, 40.0f}, {-3.0f, 37.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(CUnitArrow::GetSeamCopyWorld(MatrixTranslation(c.x, 1, 2), 40.0f).m[3][0], c.want) << c.x;
}

TEST_F(UnitArrowTest, EachCopyInViewDrawsOnceThroughTheEffect)
{
    CArrowType* type = MakeGraphicsWithArrowType("effect = \"gfx/FX/arrow.fx\"");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->GetArrowEffect(), nullptr);
    // Straight down on the map's middle: x from about -2 to 42 is in view.
    CCamera* camera = m_Graphics->CreateCamera({20, 40, 8}, {20, 0, 8.01f}, {0, 0, 1}, 0.785398f, 4.0f / 3.0f, 1.0f,
                                               500.0f, 0, 640 | (480 << 16));
    camera->Get3dCamera().UpdateClipPlanes();
    m_Graphics->SetCurrentCamera(camera);
    // The sign of the shift picks the side of the second copy, as in GetSeamCopyWorld. Six points
    // from -8 in steps of 4 draw from -4 to 8; shifted by -0.5 they lie at -4.5 to 7.5, and the
    // copy at 35.5 to 47.5 is still partly in view.
    const struct { float x0; float step; float shift; std::size_t draws; } cases[] = {
        {8.0f, 3.0f, 0.5f, 1u},    // 11.5 to 20.5; the copy 40 west is out of view
        {-8.0f, 4.0f, -0.5f, 2u},  // -4.5 to 7.5 and its copy 40 east, across the seam
        {200.0f, 3.0f, 0.5f, 0u},  // neither
    };
    for (const auto& c : cases)
    {
        CUnitArrow arrow = MakeArrow(Line(c.x0, c.step, 6, 8.0f), true, type);
        ASSERT_TRUE(arrow.HasMesh());
        // Each case counts its own draws, so the records of the case before must go first.
        m_Recording->ClearRecords();
        arrow.SetProgress(0.25f);
        arrow.Render(*m_Graphics, *m_Graphics->GetDevice(), MatrixTranslation(c.shift, 0, 0), 0.0f, 0, nullptr);
        // The first count looks for the expected kind of draw; the second, over every record
        // starting with DRAW, shows that no other kind was added.
        EXPECT_EQ(m_Recording->GetRecordsStartingWith("DRAW indexed 5").size(), c.draws) << c.x0;
        EXPECT_EQ(m_Recording->GetRecordsStartingWith("DRAW").size(), c.draws) << c.x0;
    }
    // The type has a working effect here, so the absence of draws comes from the path of three
    // points, which has no mesh.
    CUnitArrow shortArrow = MakeArrow(Line(2.0f, 3.0f, 3, 8.0f), true, type);
    m_Recording->ClearRecords();
    shortArrow.RenderAtIdentity(*m_Graphics);
    EXPECT_TRUE(m_Recording->GetRecordsStartingWith("DRAW").empty());
}

TEST_F(UnitArrowTest, ATypeWithoutAnEffectDrawsNothing)
{
    CArrowType* type = MakeGraphicsWithArrowType("");
    ASSERT_NE(type, nullptr);
    // Six points do give a ribbon, which leaves the missing effect as the reason that nothing is
    // drawn.
    CUnitArrow arrow = MakeArrow(Line(2.0f, 3.0f, 6, 8.0f), true, type);
    m_Recording->ClearRecords();
    arrow.RenderAtIdentity(*m_Graphics);
    EXPECT_TRUE(m_Recording->GetRecordsStartingWith("DRAW").empty());
}
} // namespace
