#pragma once
// A generated world mounted with a graphics object on the recording device
// (640 x 480), for the tests that read the world's interface types and draw
// their objects.

#include "generated_world_fixture.h"

#include "graphics/device/recording_device.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"

#include <memory>

class RecordingGraphicsWorldTest : public GeneratedWorldTest
{
protected:
    static constexpr int SCREEN_WIDTH = 640;
    static constexpr int SCREEN_HEIGHT = 480;

    void SetUp() override
    {
        GeneratedWorldTest::SetUp();
        CGraphicsSettings settings(SCREEN_WIDTH, SCREEN_HEIGHT);
        settings.SetFullScreen(false);
        m_Graphics = std::make_unique<CGraphics>(nullptr, settings, [this](const SPresentParameters& parameters, int) {
            SPresentParameters made = parameters;
            made.m_BackBufferWidth = SCREEN_WIDTH;
            made.m_BackBufferHeight = SCREEN_HEIGHT;
            m_Device = new CRecordingDevice(made);
            return std::unique_ptr<CDevice>(m_Device);
        });
        m_Log.clear();
    }

    void TearDown() override
    {
        m_Graphics.reset();
        GeneratedWorldTest::TearDown();
    }

    std::unique_ptr<CGraphics> m_Graphics;
    CRecordingDevice* m_Device = nullptr;
};
