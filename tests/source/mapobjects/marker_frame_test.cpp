// One small frame of the generated map markers under Xvfb, against its golden
// picture: a flat plane seen by a camera that looks down on it as the map's
// does, an area circle, two billboards with their labels, two battle-plan
// arrows in two layers and a map icon whose text follows a curve. Skips
// without a display; KORVANE_SCREENSHOT_DIR gets a copy of the frame and
// KORVANE_WRITE_GOLDEN writes the golden picture anew.

#include "graphics/battle_arrow.h"
#include "graphics/billboard_object.h"
#include "graphics/billboard_type.h"
#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/device/texture_codecs.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/map_icon.h"
#include "graphics/object_type_tables.h"
#include "mapobjects/area_circle_object.h"
#include "platform/sdl_window.h"
#include "support/golden_frame.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/font_writer.h"
#include "worldgen/marker_type_writer.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <memory>
#include <string>

namespace marker_frame
{
// The flat plane of the map: a green field with a darker band, lit by nothing.
void DrawPlane(CDevice& device)
{
    struct SVertex
    {
        float x, y, z;
        std::uint32_t colour;
    };
    const SVertex plane[] = {
        {-40.0f, 0.0f, -40.0f, 0xFF4E6B3A}, {-40.0f, 0.0f, 40.0f, 0xFF6E8A4C},
        {40.0f, 0.0f, -40.0f, 0xFF4E6B3A},  {40.0f, 0.0f, 40.0f, 0xFF6E8A4C},
    };
    device.SetTransform(TS_WORLD, SMatrix::Identity());
    device.SetTexture(0, nullptr);
    device.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG2);
    device.SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG2);
    device.SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
    device.SetFVF(FVF_XYZ | FVF_DIFFUSE);
    device.DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, plane, sizeof(SVertex));
    device.SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    device.SetTextureStageState(0, TSS_COLORARG2, TA_CURRENT);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    device.SetTextureStageState(0, TSS_ALPHAARG2, TA_CURRENT);
}
} // namespace marker_frame

