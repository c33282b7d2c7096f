// The tutorial in a real window on the tiny world, driven by pushed SDL
// events: the main menu's tutorial button, the tutorial screen, the first
// chapter's game with its pages ended by Next and by their triggers, the
// diplomacy screen a page opens, the return to the tutorial screen at the
// chapter's end and Back to the main menu, all without an error line; then
// the second chapter's task page and its hint.

#include "application/in_game_idler.h"
#include "application/orv_application.h"
#include "frontend/front_end.h"
#include "gamestate/current_game_state.h"
#include "gamestate/game_state.h"
#include "gamestate/human_player.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "gui/button.h"
#include "gui/window.h"
#include "platform/sdl_window.h"
#include "rules/game_settings.h"
#include "support/golden_frame.h"
#include "support/pushed_mouse.h"
#include "support/read_file.h"
#include "support/tiny_world_application.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorial_chapter.h"
#include "tutorial/tutorial_page.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;

class TutorialWindow : public ::testing::Test
{
protected:
    void SetUp() override { CSettings::GetInstance().SetSimple(false); }
    void TearDown() override
    {
        m_World.reset();
        CSettings::GetInstance().SetSimple(true);
        CCurrentGameState::Get().SetTutorial(false);
    }

    bool Start()
    {
        m_World = std::make_unique<CTinyWorldApplication>("tutorial_user", SCREEN_WIDTH, SCREEN_HEIGHT, true,
                                                          SFirstGameOptions(), std::filesystem::path(), true);
        EXPECT_TRUE(m_World->GetProblem().empty()) << m_World->GetProblem();
        if (m_World->Get() == nullptr)
            return false;
        // A second program of the process registers its keywords and sounds
        // again: only the lines after its start count.
        if (s_Started)
            m_ErrorsBefore = ReadFile(m_World->GetUserFolder() / "logs" / "error.log").size();
        s_Started = true;
        return true;
    }
    COrvApplication& App() const { return *m_World->Get(); }
    CFrontEnd* FrontEnd() const { return dynamic_cast<CFrontEnd*>(App().GetCurrentIdler()); }
    CInGameIdler* Shell() const { return dynamic_cast<CInGameIdler*>(App().GetCurrentIdler()); }
    SDL_Window* Window() const { return dynamic_cast<CSdlWindow*>(App().GetWindow())->GetSdlWindow(); }
    void RunFrames(int count) const { m_World->RunFrames(count); }

    // A click on the element through the pointer; false when it cannot reach it.
    bool Click(const CGuiObject* element) const
    {
        if (element == nullptr)
            return false;
        const SGuiPoint at = RestPointerOnButton(Window(), *App().GetGraphics(), element, [this] { RunFrames(2); });
        if (at.m_X == 0)
            return false;
        PushClick(Window(), at);
        RunFrames(2);
        PushMotion(Window(), {10, SCREEN_HEIGHT / 2});
        RunFrames(1);
        return true;
    }
    bool Click(const CWindow* window, const char* name) const
    {
        return window != nullptr && Click(window->FindButton(name));
    }
    // Frames until the condition holds, at most the count; whether it held.
    bool RunUntil(const std::function<bool()>& done, int frames) const
    {
        for (int frame = 0; frame < frames && !done(); ++frame)
            RunFrames(1);
        return done();
    }
    // The running chapter's current page, or null.
    CTutorialPage* Page() const
    {
        const CInGameIdler* shell = Shell();
        const CTutorial* tutorial = shell != nullptr ? shell->GetTutorial() : nullptr;
        const CTutorialChapter* chapter =
            tutorial != nullptr ? tutorial->GetChapter(tutorial->GetCurrentChapter() + 1) : nullptr;
        return chapter != nullptr ? chapter->GetPage(chapter->GetCurrentPage()) : nullptr;
    }
    int PageIndex() const
    {
        const CInGameIdler* shell = Shell();
        const CTutorial* tutorial = shell != nullptr ? shell->GetTutorial() : nullptr;
        const CTutorialChapter* chapter =
            tutorial != nullptr ? tutorial->GetChapter(tutorial->GetCurrentChapter() + 1) : nullptr;
        return chapter != nullptr ? chapter->GetCurrentPage() : -1;
    }
    // The chapter's game entered from the tutorial screen.
    bool EnterChapter(int number) const
    {
        const CWindow* panel = FrontEnd()->FindMainSubWindow("tutorial_panel");
        if (!Click(panel, ("tutorial_button_" + std::to_string(number)).c_str()))
            return false;
        return RunUntil([this] { return Shell() != nullptr && Page() != nullptr; }, 40);
    }
    void ComparePiece(const char* golden, SGuiPoint corner, SGuiPoint size) const
    {
        std::vector<std::uint8_t> frame;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(App().GetGraphics()->GetDevice()->ReadPresentedFrame(frame, width, height));
        ASSERT_TRUE(corner.m_X >= 0 && corner.m_Y >= 0 && size.m_X > 0 && size.m_Y > 0 &&
                    corner.m_X + size.m_X <= width && corner.m_Y + size.m_Y <= height)
            << golden << ": " << corner.m_X << "," << corner.m_Y << " " << size.m_X << "x" << size.m_Y << " of "
            << width << "x" << height;
        const std::string gl = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        golden_frame::CompareWithGolden(KORVANE_TUTORIAL_GOLDEN_DIR, golden,
                                        golden_frame::Crop(frame, width, corner.m_X, corner.m_Y, size.m_X, size.m_Y),
                                        size.m_X, size.m_Y, gl);
    }
    // The window's piece of the screen against its golden picture.
    void CompareWindow(const char* golden, const CWindow* window) const
    {
        ASSERT_NE(window, nullptr);
        // The draw position counts from the screen's centre, y upwards.
        const SGuiPoint at = window->GetScreenPosition();
        ComparePiece(golden,
                     {static_cast<std::int16_t>(at.m_X - SCREEN_WIDTH / 2),
                      static_cast<std::int16_t>(-at.m_Y - SCREEN_HEIGHT / 2)},
                     window->GetSize());
    }
    std::string ErrorLog() const
    {
        std::string kept;
        std::istringstream lines(ReadFile(m_World->GetUserFolder() / "logs" / "error.log").substr(m_ErrorsBefore));
        for (std::string line; std::getline(lines, line);)
            if (line.find("Failed to initialise sound") == std::string::npos)
                kept += line + "\n";
        return kept;
    }

