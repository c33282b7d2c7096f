// Windows built by the GUI manager from window types: children of every kind
// that has a widget, look-ups, placement by orientation, moving by the
// background, modal swallowing, destruction at the next dispatch.

#include "graphics/2d_object.h"
#include "gui/check_box.h"
#include "gui/fixed_window.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/labelled_button.h"
#include "gui/sprite_button.h"
#include "gui/window_type.h"
#include "widgets_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace gui_test;

namespace
{
// A window of 200 x 150 at (100, 50) on a panel background of its size,
// with a button, an icon, a check box, a label and a sub-window.
constexpr const char* WINDOW_TYPES = R"(
windowType = {
    name = "win"
    position = { x = 100 y = 50 }
    size = { x = 200 y = 150 }
    background = "bg"
    moveable = 1
    guiButtonType = { name = "bg" spriteType = "GFX_panel" }
    guiButtonType = { name = "OkButton" spriteType = "GFX_button" position = { x = 10 y = 20 } }
    guiButtonType = { name = "labelled" spriteType = "GFX_button" buttonFont = "test_font" buttonText = "Go" position = { x = 120 y = 20 } }
    iconType = { name = "picture" spriteType = "GFX_button" position = { x = 40 y = 20 } frame = 2 }
    checkboxType = { name = "tick" spriteType = "GFX_button" position = { x = 60 y = 20 } }
    instantTextBoxType = { name = "label" font = "test_font" text = "Hello" position = { x = 10 y = 60 } maxWidth = 100 maxHeight = 20 }
    windowType = {
        name = "inner"
        position = { x = 20 y = 80 }
        size = { x = 50 y = 40 }
        iconType = { name = "innerIcon" spriteType = "GFX_button" position = { x = 4 y = 4 } }
    }
}
windowType = {
    name = "bare"
    position = { x = 10 y = 10 }
    size = { x = 30 y = 30 }
    iconType = { name = "far" spriteType = "GFX_button" position = { x = 500 y = 500 } }
}
)";

// Fixture for windows built from WINDOW_TYPES. Make builds and shows one; IsLive and LinesWith
// then look at the manager's element list and at the log. A destroyed window is deleted only at a
// dispatch, so a test calls Frame() after Destroy() before it expects an element to be gone.
class WindowsTest : public WidgetsTest
{
protected:
    void SetUp() override
    {
        WidgetsTest::SetUp();
        ReadTestFont();
        // The texture is written before the sprite type that names it is read, so the file is
        // there whenever it is loaded. Its 48 x 48 pixels match the size given in the type.
        WriteBase("gfx/panel.tga", graphics_test::SolidTga(48, 48, 0xFF406080u));
        ReadSprites("corneredTileSpriteType = { name = \"GFX_panel\" textureFile = \"gfx/panel.tga\" "
                    "size = { x = 48 y = 48 } borderSize = { x = 8 y = 8 } }\n");
        ReadGui(WINDOW_TYPES);
        // Whatever was logged while reading the types is dropped, so the counts from LinesWith
        // cover only what a test itself causes.
        m_Log.clear();
    }

    // Builds the named window and shows it. A failure is reported with EXPECT, because a fatal
    // gtest assertion cannot be used in a function that returns a value; null then reaches the
    // caller, which has to check it before going on.
    CFixedWindow* Make(const char* name)
    {
        auto* window = dynamic_cast<CFixedWindow*>(m_Gui->CreateWindow(name));
        EXPECT_NE(window, nullptr) << name;
        if (window != nullptr)
            window->Show();
        return window;
    }

    // Looks for the address in the manager's list and never follows the pointer, so it may be
    // asked about an element that has already been deleted.
    bool IsLive(const CGuiObject* element) const
    {
        const auto& live = m_Gui->GetElements();
        return std::find(live.begin(), live.end(), element) != live.end();
    }

