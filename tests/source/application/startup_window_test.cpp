// The game's start-up in a real window on the tiny world: the loading texts
// in their order, the loading screen while the interface files are read and
// the first mode's frame against their golden pictures, and a click on the
// first mode's quit button that ends the frame loop. Needs a display (the
// CTest entry runs it under Xvfb with Mesa's software renderer) and skips
// without one. KORVANE_SCREENSHOT_DIR gets the frames; with
// KORVANE_WRITE_GOLDEN set the golden pictures are written anew.

#include "application/orv_application.h"
#include "application/placeholder_idler.h"
#include "graphics/device/device.h"
#include "graphics/device/texture_codecs.h"
#include "graphics/graphics.h"
#include "gui/sprite_button.h"
#include "mapobjects/orv_graphics.h"
#include "persistence/lua_state.h"
#include "platform/linux_system.h"
#include "platform/log.h"
#include "platform/sdl_window.h"
#include "rules/directory_settings.h"
#include "rules/game_settings.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "tools/worldgen/generated_world_fixture.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define KORVANE_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define KORVANE_LEAK_CHECKS 1
#endif
#endif

#include <pthread.h>
#include <sched.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
// A part of a frame that a golden picture keeps: every step-th pixel of
// every step-th row of the rectangle.
struct SGoldenArea
{
    int m_X, m_Y, m_Width, m_Height, m_Step;
};
// The loading screen's text box at full size (the picture behind it is
// plain), and the first mode's whole frame at half size.
constexpr SGoldenArea LOADING_TEXT_AREA{200, 648, 624, 120, 1};
constexpr SGoldenArea HALF_FRAME{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 2};

// Keeps the lines, and the frame on the screen when the first interface
// file has been read: the loading screen of the interface phase.
class CLoadingScreenLogger : public CLogger
{
public:
    void Log(unsigned, const std::string&, int, const std::string& text) override
    {
        m_Lines.push_back(text.substr(0, text.find_last_not_of("\r\n") + 1));
        if (m_LoadingFrame.empty() && text.rfind("Loaded GUI Definition File: ", 0) == 0)
            if (COrvGraphics* graphics = COrvGraphics::Get())
                graphics->GetDevice()->ReadFrame(m_LoadingFrame, m_Width, m_Height);
    }

    std::vector<std::string> m_Lines;
    std::vector<std::uint8_t> m_LoadingFrame;
    int m_Width = 0;
    int m_Height = 0;
};

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> Cut(const std::vector<std::uint8_t>& frame, const SGoldenArea& area)
{
    std::vector<std::uint8_t> thin;
    for (int y = area.m_Y; y < area.m_Y + area.m_Height; y += area.m_Step)
        for (int x = area.m_X; x < area.m_X + area.m_Width; x += area.m_Step)
        {
            const std::size_t at = (static_cast<std::size_t>(y) * SCREEN_WIDTH + x) * 4;
            thin.insert(thin.end(), frame.begin() + static_cast<std::ptrdiff_t>(at),
                        frame.begin() + static_cast<std::ptrdiff_t>(at + 4));
        }
    return thin;
}

// Exactly when the GL version matches the golden picture's, within two
// steps a channel otherwise.
void CompareWithGolden(const std::vector<std::uint8_t>& frame, const SGoldenArea& area, const std::string& name,
                       const std::string& glVersion)
{
    const int width = area.m_Width / area.m_Step;
    const int height = area.m_Height / area.m_Step;
    const std::vector<std::uint8_t> pixels = Cut(frame, area);
    const std::vector<std::uint8_t> png = CTextureCodecs::WritePng(pixels.data(), width, height);
    if (const char* folder = std::getenv("KORVANE_SCREENSHOT_DIR"))
    {
        WriteBytes(std::filesystem::path(folder) / (name + ".png"), png);
        WriteBytes(std::filesystem::path(folder) / (name + "_full.png"),
                   CTextureCodecs::WritePng(frame.data(), SCREEN_WIDTH, SCREEN_HEIGHT));
    }
    const std::filesystem::path golden = std::filesystem::path(KORVANE_STARTUP_GOLDEN_DIR) / (name + ".png");
    const std::filesystem::path goldenVersion = std::filesystem::path(KORVANE_STARTUP_GOLDEN_DIR) / (name + ".gl");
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
    EXPECT_EQ(differing, 0) << name << ": channels differing by more than " << tolerance << " (GL " << glVersion << ")";
}

void PushMouse(SDL_Window* window, Uint32 type, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION)
    {
        event.motion.windowID = SDL_GetWindowID(window);
        event.motion.x = x;
        event.motion.y = y;
    }
    else
    {
        event.button.windowID = SDL_GetWindowID(window);
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
    }
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

