// The game's application in a real window: needs a display (the CTest entry runs
// it under Xvfb with Mesa's software renderer) and skips without one. With
// KORVANE_SCREENSHOT_DIR set, a frame of the first mode is saved there.

#include "application/orv_application.h"

#include "application/graphical_map.h"
#include "application/graphical_province.h"
#include "application/in_game_idler.h"
#include "application/map_camera.h"
#include "application/orv_gui.h"
#include "application/no_map_idler.h"
#include "application/no_map_pictures.h"
#include "console/console_command_table.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/first_game.h"
#include "graphics/device/device.h"
#include "graphics/device/texture_codecs.h"
#include "graphics/graphics.h"
#include "graphics/map_text_types.h"
#include "graphics/object_type_tables.h"
#include "graphics/sprite.h"
#include "gui/animated_map_text.h"
#include "map/province.h"
#include "map/province_template.h"
#include "map/weather.h"
#include "mapobjects/views_texture_manager.h"
#include "maprender/province_collision_object.h"
#include "maprender/province_manager.h"
#include "platform/linux_system.h"
#include "platform/log.h"
#include "platform/sdl_window.h"
#include "rules/game_settings.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "support/display_retry.h"
#include "support/recording_logger.h"
#include "tools/worldgen/generated_world_fixture.h"
#include "vfs/bitmap.h"
#include "vfs/disc_file.h"

#include <gtest/gtest.h>

#include <SDL.h>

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

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <utility>
#include <memory>
#include <string>

