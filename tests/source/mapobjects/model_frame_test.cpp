// The generator's sample models in one real frame under Xvfb against its
// golden picture: the textured box, the vertex-animated flag and the skinned
// column mid-wave, lit, on a grey floor, with the clock stopped. Skips without a display;
// KORVANE_SCREENSHOT_DIR gets a copy of the frame and KORVANE_WRITE_GOLDEN
// writes the golden picture anew.

#include "graphics/animated_mesh_object.h"
#include "graphics/animated_mesh_type.h"
#include "graphics/animated_type.h"
#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/device/texture_codecs.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "mapobjects/orv_graphics.h"
#include "platform/clock.h"
#include "platform/sdl_window.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/model_writer.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define KORVANE_MODEL_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define KORVANE_MODEL_LEAK_CHECKS 1
#endif
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <unistd.h>

namespace model_frame
{
constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 240;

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

class CMountedFiles
{
public:
    CMountedFiles() : m_Folder(std::filesystem::temp_directory_path() / ("model_frame_" + std::to_string(getpid())))
    {
        for (const SGeneratedFile& file : BuildModelFiles())
            WriteBytes(m_Folder / "base" / file.m_Path, file.m_Bytes);
        std::filesystem::create_directories(m_Folder / "user");
        CVirtualFileSystem::Initialise();
        CVirtualFileSystem::MountBaseFolders((m_Folder / "base").string(), (m_Folder / "user").string());
        CVirtualFileSystem::MountWriteFolder((m_Folder / "user").string());
    }
    ~CMountedFiles()
    {
        CVirtualFileSystem::Shutdown();
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }

private:
    std::filesystem::path m_Folder;
};

// Exactly when the GL version matches the golden picture's, within two steps a channel otherwise.
void CompareWithGolden(const std::vector<std::uint8_t>& pixels, const std::string& name, const std::string& glVersion)
{
    const std::vector<std::uint8_t> png = CTextureCodecs::WritePng(pixels.data(), SCREEN_WIDTH, SCREEN_HEIGHT);
    if (const char* folder = std::getenv("KORVANE_SCREENSHOT_DIR"))
        WriteBytes(std::filesystem::path(folder) / (name + ".png"), png);
    const std::filesystem::path golden = std::filesystem::path(KORVANE_MODEL_GOLDEN_DIR) / (name + ".png");
    const std::filesystem::path goldenVersion = std::filesystem::path(KORVANE_MODEL_GOLDEN_DIR) / (name + ".gl");
    if (std::getenv("KORVANE_WRITE_GOLDEN"))
    {
        WriteBytes(golden, png);
        const std::string version = glVersion + "\n";
        WriteBytes(goldenVersion, std::vector<std::uint8_t>(version.begin(), version.end()));
    }
    const std::vector<std::uint8_t> goldenBytes = ReadBytes(golden);
    std::vector<std::uint8_t> expected;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(CTextureCodecs::ReadPng(goldenBytes.data(), goldenBytes.size(), expected, width, height)) << golden;
    ASSERT_EQ(width, SCREEN_WIDTH);
    ASSERT_EQ(height, SCREEN_HEIGHT);
    const std::vector<std::uint8_t> versionBytes = ReadBytes(goldenVersion);
    const bool sameGl = std::string(versionBytes.begin(), versionBytes.end()) == glVersion + "\n";
    const int tolerance = sameGl ? 0 : 2;
    int differing = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i)
        if (std::abs(static_cast<int>(pixels[i]) - static_cast<int>(expected[i])) > tolerance)
            ++differing;
    EXPECT_EQ(differing, 0) << name << ": channels differing by more than " << tolerance << " (GL " << glVersion
                            << ")";
}

struct SFloorVertex
{
    float x, y, z;
};

void DrawFloor(CDevice& device)
{
    const SFloorVertex floor[] = {{-8, 0, -8}, {8, 0, -8}, {-8, 0, 8}, {8, 0, 8}};
    device.SetTransform(TS_WORLD, SMatrix::Identity());
    device.SetTexture(0, nullptr);
    device.SetRenderState(RS_TEXTUREFACTOR, 0xFF808080u);
    device.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    device.SetTextureStageState(0, TSS_COLORARG1, TA_TFACTOR);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
    device.SetTextureStageState(0, TSS_ALPHAARG1, TA_TFACTOR);
    device.SetFVF(FVF_XYZ);
    device.DrawPrimitiveUP(PT_TRIANGLESTRIP, 2, floor, sizeof(SFloorVertex));
    device.SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    device.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    device.SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
}
} // namespace model_frame

