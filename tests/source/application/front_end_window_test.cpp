// The front end in a real window on the tiny world, driven by pushed SDL
// events: the quick-start screen it opens on, the main menu over the map,
// the toggle between them, F11's screenshots and notice, the Shift+right-
// click menu and its reload, Exit, the settings screen's new mode with its
// restart notice, and a quick start into the game.

#include "application/in_game_idler.h"
#include "application/orv_application.h"
#include "frontend/credits_screen.h"
#include "frontend/front_end.h"
#include "frontend/front_end_state.h"
#include "frontend/front_end_view.h"
#include "frontend/settings_screen.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "graphics/2d_object.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "gui/button.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "net/session.h"
#include "platform/sdl_window.h"
#include "rules/game_settings.h"
#include "screens/right_click_items.h"
#include "support/golden_frame.h"
#include "support/pushed_mouse.h"
#include "support/tiny_world_application.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int FRONT_END_WIDTH = 1024;
constexpr int FRONT_END_HEIGHT = 768;

class FrontEndWindow : public ::testing::Test
{
protected:
    // The settings object is the process's: each test starts from its
    // default, which opens on the quick-start screen.
    void SetUp() override { CSettings::GetInstance().SetSimple(true); }
    void TearDown() override
    {
        m_World.reset();
        CSettings::GetInstance().SetSimple(true);
    }

    // The program started on the front end; false (skipped) without a display.
    bool Start()
    {
        m_World = std::make_unique<CTinyWorldApplication>("front_end_user", FRONT_END_WIDTH, FRONT_END_HEIGHT, true,
                                                          SFirstGameOptions(), std::filesystem::path(), true);
        EXPECT_TRUE(m_World->GetProblem().empty()) << m_World->GetProblem();
        return m_World->Get() != nullptr;
    }
    COrvApplication& App() const { return *m_World->Get(); }
    CFrontEnd* FrontEnd() const { return dynamic_cast<CFrontEnd*>(App().GetCurrentIdler()); }
    SDL_Window* Window() const { return dynamic_cast<CSdlWindow*>(App().GetWindow())->GetSdlWindow(); }
    void RunFrames(int count) const { m_World->RunFrames(count); }
    const std::filesystem::path& User() const { return m_World->GetUserFolder(); }

    // Clicks the labelled button of the window; false when the pointer
    // cannot reach it.
    bool Click(CWindow* window, const char* name) const
    {
        if (window == nullptr)
            return false;
        const SGuiPoint at = RestPointerOnButton(Window(), *App().GetGraphics(), window->FindButton(name),
                                                 [this] { RunFrames(2); });
        if (at.m_X == 0)
            return false;
        PushClick(Window(), at);
        RunFrames(2);
        return true;
    }

    void CompareFrame(const char* golden) const
    {
        std::vector<std::uint8_t> frame;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(App().GetGraphics()->GetDevice()->ReadPresentedFrame(frame, width, height));
        const std::string gl = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        golden_frame::CompareWithGolden(KORVANE_FRONT_END_GOLDEN_DIR, golden, frame, width, height, gl);
    }

    std::string GameLog() const
    {
        std::ifstream log(User() / "logs" / "game.log");
        return std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    }

    std::unique_ptr<CTinyWorldApplication> m_World;
};

