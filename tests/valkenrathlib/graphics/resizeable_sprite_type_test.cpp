/*
 * Checks three kinds of sprite made from definitions: a box filled with copies of a picture's
 * frames, a scrolling sprite and a pie chart. The fixture reads the definitions, and the tests
 * either ask the type directly for frames, vertices and hits, or create an object from it and
 * render that. Rendering tests check the captured draws or the effect's uniforms, which hold the
 * values of the latest render.
 */
#include "picture_fixture.h"

#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/pie_chart_type.h"
#include "graphics/resizeable_sprite_type.h"
#include "graphics/scrolling_sprite_type.h"
#include "gui/animated_2d_object.h"
#include "gui/pie_chart.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace graphics_test;

namespace
{
class ResizeableSpriteTest : public PictureTypesTest
{
protected:
    void SetUp() override
    {
        PictureTypesTest::SetUp();
        // Four frames of 16 x 16 in a 64 x 16 picture.
        ReadSprites("resizeableSpriteType = { name = \"box\" textureFile = \"gfx/strip.tga\" noOfFrames = 4"
                    " defaultAnimationTime = 0.5 size = { x = 40 y = 20 } }\n"
                    "scrollingSprite = { name = \"scroll\" textureFile1 = \"gfx/strip.tga\" size = { x = 30 y = 10 }"
                    " effectFile = \"gfx/FX/scroll.fx\" step = 8 }\n"
                    "scrollingSprite = { name = \"still\" size = { x = 30 y = 10 } effectFile = \"gfx/FX/scroll.fx\" }\n"
                    "PieChartType = { name = \"pie\" size = 64 }\n");
        m_Box = SpriteType<CResizeableSpriteType>("box");
        // Stops the test before its body if the box type was not read, so the tests use m_Box
        // unchecked.
        ASSERT_NE(m_Box, nullptr);
    }

