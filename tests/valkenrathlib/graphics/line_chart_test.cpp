/*
 * Checks line charts from their definition keys to the draw call, the shader constants and the
 * pointer hits. Reading a type loads its effect, and the type then makes the chart that holds the
 * points. The triangle corners lie in one buffer shared by the chart types and carry only point
 * indices and signs, so a chart's colours, heights and place reach the shader through uniforms.
 * Draw renders into the recording device, after which the tests read the captured draws and the
 * uniforms left in the effect.
 */
#include "picture_fixture.h"

#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/line_chart_type.h"

#include <gtest/gtest.h>

using namespace graphics_test;

namespace
{
class LineChartTest : public PictureTypesTest
{
protected:
    void SetUp() override
    {
        PictureTypesTest::SetUp();
        // The effect has to be on disk before ReadSprites, because reading a type already loads
        // it. The array has 41 entries for 40 segments, since neighbouring segments share a point.
        WriteBaseText("gfx/FX/linechart.fx",
                      TestEffect({"linechart"}, "uniform mat4 InverseView;\nuniform vec4 vColorHeight[41];\n"
                                                "uniform vec4 vScreenPosWidthHeight;\n"
                                                "uniform vec4 vHalfLineWidthScale;\nuniform float bIsOutline;\n"));
        // "lines" sets its keys away from the defaults, and "plain" gives only a name, so that the
        // defaults show.
        ReadSprites("LineChartType = { name = \"lines\" size = { x = 240 y = 120 } linewidth = 3 outline = yes"
                    " allwaystransparent = no }\n"
                    "LineChartType = { name = \"plain\" }\n");
        m_Lines = SpriteType<CLineChartType>("lines");
        ASSERT_NE(m_Lines, nullptr);
        // CreateObject hands over ownership, and the cast relies on this type making a CLineChart.
        m_Chart.reset(static_cast<CLineChart*>(m_Lines->CreateObject(*m_Graphics)));
        m_Chart->SetPosition({100, 50});
        // Copied after SetPosition, so that the matrix given to Render and used for hits holds the
        // move to 100, 50.
        m_Chart->SetWorldMatrix(m_Chart->GetLocalMatrix());
    }

    void TearDown() override
    {
        // The chart goes first, while the graphics object it was made from still exists.
        m_Chart.reset();
        PictureTypesTest::TearDown();
    }

    std::vector<SCapturedDraw> Draw()
    {
        // Drops draws captured earlier, so the result holds only those of this Render.
        TakeDraws();
        m_Chart->Render(*m_Graphics, *m_Recording, m_Chart->GetWorldMatrix(), 0.0f, 0, nullptr);
        return TakeDraws();
    }

    // Points of the colour (i, 0, 1) and the height i / 100.
    static CLineChart::TPoints Points(int count)
    {
        CLineChart::TPoints points;
        for (int i = 0; i < count; ++i)
            points.push_back({static_cast<float>(i), 0.0f, 1.0f, static_cast<float>(i) / 100.0f});
        return points;
    }

    // Reads a uniform as the last draw left it, so call it straight after Draw. The name must be
    // one declared in the effect written by SetUp.
    std::vector<float> Parameter(const char* name) const
    {
        return m_Graphics->GetEffectHandler().GetEffect(m_Lines->GetEffectId())->GetFloats(name);
    }

