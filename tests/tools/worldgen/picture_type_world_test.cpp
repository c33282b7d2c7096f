// The generated worlds' picture, chart, bar, water, particle and map text
// types: they read and load without a log line, each is made as its class,
// and their objects draw on the recording device.

#include "recording_graphics_world_fixture.h"

#include "graphics/bar_chart_type.h"
#include "graphics/cornered_tile_sprite_type.h"
#include "graphics/device/recording_device.h"
#include "graphics/flare_type.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/map_text_types.h"
#include "graphics/object_type_tables.h"
#include "graphics/particle_type.h"
#include "graphics/pie_chart_type.h"
#include "graphics/primitive_type.h"
#include "graphics/progressbar_3d_type.h"
#include "graphics/resizeable_sprite_type.h"
#include "graphics/scrolling_sprite_type.h"
#include "graphics/texture_handler.h"
#include "graphics/water_object.h"
#include "worldgen/gui_writer.h"
#include "worldgen/picture_type_writer.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Loads the core and picture types of a generated world and follows them from the type tables to
// drawn objects. The test reads both files, loads all types, then checks that each looked-up type
// was made as the expected class. It next makes five 2-D objects and counts their draws on the
// recording device, and last makes the water object and checks its effect and bump texture.
// Reading must come before loading, and loading before the lookups.
class PictureTypeWorldTest : public RecordingGraphicsWorldTest
{
};

TEST_P(PictureTypeWorldTest, TypesLoadWithoutALogLineAndDraw)
{
    CObjectTypeTables& types = m_Graphics->GetTypes();
    // A failed read ends the test here, as the lookups below need the types of these files.
    ASSERT_TRUE(types.ReadFile(CORE_GFX_PATH));
    ASSERT_TRUE(types.ReadFile(PICTURES_GFX_PATH));
    types.LoadAllTypes();
    // The streamed text is worked out only when the check fails, so index 0 is used only when
    // there is a line to show.
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
    EXPECT_TRUE(m_Log.empty()) << m_Log[0].m_Text;

    // The cast gives null both for a type that was not found and for one of another class, so one
    // check covers both.
    EXPECT_NE(dynamic_cast<CCorneredTileSpriteType*>(types.FindSpriteType(CORNERED_PANEL_SPRITE)), nullptr);
    EXPECT_NE(dynamic_cast<CCorneredTileSpriteType*>(types.FindSpriteType(CORNERED_BUTTON_SPRITE)), nullptr);
    EXPECT_NE(dynamic_cast<CResizeableSpriteType*>(types.FindSpriteType(RESIZEABLE_BOX_SPRITE)), nullptr);
    EXPECT_NE(dynamic_cast<CScrollingSpriteType*>(types.FindSpriteType(SCROLLING_BAND_SPRITE)), nullptr);
    EXPECT_NE(dynamic_cast<CPieChartType*>(types.FindSpriteType(PIE_CHART_SPRITE)), nullptr);
    EXPECT_NE(dynamic_cast<CBarChartType*>(types.FindSpriteType(BAR_CHART_SPRITE)), nullptr);
    EXPECT_NE(dynamic_cast<CPrimitiveType*>(types.Find3dType(WATER_PRIMITIVE_TYPE)), nullptr);
    EXPECT_NE(dynamic_cast<CProgressbar3dType*>(types.Find3dType(PROGRESS_BAR_3D_TYPE)), nullptr);
    EXPECT_NE(dynamic_cast<CFlareType*>(types.Find3dType(FLARE_TYPE)), nullptr);
    EXPECT_NE(dynamic_cast<CFlareType*>(types.Find3dType(GUN_SMOKE_TYPE)), nullptr);
    EXPECT_NE(dynamic_cast<CParticleType*>(types.Find3dType(PARTICLE_TYPE)), nullptr);
    EXPECT_NE(dynamic_cast<CMapTextType*>(types.Find3dType(MAP_TEXT_TYPE)), nullptr);
    auto* moving = dynamic_cast<CAnimatedMapTextType*>(types.Find3dType(ANIMATED_MAP_TEXT_TYPE));
    ASSERT_NE(moving, nullptr);
    EXPECT_EQ(moving->GetTextBlock().GetText(), "Korvane");

    // Every 2-D object of the file is made and drawn, each in its own draws.
    for (const char* name : {CORNERED_PANEL_SPRITE, CORNERED_BUTTON_SPRITE, RESIZEABLE_BOX_SPRITE,
                             SCROLLING_BAND_SPRITE, BAR_CHART_SPRITE})
    {
        C2dObject* object = m_Graphics->Create2dObject(name, nullptr, "");
        ASSERT_NE(object, nullptr) << name;
        // The cast is null for the other four sprites, so only the bar chart is given its two
        // bars.
        if (auto* chart = dynamic_cast<CBarChartObject*>(object))
            chart->SetBars({{1.0f, 0.0f, 0.0f, 0.5f}, {0.0f, 1.0f, 0.0f, 1.0f}});
        object->Show();
        object->SetPosition({10, 10});
    }
    // Records made before this point are dropped, so the count below holds only this one
    // rendering.
    m_Device->ClearRecords();
    m_Graphics->RenderGui();
    // Five objects need at least five draws; the check is a lower bound because one object may
    // draw in several parts.
    EXPECT_GE(m_Device->GetRecordsStartingWith("DRAW").size(), 5u);

    // The water object finds its effect, its surface and the bump picture.
    std::unique_ptr<C3dVisibleObject> water(types.Find3dType(WATER_PRIMITIVE_TYPE)->CreateObject());
    // The unique_ptr keeps ownership; this pointer only borrows the object under its derived
    // class.
    auto* surface = dynamic_cast<CWaterObject*>(water.get());
    ASSERT_NE(surface, nullptr);
    EXPECT_NE(surface->GetWaterEffect(), nullptr);
    EXPECT_GE(surface->GetBumpTextureSlot(), 0);
    EXPECT_NE(m_Graphics->GetTextureHandler().GetTexture(surface->GetBumpTextureSlot()), nullptr);
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

INSTANTIATE_TEST_SUITE_P(Sizes, PictureTypeWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
} // namespace
