// The list box: rows laid out, scrolled by rows and by pixels, limited and
// deleted.

#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/scrollbar.h"
#include "gui/window.h"
#include "widgets_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace gui_test;

namespace
{
// The sizes decide the numbers below: a box 100 high holds five rows of 20, or three rows of 30
// with 10 pixels over. "scrolled" and "plain" differ only in the bar. The bar's own maximum is 0,
// so the ranges the tests see come from the box.
const char* const LIST_TYPES = R"(
windowType = { name = "row20" size = { x = 80 y = 20 } }
windowType = { name = "row30" size = { x = 80 y = 30 } }
scrollbarType = {
    name = "listBar" horizontal = 0 size = { x = 16 y = 100 } minValue = 0 maxValue = 0 stepSize = 1
    guiButtonType = { name = "up" spriteType = "GFX_button" }
    guiButtonType = { name = "down" spriteType = "GFX_button" }
    guiButtonType = { name = "knob" spriteType = "GFX_button" }
    guiButtonType = { name = "groove" spriteType = "GFX_button" }
    rightButton = "up" leftButton = "down" slider = "knob" track = "groove"
}
listBoxType = { name = "scrolled" position = { x = 10 y = 10 } size = { x = 100 y = 100 } scrollbarType = "listBar" }
listBoxType = { name = "plain" position = { x = 10 y = 10 } size = { x = 100 y = 100 } }
)";

// Reports whatever turn the test put into m_Wheel, so a wheel step needs no real device.
class CWheelMouse : public CTestMouse
{
public:
    int GetWheelDelta() const override { return m_Wheel; }
    int m_Wheel = 0;
};

class ListBoxTest : public WidgetsTest
{
protected:
    void SetUp() override
    {
        WidgetsTest::SetUp();
        ReadGui(LIST_TYPES);
    }
    // Returns null after recording a failure, because ASSERT cannot be used in a function that
    // returns a value. The callers assert the result before using it.
    CListBox* Make(const char* type, const char* rowType, int rows)
    {
        CListBox* box = m_Gui->CreateListBox(type);
        EXPECT_NE(box, nullptr);
        if (box == nullptr)
            return nullptr;
        // The box is shown before it gets its rows, since the tests go on to ask which rows are
        // shown.
        box->Show();
        for (int i = 0; i < rows; ++i)
            box->AddRow(NewRow(rowType), true);
        return box;
    }
    CStandardlistboxItem* NewRow(const char* rowType)
    {
        // The row is handed over as a raw pointer: once in the box, it is the box that destroys
        // it, as the row limit test counts.
        return new CStandardlistboxItem(m_Gui.get(), m_Gui->GetRootGroup(), rowType);
    }
    // Collects the indices of the shown rows, in row order. A gap in the result would mean a row
    // hidden in the middle.
    static std::vector<int> ShownRows(const CListBox& box)
    {
        std::vector<int> shown;
        for (int i = 0; i < box.GetRowCount(); ++i)
            if (box.GetOptions()[static_cast<std::size_t>(i)]->IsShown())
                shown.push_back(i);
        return shown;
    }
    bool Wheel(CListBox& box, int delta)
    {
        // The outer m_Wheel is the fixture's mouse, and the inner one is the turn it reports.
        m_Wheel.m_Wheel = delta;
        SInputEvent event;
        event.m_Button = 4;
        event.m_Mouse = &m_Wheel;
        // The box is told of a collision before it gets the event. The event starts out unhandled,
        // so the flag returned below says whether the box took the wheel.
        box.OnCollision(-1);
        box.HandleInput(event, &m_Wheel);
        return event.m_Handled;
    }

    CWheelMouse m_Wheel;
};
} // namespace

