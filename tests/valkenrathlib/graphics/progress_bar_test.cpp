/*
 * Checks progress bars built from sprite definitions: the value they store, the colours they hold,
 * the quad they draw and the points they can be picked at. The fixture writes an effect and two
 * plain pictures, then reads three definitions that name them. Each test makes bars from the
 * resulting types. Drawing tests render one bar and then read the captured draws and the effect's
 * uniforms, so those checks must follow the render.
 */
#include "picture_fixture.h"

#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/progress_bar_type.h"
#include "gui/progress_bar.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace graphics_test;

namespace
{
class InterfaceProgressBarTest : public PictureTypesTest
{
protected:
    void SetUp() override
    {
        PictureTypesTest::SetUp();
        // Holds both techniques a bar may choose between, and declares by name the uniforms that
        // the tests read back after a draw.
        WriteBaseText("gfx/FX/colorprogress.fx",
                      TestEffect({"tec0", "ColorProgress"},
                                 "uniform mat4 WorldViewProjectionMatrix;\nuniform float CurrentState;\n"
                                 "uniform vec4 vFirstColor;\nuniform vec4 vSecondColor;\n"
                                 "uniform sampler2D tex0;\nuniform sampler2D tex1;\n"));
        WriteBase("gfx/done.tga", SolidTga(100, 30, 0xFF00FF00));
        WriteBase("gfx/rest.tga", SolidTga(100, 30, 0xFF808080));
        // The definitions differ in what decides the drawing: "two" has both textures and colours,
        // "one" has a single texture and is not horizontal, "glass" is transparent to the mouse.
        // They name the effect file with backslashes although it was written with forward slashes.
        ReadSprites("progressbartype = { name = \"two\" textureFile1 = \"gfx/done.tga\" textureFile2 = \"gfx/rest.tga\"\n"
                    "  size = { x = 100 y = 30 } color = { 1 0 0 } colortwo = { 0 0 1 0.5 }\n"
                    "  effectFile = \"gfx\\FX\\colorprogress.fx\" }\n"
                    "progressbartype = { name = \"one\" textureFile1 = \"gfx/done.tga\" size = { x = 100 y = 30 }\n"
                    "  effectFile = \"gfx\\FX\\colorprogress.fx\" horizontal = no }\n"
                    "progressbartype = { name = \"glass\" size = { x = 100 y = 30 } allwaystransparent = yes\n"
                    "  effectFile = \"gfx\\FX\\colorprogress.fx\" }\n");
        m_Two = SpriteType<CProgressBarType>("two");
        m_One = SpriteType<CProgressBarType>("one");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // types without checking them.
        ASSERT_NE(m_Two, nullptr);
        ASSERT_NE(m_One, nullptr);
    }

    std::unique_ptr<CProgressBar> Make(CProgressBarType* type) const
    {
        // The caller owns the new bar. With a size of 100 x 30 it covers (200, 100) to (300, 130),
        // the numbers the hit test relies on.
        std::unique_ptr<CProgressBar> bar(static_cast<CProgressBar*>(type->CreateObject(*m_Graphics)));
        bar->SetPosition({200, 100});
        // Nothing else updates the world matrix here, and Draw passes it to Render, so it has to
        // follow SetPosition.
        bar->SetWorldMatrix(bar->GetLocalMatrix());
        return bar;
    }

    // Found through the id of "two", but "one" names the same effect file, so its draws are read
    // here as well.
    CShaderEffect& Effect() const { return *m_Graphics->GetEffectHandler().GetEffect(m_Two->GetEffectId()); }

    void Draw(CProgressBar& bar)
    {
        // Drops earlier captures, so that the next TakeDraws returns only what this render drew.
        TakeDraws();
        bar.Render(*m_Graphics, *m_Recording, bar.GetWorldMatrix(), 0.0f, 0, nullptr);
    }

