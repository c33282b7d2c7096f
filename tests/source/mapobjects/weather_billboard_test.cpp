// Weather billboards on the recording device: a layer's quad from its
// picture's size and frames, and the layers a card of one, two and three
// pictures draws, with the time, the mirror and the frame it is given.

#include "graphics/billboard_object.h"
#include "graphics/camera.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/object_type_tables.h"
#include "graphics/texture_handler.h"
#include "mapobjects/weather_billboard_type.h"
#include "source/mapobjects/orv_graphics_fixture.h"
#include "valkenrathlib/graphics/picture_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace graphics_test;

// What one draw saw of the weather effect.
struct SLayerDraw
{
    // Serves only for comparison by address with the texture handler's result; the record does not
    // own it.
    CBaseTexture* m_Texture;
    float m_Time;
};

// Calls a hook after each draw, while the effect still holds that layer's parameters. Read after
// the whole card, they would show only the last layer.
class CLayerRecordingDevice : public CRecordingDevice
{
public:
    using CRecordingDevice::CRecordingDevice;
    std::function<void()> m_OnDraw;

protected:
    void ApplyDraw(const SDrawCall& draw) override
    {
        CRecordingDevice::ApplyDraw(draw);
        // The hook is set only while Draw runs, and calling an empty std::function would throw.
        if (m_OnDraw)
            m_OnDraw();
    }
};

class WeatherBillboardTest : public GraphicsFileTest
{
protected:
    void SetUp() override
    {
        GraphicsFileTest::SetUp();
        WriteBaseText("gfx/FX/billboard.fx",
                      TestEffect({"weather"}, "uniform mat4 ViewProjectionMatrix;\nuniform mat4 WorldMatrix;\n"
                                              "uniform float vXOffset;\nuniform float vFlip;\nuniform float vTime;\n"
                                              "uniform sampler2D tex0;\n"));
        // The pictures are identical white images, so tests tell them apart by texture pointer,
        // not by colour. The width of 200 is deliberately no power of two: the texture becomes 256
        // wide and the picture fills only part of it.
        for (const char* name : {"gfx/a.tga", "gfx/b.tga", "gfx/c.tga"})
            WriteBase(name, SolidTga(200, 64, 0xFFFFFFFFu));
        m_Settings = std::make_unique<CGraphicsSettings>(640, 480);
        m_Graphics = std::make_unique<COrvGraphics>(nullptr, *m_Settings, [this](const SPresentParameters& p, int) {
            m_Recording = new CLayerRecordingDevice(p);
            return std::unique_ptr<CDevice>(m_Recording);
        });
        // The types differ in how many textureFile entries they have, and their order gives the
        // slot numbers used by Texture: 0 for a.tga, 1 for b.tga and 2 for c.tga.
        WriteBaseText("interface/weather.gfx",
                      "objectTypes = {\n"
                      " weatherBillboardType = { name = \"one\" effect = \"weather\" textureFile = \"gfx/a.tga\" "
                      "noOfFrames = 4 animation = 2.5 }\n"
                      " weatherBillboardType = { name = \"two\" effect = \"weather\" textureFile = \"gfx/a.tga\" "
                      "textureFile = \"gfx/b.tga\" noOfFrames = 4 }\n"
                      " weatherBillboardType = { name = \"three\" effect = \"weather\" textureFile = \"gfx/a.tga\" "
                      "textureFile = \"gfx/b.tga\" textureFile = \"gfx/c.tga\" noOfFrames = 4 simple = yes }\n"
                      "}\n");
        EXPECT_TRUE(m_Graphics->GetTypes().ReadFile("interface/weather.gfx"));
        m_Graphics->GetTypes().LoadAllTypes();
        CCamera* camera = m_Graphics->CreateCamera({0, 30, -20}, {0, 0, 0}, {0, 1, 0}, 0.785398f, 4.0f / 3.0f, 1.0f,
                                                   500.0f, 0, 640 | (480 << 16));
        m_Graphics->SetCurrentCamera(camera);
    }

