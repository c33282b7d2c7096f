/*
 * Checks the small value helpers of the map: Roman numerals, reading and writing of points,
 * float-to-int truncation, and picking the map position under a screen point. The picking tests
 * share one camera whose scale is 10 pixels per map unit, so expected positions can be worked out
 * by hand.
 */
#include "map/map_point.h"
#include "map/map_point_picking.h"
#include "map/roman_numerals.h"

#include "map_definitions_fixture.h"
#include "persistence/keywords.h"
#include "persistence/writer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace
{
// Adds nothing to the fixture; it just gives the tests that need readers and a log their own suite
// name.
class MapPointTest : public CMapDefinitionsTest
{
};

// A camera 10 above the map plane looking straight down, x to the right and
// z up the screen, over a 200 x 200 viewport showing 20 x 20 map units at
// the plane. Orthographic or perspective (90 degrees, seen from 10 above).
SMapCamera MakeTopDownCamera(bool perspective)
{
    SMapCamera camera;
    camera.m_ViewportWidth = 200.0f;
    camera.m_ViewportHeight = 200.0f;
    // Matrices are stored row by row for row vectors, with the translation in the last row. A
    // world point (x, y, z) becomes (x, z, 10 - y), so the plane y = 0 lies at depth 10.
    const float view[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 10, 1};
    const float orthographic[16] = {0.1f, 0, 0, 0, 0, 0.1f, 0, 0, 0, 0, 1.0f / 99.0f, 0, 0, 0, -1.0f / 99.0f, 1};
    // Depth range 1 to 100. The perspective matrix divides x and y by the depth, so at depth 10 a
    // point 10 units out lands on the screen edge, just as with the orthographic scale of 0.1.
    const float far = 100.0f / 99.0f;
    const float fov[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, far, 1, 0, 0, -far, 0};
    for (int i = 0; i < 16; ++i)
    {
        camera.m_View[i] = view[i];
        camera.m_Projection[i] = perspective ? fov[i] : orthographic[i];
    }
    return camera;
}
} // namespace

TEST(RomanNumerals, Values)
{
    // L is the largest sign, so 90 is 50 + 40, "LXL", and 100 is "LL". Zero and negative numbers
    // give an empty text, down to INT_MIN, which cannot be negated.
    const struct
    {
        int n;
        const char* text;
    } cases[] = {{0, ""},        {-3, ""},      {1, "I"},           {3, "III"},  {4, "IV"},    {5, "V"},
                 {8, "VIII"},    {9, "IX"},     {14, "XIV"},        {19, "XIX"}, {39, "XXXIX"}, {40, "XL"},
                 {49, "XLIX"},   {50, "L"},     {89, "LXXXIX"},     {90, "LXL"}, {99, "LXLIX"}, {100, "LL"},
                 {INT_MIN, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ToRomanNumerals(c.n), c.text) << c.n;
}

TEST_F(MapPointTest, ReadAndWrite)
{
    CMapPoint point;
    EXPECT_EQ(point, CMapPoint(0.0f, 0.0f));
    auto reader = Reader("x = 12.5 y = -3 z = 4");
    // The text is the bare content of a block, so the point reads it directly, without stepping to
    // a member first.
    point.Read(*reader);
    EXPECT_FLOAT_EQ(point.GetX(), 12.5f);
    EXPECT_FLOAT_EQ(point.GetY(), -3.0f);
    // The unknown key is a reader error, logged once for the block.
    EXPECT_EQ(LogLines(LOG_CATEGORY_VALKENRATH_ERROR).size(), 1u);

    const std::string text = script_test::WriteToMemory(CStream::TYPE_TEXT, [&](CWriter& writer) {
        writer.WriteObjectMember(TOKEN_city, point);
    });
    EXPECT_NE(text.find("x=12.500000"), std::string::npos) << text;
    EXPECT_NE(text.find("y=-3.000000"), std::string::npos) << text;

    CMapPoint again;
    auto back = Reader(text);
    // The written text has the point under its key, so the reader must step onto that member
    // before the block can be read.
    ASSERT_TRUE(back->NextMember());
    back->ReadBlock(again);
    EXPECT_EQ(again, point);

    const std::string binary = script_test::WriteToMemory(CStream::TYPE_BINARY, [&](CWriter& writer) {
        writer.WriteObjectMember(TOKEN_city, point);
    });
    CMapPoint fromBinary;
    auto binaryReader = script_test::MakeBinaryReader(binary);
    ASSERT_TRUE(binaryReader->NextMember());
    binaryReader->ReadBlock(fromBinary);
    EXPECT_EQ(fromBinary, point);
}

TEST(MapPointCoordinates, TruncationIsDefinedForEveryFloat)
{
    // Cuts towards zero, so -12.9 gives -12 and not -13. Values outside the int range go to the
    // nearest limit and NaN gives the second argument, -1 by default; a plain cast of these would
    // be undefined.
    EXPECT_EQ(TruncateCoordinate(12.9f), 12);
    EXPECT_EQ(TruncateCoordinate(-12.9f), -12);
    EXPECT_EQ(TruncateCoordinate(3.0e10f), INT_MAX);
    EXPECT_EQ(TruncateCoordinate(-3.0e10f), INT_MIN);
    EXPECT_EQ(TruncateCoordinate(INFINITY), INT_MAX);
    EXPECT_EQ(TruncateCoordinate(NAN), -1);
    EXPECT_EQ(TruncateCoordinate(NAN, 7), 7);
}

TEST(ScreenPicking, WorldPointUnderTheScreen)
{
    for (const bool perspective : {false, true})
    {
        const SMapCamera camera = MakeTopDownCamera(perspective);
        // The screen centre (100, 100) lies over the origin. 150 is 50 pixels to the right, so x =
        // 5; screen y runs downwards, so 50 gives z = +5 and 200 gives -10.
        const struct
        {
            int sx, sy;
            float x, z;
        } cases[] = {{100, 100, 0.0f, 0.0f}, {150, 100, 5.0f, 0.0f}, {100, 50, 0.0f, 5.0f}, {0, 200, -10.0f, -10.0f}};
        for (const auto& c : cases)
        {
            const SPickedPoint point = PickWorldPoint(&camera, c.sx, c.sy);
            EXPECT_NEAR(point.m_X, c.x, 1e-3) << perspective << " " << c.sx << "," << c.sy;
            EXPECT_EQ(point.m_Y, 0.0f);
            EXPECT_NEAR(point.m_Z, c.z, 1e-3) << perspective << " " << c.sx << "," << c.sy;
        }
    }
}

TEST(ScreenPicking, NoCameraAndDegenerateCameras)
{
    const SPickedPoint none = PickWorldPoint(nullptr, 10, 10);
    EXPECT_EQ(none.m_X, 0.0f);
    EXPECT_EQ(none.m_Z, 0.0f);
    // The offsets of 3 are not applied without a camera, or the result would be (3, 3).
    EXPECT_EQ(PickMapPixel(nullptr, 10, 10, 3.0f, 3.0f, 100, 100), CPoint<int>(0, 0));

    // Looking along the plane: the ray never meets it.
    SMapCamera level = MakeTopDownCamera(false);
    // No rotation, just a shift by 10 in height: the camera looks along z, 10 above the plane.
    const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -10, 0, 1};
    for (int i = 0; i < 16; ++i)
        level.m_View[i] = view[i];
    const SPickedPoint parallel = PickWorldPoint(&level, 150, 100);
    EXPECT_EQ(parallel.m_X, 0.0f);
    EXPECT_EQ(parallel.m_Z, 0.0f);

    // A projection of zeros has no inverse, so no ray can be formed. The screen point (150, 100)
    // would give x = 5 with a working camera, which sets the fallback 0 apart from a real hit.
    SMapCamera singular = MakeTopDownCamera(false);
    for (float& value : singular.m_Projection)
        value = 0.0f;
    EXPECT_EQ(PickWorldPoint(&singular, 150, 100).m_X, 0.0f);

    SMapCamera empty = MakeTopDownCamera(false);
    empty.m_ViewportWidth = 0.0f;
    EXPECT_EQ(PickWorldPoint(&empty, 150, 100).m_X, 0.0f);
}

