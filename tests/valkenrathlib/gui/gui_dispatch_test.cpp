// The GUI manager's frame: scripted frames of test widgets, and the widgets
// made by type name.

#include "gui/gui_text_box.h"
#include "gui/sprite_button.h"
#include "input/window_message.h"
#include "widgets_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace gui_test;

namespace
{
// Where the test widgets stand (40 x 20 each), and a point on none of them.
constexpr int WIDGET_X = 100;
// Ten pixels more than a widget's width, so neighbours never overlap: the first spans x 100 to 140
// and the next starts at 150.
constexpr int WIDGET_SPACING = 50;
// Three widgets, the most a case uses, end at x = 240 and y = 70, far from this point.
constexpr SMousePoint EMPTY_SPACE{900, 700};

// One scripted frame: the widgets and the state before it, the events fed in, and then the log,
// focus and event count expected after it.
struct SDispatchCase
{
    const char* m_Name;
    // As the cases use them, the flags after a widget's name mean, in order: tab stop, handles
    // keys, keeps the focus, requests the focus, killed, clears the manager.
    std::vector<SWidgetSpec> m_Widgets;
    // Index of the widget focused before the frame, or -1.
    int m_Focus;
    // A type name made modal before the frame, or empty.
    std::string m_Modal;
    // Key codes; 0 stands for a left press on empty space.
    std::vector<int> m_Keys;
    // Exact calls in exact order: "B.key9" is key code 9 (Tab) shown to B, "B+focus" and "B-focus"
    // are the focus gained and lost.
    std::vector<std::string> m_Log;
    std::string m_FocusAfter;
    // Handled events are taken out of the list. A Tab that moves the focus leaves 0, a Tab with
    // nowhere to go leaves 1, and a Clear on the first of two keys leaves both.
    std::size_t m_EventsLeft;
};
} // namespace

TEST_F(WidgetsTest, DispatchesScriptedFrames)
{
    const SWidgetSpec a{"A"};
    // Tab walks the list backwards: from B at 1 to A at 0, and from A round to C at 2. The key is
    // first offered to the focus and then to all widgets from last to first, which is why the
    // focused one logs key9 twice.
    const SWidgetSpec tabA{"A", true};
    const SWidgetSpec tabB{"B", true};
    const SWidgetSpec tabC{"C", true};
    const SDispatchCase cases[] = {
        {"no events: the killed widget goes, the request moves the focus",
         {{"A", false, false, false, false, true}, {"B", false, false, false, true}},
         -1, "", {}, {"B.update", "B+focus"}, "B", 0},
        {"two requests: the later in the list wins",
         {{"A", false, false, false, true}, {"B", false, false, false, true}},
         -1, "", {}, {"A.update", "B.update", "B+focus"}, "B", 0},
        {"keeps-focus holds against a request",
         {{"A", false, false, true}, {"B", false, false, false, true}},
         0, "", {}, {"A.update", "B.update"}, "A", 0},
        {"Tab from B gives A", {tabA, tabB, tabC}, 1, "", {VK_TAB},
         {"B.key9", "C.key9", "B.key9", "A.key9", "B-focus", "A+focus", "A.update", "B.update", "C.update"}, "A", 0},
        {"Tab from A gives C", {tabA, tabB, tabC}, 0, "", {VK_TAB},
         {"A.key9", "C.key9", "B.key9", "A.key9", "A-focus", "C+focus", "A.update", "B.update", "C.update"}, "C", 0},
        {"Tab with only the focused stop changes nothing", {tabA, {"B"}}, 0, "", {VK_TAB},
         {"A.key9", "B.key9", "A.key9", "A.update", "B.update"}, "A", 1},
        {"a key the focus handles reaches nobody else",
         {{"A", false, true}, {"B", false, true}}, 0, "", {65}, {"A.key65", "A.update", "B.update"}, "A", 0},
        {"unfocused: the front-most takes the key", {{"A", false, true}, {"B", false, true}}, -1, "", {65},
         {"B.key65", "A.update", "B.update"}, "", 0},
        {"a press on empty space drops the focus", {a}, 0, "", {0}, {"A-focus", "A.update"}, "", 1},
        {"modal mode with an unknown name changes nothing", {{"A", false, true}}, -1, "nosuchtype", {65},
         {"A.key65", "A.update"}, "", 0},
        {"Clear ends the frame", {{"A", false, true}, {"B", false, false, false, false, false, true}}, -1, "",
         {65, 66}, {"B.key65"}, "", 2},
    };
    for (const SDispatchCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        m_Mouse.m_Position = EMPTY_SPACE;
        m_Mouse.m_Left = false;
        // Runs with no widgets and the button up, so a press in the case before is over when this
        // one begins.
        Frame();
        // The frame destroys killed widgets, so these pointers may be used only before it, as the
        // focus setup below does.
        std::vector<CTestWidget*> widgets;
        for (std::size_t i = 0; i < c.m_Widgets.size(); ++i)
        {
            widgets.push_back(AddWidget(c.m_Widgets[i], WIDGET_X + static_cast<int>(i) * WIDGET_SPACING, 50));
            if (c.m_Widgets[i].m_Killed)
                widgets.back()->Kill();
        }
        if (c.m_Focus >= 0)
            m_Gui->SetFocus(widgets[static_cast<std::size_t>(c.m_Focus)]);
        if (!c.m_Modal.empty())
            m_Gui->MakeModal(c.m_Modal);
        std::vector<SInputEvent> events;
        for (int key : c.m_Keys)
            events.push_back(key != 0 ? KeyEvent(key) : MakeMouseEvent(&m_Mouse, INPUT_ACTION_PRESSED, INPUT_BUTTON_LEFT));
        // The mouse state has to agree with the events: the button is down exactly when the script
        // holds a press.
        m_Mouse.m_Left = std::find(c.m_Keys.begin(), c.m_Keys.end(), 0) != c.m_Keys.end();
        // Cleared after the setup, so that only calls made by the scripted frame are compared.
        m_WidgetLog.clear();
        Frame(events);
        EXPECT_EQ(m_WidgetLog, c.m_Log);
        EXPECT_EQ(m_Gui->GetFocus() ? m_Gui->GetFocus()->GetName() : "", c.m_FocusAfter);
        EXPECT_EQ(events.size(), c.m_EventsLeft);
        // Leaves an empty manager for the next case. After the last case, whose widget already
        // cleared it in mid-frame, this is a second Clear on an empty manager.
        m_Gui->Clear();
        Frame();
    }
}

