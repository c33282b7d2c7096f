/*
 * Reads small script definitions of bar charts, 3-D progress bars and water surfaces, makes
 * objects from them and checks what reaches the recording device. A test writes files if it needs
 * them, reads a definition, fetches the type by name and lets it create an object. TakeDraws then
 * runs once to throw away earlier draws and again after Render to collect the new ones. Effect
 * parameters are read back from the shared effect after the draw, so they show the values set
 * last. Failures at load are judged by the number of lines ErrorLines gives.
 */
#include "picture_fixture.h"

#include "graphics/bar_chart_type.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/primitive_type.h"
#include "graphics/progressbar_3d_type.h"
#include "graphics/texture_handler.h"
#include "graphics/water_object.h"

#include <gtest/gtest.h>

using namespace graphics_test;

namespace
{
// Fixture with one 200 x 100 chart placed at (100, 50), so it spans x 100 to 300 and y 50 to 150.
// The drawing and picking tests both take their expected numbers from these values.
class ChartTypesTest : public PictureTypesTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, because reading sprites and creating the chart both use
        // what it prepares, m_Graphics among them.
        PictureTypesTest::SetUp();
        ReadSprites("BarChartType = { name = \"bars\" size = { x = 200 y = 100 } effectFile = \"gfx\\FX\\barchart.fx\" }\n");
        m_Bars = SpriteType<CBarChartType>("bars");
        ASSERT_NE(m_Bars, nullptr);
        m_Chart.reset(static_cast<CBarChartObject*>(m_Bars->CreateObject(*m_Graphics)));
        m_Chart->SetPosition({100, 50});
        // Pick is handed an identity matrix in the tests below, so the chart's place must come
        // from its own world matrix. This copy has to follow SetPosition, or it would hold the
        // place from before the move.
        m_Chart->SetWorldMatrix(m_Chart->GetLocalMatrix());
    }

    void TearDown() override
    {
        // The chart was created with m_Graphics, so it is released before the base fixture takes
        // its state down.
        m_Chart.reset();
        PictureTypesTest::TearDown();
    }

    // Gives the chart the wanted number of bars and returns only the draws of the one Render that
    // follows. The fourth value of a bar runs 0.0, 0.1 up to 0.9 and then starts again, so bar 12
    // gets 0.2. Zero bars are allowed and pass an empty list.
    std::vector<SCapturedDraw> DrawChart(int bars)
    {
        std::vector<CBarChartObject::SBar> values;
        for (int i = 0; i < bars; ++i)
            values.push_back({1.0f, 0.5f, 0.0f, 0.1f * static_cast<float>(i % 10)});
        m_Chart->SetBars(values);
        // The result is dropped on purpose: it empties the capture, so a second call in the same
        // test does not count the first call's draws.
        TakeDraws();
        m_Chart->Render(*m_Graphics, *m_Recording, m_Chart->GetWorldMatrix(), 0.0f, 0, nullptr);
        return TakeDraws();
    }

    CShaderEffect& BarEffect() const
    {
        // Needs the effect of "bars" to have loaded, since the looked-up pointer is dereferenced
        // unchecked.
        return *m_Graphics->GetEffectHandler().GetEffect(m_Bars->GetEffectId());
    }

    // Found by name after the sprites are read and not deleted by this fixture; only m_Chart is
    // owned here.
    CBarChartType* m_Bars = nullptr;
    std::unique_ptr<CBarChartObject> m_Chart;
};

TEST_F(ChartTypesTest, SharedBarsHoldTwentyBarsOfSixVertices)
{
    const std::vector<CBarChartType::SBarVertex> vertices = CBarChartType::BuildBarVertices();
    ASSERT_EQ(vertices.size(), 120u);
    // A bar is 1/20 = 0.05 wide, so bar 3 runs from 0.15 to 0.2. Its six vertices start at index 6
    // * 3 = 18.
    EXPECT_FLOAT_EQ(vertices[6 * 3 + 0].x, 0.15f);
    EXPECT_FLOAT_EQ(vertices[6 * 3 + 2].x, 0.2f);
    EXPECT_EQ(vertices[6 * 3 + 2].y, 1.0f);
    EXPECT_EQ(vertices[6 * 3 + 4].bar, 3);
    ASSERT_NE(CBarChartType::GetSharedBars().GetVertexBuffer(), nullptr);
    // The length is in bytes: 120 vertices of 12 bytes make 1440. A change to the size of
    // SBarVertex shows up here.
    EXPECT_EQ(CBarChartType::GetSharedBars().GetVertexBuffer()->GetLength(), 120 * 12);
}

