#pragma once
// The game graphics object on a recording device that also keeps the
// vertices drawn from memory, over a temporary data folder; the files the
// test writes before MakeGraphics are what the object finds.

#include "graphics/device/recording_device.h"
#include "graphics/graphics_settings.h"
#include "mapobjects/orv_graphics.h"
#include "valkenrathlib/graphics/graphics_fixture.h"
#include "valkenrathlib/graphics/sprite_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace mapobjects_test
{
// One draw from memory: its primitive type, its vertices' floats and the
// texture of stage 0.
struct SUserDraw
{
    EPrimitiveType m_Type = PT_TRIANGLELIST;
    int m_Stride = 0;
    std::vector<float> m_Floats;
    CBaseTexture* m_Texture = nullptr;

    // Field f of vertex v.
    float At(int vertex, int field) const
    {
        return m_Floats[static_cast<std::size_t>(vertex * m_Stride / 4 + field)];
    }
};

class CVertexRecordingDevice : public CRecordingDevice
{
public:
    using CRecordingDevice::CRecordingDevice;
    std::vector<SUserDraw> m_UserDraws;

protected:
    void ApplyDraw(const SDrawCall& draw) override
    {
        CRecordingDevice::ApplyDraw(draw);
        if (draw.m_UserVertices == nullptr || draw.m_Indexed)
            return;
        int vertices = draw.m_Type == PT_TRIANGLEFAN ? draw.m_Primitives + 2 : draw.m_Primitives * 3;
        SUserDraw user;
        user.m_Type = draw.m_Type;
        user.m_Stride = draw.m_UserStride;
        const auto* floats = static_cast<const float*>(draw.m_UserVertices);
        user.m_Floats.assign(floats, floats + vertices * draw.m_UserStride / 4);
        user.m_Texture = GetTexture(0);
        m_UserDraws.push_back(std::move(user));
    }
};

class OrvGraphicsTest : public graphics_test::GraphicsFileTest
{
protected:
    void TearDown() override
    {
        m_Graphics.reset();
        GraphicsFileTest::TearDown();
    }

    void MakeGraphics(int width = 1024, int height = 768)
    {
        m_Settings = std::make_unique<CGraphicsSettings>(width, height);
        m_Graphics = std::make_unique<COrvGraphics>(
            nullptr, *m_Settings, [this, width, height](const SPresentParameters& parameters, int) {
                SPresentParameters made = parameters;
                made.m_BackBufferWidth = width;
                made.m_BackBufferHeight = height;
                m_Recording = new CVertexRecordingDevice(made);
                return std::unique_ptr<CDevice>(m_Recording);
            });
        m_Recording->ClearRecords();
        m_Recording->m_UserDraws.clear();
    }

    // Reads a definition file's text.
    bool ReadGfx(const std::string& text)
    {
        static int files = 0;
        const std::string path = "interface/test" + std::to_string(++files) + ".gfx";
        WriteBaseText(path, text);
        return m_Graphics->GetTypes().ReadFile(path);
    }

    int CountRecords(const std::string& prefix) const
    {
        return static_cast<int>(m_Recording->GetRecordsStartingWith(prefix).size());
    }

    std::unique_ptr<CGraphicsSettings> m_Settings;
    std::unique_ptr<COrvGraphics> m_Graphics;
    CVertexRecordingDevice* m_Recording = nullptr;
};
} // namespace mapobjects_test