void HoldShift(bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = SDLK_LSHIFT;
    event.key.keysym.scancode = SDL_SCANCODE_LSHIFT;
    event.key.keysym.mod = down ? KMOD_LSHIFT : KMOD_NONE;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

// The button of the window whose corner lies furthest right and down.
const CGuiObject* FindLowerRightButton(const CWindow& window, const std::vector<const char*>& names)
{
    const CGuiObject* best = nullptr;
    int bestReach = -1;
    for (const char* name : names)
    {
        const CGuiObject* button = window.FindButton(name);
        if (button == nullptr)
            continue;
        const int reach = button->GetPosition().m_X + button->GetPosition().m_Y;
        if (reach > bestReach)
        {
            bestReach = reach;
            best = button;
        }
    }
    return best;
}

TEST_F(FrontEndWindow, MenusScreenshotsTheReloadMenuAndExit)
{
    if (!Start())
        GTEST_SKIP() << m_World->GetSkipReason();
    ASSERT_NE(FrontEnd(), nullptr) << "the program opens on the front end";
    CFrontEnd& frontEnd = *FrontEnd();
    CSettings& settings = CSettings::GetInstance();

    // The settings' default remembers the quick-start screen.
    EXPECT_TRUE(settings.IsSimple());
    EXPECT_EQ(frontEnd.GetCurrentScreen(), CFrontEnd::SCREEN_QUICK_START);
    RunFrames(2);
    CompareFrame("front_end_quick_start");

    // The toggle both ways; the choice is what the settings file keeps.
    ASSERT_TRUE(Click(frontEnd.GetQuickStartWindow(), "toggle_quick_normal"));
    EXPECT_EQ(frontEnd.GetCurrentScreen(), CFrontEnd::SCREEN_MAIN_MENU);
    EXPECT_FALSE(settings.IsSimple());
    ASSERT_TRUE(Click(frontEnd.GetMainMenuWindow(), "toggle_quick_normal"));
    EXPECT_EQ(frontEnd.GetCurrentScreen(), CFrontEnd::SCREEN_QUICK_START);
    EXPECT_TRUE(settings.IsSimple());
    ASSERT_TRUE(Click(frontEnd.GetQuickStartWindow(), "toggle_quick_normal"));
    ASSERT_EQ(frontEnd.GetCurrentScreen(), CFrontEnd::SCREEN_MAIN_MENU);
    // The pointer rests on the map, away from the edges that scroll it.
    PushMotion(Window(), {200, 600});
    RunFrames(3);
    CompareFrame("front_end_main_menu");

    // The buttons of the screens that exist are on.
    for (const char* name : {"settings_button", "multi_player_button", "credits_button", "tutorial_button"})
    {
        const auto* button = dynamic_cast<CButton*>(frontEnd.GetMainMenuWindow()->FindButton(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->IsDisabled()) << name;
    }

    // F11 held for 20 frames takes two screenshots at the back buffer's size;
    // a typed "z" takes none.
    PushText(Window(), "z");
    RunFrames(2);
    EXPECT_FALSE(std::filesystem::exists(User() / "Screenshots" / "Kvnr_1.bmp"));
    for (int frame = 0; frame < 20; ++frame)
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = SDLK_F11;
        event.key.keysym.scancode = SDL_SCANCODE_F11;
        event.key.state = SDL_PRESSED;
        event.key.repeat = frame > 0 ? 1 : 0;
        SDL_PushEvent(&event);
        RunFrames(1);
        if (frame == 1)
            CompareFrame("front_end_screenshot_notice");
    }
    const std::filesystem::path shots = User() / "Screenshots";
    EXPECT_TRUE(std::filesystem::exists(shots / "Kvnr_1.bmp"));
    EXPECT_TRUE(std::filesystem::exists(shots / "Kvnr_2.bmp"));
    EXPECT_FALSE(std::filesystem::exists(shots / "Kvnr_3.bmp"));
    {
        std::ifstream bmp(shots / "Kvnr_1.bmp", std::ios::binary);
        std::vector<unsigned char> header(26);
        bmp.read(reinterpret_cast<char*>(header.data()), 26);
        const auto read32 = [&header](int at) {
            return header[at] | header[at + 1] << 8 | header[at + 2] << 16 | header[at + 3] << 24;
        };
        EXPECT_EQ(read32(18), FRONT_END_WIDTH);
        EXPECT_EQ(std::abs(read32(22)), FRONT_END_HEIGHT);
    }
    // With 1 to 3 present the next is 4; with 2 deleted it is 2 again.
    std::filesystem::copy_file(shots / "Kvnr_1.bmp", shots / "Kvnr_3.bmp");
    RunFrames(10);
    frontEnd.RequestScreenshot();
    RunFrames(1);
    EXPECT_TRUE(std::filesystem::exists(shots / "Kvnr_4.bmp"));
    std::filesystem::remove(shots / "Kvnr_2.bmp");
    RunFrames(10);
    frontEnd.RequestScreenshot();
    RunFrames(1);
    EXPECT_TRUE(std::filesystem::exists(shots / "Kvnr_2.bmp"));
    EXPECT_FALSE(std::filesystem::exists(shots / "Kvnr_5.bmp"));
    RunFrames(16);

    // Shift and the right button over a button near the lower right corner
    // open the menu to its left and above; its reload row returns to the
    // main menu with the quick-start choice cleared.
    const CGuiObject* corner =
        FindLowerRightButton(*frontEnd.GetMainMenuWindow(), {"exit_button", "twitter_button", "facebook_button",
                                                             "forum_button", "homepage_button", "toggle_quick_normal"});
    ASSERT_NE(corner, nullptr);
    const SGuiPoint cornerAt = RestPointerOnButton(Window(), *App().GetGraphics(), corner, [this] { RunFrames(2); });
    ASSERT_NE(cornerAt.m_X, 0);
    HoldShift(true);
    RunFrames(1);
    PushButton(Window(), SDL_MOUSEBUTTONDOWN, cornerAt, SDL_BUTTON_RIGHT);
    RunFrames(1);
    PushButton(Window(), SDL_MOUSEBUTTONUP, cornerAt, SDL_BUTTON_RIGHT);
    HoldShift(false);
    RunFrames(2);
    CWindow* menu = frontEnd.GetRightClickMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->IsVisible()) << "Shift and the right button open the menu";
    CListBox* options = menu->FindListBox("options");
    ASSERT_NE(options, nullptr);
    ASSERT_EQ(options->GetRowCount(), 3);
    auto* reload = dynamic_cast<CRightClickReloadItem*>(options->GetOptions()[1]);
    ASSERT_NE(reload, nullptr);
    EXPECT_EQ(reload->GetFileName(), CFrontEnd::INTERFACE_FILE);
    PushMotion(Window(), {static_cast<std::int16_t>(cornerAt.m_X - 2), static_cast<std::int16_t>(cornerAt.m_Y - 2)});
    RunFrames(2);
    CompareFrame("front_end_right_click_menu");
    // The list box over the rows takes the click and chooses the row.
    ASSERT_NE(reload->GetButton(), nullptr);
    const SGuiPoint rowAt{static_cast<std::int16_t>(reload->GetButton()->GetPosition().m_X + 20),
                          static_cast<std::int16_t>(reload->GetButton()->GetPosition().m_Y + 8)};
    PushMotion(Window(), rowAt);
    RunFrames(2);
    PushClick(Window(), rowAt);
    RunFrames(3);
    EXPECT_FALSE(menu->IsVisible());
    EXPECT_EQ(frontEnd.GetCurrentScreen(), CFrontEnd::SCREEN_MAIN_MENU);
    EXPECT_FALSE(settings.IsSimple());

    // A right click without Shift opens no menu.
    PushRightClick(Window(), cornerAt);
    RunFrames(2);
    EXPECT_FALSE(menu->IsVisible());

    // Exit turns the six buttons off and ends the program with code 0.
    ASSERT_TRUE(Click(frontEnd.GetMainMenuWindow(), "exit_button"));
    EXPECT_TRUE(frontEnd.IsQuitRequested());
    for (const char* name : CFrontEnd::QUIT_DISABLED_BUTTONS)
    {
        const auto* button = dynamic_cast<const CButton*>(frontEnd.GetMainMenuWindow()->FindButton(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->IsDisabled()) << name;
    }
    RunFrames(2);
    EXPECT_TRUE(App().IsQuitting());
}

TEST_F(FrontEndWindow, TheSettingsScreenAppliesANewModeAndAsksForARestart)
{
    if (!Start())
        GTEST_SKIP() << m_World->GetSkipReason();
    ASSERT_NE(FrontEnd(), nullptr);
    CFrontEnd& frontEnd = *FrontEnd();
    ASSERT_TRUE(Click(frontEnd.GetQuickStartWindow(), "toggle_quick_normal"));
    // The screen's mode and one it does not run at, for the step to reach.
    CSettings::GetInstance().GetGraphics().AddDisplayMode(FRONT_END_WIDTH, 60, FRONT_END_HEIGHT);
    CSettings::GetInstance().GetGraphics().AddDisplayMode(1280, 60, 1024);
    ASSERT_TRUE(Click(frontEnd.GetMainMenuWindow(), "settings_button"));
    ASSERT_EQ(frontEnd.GetCurrentScreen(), CFrontEnd::SCREEN_SETTINGS);
    auto* screen = dynamic_cast<CSettingsScreen*>(frontEnd.GetScreen(CFrontEnd::SCREEN_SETTINGS));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->IsOpen());
    CWindow* video = screen->GetWindow()->FindWindow(CSettingsScreen::VIDEO_PAGE);
    ASSERT_NE(video, nullptr);
    PushMotion(Window(), {200, 700});
    RunFrames(3);
    CompareFrame("front_end_settings_video");

    const int modes = static_cast<int>(CSettings::GetInstance().GetGraphics().GetDisplayModes().size());
    for (int step = 0; step < modes && screen->GetSelectedMode() != modes - 1; ++step)
        ASSERT_TRUE(Click(video, "increase_resolution_button"));
    ASSERT_EQ(screen->GetSelectedMode(), modes - 1);
    ASSERT_TRUE(Click(screen->GetWindow(), "ApplyButton"));
    EXPECT_EQ(CSettingsScreen::GetPendingModeIndex(), modes - 1);
    EXPECT_EQ(frontEnd.GetCurrentScreen(), CFrontEnd::SCREEN_MAIN_MENU) << "the screen closed behind the dialog";
    EXPECT_EQ(CSettings::GetInstance().GetGraphics().GetWidth(), 1280);
    PushMotion(Window(), {200, 700});
    RunFrames(3);
    CompareFrame("front_end_settings_restart");
    CSettingsScreen::ClearPending();
}

