/*
 * Brings up the application on a generated world, clicks through the front end into a staged-setup
 * game, and gives derived tests helpers that work its screens. Input goes in as pushed SDL events,
 * and nothing reacts to them until RunFrames lets the program take them, so a helper pushes, runs
 * frames and then looks at the outcome. Most clicks go through ClickElement, while the knob, the
 * tech tree and the map first search the screen for a point where the wanted thing is on top. The
 * bool results tell whether the input could be sent; whether the game obeyed is for the caller to
 * check.
 */
#pragma once
// A staged-setup game in a real window on the tiny world: the staged tab's
// bookmark played through the front end by pushed SDL events, with the
// shell's bar and its prompts at hand.

#include "application/in_game_idler.h"
#include "application/orv_application.h"
#include "application/orv_dialog.h"
#include "application/orv_gui.h"
#include "frontend/front_end.h"
#include "gamesetup/game_setup.h"
#include "gamesetup/start_list_rows.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gamestate/player_screen.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "gui/button.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/window.h"
#include "messagehandler/message_handler.h"
#include "net/session.h"
#include "persistence/keywords.h"
#include "platform/sdl_window.h"
#include "rules/game_settings.h"
#include "gui/position_type.h"
#include "gui/scrollbar.h"
#include "gui/sprite_button.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "screens/stagedsetup/staged_setup_bar.h"
#include "screens/stagedsetup/staged_setup_diplo_slider.h"
#include "screens/stagedsetup/staged_setup_prompt.h"
#include "screens/technology/tech_tree_entry.h"
#include "screens/technology/technology_view.h"
#include "screens/top_bar.h"
#include "stagedsetup/staged_setup_manager.h"
#include "support/golden_frame.h"
#include "support/map_play_points.h"
#include "support/pushed_mouse.h"
#include "support/stepped_clock.h"
#include "support/tiny_world_application.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace staged_setup_window
{
// The window is created at this size, and the pick search, the pointer's resting place and the
// bar's golden piece are computed from it, so changing it shifts the compared pixels.
constexpr int STAGED_SCREEN_WIDTH = 1024;
constexpr int STAGED_SCREEN_HEIGHT = 768;
constexpr char SECTION = '\xA7';

// A test body starts with the game entered and the setup bar present, because a fatal failure or a
// skip in SetUp keeps googletest from running the body.
class StagedSetupWindow : public ::testing::Test
{
protected:
    // A derived fixture does its own preparation before calling this, since the game is already
    // entered when it returns.
    void SetUp() override
    {
        CSettings::GetInstance().SetSimple(false);
        m_World = std::make_unique<CTinyWorldApplication>("staged_setup_user", STAGED_SCREEN_WIDTH,
                                                          STAGED_SCREEN_HEIGHT, true, SFirstGameOptions());
        // The problem is checked before the null application, so a real start-up error fails the
        // test instead of passing as a skip.
        ASSERT_TRUE(m_World->GetProblem().empty()) << m_World->GetProblem();
        if (m_World->Get() == nullptr)
            GTEST_SKIP() << m_World->GetSkipReason();
        PlayTheStagedBookmark();
    }
    // googletest calls this after a skipped or failed SetUp too, so it must cope with a world that
    // holds no application. The application goes first, while the setting it ran under is still in
    // force.
    void TearDown() override
    {
        m_World.reset();
        CSettings::GetInstance().SetSimple(true);
    }

    COrvApplication& App() const { return *m_World->Get(); }
    SDL_Window* Window() const { return dynamic_cast<CSdlWindow*>(App().GetWindow())->GetSdlWindow(); }
    void RunFrames(int count) const { m_World->RunFrames(count); }
    // Null while another idler, such as the front end, is current; Bar and the helpers built on it
    // need the game to be entered.
    CInGameIdler* Shell() const { return dynamic_cast<CInGameIdler*>(App().GetCurrentIdler()); }
    static CStagedSetupManager& Manager() { return CStagedSetupManager::GetInstance(); }
    CWindow* Bar() const { return Shell()->GetSetupBar()->GetWindow(); }

    bool ClickElement(const CGuiObject* element) const
    {
        // An x of 0 stands for no reachable point, here and in the searches below.
        const SGuiPoint at = RestPointerOnButton(Window(), *App().GetGraphics(), element, [this] { RunFrames(2); });
        if (at.m_X == 0)
            return false;
        PushClick(Window(), at);
        RunFrames(3);
        // The pointer is moved off to the left edge, at (10, 384), so that it does not stay over
        // the pressed element in later frames.
        PushMotion(Window(), {10, STAGED_SCREEN_HEIGHT / 2});
        RunFrames(1);
        return true;
    }
    bool Click(const CWindow* window, const char* name) const
    {
        return window != nullptr && ClickElement(FindPressable(window, name));
    }

    // The main menu's single player, the staged tab, its bookmark, the first
    // shield and play.
    void PlayTheStagedBookmark()
    {
        auto* frontEnd = dynamic_cast<CFrontEnd*>(App().GetCurrentIdler());
        ASSERT_NE(frontEnd, nullptr);
        ASSERT_TRUE(Click(frontEnd->GetMainMenuWindow(), "single_player_button"));
        auto* setup = dynamic_cast<CGameSetup*>(frontEnd->GetScreen(CFrontEnd::SCREEN_GAME_SETUP));
        ASSERT_NE(setup, nullptr);
        ASSERT_TRUE(Click(setup->GetWindow(), "cgm_tab"));
        CListBox* bookmarks = setup->FindList("cgm_bookmarks", "bookmarks_list");
        ASSERT_NE(bookmarks, nullptr);
        ASSERT_EQ(bookmarks->GetRowCount(), 1);
        ASSERT_TRUE(Click(bookmarks->GetOptions()[0]->GetWindow(), "bookmark"));
        // Checked before a shield is picked: the bookmark's click alone must have switched the
        // game state to staged setup.
        ASSERT_TRUE(CCurrentGameState::Get().IsStagedSetup());
        ASSERT_FALSE(setup->GetShields().empty());
        ASSERT_TRUE(ClickElement(setup->GetShields()[0]));
        ASSERT_TRUE(Click(setup->GetWindow(), "play_button"));
        // Shell casts the current idler, so the change from the front end must have happened
        // within these frames.
        RunFrames(4);
        ASSERT_NE(Shell(), nullptr) << "play enters the game";
        ASSERT_NE(Shell()->GetSetupBar(), nullptr);
    }

    std::vector<int> StageFrames() const
    {
        std::vector<int> frames;
        for (const char* name : {"diplomacy", "technology", "deployment"})
            frames.push_back(Bar()->FindIcon(name)->GetObjectParameter());
        return frames;
    }
    // The open prompt's button pressed.
    void Answer(bool agree) const
    {
        // A failed assertion leaves only this helper; the caller carries on unless it checks for
        // the failure.
        CCgmPrompt* prompt = CCgmPrompt::GetOpen();
        ASSERT_NE(prompt, nullptr);
        CButton* button = agree ? prompt->GetWindow()->GetAgreeButton() : prompt->GetWindow()->GetDeclineButton();
        ASSERT_TRUE(ClickElement(button));
        RunFrames(2);
    }
    // A point of the slider's knob that the pointer reaches; (0, 0) for none.
    SGuiPoint FindKnobPoint(const CCgmDiploSlider& slider) const
    {
        const CSpriteButton* knob = slider.GetBar()->GetSlider();
        SGuiPoint at{0, 0};
        // Steps down one pixel at a time, 4 pixels in from the knob's left edge, and stops at the
        // first hit. With the knob at (200, 150) it tries (204, 150), then (204, 151) and so on,
        // for at most twice the bar's height.
        for (int down = 0; knob != nullptr && down < 2 * slider.GetBar()->GetHeight() && at.m_X == 0; ++down)
        {
            const SGuiPoint point{static_cast<std::int16_t>(knob->GetPosition().m_X + 4),
                                  static_cast<std::int16_t>(knob->GetPosition().m_Y + down)};
            if (TopElementAt(*App().GetGraphics(), point) == knob)
                at = point;
        }
        return at;
    }
    // The neutrality slider's knob dragged sideways by the step, by the
    // mouse; false when the pointer cannot reach the knob.
    bool DragTheNeutralityKnob(const CCgmDiploSlider& neutrality, int step) const
    {
        const SGuiPoint at = FindKnobPoint(neutrality);
        if (at.m_X == 0)
            return false;
        PushMotion(Window(), at);
        RunFrames(1);
        // Press, move and release are pushed with a frame between them, so the knob is held before
        // the pointer travels. From x 204 a step of -30 ends at 174.
        PushButton(Window(), SDL_MOUSEBUTTONDOWN, at);
        RunFrames(1);
        PushMotion(Window(), {static_cast<std::int16_t>(at.m_X + step), at.m_Y});
        RunFrames(1);
        // No frame runs after the release, so the caller has to run some before the drag is
        // complete.
        PushButton(Window(), SDL_MOUSEBUTTONUP, {static_cast<std::int16_t>(at.m_X + step), at.m_Y});
        return true;
    }
    // The technology stage's queue emptied from its rows' cancel buttons,
    // so that the points stay with the player.
    void CancelTheResearchQueue(CTechnologyView& technology) const
    {
        // The first row is cancelled each time and the queue read afresh, as the rows change under
        // the loop. The bound of 20 ends the loop if a cancel has no effect, and the assertion
        // below then fails.
        for (int row = 0; row < 20 && technology.FindQueue()->GetRowCount() > 0; ++row)
        {
            ASSERT_TRUE(Click(technology.FindQueue()->GetOptions()[0]->GetWindow(), "cancel")) << row;
            RunFrames(2);
        }
        ASSERT_EQ(technology.FindQueue()->GetRowCount(), 0);
    }
    // A technology whose next level the points left pay for, opened by a
    // click on its tree entry and bought by the plus beside its details (the
    // tree is rebuilt once the level is raised).
    struct SBoughtLevel
    {
        // Null when none could be bought.
        const CTechnology* m_Technology = nullptr;
        int m_LevelBefore = 0;
        // The entry's corner on the screen.
        SGuiPoint m_Corner{0, 0};
    };
    SBoughtLevel PlusOnAnAffordableTechnology(CTechnologyView& technology, const CCountry& country) const
    {
        const CTechnologyStatus& status = country.GetTechnologyStatus();
        const int points = Manager().GetRemainingPoints(CStagedSetupManager::STAGE_TECHNOLOGY);
        CTechTreeEntry* entry = nullptr;
        for (const std::unique_ptr<CTechTreeEntry>& tree : technology.GetTreeEntries())
        {
            const CTechnology& candidate = tree->GetTechnology();
            // The days for the next level are weighed against the points left: at level 2 it asks
            // for level 3, and with 50 points 40 days fit but 60 do not. A negative count is
            // refused.
            const int days = status.GetDaysToComplete(candidate, status.GetLevel(candidate) + 1, CFixedPoint(1), false);
            if (entry == nullptr && candidate.CanResearch(country.GetTag(), -1) && days >= 0 && days <= points)
                entry = tree.get();
        }
        if (entry == nullptr)
            return {};
        const CTechnology& chosen = entry->GetTechnology();
        const CGuiObject* background = entry->GetWindow()->FindButton(entry->GetShownBackground());
        if (background == nullptr)
            return {};
        const SGuiPoint corner = background->GetPosition();
        SGuiPoint at{0, 0};
        // Tries a grid of 9 rows by 15 columns from the background's corner, because other
        // elements may lie over parts of it.
        for (int down = 4; down < 40 && at.m_X == 0; down += 4)
            for (int right = 4; right < 120 && at.m_X == 0; right += 8)
            {
                const SGuiPoint point{static_cast<std::int16_t>(corner.m_X + right),
                                      static_cast<std::int16_t>(corner.m_Y + down)};
                if (TopElementAt(*App().GetGraphics(), point) == background)
                    at = point;
            }
        if (at.m_X == 0)
            return {};
        // Noted before the clicks, since the status is a live reference that the purchase changes.
        // The entry is not used after this, only the technology it stood for.
        const SBoughtLevel bought{&chosen, status.GetLevel(chosen), corner};
        PushMotion(Window(), at);
        RunFrames(2);
        PushClick(Window(), at);
        RunFrames(3);
        // The plus is pressed only if the details show the chosen technology; otherwise another
        // one would be bought. The level may still be the old one on return, so callers run frames
        // until it rises.
        if (technology.GetShownTechnology() != &chosen || technology.GetStagedPlus() == nullptr ||
            !technology.GetStagedPlus()->IsVisible() || !ClickElement(technology.GetStagedPlus()))
            return {};
        return bought;
    }
    // The unit selected and a right click on the province where the map
    // shows it; false when the map shows it nowhere on the screen.
    bool RightClickWith(CUnit& unit, CProvince& target) const
    {
        CInGameIdler& shell = *Shell();
        shell.GetCamera()->SetHeight(400);
        shell.CentreOnProvince(target);
        // A screen point holds only for the camera it was found with, so the camera must come to
        // rest before the search.
        SettleCamera(*shell.GetCamera(), [this] { RunFrames(1); });
        SGuiPoint targetAt;
        const auto isTarget = [&target](CSelectable* object, int province) {
            // Both the picked object and the province must match, so a point where something else
            // is picked over the province is passed over.
            return object == &target && province == target.GetProvinceID();
        };
        if (!FindCentralPickPoint(*shell.GetGraphicalMap(), isTarget, targetAt, STAGED_SCREEN_WIDTH,
                                  STAGED_SCREEN_HEIGHT))
            return false;
        // Selected only once a point is known, so a false return leaves the selection alone,
        // though the camera has moved.
        CPlayerScreen::GetCurrent().SelectUnit(unit);
        RunFrames(1);
        PushMotion(Window(), targetAt);
        RunFrames(2);
        PushRightClick(Window(), targetAt);
        RunFrames(3);
        return true;
    }
    void CompareScreenPiece(const char* golden, SGuiPoint corner, SGuiPoint size) const
    {
        // Drawn afresh so that the pixels compared show the present state.
        Shell()->DrawFrame();
        golden_frame::CompareFramePieceWithGolden(*App().GetGraphics()->GetDevice(), KORVANE_STAGED_SETUP_GOLDEN_DIR,
                                                  golden, corner.m_X, corner.m_Y, size.m_X, size.m_Y,
                                                  reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    }
    void CompareBar(const char* golden) const
    {
        // Centres a piece 640 wide: (1024 - 640) / 2 = 192, so columns 192 to 831 of the top 40
        // rows are compared.
        constexpr int BAR_LEFT = (STAGED_SCREEN_WIDTH - 640) / 2;
        CompareScreenPiece(golden, {BAR_LEFT, 0}, {640, 40});
    }

    std::unique_ptr<CTinyWorldApplication> m_World;
};

} // namespace staged_setup_window
