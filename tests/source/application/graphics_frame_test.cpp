// One small frame drawn through the graphics device in a real window: the
// cleared screen, a translucent textured quad through the button effect and a
// tinted untextured quad, kept as presented while the next frame is drawn.
// Needs a display (the CTest entries run it under Xvfb with Mesa's software
// renderer, at several LP_NUM_THREADS) and skips without one. The frame is
// compared with the golden picture: exactly when the GL version matches the
// one it was made with, within two steps a channel otherwise.
// KORVANE_SCREENSHOT_DIR gets a copy of the frame; with KORVANE_WRITE_GOLDEN
// set the golden picture is written anew.

#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/device/texture_codecs.h"
#include "graphics/2d_object.h"
#include "graphics/bitmap_font.h"
#include "graphics/text_sprite.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "graphics/graphics_settings.h"
#include "graphics/screen_quads.h"
#include "platform/sdl_window.h"
#include "support/golden_frame.h"
#include "valkenrathlib/graphics/box_scene.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/font_writer.h"
#include "worldgen/frame_sprite_writer.h"
#include "worldgen/graphics_writer.h"
#include "worldgen/gui_writer.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <memory>
#include <string>

namespace graphics_frame
{
// An 8 x 8 texture of 2 x 2 squares of gold and dark red.
CBaseTexture* MakeCheckerTexture(CDevice& device)
{
    CBaseTexture* texture = nullptr;
    if (device.CreateTexture(8, 8, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, texture) != DEVICE_OK)
        return nullptr;
    std::vector<std::uint8_t>& texels = texture->GetLevelData(0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            const bool gold = ((x / 2) + (y / 2)) % 2 == 0;
            std::uint8_t* texel = &texels[static_cast<std::size_t>(y * 8 + x) * 4];
            texel[0] = gold ? 40 : 30;
            texel[1] = gold ? 200 : 20;
            texel[2] = gold ? 240 : 150;
            texel[3] = 255;
        }
    texture->m_Dirty = true;
    return texture;
}
} // namespace graphics_frame

TEST(GraphicsFrame, MatchesTheGoldenPicture)
{
    using namespace graphics_frame;
    constexpr int WIDTH = 128;
    constexpr int HEIGHT = 96;
    const golden_frame::CFrameWindow window("frame", WIDTH, HEIGHT);
    if (!window.IsMade())
        GTEST_SKIP() << "No window can be made here: " << window.GetReason();
    golden_frame::CMesaLeaksIgnored mesaDrawState;
    CGraphicsSettings settings = golden_frame::WindowedSettings(1024, 768);
    std::unique_ptr<CGraphics> graphics = std::make_unique<CGraphics>(window.GetSdlWindow(), settings);
    ASSERT_TRUE(graphics->HasDevice());
    CDevice& device = *graphics->GetDevice();
    ASSERT_EQ(device.GetBackBufferWidth(), WIDTH);
    ASSERT_EQ(device.GetBackBufferHeight(), HEIGHT);
    std::string errors;
    std::unique_ptr<CShaderEffect> effect = CShaderEffect::Create(device, BuildButtonStateEffect(), errors);
    ASSERT_TRUE(effect) << errors;
    CBaseTexture* texture = MakeCheckerTexture(device);
    ASSERT_NE(texture, nullptr);

    device.SetViewport({0, 0, WIDTH, HEIGHT, 0.0f, 1.0f});
    device.BeginScene();
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF1F3352, 1.0f, 0);
    // The checker scaled four times, at half opacity through the vertex colour.
    SScreenQuad picture{16.0f, 16.0f, 64.0f, 48.0f, 1.0f, 0.75f, 0x80FFFFFF};
    ASSERT_TRUE(DrawEffectQuad(device, *effect, "up", texture, picture));
    // A green tint over white vertices, half transparent, overlapping it.
    device.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    device.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    graphics->BeginTint(0x8000FF00, true, false);
    DrawScreenQuad(device, nullptr, {56.0f, 40.0f, 56.0f, 40.0f, 1.0f, 1.0f, 0xFFFFFFFF});
    graphics->EndTint();
    device.EndScene();

    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(device.ReadFrame(pixels, width, height));
    ASSERT_EQ(width, WIDTH);
    ASSERT_EQ(height, HEIGHT);
    // Presented, the frame stays as it was shown while the next is drawn.
    ASSERT_EQ(device.Present(), DEVICE_OK);
    device.BeginScene();
    device.Clear(CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device.EndScene();
    std::vector<std::uint8_t> shown;
    ASSERT_TRUE(device.ReadPresentedFrame(shown, width, height));
    EXPECT_TRUE(shown == pixels) << "the presented frame";
    std::vector<std::uint8_t> next;
    ASSERT_TRUE(device.ReadFrame(next, width, height));
    EXPECT_FALSE(next == pixels) << "the back buffer holds the next frame";
    const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    texture->Release();
    effect.reset();
    graphics.reset();

    golden_frame::CompareWithGolden(KORVANE_GOLDEN_DIR, "graphics_frame", pixels, WIDTH, HEIGHT, glVersion);
}