    CLineChartType* m_Lines = nullptr;
    std::unique_ptr<CLineChart> m_Chart;
};

TEST_F(LineChartTest, KeysAndDefaults)
{
    EXPECT_EQ(m_Lines->GetWidth(), 240);
    EXPECT_EQ(m_Lines->GetHeight(), 120);
    // The line width is kept halved: 3 becomes 1.5, and the default of 0.5 stands for a width of
    // 1.
    EXPECT_FLOAT_EQ(m_Lines->GetHalfLineWidth(), 1.5f);
    EXPECT_TRUE(m_Lines->IsOutline());
    EXPECT_FALSE(m_Lines->IsAlwaysTransparent());
    EXPECT_EQ(m_Chart->GetSize().m_Width, 240);
    auto* plain = SpriteType<CLineChartType>("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->GetHalfLineWidth(), 0.5f);
    EXPECT_TRUE(plain->IsAlwaysTransparent());
    EXPECT_FALSE(plain->IsOutline());
    EXPECT_EQ(plain->GetEffectFile(), "gfx\\FX\\linechart.fx");
    // Both load the one effect under "linechart".
    EXPECT_EQ(plain->GetEffectId(), m_Lines->GetEffectId());
    EXPECT_TRUE(ErrorLines().empty());
}

// Segment i: (i, 1, 1, 1), (i+1, -1, 1, 0), (i, 1, -1, 0), (i+1, -1, 1, 0), (i+1, -1, -1, 1), (i, 1, 1, 1).
TEST_F(LineChartTest, SharedBufferHoldsFortySegmentsOfSixCorners)
{
    const std::vector<CLineChartType::SCornerVertex> corners = CLineChartType::BuildSegmentCorners();
    ASSERT_EQ(corners.size(), 240u);
    // The rows for segment 7, found at corners 42 to 47: x is 7 at its start and 8 at its end.
    const std::int16_t expected[6][4] = {{7, 1, 1, 1}, {8, -1, 1, 0}, {7, 1, -1, 0},
                                         {8, -1, 1, 0}, {8, -1, -1, 1}, {7, 1, 1, 1}};
    for (int k = 0; k < 6; ++k)
    {
        const CLineChartType::SCornerVertex& corner = corners[static_cast<std::size_t>(6 * 7 + k)];
        EXPECT_EQ(corner.x, expected[k][0]) << k;
        EXPECT_EQ(corner.y, expected[k][1]) << k;
        EXPECT_EQ(corner.z, expected[k][2]) << k;
        EXPECT_EQ(corner.w, expected[k][3]) << k;
    }
    // The last corner returns to the start of segment 39, so it holds 39 and not 40.
    EXPECT_EQ(corners.back().x, 39);
    const CVertexBuffer* buffer = CLineChartType::GetSharedSegments().GetVertexBuffer();
    ASSERT_NE(buffer, nullptr);
    // The length is in bytes: 240 corners of four 16-bit values.
    ASSERT_EQ(buffer->GetLength(), 240 * 8);
    const auto* stored = reinterpret_cast<const CLineChartType::SCornerVertex*>(buffer->GetData().data());
    EXPECT_EQ(stored[6 * 7 + 4].w, 1);
    // The end of the last segment names point 40, the highest index in the buffer and the last
    // entry of the 41 in vColorHeight.
    EXPECT_EQ(stored[6 * 39 + 1].x, 40);
}

// Three values of one series: two segments, the colours and heights as the
// points, the chart's rectangle and the spacing width / 3.
TEST_F(LineChartTest, ThreePointSeriesDrawsTwoSegments)
{
    // Raw values are thousandths, so 50000 is 50. No maximum is set here, and the expected heights
    // 0, 0.5 and 1 follow from a default of 100.
    m_Chart->SetSeries({{{CFixedPoint::FromRaw(0), 1.0f, 0.0f, 0.0f},
                         {CFixedPoint::FromRaw(50000), 0.0f, 1.0f, 0.0f},
                         {CFixedPoint::FromRaw(100000), 0.0f, 0.0f, 1.0f}}});
    const std::vector<SCapturedDraw> draws = Draw();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].m_Type, PT_TRIANGLELIST);
    EXPECT_EQ(draws[0].m_Start, 0);
    // Two segments of two triangles each, taken from the start of the shared buffer.
    EXPECT_EQ(draws[0].m_Primitives, 4);
    EXPECT_FALSE(draws[0].m_FromMemory);
    EXPECT_EQ(m_Recording->GetVertexDeclaration(), CLineChartType::GetSegmentDeclaration());
    // Four floats a point: red, green, blue, then the height.
    EXPECT_EQ(Parameter("vColorHeight"),
              (std::vector<float>{1, 0, 0, 0.0f, 0, 1, 0, 0.5f, 0, 0, 1, 1.0f}));
    EXPECT_EQ(Parameter("vScreenPosWidthHeight"), (std::vector<float>{100, 50, 240, 120}));
    // The second value is the spacing, 240 / 3 = 80: the width is divided by the number of points,
    // not by the number of gaps between them.
    EXPECT_EQ(Parameter("vHalfLineWidthScale"), (std::vector<float>{1.5f, 80, 240, 120}));
    EXPECT_EQ(Parameter("bIsOutline"), (std::vector<float>{1.0f}));
    const std::vector<float> clip = Parameter("InverseView");
    ASSERT_EQ(clip.size(), 16u);
    // The matrix takes pixels of a 1024 by 768 screen to clip space: x = 512 gives 512 * 2 / 1024
    // - 1 = 0. The y scale is negative because pixels count downwards, so y = 768 gives -1.
    EXPECT_FLOAT_EQ(clip[0], 2.0f / 1024.0f);
    EXPECT_FLOAT_EQ(clip[5], -2.0f / 768.0f);
    EXPECT_EQ(clip[10], 1.0f);
    EXPECT_EQ(clip[12], -1.0f);
    EXPECT_EQ(clip[13], 1.0f);
    EXPECT_EQ(clip[15], 1.0f);
}