TEST(ScreenPicking, MapPositionAndPixelWrap)
{
    const SMapCamera camera = MakeTopDownCamera(false);
    // The screen point (50, 50) lies over world (-5, 5).
    const SPickedPoint wrapped = PickMapPosition(&camera, 50, 50, 0.0f, 0.0f, 100, 40, true);
    // -5 plus the map width of 100.
    EXPECT_NEAR(wrapped.m_X, 95.0f, 1e-3);
    EXPECT_NEAR(wrapped.m_Z, 5.0f, 1e-3);
    const SPickedPoint plain = PickMapPosition(&camera, 50, 50, 0.0f, 0.0f, 100, 40, false);
    EXPECT_NEAR(plain.m_X, -5.0f, 1e-3);
    // Moved by the view's offsets; z clamped to the map's rows.
    const SPickedPoint offset = PickMapPosition(&camera, 50, 50, 120.0f, 50.0f, 100, 40, true);
    // -5 + 120 = 115 wraps to 15, while 5 + 50 = 55 stops at the last of the 40 rows.
    EXPECT_NEAR(offset.m_X, 15.0f, 1e-3);
    EXPECT_EQ(offset.m_Z, 39.0f);
    EXPECT_EQ(PickMapPosition(&camera, 50, 50, 0.0f, -20.0f, 100, 40, true).m_Z, 0.0f);

    // The sum is truncated before it wraps: -5.5 becomes -5, then 95. Rows wrap here instead of
    // stopping at the edge: 41.5 in the next check becomes 41, then 1. The halves keep rounding
    // errors away from whole numbers.
    EXPECT_EQ(PickMapPixel(&camera, 50, 50, -0.5f, 30.5f, 100, 40), CPoint<int>(95, 35));
    EXPECT_EQ(PickMapPixel(&camera, 50, 50, -0.5f, 36.5f, 100, 40), CPoint<int>(95, 1));
    // Still negative after one wrap: (0, 0).
    EXPECT_EQ(PickMapPixel(&camera, 50, 50, -300.0f, 0.0f, 100, 40), CPoint<int>(0, 0));
    // Truncates to INT_MIN, which is still negative after adding the width.
    EXPECT_EQ(PickMapPixel(&camera, 50, 50, -3.0e10f, 0.0f, 100, 40), CPoint<int>(0, 0));
}