// The credits roll from the main menu's button and Back returns to it; the
// frame's picture is taken with the first lines still below the window.
TEST_F(FrontEndWindow, TheCreditsRollAndBackReturnsToTheMenu)
{
    if (!Start())
        GTEST_SKIP() << m_World->GetSkipReason();
    ASSERT_NE(FrontEnd(), nullptr);
    CFrontEnd& frontEnd = *FrontEnd();
    ASSERT_TRUE(Click(frontEnd.GetQuickStartWindow(), "toggle_quick_normal"));
    ASSERT_TRUE(Click(frontEnd.GetMainMenuWindow(), "credits_button"));
    ASSERT_EQ(frontEnd.GetCurrentScreen(), CFrontEnd::SCREEN_CREDITS);
    auto* credits = dynamic_cast<CCreditsScreen*>(frontEnd.GetScreen(CFrontEnd::SCREEN_CREDITS));
    ASSERT_NE(credits, nullptr);
    ASSERT_FALSE(credits->GetLines().empty());
    ASSERT_NE(credits->GetWindow(), nullptr);
    const float start = credits->GetSlots().front().m_Y;
    RunFrames(10);
    EXPECT_LT(credits->GetSlots().front().m_Y, start) << "the lines move up";
    ASSERT_TRUE(Click(credits->GetWindow(), CCreditsScreen::BACK_BUTTON));
    EXPECT_EQ(frontEnd.GetCurrentScreen(), CFrontEnd::SCREEN_MAIN_MENU);
    EXPECT_FALSE(credits->GetWindow()->IsVisible());
    EXPECT_FALSE(CSettings::GetInstance().IsSimple());
}

