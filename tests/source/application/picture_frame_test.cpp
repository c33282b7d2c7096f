// Small frames of the generated picture types under Xvfb, against their
// golden pictures, in the top-left corner of the screen: a cornered-tile
// panel plain and in its "over" state, a resizeable box, a bar chart, a 3-D
// progress bar at 37 % and a burst of particles from the fixed seed; and the
// window pictures: a pie chart, a progress bar at 37 %, a line of three
// segments and the animated gems holding their second frame.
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
#include "gui/line_object.h"
#include "gui/pie_chart.h"
#include "gui/progress_bar.h"
#include "platform/sdl_window.h"
#include "support/golden_frame.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/graphics_writer.h"
#include "worldgen/picture_type_writer.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <memory>
#include <string>

namespace picture_frame
{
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

// The generated picture types and the button effect they draw with.
std::vector<SGeneratedFile> PictureFiles()
{
    std::vector<SGeneratedFile> generated = BuildPictureTypeFiles();
    const std::string effect = BuildButtonStateEffect();
    generated.push_back({BUTTON_EFFECT_PATH, std::vector<std::uint8_t>(effect.begin(), effect.end())});
    return generated;
}

// A graphics object on the window with the picture types read and loaded;
// null when it has no device or the types cannot be read.
std::unique_ptr<CGraphics> MakePictureGraphics(const golden_frame::CFrameWindow& window, int width, int height)
{
    CGraphicsSettings settings = golden_frame::WindowedSettings(width, height);
    auto graphics = std::make_unique<CGraphics>(window.GetSdlWindow(), settings);
    if (!graphics->HasDevice() || !graphics->GetTypes().ReadFile(PICTURES_GFX_PATH))
        return nullptr;
    graphics->GetTypes().LoadAllTypes();
    return graphics;
}
} // namespace picture_frame

TEST(GraphicsFrame, PicturesChartsBarsAndParticles)
{
    using namespace picture_frame;
    constexpr int SCREEN_WIDTH = 1024;
    constexpr int SCREEN_HEIGHT = 768;
    constexpr int WIDTH = 256;
    constexpr int HEIGHT = 160;
    const golden_frame::CFrameWindow window("pictures", SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!window.IsMade())
        GTEST_SKIP() << "No window can be made here: " << window.GetReason();
    golden_frame::CMesaLeaksIgnored mesaDrawState;
    const golden_frame::CMountedFiles files("picture_frame", PictureFiles());
    std::unique_ptr<CGraphics> graphics = MakePictureGraphics(window, SCREEN_WIDTH, SCREEN_HEIGHT);
    ASSERT_NE(graphics, nullptr);
    ASSERT_EQ(graphics->GetDevice()->GetBackBufferWidth(), SCREEN_WIDTH);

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
    const std::vector<std::uint8_t> corner = golden_frame::Crop(pixels, SCREEN_WIDTH, 0, 0, WIDTH, HEIGHT);
    golden_frame::CompareWithGolden(KORVANE_PICTURE_GOLDEN_DIR, "picture_frame", corner, WIDTH, HEIGHT, glVersion);
}

TEST(GraphicsFrame, PieChartProgressBarLineAndAnimatedSprite)
{
    constexpr int SCREEN_WIDTH = 1024;
    constexpr int SCREEN_HEIGHT = 768;
    constexpr int WIDTH = 256;
    constexpr int HEIGHT = 96;
    const golden_frame::CFrameWindow window("window pictures", SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!window.IsMade())
        GTEST_SKIP() << "No window can be made here: " << window.GetReason();
    golden_frame::CMesaLeaksIgnored mesaDrawState;
    const golden_frame::CMountedFiles files("window_pictures_frame", picture_frame::PictureFiles());
    std::unique_ptr<CGraphics> graphics = picture_frame::MakePictureGraphics(window, SCREEN_WIDTH, SCREEN_HEIGHT);
    ASSERT_NE(graphics, nullptr);

    auto* pie = dynamic_cast<CPieChart*>(graphics->Create2dObject(PIE_CHART_SPRITE, nullptr, ""));
    ASSERT_NE(pie, nullptr);
    pie->SetEntries({{25, {0.9f, 0.3f, 0.25f}}, {25, {0.9f, 0.8f, 0.2f}}, {50, {0.3f, 0.55f, 0.9f}}});
    pie->SetRadius(36 | 36 << 16);
    pie->Show();
    // The pie is centred on the bottom-left corner of its box.
    pie->SetPosition({46, 46 - static_cast<int>(pie->GetSize().m_Height)});
    auto* bar = dynamic_cast<CProgressBar*>(graphics->Create2dObject(PROGRESS_BAR_SPRITE, nullptr, ""));
    ASSERT_NE(bar, nullptr);
    bar->SetProgress(37);
    bar->Show();
    bar->SetPosition({96, 12});
    auto* line = dynamic_cast<C2dLineObject*>(graphics->Create2dLineObject(nullptr));
    ASSERT_NE(line, nullptr);
    const float points[4][2] = {{96.0f, 86.0f}, {126.0f, 56.0f}, {156.0f, 76.0f}, {190.0f, 50.0f}};
    for (int i = 0; i < 4; ++i)
        line->SetPoint(i, points[i][0], points[i][1]);
    line->SetPointCount(4);
    line->SetLineColor({0.95f, 0.9f, 0.4f});
    line->SetWidth(2.0f);
    line->Show();
    C2dObject* gems = graphics->CreateAnimated2dObject(ANIMATED_GEMS_SPRITE, "gfx/interface/resizeable_gems.tga", nullptr);
    ASSERT_NE(gems, nullptr);
    gems->SetFrameOverride(2);
    gems->SetScale(3.0f);
    gems->Show();
    gems->SetPosition({200, 30});

    CDevice& device = *graphics->GetDevice();
    device.BeginScene();
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF202830, 1.0f, 0);
    graphics->RenderGui();
    device.EndScene();
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(device.ReadFrame(pixels, width, height));
    const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    graphics.reset();
    const std::vector<std::uint8_t> corner = golden_frame::Crop(pixels, SCREEN_WIDTH, 0, 0, WIDTH, HEIGHT);
    golden_frame::CompareWithGolden(KORVANE_PICTURE_GOLDEN_DIR, "window_pictures_frame", corner, WIDTH, HEIGHT,
                                    glVersion);
}
