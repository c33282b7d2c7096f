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
#include "vfs/virtual_file_system.h"
#include "worldgen/font_writer.h"
#include "worldgen/marker_type_writer.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define KORVANE_MARKER_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define KORVANE_MARKER_LEAK_CHECKS 1
#endif
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <unistd.h>

namespace marker_frame
{
class CWindowHandler : public CWindowMessageHandler
{
public:
    std::int64_t HandleWindowMessage(const SWindowMessage&) override { return 0; }
    std::int64_t OnGetMinMaxInfo(SMinMaxInfo*) override { return 0; }
};

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The markers' and fonts' files, mounted for the test's life.
class CMountedMarkers
{
public:
    CMountedMarkers()
        : m_Folder(std::filesystem::temp_directory_path() / ("marker_frame_" + std::to_string(getpid())))
    {
        std::vector<SGeneratedFile> files = BuildMarkerFiles();
        for (SGeneratedFile& file : BuildFontFiles())
            files.push_back(std::move(file));
        for (const SGeneratedFile& file : files)
            WriteBytes(m_Folder / "base" / file.m_Path, file.m_Bytes);
        std::filesystem::create_directories(m_Folder / "user");
        CVirtualFileSystem::Initialise();
        CVirtualFileSystem::MountBaseFolders((m_Folder / "base").string(), (m_Folder / "user").string());
    }
    ~CMountedMarkers()
    {
        CVirtualFileSystem::Shutdown();
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }

private:
    std::filesystem::path m_Folder;
};

// Exactly when the GL version matches the golden picture's, within two
// steps a channel otherwise.
void CompareWithGolden(const std::vector<std::uint8_t>& pixels, int width, int height, const std::string& name,
                       const std::string& glVersion)
{
    const std::vector<std::uint8_t> png = CTextureCodecs::WritePng(pixels.data(), width, height);
    if (const char* folder = std::getenv("KORVANE_SCREENSHOT_DIR"))
        WriteBytes(std::filesystem::path(folder) / (name + ".png"), png);
    const std::filesystem::path golden = std::filesystem::path(KORVANE_MARKER_GOLDEN_DIR) / (name + ".png");
    const std::filesystem::path goldenVersion = std::filesystem::path(KORVANE_MARKER_GOLDEN_DIR) / (name + ".gl");
    if (std::getenv("KORVANE_WRITE_GOLDEN"))
    {
        WriteBytes(golden, png);
        const std::string version = glVersion + "\n";
        WriteBytes(goldenVersion, std::vector<std::uint8_t>(version.begin(), version.end()));
    }
    const std::vector<std::uint8_t> goldenBytes = ReadBytes(golden);
    std::vector<std::uint8_t> expected;
    int expectedWidth = 0;
    int expectedHeight = 0;
    ASSERT_TRUE(CTextureCodecs::ReadPng(goldenBytes.data(), goldenBytes.size(), expected, expectedWidth, expectedHeight))
        << golden;
    ASSERT_EQ(expectedWidth, width);
    ASSERT_EQ(expectedHeight, height);
    const std::vector<std::uint8_t> versionBytes = ReadBytes(goldenVersion);
    const bool sameGl = std::string(versionBytes.begin(), versionBytes.end()) == glVersion + "\n";
    const int tolerance = sameGl ? 0 : 2;
    int differing = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i)
        if (std::abs(static_cast<int>(pixels[i]) - static_cast<int>(expected[i])) > tolerance)
            ++differing;
    EXPECT_EQ(differing, 0) << "channels differing by more than " << tolerance << " (GL " << glVersion << ")";
}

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
    CWindowHandler handler;
    std::unique_ptr<CSdlWindow> window;
    try
    {
        window = std::make_unique<CSdlWindow>(SWindowCreation{"markers", SCREEN_WIDTH, SCREEN_HEIGHT, false}, handler);
    }
    catch (const CWindowException& e)
    {
        GTEST_SKIP() << "No window can be made here: " << e.GetDescription();
    }
#ifdef KORVANE_MARKER_LEAK_CHECKS
    __lsan::ScopedDisabler mesaDrawState;
#endif
    CMountedMarkers files;
    CGraphicsSettings settings(SCREEN_WIDTH, SCREEN_HEIGHT);
    settings.SetFullScreen(false);
    settings.SetVerticalSync(false);
    auto graphics = std::make_unique<CGraphics>(window->GetSdlWindow(), settings);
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
    std::vector<std::uint8_t> middle;
    const int left = (SCREEN_WIDTH - WIDTH) / 2;
    const int top = (SCREEN_HEIGHT - HEIGHT) / 2;
    for (int y = top; y < top + HEIGHT; ++y)
        middle.insert(middle.end(), pixels.begin() + (static_cast<std::ptrdiff_t>(y) * SCREEN_WIDTH + left) * 4,
                      pixels.begin() + (static_cast<std::ptrdiff_t>(y) * SCREEN_WIDTH + left + WIDTH) * 4);
    CompareWithGolden(middle, WIDTH, HEIGHT, "marker_frame", glVersion);
}