    CProgressBarType* m_Two = nullptr;
    CProgressBarType* m_One = nullptr;
};

// Only the low 16 bits count, read unsigned; above 100 is 100.
TEST_F(InterfaceProgressBarTest, SetProgressKeepsTheLowSixteenBits)
{
    const std::unique_ptr<CProgressBar> bar = Make(m_Two);
    EXPECT_EQ(bar->GetProgress(), 0);
    // -1 has the low bits 65535 and is cut to 100; 65636 is 65536 + 100 and gives 100; 65537
    // leaves 1.
    const struct
    {
        int value;
        int stored;
    } cases[] = {{37, 37}, {150, 100}, {-1, 100}, {65636, 100}, {65536, 0}, {65537, 1}};
    for (const auto& c : cases)
    {
        bar->SetProgress(c.value);
        EXPECT_EQ(bar->GetProgress(), c.stored) << c.value;
    }
}

TEST_F(InterfaceProgressBarTest, BarKeepsTheColoursItWasMadeWith)
{
    const std::unique_ptr<CProgressBar> bar = Make(m_Two);
    EXPECT_EQ(bar->GetFirstColor(), CColor(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(bar->GetSecondColor(), CColor(0.0f, 0.0f, 1.0f, 0.5f));
    // Reads the same name again with a green first colour and no size: the existing bar must stay
    // red and 100 x 30.
    ReadSprites("progressbartype = { name = \"two\" color = { 0 1 0 } }\n");
    EXPECT_EQ(bar->GetFirstColor(), CColor(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(bar->GetSize().m_Width, 100);
    EXPECT_EQ(bar->GetSize().m_Height, 30);
}

// A 100 x 30 second texture spans (100/128, 30/32) of its padded picture.
TEST_F(InterfaceProgressBarTest, TwoTexturesDrawWithColorProgress)
{
    EXPECT_FLOAT_EQ(m_Two->GetScaleU(), 0.78125f);
    EXPECT_FLOAT_EQ(m_Two->GetScaleV(), 0.9375f);
    // Corner 1 lies at full height and corner 2 at full texture width, the order a strip of two
    // triangles needs.
    const CProgressBarType::SVertex(&quad)[4] = m_Two->GetQuad();
    EXPECT_EQ(quad[1].y, 30.0f);
    EXPECT_FLOAT_EQ(quad[1].v, 0.9375f);
    EXPECT_FLOAT_EQ(quad[2].u, 0.78125f);
    EXPECT_EQ(quad[3].x, 100.0f);

    const std::unique_ptr<CProgressBar> bar = Make(m_Two);
    bar->SetProgress(50);
    Draw(*bar);
    const std::vector<SCapturedDraw> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].m_Type, PT_TRIANGLESTRIP);
    EXPECT_EQ(draws[0].m_Primitives, 2);
    EXPECT_TRUE(draws[0].m_FromMemory);
    EXPECT_EQ(Effect().GetTechniqueName(Effect().GetCurrentTechnique()), "ColorProgress");
    // Progress is scaled to the used part of the texture: 50 / 100 x 0.78125 = 0.390625. That is
    // exact in binary, so plain equality holds.
    EXPECT_EQ(Effect().GetFloats("CurrentState"), std::vector<float>{0.390625f});
    EXPECT_EQ(Effect().GetFloats("vSecondColor"), (std::vector<float>{0.0f, 0.0f, 1.0f, 0.5f}));
}

// One texture: the plain technique, the full texture, and without
// horizontal the texture's u axis along the bar's height.
TEST_F(InterfaceProgressBarTest, OneTextureDrawsWithTec0)
{
    EXPECT_EQ(m_One->GetScaleU(), 1.0f);
    const CProgressBarType::SVertex(&quad)[4] = m_One->GetQuad();
    EXPECT_EQ(quad[1].y, 30.0f);
    EXPECT_EQ(quad[1].u, 1.0f);
    EXPECT_EQ(quad[1].v, 0.0f);
    EXPECT_EQ(quad[2].u, 0.0f);
    EXPECT_EQ(quad[2].v, 1.0f);
    const std::unique_ptr<CProgressBar> bar = Make(m_One);
    bar->SetProgress(37);
    Draw(*bar);
    EXPECT_EQ(TakeDraws().size(), 1u);
    EXPECT_EQ(Effect().GetTechniqueName(Effect().GetCurrentTechnique()), "tec0");
    // With a texture scale of 1 the state is the bare fraction, 37 / 100.
    EXPECT_FLOAT_EQ(Effect().GetFloats("CurrentState")[0], 0.37f);
}

// The hit test turns the point back by the bar's angle about its bottom-left corner.
TEST_F(InterfaceProgressBarTest, HitTestFollowsTheAngle)
{
    const std::unique_ptr<CProgressBar> bar = Make(m_Two);
    // Unturned: strictly inside (200, 100) to (300, 130).
    EXPECT_EQ(bar->Pick(250.0f, 115.0f, SMatrix::Identity(), 0, 0, 0, nullptr, false), 1.0f);
    // A point on the left edge itself, x = 200, counts as outside.
    EXPECT_EQ(bar->Pick(200.0f, 115.0f, SMatrix::Identity(), 0, 0, 0, nullptr, false), 0.0f);
    EXPECT_EQ(bar->Pick(250.0f, 80.0f, SMatrix::Identity(), 0, 0, 0, nullptr, false), 0.0f);
    // A quarter turn stands the bar up from its corner at (200, 130).
    bar->SetAngle(static_cast<float>(std::numbers::pi / 2));
    // From the corner (200, 130) the point is at (-15, -50). Turned back it is at (50, -15), which
    // is (250, 115) on the unturned bar: a hit. The next point, (250, 115), turns back to (215,
    // 180), below the bar.
    EXPECT_EQ(bar->Pick(185.0f, 80.0f, SMatrix::Identity(), 0, 0, 0, nullptr, false), 1.0f);
    EXPECT_EQ(bar->Pick(250.0f, 115.0f, SMatrix::Identity(), 0, 0, 0, nullptr, false), 0.0f);

    // Same place and size as the bar hit above; only allwaystransparent makes this a miss.
    const std::unique_ptr<CProgressBar> glass = Make(SpriteType<CProgressBarType>("glass"));
    EXPECT_EQ(glass->Pick(250.0f, 115.0f, SMatrix::Identity(), 0, 0, 0, nullptr, false), 0.0f);
}
} // namespace