    void TearDown() override
    {
        // Ends the life of the types and the device before the base fixture cleans up; m_Recording
        // and m_Effect must not be used after this.
        m_Graphics.reset();
        GraphicsFileTest::TearDown();
    }

    CWeatherBillboardType& Type(const std::string& name)
    {
        auto* type = dynamic_cast<CWeatherBillboardType*>(m_Graphics->GetTypes().Find3dType(name));
        EXPECT_NE(type, nullptr) << name;
        return *type;
    }

    CBaseTexture* Texture(CWeatherBillboardType& type, std::size_t index)
    {
        return m_Graphics->GetTextureHandler().GetTexture(type.GetTextureSlots()[index]);
    }

    // The layers one card draws, in order.
    std::vector<SLayerDraw> Draw(CWeatherBillboardType& type, int extraIndex, float time, int frame = 0,
                                 bool mirrored = false)
    {
        // Asks for the same file and technique that the type names. The readings below hold only
        // because the handler returns the effect the type itself draws with.
        CShaderEffect* effect = m_Graphics->GetEffectHandler().GetEffect(
            m_Graphics->GetEffectHandler().LoadEffect("gfx/FX/billboard.fx", "weather", *m_Graphics->GetDevice()));
        std::vector<SLayerDraw> draws;
        // Runs inside each draw and captures the local vector by reference. A time of -1 stands
        // for a uniform that was never set, which no expected value matches.
        m_Recording->m_OnDraw = [&draws, effect] {
            const std::vector<float> time = effect->GetFloats("vTime");
            draws.push_back({effect->GetTextureParameter("tex0"), time.empty() ? -1.0f : time[0]});
        };
        // The batch has to be opened before a card is drawn in it.
        EXPECT_TRUE(type.BeginBatch(*m_Graphics));
        type.DrawBillboard(extraIndex, *m_Graphics, *m_Graphics->GetDevice(), MatrixTranslation(4, 0, 2), time, 0, 0,
                           frame, mirrored, 0.0f, 0, 1.0f);
        // The hook refers to the local vector, so it must be gone before this function returns, or
        // a later draw would write to a dead object.
        m_Recording->m_OnDraw = nullptr;
        // Lets a test read the parameters that the last layer left in the effect.
        m_Effect = effect;
        return draws;
    }

    std::unique_ptr<CGraphicsSettings> m_Settings;
    std::unique_ptr<COrvGraphics> m_Graphics;
    CLayerRecordingDevice* m_Recording = nullptr;
    CShaderEffect* m_Effect = nullptr;
};

TEST_F(WeatherBillboardTest, ALayersQuadComesFromItsPicturesSizeAndFrames)
{
    CWeatherBillboardType& one = Type("one");
    EXPECT_FLOAT_EQ(one.GetLayerFrameWidth(), 0.1953125f) << "(200 / 256) / 4";
    EXPECT_FLOAT_EQ(one.GetAnimation(), 2.5f);
    const auto& upper = one.GetUpperVertices();
    ASSERT_EQ(upper.size(), 4u);
    // The quad runs from -3.125 to 3.125 on x and from 2 to 4 on y. That is 6.25 by 2, the
    // proportions of the whole picture and not of one of its four frames.
    EXPECT_FLOAT_EQ(upper[0].x, -3.125f) << "aspect 200 / 64";
    EXPECT_FLOAT_EQ(upper[3].x, 3.125f);
    EXPECT_FLOAT_EQ(upper[0].y, 2.0f);
    EXPECT_FLOAT_EQ(upper[1].y, 4.0f);
    // The lower edge has v = 1, so v grows downwards. The height of 64 is a power of two and fills
    // its texture completely, unlike the width.
    EXPECT_FLOAT_EQ(upper[0].v, 1.0f) << "64 / 64";
    EXPECT_FLOAT_EQ(upper[2].u, 0.1953125f);
    // A single picture makes only the upper layer, so there is no second quad to draw.
    EXPECT_EQ(one.GetLowerQuad(), nullptr);
    const auto& lower = Type("two").GetLowerVertices();
    ASSERT_EQ(lower.size(), 4u);
    // The lower quad spans y = 0.3 to 2.3, and the upper one starts at 2.
    EXPECT_FLOAT_EQ(lower[0].y, 3.3f - 3.0f) << "the lower layer overlaps the upper by 0.3";
    EXPECT_FLOAT_EQ(lower[1].y, 3.3f - 1.0f);
    EXPECT_TRUE(Type("three").IsSimple());
}

