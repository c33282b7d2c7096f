// The minimap drawn under Xvfb: the white outline of the camera's view lies
// on the picture where the camera looks, and the picture shows inside and
// around it; where the view reaches past the map the outline is cut to the
// picture. Probed pixel by pixel; skips without a display;
// KORVANE_SCREENSHOT_DIR gets a copy of the frame.

#include "application/map_camera.h"
#include "application/orv_gui.h"
#include "application/orv_minimap.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "persistence/persistent.h"
#include "support/golden_frame.h"
#include "valkenrathlib/graphics/graphics_fixture.h"
#include "worldgen/graphics_writer.h"
#include "worldgen/sound_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace minimap_frame
{
constexpr const char* SPRITES_PATH = "interface/minimap.gfx";
constexpr const char* GUI_PATH = "interface/minimap.gui";
// A dark blue picture 160 x 100 at (100, 50).
constexpr std::uint32_t PICTURE_COLOUR = 0xFF203050u;

SGeneratedFile TextFile(const char* path, const std::string& text)
{
    return {path, std::vector<std::uint8_t>(text.begin(), text.end())};
}

std::vector<SGeneratedFile> MinimapFiles()
{
    return {
        TextFile(BUTTON_EFFECT_PATH, BuildButtonStateEffect()),
        {"gfx/minimap.tga", graphics_test::SolidTga(160, 100, PICTURE_COLOUR)},
        TextFile(SPRITES_PATH,
                 "spriteTypes = {\n spriteType = { name = \"GFX_minimap\" texturefile = \"gfx/minimap.tga\" }\n}\n"),
        TextFile(GUI_PATH, "guiTypes = {\n iconType = { name = \"minimap_pic\" spriteType = \"GFX_minimap\" "
                           "position = { x = 100 y = 50 } }\n}\n"),
    };
}

struct SPixel
{
    int r, g, b;
};

SPixel PixelAt(const std::vector<std::uint8_t>& frame, int frameWidth, int x, int y)
{
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(frameWidth) +
                            static_cast<std::size_t>(x)) * 4;
    return {frame[at + 2], frame[at + 1], frame[at]};
}

bool IsWhite(const SPixel& pixel) { return pixel.r > 200 && pixel.g > 200 && pixel.b > 200; }

// The line may fall on either pixel beside its exact place.
bool IsWhiteNear(const std::vector<std::uint8_t>& frame, int frameWidth, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (IsWhite(PixelAt(frame, frameWidth, x + dx, y + dy)))
                return true;
    return false;
}
} // namespace minimap_frame

TEST(GraphicsFrame, MinimapOutlinesTheCameraView)
{
    using namespace minimap_frame;
    constexpr int SCREEN_WIDTH = 1024;
    constexpr int SCREEN_HEIGHT = 768;
    const golden_frame::CFrameWindow window("minimap", SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!window.IsMade())
        GTEST_SKIP() << "No window can be made here: " << window.GetReason();
    golden_frame::CMesaLeaksIgnored mesaDrawState;
    const golden_frame::CMountedFiles files("minimap_frame", MinimapFiles());
    CGraphicsSettings settings = golden_frame::WindowedSettings(SCREEN_WIDTH, SCREEN_HEIGHT);
    auto graphics = std::make_unique<CGraphics>(window.GetSdlWindow(), settings);
    ASSERT_TRUE(graphics->HasDevice());
    ASSERT_TRUE(graphics->GetTypes().ReadFile(SPRITES_PATH));
    graphics->GetTypes().LoadAllTypes();
    auto gui = std::make_unique<COrvGui>(graphics.get());
    ASSERT_TRUE(ReadPersistentFile(GUI_PATH, *gui));
    gui->ResolveTypes();

    // The camera at its highest over the map's middle: the outline spans
    // (141, 72) to (218, 119) on the picture.
    CMapCamera camera(SCREEN_WIDTH, SCREEN_HEIGHT);
    camera.SetMapSize(1000, 500);
    camera.m_LowestHeight = 50;
    camera.m_HighestHeight = 1000;
    camera.JumpTo(500.0f, 250.0f);
    camera.m_Height = 1000.0f;
    COrvMinimap* minimap = gui->CreateMinimap("minimap_pic", 0, {&camera, 1000, 500});
    ASSERT_NE(minimap, nullptr);
    minimap->Show();

    CDevice& device = *graphics->GetDevice();
    std::vector<SInputEvent> none;
    const auto drawFrames = [&](int count) {
        for (int frame = 0; frame < count; ++frame)
        {
            device.BeginScene();
            device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
            graphics->RenderGui();
            device.EndScene();
            gui->DispatchInput(nullptr, nullptr, none);
        }
    };
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    // The first frame places the picture, the manager's second dispatch
    // builds the outline, the third frame draws it.
    drawFrames(3);
    ASSERT_TRUE(device.ReadFrame(pixels, width, height));

    // Over the map's south-west corner the view reaches past the map: the
    // outline is cut to the picture's left column and bottom row (the
    // picture covers 100 to 259 across and 50 to 149 down) and draws
    // nothing beside it.
    camera.JumpTo(0.0f, 0.0f);
    drawFrames(2);
    std::vector<std::uint8_t> corner;
    ASSERT_TRUE(device.ReadFrame(corner, width, height));
    gui.reset();
    graphics.reset();
    golden_frame::SaveScreenshot("minimap_frame.png", pixels, width, height);
    ASSERT_EQ(width, SCREEN_WIDTH);

    const struct
    {
        const char* m_What;
        int m_X;
        int m_Y;
    } onOutline[] = {
        {"left edge", 141, 95}, {"right edge", 218, 95}, {"top edge", 180, 72}, {"bottom edge", 180, 119},
    };
    for (const auto& probe : onOutline)
        EXPECT_TRUE(IsWhiteNear(pixels, width, probe.m_X, probe.m_Y)) << probe.m_What;
    const struct
    {
        const char* m_What;
        int m_X;
        int m_Y;
        bool m_Picture;
    } offOutline[] = {
        {"inside the outline", 180, 95, true},
        {"picture left of it", 120, 95, true},
        {"picture below it", 180, 135, true},
        {"beside the picture", 90, 95, false},
    };
    for (const auto& probe : offOutline)
    {
        const SPixel pixel = PixelAt(pixels, width, probe.m_X, probe.m_Y);
        EXPECT_FALSE(IsWhite(pixel)) << probe.m_What;
        if (probe.m_Picture)
            EXPECT_TRUE(pixel.r >= 0x18 && pixel.r <= 0x28 && pixel.g >= 0x28 && pixel.g <= 0x38 && pixel.b >= 0x48 &&
                        pixel.b <= 0x58)
                << probe.m_What << ": " << pixel.r << ", " << pixel.g << ", " << pixel.b;
        else
            EXPECT_EQ(pixel.r + pixel.g + pixel.b, 0) << probe.m_What;
    }

    const auto isWhite = [&corner, width](int x, int y) { return IsWhite(PixelAt(corner, width, x, y)); };
    for (int y = 124; y <= 147; ++y)
    {
        EXPECT_TRUE(isWhite(100, y)) << "the outline's left edge on the picture's left column, row " << y;
        EXPECT_FALSE(isWhite(99, y)) << "nothing left of the picture, row " << y;
    }
    for (int x = 102; x <= 136; ++x)
    {
        EXPECT_TRUE(isWhite(x, 149)) << "the outline's bottom edge on the picture's bottom row, column " << x;
        EXPECT_FALSE(isWhite(x, 150)) << "nothing below the picture, column " << x;
    }
}
