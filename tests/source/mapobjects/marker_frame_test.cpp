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
// The window, the graphics on it with the generated marker and font types
// read, and the camera that looks down on the plane.
class CMarkerScene
{
public:
    static constexpr int SCREEN_WIDTH = 1024;
    static constexpr int SCREEN_HEIGHT = 768;

    CMarkerScene() : m_Window("markers", SCREEN_WIDTH, SCREEN_HEIGHT) {}

    // False, with the reason, when no window can be made here.
    bool IsMade(std::string& reason) const
    {
        reason = m_Window.GetReason();
        return m_Window.IsMade();
    }
    void Start()
    {
        std::vector<SGeneratedFile> generated = BuildMarkerFiles();
        for (SGeneratedFile& file : BuildFontFiles())
            generated.push_back(std::move(file));
        m_Files = std::make_unique<golden_frame::CMountedFiles>("marker_frame", generated);
        CGraphicsSettings settings = golden_frame::WindowedSettings(SCREEN_WIDTH, SCREEN_HEIGHT);
        m_Graphics = std::make_unique<CGraphics>(m_Window.GetSdlWindow(), settings);
        ASSERT_TRUE(m_Graphics->HasDevice());
        ASSERT_EQ(m_Graphics->GetDevice()->GetBackBufferWidth(), SCREEN_WIDTH);
        ASSERT_TRUE(m_Graphics->GetTypes().ReadFile(FONTS_GFX_PATH));
        ASSERT_TRUE(m_Graphics->GetTypes().ReadFile(MARKERS_GFX_PATH));
        m_Graphics->GetTypes().LoadAllTypes();
        m_Camera = m_Graphics->CreateCamera({0.0f, 21.0f, -18.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.785398f,
                                            static_cast<float>(SCREEN_WIDTH) / SCREEN_HEIGHT, 1.0f, 200.0f, 0,
                                            SCREEN_WIDTH | (SCREEN_HEIGHT << 16));
        m_Graphics->SetCurrentCamera(m_Camera);
    }

    CGraphics& GetGraphics() { return *m_Graphics; }
    // A shown object of the generated type, kept by the scene.
    C3dVisibleObject* Make(const char* type)
    {
        m_Objects.emplace_back(m_Graphics->GetTypes().Find3dType(type)->CreateObject());
        m_Objects.back()->Show();
        return m_Objects.back().get();
    }
    const std::vector<std::unique_ptr<C3dVisibleObject>>& GetObjects() const { return m_Objects; }

    // One frame: the plane, then what the drawer draws; its pixels read back.
    template <class TDraw>
    void Draw(const TDraw& draw)
    {
        CDevice& device = *m_Graphics->GetDevice();
        const C3dCamera& eye = m_Camera->Get3dCamera();
        device.BeginScene();
        device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF202830, 1.0f, 0);
        device.SetViewport(m_Camera->GetViewport());
        device.SetTransform(TS_VIEW, eye.GetViewMatrix());
        device.SetTransform(TS_PROJECTION, eye.GetProjectionMatrix());
        device.SetRenderState(RS_ZENABLE, 1);
        device.SetRenderState(RS_LIGHTING, 0);
        DrawPlane(device);
        draw(device);
        device.EndScene();
        int width = 0;
        int height = 0;
        ASSERT_TRUE(device.ReadFrame(m_Pixels, width, height));
        m_GlVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    }
    // The objects and the graphics go; then the middle of the frame is
    // compared with the golden picture of the name.
    void Compare(const std::string& name, int width, int height)
    {
        m_Objects.clear();
        m_Graphics.reset();
        const std::vector<std::uint8_t> middle =
            golden_frame::Crop(m_Pixels, SCREEN_WIDTH, (SCREEN_WIDTH - width) / 2, (SCREEN_HEIGHT - height) / 2, width, height);
        golden_frame::CompareWithGolden(KORVANE_MARKER_GOLDEN_DIR, name, middle, width, height, m_GlVersion);
    }

private:
    golden_frame::CFrameWindow m_Window;
    golden_frame::CMesaLeaksIgnored m_MesaDrawState;
    std::unique_ptr<golden_frame::CMountedFiles> m_Files;
    std::unique_ptr<CGraphics> m_Graphics;
    CCamera* m_Camera = nullptr;
    std::vector<std::unique_ptr<C3dVisibleObject>> m_Objects;
    std::vector<std::uint8_t> m_Pixels;
    std::string m_GlVersion;
};
} // namespace marker_frame

