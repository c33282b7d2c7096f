// The generated worlds' chart window types: the line chart, the animated
// sprite, the panel and the particle emitter read and load without a log
// line, each is made as its class, the line chart finds its effect with
// every parameter it sets, and their objects draw on the recording device.

#include "recording_graphics_world_fixture.h"

#include "graphics/device/recording_device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/line_chart_type.h"
#include "graphics/object_type_tables.h"
#include "graphics/panel_type.h"
#include "graphics/particle_type.h"
#include "graphics/resizeable_sprite_type.h"
#include "graphics/texture_handler.h"
#include "gui/animated_2d_object.h"
#include "worldgen/picture_type_writer.h"
#include "worldgen/window_chart_writer.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class WindowChartWorldTest : public RecordingGraphicsWorldTest
{
};

TEST_P(WindowChartWorldTest, TypesLoadWithoutALogLineAndDraw)
{
    // Both files are read before LoadAllTypes runs, so types of either file are loaded in the one
    // call.
    CObjectTypeTables& types = m_Graphics->GetTypes();
    ASSERT_TRUE(types.ReadFile(PICTURES_GFX_PATH));
    ASSERT_TRUE(types.ReadFile(WINDOW_CHARTS_GFX_PATH));
    types.LoadAllTypes();
    // m_Log[0] is only evaluated when the expectation fails, that is when the log holds at least
    // one line; with an empty log the message is never built. The same holds for the check at the
    // end.
    EXPECT_TRUE(m_Log.empty()) << m_Log[0].m_Text;

    // dynamic_cast gives null both for a name that finds nothing and for a type of another class,
    // so one assertion covers both cases and guards the calls below it.
    auto* lines = dynamic_cast<CLineChartType*>(types.FindSpriteType(LINE_CHART_TYPE));
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->GetWidth(), LINE_CHART_WIDTH);
    EXPECT_EQ(lines->GetHeight(), LINE_CHART_HEIGHT);
    EXPECT_FLOAT_EQ(lines->GetHalfLineWidth(), 1.0f);
    CShaderEffect* effect = m_Graphics->GetEffectHandler().GetEffect(lines->GetEffectId());
    ASSERT_NE(effect, nullptr);
    // The parameters are looked up by name, and a missing one is printed without stopping the
    // loop, so one run lists all that are absent.
    for (const char* parameter :
         {"InverseView", "vColorHeight", "vScreenPosWidthHeight", "vHalfLineWidthScale", "bIsOutline"})
        EXPECT_TRUE(effect->HasParameter(parameter)) << parameter;
    EXPECT_NE(dynamic_cast<CResizeableSpriteType*>(types.FindSpriteType(CHART_PULSE_SPRITE)), nullptr);
    auto* panelType = dynamic_cast<CPanelType*>(types.Find3dType(CHART_PANEL_TYPE));
    ASSERT_NE(panelType, nullptr);
    EXPECT_NE(dynamic_cast<CParticleType*>(types.Find3dType(PARTICLE_TYPE)), nullptr);

    auto* chart = dynamic_cast<CLineChart*>(m_Graphics->Create2dObject(LINE_CHART_TYPE, nullptr, ""));
    ASSERT_NE(chart, nullptr);
    chart->SetPoints({{1, 0, 0, 0.2f}, {0, 1, 0, 0.8f}, {0, 0, 1, 0.5f}});
    auto* pulse = dynamic_cast<CAnimated2dObject*>(m_Graphics->Create2dObject(CHART_PULSE_SPRITE, nullptr, ""));
    ASSERT_NE(pulse, nullptr);
    // The casts give both list elements the type C2dObject*; a braced list of two different
    // pointer types would not compile here.
    for (C2dObject* object : {static_cast<C2dObject*>(chart), static_cast<C2dObject*>(pulse)})
    {
        object->Show();
        object->SetPosition({10, 10});
    }
    // The records are cleared first so that the count covers this GUI pass alone. The lower bound
    // of two asks for one draw per shown object and leaves room for more.
    m_Device->ClearRecords();
    m_Graphics->RenderGui();
    EXPECT_GE(m_Device->GetRecordsStartingWith("DRAW").size(), 2u);

    // The panel finds its picture and the plain white one.
    std::unique_ptr<C3dVisibleObject> panel(panelType->CreateObject());
    // CreateObject hands over a raw pointer that the test owns, hence the unique_ptr. The cast
    // proves the class before Render is called through the base.
    ASSERT_NE(dynamic_cast<CPanelObject*>(panel.get()), nullptr);
    CTextureHandler& textures = m_Graphics->GetTextureHandler();
    EXPECT_NE(textures.GetTextureByName(CHART_PANEL_TEXTURE_PATH), nullptr);
    EXPECT_NE(textures.GetTextureByName(WHITE_TEXTURE_PATH), nullptr);
    m_Device->ClearRecords();
    panel->Render(*m_Graphics, *m_Device, SMatrix::Identity(), 0.0f, 0, nullptr);
    // Here the number is exact: the panel gives two draws and nothing else is rendered after the
    // records were cleared.
    EXPECT_EQ(m_Device->GetRecordsStartingWith("DRAW").size(), 2u);
    EXPECT_TRUE(m_Log.empty()) << m_Log[0].m_Text;
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowChartWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
} // namespace