    // Counts log lines of every kind that contain the text, not only errors. A line holding the
    // text twice counts once, and a short text also matches the longer messages that contain it.
    int LinesWith(const std::string& part) const
    {
        return static_cast<int>(std::count_if(m_Log.begin(), m_Log.end(), [&part](const SLoggedLine& line) {
            return line.m_Text.find(part) != std::string::npos;
        }));
    }
};
} // namespace

TEST_F(WindowsTest, ChildrenAreBuiltFoundAndOwnedByTheManager)
{
    CFixedWindow* window = Make("win");
    ASSERT_NE(window, nullptr);
    // Buttons are found without regard to case; each kind only among its own.
    auto* ok = dynamic_cast<CLabelledButton*>(window->FindButton("okbutton"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(window->FindButton("OKBUTTON"), ok);
    EXPECT_EQ(window->FindElement("OkButton"), ok);
    // The name exists, but as a check box: a look-up for one kind does not return a child of
    // another.
    EXPECT_EQ(window->FindButton("tick"), nullptr);
    EXPECT_NE(window->FindCheckBox("tick"), nullptr);
    EXPECT_NE(window->FindIcon("picture"), nullptr);
    EXPECT_NE(window->FindInstantTextBox("label"), nullptr);
    CWindow* inner = window->FindWindow("inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_NE(inner->FindIcon("innerIcon"), nullptr);
    EXPECT_EQ(window->FindWindow("nowhere"), nullptr);
    // The text is matched letter for letter, spelling included. A count of one also shows that the
    // failed look-up is logged once, not once per child searched.
    EXPECT_EQ(LinesWith("Warning: Atempt to access nonexistant subwindow nowhere in window 2 win"), 1);
    // Every child, the background and the sub-window are live widgets; the
    // reading order puts them under the window's drawing object.
    for (CGuiObject* child : {static_cast<CGuiObject*>(ok), static_cast<CGuiObject*>(window->FindCheckBox("tick")),
                              static_cast<CGuiObject*>(inner), static_cast<CGuiObject*>(window->GetBackground())})
        EXPECT_TRUE(IsLive(child));
    // Six are the two buttons, the icon, the check box, the label and the sub-window. The
    // background is declared among the children too but is not in this list, and the icon inside
    // the sub-window belongs to that window.
    EXPECT_EQ(window->GetChildList().size(), 6u);
    EXPECT_EQ(ok->GetDrawingObject()->GetParent(), window->GetDrawObject());
    EXPECT_EQ(window->GetBackground()->GetSprite()->GetParent(), window->GetDrawObject());
    // The background takes the window's size; no child lies outside it.
    EXPECT_EQ(window->GetSize(), (SGuiPoint{200, 150}));
    EXPECT_EQ(LinesWith("Illegal object boundaries"), 0);
    EXPECT_TRUE(ErrorLines().empty());
}

// Checks positions on the screen, which are the sum of the places along the chain of parents. The
// window stands at (100, 50), so a child at (10, 20) is expected at (110, 70).
TEST_F(WindowsTest, ChildrenDrawWhereTheWindowStands)
{
    CFixedWindow* window = Make("win");
    ASSERT_NE(window, nullptr);
    // A labelled sprite learns its size when first drawn and is placed again
    // in the next update; the frame after draws it there.
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    auto* ok = dynamic_cast<CLabelledButton*>(window->FindButton("OkButton"));
    EXPECT_EQ(ok->GetPosition(), (SGuiPoint{110, 70}));
    auto* labelled = dynamic_cast<CLabelledButton*>(window->FindButton("labelled"));
    EXPECT_EQ(labelled->GetLabelText(), "Go");
    EXPECT_EQ(labelled->GetPosition(), (SGuiPoint{220, 70}));
    // Two levels add up: 100 + 20 + 4 = 124 across and 50 + 80 + 4 = 134 down.
    EXPECT_EQ(window->FindWindow("inner")->FindIcon("innerIcon")->GetPosition(), (SGuiPoint{124, 134}));
    EXPECT_EQ(window->FindInstantTextBox("label")->GetPosition(), (SGuiPoint{110, 110}));
    // The icon type's frame 2.
    EXPECT_EQ(window->FindIcon("picture")->GetDrawingObject()->GetFrame(), 2);
}

// The type is a pattern, not shared state: ticking a box in one window or destroying that window
// must leave the other as it was.
TEST_F(WindowsTest, OneTypeBuiltTwiceGivesTwoIndependentWindows)
{
    CFixedWindow* first = Make("win");
    CFixedWindow* second = Make("win");
    ASSERT_TRUE(first != nullptr && second != nullptr);
    EXPECT_NE(first->FindButton("OkButton"), second->FindButton("OkButton"));
    EXPECT_NE(first->FindWindow("inner"), second->FindWindow("inner"));
    first->FindCheckBox("tick")->Check();
    EXPECT_FALSE(second->FindCheckBox("tick")->IsChecked());
    // The address is taken before the window goes and is only compared afterwards; after the frame
    // below it must not be dereferenced.
    const CGuiObject* firstOk = first->FindButton("OkButton");
    first->Destroy();
    Frame();
    EXPECT_FALSE(IsLive(firstOk));
    EXPECT_TRUE(IsLive(second));
    EXPECT_TRUE(IsLive(second->FindButton("OkButton")));
}

TEST_F(WindowsTest, ADestroyedWindowAnswersUntilTheNextDispatchDeletesIt)
{
    // Taken before the window is built, so the test measures a difference and does not depend on
    // how many elements the fixture already holds.
    const int before = CGuiObject::GetLiveCount();
    CFixedWindow* window = Make("win");
    ASSERT_NE(window, nullptr);
    const int built = CGuiObject::GetLiveCount() - before;
    // The window, its background, five children, the sub-window and its icon.
    EXPECT_EQ(built, 9);
    // Destroying only marks the window and everything below it, down to the icon in the
    // sub-window. The pointers stay usable until Frame() dispatches, which is why the look-ups
    // still answer here.
    window->Destroy();
    EXPECT_TRUE(window->IsKilled());
    EXPECT_NE(window->FindButton("OkButton"), nullptr);
    EXPECT_TRUE(window->FindButton("OkButton")->IsKilled());
    EXPECT_TRUE(window->FindWindow("inner")->FindIcon("innerIcon")->IsKilled());
    Frame();
    EXPECT_EQ(CGuiObject::GetLiveCount(), before);
}

// Each case presses on the background, moves with the button held for one frame, then releases.
// The window should move by the same distance as the mouse: from (150, 60) to (170, 90) is 20 and
// 30, which takes it from (100, 50) to (120, 80).
TEST_F(WindowsTest, TheBackgroundDragsAMoveableWindowAndKeepsItOnTheScreen)
{
    struct SCase
    {
        int m_Moveable;
        // The press at (150, 60) is (50, 10) within the window. The children start at y = 20, so
        // the point meets the background and no child.
        SMousePoint m_Press;
        SMousePoint m_Release;
        SGuiPoint m_Expected;
    };
    // The last two cases would leave the screen without the limit: the third would end at (-40,
    // -5) and the fourth at (970, 750). The expected corner is 0 on one side and the screen size
    // less the window size on the other, 824 and 618.
    const SCase cases[] = {
        {1, {150, 60}, {170, 90}, {120, 80}},
        {0, {150, 60}, {170, 90}, {100, 50}},
        // Held on the screen at the top left and at the bottom right.
        {1, {150, 60}, {10, 5}, {0, 0}},
        {1, {150, 60}, {1020, 760}, {1024 - 200, 768 - 150}},
    };
    for (const SCase& c : cases)
    {
        CFixedWindow* window = Make("win");
        ASSERT_NE(window, nullptr);
        // Overrides the type's moveable = 1, so one window type serves both the moving and the
        // fixed case.
        window->SetMoveable(c.m_Moveable != 0);
        // The window learns of the mouse in its frame's update (the
        // manager's first dispatch runs none).
        Frame();
        Frame();
        m_Mouse.m_Position = c.m_Press;
        m_Mouse.m_Left = true;
        std::vector<SInputEvent> press{MakeMouseEvent(&m_Mouse, INPUT_ACTION_PRESSED, INPUT_BUTTON_LEFT)};
        Frame(press);
        m_Mouse.m_Position = c.m_Release;
        // This frame runs with the button still down and the mouse at its new place; the release
        // follows in a frame of its own.
        Frame();
        m_Mouse.m_Left = false;
        std::vector<SInputEvent> release{MakeMouseEvent(&m_Mouse, INPUT_ACTION_RELEASED, INPUT_BUTTON_LEFT)};
        Frame(release);
        EXPECT_EQ(window->GetLayoutPosition(), c.m_Expected) << c.m_Moveable << " to " << c.m_Release.m_X;
        // The window is removed before the next pass, which builds another at the same place;
        // otherwise the old one would still stand there when the next press comes.
        window->Destroy();
        Frame();
    }
}

// The child "far" lies at (500, 500) in a window of 30 x 30, yet nothing is logged, since there is
// no background to measure it against. The press at (15, 15) is inside the window, which spans 10
// to 40 both ways, and still does not drag it.
TEST_F(WindowsTest, AWindowWithoutBackgroundChecksNoBoundsAndDoesNotMove)
{
    CFixedWindow* window = Make("bare");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetBackground(), nullptr);
    EXPECT_EQ(LinesWith("Illegal object boundaries"), 0);
    m_Mouse.m_Position = {15, 15};
    m_Mouse.m_Left = true;
    std::vector<SInputEvent> press{MakeMouseEvent(&m_Mouse, INPUT_ACTION_PRESSED, INPUT_BUTTON_LEFT)};
    Frame(press);
    m_Mouse.m_Position = {60, 60};
    m_Mouse.m_Left = false;
    Frame();
    EXPECT_EQ(window->GetLayoutPosition(), (SGuiPoint{10, 10}));
}

TEST_F(WindowsTest, AChildOutsideTheBackgroundIsLoggedAndKept)
{
    ReadGui(R"(windowType = {
        name = "small"
        size = { x = 100 y = 100 }
        background = "smallBg"
        guiButtonType = { name = "smallBg" spriteType = "GFX_button" }
        iconType = { name = "edge" spriteType = "GFX_button" position = { x = 100 y = 100 } }
        iconType = { name = "out" spriteType = "GFX_button" position = { x = 101 y = 3 } }
    })");
    // Clears what reading the type may have logged, so the counts below belong to building the
    // window.
    m_Log.clear();
    CFixedWindow* window = Make("small");
    ASSERT_NE(window, nullptr);
    // The background takes the window's size: a child exactly at its edge is inside.
    EXPECT_EQ(LinesWith(" Illegal object boundaries with x: 101 and y: 3 in a window with size x: 100 and y: 100"), 1);
    // Counting the bare phrase as well shows that "edge" at (100, 100) logged nothing. The
    // position alone decides: its sprite reaches past the edge and the child is still accepted.
    EXPECT_EQ(LinesWith("Illegal object boundaries"), 1);
    EXPECT_NE(window->FindIcon("out"), nullptr);
}

// Both children are called "twice", and the table holds one type per name. The icon entry then
// finds a button type and is skipped, while the button entry finds its own and is built, so one
// line is logged and not two.
TEST_F(WindowsTest, AChildWithoutATypeOfItsKindIsSkippedWithOneLine)
{
    // The later button of the name replaces the icon type in the child table.
    ReadGui(R"(windowType = {
        name = "clash"
        size = { x = 100 y = 100 }
        iconType = { name = "twice" spriteType = "GFX_button" }
        guiButtonType = { name = "twice" spriteType = "GFX_button" }
    })");
    m_Log.clear();
    CFixedWindow* window = Make("clash");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->FindIcon("twice"), nullptr);
    EXPECT_NE(window->FindButton("twice"), nullptr);
    EXPECT_EQ(LinesWith("Child twice of window clash has no type of its kind; skipped"), 1);
    // A graph entry without its type builds nothing.
    EXPECT_EQ(window->AddGraphEntry(0, "line"), nullptr);
    EXPECT_EQ(LinesWith("Window clash has no graph_entry type; no entry line"), 1);
}