TEST(MarkerFrame, BillboardsArrowsIconAndCircleOverAPlane)
{
    using namespace marker_frame;
    constexpr int SCREEN_WIDTH = 1024;
    constexpr int SCREEN_HEIGHT = 768;
    constexpr int WIDTH = 384;
    constexpr int HEIGHT = 288;
    const golden_frame::CFrameWindow window("markers", SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!window.IsMade())
        GTEST_SKIP() << "No window can be made here: " << window.GetReason();
    golden_frame::CMesaLeaksIgnored mesaDrawState;
    std::vector<SGeneratedFile> generated = BuildMarkerFiles();
    for (SGeneratedFile& file : BuildFontFiles())
        generated.push_back(std::move(file));
    const golden_frame::CMountedFiles files("marker_frame", generated);
    CGraphicsSettings settings = golden_frame::WindowedSettings(SCREEN_WIDTH, SCREEN_HEIGHT);
    auto graphics = std::make_unique<CGraphics>(window.GetSdlWindow(), settings);
    ASSERT_TRUE(graphics->HasDevice());
    ASSERT_EQ(graphics->GetDevice()->GetBackBufferWidth(), SCREEN_WIDTH);
    ASSERT_TRUE(graphics->GetTypes().ReadFile(FONTS_GFX_PATH));
    ASSERT_TRUE(graphics->GetTypes().ReadFile(MARKERS_GFX_PATH));
    graphics->GetTypes().LoadAllTypes();
    CCamera* camera = graphics->CreateCamera({0.0f, 21.0f, -18.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.785398f,
                                             static_cast<float>(SCREEN_WIDTH) / SCREEN_HEIGHT, 1.0f, 200.0f, 0,
                                             SCREEN_WIDTH | (SCREEN_HEIGHT << 16));
    graphics->SetCurrentCamera(camera);
    CObjectTypeTables& types = graphics->GetTypes();

    auto circle = std::make_unique<CAreaCircleObject>(*graphics);
    circle->SetScale(2.5f);
    circle->SetColor(CColor(0.9f, 1.0f, 1.0f, 0.8f), true);

    std::vector<std::unique_ptr<C3dVisibleObject>> objects;
    const auto make = [&](const char* type) {
        objects.emplace_back(types.Find3dType(type)->CreateObject());
        objects.back()->Show();
        return objects.back().get();
    };
    auto* first = static_cast<CBillboardObject*>(make(MARKER_BILLBOARD_TYPE));
    first->SetWorldMatrix(MatrixTranslation(-2.5f, 1.0f, 2.0f));
    first->SetLabel("1st");
    auto* second = static_cast<CBillboardObject*>(make(MARKER_BILLBOARD_TYPE));
    second->SetWorldMatrix(MatrixTranslation(3.5f, 1.0f, 3.0f));
    second->SetFrameOverride(2);
    second->SetLabel("Ost");

    SetBattlePlanLayerColors({CColor(0.9f, 0.2f, 0.15f), CColor(0.2f, 0.4f, 0.95f)});
    auto* attack = static_cast<CBattleArrowObject*>(make(MARKER_BATTLE_ARROW_TYPE));
    attack->SetWorldMatrix(MatrixTranslation(0.0f, 0.02f, 0.0f));
    attack->SetPath({{-4.0f, -2.0f}, {-1.5f, -0.5f}, {0.0f, 1.5f}, {0.5f, 4.0f}});
    attack->SmoothPath();
    auto* flank = static_cast<CBattleArrowObject*>(make(MARKER_BATTLE_ARROW_TYPE));
    flank->SetWorldMatrix(MatrixTranslation(0.0f, 0.02f, 0.0f));
    flank->SetLayer(1);
    flank->SetPath({{4.0f, -2.5f}, {2.5f, -0.5f}, {2.0f, 1.0f}});
    auto* icon = static_cast<CMapIconObject*>(make(MARKER_MAP_INFO_TYPE));
    icon->SetWorldMatrix(MatrixTranslation(0.0f, 0.03f, 0.0f));
    icon->SetIconPosition({-3.0f, -0.5f});
    const std::vector<SVector2> curve = {{-5.5f, -2.5f}, {-4.5f, -2.0f}, {-3.0f, -2.2f}, {-1.5f, -3.0f}, {0.0f, -3.3f}};
    icon->SetIconText({-3.0f, -0.5f}, "Hold", nullptr, 1.0f, &curve, 1);

    CDevice& device = *graphics->GetDevice();
    const C3dCamera& eye = camera->Get3dCamera();
    device.BeginScene();
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF202830, 1.0f, 0);
    device.SetViewport(camera->GetViewport());
    device.SetTransform(TS_VIEW, eye.GetViewMatrix());
    device.SetTransform(TS_PROJECTION, eye.GetProjectionMatrix());
    device.SetRenderState(RS_ZENABLE, 1);
    device.SetRenderState(RS_LIGHTING, 0);
    DrawPlane(device);
    circle->Render(*graphics, device, MatrixTranslation(2.0f, 0.01f, -1.0f), 0.0f, 0, nullptr);
    ClearArrowQueues();
    ClearIconQueues();
    for (const auto& object : objects)
        object->Render(*graphics, device, object->GetWorldMatrix(), 0.0f, 0, nullptr);
    CBillboardObject::SetLabelDepthTest(0);
    DrawQueuedBillboards(GetBillboardQueue(), *graphics);
    CBillboardObject::SetLabelDepthTest(1);
    DrawBattleArrows(*graphics, device, {0.0f, 0.0f});
    DrawMapIcons(*graphics, device, {0.0f, 0.0f});
    device.EndScene();
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(device.ReadFrame(pixels, width, height));
    const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ClearArrowQueues();
    ClearIconQueues();
    SetBattlePlanLayerColors({});
    objects.clear();
    circle.reset();
    graphics.reset();
    const std::vector<std::uint8_t> middle = golden_frame::Crop(pixels, SCREEN_WIDTH, (SCREEN_WIDTH - WIDTH) / 2,
                                                                (SCREEN_HEIGHT - HEIGHT) / 2, WIDTH, HEIGHT);
    golden_frame::CompareWithGolden(KORVANE_MARKER_GOLDEN_DIR, "marker_frame", middle, WIDTH, HEIGHT, glVersion);
}
