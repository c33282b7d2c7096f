// A click that comes with the pointer's arrival: the frames run as an idler
// runs them, the events handed to the GUI before the frame is drawn, so the
// last drawn frame had the pointer elsewhere.

#include "gui/labelled_button.h"
#include "gui/observers.h"
#include "widgets_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace gui_test;

namespace
{
class CQuickClickObserver : public CButtonObserver
{
public:
    void OnClick() override { ++m_Clicks; }
    void OnRepeat() override {}
    void OnPress() override { ++m_Presses; }
    void OnRelease() override {}
    void OnMouseOver() override {}

    int m_Clicks = 0;
    int m_Presses = 0;
};

constexpr SMousePoint QUICK_AWAY{900, 700};

class QuickClickTest : public WidgetsTest
{
protected:
    // The dispatch, then the 2-D pass at the mouse's position.
    void IdlerFrame(std::vector<SInputEvent> events = {})
    {
        m_Gui->DispatchInput(&m_Mouse, nullptr, events);
        m_Graphics->RenderGui();
    }
    SInputEvent Left(int action) { return MakeMouseEvent(&m_Mouse, action, INPUT_BUTTON_LEFT); }
};
} // namespace

// The press arrives in the frame the pointer reaches the button (its release
// in the same frame or after it was held), and the button is clicked once.
// Pressed away from the button, nothing is.
TEST_F(QuickClickTest, APressInTheFrameThePointerArrivesClicksTheButton)
{
    ReadGui("guiButtonType = { name = \"quick\" spriteType = \"GFX_button\" tooltip = \"NOTOOLTIP\" "
            "position = { x = 200 y = 100 } }\n");
    CTooltipButton* button = m_Gui->CreateButtonVariant("quick");
    ASSERT_NE(button, nullptr);
    button->Show();
    CQuickClickObserver observer;
    button->AddObserver(&observer);
    const SGuiPoint corner = button->GetLayoutPosition();
    const SMousePoint on{corner.m_X + 8, corner.m_Y + 8};

    struct SCase
    {
        const char* m_Name;
        SMousePoint m_At;
        // Frames the left button is held after the frame of the press; -1
        // when it comes up in that frame.
        int m_HeldFrames;
        int m_Clicks;
    };
    const SCase cases[] = {
        {"down and up in the frame of the move", on, -1, 1},
        {"down in the frame of the move, held", on, 3, 1},
        {"down and up away from the button", {corner.m_X + 60, corner.m_Y + 8}, -1, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        m_Mouse.m_Position = QUICK_AWAY;
        m_Mouse.m_Left = false;
        IdlerFrame();
        IdlerFrame();
        ASSERT_FALSE(button->WasMouseOver());
        observer.m_Clicks = 0;
        observer.m_Presses = 0;

        m_Mouse.m_Position = c.m_At;
        if (c.m_HeldFrames < 0)
            IdlerFrame({Left(INPUT_ACTION_PRESSED), Left(INPUT_ACTION_RELEASED)});
        else
        {
            m_Mouse.m_Left = true;
            IdlerFrame({Left(INPUT_ACTION_PRESSED)});
            for (int i = 0; i < c.m_HeldFrames; ++i)
                IdlerFrame();
            m_Mouse.m_Left = false;
            IdlerFrame({Left(INPUT_ACTION_RELEASED)});
        }
        IdlerFrame();
        EXPECT_EQ(observer.m_Clicks, c.m_Clicks);
        EXPECT_EQ(observer.m_Presses > 0, c.m_Clicks > 0);
    }
    button->RemoveObserver(&observer);
}

// Each event of a frame is tested where it happened, not where the pointer
// ended the frame: a click made on the button counts though the pointer has
// left it by the dispatch, and one made beside it does not count though the
// pointer has come onto it since.
TEST_F(QuickClickTest, EachEventIsTestedWhereItHappened)
{
    ReadGui("guiButtonType = { name = \"quick\" spriteType = \"GFX_button\" tooltip = \"NOTOOLTIP\" "
            "position = { x = 200 y = 100 } }\n");
    CTooltipButton* button = m_Gui->CreateButtonVariant("quick");
    ASSERT_NE(button, nullptr);
    button->Show();
    CQuickClickObserver observer;
    button->AddObserver(&observer);
    const SGuiPoint corner = button->GetLayoutPosition();
    const SMousePoint on{corner.m_X + 8, corner.m_Y + 8};

    struct SCase
    {
        const char* m_Name;
        SMousePoint m_ClickedAt;
        SMousePoint m_EndsAt;
        int m_Clicks;
    };
    const SCase cases[] = {
        {"clicked on the button, the pointer gone by the dispatch", on, QUICK_AWAY, 1},
        {"clicked away, the pointer on the button by the dispatch", QUICK_AWAY, on, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        m_Mouse.m_Position = QUICK_AWAY;
        IdlerFrame();
        observer.m_Clicks = 0;

        m_Mouse.m_Position = c.m_ClickedAt;
        std::vector<SInputEvent> events{Left(INPUT_ACTION_PRESSED), Left(INPUT_ACTION_RELEASED)};
        m_Mouse.m_Position = c.m_EndsAt;
        IdlerFrame(events);
        IdlerFrame();
        EXPECT_EQ(observer.m_Clicks, c.m_Clicks);
    }
    button->RemoveObserver(&observer);
}
