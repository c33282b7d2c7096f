// Light types read from definition files and the lights the graphics object
// makes from them.

#include "graphics/light_object.h"
#include "graphics/light_type.h"
#include "graphics/object_type_tables.h"
#include "sprite_fixture.h"

#include <gtest/gtest.h>

using namespace graphics_test;

// The tests write small definition files through the fixture, so parsing a type and creating a
// light from it are checked together.
class LightTypeTest : public SpriteGraphicsTest
{
protected:
    // Wraps one entry in a lightTypes block, reads it and creates the light named "light", so the
    // entry has to use that name. The result can be null and is asserted by the callers before
    // use.
    const CLightObject* Light(const std::string& entry)
    {
        // Static, so that calls in one run never write the same path twice: the first gives
        // interface/lights1.gfx, the next interface/lights2.gfx.
        static int files = 0;
        const std::string path = "interface/lights" + std::to_string(++files) + ".gfx";
        WriteBaseText(path, "lightTypes = {\n" + entry + "}\n");
        EXPECT_TRUE(m_Graphics->GetTypes().ReadFile(path));
        return m_Graphics->CreateLight("light");
    }
};

TEST_F(LightTypeTest, KindsAndValues)
{
    // Kinds are matched with their case: "pointlight" is not "PointLight" and falls back to
    // LIGHT_SPOT, as does an entry without the key, which nullptr stands for.
    const struct
    {
        const char* m_Kind;
        ELightType m_Type;
    } cases[] = {{"\"SpotLight\"", LIGHT_SPOT},
                 {"\"DirectionalLight\"", LIGHT_DIRECTIONAL},
                 {"\"PointLight\"", LIGHT_POINT},
                 {"\"pointlight\"", LIGHT_SPOT},
                 {nullptr, LIGHT_SPOT}};
    // Each pass defines "light" again in the same graphics object, so the latest definition has to
    // win; otherwise the second pass would still find LIGHT_SPOT.
    for (const auto& c : cases)
    {
        const std::string kind = c.m_Kind != nullptr ? std::string("light = ") + c.m_Kind + "\n" : "";
        const CLightObject* light =
            Light("lightType = { name = \"light\" " + kind + "theta = 0.5 phi = 0.75 diffuse = { 1 0.5 0 1 } }\n");
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->GetLight().m_Type, c.m_Type) << kind;
        // The cone angles stay in the record whatever the kind.
        EXPECT_EQ(light->GetLight().m_Theta, 0.5f);
        EXPECT_EQ(light->GetLight().m_Phi, 0.75f);
    }
}

TEST_F(LightTypeTest, ColoursAndVectorsAreStoredAsRead)
{
    const CLightObject* light = Light(R"(lightType = {
        name = "light"
        diffuse = { 1 0.5 0 1 }
        specular = { 2 3 4 5 }
        ambient = { 0.25 0.25 0.25 1 }
        position = { 1 2 3 }
        direction = { 0 -1 0 }
        attenuation = { 1 0.1 0.01 }
        falloff = 2 range = 500
    }
)");
    ASSERT_NE(light, nullptr);
    const SLight& record = light->GetLight();
    EXPECT_EQ(record.m_Diffuse, (SColorValue{1.0f, 0.5f, 0.0f, 1.0f}));
    // A value above 1 is not taken as 0 to 255.
    EXPECT_EQ(record.m_Specular, (SColorValue{2.0f, 3.0f, 4.0f, 5.0f}));
    EXPECT_EQ(record.m_Ambient, (SColorValue{0.25f, 0.25f, 0.25f, 1.0f}));
    EXPECT_EQ(record.m_Position.y, 2.0f);
    EXPECT_EQ(record.m_Direction.y, -1.0f);
    EXPECT_EQ(record.m_Attenuation0, 1.0f);
    EXPECT_EQ(record.m_Attenuation1, 0.1f);
    EXPECT_EQ(record.m_Attenuation2, 0.01f);
    EXPECT_EQ(record.m_Falloff, 2.0f);
    EXPECT_EQ(record.m_Range, 500.0f);
    // Reading the type adds nothing to the count; the one light comes from CreateLight.
    EXPECT_EQ(m_Graphics->GetLightCount(), 1u);
}

TEST_F(LightTypeTest, UnknownNameMakesNoLight)
{
    EXPECT_EQ(m_Graphics->CreateLight("nothing"), nullptr);
    EXPECT_EQ(m_Graphics->GetLightCount(), 0u);
}

TEST_F(LightTypeTest, AMalformedNumberIsReportedAndTheOtherKeysStillRead)
{
    const std::string path = "interface/bad_lights.gfx";
    WriteBaseText(path, "lightTypes = {\n lightType = { name = \"light\" range = far theta = 0.5 "
                        "diffuse = { 1 x 0 1 } light = \"PointLight\" }\n}\n");
    // The read as a whole fails, yet the type is kept and a light can be made from it.
    EXPECT_FALSE(m_Graphics->GetTypes().ReadFile(path));
    EXPECT_FALSE(m_Log.empty());
    const CLightObject* light = m_Graphics->CreateLight("light");
    ASSERT_NE(light, nullptr);
    const SLight& record = light->GetLight();
    EXPECT_EQ(record.m_Type, LIGHT_POINT);
    // The word "far" is no number, so the range stays 0, while theta after it is still read.
    EXPECT_EQ(record.m_Range, 0.0f);
    EXPECT_EQ(record.m_Theta, 0.5f);
    // The bad entry is the second of four; the values before and after it are expected in their
    // own components.
    EXPECT_EQ(record.m_Diffuse.r, 1.0f);
    EXPECT_EQ(record.m_Diffuse.a, 1.0f);
}
