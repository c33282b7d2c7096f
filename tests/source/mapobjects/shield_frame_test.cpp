// Real frames of the game graphics object under a display (the CTest entries
// run them under Xvfb with Mesa's software renderer; without a display they
// skip): three shields of generated flags in three states with a line of
// text holding the money, strength and flag icons, against its golden
// picture (exactly when the GL version matches, within two steps a channel
// otherwise); and a loading screen, checked at a few points. With
// KORVANE_SCREENSHOT_DIR set both frames are copied there; with
// KORVANE_WRITE_GOLDEN set the golden picture is written anew.

#include "country/country_database.h"
#include "graphics/device/device.h"
#include "graphics/device/texture_codecs.h"
#include "graphics/font.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "mapobjects/orv_graphics.h"
#include "mapobjects/shield_object.h"
#include "platform/sdl_window.h"
#include "support/golden_frame.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/country_writer.h"
#include "worldgen/flag_writer.h"
#include "worldgen/font_writer.h"
#include "worldgen/graphics_writer.h"
#include "worldgen/gui_writer.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

namespace
{
std::vector<SWorldCountry> FrameCountries()
{
    std::vector<SWorldCountry> countries(3);
    const char* tags[] = {"AAA", "BBB", "CCC"};
    const std::uint32_t colours[][2] = {{0xC02020, 0xF0F0F0}, {0x2040C0, 0xE0C020}, {0x20A040, 0x202020}};
    for (std::size_t i = 0; i < countries.size(); ++i)
    {
        countries[i].m_Tag = tags[i];
        countries[i].m_Colour = colours[i][0];
        countries[i].m_Colour2 = colours[i][1];
    }
    return countries;
}

// The generated interface, fonts, shields, loading pictures and three flags.
std::vector<SGeneratedFile> GameFiles()
{
    std::vector<SGeneratedFile> files = BuildInterfaceFiles();
    for (auto* more : {&BuildFontFiles, &BuildShieldFiles, &BuildLoadingScreenFiles})
        for (SGeneratedFile& file : more())
            files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildFlagFiles(FrameCountries()))
        files.push_back(std::move(file));
    const std::string effect = BuildButtonStateEffect();
    files.push_back({BUTTON_EFFECT_PATH, std::vector<std::uint8_t>(effect.begin(), effect.end())});
    files.push_back({LOADING_BACKGROUND_PATH, BuildLoadingBackground()});
    return files;
}

class ShieldFrame : public ::testing::Test
{
protected:
    static constexpr int SCREEN_WIDTH = 1024;
    static constexpr int SCREEN_HEIGHT = 768;

    void SetUp() override
    {
        m_Window = std::make_unique<golden_frame::CFrameWindow>("shields", SCREEN_WIDTH, SCREEN_HEIGHT);
        if (!m_Window->IsMade())
            GTEST_SKIP() << "No window can be made here: " << m_Window->GetReason();
        m_Files = std::make_unique<golden_frame::CMountedFiles>("shield_frame", GameFiles());
        m_Files->MountWriteFolder();
        m_Settings.SetFullScreen(false);
        m_Settings.SetVerticalSync(false);
        m_Graphics = std::make_unique<COrvGraphics>(m_Window->GetSdlWindow(), m_Settings);
        ASSERT_TRUE(m_Graphics->HasDevice());
        for (const char* path : {CORE_GFX_PATH, FONTS_GFX_PATH, SHIELDS_GFX_PATH})
            ASSERT_TRUE(m_Graphics->GetTypes().ReadFile(path)) << path;
        m_Graphics->GetTypes().LoadAllTypes();
        m_Graphics->GetFlagTextureMap().Load({"---", "AAA", "BBB", "CCC"}, CFlagTextureMap::MakePaths("gfx/flags"),
                                             m_Graphics->GetDevice(), nullptr);
        ASSERT_NE(m_Graphics->GetFlagTextureMap().GetAtlas(), nullptr);
    }
    void TearDown() override
    {
        m_Graphics.reset();
        if (m_Files)
            CCountryDataBase::DeleteInstance();
        m_Files.reset();
        m_Window.reset();
    }

    golden_frame::CMesaLeaksIgnored m_MesaDrawState;
    std::unique_ptr<golden_frame::CFrameWindow> m_Window;
    std::unique_ptr<golden_frame::CMountedFiles> m_Files;
    CGraphicsSettings m_Settings{SCREEN_WIDTH, SCREEN_HEIGHT};
    std::unique_ptr<COrvGraphics> m_Graphics;
};
} // namespace

TEST_F(ShieldFrame, ThreeShieldsAndALineOfIcons)
{
    constexpr int WIDTH = 200;
    constexpr int HEIGHT = 96;
    const std::uint16_t states[] = {1, CSprite::FRAME_OVER, CSprite::FRAME_DOWN};
    for (int i = 0; i < 3; ++i)
    {
        auto* shield = dynamic_cast<CShieldObject*>(m_Graphics->Create2dObject(MASKED_SHIELD_SPRITE, nullptr, ""));
        ASSERT_NE(shield, nullptr);
        shield->SetCountryIndex(i + 1);
        shield->SetFrame(states[i]);
        shield->Show();
        shield->SetPosition({8 + i * 48, 8});
    }
    auto* font = dynamic_cast<CFont*>(m_Graphics->GetTypes().FindFont("vic_18"));
    ASSERT_NE(font, nullptr);

    CDevice& device = *m_Graphics->GetDevice();
    device.BeginScene();
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF202838, 1.0f, 0);
    m_Graphics->RenderGui();
    SMatrix world;
    world.m[3][2] = -1.0f;
    device.SetTransform(TS_WORLD, world);
    int sw = 0;
    int sh = 0;
    font->DrawText("\xA4 12 {05 @AAA", 0, 0, 8, 64, 190, 30, 0, 0, sw, sh);
    device.EndScene();
    std::vector<std::uint8_t> frame;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(device.ReadFrame(frame, width, height));
    const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const std::vector<std::uint8_t> corner = golden_frame::Crop(frame, width, 0, 0, WIDTH, HEIGHT);
    golden_frame::CompareWithGolden(KORVANE_SHIELD_GOLDEN_DIR, "shield_frame", corner, WIDTH, HEIGHT, glVersion);
}

// The first loading picture fills the screen (its square cut at the top and
// the bottom), the text background sits on the bottom band.
TEST_F(ShieldFrame, ALoadingScreen)
{
    ASSERT_EQ(m_Graphics->GetLoadingPictureNames().size(), 2u);
    m_Graphics->DrawLoadingText("Loading databases...", true, false);
    std::vector<std::uint8_t> frame;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(m_Graphics->GetDevice()->ReadFrame(frame, width, height));
    ASSERT_EQ(width, SCREEN_WIDTH);
    golden_frame::SaveScreenshot("loading_screen.png", frame, width, height);
    const auto pixel = [&](int x, int y) { return &frame[(static_cast<std::size_t>(y) * width + x) * 4]; };
    // No black anywhere on the top rows: the picture covers them.
    for (int x = 0; x < width; x += 64)
        EXPECT_GT(pixel(x, 0)[0] + pixel(x, 0)[1] + pixel(x, 0)[2], 60) << x;
    // The background band's gold frame at its left edge, 4 to 108 rows above the bottom.
    const std::uint8_t* band = pixel(SCREEN_WIDTH / 2 - 300 + 1, SCREEN_HEIGHT - 50);
    EXPECT_GT(band[2], 150);
    EXPECT_GT(band[1], 100);
}