// Fewer than two points draw nothing; the buffer's 40 segments carry at most
// 41 points, and a longer list shows its last 41.
TEST_F(LineChartTest, PointCountsDecideTheSegments)
{
    // Each segment has two triangles, so n points give 2 * (n - 1) up to 80.
    const struct
    {
        int points;
        int triangles;
    } cases[] = {{0, 0}, {1, 0}, {2, 2}, {41, 80}, {45, 80}};
    for (const auto& c : cases)
    {
        m_Chart->SetPoints(Points(c.points));
        const std::vector<SCapturedDraw> draws = Draw();
        if (c.triangles == 0)
        {
            EXPECT_TRUE(draws.empty()) << c.points;
            continue;
        }
        ASSERT_EQ(draws.size(), 1u) << c.points;
        EXPECT_EQ(draws[0].m_Primitives, c.triangles) << c.points;
        const std::vector<float> uploaded = Parameter("vColorHeight");
        // For 45 points 41 are kept: the first uploaded colour is 45 - 41 = 4, the last height is
        // 44 / 100, and the spacing is 240 / 41, from the kept count.
        const int kept = std::min(c.points, 41);
        ASSERT_EQ(uploaded.size(), static_cast<std::size_t>(4 * kept)) << c.points;
        EXPECT_EQ(uploaded[0], static_cast<float>(c.points - kept)) << c.points;
        EXPECT_EQ(uploaded.back(), static_cast<float>(c.points - 1) / 100.0f) << c.points;
        EXPECT_EQ(Parameter("vHalfLineWidthScale")[1], 240.0f / static_cast<float>(kept)) << c.points;
    }
}

// The series replace the point list; each is its own draw, and a short one is skipped.
TEST_F(LineChartTest, EverySeriesIsDrawnInstead)
{
    m_Chart->SetPoints(Points(10));
    const CFixedPoint one = CFixedPoint::FromRaw(1000);
    // Series of three, one and two values: the middle one has no segment, so two draws remain. The
    // ten points set before would have given 18 triangles in a single draw.
    m_Chart->SetSeries({{{one}, {one}, {one}}, {{one}}, {{one}, {one}}});
    const std::vector<SCapturedDraw> draws = Draw();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].m_Primitives, 4);
    EXPECT_EQ(draws[1].m_Primitives, 2);
    // An empty list of series brings back the point list, which SetSeries had left in place.
    m_Chart->SetSeries({});
    ASSERT_EQ(Draw().size(), 1u);
}

