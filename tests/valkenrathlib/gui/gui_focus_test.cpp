// The keyboard focus and hiding: a hidden window, or a hidden ancestor of
// the focused widget, gives the focus up; a hidden focus owns no keys.

#include "gui/edit_box.h"
#include "gui/fixed_window.h"
#include "gui/icon.h"
#include "widgets_fixture.h"

#include <gtest/gtest.h>

using namespace gui_test;

namespace
{
// An outer window with an edit box and an icon, and a sub-window with an
// icon of its own; a second window beside it.
constexpr const char* FOCUS_TYPES = R"(
windowType = {
    name = "outer"
    position = { x = 100 y = 50 }
    size = { x = 300 y = 200 }
    editBoxType = { name = "line" position = { x = 10 y = 10 } size = { x = 200 y = 24 } font = "test_font" }
    iconType = { name = "mark" spriteType = "GFX_button" position = { x = 10 y = 40 } }
    windowType = {
        name = "inner"
        position = { x = 20 y = 80 }
        size = { x = 100 y = 60 }
        iconType = { name = "innerMark" spriteType = "GFX_button" position = { x = 4 y = 4 } }
    }
}
windowType = {
    name = "beside"
    position = { x = 500 y = 50 }
    size = { x = 100 y = 100 }
    iconType = { name = "besideMark" spriteType = "GFX_button" position = { x = 4 y = 4 } }
}
)";

class GuiFocusTest : public WidgetsTest
{
protected:
    void SetUp() override
    {
        WidgetsTest::SetUp();
        ReadTestFont();
        ReadSprites("spriteType = { name = \"cursor\" texturefile = \"gfx/button.tga\" }\n");
        ReadGui(FOCUS_TYPES);
        m_Outer = m_Gui->CreateWindow("outer");
        m_Beside = m_Gui->CreateWindow("beside");
        ASSERT_NE(m_Outer, nullptr);
        ASSERT_NE(m_Beside, nullptr);
        m_Inner = m_Outer->FindWindow("inner");
        ASSERT_NE(m_Inner, nullptr);
        m_Line = m_Outer->FindEditBox("line");
        ASSERT_NE(m_Line, nullptr);
    }

    void ShowAll()
    {
        m_Outer->Show();
        m_Beside->Show();
    }

    CWindow* m_Outer = nullptr;
    CWindow* m_Beside = nullptr;
    CWindow* m_Inner = nullptr;
    CEditBox* m_Line = nullptr;
};
} // namespace

TEST_F(GuiFocusTest, HidingTheFocusOrAWindowAroundItGivesTheFocusUp)
{
    struct SCase
    {
        const char* m_What;
        CGuiObject* m_Focus;
        CGuiObject* m_Hidden;
        bool m_Kept;
    };
    const SCase cases[] = {
        {"the window's edit box, the window hidden", m_Line, m_Outer, false},
        {"the window's icon, the window hidden", m_Outer->FindIcon("mark"), m_Outer, false},
        {"a sub-window's icon, the outer window hidden", m_Inner->FindIcon("innerMark"), m_Outer, false},
        {"a sub-window's icon, the sub-window hidden", m_Inner->FindIcon("innerMark"), m_Inner, false},
        {"the window itself hidden", m_Outer, m_Outer, false},
        {"the edit box hidden alone", m_Line, m_Line, false},
        {"another window hidden", m_Line, m_Beside, true},
        {"a sub-window hidden beside the focus", m_Outer->FindIcon("mark"), m_Inner, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        ASSERT_NE(c.m_Focus, nullptr);
        ShowAll();
        m_Gui->SetFocus(c.m_Focus);
        ASSERT_TRUE(m_Gui->HasVisibleFocus());
        c.m_Hidden->Hide();
        EXPECT_EQ(m_Gui->GetFocus(), c.m_Kept ? c.m_Focus : nullptr);
        EXPECT_EQ(m_Gui->HasVisibleFocus(), c.m_Kept);
        m_Gui->SetFocus(nullptr);
    }
}

// The edit box hears that it lost the focus: it no longer takes keys and its
// caret goes; shown and focused again it types as before.
TEST_F(GuiFocusTest, AHiddenEditBoxIsToldAndTypesAgainOnceFocused)
{
    ShowAll();
    m_Gui->SetFocus(m_Line);
    std::vector<SInputEvent> typed{KeyEvent('a', CTextBuffer::MESSAGE_CHARACTER)};
    Frame(typed);
    EXPECT_TRUE(typed.empty()) << "the focused box took the key";
    EXPECT_EQ(m_Line->GetText(), "a");

    m_Outer->Hide();
    m_Outer->Show();
    EXPECT_EQ(m_Gui->GetFocus(), nullptr) << "showing the window again gives it no focus";
    EXPECT_FALSE(m_Line->IsCaretShown());
    std::vector<SInputEvent> more{KeyEvent('b', CTextBuffer::MESSAGE_CHARACTER)};
    Frame(more);
    EXPECT_EQ(m_Line->GetText(), "a") << "an unfocused box types nothing";
    EXPECT_EQ(more.size(), 1u);

    m_Gui->SetFocus(m_Line);
    std::vector<SInputEvent> again{KeyEvent('c', CTextBuffer::MESSAGE_CHARACTER)};
    Frame(again);
    EXPECT_EQ(m_Line->GetText(), "ac");
}

// A focus that is not shown (hidden behind the manager's back, as a widget's
// own Hide of a kind that does not tell the manager) holds no keyboard.
TEST_F(GuiFocusTest, AnInvisibleFocusHoldsNoKeyboard)
{
    CTestWidget* widget = AddWidget({"W"}, 20, 20);
    m_Gui->SetFocus(widget);
    EXPECT_TRUE(m_Gui->HasVisibleFocus());
    widget->Hide();
    EXPECT_EQ(m_Gui->GetFocus(), widget);
    EXPECT_FALSE(m_Gui->HasVisibleFocus());
    m_Gui->SetFocus(nullptr);
    EXPECT_FALSE(m_Gui->HasVisibleFocus());
}