namespace
{

// The placeholder's progress bar moves with the frame count; the frames
// before and after a device loss are compared without it.
void BlankArea(std::vector<std::uint8_t>& frame, int width, int height, int left, int top, int right, int bottom)
{
    for (int y = std::max(0, top); y < std::min(height, bottom); ++y)
        for (int x = std::max(0, left); x < std::min(width, right); ++x)
            for (int channel = 0; channel < 4; ++channel)
                frame[(static_cast<std::size_t>(y) * width + x) * 4 + channel] = 0;
}

// The 3-D and the 2-D progress bars fill with the frames, and the gems
// animate with them.
void BlankAnimatedPictures(std::vector<std::uint8_t>& frame, int width, int height)
{
    BlankArea(frame, width, height, CNoMapPictures::PROGRESS_X - 64, CNoMapPictures::PROGRESS_Y - 24,
              CNoMapPictures::PROGRESS_X + 64, CNoMapPictures::PROGRESS_Y + 24);
    BlankArea(frame, width, height, CNoMapPictures::BAR_X - 4, CNoMapPictures::BAR_Y - 4,
              CNoMapPictures::BAR_X + 112, CNoMapPictures::BAR_Y + 40);
    BlankArea(frame, width, height, CNoMapPictures::ANIMATED_X - 4, CNoMapPictures::ANIMATED_Y - 4,
              CNoMapPictures::ANIMATED_X + 52, CNoMapPictures::ANIMATED_Y + 52);
}
// The capital of the country the map shows the game for, or null.
CGraphicalProvince* FindCapitalEntry(const CGraphicalMap& map)
{
    const CCountry* player = CCurrentGameState::Get().GetLocalTag().GetCountry();
    const std::vector<CGraphicalProvince*>& entries = map.GetProvinceManager().GetProvinceEntries();
    if (player == nullptr || player->GetActingCapital() <= 0 ||
        static_cast<std::size_t>(player->GetActingCapital()) >= entries.size())
        return nullptr;
    return entries[static_cast<std::size_t>(player->GetActingCapital())];
}

// A capital seen from 300 high with its icons: the capital, its buildings,
// rain and its resources, and a message text half risen over it. The icons
// stand in their groups and are drawn by the in-game shell; the frame is
// kept to look at.
void CheckProvinceIcons(COrvApplication& app, CInGameIdler& inGame)
{
    constexpr float ICON_HEIGHT = 300.0f;
    CGraphicalMap& map = *app.GetGraphicalMap();
    CGraphicalProvince* entry = FindCapitalEntry(map);
    ASSERT_NE(entry, nullptr);
    CProvince& province = *entry->m_pProvince;
    map.SetWeatherLayer(true);
    CWeather& weather = province.GetWeather();
    weather.SetTemperature(CFixedPoint(20));
    weather.SetWindSpeed(CFixedPoint(0));
    weather.SetPrecipitation(CFixedPoint(1000));
    province.SetWeatherChanged(true);
    map.GetProvinceManager().RefreshResourceIcons();
    auto* textType = dynamic_cast<CAnimatedMapTextType*>(app.GetGraphics()->GetTypes().Find3dType("animated_map_text"));
    ASSERT_NE(textType, nullptr);
    map.AddMapText(*entry, textType, textType->GetTextBlock());
    ASSERT_EQ(entry->m_RunningTexts.size(), 1u);
    CAnimatedMapText* text = entry->m_RunningTexts.front();
    CMapCamera& camera = map.GetCamera();
    const auto x = static_cast<float>(entry->m_pMapProvince->GetCentreX());
    const auto z = static_cast<float>(entry->m_pMapProvince->GetCentreY());
    camera.SetHeight(ICON_HEIGHT);
    camera.JumpTo(x, z);
    float middleX = x;
    float middleZ = z;
    if (camera.GetMapPointUnderCursor(512, 384, middleX, middleZ))
        camera.JumpTo(2.0f * x - middleX, 2.0f * z - middleZ);
    // Every entry reaches its icon frame.
    for (int frame = 0; frame <= CGraphicalProvince::ICON_FRAMES; ++frame)
    {
        // The height is speed x maximum x progress: half the maximum.
        text->SetProgress(0.5f / textType->GetSpeed());
        inGame.DrawFrame();
    }
    EXPECT_FALSE(entry->m_CapitalIcon.IsEmpty());
    EXPECT_FALSE(entry->m_WeatherIcon.IsEmpty());
    EXPECT_NEAR(text->GetHeight(), 0.5f * CGraphicalMap::MAP_TEXT_HEIGHT, 0.2f);
    std::vector<std::uint8_t> frame;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(app.GetGraphics()->GetDevice()->ReadFrame(frame, width, height));
    if (const char* copyTo = std::getenv("KORVANE_SCREENSHOT_DIR"); copyTo && *copyTo)
    {
        std::filesystem::create_directories(copyTo);
        const std::vector<std::uint8_t> png = CTextureCodecs::WritePng(frame.data(), width, height);
        std::ofstream(std::filesystem::path(copyTo) / "in_game_icons.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    map.SetWeatherLayer(false);
}

TEST(OrvApplicationWindow, RunsTheNoMapModeUntilEscapeIsPressed)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The start-up reads the tiny generated world.
    const SGeneratedWorld& world = GetGeneratedWorld(EWorldSize::TINY);
    ASSERT_TRUE(world.m_Written) << world.m_Error;
    const std::filesystem::path user = MakeTemporaryFolder("orv_window_user");
    ASSERT_FALSE(user.empty());
    ASSERT_TRUE(CVirtualFileSystem::Initialise());
    ASSERT_TRUE(CVirtualFileSystem::Mount((world.m_Folder / "data").string()));
    ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(user.string()));
#ifdef KORVANE_LEAK_CHECKS
    // Mesa's drawing code keeps two small blocks that it never frees; they
    // are not ours to report.
    __lsan::ScopedDisabler mesaDrawState;
#endif
    CLinuxSystem system;
    CSettings settings(1024, 768);
    settings.GetGraphics().SetFullScreen(false);
    std::unique_ptr<COrvApplication> app;
    try
    {
        app = display_retry::MakeWindowRetrying([&] { return std::make_unique<COrvApplication>(system, settings); });
    }
    catch (const CWindowException& e)
    {
        CVirtualFileSystem::Shutdown();
        std::error_code error;
        std::filesystem::remove_all(user, error);
        GTEST_SKIP() << "No window can be made here: " << e.GetDescription();
    }
    auto* window = dynamic_cast<CSdlWindow*>(app->GetWindow());
    ASSERT_NE(window, nullptr);
    std::vector<SLoggedLine> log;
    SetLogger(new CRecordingLogger(&log));
    // The front end launches the default country's game at once.
    SFirstGameOptions firstGame;
    firstGame.m_Requested = true;
    app->SetFirstGame(firstGame);
    app->Init();
    // The start-up built the map once and timed it; a second call finds it
    // built and only says that it was called.
    {
        const auto count = [&log](unsigned category, const std::string& start) {
            return std::count_if(log.begin(), log.end(), [&](const SLoggedLine& line) {
                return line.m_Category == category && line.m_Text.rfind(start, 0) == 0;
            });
        };
        EXPECT_EQ(count(LOG_CATEGORY_KERNEL_RELEASE, "initialise map"), 1);
        EXPECT_EQ(count(LOG_CATEGORY_TIMING, "Initialising Graphical Map <"), 1);
        EXPECT_EQ(count(LOG_CATEGORY_TIMING, "Cleaning up after Graphical Map <"), 1);
        const CGraphicalMap* built = app->GetGraphicalMap();
        ASSERT_NE(built, nullptr);
        log.clear();
        app->InitialiseMap();
        EXPECT_EQ(app->GetGraphicalMap(), built);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].m_Category, static_cast<unsigned>(LOG_CATEGORY_KERNEL_RELEASE));
        EXPECT_EQ(log[0].m_Text.substr(0, log[0].m_Text.find_last_not_of("\r\n") + 1), "initialise map");
    }
    for (int frame = 0; frame < 4; ++frame)
        app->RunFrame();
    // The front end launches a new game into the in-game mode, paused, for
    // the first country in tag order that owns a province; it draws the map.
    auto* inGame = dynamic_cast<CInGameIdler*>(app->GetCurrentIdler());
    ASSERT_NE(inGame, nullptr);
    EXPECT_TRUE(inGame->IsPaused());
    EXPECT_TRUE(inGame->IsGameRunning());
    EXPECT_EQ(CCurrentGameState::Get().GetLocalTag(), FindDefaultPlayerCountry());
    EXPECT_EQ(CCurrentGameState::Get().GetInGameIdler(), inGame);
    {
        inGame->DrawFrame();
        std::vector<std::uint8_t> gameFrame;
        int gameWidth = 0;
        int gameHeight = 0;
        ASSERT_TRUE(app->GetGraphics()->GetDevice()->ReadFrame(gameFrame, gameWidth, gameHeight));
        int drawn = 0;
        for (std::size_t i = 0; i + 3 < gameFrame.size(); i += 4)
            drawn += gameFrame[i] != (CInGameIdler::CLEAR_COLOUR & 0xFF) ? 1 : 0;
        EXPECT_GT(drawn, gameWidth * gameHeight / 20) << "the map is drawn";
    }
    CheckProvinceIcons(*app, *inGame);
    // The placeholder's scene in its own mode, updating the map as before.
    auto* placeholderMode = new CNoMapIdler(*app, app->GetGraphics());
    placeholderMode->SetGraphicalMap(app->GetGraphicalMap());
    app->RequestIdler(placeholderMode);
    for (int frame = 0; frame < 4; ++frame)
        app->RunFrame();
    auto* placeholder = dynamic_cast<CNoMapIdler*>(app->GetCurrentIdler());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetFrameCount(), 3);
    EXPECT_STREQ(SDL_GetWindowTitle(window->GetSdlWindow()), CNoMapIdler::TITLE);

    // What a frame shows: the clear colour in the corners, the loading
    // picture through the button effect in the middle (its gold frame), and
    // the notice's light text on the bottom rows.
    ASSERT_NE(placeholder->GetGraphics(), nullptr);
    CDevice& device = *placeholder->GetGraphics()->GetDevice();
    placeholder->Draw();
    std::vector<std::uint8_t> frame;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(device.ReadFrame(frame, width, height));
    ASSERT_EQ(width, 1024);
    ASSERT_EQ(height, 768);
    const auto pixel = [&](int x, int y) { return &frame[(static_cast<std::size_t>(y) * width + x) * 4]; };
    const int expected[3] = {static_cast<int>(CNoMapIdler::CLEAR_BLUE * 255.0f + 0.5f),
                             static_cast<int>(CNoMapIdler::CLEAR_GREEN * 255.0f + 0.5f),
                             static_cast<int>(CNoMapIdler::CLEAR_RED * 255.0f + 0.5f)};
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{1023, 0}, std::pair{0, 767}, std::pair{1023, 767}})
        for (int part = 0; part < 3; ++part)
            EXPECT_NEAR(pixel(x, y)[part], expected[part], 1) << x << "," << y << " part " << part;
    // The picture is 512 x 256 at (256, 232); its frame is gold (B 40, G 180, R 230).
    EXPECT_NEAR(pixel(256 + 2, 232 + 100)[2], 230, 2);
    EXPECT_NEAR(pixel(256 + 2, 232 + 100)[1], 180, 2);
    int lightPixels = 0;
    for (int y = 768 - 64; y < 768 - 16; ++y)
        for (int x = 0; x < width; ++x)
            if (pixel(x, y)[0] > 200 && pixel(x, y)[1] > 200 && pixel(x, y)[2] > 200)
                ++lightPixels;
    EXPECT_GT(lightPixels, 200) << "the notice's text";
    // The animated gems: one 16 x 16 frame of the strip at three times its size.
    ASSERT_NE(placeholder->GetPictures(), nullptr);
    const C2dObject* gems = placeholder->GetPictures()->GetAnimated();
    ASSERT_NE(gems, nullptr);
    EXPECT_TRUE(gems->IsVisible());
    EXPECT_EQ(gems->GetSize().m_Width, 48);
    EXPECT_EQ(gems->GetSize().m_Height, 48);
    if (const char* copyTo = std::getenv("KORVANE_SCREENSHOT_DIR"); copyTo && *copyTo)
    {
        std::filesystem::create_directories(copyTo);
        const std::vector<std::uint8_t> png = CTextureCodecs::WritePng(frame.data(), width, height);
        std::ofstream out(std::filesystem::path(copyTo) / "placeholder_frame.png", std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    // The buttons' state follows the pointer: the mouse pass finds what the
    // last 2-D pass put under it.
    const std::vector<C2dObject*>& buttons = placeholder->GetButtons();
    ASSERT_EQ(buttons.size(), static_cast<std::size_t>(CNoMapIdler::BUTTON_COUNT));
    const int overX = CNoMapIdler::BUTTON_ROW_X + 20;
    const int overY = CNoMapIdler::BUTTON_ROW_Y + 20;
    const struct
    {
        int m_X, m_Y;
        bool m_Down;
        std::uint16_t m_First, m_Second;
    } pointers[] = {{overX, overY, false, 3, 1},
                    {overX, overY, true, 2, 1},
                    {overX + CNoMapIdler::BUTTON_SPACING, overY, false, 1, 3},
                    {5, 5, false, 1, 1}};
    for (const auto& pointer : pointers)
    {
        placeholder->TrackPointer(pointer.m_X, pointer.m_Y, pointer.m_Down);
        placeholder->Draw();
        placeholder->TrackPointer(pointer.m_X, pointer.m_Y, pointer.m_Down);
        EXPECT_EQ(buttons[0]->GetFrame(), pointer.m_First) << pointer.m_X << "," << pointer.m_Y;
        EXPECT_EQ(buttons[1]->GetFrame(), pointer.m_Second) << pointer.m_X << "," << pointer.m_Y;
        EXPECT_EQ(buttons[3]->GetFrame(), CSprite::FRAME_DISABLE);
    }

    // The text sprite button lights up under the pointer.
    C2dObject* textButton = placeholder->GetTextButton();
    ASSERT_NE(textButton, nullptr);
    placeholder->TrackPointer(CNoMapIdler::BUTTON_ROW_X + 12, CNoMapIdler::TEXT_BUTTON_Y + 12, false);
    placeholder->Draw();
    placeholder->TrackPointer(CNoMapIdler::BUTTON_ROW_X + 12, CNoMapIdler::TEXT_BUTTON_Y + 12, false);
    EXPECT_EQ(textButton->GetFrame(), CSprite::FRAME_OVER);
    if (const char* copyTo = std::getenv("KORVANE_SCREENSHOT_DIR"); copyTo && *copyTo)
    {
        std::vector<std::uint8_t> over;
        placeholder->Draw();
        device.ReadFrame(over, width, height);
        const std::vector<std::uint8_t> png = CTextureCodecs::WritePng(over.data(), width, height);
        std::ofstream out(std::filesystem::path(copyTo) / "placeholder_text_button.png", std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    // The world's map was built at start-up; a device loss through the
    // device's test hook in the running frames leaves it working: its
    // textures are made again, its quads reloaded, and the frames go on.
    CGraphicalMap* map = app->GetGraphicalMap();
    ASSERT_NE(map, nullptr);
    const CProvinceManager& manager = map->GetProvinceManager();
    EXPECT_GT(manager.GetProvinceEntries().size(), 1u);
    int quadTextures = 0;
    for (const SQuad& quad : manager.GetQuads())
        quadTextures += quad.m_pTexture != nullptr ? 1 : 0;
    EXPECT_GT(quadTextures, 0);
    placeholder->Draw();
    std::vector<std::uint8_t> beforeLoss;
    ASSERT_TRUE(device.ReadFrame(beforeLoss, width, height));
    const int framesBefore = placeholder->GetFrameCount();
    // The tester's console command makes the device report lost for three frames.
    const SConsoleResult lost = ExecuteConsoleCommand(BuildConsoleCommandList(), {"lostdevice", "3"});
    EXPECT_EQ(lost.m_Text, "Device lost for 3 frames.");
    EXPECT_EQ(device.TestCooperativeLevel(), DEVICE_LOST);
    for (int step = 0; step < 10; ++step)
        app->RunFrame();
    EXPECT_TRUE(placeholder->GetGraphics()->IsDeviceReady());
    EXPECT_EQ(placeholder->GetFrameCount(), framesBefore + 10);
    EXPECT_NE(manager.GetViewsTextureManager()->GetTexture1(), nullptr);
    EXPECT_NE(manager.GetViewsTextureManager()->GetFogOfWarTexture(), nullptr);
    EXPECT_FALSE(manager.GetViewsTextureManager()->IsRefreshPending());
    int reloaded = 0;
    for (const SQuad& quad : manager.GetQuads())
        reloaded += quad.m_pTexture != nullptr ? 1 : 0;
    EXPECT_EQ(reloaded, quadTextures);
    placeholder->Draw();
    std::vector<std::uint8_t> afterLoss;
    ASSERT_TRUE(device.ReadFrame(afterLoss, width, height));
    ASSERT_EQ(afterLoss.size(), beforeLoss.size());
    BlankAnimatedPictures(beforeLoss, width, height);
    BlankAnimatedPictures(afterLoss, width, height);
    EXPECT_TRUE(afterLoss == beforeLoss) << "the frame after the loss draws as before";

    const int framesBeforeEscape = placeholder->GetFrameCount();
    // Escape as the keyboard gives it, through SDL's queue.
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.windowID = SDL_GetWindowID(window->GetSdlWindow());
    escape.key.state = SDL_PRESSED;
    escape.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    escape.key.keysym.sym = SDLK_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&escape), 1);

    cpu_set_t affinity;
    const bool saved = pthread_getaffinity_np(pthread_self(), sizeof(affinity), &affinity) == 0;
    // Escape is queued for the next frame, which posts the quit message; the
    // frame after it ends the loop.
    const int exitCode = app->Run();
    if (saved)
        pthread_setaffinity_np(pthread_self(), sizeof(affinity), &affinity);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(app->IsQuitting());
    EXPECT_LE(placeholder->GetFrameCount(), framesBeforeEscape + 2);

    app.reset();
    CSound::SetInstance(nullptr);
    CMusic::SetInstance(nullptr);
    ReleaseLuaState();
    CVirtualFileSystem::Shutdown();
    ResetLogging();
    std::error_code error;
    std::filesystem::remove_all(user, error);
}
} // namespace