TEST(MarkerFrame, BillboardsArrowsIconAndCircleOverAPlane)
{
    using namespace marker_frame;
    CMarkerScene scene;
    if (std::string reason; !scene.IsMade(reason))
        GTEST_SKIP() << "No window can be made here: " << reason;
    scene.Start();
    ASSERT_FALSE(HasFatalFailure());
    CGraphics& graphics = scene.GetGraphics();

    auto circle = std::make_unique<CAreaCircleObject>(graphics);
    circle->SetScale(2.5f);
    circle->SetColor(CColor(0.9f, 1.0f, 1.0f, 0.8f), true);

    auto* first = static_cast<CBillboardObject*>(scene.Make(MARKER_BILLBOARD_TYPE));
    first->SetWorldMatrix(MatrixTranslation(-2.5f, 1.0f, 2.0f));
    first->SetLabel("1st");
    auto* second = static_cast<CBillboardObject*>(scene.Make(MARKER_BILLBOARD_TYPE));
    second->SetWorldMatrix(MatrixTranslation(3.5f, 1.0f, 3.0f));
    second->SetFrameOverride(2);
    second->SetLabel("Ost");

    SetBattlePlanLayerColors({CColor(0.9f, 0.2f, 0.15f), CColor(0.2f, 0.4f, 0.95f)});
    auto* attack = static_cast<CBattleArrowObject*>(scene.Make(MARKER_BATTLE_ARROW_TYPE));
    attack->SetWorldMatrix(MatrixTranslation(0.0f, 0.02f, 0.0f));
    attack->SetPath({{-4.0f, -2.0f}, {-1.5f, -0.5f}, {0.0f, 1.5f}, {0.5f, 4.0f}});
    attack->SmoothPath();
    auto* flank = static_cast<CBattleArrowObject*>(scene.Make(MARKER_BATTLE_ARROW_TYPE));
    flank->SetWorldMatrix(MatrixTranslation(0.0f, 0.02f, 0.0f));
    flank->SetLayer(1);
    flank->SetPath({{4.0f, -2.5f}, {2.5f, -0.5f}, {2.0f, 1.0f}});
    auto* icon = static_cast<CMapIconObject*>(scene.Make(MARKER_MAP_INFO_TYPE));
    icon->SetWorldMatrix(MatrixTranslation(0.0f, 0.03f, 0.0f));
    icon->SetIconPosition({-3.0f, -0.5f});
    const std::vector<SVector2> curve = {{-5.5f, -2.5f}, {-4.5f, -2.0f}, {-3.0f, -2.2f}, {-1.5f, -3.0f}, {0.0f, -3.3f}};
    icon->SetIconText({-3.0f, -0.5f}, "Hold", nullptr, 1.0f, &curve, 1);

    scene.Draw([&](CDevice& device) {
        circle->Render(graphics, device, MatrixTranslation(2.0f, 0.01f, -1.0f), 0.0f, 0, nullptr);
        ClearArrowQueues();
        ClearIconQueues();
        for (const auto& object : scene.GetObjects())
            object->Render(graphics, device, object->GetWorldMatrix(), 0.0f, 0, nullptr);
        CBillboardObject::SetLabelDepthTest(0);
        DrawQueuedBillboards(GetBillboardQueue(), graphics);
        CBillboardObject::SetLabelDepthTest(1);
        DrawBattleArrows(graphics, device, {0.0f, 0.0f});
        DrawMapIcons(graphics, device, {0.0f, 0.0f});
    });
    ClearArrowQueues();
    ClearIconQueues();
    SetBattlePlanLayerColors({});
    circle.reset();
    scene.Compare("marker_frame", 384, 288);
}

// The battle status marker's three frames side by side, each pair of
// objects given its frame and its percentage as the shell gives them.
TEST(MarkerFrame, BattleStatusMarkersShowTheirFrameAndPercent)
{
    using namespace marker_frame;
    CMarkerScene scene;
    if (std::string reason; !scene.IsMade(reason))
        GTEST_SKIP() << "No window can be made here: " << reason;
    scene.Start();
    ASSERT_FALSE(HasFatalFailure());
    CGraphics& graphics = scene.GetGraphics();
    const struct
    {
        float m_X;
        std::int16_t m_Frame;
        const char* m_Percent;
    } markers[] = {{-2.5f, 0, "72"}, {0.0f, 1, "50"}, {2.5f, 2, "12"}};
    for (const auto& marker : markers)
        for (const char* type : {"combat_status", "combat_status_close"})
        {
            C3dVisibleObject* object = scene.Make(type);
            object->SetWorldMatrix(MatrixTranslation(marker.m_X, 1.5f, 0.0f));
            object->SetFrameOverride(marker.m_Frame);
            object->SetText(marker.m_Percent);
        }
    scene.Draw([&](CDevice& device) {
        for (const auto& object : scene.GetObjects())
            object->Render(graphics, device, object->GetWorldMatrix(), 0.0f, 0, nullptr);
        CBillboardObject::SetLabelDepthTest(0);
        DrawQueuedBillboards(GetBillboardQueue(), graphics);
        CBillboardObject::SetLabelDepthTest(1);
    });
    scene.Compare("battle_status_markers", 320, 128);
}