TEST_F(WidgetsTest, KilledWidgetsGoAtTheNextDispatchInOrder)
{
    // The count covers every live GUI object, so the test compares with the number it started
    // from.
    const int before = CGuiObject::GetLiveCount();
    CTestWidget* a = AddWidget({"A"}, 100, 50);
    AddWidget({"B"}, 150, 50);
    CTestWidget* c = AddWidget({"C"}, 200, 50);
    AddWidget({"D"}, 250, 50);
    m_Gui->SetFocus(c);
    a->Kill();
    c->Kill();
    // Kill only marks: all four widgets still exist until the next dispatch removes the two marked
    // ones.
    EXPECT_EQ(CGuiObject::GetLiveCount(), before + 4);
    Frame();
    EXPECT_EQ(CGuiObject::GetLiveCount(), before + 2);
    // The survivors keep their order, which also decides who is updated first and who is offered a
    // key first.
    ASSERT_EQ(m_Gui->GetElements().size(), 2u);
    EXPECT_EQ(m_Gui->GetElements()[0]->GetName(), "B");
    EXPECT_EQ(m_Gui->GetElements()[1]->GetName(), "D");
    // C was the focus when it was destroyed; a pointer left here would dangle.
    EXPECT_EQ(m_Gui->GetFocus(), nullptr);
    EXPECT_EQ(std::count(m_WidgetLog.begin(), m_WidgetLog.end(), "C-focus"), 0) << "a killed focus is not told";
}

