// One small frame of the generated picture types under Xvfb, against its
// golden picture: a cornered-tile panel plain and in its "over" state, a
// resizeable box, a bar chart, a 3-D progress bar at 37 % and a burst of
// particles from the fixed seed, in the top-left corner of the screen.
// Skips without a display; KORVANE_SCREENSHOT_DIR gets a copy of the frame
// and KORVANE_WRITE_GOLDEN writes the golden picture anew.

#include "graphics/2d_object.h"
#include "graphics/bar_chart_type.h"
#include "graphics/cornered_tile_sprite_type.h"
#include "graphics/device/device.h"
#include "graphics/device/texture_codecs.h"
#include "graphics/flare_object.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "graphics/progressbar_3d_type.h"
#include "platform/sdl_window.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/graphics_writer.h"
#include "worldgen/picture_type_writer.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define KORVANE_PICTURE_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define KORVANE_PICTURE_LEAK_CHECKS 1
#endif
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <unistd.h>

namespace picture_frame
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

// The picture types' files and the button effect, mounted for the test's life.
class CMountedPictures
{
public:
    CMountedPictures()
        : m_Folder(std::filesystem::temp_directory_path() / ("picture_frame_" + std::to_string(getpid())))
    {
        std::vector<SGeneratedFile> files = BuildPictureTypeFiles();
        const std::string effect = BuildButtonStateEffect();
        files.push_back({BUTTON_EFFECT_PATH, std::vector<std::uint8_t>(effect.begin(), effect.end())});
        for (const SGeneratedFile& file : files)
            WriteBytes(m_Folder / "base" / file.m_Path, file.m_Bytes);
        std::filesystem::create_directories(m_Folder / "user");
        CVirtualFileSystem::Initialise();
        CVirtualFileSystem::MountBaseFolders((m_Folder / "base").string(), (m_Folder / "user").string());
    }
    ~CMountedPictures()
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
    const std::filesystem::path golden = std::filesystem::path(KORVANE_PICTURE_GOLDEN_DIR) / (name + ".png");
    const std::filesystem::path goldenVersion = std::filesystem::path(KORVANE_PICTURE_GOLDEN_DIR) / (name + ".gl");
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

// The 3-D objects drawn in screen pixels: y up from the screen's centre, the
// world scaled so that one unit of the types is the scale in pixels, deep
// enough for the burst's spread in z.
void SetScreenTransforms(CDevice& device, int screenWidth, int screenHeight)
{
    device.SetTransform(TS_VIEW, SMatrix::Identity());
    device.SetTransform(TS_PROJECTION, MatrixOrthoRH(static_cast<float>(screenWidth),
                                                     static_cast<float>(screenHeight), -1000.0f, 1000.0f));
}

SMatrix PlaceAt(float x, float y, float scale, int screenWidth, int screenHeight)
{
    return MatrixMultiply(MatrixScaling(scale, scale, scale),
                          MatrixTranslation(x - static_cast<float>(screenWidth) / 2.0f,
                                            static_cast<float>(screenHeight) / 2.0f - y, 0.0f));
}
} // namespace picture_frame