TEST_F(ListBoxTest, RowScrollingShowsTheRowsThatFit)
{
    CListBox* box = Make("scrolled", "row20", 10);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetScrollbar(), nullptr);
    EXPECT_EQ(box->GetVisibleRowCount(), 5);
    // The range is in thousandths of a row. Ten rows less five visible ones leave 5 to scroll, so
    // the maximum is 5000, the step is 1000, and there are 6 positions, 0 to 5.
    EXPECT_EQ(box->GetScrollbar()->GetRange(), (SScrollRange{0, 5000, 1000, 6}));
    EXPECT_EQ(ShownRows(*box), (std::vector<int>{0, 1, 2, 3, 4}));

    box->SetScrollPosition(3.0f);
    EXPECT_EQ(ShownRows(*box), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(box->GetOptions()[3]->GetPosition(), (SGuiPoint{0, 0}));
    // Positions count from the first row shown: (7 - 3) * 20 = 80.
    EXPECT_EQ(box->GetOptions()[7]->GetPosition(), (SGuiPoint{0, 80}));

    // 2.9996 is 2999.6 thousandths and must come out as 3000; cutting it off would leave the bar
    // short of row 3.
    box->SetScrollPosition(2.9996f);
    EXPECT_EQ(box->GetScrollbar()->GetValueThousandths(), 3000);
    // A negative position is ignored and the bar stays where it was; it is not moved to 0.
    box->SetScrollPosition(-1.0f);
    EXPECT_EQ(box->GetScrollbar()->GetValueThousandths(), 3000);

    // Turning the wheel towards the user scrolls down, and stops at the end.
    EXPECT_TRUE(Wheel(*box, -1));
    EXPECT_EQ(box->GetScrollPosition(), 4.0f);
    // From 4 this would ask for 9, and the last position is 5. The event still counts as handled
    // at the end of the range.
    EXPECT_TRUE(Wheel(*box, -5));
    EXPECT_EQ(box->GetScrollPosition(), 5.0f);
    // Two steps back from 5 give position 3, the same rows as before.
    EXPECT_TRUE(Wheel(*box, 2));
    EXPECT_EQ(ShownRows(*box), (std::vector<int>{3, 4, 5, 6, 7}));
}

