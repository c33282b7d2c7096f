// The GUI object base.

#include "gui/gui.h"
#include "gui/gui_object.h"
#include "input/keyboard.h"
#include "input/window_message.h"

#include <gtest/gtest.h>

namespace
{
// A widget that draws nothing and ignores input, so that the tests see the base's own behaviour.
// Show and Hide only write the visibility flag inherited from the base.
class CBareWidget : public CGuiObject
{
public:
    using CGuiObject::CGuiObject;
    void HandleInput(SInputEvent&, CMouse*) override {}
    void Update(CMouse*) override {}
    void Show() override { m_Visible = true; }
    void Hide() override { m_Visible = false; }
};

// A keyboard on which only control and shift can be down. The flags are read at each call, so a
// test may change them between two checks.
class CHeldKeys : public CNullKeyboard
{
public:
    bool IsKeyStateDown(int key) const override
    {
        return (key == VK_CONTROL && m_Control) || (key == VK_SHIFT && m_Shift);
    }
    bool m_Control = false;
    bool m_Shift = false;
};
} // namespace

// A level of -1 accepts any reported level; otherwise the mouse is over the widget when the
// reported level is not above its own, so 2 accepts 2 but not 3, and -2 accepts -3 but not 0.
// Becoming the object under the mouse is decided apart from that: level 2 hit at 3 still does,
// level -2 never does here.
TEST(GuiObject, CollisionLevelDecidesMouseOverAndTheObjectUnderTheMouse)
{
    CGui gui(nullptr);
    const struct
    {
        int m_Level;
        int m_Reported;
        bool m_Over;
        bool m_UnderMouse;
    } cases[] = {
        {-1, 0, true, true}, {-1, 7, true, true}, {2, 0, true, true}, {2, 2, true, true},
        {2, 3, false, true}, {-2, 0, false, false}, {-2, -3, true, false},
    };
    for (const auto& c : cases)
    {
        CBareWidget widget(nullptr, &gui);
        widget.SetCollisionLevel(c.m_Level);
        gui.SetObjectUnderMouse(nullptr);
        widget.OnMouseHit(c.m_Reported);
        EXPECT_EQ(widget.IsMouseOver(), c.m_Over) << c.m_Level << " at " << c.m_Reported;
        EXPECT_EQ(gui.GetObjectUnderMouse() == &widget, c.m_UnderMouse) << c.m_Level << " at " << c.m_Reported;
    }
    EXPECT_EQ(gui.GetObjectUnderMouse(), nullptr) << "a destroyed widget is no longer under the mouse";
}

TEST(GuiObject, DefaultsOfAWidgetWithoutTypeOrDrawingObject)
{
    CGui gui(nullptr);
    // The count is shared by the whole process, so it is compared with a starting value and not
    // with zero.
    const int live = CGuiObject::GetLiveCount();
    {
        CBareWidget widget(nullptr, &gui);
        EXPECT_EQ(CGuiObject::GetLiveCount(), live + 1);
        EXPECT_EQ(widget.GetLayoutPosition(), SGuiPoint{});
        EXPECT_EQ(widget.GetPosition(), SGuiPoint{});
        EXPECT_EQ(widget.GetTypeName(), "");
        EXPECT_EQ(widget.GetCollisionLevel(), -1);
        EXPECT_FALSE(widget.IsVisible());
        EXPECT_TRUE(widget.GetAuxFlag());
        EXPECT_FALSE(widget.IsTabStop());
        EXPECT_EQ(widget.QueryObject(), -1);
        gui.SetFocus(&widget);
    }
    EXPECT_EQ(CGuiObject::GetLiveCount(), live);
    EXPECT_EQ(gui.GetFocus(), nullptr) << "a destroyed focus is dropped";
    // Packing must keep the sign of a negative coordinate.
    EXPECT_EQ(SGuiPoint::Unpack(SGuiPoint{-3, 7}.Pack()), (SGuiPoint{-3, 7}));
}

// The keys that reach the GUI as commands rather than text.
TEST(GuiObject, KeyFilterTakesCommandKeysWithTheirModifiers)
{
    CHeldKeys keys;
    EXPECT_FALSE(IsCommandKey(VK_A, MESSAGE_KEY_DOWN, keys));
    EXPECT_TRUE(IsCommandKey(VK_LEFT, MESSAGE_KEY_DOWN, keys));
    keys.m_Control = true;
    EXPECT_TRUE(IsCommandKey(VK_LEFT, MESSAGE_KEY_DOWN, keys));
    // Holding control does not turn a letter into a command.
    EXPECT_FALSE(IsCommandKey(VK_A, MESSAGE_KEY_DOWN, keys));
    EXPECT_TRUE(IsCommandKey(VK_TAB, MESSAGE_CHAR, keys));
    EXPECT_FALSE(IsCommandKey(VK_A, MESSAGE_CHAR, keys));
}
