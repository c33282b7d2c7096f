// Area circles, and the weather billboards' queue that the late hook draws.

#include "orv_graphics_fixture.h"

#include "graphics/billboard_object.h"
#include "graphics/billboard_type.h"
#include "graphics/camera.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/object_type_tables.h"
#include "graphics/texture_handler.h"
#include "mapobjects/area_circle_object.h"
#include "valkenrathlib/graphics/picture_fixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace graphics_test;
using namespace mapobjects_test;

namespace
{
// Checks the geometry, effect parameters and draw calls of an area circle on a recording device,
// and that the late 3D hook draws and empties the graphics object's weather billboard queue. SetUp
// puts the circle's effect and sector texture in place before the graphics object is made, because
// a new circle already has both loaded. The tests then set a scale or colour, draw once through
// DrawCircle and read the records or the effect's values.
class AreaCircleTest : public OrvGraphicsTest
{
protected:
    void SetUp() override
    {
        OrvGraphicsTest::SetUp();
        WriteBaseText("gfx/FX/circle.fx",
                      TestEffect({"circle"}, "uniform mat4 WorldMatrix;\nuniform mat4 ViewMatrix;\n"
                                             "uniform mat4 ProjectionMatrix;\nuniform vec2 vStrength;\n"
                                             "uniform sampler2D SectorTex;\n//@sampler SectorTex unit=0\n"));
        WriteBase("map/Sector.dds", SolidDds(32, 32, 0xFFFFFFFFu));
        MakeGraphics();
        // The last argument packs the viewport's size, width in the low 16 bits and height above
        // them; 1024 by 768 agrees with the 4 / 3 aspect.
        CCamera* camera = m_Graphics->CreateCamera({0.0f, 40.0f, -10.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f},
                                                   0.785398f, 4.0f / 3.0f, 1.0f, 500.0f, 0, 1024 | (768 << 16));
        m_Graphics->SetCurrentCamera(camera);
    }

    void DrawCircle(CAreaCircleObject& circle)
    {
        // Earlier records are dropped, so that the counts cover this one draw.
        m_Recording->ClearRecords();
        circle.Render(*m_Graphics, *m_Recording, MatrixTranslation(3.0f, 0.0f, 4.0f), 0.0f, 0, nullptr);
    }
};

TEST_F(AreaCircleTest, NothingIsDrawnUntilARadiusIsSet)
{
    CAreaCircleObject circle(*m_Graphics);
    EXPECT_EQ(circle.GetScale(), 0.0f);
    EXPECT_EQ(circle.GetVertexWrites(), 0);
    EXPECT_NE(m_Graphics->GetEffectHandler().GetEffect(circle.GetEffectId()), nullptr);
    EXPECT_NE(m_Graphics->GetTextureHandler().GetTexture(circle.GetTextureSlot()), nullptr);
    DrawCircle(circle);
    EXPECT_EQ(CountRecords("DRAW"), 0);
    circle.SetScale(5.0f);
    // The same radius again must not write the vertices a second time, so the count below stays 1.
    circle.SetScale(5.0f);
    EXPECT_EQ(circle.GetVertexWrites(), 1);
    EXPECT_EQ(circle.GetScale(), 5.0f);
    const auto& v = circle.GetVertices();
    // Vertex 0 is the centre, with texture coordinates (1, 1). The middles of the sides have one
    // coordinate at 0 and the corners have both, so the texture holds a quarter of the circle and
    // is mirrored into the other three. With radius 5 the square reaches from -5 to 5.
    const struct
    {
        int index;
        float x, z, u, v;
    } cases[] = {{0, 0, 0, 1, 1}, {1, 0, 5, 1, 0}, {2, -5, 5, 0, 0}, {4, -5, -5, 0, 0}, {7, 5, 0, 0, 1}, {8, 5, 5, 0, 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(v[c.index].x, c.x) << c.index;
        EXPECT_EQ(v[c.index].y, 0.0f) << c.index;
        EXPECT_EQ(v[c.index].z, c.z) << c.index;
        EXPECT_EQ(v[c.index].u, c.u) << c.index;
        EXPECT_EQ(v[c.index].v, c.v) << c.index;
    }
    // Nine vertices in three rows of three make four squares of two triangles each, hence the 8
    // and the 9 in the record.
    DrawCircle(circle);
    EXPECT_EQ(m_Recording->GetRecordsStartingWith("DRAWUP"),
              (std::vector<std::string>{"DRAWUP indexed 4 8 vertices 9 start 0"}));
}

TEST_F(AreaCircleTest, RedAndAlphaAreTheStrength)
{
    CAreaCircleObject circle(*m_Graphics);
    circle.SetScale(2.0f);
    // Four different values, so that a mixed-up channel would show: only 0.25 and 0.75 may arrive
    // in vStrength, not the green or the blue.
    circle.SetColor(CColor(0.25f, 0.9f, 0.1f, 0.75f), true);
    DrawCircle(circle);
    CShaderEffect& effect = *m_Graphics->GetEffectHandler().GetEffect(circle.GetEffectId());
    EXPECT_EQ(effect.GetFloats("vStrength"), (std::vector<float>{0.25f, 0.75f}));
    // Element 12 starts the matrix's fourth row, the translation, and is the x of 3 that
    // DrawCircle passes.
    EXPECT_EQ(effect.GetFloats("WorldMatrix")[12], 3.0f);
    EXPECT_EQ(effect.GetTextureParameter("SectorTex"), m_Graphics->GetTextureHandler().GetTexture(circle.GetTextureSlot()));
}

TEST_F(AreaCircleTest, TheLateHookDrawsTheWeatherBillboardQueue)
{
    WriteBaseText("gfx/FX/billboard.fx",
                  TestEffect({"standard"}, "uniform mat4 ViewProjectionMatrix;\nuniform mat4 WorldMatrix;\n"));
    WriteBase("gfx/rain.tga", SolidTga(64, 16, 0xFFFFFFFF));
    ASSERT_TRUE(ReadGfx("objectTypes = {\n billboardType = { name = \"rain\" textureFile = \"gfx/rain.tga\" }\n}\n"));
    m_Graphics->GetTypes().LoadAllTypes();
    C3dObjectType* rain = m_Graphics->GetTypes().Find3dType("rain");
    ASSERT_NE(rain, nullptr);
    std::unique_ptr<C3dVisibleObject> drop(rain->CreateObject());
    // The queue takes a plain pointer, so drop must live until the hook has run.
    m_Graphics->GetWeatherBillboardQueue().push_back(static_cast<CBillboardObject*>(drop.get()));
    m_Recording->ClearRecords();
    m_Graphics->RenderLate3d();
    EXPECT_EQ(CountRecords("DRAW indexed"), 1);
    // An entry left behind would be drawn again by the next call and would outlive the object.
    EXPECT_TRUE(m_Graphics->GetWeatherBillboardQueue().empty());
    EXPECT_TRUE(GetBillboardQueue().empty()) << "the engine's queue is another";
}
} // namespace
