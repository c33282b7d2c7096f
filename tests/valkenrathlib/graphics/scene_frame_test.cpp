/*
 * Draws a row of boxes through one camera onto a recording device and counts the draw records,
 * first with the whole row shown and then with its first box hidden.
 */
#include "box_scene.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"

#include <gtest/gtest.h>

#include <memory>

using namespace graphics_test;

namespace
{
TEST(SceneFrame, GroupOfBoxesDrawsWhatTheCameraSees)
{
    CGraphicsSettings settings(320, 240);
    settings.SetFullScreen(false);
    CRecordingDevice* recording = nullptr;
    // The factory has to run inside the constructor, as the pointer it fills is checked right
    // after. The graphics object owns the device, so the raw pointer is good only while that
    // object lives.
    CGraphics graphics(nullptr, settings, [&recording](const SPresentParameters& parameters, int) {
        SPresentParameters made = parameters;
        made.m_BackBufferWidth = 320;
        made.m_BackBufferHeight = 240;
        recording = new CRecordingDevice(made);
        return std::unique_ptr<CDevice>(recording);
    });
    ASSERT_NE(recording, nullptr);

    CBoxType type(0xFFC04020);
    C3dObjectGroup group;
    AddBoxRow(group, type);
    CCamera camera({0.0f, 3.0f, -6.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.7853982f, 320.0f / 240.0f, 0.5f,
                   50.0f, 0, (240u << 16) | 320u);

    // Clearing first keeps the count to this one pass.
    recording->ClearRecords();
    EXPECT_EQ(DrawGroupThroughCamera(graphics, *recording, group, camera), 3);
    EXPECT_EQ(recording->GetRecordsStartingWith("DRAWUP").size(), 3u);

    // A hidden box is not drawn either.
    group.GetDrawList().front()->Hide();
    recording->ClearRecords();
    EXPECT_EQ(DrawGroupThroughCamera(graphics, *recording, group, camera), 2);
    EXPECT_EQ(recording->GetRecordsStartingWith("DRAWUP").size(), 2u);
}
}