    std::unique_ptr<CTinyWorldApplication> m_World;
    std::size_t m_ErrorsBefore = 0;
    static inline bool s_Started = false;
};

TEST_F(TutorialWindow, AChapterRunsItsPagesAndReturnsToTheMenu)
{
    if (!Start())
        GTEST_SKIP() << m_World->GetSkipReason();
    ASSERT_NE(FrontEnd(), nullptr);
    RunFrames(2);
    ASSERT_EQ(FrontEnd()->GetCurrentScreen(), CFrontEnd::SCREEN_MAIN_MENU);
    ASSERT_TRUE(Click(FrontEnd()->GetMainMenuWindow(), "tutorial_button"));
    ASSERT_EQ(FrontEnd()->GetCurrentScreen(), CFrontEnd::SCREEN_TUTORIAL);
    CompareWindow("tutorial_screen", FrontEnd()->FindMainSubWindow("tutorial_panel"));

    ASSERT_TRUE(EnterChapter(1)) << "the first chapter's game starts";
    CCurrentGameState& state = CCurrentGameState::Get();
    EXPECT_TRUE(state.IsTutorial());
    EXPECT_EQ(state.GetTutorialNumber(), 1);
    ASSERT_EQ(state.GetHumanPlayers().size(), 1u);
    EXPECT_EQ(state.GetHumanPlayers().front().GetName(), "Mr Human");
    EXPECT_TRUE(Shell()->IsTutorialRunning());
    RunFrames(2);
    CWindow* text = Page()->GetTutorialWindow();
    ASSERT_NE(text, nullptr);
    CompareWindow("tutorial_first_page", text);
    // The first page waits for Next, and the paused game stays paused: the
    // page is no task.
    const bool paused = Shell()->IsPaused();
    Shell()->TogglePause();
    EXPECT_EQ(Shell()->IsPaused(), paused);
    RunFrames(3);
    EXPECT_EQ(PageIndex(), 0);
    ASSERT_TRUE(Click(text, "NextButton"));
    ASSERT_TRUE(RunUntil([this] { return PageIndex() == 1; }, 4));
    // The second page opened the diplomacy screen and ends on its day.
    EXPECT_TRUE(Shell()->IsCountryViewOpen());
    CompareWindow("tutorial_second_page", Page()->GetTutorialWindow());
    // Only a task page lets the player run the clock; the test runs it.
    Shell()->Unpause();
    state.SetSpeed(CGameState::FASTEST_SPEED);
    ASSERT_TRUE(RunUntil([this] { return PageIndex() != 1; }, 900)) << "the second page's trigger held";
    ASSERT_TRUE(RunUntil([this] { return FrontEnd() != nullptr; }, 900)) << "the chapter ends and the game leaves";
    RunFrames(3);
    EXPECT_EQ(FrontEnd()->GetCurrentScreen(), CFrontEnd::SCREEN_TUTORIAL);
    ASSERT_TRUE(Click(FrontEnd()->FindMainSubWindow("tutorial_panel"), "back_button"));
    EXPECT_EQ(FrontEnd()->GetCurrentScreen(), CFrontEnd::SCREEN_MAIN_MENU);
    EXPECT_FALSE(state.IsTutorial());
    EXPECT_EQ(ErrorLog(), "");
}

TEST_F(TutorialWindow, ATaskPageShowsItsHint)
{
    if (!Start())
        GTEST_SKIP() << m_World->GetSkipReason();
    RunFrames(2);
    ASSERT_TRUE(Click(FrontEnd()->GetMainMenuWindow(), "tutorial_button"));
    ASSERT_TRUE(EnterChapter(2));
    ASSERT_TRUE(Click(Page()->GetTutorialWindow(), "NextButton"));
    ASSERT_TRUE(RunUntil([this] { return PageIndex() == 1; }, 4));
    CTutorialPage* page = Page();
    ASSERT_TRUE(page->IsInteractive());
    CWindow* task = page->GetWindow(0);
    CWindow* hint = page->GetWindow(1);
    ASSERT_TRUE(task != nullptr && hint != nullptr);
    EXPECT_FALSE(hint->IsVisible());
    ASSERT_TRUE(Click(task, "HintButton"));
    EXPECT_TRUE(hint->IsVisible());
    RunFrames(1);
    CompareWindow("tutorial_hint", hint);
    ASSERT_TRUE(Click(hint, "CloseButton"));
    EXPECT_FALSE(hint->IsVisible());
    ASSERT_TRUE(Click(task, "NextButton"));
    EXPECT_TRUE(RunUntil([this] { return PageIndex() == 2; }, 4));
    EXPECT_EQ(ErrorLog(), "");
}
} // namespace
