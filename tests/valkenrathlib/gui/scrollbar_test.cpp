// Scroll bars and scroll-bar groups as widgets.

#include "gui/labelled_button.h"
#include "gui/scrollbar.h"
#include "gui/scrollbar_group.h"
#include "gui/sprite_button.h"
#include "sound_clock_fixture.h"
#include "widgets_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace gui_test;

namespace
{
// A bar 100 wide: 16-pixel arrows at both ends and a 16-pixel slider leave
// a track of 52 pixels.
std::string BarType(const std::string& name, const std::string& extra)
{
    // The extra text goes inside the type, before its buttons, so tests vary the range and flags
    // while the parts stay the same. The last four settings name the buttons that act as arrows,
    // slider and track.
    return "scrollbarType = { name = \"" + name +
           "\" size = { x = 100 y = 100 } position = { x = 10 y = 20 } " + extra +
           " guiButtonType = { name = \"left\" spriteType = \"GFX_button\" }"
           " guiButtonType = { name = \"right\" spriteType = \"GFX_button\" }"
           " guiButtonType = { name = \"slider\" spriteType = \"GFX_button\" }"
           " guiButtonType = { name = \"track\" spriteType = \"GFX_button\" }"
           " leftButton = \"left\" rightButton = \"right\" slider = \"slider\" track = \"track\" }\n";
}

// Both callbacks write to one list, so a test can also check the order in which they came.
class CValueLog : public CScrollbarObserver
{
public:
    void OnScroll() override { m_Log.push_back("scroll"); }
    void OnValueChanged(CScrollbar*, int value) override { m_Log.push_back(std::to_string(value)); }
    std::vector<std::string> m_Log;
};

class ScrollbarTest : public WidgetsTest
{
protected:
    CScrollbar* MakeBar(const std::string& extra)
    {
        // Static, so that each bar made in the run reads a type under a name of its own, even when
        // one test makes several.
        static int bars = 0;
        const std::string name = "bar" + std::to_string(++bars);
        ReadGui(BarType(name, extra));
        CScrollbar* bar = m_Gui->CreateScrollbar(name, 0);
        EXPECT_NE(bar, nullptr);
        return bar;
    }
    // Takes the newest clock in the list, so call it straight after MakeBar, before anything else
    // can add one. The list must not be empty.
    CSetClock* RepeatClock() const { return m_Heard.m_System->m_Clocks.back(); }

    CHeardAndTimed m_Heard;
};
} // namespace

TEST_F(ScrollbarTest, ValuesSnapToTheRangeAndTheLimit)
{
    CScrollbar* bar = MakeBar("horizontal = 1 minValue = 0 maxValue = 10 stepSize = 2 startValue = 4");
    ASSERT_NE(bar, nullptr);
    // Values are held in thousandths: 0 to 10 in steps of 2 has 10000 / 2000 + 1 = 6 positions.
    EXPECT_EQ(bar->GetRange(), (SScrollRange{0, 10000, 2000, 6}));
    EXPECT_EQ(bar->GetValueThousandths(), 4000);
    EXPECT_EQ(bar->GetTrackLength(), 52);

    CValueLog log;
    bar->AddObserver(&log);
    // Steps are 2000 apart, so 4999 falls to 4000 and 5001 rises to 6000. The limits count only
    // while limited is on: 99000 then stops at 8000 instead of 10000, and 0 at 2000.
    const struct { std::int32_t set; bool limited; std::int32_t value; } cases[] = {
        {99000, false, 10000}, {-5000, false, 0}, {4999, false, 4000}, {5001, false, 6000},
        {99000, true, 8000}, {0, true, 2000},
    };
    for (const auto& c : cases)
    {
        bar->SetLimited(c.limited);
        bar->SetLimitMin(2000);
        bar->SetLimitMax(8000);
        bar->SetValue(c.set, true, true);
        EXPECT_EQ(bar->GetValueThousandths(), c.value) << c.set;
    }
    // The first SetValue reports the new value, in thousandths, before the scroll.
    EXPECT_EQ(log.m_Log[0], "10000");
    EXPECT_EQ(log.m_Log[1], "scroll");

    // A step of 0 has one position.
    bar->SetLimited(false);
    bar->SetRange(3000, 9000, 0, 1);
    // 7000 lies within 3000 to 9000, but the only position is the minimum.
    bar->SetValue(7000, false, false);
    EXPECT_EQ(bar->GetValueThousandths(), 3000);
}

