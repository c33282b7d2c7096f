// The ways out of a running game on a recording device: the quit and resign
// dialogs, the scenario's end-game window, the countdown of a pause of
// several machines, and the leave test's defeat of a player without
// provinces.

#include "application/in_game_idler.h"
#include "frontend/connect_request.h"
#include "application/orv_gui.h"
#include "application/quit_dialog.h"
#include "gamestate/current_game_state.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "support/stepped_clock.h"
#include "valkenrathlib/gui/widgets_fixture.h"
#include "test_dialog_types.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace gui_test;

namespace
{
// Window types the idler looks up by name: the end-game window and, inside it, the three win icons
// that a test below finds by these same names. Renaming one here breaks that lookup.
constexpr const char* LEAVE_TYPES = R"(
windowType = {
    name = "endgame_dialog"
    position = { x = 100 y = 100 }
    size = { x = 300 y = 200 }
    instantTextBoxType = { name = "headline" font = "test_font" position = { x = 10 y = 10 } maxWidth = 280 maxHeight = 20 }
    instantTextBoxType = { name = "bodytext" font = "test_font" position = { x = 10 y = 40 } maxWidth = 280 maxHeight = 80 }
    guiButtonType = { name = "quit_button" spriteType = "GFX_button" position = { x = 120 y = 160 } }
    iconType = { name = "scenario_allies_win" spriteType = "GFX_button" position = { x = 10 y = 130 } }
    iconType = { name = "scenario_axis_win" spriteType = "GFX_button" position = { x = 40 y = 130 } }
    iconType = { name = "scenario_comintern_win" spriteType = "GFX_button" position = { x = 70 y = 130 } }
}
)";

// Holds a real idler over the recording graphics, with no game state set and a clock that a test
// moves by hand. The idler gets raw pointers to the graphics, the gui and the clock, so all three
// must outlive it.
class InGameLeave : public WidgetsTest
{
protected:
    void SetUp() override
    {
        WidgetsTest::SetUp();
        ReadTestFont();
        m_Gui = std::make_unique<COrvGui>(m_Graphics.get());
        m_Gui->SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
        // The window types are read before the idler exists, so its dialogs and windows can be
        // built from them. One operand has to be a std::string, since a plain character pointer
        // has no joining plus.
        ReadGui(std::string(LEAVE_TYPES) + TEST_DIALOG_TYPES);
        CCurrentGameState::SetInstance(nullptr);
        m_Idler = std::make_unique<CInGameIdler>(m_Graphics.get(), m_Gui.get(), nullptr, false, SConnectRequest());
        m_Idler->SetTimer(&m_Clock);
        COrvIdler::SetCurrent(m_Idler.get());
    }
    void TearDown() override
    {
        // Teardown runs backwards: the global pointer to the idler is cleared before the idler
        // dies, and the idler goes before the gui it points to.
        COrvIdler::SetCurrent(nullptr);
        m_Idler.reset();
        CCurrentGameState::SetInstance(nullptr);
        m_Gui.reset();
        WidgetsTest::TearDown();
    }

    // The dialog the idler holds last.
    CQuitDialog* LastDialog() const
    {
        // Each match overwrites the one before, so the newest dialog wins if the list is in order
        // of adding. Updateables of other types fail the cast and are skipped; with no dialog at
        // all the result is null.
        CQuitDialog* last = nullptr;
        for (const auto& node : m_Idler->GetUpdateables())
            if (auto* dialog = dynamic_cast<CQuitDialog*>(node.m_Updateable))
                last = dialog;
        return last;
    }

    CSteppedClock m_Clock;
    std::unique_ptr<CInGameIdler> m_Idler;
};

TEST_F(InGameLeave, QuitAndResignAskFirstAndDecliningOnlyCloses)
{
    // Declining sets neither request. Agreeing sets exactly one: quitting asks to leave the
    // program's game loop, resigning asks for the end-of-game screen instead.
    const struct
    {
        bool m_Resign;
        bool m_Agree;
        bool m_Quit;
        bool m_EndScreen;
    } cases[] = {
        {false, false, false, false},
        {true, false, false, false},
        {false, true, true, false},
        {true, true, false, true},
    };
    for (const auto& c : cases)
    {
        // A fresh idler for each case keeps the requests and dialogs of the case before from
        // showing up in this one.
        m_Idler = std::make_unique<CInGameIdler>(m_Graphics.get(), m_Gui.get(), nullptr, false, SConnectRequest());
        if (c.m_Resign)
            m_Idler->OpenResignDialog();
        else
            m_Idler->OpenQuitDialog();
        CQuitDialog* dialog = LastDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog->GetWindow(), nullptr);
        EXPECT_EQ(dialog->GetKey(), c.m_Resign ? "RESIGN" : "QUIT");
        if (c.m_Agree)
            dialog->Agree();
        else
            dialog->Decline();
        EXPECT_TRUE(dialog->IsClosed());
        // The two streamed flags name the failing case: "01" is quit agreed, "10" is resign
        // declined.
        EXPECT_EQ(m_Idler->IsQuitRequested(), c.m_Quit) << c.m_Resign << c.m_Agree;
        EXPECT_EQ(m_Idler->IsEndOfGameScreenRequested(), c.m_EndScreen) << c.m_Resign << c.m_Agree;
    }
}

