// Buttons: the clickable base and the sprite button.

#include "graphics/2d_object.h"
#include "gui/button.h"
#include "gui/gui_text_box.h"
#include "gui/sprite_button.h"
#include "input/window_message.h"
#include "platform/clock.h"
#include "platform/system.h"
#include "widgets_fixture.h"

#include <gtest/gtest.h>

using namespace gui_test;

namespace
{
// Click and button click are counted apart because one click reaches an observer through two
// calls, one without and one with the button.
struct SButtonCounts
{
    int m_Clicks = 0;
    int m_ButtonClicks = 0;
    int m_Presses = 0;
    int m_Releases = 0;
    int m_DoubleClicks = 0;
    int m_RightClicks = 0;
};

class CCountingObserver : public CButtonObserver
{
public:
    void OnClick() override { ++m_Counts.m_Clicks; }
    void OnButtonClicked(CButton*) override { ++m_Counts.m_ButtonClicks; }
    void OnRepeat() override {}
    void OnPress() override { ++m_Counts.m_Presses; }
    void OnRelease() override { ++m_Counts.m_Releases; }
    void OnMouseOver() override {}
    void OnDoubleClick() override { ++m_Counts.m_DoubleClicks; }
    void OnRightClicked(CButton*) override { ++m_Counts.m_RightClicks; }
    SButtonCounts m_Counts;
};

// A button that shows nothing; it is under the mouse when the test says so.
class CPlainButton : public CButton
{
public:
    // Has no type and nothing to draw, so visibility is just the flag, set here because no Show is
    // called in the tests that use it.
    explicit CPlainButton(CGui* gui) : CButton(nullptr, gui) { m_Visible = true; }
    void ApplyState(CMouse*) override { ++m_Applied; }
    void Show() override { m_Visible = true; }
    void Hide() override { m_Visible = false; }
    // Stands in for a hit test: the tests decide whether the mouse is over the button without
    // placing anything on a screen.
    void SetMouseOver(bool over) { m_MouseOver = over; }
    int m_Applied = 0;
};

SInputEvent Mouse(CMouse* mouse, int action, int button)
{
    return MakeMouseEvent(mouse, action, button);
}
} // namespace

TEST(Button, ShortcutsMatchKeyAndMessageWhileTheSwitchIsOn)
{
    CGui gui(nullptr);
    // A shortcut has to match in both key and message: ESCAPE answers to a key-down and not to a
    // character message, "a" the other way round. The last two cases send an event of zeros, which
    // a button with an empty or unknown shortcut must not take for its own.
    const struct
    {
        const char* m_Shortcut;
        bool m_SwitchOn;
        int m_Key;
        int m_Message;
        bool m_Clicks;
    } cases[] = {
        {"ESCAPE", true, VK_ESCAPE, MESSAGE_KEY_DOWN, true},
        {"ESCAPE", false, VK_ESCAPE, MESSAGE_KEY_DOWN, false},
        {"ESCAPE", true, VK_ESCAPE, MESSAGE_CHAR, false},
        {"a", true, 'a', MESSAGE_CHAR, true},
        {"", true, 0, 0, false},
        {"NO_SUCH_KEY", true, 0, 0, false},
    };
    for (const auto& c : cases)
    {
        // A new button and observer for each case, so the counts start from 0.
        CPlainButton button(&gui);
        CCountingObserver observer;
        button.AddObserver(&observer);
        button.SetShortcut(c.m_Shortcut);
        gui.SetShortcutKeys(c.m_SwitchOn);
        SInputEvent event = KeyEvent(c.m_Key, c.m_Message);
        button.HandleInput(event, nullptr);
        EXPECT_EQ(event.m_Handled, c.m_Clicks) << c.m_Shortcut;
        EXPECT_EQ(observer.m_Counts.m_Clicks, c.m_Clicks ? 1 : 0) << c.m_Shortcut;
        EXPECT_EQ(observer.m_Counts.m_ButtonClicks, c.m_Clicks ? 1 : 0) << c.m_Shortcut;
    }
}