TEST_F(ScrollbarTest, ArrowsMoveTheSliderTowardsThemselves)
{
    // A horizontal bar's right arrow raises the value by one step and its left arrow lowers it. On
    // a vertical bar the two are reversed.
    const struct { int horizontal; bool right; std::int32_t value; } cases[] = {
        {1, true, 6000}, {1, false, 4000}, {0, true, 4000}, {0, false, 6000},
    };
    for (const auto& c : cases)
    {
        // A new bar for each case, so that each click starts from 5000.
        CScrollbar* bar = MakeBar("horizontal = " + std::to_string(c.horizontal) +
                                  " minValue = 0 maxValue = 10 stepSize = 1 startValue = 5");
        ASSERT_NE(bar, nullptr);
        if (c.right)
            bar->OnRightClick();
        else
            bar->OnLeftClick();
        EXPECT_EQ(bar->GetValueThousandths(), c.value) << c.horizontal << c.right;
    }
}

TEST_F(ScrollbarTest, HeldArrowRepeatsFasterTheLongerItIsHeld)
{
    CScrollbar* bar = MakeBar("horizontal = 1 minValue = 0 maxValue = 100 stepSize = 1 startValue = 0");
    ASSERT_NE(bar, nullptr);
    // The time is set by hand, so the repeat is tested without waiting.
    CSetClock* clock = RepeatClock();
    // Pressed and released within 0.15 s: the click's one step.
    bar->OnRightPress();
    clock->m_Time = 0.1;
    bar->OnRightPress();
    bar->OnArrowRelease();
    bar->OnRightClick();
    EXPECT_EQ(bar->GetValueThousandths(), 1000);

    // Each OnRightPress stands for one frame of holding. The release above ended the first hold,
    // so the frame at 0.0 starts a new one and moves nothing. The frames at 0.2 and 0.25 add one
    // step each, and the one at 0.35 adds two.
    const struct { double time; std::int32_t value; } frames[] = {{0.0, 1000}, {0.2, 2000}, {0.25, 3000}, {0.35, 5000}};
    for (const auto& frame : frames)
    {
        clock->m_Time = frame.time;
        bar->OnRightPress();
        EXPECT_EQ(bar->GetValueThousandths(), frame.value) << frame.time;
    }
}

TEST_F(ScrollbarTest, DraggingPastEitherEndPinsTheValue)
{
    CScrollbar* bar = MakeBar("horizontal = 1 minValue = 0 maxValue = 10 stepSize = 1 startValue = 5");
    ASSERT_NE(bar, nullptr);
    // OnSliderDrag takes no argument, and this is the call that passes the mouse to the bar, so it
    // comes before the drags.
    bar->Update(&m_Mouse);
    // The bar starts at x = 10 and its left arrow takes 16, so 26 further on is the middle of the
    // 52-pixel track and gives 5000. The other two points lie far beyond the ends.
    const struct { int x; std::int32_t value; } cases[] = {{500, 10000}, {-50, 0}, {10 + 16 + 26, 5000}};
    for (const auto& c : cases)
    {
        m_Mouse.m_Position = {c.x, 25};
        bar->OnSliderDrag();
        EXPECT_EQ(bar->GetValueThousandths(), c.value) << c.x;
    }
    // A width of -1 keeps the 100 that the bar has, but -5 does not: the width becomes 40.
    bar->SetSize(-1, -1);
    EXPECT_EQ(bar->GetWidth(), 100);
    bar->SetSize(-5, -1);
    EXPECT_EQ(bar->GetWidth(), 40);
}

