// The animated map text's rise: its height over the steps it is advanced by,
// and the fixed mode that stands at its type's offset and scale.

#include "graphics/map_text_types.h"
#include "gui/animated_map_text.h"
#include "valkenrathlib/graphics/sprite_fixture.h"

#include <gtest/gtest.h>

using namespace graphics_test;

namespace
{
constexpr float MAXIMUM_HEIGHT = 2.0f;

class AnimatedMapTextTest : public SpriteGraphicsTest
{
protected:
    void SetUp() override
    {
        SpriteGraphicsTest::SetUp();
        WriteBaseText("interface/map_texts.gfx",
                      "objectTypes = {\n"
                      "animatedmaptext = { name = \"rising\" speed = 1.0 position = { 1 2 3 } scale = 1.5 }\n}\n");
        ASSERT_TRUE(m_Graphics->GetTypes().ReadFile("interface/map_texts.gfx"));
        m_Graphics->GetTypes().LoadAllTypes();
        m_Type = dynamic_cast<CAnimatedMapTextType*>(m_Graphics->GetTypes().Find3dType("rising"));
        ASSERT_NE(m_Type, nullptr);
        ASSERT_EQ(m_Type->GetSpeed(), 1.0f);
    }

    CAnimatedMapTextType* m_Type = nullptr;
    CTextBlock m_Block;
};
} // namespace

TEST_F(AnimatedMapTextTest, TwoStepsOfOneRiseToTheMaximumThenFinish)
{
    CAnimatedMapText text(*m_Graphics, nullptr, m_Block, m_Type, 0.0f, MAXIMUM_HEIGHT, false);
    EXPECT_EQ(text.GetProgress(), 0.0f);
    // Progress 1 at speed 1 is the whole rise: the text stands at its
    // maximum and has not finished yet.
    text.Advance(1.0f);
    EXPECT_FLOAT_EQ(text.GetHeight(), MAXIMUM_HEIGHT);
    EXPECT_FALSE(text.IsFinished());
    EXPECT_FLOAT_EQ(text.GetOffset().y, MAXIMUM_HEIGHT * CAnimatedMapText::RISE);
    // Past it the height stays at the maximum and the text has finished.
    text.Advance(1.0f);
    EXPECT_FLOAT_EQ(text.GetProgress(), 2.0f);
    EXPECT_FLOAT_EQ(text.GetHeight(), MAXIMUM_HEIGHT);
    EXPECT_TRUE(text.IsFinished());
    EXPECT_FLOAT_EQ(text.GetAlpha(), 0.0f);
}

TEST_F(AnimatedMapTextTest, AFixedTextNeitherRisesNorGrowsButFades)
{
    const struct
    {
        float height;
        float alpha;
    } heights[] = {{0.5f, 1.0f}, {1.75f, 0.5f}};
    for (const auto& h : heights)
    {
        CAnimatedMapText fixed(*m_Graphics, nullptr, m_Block, m_Type, h.height, MAXIMUM_HEIGHT, true);
        fixed.SetProgress(fixed.GetProgress());
        ASSERT_FLOAT_EQ(fixed.GetHeight(), h.height);
        const SVector3 offset = fixed.GetOffset();
        EXPECT_EQ(offset.x, 1.0f) << h.height;
        EXPECT_EQ(offset.y, 2.0f) << h.height;
        EXPECT_EQ(offset.z, 3.0f) << h.height;
        EXPECT_EQ(fixed.GetTextScale(), 1.5f) << h.height;
        EXPECT_FLOAT_EQ(fixed.GetAlpha(), h.alpha) << h.height;
        EXPECT_EQ(fixed.GetTextFormat(), m_Block.GetFormat()) << h.height;

        // A rising text of the same type at the same height stands higher
        // and grows as it fades.
        CAnimatedMapText rising(*m_Graphics, nullptr, m_Block, m_Type, h.height, MAXIMUM_HEIGHT, false);
        rising.SetProgress(rising.GetProgress());
        EXPECT_FLOAT_EQ(rising.GetOffset().y, h.height * CAnimatedMapText::RISE) << h.height;
        EXPECT_FLOAT_EQ(rising.GetTextScale(), MAXIMUM_HEIGHT - MAXIMUM_HEIGHT * 0.5f * h.alpha) << h.height;
    }
}
