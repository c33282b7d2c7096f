// The generated worlds' map markers: their types read and load without a log
// line, each is made as its class, and their objects draw on the recording
// device; the area circle finds its effect and sector picture.

#include "recording_graphics_world_fixture.h"

#include "graphics/arrow_type.h"
#include "graphics/battle_arrow.h"
#include "graphics/billboard_object.h"
#include "graphics/billboard_type.h"
#include "graphics/camera.h"
#include "graphics/device/recording_device.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/map_icon.h"
#include "graphics/object_type_tables.h"
#include "graphics/texture_handler.h"
#include "mapobjects/area_circle_object.h"
#include "worldgen/font_writer.h"
#include "worldgen/marker_type_writer.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Loads the generated font and marker types into a graphics object, then puts a billboard, a
// battle arrow and a map icon through two steps: their Render calls first, and later the shared
// draw functions that work on the queues. The area circle has no queue step here and draws
// straight from its own Render call. The recording device keeps a record of what it is asked to
// draw, so the result is checked by counting records instead of comparing pixels. The arrow and
// icon queues live outside the fixture, so each run has to empty them when it ends.
class MarkerTypeWorldTest : public RecordingGraphicsWorldTest
{
protected:
    void TearDown() override
    {
        // Both queues are cleared through free functions and hold state beyond the fixture, so
        // entries left in them would meet the run for the next world size. They go before the base
        // class takes down its own state.
        ClearArrowQueues();
        ClearIconQueues();
        RecordingGraphicsWorldTest::TearDown();
    }
};

TEST_P(MarkerTypeWorldTest, MarkersLoadWithoutALogLineAndDraw)
{
    CObjectTypeTables& types = m_Graphics->GetTypes();
    ASSERT_TRUE(types.ReadFile(FONTS_GFX_PATH));
    ASSERT_TRUE(types.ReadFile(MARKERS_GFX_PATH));
    types.LoadAllTypes();
    // The streamed message is evaluated only when the check fails, so the first line is never
    // taken from an empty list.
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
    EXPECT_TRUE(m_Log.empty()) << m_Log[0].m_Text;

    auto* billboards = dynamic_cast<CBillboardType*>(types.Find3dType(MARKER_BILLBOARD_TYPE));
    auto* unitArrows = dynamic_cast<CArrowType*>(types.Find3dType(MARKER_ARROW_TYPE));
    auto* planArrows = dynamic_cast<CBattleArrowType*>(types.Find3dType(MARKER_BATTLE_ARROW_TYPE));
    auto* icons = dynamic_cast<CMapInfoType*>(types.Find3dType(MARKER_MAP_INFO_TYPE));
    // The lines below dereference all four pointers, so a missing type or one made as another
    // class ends the test here.
    ASSERT_TRUE(billboards && unitArrows && planArrows && icons);
    EXPECT_EQ(billboards->GetNumberOfFrames(), 4);
    EXPECT_NE(billboards->GetFont(), nullptr);
    EXPECT_NE(billboards->GetEffect(), nullptr);
    EXPECT_NE(m_Graphics->GetTextureHandler().GetTexture(billboards->GetTextureSlot()), nullptr);
    EXPECT_NE(unitArrows->GetArrowEffect(), nullptr);
    EXPECT_NE(m_Graphics->GetEffectHandler().GetEffect(CBattleArrowType::GetSharedEffectId()), nullptr);
    EXPECT_NE(m_Graphics->GetEffectHandler().GetEffect(CMapInfoType::GetSharedEffectId()), nullptr);
    EXPECT_NE(CMapInfoType::FindDefaultFont(*icons), nullptr);

    CCamera* camera = m_Graphics->CreateCamera({0.0f, 30.0f, -8.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.785398f,
                                               4.0f / 3.0f, 1.0f, 500.0f, 0, 640 | (480 << 16));
    m_Graphics->SetCurrentCamera(camera);
    std::unique_ptr<C3dVisibleObject> board(billboards->CreateObject());
    static_cast<CBillboardObject*>(board.get())->SetLabel("1st Army");
    board->Render(*m_Graphics, *m_Device, board->GetWorldMatrix(), 0.0f, 0, nullptr);
    std::unique_ptr<C3dVisibleObject> arrowObject(planArrows->CreateObject());
    auto* arrow = static_cast<CBattleArrowObject*>(arrowObject.get());
    arrow->Show();
    // The path runs through (0, 0), (4, 2), (8, 4) and (12, 6).
    for (float x : {0.0f, 4.0f, 8.0f, 12.0f})
        arrow->AddPathPoint({x, 0.5f * x});
    arrow->Render(*m_Graphics, *m_Device, SMatrix(), 0.0f, 0, nullptr);
    std::unique_ptr<C3dVisibleObject> iconObject(icons->CreateObject());
    auto* icon = static_cast<CMapIconObject*>(iconObject.get());
    icon->Show();
    icon->SetIconPosition({2.0f, 2.0f});
    icon->SetIconText({2.0f, 2.0f}, "Attack", nullptr, 1.0f, nullptr, 0);
    icon->Render(*m_Graphics, *m_Device, SMatrix(), 0.0f, 0, nullptr);
    CAreaCircleObject circle(*m_Graphics);
    circle.SetScale(4.0f);
    // Forgets what loading and the Render calls above recorded, so the count at the end covers
    // just the three queue draws and the circle.
    m_Device->ClearRecords();
    DrawQueuedBillboards(GetBillboardQueue(), *m_Graphics);
    DrawBattleArrows(*m_Graphics, *m_Device, {0.0f, 0.0f});
    DrawMapIcons(*m_Graphics, *m_Device, {0.0f, 0.0f});
    circle.Render(*m_Graphics, *m_Device, circle.GetWorldMatrix(), 0.0f, 0, nullptr);
    // The billboard and its label, the arrow's body and head, the icon and its text, the circle.
    EXPECT_EQ(m_Device->GetRecordsStartingWith("DRAW").size(), 7u);
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

INSTANTIATE_TEST_SUITE_P(Sizes, MarkerTypeWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
} // namespace