TEST(Button, ClickPressReleaseAndRightClickOverTheButton)
{
    CGui gui(nullptr);
    CNullMouse mouse;
    CPlainButton button(&gui);
    CCountingObserver observer;
    button.AddObserver(&observer);
    button.SetMouseOver(true);

    // Sent before any right press, so the button has to remember that a press came first; the
    // release alone is neither consumed nor counted.
    SInputEvent rightUp = Mouse(&mouse, INPUT_ACTION_RELEASED, INPUT_BUTTON_RIGHT);
    button.HandleInput(rightUp, &mouse);
    EXPECT_FALSE(rightUp.m_Handled) << "a right release without a right press";
    EXPECT_EQ(observer.m_Counts.m_RightClicks, 0);

    // Both halves are consumed, but only the pair makes one right click.
    for (int action : {INPUT_ACTION_PRESSED, INPUT_ACTION_RELEASED})
    {
        SInputEvent right = Mouse(&mouse, action, INPUT_BUTTON_RIGHT);
        button.HandleInput(right, &mouse);
        EXPECT_TRUE(right.m_Handled);
    }
    EXPECT_EQ(observer.m_Counts.m_RightClicks, 1);

    SInputEvent press = Mouse(&mouse, INPUT_ACTION_PRESSED, INPUT_BUTTON_LEFT);
    button.HandleInput(press, &mouse);
    // The press alone changes the state and counts as a press. The click is checked after the
    // release.
    EXPECT_EQ(button.GetState(), CButton::STATE_PRESSED);
    EXPECT_EQ(observer.m_Counts.m_Presses, 1);
    SInputEvent release = Mouse(&mouse, INPUT_ACTION_RELEASED, INPUT_BUTTON_LEFT);
    button.HandleInput(release, &mouse);
    EXPECT_TRUE(release.m_Handled);
    EXPECT_EQ(button.GetState(), CButton::STATE_HOVER);
    EXPECT_EQ(observer.m_Counts.m_Clicks, 1);
    EXPECT_EQ(observer.m_Counts.m_Releases, 1);

    // Away from the mouse, hover falls back to idle.
    button.SetMouseOver(false);
    button.Update(&mouse);
    EXPECT_EQ(button.GetState(), CButton::STATE_IDLE);
    button.RemoveObserver(&observer);
}

TEST(Button, DisabledIgnoresClicksAndShortcutsAndEnableGivesIdle)
{
    CGui gui(nullptr);
    CNullMouse mouse;
    CPlainButton button(&gui);
    CCountingObserver observer;
    button.AddObserver(&observer);
    button.SetShortcut("ESCAPE");
    button.SetMouseOver(true);
    // Starts from hover with the mouse over the button, so that both the Disable and the later
    // Update have something to get wrong: neither may leave or bring back the hover state.
    button.SetState(CButton::STATE_HOVER);
    button.Disable();
    EXPECT_TRUE(button.IsDisabled());
    SInputEvent press = Mouse(&mouse, INPUT_ACTION_PRESSED, INPUT_BUTTON_LEFT);
    SInputEvent key = KeyEvent(VK_ESCAPE);
    button.HandleInput(press, &mouse);
    button.HandleInput(key, &mouse);
    button.Update(&mouse);
    EXPECT_FALSE(press.m_Handled);
    EXPECT_FALSE(key.m_Handled);
    EXPECT_EQ(observer.m_Counts.m_Presses + observer.m_Counts.m_Clicks, 0);
    EXPECT_TRUE(button.IsDisabled());

    // Key 65 is not this button's shortcut. A disabled button that absorbs takes the event all the
    // same, where the Escape above passed through unhandled.
    button.SetAbsorbsWhenDisabled(true);
    SInputEvent absorbed = KeyEvent(65);
    button.HandleInput(absorbed, &mouse);
    EXPECT_TRUE(absorbed.m_Handled);

    // Enable goes to idle even though the mouse still counts as over the button.
    button.Enable();
    EXPECT_EQ(button.GetState(), CButton::STATE_IDLE);
}