TEST_F(FrontEndWindow, AQuickStartEntersTheGame)
{
    if (!Start())
        GTEST_SKIP() << m_World->GetSkipReason();
    ASSERT_NE(FrontEnd(), nullptr);
    ASSERT_EQ(FrontEnd()->GetCurrentScreen(), CFrontEnd::SCREEN_QUICK_START);
    // The tiny world has no room for the United States and Japan: their
    // quick starts are off.
    CWindow* quick = FrontEnd()->GetQuickStartWindow();
    for (const char* name : {"quickstart_usa", "quickstart_jap"})
    {
        const auto* button = dynamic_cast<const CButton*>(quick->FindButton(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->IsDisabled()) << name;
    }
    // A visit to the multiplayer menu left the mode set: the quick start
    // still launches a game of one machine.
    SetMultiplayerMode(SETUP_HOST);
    const SGuiPoint at = RestPointerOnButton(Window(), *App().GetGraphics(),
                                             quick->FindButton("quickstart_sov"),
                                             [this] { RunFrames(2); });
    ASSERT_NE(at.m_X, 0);
    const std::uint64_t postedBefore = App().GetSession()->GetPostedCommandCount();
    PushClick(Window(), at);
    // The click raises the request; the frame after it launches.
    for (int frame = 0; frame < 4 && FrontEnd() != nullptr && !FrontEnd()->IsLaunchRequested(); ++frame)
        RunFrames(1);
    ASSERT_NE(FrontEnd(), nullptr) << "the launch waits for the next frame";
    EXPECT_TRUE(FrontEnd()->IsLaunchRequested());
    EXPECT_EQ(App().GetSession()->GetPostedCommandCount() - postedBefore, 1u) << "one random seed is posted";
    RunFrames(4);
    auto* shell = dynamic_cast<CInGameIdler*>(App().GetCurrentIdler());
    ASSERT_NE(shell, nullptr) << "the quick start enters the game";
    CCurrentGameState& state = CCurrentGameState::Get();
    EXPECT_EQ(state.GetLocalTag().ToString(), "SOV");
    EXPECT_EQ(state.GetDate(), COrvDate("1941.6.22.1"));
    ASSERT_EQ(state.GetHumanPlayers().size(), 1u);
    EXPECT_EQ(state.GetHumanPlayers().front().GetName(), "Human");
    EXPECT_FALSE(state.IsMultiplayer());
    EXPECT_NE(GameLog().find("[[ Launching SINGLEPLAYER-game ]]"), std::string::npos);
    EXPECT_NE(GameLog().find("\tStart-date: 1941.6.22.1"), std::string::npos);
    RunFrames(2);
    std::vector<std::uint8_t> frame;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(App().GetGraphics()->GetDevice()->ReadPresentedFrame(frame, width, height));
    const std::string gl = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // The map's animated channel may differ from run to run.
    golden_frame::CompareWithGolden(KORVANE_FRONT_END_GOLDEN_DIR, "front_end_quick_start_game", frame, width, height,
                                    gl, 2000);

    // Back to a new front end with the tutorial asked for: it opens on the
    // tutorial screen.
    state.SetTutorial(true);
    App().RequestFrontEnd();
    RunFrames(3);
    ASSERT_NE(FrontEnd(), nullptr);
    EXPECT_EQ(FrontEnd()->GetCurrentScreen(), CFrontEnd::SCREEN_TUTORIAL);
    CCurrentGameState::Get().SetTutorial(false);
}
} // namespace
