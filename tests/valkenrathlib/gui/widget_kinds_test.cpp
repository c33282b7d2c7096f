// Icons, check boxes, radio button groups and instant text boxes.

#include "graphics/2d_object.h"
#include "gui/check_box.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/radio_button_group.h"
#include "sound_clock_fixture.h"
#include "widgets_fixture.h"

#include <gtest/gtest.h>

using namespace gui_test;

namespace
{
// Drives icons, check boxes, radio groups and instant text boxes through whole frames and compares
// the frames, events, sounds and text that come out with expected values. The types below are read
// into the GUI manager before each test, and the tests create widgets from them by name. Input
// goes in as a mouse position plus a list of events; a frame first finds what lies under the mouse
// and then dispatches the list. Observers on the test's stack record what a widget reports, so
// they are removed before the test body ends.
constexpr const char* KIND_TYPES = R"(
textBoxType = { name = "tipBox" font = "test_font" maxWidth = 200 maxHeight = 40 }
iconType = { name = "flag" spriteType = "GFX_button" position = { x = 10 y = 20 } }
iconType = { name = "flagTwo" spriteType = "GFX_button" frame = 2 }
guiButtonType = {
    name = "box"
    spriteType = "GFX_button"
    position = { x = 30 y = 40 }
    tooltip = "tipBox"
    tooltipText = "TIP"
    delayedTooltipText = "TIP_LATER"
    shortcut = "SPACE"
    clicksound = "box_checked"
    upsound = "box_unchecked"
}
radioButtonGroupType = {
    name = "choices"
    radioButton = "first"
    radioButton = "second"
    radioButton = "third"
    guiButtonType = { name = "first" spriteType = "GFX_button" position = { x = 0 y = 0 } }
    guiButtonType = { name = "second" spriteType = "GFX_button" position = { x = 0 y = 20 } }
    guiButtonType = { name = "third" spriteType = "GFX_button" position = { x = 0 y = 40 } }
}
radioButtonGroupType = { name = "empty" }
instantTextBoxType = { name = "left" font = "test_font" text = "1" position = { x = 50 y = 60 } maxWidth = 120 maxHeight = 20 format = left }
instantTextBoxType = { name = "right" font = "test_font" text = "1" position = { x = 50 y = 60 } maxWidth = 120 maxHeight = 20 format = right }
)";

// Writes every check-box event it is told, in order.
class CEventLog : public CCheckBoxObserver
{
public:
    // None of the expected lists contains "event". The lists are compared whole, so a box that
    // called this one in those cases would fail them.
    void OnCheckBoxEvent() override { m_Events.push_back("event"); }
    void OnCheck() override { m_Events.push_back("check"); }
    void OnUncheck() override { m_Events.push_back("uncheck"); }
    void OnChecked(CCheckBox*) override { m_Events.push_back("checked"); }
    void OnRightClicked(CCheckBox*) override { m_Events.push_back("right"); }
    void OnChanged(CCheckBox*) override { m_Events.push_back("changed"); }
    std::vector<std::string> m_Events;
};

// Counts notifications only; which member is selected is asked of the group itself.
class CSelectionCount : public CRadioButtonGroupObserver
{
public:
    void OnSelectionChanged() override { ++m_Count; }
    int m_Count = 0;
};

class WidgetKindsTest : public WidgetsTest
{
protected:
    // The base set-up comes first because it makes the manager that ReadGui fills. The font and
    // both sounds named in the types are defined before the types are read, and the log is emptied
    // last so that lines from set-up do not stay in it.
    void SetUp() override
    {
        WidgetsTest::SetUp();
        ReadTestFont();
        m_Checked = DefineSound("box_checked");
        m_Unchecked = DefineSound("box_unchecked");
        ReadGui(KIND_TYPES);
        m_Log.clear();
    }

public:
    // A left or right press over the box.
    void Press(CCheckBox& box, int button)
    {
        // Two pixels in from the corner lies inside the 16 x 16 sprite: a box at (30, 40) is
        // pressed at (32, 42). One frame is enough, since it looks for the widget under the mouse
        // before it dispatches. No release is sent; the press alone toggles the box.
        const SGuiPoint at = box.GetLayoutPosition();
        m_Mouse.m_Position = {at.m_X + 2, at.m_Y + 2};
        std::vector<SInputEvent> events{MakeMouseEvent(&m_Mouse, INPUT_ACTION_PRESSED, button)};
        Frame(events);
    }

    using WidgetsTest::Frame;

protected:
    CHeardAndTimed m_Heard;
    // Both stay -1 until SetUp stores what DefineSound returns.
    int m_Checked = -1;
    int m_Unchecked = -1;
};
} // namespace