TEST(ModelFrame, TheBoxTheFlagAndTheColumnStandLitOnAGreyFloor)
{
    using namespace model_frame;
    CWindowHandler handler;
    std::unique_ptr<CSdlWindow> window;
    try
    {
        window = std::make_unique<CSdlWindow>(SWindowCreation{"models", SCREEN_WIDTH, SCREEN_HEIGHT, false}, handler);
    }
    catch (const CWindowException& e)
    {
        GTEST_SKIP() << "No window can be made here: " << e.GetDescription();
    }
#ifdef KORVANE_MODEL_LEAK_CHECKS
    __lsan::ScopedDisabler mesaDrawState;
#endif
    CMountedFiles files;
    CGraphicsSettings settings(SCREEN_WIDTH, SCREEN_HEIGHT);
    settings.SetFullScreen(false);
    settings.SetVerticalSync(false);
    auto graphics = std::make_unique<COrvGraphics>(window->GetSdlWindow(), settings);
    ASSERT_TRUE(graphics->HasDevice());
    graphics->SetClock(std::make_unique<CNullClock>());
    ASSERT_TRUE(graphics->GetTypes().ReadFile(MODELS_GFX_PATH));
    graphics->GetTypes().LoadAllTypes();
    C3dObjectType* box = graphics->GetTypes().Find3dType(SAMPLE_BOX_TYPE);
    auto* flag = dynamic_cast<CAnimatedType*>(graphics->GetTypes().Find3dType(SAMPLE_FLAG_TYPE));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(flag, nullptr);
    ASSERT_NE(flag->GetEffect(), nullptr);
    // The asset meshes' effect compiles on the real device too.
    CEffectHandler& effects = graphics->GetEffectHandler();
    EXPECT_NE(effects.GetEffect(effects.LoadEffect(ASSET_MESH_EFFECT_PATH, "StandardSkinned", *graphics->GetDevice())),
              nullptr);
    auto* skinned = dynamic_cast<CAnimatedMeshType*>(graphics->GetTypes().Find3dType(SAMPLE_SKINNED_TYPE));
    ASSERT_NE(skinned, nullptr);
    flag->AddReference();
    std::unique_ptr<C3dVisibleObject> boxObject(box->CreateObject());
    std::unique_ptr<C3dVisibleObject> flagObject(flag->CreateObject());
    std::unique_ptr<CAnimatedMeshObject> columnObject(static_cast<CAnimatedMeshObject*>(skinned->CreateObject()));
    // Half way through its wave: the arm bent furthest.
    columnObject->Update(1.0f);

    CCamera* camera = graphics->CreateCamera({0.0f, 6.0f, -9.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.785398f,
                                             static_cast<float>(SCREEN_WIDTH) / SCREEN_HEIGHT, 1.0f, 100.0f, 0,
                                             SCREEN_WIDTH | (SCREEN_HEIGHT << 16));
    graphics->SetCurrentCamera(camera);
    CDevice& device = *graphics->GetDevice();
    const C3dCamera& eye = camera->Get3dCamera();
    device.BeginScene();
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF202830, 1.0f, 0);
    device.SetViewport(camera->GetViewport());
    device.SetTransform(TS_VIEW, eye.GetViewMatrix());
    device.SetTransform(TS_PROJECTION, eye.GetProjectionMatrix());
    device.SetRenderState(RS_LIGHTING, 0);
    device.SetRenderState(RS_CULLMODE, CULL_NONE);
    DrawFloor(device);

    SLight light;
    light.m_Type = LIGHT_DIRECTIONAL;
    light.m_Direction = Vec3Normalize({0.5f, -1.0f, 0.7f});
    light.m_Diffuse = {0.9f, 0.85f, 0.8f, 1.0f};
    light.m_Ambient = {0.3f, 0.3f, 0.35f, 1.0f};
    device.SetLight(0, light);
    device.LightEnable(0, true);
    device.SetRenderState(RS_LIGHTING, 1);
    boxObject->Render(*graphics, device, MatrixTranslation(-2.5f, 0.0f, 0.0f), 0.0f, 0, nullptr);
    columnObject->Render(*graphics, device, MatrixTranslation(0.0f, 0.0f, 1.5f), 0.0f, 0, nullptr);
    device.SetRenderState(RS_LIGHTING, 0);
    flagObject->Render(*graphics, device, MatrixTranslation(2.5f, 0.0f, 0.0f), 0.0f, 0, nullptr);
    device.EndScene();

    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    device.ReadFrame(pixels, width, height);
    ASSERT_EQ(width, SCREEN_WIDTH);
    ASSERT_EQ(height, SCREEN_HEIGHT);
    const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    columnObject.reset();
    flagObject.reset();
    boxObject.reset();
    flag->RemoveReference();
    graphics.reset();
    CompareWithGolden(pixels, "sample_models", glVersion);
}