// Five bars: ten triangles from the shared buffer, each bar a fifth of the width.
TEST_F(ChartTypesTest, FiveBarsDrawTenTriangles)
{
    const std::vector<SCapturedDraw> draws = DrawChart(5);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].m_Type, PT_TRIANGLELIST);
    EXPECT_EQ(draws[0].m_Primitives, 10);
    EXPECT_FALSE(draws[0].m_FromMemory);
    const std::vector<float> place = BarEffect().GetFloats("vScreenPosWidthHeight");
    ASSERT_EQ(place.size(), 4u);
    EXPECT_EQ(place[0], 100.0f);
    EXPECT_EQ(place[1], 50.0f);
    // 20 / 5 of the width, so that each 0.05 of a bar spans 40 pixels.
    EXPECT_EQ(place[2], 800.0f);
    EXPECT_EQ(place[3], 100.0f);
    // Five bars with four floats each make 20 values, so the upload is as long as the bars drawn
    // and not padded to twenty bars.
    EXPECT_EQ(BarEffect().GetFloats("vColorBarheight").size(), 20u);
    const std::vector<float> clip = BarEffect().GetFloats("InverseView");
    ASSERT_EQ(clip.size(), 16u);
    // The matrix turns pixels of a 1024 x 768 screen into clip space: x is scaled by 2/1024 and
    // moved by -1, so pixel 0 lands on -1 and pixel 1024 on 1. The y scale is negative because
    // pixels count downwards while clip space counts upwards.
    EXPECT_FLOAT_EQ(clip[0], 2.0f / 1024.0f);
    EXPECT_FLOAT_EQ(clip[5], -2.0f / 768.0f);
    EXPECT_EQ(clip[12], -1.0f);
    EXPECT_EQ(clip[13], 1.0f);
}

// More than 20 bars draw the first 20 and say so once; none draw nothing.
TEST_F(ChartTypesTest, TwentyOneBarsDrawTwenty)
{
    // Two rounds are needed to tell one message per type or chart from one message per draw: both
    // rounds draw 40 triangles, yet the error count afterwards is 1.
    for (int i = 0; i < 2; ++i)
    {
        const std::vector<SCapturedDraw> draws = DrawChart(21);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].m_Primitives, 40);
    }
    EXPECT_EQ(ErrorLines().size(), 1u);
    EXPECT_TRUE(DrawChart(0).empty());
}

TEST_F(ChartTypesTest, PointOnTheChartEdgeHits)
{
    // Both far edges belong to the chart: 100 + 200 = 300 and 50 + 100 = 150 still hit, and one
    // pixel further right misses.
    EXPECT_EQ(m_Chart->Pick(300.0f, 150.0f, SMatrix::Identity(), 0, 0, 0, nullptr, false), 1.0f);
    EXPECT_EQ(m_Chart->Pick(301.0f, 150.0f, SMatrix::Identity(), 0, 0, 0, nullptr, false), 0.0f);
}

// Without its effect a type says so at load and its charts draw nothing.
// (Every bar chart shares the effect under the key "barchart": the first
// file loaded is every chart's.)
class BarChartWithoutEffectTest : public PictureTypesTest
{
};

TEST_F(BarChartWithoutEffectTest, DrawsNothing)
{
    ReadSprites("BarChartType = { name = \"lost\" effectFile = \"gfx/FX/none.fx\" }\n");
    EXPECT_FALSE(ErrorLines().empty());
    std::unique_ptr<C2dObject> chart(SpriteType<CBarChartType>("lost")->CreateObject(*m_Graphics));
    // With one bar set, an empty result can't be put down to a chart without bars, which draws
    // nothing either.
    static_cast<CBarChartObject*>(chart.get())->SetBars({{1.0f, 1.0f, 1.0f, 1.0f}});
    TakeDraws();
    chart->Render(*m_Graphics, *m_Recording, SMatrix::Identity(), 0.0f, 0, nullptr);
    EXPECT_TRUE(TakeDraws().empty());
}

class ProgressBarTest : public PictureTypesTest
{
};