TEST_F(WidgetKindsTest, IconFramesFollowTheOwnerNotTheMouse)
{
    CIcon* icon = m_Gui->CreateIcon("flag", 0);
    ASSERT_NE(icon, nullptr);
    icon->Show();
    // Asks the icon for its drawing object at each call, because the replace operations below swap
    // that object and a stored pointer would go on reading the old one.
    auto frame = [icon]() { return icon->GetDrawingObject()->GetFrame(); };
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(m_Gui->CreateIcon("flagTwo", 0)->GetDrawingObject()->GetFrame(), 2);
    // SetState counts from 0, the replace operations show the state itself.
    icon->SetState(2);
    EXPECT_EQ(frame(), 3);
    icon->ReplaceSprite("GFX_button");
    // State 2 gave frame 2 + 1 = 3 through SetState; the replaced sprite gets the same state 2
    // directly as its frame.
    EXPECT_EQ(frame(), 2);
    C2dObject* replacement = m_Graphics->Create2dObject("GFX_button", nullptr, "");
    icon->ReplaceObject(replacement);
    EXPECT_EQ(icon->GetDrawingObject(), replacement);
    EXPECT_EQ(frame(), 2);
    // An unknown sprite type keeps the sprite; null replaces nothing.
    icon->ReplaceSprite("GFX_nothing");
    EXPECT_EQ(icon->GetDrawingObject(), replacement);
    icon->ReplaceObject(nullptr);
    EXPECT_EQ(icon->GetDrawingObject(), replacement);
    // The mouse changes neither frame nor colour of an icon without a colour.
    m_Mouse.m_Position = {12, 22};
    Frame();
    Frame();
    EXPECT_TRUE(icon->WasMouseOver());
    EXPECT_EQ(frame(), 2);
    EXPECT_FALSE(icon->IsHovered());
    EXPECT_EQ(icon->GetPosition(), (SGuiPoint{10, 20}));
}

TEST_F(WidgetKindsTest, AColouredIconLightsUpUnderTheMouse)
{
    CIcon* icon = m_Gui->CreateIcon("flag", 0);
    icon->Show();
    const CColor dim(0.5f, 0.2f, 0.2f, 1.0f);
    icon->SetColour(dim);
    // Far outside the icon, which covers 16 x 16 pixels from (10, 20), so the first reading is the
    // colour as it was set.
    m_Mouse.m_Position = {300, 300};
    Frame();
    EXPECT_EQ(icon->GetDrawingObject()->GetColor().m_R, dim.m_R);
    m_Mouse.m_Position = {12, 22};
    Frame();
    Frame();
    EXPECT_TRUE(icon->IsHovered());
    // Only red is compared: it rises from the 0.5 set above to 1.0.
    EXPECT_EQ(icon->GetDrawingObject()->GetColor().m_R, 1.0f);
}

TEST_F(WidgetKindsTest, CheckBoxEventsComeInTheirOrder)
{
    struct SCase
    {
        const char* m_What;
        // A plain function pointer, so the lambdas capture nothing and get the test and the box as
        // arguments. They call through a reference to the fixture, which is why Press and Frame
        // are public there.
        void (*m_Act)(WidgetKindsTest&, CCheckBox&);
        std::vector<std::string> m_Events;
        bool m_Checked;
    };
    // "checked" comes only from user input that checks the box: a click or the shortcut. Check
    // from code sends "check" and "changed" alone, and a second click sends "uncheck" and
    // "changed". Uncheck reports even on a box that is already unchecked.
    const SCase cases[] = {
        {"click", [](WidgetKindsTest& t, CCheckBox& b) { t.Press(b, INPUT_BUTTON_LEFT); },
         {"checked", "check", "changed"}, true},
        {"click twice", [](WidgetKindsTest& t, CCheckBox& b) { t.Press(b, INPUT_BUTTON_LEFT); t.Press(b, INPUT_BUTTON_LEFT); },
         {"checked", "check", "changed", "uncheck", "changed"}, false},
        {"Check", [](WidgetKindsTest&, CCheckBox& b) { b.Check(); }, {"check", "changed"}, true},
        {"Uncheck", [](WidgetKindsTest&, CCheckBox& b) { b.Uncheck(); }, {"uncheck", "changed"}, false},
        {"silently", [](WidgetKindsTest&, CCheckBox& b) { b.SetCheckedSilently(); }, {}, true},
        {"right click", [](WidgetKindsTest& t, CCheckBox& b) { t.Press(b, INPUT_BUTTON_RIGHT); }, {"right"}, false},
        {"locked click", [](WidgetKindsTest& t, CCheckBox& b) { b.SetCheckedSilently(); b.SetLocked(true); t.Press(b, INPUT_BUTTON_LEFT); },
         {}, true},
        {"shortcut", [](WidgetKindsTest& t, CCheckBox&) { std::vector<SInputEvent> keys{KeyEvent(32, 258)}; t.Frame(keys); },
         {"checked", "check", "changed"}, true},
        {"inactive click", [](WidgetKindsTest& t, CCheckBox& b) { b.Deactivate(); t.Press(b, INPUT_BUTTON_LEFT); }, {}, false},
    };
    // Each case gets a fresh box at the same place, so state such as a lock or deactivation does
    // not carry over.
    for (const SCase& c : cases)
    {
        CCheckBox* box = m_Gui->CreateCheckBox("box");
        ASSERT_NE(box, nullptr);
        box->Show();
        CEventLog log;
        box->AddObserver(&log);
        c.m_Act(*this, *box);
        EXPECT_EQ(log.m_Events, c.m_Events) << c.m_What;
        EXPECT_EQ(box->IsChecked(), c.m_Checked) << c.m_What;
        // The log dies at the end of this pass, so it leaves the box's observers first. The frame
        // after the kill runs before the next case puts its box in the same spot.
        box->RemoveObserver(&log);
        box->Kill();
        Frame();
    }
}