TEST_F(ListBoxTest, WithoutAScrollBarTheWheelIsIgnored)
{
    CListBox* box = Make("plain", "row20", 7);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetScrollbar(), nullptr);
    EXPECT_EQ(ShownRows(*box), (std::vector<int>{0, 1, 2, 3, 4}));
    // Without a bar the event stays unhandled.
    EXPECT_FALSE(Wheel(*box, -1));
    // -1 is the position a box without a bar reports.
    EXPECT_EQ(box->GetScrollPosition(), -1.0f);
    box->SetScrollPosition(2.0f);
    EXPECT_EQ(ShownRows(*box), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(ListBoxTest, PixelScrollingHidesARowThatDoesNotFitWhole)
{
    CListBox* box = Make("scrolled", "row30", 0);
    ASSERT_NE(box, nullptr);
    box->SetPixelScrolling();
    // The range is set before there are any rows and does not depend on them: 0 to 1000 in steps
    // of 10 makes 101 positions, with 1.0 as the end.
    EXPECT_EQ(box->GetScrollbar()->GetRange(), (SScrollRange{0, 1000, 10, 101}));
    for (int i = 0; i < 4; ++i)
        box->AddRow(NewRow("row30"), true);
    // Four rows take 120 pixels of the 100. Row 3 would run from 90 to 120, so it is hidden whole
    // and not cut.
    EXPECT_EQ(ShownRows(*box), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(box->GetOptions()[2]->GetPosition(), (SGuiPoint{0, 60}));
    box->SetScrollPosition(1.0f);
    EXPECT_EQ(ShownRows(*box), (std::vector<int>{1, 2, 3}));
    // At the end the first row shown starts at the top edge, and rows 1 to 3 fill 90 of the 100
    // pixels.
    EXPECT_EQ(box->GetOptions()[1]->GetPosition(), (SGuiPoint{0, 0}));
}

TEST_F(ListBoxTest, RowLimitDestroysTheOldestRow)
{
    CListBox* box = Make("scrolled", "row20", 0);
    ASSERT_NE(box, nullptr);
    box->SetPixelScrolling();
    box->SetRowLimit(50);
    // Counted before the first row is made, so options that live elsewhere drop out of the
    // difference.
    const int before = COption::GetLiveCount();
    std::vector<CStandardlistboxItem*> added;
    for (int i = 0; i < 52; ++i)
    {
        added.push_back(NewRow("row20"));
        box->AddRow(added.back(), false);
    }
    // With a limit of 50 the box settles at 51 rows. Of the 52 added only the first is gone, so
    // added[1] leads and added[0] must not be followed any more.
    EXPECT_EQ(box->GetRowCount(), 51);
    EXPECT_EQ(box->GetOptions().front(), added[1]);
    EXPECT_EQ(COption::GetLiveCount(), before + 51);
}

TEST_F(ListBoxTest, DeleteRowsFromAndRowsWithoutWindows)
{
    CListBox* box = Make("scrolled", "row20", 6);
    ASSERT_NE(box, nullptr);
    // This row was never added, so deleting from it finds nothing and leaves all six rows.
    CStandardlistboxItem foreign(m_Gui.get(), m_Gui->GetRootGroup(), "row20");
    EXPECT_EQ(box->DeleteRowsFrom(&foreign), 0);
    EXPECT_EQ(box->GetRowCount(), 6);
    // Deletes the given row and those after it, here rows 4 and 5.
    EXPECT_EQ(box->DeleteRowsFrom(box->GetOptions()[4]), 2);
    EXPECT_EQ(box->GetRowCount(), 4);
    // Four rows fit into the five places, so there is nothing left to scroll.
    EXPECT_EQ(box->GetScrollbar()->GetRange().m_Max, 0);

    // Rows whose window type is unknown have no size and no window.
    CListBox* empty = Make("scrolled", "noSuchRow", 3);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetRowCount(), 3);
    // These calls lay out, hide and show rows that have no window, and have to get through without
    // one.
    empty->SetScrollPosition(1.0f);
    empty->Relayout();
    empty->Hide();
    empty->Show();
    EXPECT_FALSE(empty->SetModalChild("row20"));
}

TEST_F(ListBoxTest, SelectionGoesThroughTheRowsAndTheChoice)
{
    CListBox* box = Make("scrolled", "row20", 3);
    ASSERT_NE(box, nullptr);
    box->SetSingleChoice(true);
    box->GetOptions()[0]->Select();
    box->GetOptions()[2]->Select();
    // With a single choice the later selection replaces the earlier one, so only row 2 is left.
    EXPECT_EQ(box->GetSelected(), (CListBox::TRows{box->GetOptions()[2]}));
    EXPECT_TRUE(box->IsSame(box));
    // The name is looked up among the rows' windows. The box whose rows have none answers false to
    // the same call.
    EXPECT_TRUE(box->SetModalChild("row20"));
}

// The visible height and width change the box's size alone and lay the rows
// out again for the rows that fit now; sizes below zero count as zero.
TEST_F(ListBoxTest, VisibleHeightAndWidthRelayTheRows)
{
    CListBox* box = Make("scrolled", "row20", 10);
    ASSERT_NE(box, nullptr);
    box->SetVisibleHeight(60);
    EXPECT_EQ(box->GetSize(), (SGuiPoint{100, 60}));
    // 60 / 20 gives 3 visible rows, which leaves 10 - 3 = 7 to scroll, or 7000 in the bar's
    // thousandths.
    EXPECT_EQ(box->GetVisibleRowCount(), 3);
    EXPECT_EQ(box->GetScrollbar()->GetRange().m_Max, 7000);
    EXPECT_EQ(ShownRows(*box), (std::vector<int>{0, 1, 2}));

    box->SetVisibleWidth(70);
    EXPECT_EQ(box->GetSize(), (SGuiPoint{70, 60}));
    EXPECT_EQ(box->GetVisibleRowCount(), 3);

    box->SetVisibleHeight(-5);
    EXPECT_EQ(box->GetSize(), (SGuiPoint{70, 0}));
    EXPECT_EQ(box->GetVisibleRowCount(), 0);
    // With no height no row fits, so all are hidden, though the box still holds them.
    EXPECT_TRUE(ShownRows(*box).empty());
    box->SetVisibleHeight(100000);
    // The height stops at 32767, the largest signed 16-bit value. That is far more than the 200
    // pixels of the ten rows, so all of them show.
    EXPECT_EQ(box->GetSize().m_Y, 32767);
    EXPECT_EQ(ShownRows(*box).size(), 10u);
}
