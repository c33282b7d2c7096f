/*
 * Puts small effect files, a font and a script into the base folder, then has the graphics types
 * read the script, so that marker code can find them by name. SetUp works on the m_Graphics and
 * m_Log of the base fixture, so the base set-up has to run first. A test aims the view with
 * LookDownAt and draws, then reads the result back in two ways: Records gives the device calls
 * kept by m_Recording, while EffectOf and Float give the values an effect holds.
 */
#pragma once
// A fixture for the tests of the map markers: the picture fixture (a device
// that keeps each draw) with the effects the marker types name, the font
// "allies_country", pictures made on the fly and a camera looking down on
// the map plane from above.

#include "font_fixture.h"
#include "graphics/bitmap_font.h"
#include "graphics/camera.h"
#include "graphics/effect_handler.h"
#include "picture_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace graphics_test
{
class MarkerTypesTest : public PictureTypesTest
{
protected:
    void SetUp() override
    {
        PictureTypesTest::SetUp();
        WriteBaseText("gfx/FX/billboard.fx",
                      TestEffect({"standard"}, "uniform mat4 ViewProjectionMatrix;\nuniform mat4 WorldMatrix;\n"
                                               "uniform float vMultiplier;\nuniform float vXOffset;\n"
                                               "uniform float vScale;\nuniform float vFlip;\n"
                                               "uniform sampler2D tex0;\n"));
        // Declares the matrices and vXOffset but no vMultiplier, vScale, vFlip or tex0, so
        // billboard code also meets an effect with fewer parameters.
        WriteBaseText("gfx/FX/billboard_other.fx",
                      TestEffect({"standard"}, "uniform mat4 ViewProjectionMatrix;\nuniform mat4 WorldMatrix;\n"
                                               "uniform float vXOffset;\n"));
        WriteBaseText("gfx/FX/battlearrow.fx",
                      TestEffect({"BattleArrow"}, "uniform mat4 WorldViewProjectionMatrix;\nuniform vec2 CameraPosition;\n"
                                                  "uniform vec4 ArrowColorAlpha;\nuniform float ArrowTransparency;\n"
                                                  "uniform float NoFade;\nuniform sampler2D tex0;\n"
                                                  "uniform sampler2D tex1;\n//@sampler tex0 unit=0\n"
                                                  "//@sampler tex1 unit=1\n"));
        WriteBaseText("gfx/FX/mapinfo.fx",
                      TestEffect({"MapInfo", "MapInfoText"},
                                 "uniform mat4 WorldViewProjectionMatrix;\nuniform vec2 CameraPosition;\n"
                                 "uniform vec4 ArrowColorAlpha;\nuniform float IconTransparency;\n"
                                 "uniform float IconRotation;\nuniform vec2 IconPosition;\n"
                                 "uniform sampler2D tex0;\n//@sampler tex0 unit=0\n"));
        WriteBaseText("gfx/FX/arrow.fx", TestEffect({"Arrow"}, "uniform mat4 WorldViewProjectionMatrix;\n"));
        WriteBaseText("gfx/fonts/allies.fnt", StandardFnt());
        WriteBase("gfx/fonts/allies.tga", SolidTga(256, 256, 0xFFFFFFFFu));
        WriteBaseText("interface/marker_fonts.gfx",
                      "bitmapfonts = {\n bitmapfont = { name = \"allies_country\" fontName = \"allies\" }\n}\n");
        ASSERT_TRUE(m_Graphics->GetTypes().ReadFile("interface/marker_fonts.gfx"));
        // Lines logged during set-up are dropped, so a test that looks at the log sees its own.
        m_Log.clear();
    }

    // A camera over the map plane looking down at (x, 0, z) from the south, as the map's does.
    CCamera& LookDownAt(float x, float z, float height)
    {
        // The eye stands a quarter of the height south of the target: LookDownAt(10, 20, 100) puts
        // it at (10, 100, -5). Straight above, the view direction would be parallel to the up
        // vector and leave the camera without a sideways axis. The last argument packs the width
        // into the low 16 bits and the height above them.
        CCamera* camera = m_Graphics->CreateCamera({x, height, z - 0.25f * height}, {x, 0.0f, z}, {0.0f, 1.0f, 0.0f},
                                                   0.785398f,
                                                   static_cast<float>(SCREEN_WIDTH) / SCREEN_HEIGHT, 1.0f, 1000.0f, 0,
                                                   SCREEN_WIDTH | (SCREEN_HEIGHT << 16));
        m_Graphics->SetCurrentCamera(camera);
        return *camera;
    }

    CBitmapFont* LabelFont() const
    {
        // The cast gives null when the name belongs to another kind of font.
        return dynamic_cast<CBitmapFont*>(m_Graphics->GetTypes().FindFont("allies_country"));
    }

    CShaderEffect* EffectOf(int id) const { return m_Graphics->GetEffectHandler().GetEffect(id); }

    std::vector<std::string> Records(const std::string& prefix) const
    {
        return m_Recording->GetRecordsStartingWith(prefix);
    }

    static float Float(const CShaderEffect& effect, const std::string& name, std::size_t index = 0)
    {
        // An index past the values held gives -12345, so a missing value fails the caller's
        // comparison instead of being read out of range.
        const std::vector<float> values = effect.GetFloats(name);
        return index < values.size() ? values[index] : -12345.0f;
    }
};
} // namespace graphics_test