TEST_F(WidgetKindsTest, ALockedCheckedBoxStillConsumesTheClick)
{
    CCheckBox* box = m_Gui->CreateCheckBox("box");
    box->Show();
    box->SetCheckedSilently();
    box->SetLocked(true);
    // The press is built here and not through Press, whose event list is local: this test has to
    // look at the list after the frame.
    m_Mouse.m_Position = {32, 42};
    // Consumed events leave the frame's list.
    std::vector<SInputEvent> press{MakeMouseEvent(&m_Mouse, INPUT_ACTION_PRESSED, INPUT_BUTTON_LEFT)};
    Frame(press);
    EXPECT_TRUE(press.empty());
    EXPECT_TRUE(box->IsChecked());
}

TEST_F(WidgetKindsTest, CheckBoxFramesSoundsAndTooltip)
{
    CCheckBox* box = m_Gui->CreateCheckBox("box");
    box->Show();
    // Taken once the box exists, as the newest clock is the one its tooltip follows. A clock made
    // between the two steps would take its place at the back of the list.
    CSetClock* clock = m_Heard.m_System->m_Clocks.back();
    auto frame = [box]() { return box->GetSprite()->GetFrame(); };
    Frame();
    // The frames checked here are 1 for idle, 3 under the mouse, 2 for checked with the mouse away
    // and 4 for inactive, which wins over checked.
    EXPECT_EQ(frame(), 1);
    m_Mouse.m_Position = {32, 42};
    Frame();
    Frame();
    EXPECT_EQ(frame(), 3);
    // Time is set by hand instead of waited for: at 1.0 the first tooltip text shows, at 3.0 the
    // delayed one has replaced it.
    clock->m_Time = 1.0;
    Frame();
    ASSERT_NE(box->GetTooltipBox(), nullptr);
    EXPECT_TRUE(box->GetTooltipBox()->IsFirstShown());
    EXPECT_EQ(box->GetTooltipBox()->GetShownText(), "TIP");
    clock->m_Time = 3.0;
    Frame();
    EXPECT_EQ(box->GetTooltipBox()->GetShownText(), "TIP_LATER");
    m_Mouse.m_Position = {600, 600};
    Frame();
    Frame();
    EXPECT_FALSE(box->GetTooltipBox()->IsFirstShown());
    // Leaving the box sets its clock back to zero, so the next hover counts its delay from the
    // start.
    EXPECT_EQ(clock->GetTime(), 0.0);
    box->Check();
    Frame();
    EXPECT_EQ(frame(), 2);
    box->Deactivate();
    Frame();
    EXPECT_EQ(frame(), 4);
    EXPECT_EQ(box->GetCheckedSound(), m_Checked);
    EXPECT_EQ(box->GetUncheckedSound(), m_Unchecked);
    ASSERT_FALSE(m_Heard.m_Sound->m_Played.empty());
    // No click happened in this test, so the sound comes from Check in code.
    EXPECT_EQ(m_Heard.m_Sound->m_Played.back(), m_Checked);
}

