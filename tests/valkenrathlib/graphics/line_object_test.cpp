/*
 * Sets the points, count, width and colour of a line object and checks the triangles that reach
 * the recording device. Points are stored by index apart from the count, and only the count
 * decides how many are drawn, so a test has to set both. Rendering also depends on the device
 * state, which is changed once directly on the object and once through the graphics object.
 */
#include "picture_fixture.h"

#include "graphics/line_drawer.h"
#include "gui/line_object.h"

#include <gtest/gtest.h>

using namespace graphics_test;

namespace
{
class LineObjectTest : public PictureTypesTest
{
protected:
    void SetUp() override
    {
        PictureTypesTest::SetUp();
        m_Line = std::make_unique<C2dLineObject>(*m_Graphics);
    }

    void TearDown() override
    {
        // The line is freed before the base class takes down the graphics object it was made with.
        m_Line.reset();
        PictureTypesTest::TearDown();
    }

    std::vector<SCapturedDraw> Draw()
    {
        TakeDraws();
        m_Line->Render(*m_Graphics, *m_Recording, m_Line->GetWorldMatrix(), 0.0f, 0, nullptr);
        return TakeDraws();
    }

    std::unique_ptr<C2dLineObject> m_Line;
};

TEST_F(LineObjectTest, DrawsNothingBeforeACountAndOnePointDrawsNoSegment)
{
    EXPECT_EQ(m_Line->GetWidth(), 3.0f);
    EXPECT_EQ(m_Line->GetLineColor().ToARGB(), 0xFFFFFFFFu);
    // Writing a point does not raise the count, so this draws nothing; a count of one then has a
    // point but no segment.
    m_Line->SetPoint(0, 10.0f, 20.0f);
    EXPECT_TRUE(Draw().empty());
    m_Line->SetPointCount(1);
    EXPECT_TRUE(Draw().empty());
    EXPECT_EQ(m_Recording->GetTextureStageState(0, TSS_COLOROP), static_cast<std::uint32_t>(TOP_MODULATE));
}

// Three points: two quads of the width around the segments, in screen pixels.
TEST_F(LineObjectTest, SegmentsAreQuadsOfTheWidth)
{
    // The first segment runs level at y = 20 with a width of 4, so its edges lie at 22 and 18. The
    // second runs down at x = 110 and starts at 108, half the width to the side.
    m_Line->SetPoint(0, 10.0f, 20.0f);
    m_Line->SetPoint(1, 110.0f, 20.0f);
    m_Line->SetPoint(2, 110.0f, 60.0f);
    m_Line->SetPointCount(3);
    m_Line->SetWidth(4.0f);
    m_Line->SetLineColor({1.0f, 0.0f, 0.0f});
    const std::vector<SCapturedDraw> draws = Draw();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].m_Type, PT_TRIANGLELIST);
    EXPECT_EQ(draws[0].m_Primitives, 4);
    const std::vector<CLineDrawer::SVertex> vertices = Vertices<CLineDrawer::SVertex>(draws[0]);
    // Two quads of six vertices each, so the second segment starts at vertex 6.
    ASSERT_EQ(vertices.size(), 12u);
    EXPECT_EQ(vertices[0].x, 10.0f);
    EXPECT_EQ(vertices[0].y, 22.0f);
    EXPECT_EQ(vertices[1].y, 18.0f);
    EXPECT_EQ(vertices[5].x, 110.0f);
    EXPECT_EQ(vertices[5].y, 18.0f);
    EXPECT_EQ(vertices[6].x, 108.0f);
    EXPECT_EQ(vertices[0].rhw, 1.0f);
    // The colour is given without alpha and comes out opaque, with alpha in the top byte.
    EXPECT_EQ(vertices[0].colour, 0xFFFF0000u);
    // The stage is given back.
    EXPECT_EQ(m_Recording->GetTextureStageState(0, TSS_COLOROP), static_cast<std::uint32_t>(TOP_MODULATE));
}

// A lost device stops the drawing; after the reset the same object draws again.
TEST_F(LineObjectTest, DrawsAgainAfterALossAndReset)
{
    // Point 0 keeps its initial value; a count of two is enough for one segment.
    m_Line->SetPoint(1, 50.0f, 50.0f);
    m_Line->SetPointCount(2);
    m_Line->OnDeviceLost();
    EXPECT_TRUE(Draw().empty());
    m_Line->OnDeviceReset();
    EXPECT_EQ(Draw().size(), 1u);
    // Through the graphics object's release, reset and re-creation.
    m_Recording->SimulateLoss(2);
    int frames = 0;
    // The tries are bounded, so a device that does not come back fails the next assertion and the
    // test does not hang.
    while (!m_Graphics->CheckDevice() && ++frames < 5)
        ;
    ASSERT_TRUE(m_Graphics->CheckDevice());
    EXPECT_GT(m_Recording->GetRecordsStartingWith("RESET").size(), 0u);
    EXPECT_EQ(Draw().size(), 1u);
}

// Owners are held to the 500 points: counts and writes past them are clamped, said once.
TEST_F(LineObjectTest, CountsAndPointsPastFiveHundredAreClamped)
{
    m_Line->SetPointCount(600);
    EXPECT_EQ(m_Line->GetPointCount(), 500);
    // Index 500 is one past the end and -1 lies before the start. Together with the count of 600
    // that makes three bad calls but a single error line.
    m_Line->SetPoint(500, 1.0f, 1.0f);
    m_Line->SetPoint(-1, 1.0f, 1.0f);
    m_Line->SetPoint(499, 7.0f, 8.0f);
    EXPECT_EQ(m_Line->GetPoint(499).x, 7.0f);
    EXPECT_EQ(ErrorLines().size(), 1u);
    m_Line->SetPointCount(-3);
    EXPECT_EQ(m_Line->GetPointCount(), 0);
    m_Line->SetPointCount(600);
    const std::vector<SCapturedDraw> draws = Draw();
    ASSERT_EQ(draws.size(), 1u);
    // 500 points have 499 segments of two triangles, 998 in all.
    EXPECT_EQ(draws[0].m_Primitives, 2 * 499);
}
} // namespace
