// Tooltip buttons of a window: their sprite and tooltip box in the window,
// the box shown once the mouse has rested and hidden when it leaves, on a
// clock the test sets; a tooltip type that does not exist; frame cells.

#include "graphics/2d_object.h"
#include "gui/gui_text_box.h"
#include "gui/labelled_button.h"
#include "gui/window.h"
#include "sound_clock_fixture.h"
#include "widgets_fixture.h"

#include <gtest/gtest.h>

using namespace gui_test;

namespace
{
constexpr const char* TOOLTIP_WINDOW_TYPES = R"(
textBoxType = { name = "tipBox" font = "test_font" maxWidth = 200 maxHeight = 40 }
windowType = { name = "holder" position = { x = 100 y = 60 } size = { x = 200 y = 100 } }
guiButtonType = {
    name = "tipped"
    spriteType = "GFX_button"
    position = { x = 20 y = 30 }
    tooltip = "tipBox"
    tooltipText = "TIP"
    delayedTooltipText = "TIP_LATER"
}
guiButtonType = { name = "lostTip" spriteType = "GFX_button" tooltip = "noSuchBox" tooltipText = "TIP" }
guiButtonType = { name = "untipped" spriteType = "GFX_button" tooltip = "NOTOOLTIP" }
)";

class WindowTooltipButtonTest : public WidgetsTest
{
protected:
    void SetUp() override
    {
        WidgetsTest::SetUp();
        ReadTestFont();
        ReadGui(TOOLTIP_WINDOW_TYPES);
        m_Window = m_Gui->CreateWindow("holder");
        ASSERT_NE(m_Window, nullptr);
        m_Log.clear();
    }

    static CSetClock& ClockOf(const CTooltipButton& button) { return dynamic_cast<CSetClock&>(button.GetHoverClock()); }

    static void Rest(CTooltipButton& button, double seconds)
    {
        ClockOf(button).m_Time = seconds;
        button.ApplyState(nullptr);
    }

    CHeardAndTimed m_Heard;
    CWindow* m_Window = nullptr;
};
} // namespace

TEST_F(WindowTooltipButtonTest, TheButtonAndItsOwnBoxStandInTheWindow)
{
    CTooltipButton* button = m_Gui->CreateButtonVariant("tipped", m_Window);
    ASSERT_NE(button, nullptr);
    CGuiTextBox* box = button->GetTooltipBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(m_Window->FindElement("tipped"), button);
    EXPECT_EQ(button->GetDrawingObject()->GetParent(), m_Window->GetDrawObject());
    ASSERT_NE(box->GetDrawingObject(), nullptr);
    EXPECT_EQ(box->GetDrawingObject()->GetParent(), m_Window->GetDrawObject());
    // Withdrawn, beside the button, and over it in the window's list.
    EXPECT_FALSE(box->IsFirstShown());
    EXPECT_EQ(box->GetLayoutPosition(), (SGuiPoint{50, 40}));
    EXPECT_EQ(m_Window->GetDrawObject()->GetLastChild(), box->GetDrawingObject());
    // A second button of the type has a box of its own.
    CTooltipButton* second = m_Gui->CreateButtonVariant("tipped", m_Window);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetTooltipBox(), box);
    button->SetLayoutPosition({100, 40});
    EXPECT_EQ(box->GetLayoutPosition(), (SGuiPoint{130, 50}));
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

TEST_F(WindowTooltipButtonTest, TheBoxShowsAfterTheMouseRestedAndGoesWhenItLeaves)
{
    CTooltipButton* button = m_Gui->CreateButtonVariant("tipped", m_Window);
    ASSERT_NE(button, nullptr);
    CGuiTextBox* box = button->GetTooltipBox();
    ASSERT_NE(box, nullptr);
    button->SetState(CButton::STATE_HOVER);
    button->ApplyState(nullptr);
    EXPECT_TRUE(ClockOf(*button).IsRunning());
    const struct
    {
        double m_Time;
        bool m_Shown;
    } rests[] = {{0.3, false}, {0.5, false}, {0.6, true}, {1.9, true}, {2.5, true}};
    for (const auto& rest : rests)
    {
        Rest(*button, rest.m_Time);
        EXPECT_EQ(box->IsFirstShown(), rest.m_Shown) << rest.m_Time;
    }
    EXPECT_EQ(box->GetShownText(), "TIP_LATER");
    // Leaving hides the box and stops the clock, whatever the state left for.
    for (const int state : {CButton::STATE_IDLE, CButton::STATE_PRESSED, CButton::STATE_DISABLED})
    {
        button->SetState(CButton::STATE_HOVER);
        Rest(*button, 1.0);
        ASSERT_TRUE(box->IsFirstShown()) << state;
        button->SetState(state);
        button->ApplyState(nullptr);
        EXPECT_FALSE(box->IsFirstShown()) << state;
        EXPECT_EQ(ClockOf(*button).GetTime(), 0.0) << state;
    }
    // A rest first seen after two seconds shows nothing.
    button->SetState(CButton::STATE_HOVER);
    Rest(*button, 2.5);
    EXPECT_FALSE(box->IsFirstShown());
    // Hiding the button hides its box.
    Rest(*button, 1.0);
    button->Hide();
    EXPECT_FALSE(box->IsFirstShown());
}

TEST_F(WindowTooltipButtonTest, ATooltipTypeThatDoesNotExistGivesNoBoxAndOneLogLine)
{
    CTooltipButton* first = m_Gui->CreateButtonVariant("lostTip", m_Window);
    CTooltipButton* second = m_Gui->CreateButtonVariant("lostTip", m_Window);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    EXPECT_EQ(first->GetTooltipBox(), nullptr);
    EXPECT_EQ(second->GetTooltipBox(), nullptr);
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("noSuchBox"), std::string::npos);
    // Resting and leaving run the clock and nothing else.
    first->SetState(CButton::STATE_HOVER);
    Rest(*first, 1.0);
    EXPECT_EQ(first->GetDrawingObject()->GetFrame(), 3);
    first->SetState(CButton::STATE_IDLE);
    first->ApplyState(nullptr);
    EXPECT_EQ(ClockOf(*first).GetTime(), 0.0);
    first->Hide();
    first->Kill();
    // NOTOOLTIP is no tooltip and no complaint.
    CTooltipButton* untipped = m_Gui->CreateButtonVariant("untipped", m_Window);
    ASSERT_NE(untipped, nullptr);
    EXPECT_EQ(untipped->GetTooltipBox(), nullptr);
    EXPECT_EQ(ErrorLines().size(), 1u);
}

TEST_F(WindowTooltipButtonTest, AFrameCellIsKeptAndShownByTheSprite)
{
    CTooltipButton* button = m_Gui->CreateButtonVariant("tipped", m_Window);
    ASSERT_NE(button, nullptr);
    button->SetFrameCell(2, 0);
    EXPECT_EQ(button->GetFrameCell(), 2u);
    EXPECT_EQ(button->GetDrawingObject()->GetFrame(), 3);
    EXPECT_EQ(button->GetDrawingObject()->GetFrameCell(), 2u);
    button->SetFrameCell(1, 3);
    EXPECT_EQ(button->GetFrameCell(), (3u << 16) | 1u);
    EXPECT_EQ(button->GetDrawingObject()->GetFrame(), 2);
}
