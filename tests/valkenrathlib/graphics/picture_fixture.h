/*
 * Tests read definitions from text, draw, and then inspect what reached the device. SetUp writes
 * the effects and textures that the definitions can name, MakeGraphics hands over a factory that
 * builds a CCapturingDevice, and ReadObjects passes entries through a file into the type tables,
 * where SpriteType and ObjectType look them up. Draws pile up in the device until TakeDraws
 * empties the list, and Vertices turns the copied bytes of one draw back into typed vertices.
 */
#pragma once
// A fixture for the tests of the picture, chart, bar, water, particle and
// map text types: the sprite fixture on a device that also keeps each draw
// with the texture of stage 0, the effects the types name, and definitions
// read from text into the type tables.

#include "graphics/device/device.h"
#include "sprite_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace graphics_test
{
// One draw as the back-end got it.
struct SCapturedDraw
{
    EPrimitiveType m_Type = PT_TRIANGLELIST;
    int m_Primitives = 0;
    int m_Start = 0;
    // True when the vertices came from the caller's memory; otherwise m_Vertices stays empty.
    bool m_FromMemory = false;
    // What stage 0 held at the moment of the draw, so a later texture change does not alter it.
    CBaseTexture* m_Texture = nullptr;
    std::vector<std::uint8_t> m_Vertices;
};

class CCapturingDevice : public CRecordingDevice
{
public:
    using CRecordingDevice::CRecordingDevice;
    std::vector<SCapturedDraw> m_Draws;

protected:
    void ApplyDraw(const SDrawCall& draw) override
    {
        CRecordingDevice::ApplyDraw(draw);
        SCapturedDraw captured;
        captured.m_Type = draw.m_Type;
        captured.m_Primitives = draw.m_Primitives;
        captured.m_Start = draw.m_Start;
        captured.m_FromMemory = draw.m_UserVertices != nullptr;
        captured.m_Texture = GetTexture(0);
        if (draw.m_UserVertices != nullptr)
        {
            // The bytes are copied because the pointer belongs to the caller and may not outlive
            // the call. A fan of 75 triangles copies 77 vertices of m_UserStride bytes each.
            const auto* bytes = static_cast<const std::uint8_t*>(draw.m_UserVertices);
            const int count = GetPrimitiveVertexCount(draw.m_Type, draw.m_Primitives);
            captured.m_Vertices.assign(bytes, bytes + static_cast<std::ptrdiff_t>(count) * draw.m_UserStride);
        }
        m_Draws.push_back(std::move(captured));
    }
};

// An effect of the techniques, one pass each, declaring the uniforms.
inline std::string TestEffect(const std::vector<std::string>& techniques, const std::string& uniforms)
{
    std::string text;
    for (const std::string& technique : techniques)
        text += "//@technique " + technique + "\n//@pass vs=TestVertex fs=TestFragment\n";
    // The uniforms stand outside the #ifdef blocks, so both shader stages see them.
    text += uniforms;
    text += "#ifdef VERTEX_SHADER\nin vec3 inPosition;\nvoid TestVertex() { gl_Position = vec4(inPosition, 1.0); }\n"
            "#endif\n#ifdef FRAGMENT_SHADER\nvoid TestFragment() { outColor = vec4(1.0); }\n#endif\n";
    return text;
}

class PictureTypesTest : public SpriteGraphicsTest
{
protected:
    void SetUp() override
    {
        SpriteGraphicsTest::SetUp();
        WriteBaseText("gfx/FX/barchart.fx",
                      TestEffect({"tec0"}, "uniform mat4 InverseView;\nuniform vec4 vColorBarheight[20];\n"
                                           "uniform vec4 vScreenPosWidthHeight;\n"));
        WriteBaseText("gfx/FX/scroll.fx",
                      TestEffect({"tec0", "ScrollTech"}, "uniform mat4 WorldViewProjectionMatrix;\n"
                                                         "uniform float CurrentState;\nuniform sampler2D tex0;\n"));
        WriteBaseText("gfx/FX/progress.fx",
                      TestEffect({"tec0"}, "uniform mat4 WorldViewProjectionMatrix;\nuniform float CurrentState;\n"
                                           "uniform vec4 vFirstColor;\nuniform vec4 vSecondColor;\n"));
        WriteBase("gfx/panel.tga", SolidTga(48, 48, 0xFF808080));
        // Twice the width of panel.tga at the same height: room for two 48 x 48 frames side by
        // side.
        WriteBase("gfx/two_frames.tga", SolidTga(96, 48, 0xFF808080));
        WriteBase("gfx/strip.tga", SolidTga(64, 16, 0xFF808080));
    }

    std::unique_ptr<CGraphics> MakeGraphics() override
    {
        return std::make_unique<CGraphics>(nullptr, m_Settings, [this](const SPresentParameters& parameters, int) {
            SPresentParameters made = parameters;
            // Overrides the requested size, so expected pixel positions do not depend on the
            // settings.
            made.m_BackBufferWidth = SCREEN_WIDTH;
            made.m_BackBufferHeight = SCREEN_HEIGHT;
            // Both members point at one device, which the returned unique_ptr owns; they must not
            // be used once that owner has destroyed it.
            m_Capture = new CCapturingDevice(made);
            m_Recording = m_Capture;
            return std::unique_ptr<CDevice>(m_Capture);
        });
    }

    // Reads the entries inside an objectTypes block and initialises them.
    void ReadObjects(const std::string& entries)
    {
        // Static, so it counts on across the tests of a process: each call gets a new path and
        // never overwrites the file of an earlier one.
        static int files = 0;
        const std::string path = "interface/objects" + std::to_string(++files) + ".gfx";
        WriteBaseText(path, "objectTypes = {\n" + entries + "}\n");
        // A failed assertion leaves only this function, skipping LoadAllTypes; the calling test
        // goes on.
        ASSERT_TRUE(m_Graphics->GetTypes().ReadFile(path));
        m_Graphics->GetTypes().LoadAllTypes();
    }

    // Null when the type found is not a T, so a test should check the result before using it.
    template <typename T>
    T* SpriteType(const std::string& name) const
    {
        return dynamic_cast<T*>(m_Graphics->GetTypes().FindSpriteType(name));
    }

    template <typename T>
    T* ObjectType(const std::string& name) const
    {
        return dynamic_cast<T*>(m_Graphics->GetTypes().Find3dType(name));
    }

    // The draws since the last call.
    std::vector<SCapturedDraw> TakeDraws()
    {
        std::vector<SCapturedDraw> draws;
        // The swap leaves the device's list empty, so the next call returns only later draws.
        draws.swap(m_Capture->m_Draws);
        return draws;
    }

    // V must match the layout the draw used, as the count is simply bytes divided by sizeof(V). A
    // draw from a buffer gives an empty vector.
    template <typename V>
    static std::vector<V> Vertices(const SCapturedDraw& draw)
    {
        const auto* first = reinterpret_cast<const V*>(draw.m_Vertices.data());
        return {first, first + draw.m_Vertices.size() / sizeof(V)};
    }

    CCapturingDevice* m_Capture = nullptr;
};
} // namespace graphics_test