// Three boxes of an object group seen through a camera, a fourth outside its
// view culled.
TEST(GraphicsFrame, GroupOfBoxesThroughACamera)
{
    using namespace graphics_frame;
    constexpr int WIDTH = 128;
    constexpr int HEIGHT = 96;
    const golden_frame::CFrameWindow window("boxes", WIDTH, HEIGHT);
    if (!window.IsMade())
        GTEST_SKIP() << "No window can be made here: " << window.GetReason();
    golden_frame::CMesaLeaksIgnored mesaDrawState;
    CGraphicsSettings settings = golden_frame::WindowedSettings(1024, 768);
    std::unique_ptr<CGraphics> graphics = std::make_unique<CGraphics>(window.GetSdlWindow(), settings);
    ASSERT_TRUE(graphics->HasDevice());
    CDevice& device = *graphics->GetDevice();

    graphics_test::CBoxType type(0xFF3080E0);
    C3dObjectGroup group;
    graphics_test::AddBoxRow(group, type);
    CCamera camera({0.0f, 3.0f, -6.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0.7853982f,
                   static_cast<float>(WIDTH) / HEIGHT, 0.5f, 50.0f, 0,
                   (static_cast<std::uint32_t>(HEIGHT) << 16) | WIDTH);
    device.SetRenderState(RS_LIGHTING, 0);
    device.SetRenderState(RS_CULLMODE, CULL_NONE);
    device.SetRenderState(RS_ZENABLE, 1);
    device.SetRenderState(RS_ZWRITEENABLE, 1);
    device.BeginScene();
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF202020, 1.0f, 0);
    EXPECT_EQ(graphics_test::DrawGroupThroughCamera(*graphics, device, group, camera), 3);
    device.EndScene();

    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(device.ReadFrame(pixels, width, height));
    ASSERT_EQ(width, WIDTH);
    ASSERT_EQ(height, HEIGHT);
    const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    group.DeleteAll();
    graphics.reset();
    golden_frame::CompareWithGolden(KORVANE_GOLDEN_DIR, "scene_boxes", pixels, width, height, glVersion);
}

namespace graphics_frame
{
// The generated interface files and the button effect.
std::vector<SGeneratedFile> InterfaceFiles()
{
    std::vector<SGeneratedFile> files = BuildInterfaceFiles();
    for (SGeneratedFile& file : BuildFontFiles())
        files.push_back(std::move(file));
    const std::string effect = BuildButtonStateEffect();
    files.push_back({BUTTON_EFFECT_PATH, std::vector<std::uint8_t>(effect.begin(), effect.end())});
    return files;
}

// One frame as a mode draws it: a 3-D box through a camera, then both 2-D passes.
std::vector<std::uint8_t> DrawSpriteFrame(CGraphics& graphics, C3dObjectGroup& scene, CCamera& camera)
{
    CDevice& device = *graphics.GetDevice();
    device.BeginScene();
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF202020, 1.0f, 0);
    device.SetRenderState(RS_CULLMODE, CULL_NONE);
    device.SetRenderState(RS_ZWRITEENABLE, 1);
    graphics.Render(scene, camera);
    graphics.RenderGui();
    graphics.RenderOverlay();
    device.EndScene();
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    device.ReadFrame(pixels, width, height);
    return pixels;
}
} // namespace graphics_frame

