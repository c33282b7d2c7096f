#include "picture_fixture.h"

#include "gui/pie_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace graphics_test;

namespace
{
class PieChartTest : public PictureTypesTest
{
protected:
    void SetUp() override
    {
        PictureTypesTest::SetUp();
        m_Chart = std::make_unique<CPieChart>(*m_Graphics, 0.0f, nullptr);
        // The centre at screen pixel (512 + 100, 384 - 50).
        SMatrix world = SMatrix::Identity();
        world.m[3][0] = 100.0f;
        world.m[3][1] = 50.0f;
        m_Chart->SetWorldMatrix(world);
        m_Chart->SetRadius(40 | 30 << 16);
    }

    void TearDown() override
    {
        m_Chart.reset();
        PictureTypesTest::TearDown();
    }

    // The screen point at the angle (counter-clockwise from +x) and distance from the centre.
    static std::pair<float, float> At(double degrees, double distance)
    {
        const double a = degrees * std::numbers::pi / 180.0;
        return {static_cast<float>(612.0 + std::cos(a) * distance), static_cast<float>(334.0 - std::sin(a) * distance)};
    }

    int Picked(double degrees, double distance = 20.0) const
    {
        const auto [x, y] = At(degrees, distance);
        int index = -1;
        int value = -1;
        return m_Chart->PickEntry(x, y, index, value) ? index : -1;
    }

    std::unique_ptr<CPieChart> m_Chart;
};

const CColor RED{1.0f, 0.0f, 0.0f};
const CColor GREEN{0.0f, 1.0f, 0.0f};
const CColor BLUE{0.0f, 0.0f, 1.0f};

// 25, 25 and 50 are quarter, quarter and half turns from +x, counter-clockwise.
TEST_F(PieChartTest, SectorsFollowTheValuesCounterClockwise)
{
    m_Chart->SetEntries({{25, RED}, {25, GREEN}, {50, BLUE}});
    const struct
    {
        double degrees;
        int index;
    } cases[] = {{1, 0}, {89, 0}, {91, 1}, {179, 1}, {181, 2}, {269, 2}, {359, 2}, {0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(Picked(c.degrees), c.index) << c.degrees;
    int index = -1;
    int value = -1;
    const auto [x, y] = At(45, 10);
    ASSERT_TRUE(m_Chart->PickEntry(x, y, index, value));
    EXPECT_EQ(value, 25);

    // The fans: 25, 25 and 50 triangles, each from the centre and the rim where the last ended.
    const std::vector<std::vector<CPieChart::SVertex>> fans = m_Chart->BuildFans();
    ASSERT_EQ(fans.size(), 3u);
    EXPECT_EQ(fans[0].size(), 27u);
    EXPECT_EQ(fans[2].size(), 52u);
    EXPECT_EQ(fans[1][0].x, 0.0f);
    EXPECT_NEAR(fans[1][1].x, 0.0f, 1e-4f);
    EXPECT_NEAR(fans[1][1].y, 30.0f, 1e-4f);
    EXPECT_NEAR(fans[2].back().x, 40.0f, 1e-4f);
    EXPECT_NEAR(fans[2].back().y, 0.0f, 1e-4f);
    EXPECT_EQ(fans[0][5].colour, 0xFFFF0000u);
    EXPECT_EQ(fans[2][5].colour, 0xFF0000FFu);
}

TEST_F(PieChartTest, ShortSumLeavesAnEmptyRest)
{
    m_Chart->SetEntries({{30, RED}, {0, GREEN}, {-5, GREEN}, {20, BLUE}});
    EXPECT_EQ(Picked(100), 0);
    // Entries of 0 or less take no room.
    EXPECT_EQ(Picked(120), 3);
    EXPECT_EQ(Picked(200), -1);
    EXPECT_EQ(m_Chart->BuildFans().size(), 2u);
}

TEST_F(PieChartTest, RadiusXBoundsTheHit)
{
    m_Chart->SetEntries({{100, RED}});
    EXPECT_EQ(m_Chart->HitTest(612.0f, 334.0f - 39.0f), 1.0f);
    EXPECT_EQ(m_Chart->HitTest(612.0f, 334.0f - 40.0f), 0.0f);
    EXPECT_EQ(m_Chart->HitTest(612.0f - 40.0f, 334.0f), 0.0f);
    int index = -1;
    int value = -1;
    EXPECT_FALSE(m_Chart->PickEntry(612.0f, 334.0f - 40.0f, index, value));
    EXPECT_TRUE(m_Chart->PickEntry(612.0f, 334.0f - 39.0f, index, value));
}

// Level with the centre on its right is the end of the turn: picked by no entry of a full sum.
TEST_F(PieChartTest, PointRightOfTheCentreIsTheEndOfTheTurn)
{
    m_Chart->SetEntries({{50, RED}, {50, BLUE}});
    int index = -1;
    int value = -1;
    EXPECT_FALSE(m_Chart->PickEntry(622.0f, 334.0f, index, value));
    EXPECT_TRUE(m_Chart->PickEntry(622.0f, 334.5f, index, value));
    EXPECT_EQ(index, 1);
}

// Values past 100 stop at the full turn, in the drawing and in the picking.
TEST_F(PieChartTest, SumPastAHundredStopsAtTheFullTurn)
{
    m_Chart->SetEntries({{70, RED}, {50, GREEN}, {10, BLUE}});
    const std::vector<std::vector<CPieChart::SVertex>> fans = m_Chart->BuildFans();
    ASSERT_EQ(fans.size(), 2u);
    EXPECT_EQ(fans[1].size(), 32u);
    EXPECT_NEAR(fans[1].back().x, 40.0f, 1e-4f);
    EXPECT_NEAR(fans[1].back().y, 0.0f, 1e-4f);
    EXPECT_EQ(Picked(300), 1);
    int index = -1;
    int value = -1;
    EXPECT_FALSE(m_Chart->PickEntry(622.0f, 334.0f, index, value));
}

// One fan per drawn entry from memory, coloured by the vertices, the stage restored after.
TEST_F(PieChartTest, DrawsOneFanPerEntryFromMemory)
{
    m_Chart->Render(*m_Graphics, *m_Recording, m_Chart->GetWorldMatrix(), 0.0f, 0, nullptr);
    EXPECT_TRUE(TakeDraws().empty());
    m_Chart->SetEntries({{25, RED}, {75, BLUE}});
    m_Chart->Render(*m_Graphics, *m_Recording, m_Chart->GetWorldMatrix(), 0.0f, 0, nullptr);
    const std::vector<SCapturedDraw> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].m_Type, PT_TRIANGLEFAN);
    EXPECT_EQ(draws[0].m_Primitives, 25);
    EXPECT_EQ(draws[1].m_Primitives, 75);
    EXPECT_TRUE(draws[1].m_FromMemory);
    const std::vector<CPieChart::SVertex> vertices = Vertices<CPieChart::SVertex>(draws[1]);
    ASSERT_EQ(vertices.size(), 77u);
    EXPECT_EQ(vertices[0].colour, 0xFF0000FFu);
    EXPECT_EQ(m_Recording->GetTextureStageState(0, TSS_COLOROP), static_cast<std::uint32_t>(TOP_MODULATE));
}
} // namespace