// Events go straight to HandleInput, and m_Handled tells whether the window took them. Three
// states are compared: not modal lets a key through, modal and visible takes a key and a mouse
// press alike, modal but hidden lets the key through again.
TEST_F(WindowsTest, AModalVisibleWindowSwallowsEveryEvent)
{
    CFixedWindow* window = Make("bare");
    ASSERT_NE(window, nullptr);
    SInputEvent key = KeyEvent(65);
    window->HandleInput(key, &m_Mouse);
    EXPECT_FALSE(key.m_Handled);
    window->SetModal(true);
    // The loop variable is a copy, because the elements of a braced list are const and HandleInput
    // has to mark the event.
    for (SInputEvent event : {KeyEvent(65), MakeMouseEvent(&m_Mouse, INPUT_ACTION_PRESSED, INPUT_BUTTON_RIGHT)})
    {
        window->HandleInput(event, &m_Mouse);
        EXPECT_TRUE(event.m_Handled);
    }
    window->Hide();
    SInputEvent hidden = KeyEvent(65);
    window->HandleInput(hidden, &m_Mouse);
    EXPECT_FALSE(hidden.m_Handled);
}

TEST_F(WindowsTest, OrientationMovesTheWindowAgainstItsArea)
{
    // The type's (10, 10) is added to an anchor on the 1024 x 768 screen: right is 1024 + 10,
    // bottom 768 + 10, centre 512 + 10 and 384 + 10. The window's own size plays no part, and a
    // place beyond the screen is not pulled back.
    const SGuiPoint expected[] = {{10, 10}, {1034, 10}, {10, 778}, {1034, 778}, {522, 394}, {522, 10}, {522, 778}};
    for (int code = 0; code <= 6; ++code)
    {
        // The order must match that of the expected points above, since one index picks from both.
        const char* names[] = {"UPPER_LEFT", "UPPER_RIGHT", "LOWER_LEFT", "LOWER_RIGHT", "CENTER", "CENTER_UP",
                               "CENTER_DOWN"};
        const std::string name = std::string("oriented") + std::to_string(code);
        ReadGui("windowType = { name = \"" + name + "\" position = { x = 10 y = 10 } size = { x = 20 y = 20 } "
                "orientation = \"" + names[code] + "\" }\n");
        CFixedWindow* window = Make(name.c_str());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetLayoutPosition(), expected[code]) << names[code];
    }
}