TEST_F(ScrollbarTest, LockingByTheUserAndByTheOwner)
{
    CScrollbar* bar = MakeBar("horizontal = 1 lockable = yes minValue = 0 maxValue = 10 stepSize = 1");
    ASSERT_NE(bar, nullptr);
    // On a lockable bar the user's right click switches the lock on and off. While it is on, the
    // arrows leave the value alone.
    bar->OnSliderRightClicked(nullptr);
    EXPECT_TRUE(bar->IsSliderLocked());
    bar->OnRightClick();
    EXPECT_EQ(bar->GetValueThousandths(), 0);
    bar->OnSliderRightClicked(nullptr);
    EXPECT_FALSE(bar->IsSliderLocked());

    bar->LockSlider();
    // Two clicks, so that a plain on and off switch would be tried in both directions. The owner's
    // lock holds until UnlockSlider.
    bar->OnSliderRightClicked(nullptr);
    bar->OnSliderRightClicked(nullptr);
    EXPECT_TRUE(bar->IsSliderLocked());
    bar->UnlockSlider();
    EXPECT_FALSE(bar->IsSliderLocked());

    // Without lockable in the type, the user's right click does nothing.
    CScrollbar* unlockable = MakeBar("horizontal = 1 minValue = 0 maxValue = 10 stepSize = 1");
    ASSERT_NE(unlockable, nullptr);
    unlockable->OnSliderRightClicked(nullptr);
    EXPECT_FALSE(unlockable->IsSliderLocked());
}

TEST_F(ScrollbarTest, WithoutDragTheSliderAndTrackAreNotHeard)
{
    CScrollbar* bar = MakeBar("horizontal = 1 drag = no minValue = 0 maxValue = 10 stepSize = 1");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetSlider(), nullptr);
    // The slider still exists with drag = no, but nothing listens to it, while the arrow keeps its
    // one observer.
    EXPECT_EQ(bar->GetSlider()->GetObserverCount(), 0u);
    EXPECT_EQ(bar->GetLeftButton()->GetObserverCount(), 1u);
}

TEST_F(ScrollbarTest, GroupOfTwoBarsSharesOneTotal)
{
    ReadGui("scrollbargroupType = { name = \"pair\" radioScrollbar = \"first\" radioScrollbar = \"second\" " +
            BarType("first", "horizontal = 1 minValue = 0 maxValue = 10 stepSize = 1") +
            BarType("second", "horizontal = 1 minValue = 0 maxValue = 10 stepSize = 1") + "}\n");
    CScrollbarGroup* group = m_Gui->CreateScrollbarGroup("pair");
    ASSERT_NE(group, nullptr);
    // Bars are found whatever the case of the name: "First" finds "first".
    CScrollbar* first = group->FindBar("First");
    CScrollbar* second = group->FindBar("second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Neither bar has a start value; the group gives each half of its total of 10. GetBarValue
    // answers in whole units, not in thousandths.
    EXPECT_EQ(group->GetBarValue("first"), 5.0f);
    EXPECT_EQ(group->GetBarValue("second"), 5.0f);

    first->OnRightClick();
    EXPECT_EQ(first->GetValueThousandths(), 6000);
    EXPECT_EQ(second->GetValueThousandths(), 4000);

    // What one bar gains another has to give up. With second locked nothing can pay for the step,
    // so first stays at 6000.
    group->SetLocked("second", true);
    first->OnRightClick();
    EXPECT_EQ(first->GetValueThousandths(), 6000);
    EXPECT_EQ(second->GetValueThousandths(), 4000);
}

TEST_F(ScrollbarTest, ABarFindsThePartsOfTheTypesItInherits)
{
    // Only "family" names any buttons. The child and the grandchild give nothing but a parent, so
    // the slider has to be found one and two levels up.
    ReadGui(BarType("family", "") + "scrollbarType = { name = \"child\" parent = \"family\" }\n" +
            "scrollbarType = { name = \"grandchild\" parent = \"child\" }\n");
    for (const char* name : {"child", "grandchild"})
    {
        CScrollbar* bar = m_Gui->CreateScrollbar(name, 0);
        ASSERT_NE(bar, nullptr) << name;
        EXPECT_NE(bar->GetSlider(), nullptr) << name;
    }
}
