// Three-dimensional GUI objects: the rectangle a window builds for its
// threeDguiType children.

#include "graphics/2d_object.h"
#include "graphics/graphics.h"
#include "gui/3d_gui_object.h"
#include "gui/3d_gui_type.h"
#include "gui/fixed_window.h"
#include "gui/window_type.h"
#include "widgets_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace gui_test;

namespace
{
// The two children have the same position but only "globe" has an orientation, which is what
// decides whether the position counts.
constexpr const char* THREE_D_GUI_WINDOW_TYPES = R"(
windowType = {
    name = "view"
    size = { x = 200 y = 100 }
    threeDguiType = { name = "globe" orientation = "LOWER_LEFT" position = { x = 5 y = 6 } size = { x = 64 y = 32 } }
    threeDguiType = { name = "unplaced" position = { x = 5 y = 6 } size = { x = 10 y = 10 } }
}
)";

class ThreeDGuiObjectsTest : public WidgetsTest
{
protected:
    void SetUp() override
    {
        WidgetsTest::SetUp();
        ReadGui(THREE_D_GUI_WINDOW_TYPES);
        m_Log.clear();
    }

    // Both halves of the record must match: an object registered as listener for some other
    // drawing object does not count.
    bool IsMouseListener(const C3dGuiObject& object) const
    {
        const auto& records = m_Graphics->GetMouseListeners();
        return std::any_of(records.begin(), records.end(), [&object](const CGraphics::SMouseListenerRecord& r) {
            return r.m_Listener == &object && r.m_Object == object.GetDrawingObject();
        });
    }
};
} // namespace

TEST_F(ThreeDGuiObjectsTest, AWindowGetsAShownObjectAtThePlacementTakingTheMouse)
{
    auto* window = dynamic_cast<CFixedWindow*>(m_Gui->CreateWindow("view"));
    ASSERT_NE(window, nullptr);
    const int width = m_Graphics->GetScreenWidth();
    const int height = m_Graphics->GetScreenHeight();
    // The expected place of "globe" comes from the screen size, not from the window's 200 by 100.
    // On a screen of 800 by 600 it would be x = 400 + 5 = 405 and y = 300 - 600 + 6 = -294.
    // "unplaced" has no orientation, so its position of 5, 6 is not applied and it stays at 0, 0.
    const struct
    {
        const char* m_Name;
        int m_X;
        int m_Y;
        int m_HitWidth;
    } cases[] = {
        {"globe", width / 2 + 5, height / 2 - height + 6, 64},
        {"unplaced", 0, 0, 10},
    };
    for (const auto& c : cases)
    {
        // FindThreeDGui is asked by the child's name in the window type; the cast then gives null
        // for a missing child as well as for one of another class, and the assertion catches both.
        auto* object = dynamic_cast<C3dGuiObject*>(window->FindThreeDGui(c.m_Name));
        ASSERT_NE(object, nullptr) << c.m_Name;
        const C2dObject* drawing = object->GetDrawingObject();
        EXPECT_TRUE(object->IsVisible()) << c.m_Name;
        EXPECT_TRUE(drawing->IsVisible()) << c.m_Name;
        EXPECT_EQ(drawing->GetStoredX(), static_cast<float>(c.m_X)) << c.m_Name;
        EXPECT_EQ(drawing->GetStoredY(), static_cast<float>(c.m_Y)) << c.m_Name;
        EXPECT_EQ(drawing->GetHitWidth(), c.m_HitWidth) << c.m_Name;
        EXPECT_EQ(drawing->GetParent(), window->GetDrawObject()) << c.m_Name;
        EXPECT_TRUE(IsMouseListener(*object)) << c.m_Name;
        // Besides being found through its window, the object must be in the manager's own list of
        // elements.
        const auto& live = m_Gui->GetElements();
        EXPECT_NE(std::find(live.begin(), live.end(), object), live.end()) << c.m_Name;
    }
    // A child without an orientation is not reported as an error.
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(ThreeDGuiObjectsTest, HidingAndKillingTakeTheObjectOffTheScreen)
{
    auto* window = dynamic_cast<CFixedWindow*>(m_Gui->CreateWindow("view"));
    ASSERT_NE(window, nullptr);
    auto* object = dynamic_cast<C3dGuiObject*>(window->FindThreeDGui("globe"));
    ASSERT_NE(object, nullptr);
    object->Hide();
    EXPECT_FALSE(object->GetDrawingObject()->IsVisible());
    object->Show();
    EXPECT_TRUE(object->GetDrawingObject()->IsVisible());

    // Destroying the window kills its children too, but the object can still be read until the
    // next Frame.
    window->Destroy();
    EXPECT_TRUE(object->IsKilled());
    Frame();
    const auto& records = m_Graphics->GetMouseListeners();
    // Only the address is compared here, since the object may be gone after the Frame. A record
    // left behind would keep pointing at it.
    EXPECT_TRUE(std::none_of(records.begin(), records.end(), [object](const CGraphics::SMouseListenerRecord& r) {
        return r.m_Listener == object;
    }));
}

TEST_F(ThreeDGuiObjectsTest, WithoutAWindowTheObjectHangsInTheBaseList)
{
    // The type is declared inside "view", so it is looked up as a child of that window type and
    // then used without a window.
    const auto* type = dynamic_cast<const C3dGuiType*>(
        dynamic_cast<const CWindowType*>(m_Gui->FindType("view"))->FindChildType("globe"));
    ASSERT_NE(type, nullptr);
    CGuiObject* made = type->CreateObject(m_Gui.get(), nullptr);
    // The test made the object directly through its type, so it hands it to the manager itself.
    m_Gui->AddElement(made);
    auto* object = dynamic_cast<C3dGuiObject*>(made);
    ASSERT_NE(object, nullptr);
    // With a null window there is no drawing object of a window to hang under, so the parent is
    // the base root. The object is visible without a call to Show.
    EXPECT_EQ(object->GetDrawingObject()->GetParent(), &m_Graphics->GetBaseRoot());
    EXPECT_TRUE(object->IsVisible());
}