TEST_F(WindowsTest, ShowAndHideTakeEveryChildAlong)
{
    CFixedWindow* window = Make("win");
    ASSERT_NE(window, nullptr);
    int hidden = 0;
    struct CHiddenCounter : CWindowObserver
    {
        explicit CHiddenCounter(int& count) : m_Count(count) {}
        void OnWindowHidden() override { ++m_Count; }
        int& m_Count;
    } counter(hidden);
    // Only the outer window is observed, so the sub-window being hidden along with it does not
    // raise the count.
    window->AddObserver(&counter);
    window->Hide();
    EXPECT_EQ(hidden, 1);
    for (CGuiObject* child : window->GetChildList())
        EXPECT_FALSE(child->IsVisible());
    EXPECT_FALSE(window->GetBackground()->IsVisible());
    EXPECT_FALSE(window->FindWindow("inner")->FindIcon("innerIcon")->IsVisible());
    window->Show();
    for (CGuiObject* child : window->GetChildList())
        EXPECT_TRUE(child->IsVisible());
    // The counter is a local of this test and the window outlives it, so it has to be taken off
    // the window before it goes out of scope.
    window->RemoveObserver(&counter);
}

// A new screen size: a window placed against the screen keeps its distance
// from the edges its orientation names, a sub-window its place in its
// window, and the children are drawn and hit where their window stands now.
TEST_F(WindowsTest, ANewScreenSizePlacesTheScreensWindowsAgain)
{
    // Negative positions count back from the lower right corner. On 1024 x 768 the window stands
    // at (964, 728), on 800 x 600 at (740, 560); its button adds (4, 4) in both.
    ReadGui("windowType = { name = \"corner\" position = { x = -60 y = -40 } size = { x = 50 y = 30 } "
            "orientation = \"LOWER_RIGHT\" "
            "guiButtonType = { name = \"CornerButton\" spriteType = \"GFX_button\" position = { x = 4 y = 4 } } }\n"
            "iconType = { name = \"CornerIcon\" spriteType = \"GFX_button\" position = { x = -20 y = -20 } "
            "orientation = \"LOWER_RIGHT\" }\n");
    CFixedWindow* window = Make("win");
    CFixedWindow* corner = Make("corner");
    ASSERT_TRUE(window != nullptr && corner != nullptr);
    const CGuiObject* ok = window->FindButton("OkButton");
    const CGuiObject* cornerButton = corner->FindButton("CornerButton");
    CIcon* icon = m_Gui->CreateIcon("CornerIcon", 0);
    ASSERT_TRUE(ok != nullptr && cornerButton != nullptr && icon != nullptr);
    icon->Show();
    // Whether the mouse pass hits the element 8 pixels into it from the corner.
    const auto hitAt = [this](const CGuiObject* element, SGuiPoint at) {
        m_Graphics->ProcessMouse(static_cast<float>(at.m_X + 8), static_cast<float>(at.m_Y + 8));
        const std::vector<CMouseListener*>& hits = m_Graphics->GetHitList();
        return std::find(hits.begin(), hits.end(), element) != hits.end();
    };
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    // The starting places are asserted first; otherwise the expectations after the change could
    // not show that anything moved.
    ASSERT_EQ(corner->GetLayoutPosition(), (SGuiPoint{SCREEN_WIDTH - 60, SCREEN_HEIGHT - 40}));
    ASSERT_EQ(cornerButton->GetPosition(), (SGuiPoint{SCREEN_WIDTH - 56, SCREEN_HEIGHT - 36}));
    ASSERT_EQ(icon->GetPosition(), (SGuiPoint{SCREEN_WIDTH - 20, SCREEN_HEIGHT - 20}));

    // The graphics and the GUI are told of the new size separately. The first resizes the device,
    // the second places the windows again.
    ASSERT_TRUE(m_Graphics->ChangeScreenSize(800, 600));
    m_Gui->ChangeScreenSize(800, 600);
    EXPECT_EQ(m_Graphics->GetPresentParameters().m_BackBufferWidth, 800) << "the device is reset to the size";
    EXPECT_EQ(m_Graphics->GetPresentParameters().m_BackBufferHeight, 600);
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    // This window names no orientation and is placed from the upper left corner, so the smaller
    // screen leaves it and its children where they were.
    EXPECT_EQ(window->GetLayoutPosition(), (SGuiPoint{100, 50}));
    EXPECT_EQ(ok->GetPosition(), (SGuiPoint{110, 70}));
    EXPECT_EQ(window->FindWindow("inner")->FindIcon("innerIcon")->GetPosition(), (SGuiPoint{124, 134}));
    EXPECT_EQ(corner->GetLayoutPosition(), (SGuiPoint{740, 560}));
    EXPECT_EQ(cornerButton->GetPosition(), (SGuiPoint{744, 564}));
    EXPECT_EQ(icon->GetPosition(), (SGuiPoint{780, 580})) << "an icon placed against the screen";
    EXPECT_TRUE(hitAt(ok, {110, 70}));
    EXPECT_TRUE(hitAt(cornerButton, {744, 564}));

    // The same size again, or none, changes nothing.
    EXPECT_FALSE(m_Graphics->ChangeScreenSize(800, 600));
    EXPECT_FALSE(m_Graphics->ChangeScreenSize(0, 600));
    EXPECT_EQ(m_Graphics->GetScreenWidth(), 800);
}
