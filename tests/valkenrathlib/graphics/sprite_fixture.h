#pragma once
// A fixture for the tests of sprites and the graphics object's scene: the
// file fixture with a graphics object of 1024 x 768 on a recording device,
// the button effect on the file system, pictures made on the fly, sprite
// types read from definition text, and a clock the test moves.

#include "graphics/device/recording_device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "graphics/sprite.h"
#include "graphics/sprite_type.h"
#include "graphics_fixture.h"
#include "platform/clock.h"

#include <functional>
#include <memory>
#include <string>

namespace graphics_test
{
// The techniques of the button states, each one pass of one program.
inline const char* const SPRITE_EFFECT = R"(//@technique up
//@pass vs=SpriteVertex fs=SpriteUp
//@technique down
//@pass vs=SpriteVertex fs=SpriteUp
//@technique over
//@pass vs=SpriteVertex fs=SpriteUp
//@technique disable
//@pass vs=SpriteVertex fs=SpriteUp
uniform mat4 WorldViewProjectionMatrix;
uniform sampler2D tex0;
uniform vec4 Color = vec4(1.0, 1.0, 1.0, 1.0);
uniform float vXOffset = 0.0;
#ifdef VERTEX_SHADER
in vec3 inPosition;
void SpriteVertex() { gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0); }
#endif
#ifdef FRAGMENT_SHADER
void SpriteUp() { outColor = Color; }
#endif
)";

// A clock that stands still until the test moves it.
class CManualClock : public CClock
{
public:
    void Start() override {}
    void Reset() override { m_Time = 0.0; }
    void Stop() override {}
    void Restart() override {}
    double GetTime() const override { return m_Time; }
    bool IsRunning() const override { return true; }
    void SetTime(double time) { m_Time = time; }

private:
    double m_Time = 0.0;
};

// A 32-bit TGA, top row first in the function, whose texels come from it (ARGB).
inline std::vector<std::uint8_t> PatternTga(int width, int height, const std::function<std::uint32_t(int, int)>& texel)
{
    std::vector<std::uint8_t> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = static_cast<std::uint8_t>(width);
    bytes[13] = static_cast<std::uint8_t>(width >> 8);
    bytes[14] = static_cast<std::uint8_t>(height);
    bytes[15] = static_cast<std::uint8_t>(height >> 8);
    bytes[16] = 32;
    bytes[17] = 8 | 0x20; // origin at the top left
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int shift : {0, 8, 16, 24})
                bytes.push_back(static_cast<std::uint8_t>(texel(x, y) >> shift));
    return bytes;
}

// An A8R8G8B8 picture in the layout the DXT writer takes.
inline SImage PatternImage(int width, int height, const std::function<std::uint32_t(int, int)>& texel)
{
    SImage image;
    image.m_Format = FMT_A8R8G8B8;
    image.m_Width = width;
    image.m_Height = height;
    std::vector<std::uint8_t> texels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int shift : {0, 8, 16, 24})
                texels.push_back(static_cast<std::uint8_t>(texel(x, y) >> shift));
    image.m_Levels.push_back(texels);
    return image;
}

class SpriteGraphicsTest : public GraphicsFileTest
{
protected:
    static constexpr int SCREEN_WIDTH = 1024;
    static constexpr int SCREEN_HEIGHT = 768;

    void SetUp() override
    {
        GraphicsFileTest::SetUp();
        WriteBaseText("gfx/FX/buttonstate.fx", SPRITE_EFFECT);
        m_Settings.SetFullScreen(false);
        m_Graphics = MakeGraphics();
        auto clock = std::make_unique<CManualClock>();
        m_Clock = clock.get();
        m_Graphics->SetClock(std::move(clock));
        m_Graphics->SetSleepFunction([this](int milliseconds) { m_Sleeps.push_back(milliseconds); });
        m_Log.clear();
    }

    void TearDown() override
    {
        m_Graphics.reset();
        GraphicsFileTest::TearDown();
    }

    virtual std::unique_ptr<CGraphics> MakeGraphics()
    {
        return std::make_unique<CGraphics>(nullptr, m_Settings, DeviceFactory());
    }

    CGraphics::FDeviceFactory DeviceFactory()
    {
        return [this](const SPresentParameters& parameters, int) {
            SPresentParameters made = parameters;
            made.m_BackBufferWidth = SCREEN_WIDTH;
            made.m_BackBufferHeight = SCREEN_HEIGHT;
            m_Recording = new CRecordingDevice(made);
            return std::unique_ptr<CDevice>(m_Recording);
        };
    }

    // Reads the entries (inside a spriteTypes block) and initialises them.
    void ReadSprites(const std::string& entries)
    {
        static int files = 0;
        const std::string path = "interface/sprites" + std::to_string(++files) + ".gfx";
        WriteBaseText(path, "spriteTypes = {\n" + entries + "}\n");
        ASSERT_TRUE(m_Graphics->GetTypes().ReadFile(path));
        m_Graphics->GetTypes().LoadAllTypes();
    }

    CSpriteType* Sprite(const std::string& name) const
    {
        return dynamic_cast<CSpriteType*>(m_Graphics->GetTypes().FindSpriteType(name));
    }

    CShaderEffect* ButtonEffect() const
    {
        const CSpriteType* any = nullptr;
        m_Graphics->GetTypes().GetSpriteTypes().ForEach([&any](C2dObjectType* type) {
            any = dynamic_cast<CSpriteType*>(type);
        });
        return any ? any->GetEffect() : nullptr;
    }

    std::vector<std::string> ErrorLines() const { return Lines(LOG_CATEGORY_VALKENRATH_ERROR); }

    CGraphicsSettings m_Settings{SCREEN_WIDTH, SCREEN_HEIGHT};
    std::unique_ptr<CGraphics> m_Graphics;
    CRecordingDevice* m_Recording = nullptr;
    CManualClock* m_Clock = nullptr;
    std::vector<int> m_Sleeps;
};
} // namespace graphics_test
