// The end-of-game screen in a real window on the tiny generated world: the
// shell hands over to it, its frame against a golden picture, and its "Exit"
// button pressed with the mouse through SDL's queue returns to the main menu.
// Needs a display (the CTest entry runs it under Xvfb with Mesa's software
// renderer) and skips without one. KORVANE_SCREENSHOT_DIR gets the frame;
// with KORVANE_WRITE_GOLDEN set the golden picture is written anew.

#include "application/back_end_idler.h"

#include "application/in_game_idler.h"
#include "frontend/front_end.h"
#include "application/orv_gui.h"
#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "graphics/2d_object.h"
#include "graphics/graphics.h"
#include "gui/labelled_button.h"
#include "gui/window.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "institutions/victory_conditions.h"
#include "platform/sdl_window.h"
#include "support/golden_frame.h"
#include "support/pushed_mouse.h"
#include "support/tiny_world_application.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int BACK_END_SCREEN_WIDTH = 1024;
constexpr int BACK_END_SCREEN_HEIGHT = 768;

// The centre of the labelled button as it is drawn and picked.
SGuiPoint ButtonCentre(const CLabelledButton& button)
{
    const SScreenSize size = button.GetDrawingObject()->GetSize();
    const SGuiPoint corner = button.GetPosition();
    return {static_cast<std::int16_t>(corner.m_X + size.m_Width / 2),
            static_cast<std::int16_t>(corner.m_Y + size.m_Height / 2)};
}

class BackEndWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_World = std::make_unique<CTinyWorldApplication>("back_end_window_user", BACK_END_SCREEN_WIDTH,
                                                          BACK_END_SCREEN_HEIGHT, true);
    }
    static void TearDownTestSuite() { s_World.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_World->GetProblem().empty()) << s_World->GetProblem();
        if (s_World->Get() == nullptr)
            GTEST_SKIP() << s_World->GetSkipReason();
        s_App = s_World->Get();
        ASSERT_NE(dynamic_cast<CInGameIdler*>(s_App->GetCurrentIdler()), nullptr) << "the program opens on a game";
    }

    static void RunFrames(int count) { s_World->RunFrames(count); }
    static SDL_Window* GetSdlWindow() { return dynamic_cast<CSdlWindow*>(s_App->GetWindow())->GetSdlWindow(); }

    // A finished game to show: the conditions chosen as a launch chooses
    // them, the allies' first fulfilled, members for the factions history
    // leaves empty, and progress for every faction.
    static void FinishGame()
    {
        const CIdeologyDataBase& ideologies = CIdeologyDataBase::GetInstance();
        ideologies.GetFaction("allies").SetProgress(CFixedPoint(3));
        ideologies.GetFaction("axis").SetProgress(CFixedPoint(6));
        ideologies.GetFaction("comintern").SetProgress(CFixedPoint(2));
        const CCountryDataBase& countries = CCountryDataBase::GetInstance();
        for (int index = 1; index < countries.GetCountryCount() && index <= 3; ++index)
            if (const CCountry* country = countries.GetCountryByIndex(index))
                ideologies.GetFaction(index < 3 ? "allies" : "axis").AddMember(country->GetTag(), false);
        CVictoryConditionManager& conditions = CCurrentGameState::Get().GetVictoryConditions();
        conditions.RandomiseChoices(1);
        conditions.ApplyChoices();
        const int allies = conditions.FindFaction(ideologies.GetFaction("allies"));
        if (allies >= 0 && !conditions.GetChosen(allies).empty())
        {
            conditions.GetChosen(allies).front()->SetFulfilled(true);
            conditions.GetChosen(allies).front()->SetDate(COrvDate("1939.9.3"));
        }
    }

    static COrvApplication* s_App;

private:
    static std::unique_ptr<CTinyWorldApplication> s_World;
};

COrvApplication* BackEndWindow::s_App = nullptr;
std::unique_ptr<CTinyWorldApplication> BackEndWindow::s_World;
} // namespace

TEST_F(BackEndWindow, TheScreenFollowsTheGameAndExitStartsANewOne)
{
    FinishGame();
    auto* screen = new CBackEndIdler(s_App, s_App->GetGraphics(), s_App->GetGui());
    s_App->RequestIdler(screen);
    RunFrames(3);
    ASSERT_EQ(s_App->GetCurrentIdler(), screen);
    ASSERT_NE(screen->GetWindow(), nullptr);
    EXPECT_EQ(s_App->GetGraphics()->GetCurrentCamera(), screen->GetScreenCamera());

    ASSERT_TRUE(screen->DrawFrame());
    std::vector<std::uint8_t> frame;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(s_App->GetGraphics()->GetDevice()->ReadFrame(frame, width, height));
    ASSERT_EQ(width, BACK_END_SCREEN_WIDTH);
    ASSERT_EQ(height, BACK_END_SCREEN_HEIGHT);
    const std::string glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    golden_frame::CompareWithGolden(KORVANE_BACK_END_GOLDEN_DIR, "back_end_screen", frame, width, height, glVersion);

    const auto* exit = dynamic_cast<const CLabelledButton*>(screen->GetWindow()->FindButton(CBackEndIdler::EXIT_BUTTON));
    ASSERT_NE(exit, nullptr);
    ASSERT_NE(exit->GetDrawingObject(), nullptr);
    const SGuiPoint at = ButtonCentre(*exit);
    PushMotion(GetSdlWindow(), at);
    RunFrames(2);
    PushButton(GetSdlWindow(), SDL_MOUSEBUTTONDOWN, at);
    PushButton(GetSdlWindow(), SDL_MOUSEBUTTONUP, at);
    RunFrames(3);
    EXPECT_NE(dynamic_cast<CFrontEnd*>(s_App->GetCurrentIdler()), nullptr) << "Exit returns to the main menu";
    EXPECT_EQ(CIdeologyDataBase::GetInstance().GetFaction("axis").GetProgress(), CFixedPoint())
        << "the new game starts from history";
}