// The mouse pass makes the top-most widget under the mouse the object under
// it; destroyed while it is that object or the focus, nothing names it.
TEST_F(WidgetsTest, MouseEventsReachTheWidgetUnderTheMouse)
{
    Frame();
    CTestWidget* back = AddWidget({"back"}, 100, 50);
    AddWidget({"front"}, 108, 54);
    // Back covers 100 to 140 by 50 to 70 and front 108 to 148 by 54 to 74, so this point lies on
    // both.
    m_Mouse.m_Position = {110, 60};
    Frame();
    std::vector<SInputEvent> events{MakeMouseEvent(&m_Mouse, INPUT_ACTION_PRESSED, INPUT_BUTTON_LEFT)};
    m_WidgetLog.clear();
    Frame(events);
    // Mouse events go from the top-most widget down, and front leaves the press unhandled, so back
    // sees it too; updates run the other way, in creation order.
    EXPECT_EQ(m_WidgetLog, (std::vector<std::string>{"front.mouse", "back.mouse", "back.update", "front.update"}));
    EXPECT_TRUE(back->WasMouseOver());
    ASSERT_NE(m_Gui->GetObjectUnderMouse(), nullptr);

    CGuiObject* under = m_Gui->GetObjectUnderMouse();
    m_Gui->SetFocus(under);
    m_Gui->Clear();
    EXPECT_EQ(m_Gui->GetObjectUnderMouse(), nullptr);
    EXPECT_EQ(m_Gui->GetFocus(), nullptr);
    // A frame after the destruction, where a stale focus or mouse-over pointer would be followed.
    Frame();
}

TEST_F(WidgetsTest, CreationByTypeNameLogsAMissingNameOnce)
{
    ReadGui("guiButtonType = { name = \"plain\" spriteType = \"GFX_button\" position = { x = 30 y = 40 } }\n"
            "textBoxType = { name = \"label\" font = \"test_font\" maxWidth = 100 maxHeight = 20 }\n");
    m_Log.clear();
    EXPECT_EQ(m_Gui->CreateButton("nosuchbutton"), nullptr);
    EXPECT_EQ(m_Gui->CreateButton("NOSUCHBUTTON"), nullptr);
    EXPECT_EQ(m_Gui->CreateButton("label"), nullptr) << "a text box type is no button type";
    // Three failed calls but two lines: the spellings of "nosuchbutton" differ only in case and
    // count as one name, and "label" adds the other.
    EXPECT_EQ(ErrorLines().size(), 2u);
    EXPECT_EQ(m_Gui->CreateTextBox("nosuchbox"), nullptr) << "no defaultTextBox either";
    EXPECT_EQ(m_Gui->CreateWindow("anything"), nullptr);

    CSpriteButton* button = m_Gui->CreateButton("PLAIN");
    ASSERT_NE(button, nullptr);
    // The lookup ignores case, but the button carries the name as written in its type.
    EXPECT_EQ(button->GetName(), "plain");
    EXPECT_EQ(button->GetLayoutPosition(), (SGuiPoint{30, 40}));
    EXPECT_EQ(button->GetTooltipBox(), nullptr);
    EXPECT_EQ(m_Gui->GetElements().back(), button);
}

TEST_F(WidgetsTest, AMissingTextBoxFallsBackToTheDefaultOneThatSaysSo)
{
    ReadGui("textBoxType = { name = \"defaultTextBox\" font = \"test_font\" maxWidth = 300 maxHeight = 20 }\n");
    CGuiTextBox* box = m_Gui->CreateTextBox("missingBox");
    ASSERT_NE(box, nullptr);
    // The missing name follows the message without a space, and the comparison is exact.
    EXPECT_EQ(box->GetShownText(), "ERROR: The textbox didn't existmissingBox");
    EXPECT_EQ(box->GetTypeName(), "defaultTextBox");
    EXPECT_EQ(m_Gui->GetElements().back(), box);
}

TEST_F(WidgetsTest, MaxValueStartsBelowEveryWidget)
{
    EXPECT_EQ(m_Gui->GetMaxValue(), -1.0f);
    AddWidget({"A"}, 100, 50)->SetValue(-3.0f);
    // The result starts at -1 and is only ever raised, so -3 leaves it alone and 2.5 replaces it.
    // A manager whose values all lie below -1 looks the same as an empty one.
    EXPECT_EQ(m_Gui->GetMaxValue(), -1.0f);
    AddWidget({"B"}, 150, 50)->SetValue(2.5f);
    EXPECT_EQ(m_Gui->GetMaxValue(), 2.5f);
}