TEST(StartupWindow, LoadingScreenFirstModeAndItsQuitButton)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const SGeneratedWorld& world = GetGeneratedWorld(EWorldSize::TINY);
    ASSERT_TRUE(world.m_Written) << world.m_Error;
    const std::filesystem::path user = MakeTemporaryFolder("startup_window_user");
    ASSERT_FALSE(user.empty());
    ASSERT_TRUE(CVirtualFileSystem::Initialise());
    ASSERT_TRUE(CVirtualFileSystem::Mount((world.m_Folder / "data").string()));
    ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(user.string()));
    // The entry reads the texts before it makes the application.
    ASSERT_TRUE(CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH));
#ifdef KORVANE_LEAK_CHECKS
    // Mesa's drawing code keeps two small blocks that it never frees.
    __lsan::ScopedDisabler mesaDrawState;
#endif
    auto* logger = new CLoadingScreenLogger;
    SetLogger(logger);
    CLinuxSystem system;
    CSettings settings(SCREEN_WIDTH, SCREEN_HEIGHT);
    settings.GetGraphics().SetFullScreen(false);
    settings.GetGraphics().SetVerticalSync(false);
    std::unique_ptr<COrvApplication> app;
    try
    {
        app = std::make_unique<COrvApplication>(system, settings);
    }
    catch (const CWindowException& e)
    {
        ResetLogging();
        CTextDatabase::SetInstance(nullptr);
        CVirtualFileSystem::Shutdown();
        std::error_code error;
        std::filesystem::remove_all(user, error);
        GTEST_SKIP() << "No window can be made here: " << e.GetDescription();
    }
    SDL_Window* window = app->GetWindow()->GetSdlWindow();
    app->Init();
    const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));

    // The phases' texts, in order, with the database phase's between them.
    const char* const texts[] = {"Load text  Loading the map's sprites...", "Load text  Loading the interface...",
                                 "Load text  Loading databases...", "Load text  Loading the events...",
                                 "Load text  Loading the sounds..."};
    auto at = logger->m_Lines.begin();
    for (const char* text : texts)
    {
        at = std::find(at, logger->m_Lines.end(), text);
        ASSERT_NE(at, logger->m_Lines.end()) << "missing or out of order: " << text;
    }
    ASSERT_EQ(logger->m_Width, SCREEN_WIDTH);
    ASSERT_EQ(logger->m_Height, SCREEN_HEIGHT);
    CompareWithGolden(logger->m_LoadingFrame, LOADING_TEXT_AREA, "loading_gui_def", glVersion);

    // With a map the first mode is the map view; the placeholder is asked
    // for in its place. The first frame enters it; a few more draw it.
    auto* requested = new CPlaceholderIdler(*app, app->GetGraphics(), app->GetGui());
    requested->SetSession(app->GetSession());
    app->RequestIdler(requested);
    for (int frame = 0; frame < 4; ++frame)
        app->RunFrame();
    auto* placeholder = dynamic_cast<CPlaceholderIdler*>(app->GetCurrentIdler());
    ASSERT_NE(placeholder, nullptr);
    CDevice& device = *placeholder->GetGraphics()->GetDevice();
    placeholder->Draw();
    std::vector<std::uint8_t> frame;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(device.ReadFrame(frame, width, height));
    CompareWithGolden(frame, HALF_FRAME, "placeholder_startup", glVersion);

    // A click on the quit button, through SDL's queue, ends the loop.
    CSpriteButton* quit = placeholder->GetQuitButton();
    ASSERT_NE(quit, nullptr);
    const int x = quit->GetPosition().m_X + 8;
    const int y = quit->GetPosition().m_Y + 8;
    PushMouse(window, SDL_MOUSEMOTION, x, y);
    app->RunFrame();
    app->RunFrame();
    PushMouse(window, SDL_MOUSEBUTTONDOWN, x, y);
    app->RunFrame();
    EXPECT_FALSE(app->IsQuitting());
    PushMouse(window, SDL_MOUSEBUTTONUP, x, y);
    cpu_set_t affinity;
    const bool saved = pthread_getaffinity_np(pthread_self(), sizeof(affinity), &affinity) == 0;
    for (int step = 0; step < 10 && !app->IsQuitting(); ++step)
        app->RunFrame();
    ASSERT_TRUE(app->IsQuitting());
    EXPECT_EQ(app->Run(), 0);
    if (saved)
        pthread_setaffinity_np(pthread_self(), sizeof(affinity), &affinity);

    app.reset();
    CSound::SetInstance(nullptr);
    CMusic::SetInstance(nullptr);
    ReleaseLuaState();
    CTextDatabase::SetInstance(nullptr);
    CVirtualFileSystem::Shutdown();
    ResetLogging();
    std::error_code error;
    std::filesystem::remove_all(user, error);
}
} // namespace