TEST_F(LineChartTest, HeightIsTheValueOverTheMaximum)
{
    const struct
    {
        int raw;
        float maximum;
        float height;
    } cases[] = {{50000, 100.0f, 0.5f}, {100000, 100.0f, 1.0f}, {0, 100.0f, 0.0f}, {-25000, 100.0f, -0.25f},
                 {1000, 3.0f, 0.333f},  {50000, 0.0f, -0.001f}, {7000, 0.0004f, -0.001f},
                 // 3,000,000 thousandths overflow 32 bits when multiplied by 1000.
                 {3000000, 6000.0f, 0.5f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(CLineChart::MakeHeight(CFixedPoint::FromRaw(c.raw), c.maximum), c.height)
            << c.raw << " / " << c.maximum;
    // The maximum is set before the series; the stored points then already carry the finished
    // height in w, here 50 / 200 = 0.25.
    m_Chart->SetMaximum(200.0f);
    m_Chart->SetSeries({{{CFixedPoint::FromRaw(50000), 0.25f, 0.5f, 0.75f}}});
    ASSERT_EQ(m_Chart->GetSeries().size(), 1u);
    const SVector4 point = m_Chart->GetSeries()[0][0];
    EXPECT_EQ(point.x, 0.25f);
    EXPECT_EQ(point.y, 0.5f);
    EXPECT_EQ(point.z, 0.75f);
    EXPECT_EQ(point.w, 0.25f);
}

// The rectangle, bounds included; a chart of an always transparent type never takes the pointer.
TEST_F(LineChartTest, HitsFollowTheTransparency)
{
    // The chart covers 100 to 340 across and 50 to 170 down, so the first two points are opposite
    // corners and the next two lie one pixel outside.
    EXPECT_EQ(m_Chart->Pick(340.0f, 170.0f, SMatrix::Identity(), 0, 0, 0, nullptr, false), 1.0f);
    EXPECT_EQ(m_Chart->Pick(100.0f, 50.0f, SMatrix::Identity(), 0, 0, 0, nullptr, false), 1.0f);
    EXPECT_EQ(m_Chart->Pick(341.0f, 170.0f, SMatrix::Identity(), 0, 0, 0, nullptr, false), 0.0f);
    EXPECT_EQ(m_Chart->Pick(99.0f, 60.0f, SMatrix::Identity(), 0, 0, 0, nullptr, false), 0.0f);
    std::unique_ptr<C2dObject> plain(SpriteType<CLineChartType>("plain")->CreateObject(*m_Graphics));
    plain->SetPosition({0, 0});
    plain->SetWorldMatrix(plain->GetLocalMatrix());
    // The point is the chart's own corner, which would count as inside whatever its size, so the
    // miss comes from the type being always transparent.
    EXPECT_EQ(plain->Pick(0.0f, 0.0f, SMatrix::Identity(), 0, 0, 0, nullptr, false), 0.0f);
}

// The shared buffer goes with the types' release and comes back with the next draw.
TEST_F(LineChartTest, ReleasedBufferIsMadeAgain)
{
    // The segments are static, so releasing them through one type takes them from the others too.
    // Render has to make them again when it finds none.
    m_Lines->Uninitialise(*m_Graphics);
    EXPECT_EQ(CLineChartType::GetSharedSegments().GetVertexBuffer(), nullptr);
    m_Chart->SetPoints(Points(3));
    ASSERT_EQ(Draw().size(), 1u);
    EXPECT_NE(CLineChartType::GetSharedSegments().GetVertexBuffer(), nullptr);
}

class LineChartWithoutEffectTest : public PictureTypesTest
{
};

// A type whose effect fails to load is still registered and can still make objects, so Render has
// to cope with the absent effect itself.
TEST_F(LineChartWithoutEffectTest, SaysSoAndDrawsNothing)
{
    ReadSprites("LineChartType = { name = \"lost\" effectFile = \"gfx/FX/none.fx\" }\n");
    EXPECT_FALSE(ErrorLines().empty());
    std::unique_ptr<C2dObject> chart(SpriteType<CLineChartType>("lost")->CreateObject(*m_Graphics));
    // Two points are the fewest that would draw a segment, so an empty capture is not due to the
    // point count.
    static_cast<CLineChart*>(chart.get())->SetPoints({{1, 1, 1, 0.5f}, {1, 1, 1, 0.5f}});
    TakeDraws();
    chart->Render(*m_Graphics, *m_Recording, SMatrix::Identity(), 0.0f, 0, nullptr);
    EXPECT_TRUE(TakeDraws().empty());
}
} // namespace