TEST_F(ProgressBarTest, ProgressIsCappedAndDrivesTheEffect)
{
    // The two colours use different notations on purpose: { 0 255 0 } counts to 255 and { 1 0 0 }
    // counts to 1. Both must reach the effect as 0-to-1 floats with an alpha of 1 added.
    ReadObjects("progressbar3dType = { name = \"bar\" size = { x = 100 y = 20 } effectFile = \"gfx/FX/progress.fx\""
                " color = { 0 255 0 } colortwo = { 1 0 0 } }\n");
    auto* type = ObjectType<CProgressbar3dType>("bar");
    ASSERT_NE(type, nullptr);
    std::unique_ptr<C3dVisibleObject> object(type->CreateObject());
    auto* bar = static_cast<CProgressbar3dObject*>(object.get());
    bar->SetProgress(150);
    EXPECT_EQ(bar->GetProgress(), 100);
    // 37 is below the cap of 100, so it is kept as it is and reaches the effect as the fraction
    // 0.37.
    bar->SetProgress(37);
    TakeDraws();
    bar->Render(*m_Graphics, *m_Recording, SMatrix::Identity(), 0.0f, 0, nullptr);
    const std::vector<SCapturedDraw> draws = TakeDraws();
    // The black frame, then the bar.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].m_Type, PT_TRIANGLESTRIP);
    EXPECT_EQ(draws[0].m_Primitives, 2);
    CShaderEffect& effect = *m_Graphics->GetEffectHandler().GetEffect(type->GetEffectId());
    EXPECT_FLOAT_EQ(effect.GetFloats("CurrentState")[0], 0.37f);
    EXPECT_EQ(effect.GetFloats("vFirstColor"), (std::vector<float>{0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(effect.GetFloats("vSecondColor"), (std::vector<float>{1.0f, 0.0f, 0.0f, 1.0f}));
    // Comparing the last corner with the type's frame quad shows that the first of the two draws
    // is the frame.
    EXPECT_EQ(Vertices<CProgressbar3dType::SVertex>(draws[0])[3].x, type->GetFrameQuad()[3].x);
}

// Lying flat with size (100, 20) and border 3: bar corners (+-1.0, 0.03,
// +-0.2), frame corners (+-1.06, 0, +-0.26).
TEST_F(ProgressBarTest, FlatBarAndFrameCorners)
{
    ReadObjects("progressbar3dType = { name = \"flat\" size = { x = 100 y = 20 } borderSize = 3"
                " vertical = no effectFile = \"gfx/FX/progress.fx\" }\n");
    auto* type = ObjectType<CProgressbar3dType>("flat");
    ASSERT_NE(type, nullptr);
    // Corner order of both quads as signs of x and z: z changes with each corner and x after two,
    // which is the order a four-vertex triangle strip needs.
    const float signs[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (int i = 0; i < 4; ++i)
    {
        // Each size unit gives 0.01 to either side of the centre, so 100 gives 1.0 and 20 gives
        // 0.2. The border of 3 adds 0.06 to the frame, and the bar lies 0.03 above it.
        EXPECT_FLOAT_EQ(type->GetBarQuad()[i].x, signs[i][0] * 1.0f);
        EXPECT_FLOAT_EQ(type->GetBarQuad()[i].y, 0.03f);
        EXPECT_FLOAT_EQ(type->GetBarQuad()[i].z, signs[i][1] * 0.2f);
        EXPECT_FLOAT_EQ(type->GetFrameQuad()[i].x, signs[i][0] * 1.06f);
        EXPECT_FLOAT_EQ(type->GetFrameQuad()[i].y, 0.0f);
        EXPECT_FLOAT_EQ(type->GetFrameQuad()[i].z, signs[i][1] * 0.26f);
    }
    EXPECT_EQ(type->GetBarQuad()[1].v, 1.0f);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(ProgressBarTest, MissingEffectDrawsNothing)
{
    // No effectFile is given at all, unlike the chart test that names an absent file. Loading
    // reports it once, and the object can still be created and rendered.
    ReadObjects("progressbar3dType = { name = \"blind\" size = { x = 10 y = 10 } }\n");
    EXPECT_EQ(ErrorLines().size(), 1u);
    std::unique_ptr<C3dVisibleObject> object(ObjectType<CProgressbar3dType>("blind")->CreateObject());
    TakeDraws();
    object->Render(*m_Graphics, *m_Recording, SMatrix::Identity(), 0.0f, 0, nullptr);
    EXPECT_TRUE(TakeDraws().empty());
}

// Writes the two textures before a test reads its type. No effect file is written here, so a test
// that wants the water effect must add it before creating objects.
class WaterTest : public PictureTypesTest
{
protected:
    void SetUp() override
    {
        PictureTypesTest::SetUp();
        WriteBase("gfx/oceanBump.tga", SolidTga(4, 4, 0xFF8080FF));
        WriteBase("gfx/sea.tga", SolidTga(4, 4, 0xFF2040A0));
    }

    void ReadWater() { ReadObjects("primitiveType = { name = \"sea\" textureFile = \"gfx/sea.tga\" size = { 8 4 } position = { 1 2 3 } }\n"); }
};

TEST_F(WaterTest, NoEffectFileStillMakesTheSurface)
{
    ReadWater();
    auto* type = ObjectType<CPrimitiveType>("sea");
    ASSERT_NE(type, nullptr);
    std::unique_ptr<C3dVisibleObject> object(type->CreateObject());
    auto* water = static_cast<CWaterObject*>(object.get());
    EXPECT_EQ(water->GetWaterEffect(), nullptr);
    EXPECT_EQ(water->GetText(), "gfx/sea.tga");
    // Even without an effect the surface has its geometry, and the second size value becomes its
    // extent along z.
    EXPECT_EQ(water->GetStrip().m_VertexCount, 3);
    EXPECT_EQ(water->GetPositionValues()[2], 3.0f);
    EXPECT_EQ(water->GetSizeZ(), 4.0f);
    EXPECT_TRUE(ErrorLines().empty());
}

// The effect gets the bump texture on tex1 and the surface on tex0; two
// objects share the bump slot, and each gives its reference back.
TEST_F(WaterTest, ObjectsShareTheBumpTextureAndReleaseIt)
{
    WriteBaseText("gfx/FX/water.fx", TestEffect({"tec0"}, "uniform sampler2D tex0;\nuniform sampler2D tex1;\n"));
    ReadWater();
    auto* type = ObjectType<CPrimitiveType>("sea");
    CTextureHandler& textures = m_Graphics->GetTextureHandler();
    // Taken before an object exists, so the count at the end shows whether the objects gave back
    // their device resources.
    const int buffers = m_Recording->GetDefaultPoolResourceCount();
    {
        std::unique_ptr<C3dVisibleObject> first(type->CreateObject());
        std::unique_ptr<C3dVisibleObject> second(type->CreateObject());
        auto* water = static_cast<CWaterObject*>(first.get());
        const int bump = water->GetBumpTextureSlot();
        ASSERT_GE(bump, 0);
        // One reference for each of the two living objects; both use the same slot.
        EXPECT_EQ(textures.GetReferenceCount(bump), 2);
        ASSERT_NE(water->GetWaterEffect(), nullptr);
        EXPECT_EQ(water->GetWaterEffect()->GetTextureParameter("tex1"), textures.GetTexture(bump));
        EXPECT_EQ(water->GetWaterEffect()->GetTextureParameter("tex0"), textures.GetTextureByName("gfx/sea.tga"));
        // Two null pointers would also satisfy the comparison above, so this line proves a texture
        // was really bound.
        EXPECT_NE(water->GetWaterEffect()->GetTextureParameter("tex0"), nullptr);
    }
    // Both objects died with the scope. The last release drops the bump texture from the handler,
    // so its name is no longer found.
    EXPECT_EQ(textures.GetTextureIndex("gfx/oceanBump.tga"), -1);
    EXPECT_EQ(m_Recording->GetDefaultPoolResourceCount(), buffers);
}

TEST_F(WaterTest, ShortListsCountAsZeroWithOneLine)
{
    ReadObjects("primitiveType = { name = \"short\" textureFile = \"gfx/sea.tga\" size = { 8 } position = { 1 } }\n");
    // Both lists are too short, size by one value and position by two, yet they share a single
    // error line. The values that were given are kept, as the 8 below shows.
    EXPECT_EQ(ErrorLines().size(), 1u);
    std::unique_ptr<C3dVisibleObject> object(ObjectType<CPrimitiveType>("short")->CreateObject());
    auto* water = static_cast<CWaterObject*>(object.get());
    EXPECT_EQ(water->GetSizeX(), 8.0f);
    EXPECT_EQ(water->GetSizeZ(), 0.0f);
    EXPECT_EQ(water->GetPositionValues()[1], 0.0f);
}
} // namespace