TEST_F(WidgetKindsTest, ARadioGroupKeepsOneMemberChecked)
{
    CRadioButtonGroup* group = m_Gui->CreateRadioButtonGroup("choices");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetMemberCount(), 3);
    CSelectionCount selections;
    group->AddObserver(&selections);
    CCheckBox* first = group->FindMember("first");
    CCheckBox* second = group->FindMember("second");
    CCheckBox* third = group->FindMember("third");
    ASSERT_TRUE(first && second && third);
    for (CCheckBox* box : {first, second, third})
    {
        // Joining the group locks a box. The lock stops a click from unchecking it but not from
        // checking it, which is what keeps a selected member selected when it is clicked again.
        EXPECT_TRUE(box->IsLocked());
        EXPECT_FALSE(box->IsChecked());
        box->Show();
    }
    CEventLog secondLog;
    // Added after the group became an observer of the box, so this log hears each notification
    // after the group has acted on it.
    second->AddObserver(&secondLog);
    Press(*first, INPUT_BUTTON_LEFT);
    EXPECT_TRUE(first->IsChecked());
    EXPECT_EQ(group->GetSelected(), first);
    // The group's nested check does not count twice: one click is one selection change.
    EXPECT_EQ(selections.m_Count, 1);
    Press(*second, INPUT_BUTTON_LEFT);
    EXPECT_FALSE(first->IsChecked());
    EXPECT_TRUE(second->IsChecked());
    EXPECT_EQ(selections.m_Count, 2);
    // The group, the box's first observer, checks the box again inside its
    // OnChecked; the box's own toggle then tells the rest.
    EXPECT_EQ(secondLog.m_Events,
              (std::vector<std::string>{"check", "changed", "checked", "check", "changed"}));
    // The checked member clicked again: nothing changes, nothing fires.
    secondLog.m_Events.clear();
    Press(*second, INPUT_BUTTON_LEFT);
    EXPECT_TRUE(second->IsChecked());
    EXPECT_TRUE(secondLog.m_Events.empty());
    EXPECT_EQ(selections.m_Count, 2);
    // Select from code is silent; an unknown name leaves every member unchecked.
    group->Select("third");
    EXPECT_TRUE(third->IsChecked());
    EXPECT_FALSE(second->IsChecked());
    EXPECT_EQ(group->GetSelected(), third);
    group->Select("fourth");
    for (CCheckBox* box : {first, second, third})
        EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(selections.m_Count, 2);
    EXPECT_TRUE(secondLog.m_Events.empty());
    // Both observers live on this test's stack, while the manager is reset only later, in
    // TearDown.
    second->RemoveObserver(&secondLog);
    group->RemoveObserver(&selections);
}

TEST_F(WidgetKindsTest, ARadioGroupWithoutNamesHasNoMembersAndAddsBoxesLater)
{
    CRadioButtonGroup* group = m_Gui->CreateRadioButtonGroup("empty");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetMemberCount(), 0);
    // A null box is ignored and the count stays 0.
    group->AddMember(nullptr, "none");
    EXPECT_EQ(group->GetMemberCount(), 0);
    CCheckBox* box = m_Gui->CreateCheckBox("box");
    // Checked beforehand so that AddMember can be seen to uncheck it. The member is then found by
    // the name given to AddMember, "added", not by its type name "box".
    box->SetCheckedSilently();
    group->AddMember(box, "added");
    EXPECT_FALSE(box->IsChecked());
    EXPECT_TRUE(box->IsLocked());
    EXPECT_EQ(group->FindMember("added"), box);
    group->Clear();
    EXPECT_EQ(group->FindMember("added"), nullptr);
}

TEST_F(WidgetKindsTest, InstantTextBoxes)
{
    CInstantTextBox* left = m_Gui->CreateInstantTextBox("left");
    CInstantTextBox* right = m_Gui->CreateInstantTextBox("right");
    ASSERT_TRUE(left != nullptr && right != nullptr);
    // A right-aligned box reports its right edge.
    EXPECT_EQ(left->GetPosition(), (SGuiPoint{50, 60}));
    // The type's x of 50 plus its maxWidth of 120 gives 170; the left-aligned twin with the same
    // numbers stays at 50.
    EXPECT_EQ(right->GetPosition(), (SGuiPoint{170, 60}));
    // The same text is handed to the text object again.
    left->SetText("1");
    left->SetText("1");
    // Two calls with an unchanged text count as two, so equal text is not skipped.
    EXPECT_EQ(left->GetTextCount(), 2);
    EXPECT_EQ(left->GetShownText(), "1");
    // Blocked before Show, so the call to Show leaves the box invisible.
    right->SetShowBlocked(true);
    right->Show();
    EXPECT_FALSE(right->IsVisible());
    left->Show();
    EXPECT_TRUE(left->IsVisible());
    left->Kill();
    Frame();
    EXPECT_TRUE(ErrorLines().empty());
}