TEST(GraphicsFrame, PicturesChartsBarsAndParticles)
{
    using namespace picture_frame;
    constexpr int SCREEN_WIDTH = 1024;
    constexpr int SCREEN_HEIGHT = 768;
    constexpr int WIDTH = 256;
    constexpr int HEIGHT = 160;
    CWindowHandler handler;
    std::unique_ptr<CSdlWindow> window;
    try
    {
        window = std::make_unique<CSdlWindow>(SWindowCreation{"pictures", SCREEN_WIDTH, SCREEN_HEIGHT, false}, handler);
    }
    catch (const CWindowException& e)
    {
        GTEST_SKIP() << "No window can be made here: " << e.GetDescription();
    }
#ifdef KORVANE_PICTURE_LEAK_CHECKS
    __lsan::ScopedDisabler mesaDrawState;
#endif
    CMountedPictures files;
    CGraphicsSettings settings(SCREEN_WIDTH, SCREEN_HEIGHT);
    settings.SetFullScreen(false);
    settings.SetVerticalSync(false);
    auto graphics = std::make_unique<CGraphics>(window->GetSdlWindow(), settings);
    ASSERT_TRUE(graphics->HasDevice());
    ASSERT_EQ(graphics->GetDevice()->GetBackBufferWidth(), SCREEN_WIDTH);
    ASSERT_TRUE(graphics->GetTypes().ReadFile(PICTURES_GFX_PATH));
    graphics->GetTypes().LoadAllTypes();

    const auto add = [&graphics](const char* type, int x, int y) {
        C2dObject* object = graphics->Create2dObject(type, nullptr, "");
        EXPECT_NE(object, nullptr) << type;
        if (object == nullptr)
            return static_cast<C2dObject*>(nullptr);
        object->Show();
        object->SetPosition({x, y});
        return object;
    };
    C2dObject* plain = add(CORNERED_BUTTON_SPRITE, 8, 8);
    C2dObject* over = add(CORNERED_BUTTON_SPRITE, 136, 8);
    ASSERT_TRUE(plain && over);
    over->SetFrame(CCorneredTileSpriteType::STATE_OVER);
    C2dObject* box = add(RESIZEABLE_BOX_SPRITE, 8, 64);
    ASSERT_NE(box, nullptr);
    box->SetFrame(3);
    auto* chart = dynamic_cast<CBarChartObject*>(add(BAR_CHART_SPRITE, 136, 64));
    ASSERT_NE(chart, nullptr);
    chart->SetSize(112, 56);
    chart->SetBars({{0.9f, 0.2f, 0.2f, 0.3f}, {0.9f, 0.6f, 0.1f, 0.6f}, {0.9f, 0.9f, 0.2f, 1.0f},
                    {0.3f, 0.8f, 0.3f, 0.8f}, {0.2f, 0.5f, 0.9f, 0.5f}, {0.6f, 0.3f, 0.9f, 0.2f}});

    auto* barType = dynamic_cast<CProgressbar3dType*>(graphics->GetTypes().Find3dType(PROGRESS_BAR_3D_TYPE));
    ASSERT_NE(barType, nullptr);
    std::unique_ptr<C3dVisibleObject> barObject(barType->CreateObject());
    auto* progress = static_cast<CProgressbar3dObject*>(barObject.get());
    progress->SetProgress(37);
    C3dObjectType* flareType = graphics->GetTypes().Find3dType(FLARE_TYPE);
    ASSERT_NE(flareType, nullptr);
    std::unique_ptr<C3dVisibleObject> flare(flareType->CreateObject());
    ASSERT_NE(flare, nullptr);
    // The burst a few steps after it was emitted.
    for (int step = 0; step < 4; ++step)
        static_cast<CFlareObject*>(flare.get())->Advance();

    CDevice& device = *graphics->GetDevice();
    device.BeginScene();
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF202830, 1.0f, 0);
    graphics->RenderGui();
    SetScreenTransforms(device, SCREEN_WIDTH, SCREEN_HEIGHT);
    device.SetRenderState(RS_ZENABLE, 0);
    progress->Render(*graphics, device, PlaceAt(64.0f, 136.0f, 50.0f, SCREEN_WIDTH, SCREEN_HEIGHT), 0.0f, 0, nullptr);
    device.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    flare->Render(*graphics, device, PlaceAt(196.0f, 152.0f, 100.0f, SCREEN_WIDTH, SCREEN_HEIGHT), 0.0f, 0, nullptr);
    device.EndScene();
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(device.ReadFrame(pixels, width, height));
    const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    flare.reset();
    barObject.reset();
    graphics.reset();
    std::vector<std::uint8_t> corner;
    for (int y = 0; y < HEIGHT; ++y)
        corner.insert(corner.end(), pixels.begin() + static_cast<std::ptrdiff_t>(y) * SCREEN_WIDTH * 4,
                      pixels.begin() + (static_cast<std::ptrdiff_t>(y) * SCREEN_WIDTH + WIDTH) * 4);
    CompareWithGolden(corner, WIDTH, HEIGHT, "picture_frame", glVersion);
}