// A sprite button held down is a drag handle: a click for every frame in
// which the mouse moved, one release when the left button comes up.
TEST_F(WidgetsTest, HeldSpriteButtonClicksOncePerFrameTheMouseMoved)
{
    ReadGui("guiButtonType = { name = \"handle\" spriteType = \"GFX_button\" position = { x = 200 y = 100 } }\n");
    CSpriteButton* button = m_Gui->CreateButton("handle");
    ASSERT_NE(button, nullptr);
    button->Show();
    CCountingObserver observer;
    button->AddObserver(&observer);
    // The button's corner is at 200, 100, so this point lies 5 to the right and 5 down from it.
    m_Mouse.m_Position = {205, 105};
    Frame();
    Frame();
    EXPECT_TRUE(button->WasMouseOver());
    // Resting under the mouse leaves this sprite at its idle frame here.
    EXPECT_EQ(button->GetSprite()->GetFrame(), 1);

    // The mouse's own button flag and the event are set together, so that a button reading either
    // one sees the same thing.
    m_Mouse.m_Left = true;
    std::vector<SInputEvent> press{MakeMouseEvent(&m_Mouse, INPUT_ACTION_PRESSED, INPUT_BUTTON_LEFT)};
    // Frame changes the vector it is given: a consumed event is removed from it, which is what the
    // check for empty relies on.
    Frame(press);
    EXPECT_TRUE(press.empty()) << "the press is consumed";
    // A sprite button goes to held on a press, where the plain button above goes to pressed.
    EXPECT_EQ(button->GetState(), CButton::STATE_HELD);
    EXPECT_EQ(button->GetSprite()->GetFrame(), 2);
    EXPECT_EQ(observer.m_Counts.m_Presses, 1);
    EXPECT_EQ(observer.m_Counts.m_Clicks, 0);

    // Moving (also off the button), standing still, moving again.
    const SMousePoint path[] = {{207, 105}, {260, 140}, {260, 140}, {261, 140}};
    // Starting from 205, 105 the first two points each move the mouse and give two clicks, the
    // repeated 260, 140 gives none, and 261, 140 gives the third. Leaving the button's area does
    // not end the hold.
    for (const SMousePoint& point : path)
    {
        m_Mouse.m_Position = point;
        Frame();
    }
    EXPECT_EQ(observer.m_Counts.m_Clicks, 3);
    EXPECT_EQ(button->GetState(), CButton::STATE_HELD);
    EXPECT_EQ(observer.m_Counts.m_Releases, 0);

    // The mouse is still at 261, 140, away from the button, so the release ends in idle and not in
    // hover.
    m_Mouse.m_Left = false;
    std::vector<SInputEvent> release{MakeMouseEvent(&m_Mouse, INPUT_ACTION_RELEASED, INPUT_BUTTON_LEFT)};
    Frame(release);
    Frame();
    EXPECT_EQ(observer.m_Counts.m_Releases, 1);
    EXPECT_EQ(button->GetState(), CButton::STATE_IDLE);
    EXPECT_EQ(button->GetSprite()->GetFrame(), 1);
    // The observer is a local and the button lives on in the manager after the body ends, so it
    // must not stay registered.
    button->RemoveObserver(&observer);
}

TEST_F(WidgetsTest, SpriteButtonShowsDisabledAndKeepsItsTooltipBoxWithdrawn)
{
    ReadGui("textBoxType = { name = \"tipBox\" font = \"test_font\" maxWidth = 100 maxHeight = 20 }\n"
            "guiButtonType = { name = \"tipped\" spriteType = \"GFX_button\" tooltip = \"tipBox\" "
            "position = { x = 40 y = 60 } }\n"
            "guiButtonType = { name = \"untipped\" spriteType = \"GFX_button\" tooltip = \"NOTOOLTIP\" }\n");
    CSpriteButton* tipped = m_Gui->CreateButton("tipped");
    CSpriteButton* untipped = m_Gui->CreateButton("untipped");
    ASSERT_NE(tipped, nullptr);
    ASSERT_NE(untipped, nullptr);
    EXPECT_EQ(untipped->GetTooltipBox(), nullptr);
    CGuiTextBox* box = tipped->GetTooltipBox();
    ASSERT_NE(box, nullptr);
    // Placed from the button's position: 40 + 30 = 70 and 60 + 10 = 70.
    EXPECT_EQ(box->GetLayoutPosition(), (SGuiPoint{70, 70}));
    // Shown by hand, so that the idle state further down has a box to withdraw.
    box->ShowFirstTime();
    tipped->Show();
    // Disable puts the disabled frame on the sprite itself, without waiting for an ApplyState.
    tipped->Disable();
    EXPECT_EQ(tipped->GetSprite()->GetFrame(), 4);
    tipped->Enable();
    tipped->ApplyState(nullptr);
    EXPECT_FALSE(box->IsFirstShown()) << "idle withdraws the box";
    EXPECT_FALSE(box->GetDrawingObject()->IsVisible());

    // Killing the button kills its box; the next dispatch deletes both.
    const int live = CGuiObject::GetLiveCount();
    tipped->Kill();
    EXPECT_TRUE(box->IsKilled());
    Frame();
    EXPECT_EQ(CGuiObject::GetLiveCount(), live - 2);
}