TEST_F(WeatherBillboardTest, OneTwoAndThreePicturesDrawTheirLayers)
{
    CWeatherBillboardType& one = Type("one");
    CWeatherBillboardType& two = Type("two");
    CWeatherBillboardType& three = Type("three");
    // Each pair is a texture slot and the time its draw must see, in drawing order with the lower
    // layer first. With two pictures, slot 1 lies below and gets the card's time. With three, the
    // extra index picks the lower picture: 2 selects slot 2, while 0 and values past the last
    // slot, 3 and 40, leave only the upper layer.
    const struct
    {
        CWeatherBillboardType* type;
        int extra;
        std::vector<std::pair<std::size_t, float>> layers;
    } cases[] = {
        {&one, 0, {{0, 0.0f}}},
        {&one, 3, {{0, 0.0f}}},
        {&two, 0, {{1, 7.5f}, {0, 0.0f}}},
        {&three, 2, {{2, 0.0f}, {0, 0.0f}}},
        {&three, 0, {{0, 0.0f}}},
        {&three, 3, {{0, 0.0f}}},
        {&three, 40, {{0, 0.0f}}},
    };
    for (const auto& c : cases)
    {
        // The time is neither 0 nor -1, so a layer that receives the card's time can be told from
        // one held at zero and from an unset uniform.
        const std::vector<SLayerDraw> draws = Draw(*c.type, c.extra, 7.5f);
        // Stops on a wrong count, since the loop uses the index of a draw to read the expected
        // layers.
        ASSERT_EQ(draws.size(), c.layers.size()) << c.type->GetName() << " " << c.extra;
        for (std::size_t i = 0; i < draws.size(); ++i)
        {
            EXPECT_EQ(draws[i].m_Texture, Texture(*c.type, c.layers[i].first)) << c.type->GetName() << " " << i;
            EXPECT_EQ(draws[i].m_Time, c.layers[i].second) << c.type->GetName() << " " << i;
        }
    }
}

TEST_F(WeatherBillboardTest, MirroredCardsTurnAndFlipAndNegativeFramesCountAsTheFirst)
{
    CWeatherBillboardType& one = Type("one");
    const SMatrix inverseView = m_Graphics->GetCurrentCamera()->Get3dCamera().GetInverseViewMatrix();
    // The translation must equal the one Draw passes to DrawBillboard, otherwise the world
    // matrices could not agree.
    const SMatrix facing = CBillboardType::MakeFacingMatrix(inverseView, MatrixTranslation(4, 0, 2));
    // Frame 2 starts two frame widths in, at 0.390625, while frame -3 gives offset 0 like the
    // first frame. For the mirrored card the half turn is the left factor, so it acts on the quad
    // before the card is turned to the camera.
    const struct { bool mirrored; int frame; float flip; float offset; SMatrix world; } cases[] = {
        {false, 2, 1.0f, 2 * 0.1953125f, facing},
        {true, -3, -1.0f, 0.0f, MatrixMultiply(MatrixRotationY(3.1415927f), facing)},
    };
    for (const auto& c : cases)
    {
        // The type has one picture and draws one layer, so the parameters read below belong to
        // that draw alone.
        Draw(one, 0, 0.0f, c.frame, c.mirrored);
        EXPECT_EQ(m_Effect->GetFloats("vFlip"), std::vector<float>{c.flip});
        EXPECT_FLOAT_EQ(m_Effect->GetFloats("vXOffset")[0], c.offset);
        const std::vector<float> world = m_Effect->GetFloats("WorldMatrix");
        ASSERT_EQ(world.size(), 16u);
        // The 16 floats are compared row by row: i = 13, for example, is row 3, column 1.
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(world[static_cast<std::size_t>(i)], c.world.m[i / 4][i % 4], 1e-5f) << c.mirrored << " " << i;
    }
}
} // namespace