    CResizeableSpriteType* m_Box = nullptr;
};

TEST_F(ResizeableSpriteTest, FrameFromNumberOrTime)
{
    // A frame number other than 0 counts from one and overrides the time. With 0 the time decides
    // and wraps at 0.5: for 1.3 the rest is 0.3, and floor(0.3 / 0.5 x 4) = 2.
    const struct
    {
        float time;
        std::uint16_t frame;
        std::uint32_t drawn;
    } cases[] = {
        {0.0f, 1, 0}, {0.0f, 4, 3}, {0.0f, 5, 0},     // frame 5 of 4 draws frame 0
        {0.4f, 0, 3},                                  // floor(0.4 / 0.5 x 4) = 3
        {0.5f, 0, 0}, {0.6f, 0, 0}, {1.3f, 0, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_Box->ChooseFrame(c.time, c.frame), c.drawn) << c.time << " " << c.frame;
}

// A box of 40 x 20 from frames of 16 x 16: three columns (the last cut at 40)
// and two rows (the second cut), the first copy 17 x 17 from (0, 17).
TEST_F(ResizeableSpriteTest, CopiesFillTheBoxAndAreCut)
{
    // The frame passed here counts from zero. Each copy has six vertices, two separate triangles.
    const std::vector<CResizeableSpriteType::SVertex> copies = m_Box->BuildCopies(1, 40, 20);
    ASSERT_EQ(copies.size(), 6u * 3u * 2u);
    // Starts beyond any real coordinate, so the first vertex replaces all four.
    float left = 1e9f, right = -1e9f, top = -1e9f, bottom = 1e9f;
    for (const auto& vertex : copies)
    {
        left = std::min(left, vertex.x);
        right = std::max(right, vertex.x);
        top = std::max(top, vertex.y);
        bottom = std::min(bottom, vertex.y);
    }
    EXPECT_EQ(left, 0.0f);
    EXPECT_EQ(right, 40.0f);
    EXPECT_EQ(top, 17.0f);
    // y runs upwards, so the box reaches from 17 down to -3.
    EXPECT_EQ(bottom, 17.0f - 20.0f);
    // First copy: frame 1's u range 0.25..0.5, v 0..1.
    EXPECT_FLOAT_EQ(copies[0].u, 0.25f);
    EXPECT_FLOAT_EQ(copies[2].u, 0.5f);
    EXPECT_FLOAT_EQ(copies[0].v, 1.0f);
    EXPECT_FLOAT_EQ(copies[1].v, 0.0f);
    // The last column spans 32..40, 8 of 17 pixels: its u range is cut alike.
    const auto& lastRight = copies[2 * 6 + 2];
    // Copies run along a row first, so number 2 is the last column, and its vertex 2 is on the
    // right edge. Without the cut in u the picture would be squeezed rather than clipped: u ends
    // near 0.368, not 0.5.
    EXPECT_EQ(lastRight.x, 40.0f);
    EXPECT_FLOAT_EQ(lastRight.u, 0.25f + 0.25f * 8.0f / 17.0f);
}

TEST_F(ResizeableSpriteTest, LeftEdgeIsOutside)
{
    // The box starts at x = 10 and is 40 wide. Both 10 and 50 are outside, while 11 is inside.
    EXPECT_FALSE(m_Box->HitTest(10, 30, 10, 20, 1.0f));
    EXPECT_TRUE(m_Box->HitTest(11, 30, 10, 20, 1.0f));
    EXPECT_FALSE(m_Box->HitTest(50, 30, 10, 20, 1.0f));
    EXPECT_FALSE(m_Box->IsTransparentAt(0, 0, 0));
}

// The object named "animated" draws its box in one call and, while nothing
// changes, builds its copies once.
TEST_F(ResizeableSpriteTest, AnimatedObjectDrawsItsBox)
{
    std::unique_ptr<C2dObject> object(m_Box->CreateObject(*m_Graphics));
    auto* animated = dynamic_cast<CAnimated2dObject*>(object.get());
    ASSERT_NE(animated, nullptr);
    EXPECT_EQ(animated->GetName(), "animated");
    EXPECT_EQ(animated->GetSize().m_Width, 40);
    // The frame stays fixed over the three renders, so the copies can be reused.
    animated->SetFrame(2);
    TakeDraws();
    for (int i = 0; i < 3; ++i)
        animated->Render(*m_Graphics, *m_Recording, SMatrix::Identity(), 0.0f, 0, nullptr);
    const std::vector<SCapturedDraw> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 3u);
    // Three columns by two rows make six copies of two triangles each.
    EXPECT_EQ(draws[0].m_Primitives, 12);
    // The type keeps the built copies: three draws, one build.
    EXPECT_EQ(m_Box->GetBuildCount(), 1);
}

TEST_F(ResizeableSpriteTest, ScrollingStepWrapsTheState)
{
    auto* type = SpriteType<CScrollingSpriteType>("scroll");
    ASSERT_NE(type, nullptr);
    std::unique_ptr<C2dObject> object(type->CreateObject(*m_Graphics));
    auto* sprite = static_cast<CScrollingSprite*>(object.get());
    sprite->SetFrame(9);
    // The step is 8, so frame 9 leaves 9 - 8 = 1.
    EXPECT_EQ(sprite->GetState(), 1);
    sprite->Render(*m_Graphics, *m_Recording, SMatrix::Identity(), 0.0f, 0, nullptr);
    CShaderEffect* effect = m_Graphics->GetEffectHandler().GetEffect(1);
    ASSERT_NE(effect, nullptr);
    // The uniform is (state - 1) / step: state 1 gives 0, and frame 12 gives state 4 and 3 / 8.
    EXPECT_EQ(effect->GetFloats("CurrentState"), std::vector<float>{0.0f});
    EXPECT_EQ(effect->GetTechniqueName(effect->GetCurrentTechnique()), "ScrollTech");
    sprite->SetFrame(12);
    sprite->Render(*m_Graphics, *m_Recording, SMatrix::Identity(), 0.0f, 0, nullptr);
    EXPECT_EQ(effect->GetFloats("CurrentState"), std::vector<float>{3.0f / 8.0f});
}

// A step of 0 counts as 1: every frame is state 0, and nothing divides by 0.
TEST_F(ResizeableSpriteTest, ScrollingStepZeroCountsAsOne)
{
    auto* type = SpriteType<CScrollingSpriteType>("still");
    std::unique_ptr<C2dObject> object(type->CreateObject(*m_Graphics));
    auto* sprite = static_cast<CScrollingSprite*>(object.get());
    sprite->SetFrame(7);
    EXPECT_EQ(sprite->GetState(), 0);
    // State 0 falls below the first step: (0 - 1) / 1 = -1.
    EXPECT_EQ(type->GetCurrentState(0), -1.0f);
    TakeDraws();
    sprite->Render(*m_Graphics, *m_Recording, SMatrix::Identity(), 0.0f, 0, nullptr);
    CShaderEffect* effect = m_Graphics->GetEffectHandler().GetEffect(1);
    // This definition has no texture, and the sprite still draws once, with the plain technique.
    EXPECT_EQ(effect->GetTechniqueName(effect->GetCurrentTechnique()), "tec0");
    EXPECT_EQ(TakeDraws().size(), 1u);
}

TEST_F(ResizeableSpriteTest, ScrollingQuadAndRotation)
{
    auto* type = SpriteType<CScrollingSpriteType>("scroll");
    // Without horizontal the texture's u runs along y.
    EXPECT_EQ(type->GetQuad()[1].y, 10.0f);
    EXPECT_EQ(type->GetQuad()[1].u, 1.0f);
    EXPECT_EQ(type->GetQuad()[2].v, 1.0f);
    std::unique_ptr<C2dObject> object(type->CreateObject(*m_Graphics));
    auto* sprite = static_cast<CScrollingSprite*>(object.get());
    sprite->SetRotation(1.5707963f);
    SMatrix world = SMatrix::Identity();
    // Vectors are rows here, so the translation is in the last row of the matrix.
    world.m[3][0] = 5.0f;
    sprite->Render(*m_Graphics, *m_Recording, world, 0.0f, 0, nullptr);
    CShaderEffect* effect = m_Graphics->GetEffectHandler().GetEffect(1);
    const std::vector<float> matrix = effect->GetFloats("WorldViewProjectionMatrix");
    ASSERT_EQ(matrix.size(), 16u);
    // The quarter turn puts x on y; the translation stays.
    const SMatrix projection = MatrixOrthoRH(1024.0f, 768.0f, 0.0f, 1.0f);
    // The sixteen floats are stored row by row: index 1 is row 0, column 1, and index 12 is row 3,
    // column 0. The tolerance covers the rounded angle.
    EXPECT_NEAR(matrix[1], projection.m[1][1], 1e-5f);
    // The 5 is not turned, which shows that the rotation is applied before the world matrix. In
    // the other order it would end up on y.
    EXPECT_NEAR(matrix[12], 5.0f * projection.m[0][0] + projection.m[3][0], 1e-5f);
}

TEST_F(ResizeableSpriteTest, PieChartTakesTheTypeSize)
{
    auto* type = SpriteType<CPieChartType>("pie");
    ASSERT_NE(type, nullptr);
    std::unique_ptr<C2dObject> object(type->CreateObject(*m_Graphics));
    auto* chart = dynamic_cast<CPieChart*>(object.get());
    ASSERT_NE(chart, nullptr);
    // The definition gives one number for the size, and the chart uses it for both width and
    // height.
    EXPECT_EQ(chart->GetSize().m_Width, 64);
    EXPECT_EQ(chart->GetSize().m_Height, 64);
    // The chart refers to the very type that made it, not to a copy.
    EXPECT_EQ(chart->GetType(), type);
}
} // namespace