// Sprites of the generated interface in their four button states, a tile
// sprite and a box behind them, in the top-left corner of a screen of the
// smallest size the settings take; after a simulated loss and reset the same
// frame is drawn again, pixel for pixel. The corner is the golden picture.
TEST(GraphicsFrame, SpritesInTheirStatesOverABoxAndAfterAReset)
{
    using namespace graphics_frame;
    constexpr int SCREEN_WIDTH = 1024;
    constexpr int SCREEN_HEIGHT = 768;
    constexpr int WIDTH = 160;
    constexpr int HEIGHT = 120;
    const golden_frame::CFrameWindow window("sprites", SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!window.IsMade())
        GTEST_SKIP() << "No window can be made here: " << window.GetReason();
    golden_frame::CMesaLeaksIgnored mesaDrawState;
    const golden_frame::CMountedFiles files("sprite_frame", InterfaceFiles());
    CGraphicsSettings settings = golden_frame::WindowedSettings(SCREEN_WIDTH, SCREEN_HEIGHT);
    auto graphics = std::make_unique<CGraphics>(window.GetSdlWindow(), settings);
    ASSERT_TRUE(graphics->HasDevice());
    ASSERT_EQ(graphics->GetScreenWidth(), SCREEN_WIDTH);
    ASSERT_EQ(graphics->GetDevice()->GetBackBufferWidth(), SCREEN_WIDTH);
    graphics->GetDevice()->SetLossPause(0);
    ASSERT_TRUE(graphics->GetTypes().ReadFile(CORE_GFX_PATH));
    graphics->GetTypes().LoadAllTypes();

    graphics_test::CBoxType boxType(0xFF3080E0);
    C3dObjectGroup scene;
    graphics_test::AddBoxRow(scene, boxType);
    scene.Update();
    scene.RebuildDrawList();
    CCamera* camera = graphics->CreateCamera({0.0f, 3.0f, -6.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f},
                                             0.7853982f, static_cast<float>(WIDTH) / HEIGHT, 0.5f, 50.0f, 0,
                                             (static_cast<std::uint32_t>(HEIGHT) << 16) | WIDTH);
    for (int state = 1; state <= 4; ++state)
    {
        C2dObject* button = graphics->Create2dObject(FRAME_BUTTON_SPRITE, nullptr, "");
        ASSERT_NE(button, nullptr);
        button->Show();
        button->SetFrame(static_cast<std::uint16_t>(state));
        button->SetPosition({8 + ((state - 1) % 2) * 76, 8 + ((state - 1) / 2) * 32});
    }
    C2dObject* tile = graphics->Create2dObject(FRAME_TILE_SPRITE, &graphics->GetTopRoot(), "");
    ASSERT_NE(tile, nullptr);
    tile->Show();
    tile->SetPosition({0, HEIGHT - 16});

    const std::vector<std::uint8_t> first = DrawSpriteFrame(*graphics, scene, *camera);
    ASSERT_EQ(first.size(), static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT * 4);
    const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));

    graphics->GetDevice()->SimulateLoss(2);
    int checks = 0;
    while (!graphics->CheckDevice() && checks < 10)
        ++checks;
    EXPECT_EQ(checks, 3) << "two lost frames, then the reset frame";
    const std::vector<std::uint8_t> again = DrawSpriteFrame(*graphics, scene, *camera);
    EXPECT_TRUE(again == first) << "the frame after the reset differs";

    scene.DeleteAll();
    graphics.reset();
    const std::vector<std::uint8_t> corner = golden_frame::Crop(first, SCREEN_WIDTH, 0, 0, WIDTH, HEIGHT);
    golden_frame::CompareWithGolden(KORVANE_GOLDEN_DIR, "sprite_frame", corner, WIDTH, HEIGHT, glVersion);
}