namespace
{
// A clock that counts its starts and reads the time the test sets.
class CWatchedClock : public CClock
{
public:
    explicit CWatchedClock(int& starts) : m_Starts(starts) {}
    void Start() override { ++m_Starts; }
    void Reset() override { m_Time = 0.0; }
    void Stop() override {}
    // Counts as a start, so the test sees one whichever of the two calls the button uses.
    void Restart() override { Start(); }
    double GetTime() const override { return m_Time; }
    bool IsRunning() const override { return true; }
    double m_Time = 0.0;

private:
    int& m_Starts;
};

class CWatchedClockSystem : public CNullSystem
{
public:
    std::unique_ptr<CClock> CreateClock() override
    {
        auto clock = std::make_unique<CWatchedClock>(m_Starts);
        // Points at the newest clock without owning it, so it is valid only as long as the button
        // that holds the clock.
        m_Last = clock.get();
        return clock;
    }
    int m_Starts = 0;
    CWatchedClock* m_Last = nullptr;
};
} // namespace

// The hover clock comes from the system object: the inert one's never runs,
// so no hover time is ever reached; a real one starts when the button shows
// its hover look and reads 0.
TEST_F(WidgetsTest, SpriteButtonHoverClockComesFromTheSystemObject)
{
    ReadGui("guiButtonType = { name = \"hover\" spriteType = \"GFX_button\" }\n");
    CSystem::SetInstance(nullptr);
    CSpriteButton* inert = m_Gui->CreateButton("hover");
    ASSERT_NE(inert, nullptr);
    m_Mouse.m_Position = {3, 4};
    inert->SetState(CButton::STATE_HOVER);
    inert->ApplyState(&m_Mouse);
    EXPECT_EQ(inert->GetSprite()->GetFrame(), 3);
    EXPECT_EQ(inert->GetHoverMousePosition(), (SGuiPoint{3, 4}));
    EXPECT_FALSE(inert->GetHoverClock().IsRunning());
    EXPECT_EQ(inert->GetHoverClock().GetTime(), 0.0);

    auto system = std::make_unique<CWatchedClockSystem>();
    // Kept before the move, because SetInstance takes the ownership and leaves the unique_ptr
    // empty.
    CWatchedClockSystem* watched = system.get();
    CSystem::SetInstance(std::move(system));
    // Made only after the system was exchanged, since a button asks for its clock when it is
    // created. The earlier button keeps its inert one.
    CSpriteButton* timed = m_Gui->CreateButton("hover");
    ASSERT_NE(watched->m_Last, nullptr);
    CWatchedClock* clock = watched->m_Last;
    timed->SetState(CButton::STATE_HOVER);
    timed->ApplyState(&m_Mouse);
    EXPECT_EQ(watched->m_Starts, 1);
    clock->m_Time = 0.3;
    // Same state as before with 0.3 on the clock. Starting again in every frame of a hover would
    // keep the hover time from adding up.
    timed->ApplyState(&m_Mouse);
    EXPECT_EQ(watched->m_Starts, 1) << "a running hover clock is not started again";
    timed->SetState(CButton::STATE_IDLE);
    timed->ApplyState(&m_Mouse);
    EXPECT_EQ(clock->GetTime(), 0.0) << "idle stops the clock";
    // The buttons must go before the system does, because their clocks hold a reference to its
    // counter.
    m_Gui->Clear();
    CSystem::SetInstance(nullptr);
}