// Every frame past the end date ends the scenario again: the window is built
// once, shown again when hidden, and the game paused again when unpaused.
TEST_F(InGameLeave, TheEndGameWindowIsBuiltOnceAndKeepsTheGamePaused)
{
    ASSERT_FALSE(m_Idler->IsPaused());
    m_Idler->EndGame();
    CWindow* window = m_Idler->GetEndGameWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_TRUE(m_Idler->IsPaused());
    for (const char* icon : {"scenario_allies_win", "scenario_axis_win", "scenario_comintern_win"})
        EXPECT_FALSE(window->FindIcon(icon)->IsVisible()) << icon << ": no faction of the player won";

    // Both effects of the first call are undone here, so the checks after the second call can't
    // pass on leftover state. The equal pointer shows that the window was reused.
    window->Hide();
    m_Idler->TogglePause();
    m_Idler->EndGame();
    EXPECT_EQ(m_Idler->GetEndGameWindow(), window);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_TRUE(m_Idler->IsPaused());
    EXPECT_FALSE(m_Idler->IsEndOfGameScreenRequested());
}

TEST_F(InGameLeave, TheOfferToEndIsMadeOnceAndThePauseEveryTime)
{
    m_Idler->OfferResignAtEndDate();
    EXPECT_TRUE(m_Idler->HasOfferedVictory());
    EXPECT_TRUE(m_Idler->IsPaused());
    // Lifting the pause first means that the last check can hold only if the second call pauses
    // again, although the offer is already marked as made.
    m_Idler->TogglePause();
    m_Idler->OfferResignAtEndDate();
    EXPECT_TRUE(m_Idler->IsPaused());
}

// The countdown drops about once a second of the pause, from 30 to 0 and
// no further, and starts at 30 with every pause.
TEST_F(InGameLeave, APauseOfSeveralMachinesCountsDownToZero)
{
    m_Idler->SetMultiplayer(true);
    m_Clock.m_Seconds = 100.0;
    m_Idler->PauseWithText(false, "anna");
    ASSERT_TRUE(m_Idler->IsPaused());
    ASSERT_EQ(m_Idler->GetPauseHold(), CInGameIdler::PAUSE_HOLD_SECONDS);
    m_Idler->UpdatePauseNotice();
    EXPECT_EQ(m_Idler->GetPauseHold(), 30);
    // The hold falls by at most one per update, however far the clock has jumped: 101.0 gives 29,
    // 102.2 gives 28, and the leap to 200.0 gives 27 rather than 0.
    const struct
    {
        double m_Seconds;
        int m_Hold;
    } steps[] = {{100.9, 30}, {101.0, 29}, {101.5, 29}, {102.2, 28}, {102.4, 28}, {200.0, 27}};
    for (const auto& step : steps)
    {
        m_Clock.m_Seconds = step.m_Seconds;
        m_Idler->UpdatePauseNotice();
        EXPECT_EQ(m_Idler->GetPauseHold(), step.m_Hold) << step.m_Seconds;
    }
    // From 27, it takes 27 drops to reach 0, so 40 updates leave 13 to show that the count stops
    // there. The test leaves the clock alone in this loop, so the long jump to 200.0 is worked off
    // update by update.
    for (int frame = 0; frame < 40; ++frame)
        m_Idler->UpdatePauseNotice();
    EXPECT_EQ(m_Idler->GetPauseHold(), 0) << "never below 0";
    EXPECT_EQ(m_Idler->FormPauseNotice().size(), 2u) << "who paused, and the time left";

    // The hold stands at 0 here, so finding the full value after the next pause proves that
    // pausing resets it.
    m_Idler->Unpause();
    EXPECT_TRUE(m_Idler->FormPauseNotice().empty());
    m_Clock.m_Seconds = 300.0;
    m_Idler->PauseWithText(false, "bert");
    EXPECT_EQ(m_Idler->GetPauseHold(), CInGameIdler::PAUSE_HOLD_SECONDS) << "a new pause starts at 30";
}
} // namespace