// Text in the generated fonts, in the top-left corner: a line of bitmap text
// with a colour switch, a text sprite over a nine-part background in its
// "over" state, a line of the system font (FreeType versions differ, so it
// is compared within a tolerance) and a text quad drawn in 3-D.
TEST(GraphicsFrame, TextInFontsAndSprites)
{
    using namespace graphics_frame;
    constexpr int SCREEN_WIDTH = 1024;
    constexpr int SCREEN_HEIGHT = 768;
    constexpr int WIDTH = 240;
    constexpr int HEIGHT = 120;
    const golden_frame::CFrameWindow window("text", SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!window.IsMade())
        GTEST_SKIP() << "No window can be made here: " << window.GetReason();
    golden_frame::CMesaLeaksIgnored mesaDrawState;
    const golden_frame::CMountedFiles files("sprite_frame", InterfaceFiles());
    CGraphicsSettings settings = golden_frame::WindowedSettings(SCREEN_WIDTH, SCREEN_HEIGHT);
    auto graphics = std::make_unique<CGraphics>(window.GetSdlWindow(), settings);
    ASSERT_TRUE(graphics->HasDevice());
    ASSERT_TRUE(graphics->GetTypes().ReadFile(CORE_GFX_PATH));
    ASSERT_TRUE(graphics->GetTypes().ReadFile(FONTS_GFX_PATH));
    graphics->GetTypes().LoadAllTypes();
    auto* loading = dynamic_cast<CBitmapFont*>(graphics->GetTypes().FindFont(LOADING_FONT));
    auto* small = dynamic_cast<CBitmapFont*>(graphics->GetTypes().FindFont("FPS_Font"));
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(small, nullptr);

    CGraphics::STextDescription button;
    button.m_TypeName = "text_button";
    button.m_Text = "Start";
    button.m_FontName = "vic_18";
    button.m_BackgroundName = "gfx/interface/frame_tile.tga";
    button.m_MarginX = 8;
    button.m_MarginY = 6;
    auto* sprite = dynamic_cast<CTextSprite*>(graphics->CreateTextObject(button, nullptr));
    ASSERT_NE(sprite, nullptr);
    sprite->Show();
    sprite->SetFrame(3);
    sprite->SetPosition({8, 30});
    CGraphics::STextDescription system;
    system.m_TypeName = "system_label";
    system.m_Text = "System font";
    system.m_FontName = SYSTEM_FONT;
    system.m_Width = 200;
    auto* systemSprite = dynamic_cast<CTextSprite*>(graphics->CreateTextObject(system, nullptr));
    ASSERT_NE(systemSprite, nullptr);
    systemSprite->Show();
    systemSprite->SetPosition({8, 70});

    CDevice& device = *graphics->GetDevice();
    // The first pass renders the sprites' texts and places them by their size.
    device.BeginScene();
    graphics->RenderGui();
    device.EndScene();
    device.BeginScene();
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF202838, 1.0f, 0);
    graphics->RenderGui();
    // The screen text of the 2-D pass: centred space, y up, depth -1.
    SMatrix world;
    world.m[3][2] = -1.0f;
    device.SetTransform(TS_WORLD, world);
    int sw = 0;
    int sh = 0;
    loading->DrawText("Korvane \xA7Yyellow\xA7! text", 0, 0, 8, 6, 400, 40, 0, 0, sw, sh);
    device.SetTransform(TS_WORLD, SMatrix::Identity());
    device.SetTransform(TS_PROJECTION, MatrixOrthoLH(static_cast<float>(SCREEN_WIDTH),
                                                     static_cast<float>(SCREEN_HEIGHT), -10.0f, 10.0f));
    const SVector3 origin{-SCREEN_WIDTH / 2.0f + 130.0f, SCREEN_HEIGHT / 2.0f - 105.0f, 0.0f};
    small->DrawText3d("3-D text", 0, 320, origin, {0.2f, 1.0f, 0.0f}, {1.0f, -0.2f, 0.0f}, 40.0f, 1.0f, 0, 8);
    device.EndScene();
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    device.ReadFrame(pixels, width, height);
    const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    graphics.reset();
    const std::vector<std::uint8_t> corner = golden_frame::Crop(pixels, SCREEN_WIDTH, 0, 0, WIDTH, HEIGHT);
    golden_frame::CompareWithGolden(KORVANE_GOLDEN_DIR, "text_frame", corner, WIDTH, HEIGHT, glVersion);
}
