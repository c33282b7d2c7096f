// The overlapping elements box: its four layouts, a hidden box, and the
// stacking of first-on-top rows under the mouse.

#include "graphics/2d_object.h"
#include "gui/listbox_item.h"
#include "gui/overlapping_elements_box.h"
#include "gui/window.h"
#include "widgets_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace gui_test;

namespace
{
// The "portrait" window is the row that the tests append. It is 40 wide and the spacing is 5, so
// rows that fit start 45 apart in a box 200 wide. The positions expected below rest on these
// numbers.
const char* const BOX_TYPES = R"(
windowType = { name = "portrait" size = { x = 40 y = 20 } }
OverlappingElementsBoxType = { name = "left" size = { x = 200 y = 20 } spacing = 5 format = left }
OverlappingElementsBoxType = { name = "right" size = { x = 200 y = 20 } spacing = 5 format = right }
OverlappingElementsBoxType = { name = "centre" size = { x = 200 y = 20 } spacing = 5 format = centre }
OverlappingElementsBoxType = { name = "stacked" size = { x = 200 y = 20 } spacing = 5 first_on_top = yes }
)";

class OverlappingBoxTest : public WidgetsTest
{
protected:
    void SetUp() override
    {
        WidgetsTest::SetUp();
        ReadGui(BOX_TYPES);
    }
    // Callers must assert the result, because EXPECT_NE records a failure but lets the test run
    // on, and a null box is then returned. Show comes before the rows are appended, so the appends
    // reach a visible box. With show = false the rows stay at 0 until the caller shows it.
    COverlappingElementsBox* Make(const char* type, int rows, bool show = true)
    {
        COverlappingElementsBox* box = m_Gui->CreateOverlappingElementsBox(type);
        EXPECT_NE(box, nullptr);
        if (box == nullptr)
            return nullptr;
        if (show)
            box->Show();
        for (int i = 0; i < rows; ++i)
            box->Append(new CStandardlistboxItem(m_Gui.get(), m_Gui->GetRootGroup(), "portrait"), true);
        return box;
    }
    static std::vector<int> Starts(const COverlappingElementsBox& box)
    {
        std::vector<int> starts;
        for (const CStandardlistboxItem* row : box.GetRows())
            starts.push_back(row->GetPosition().m_X);
        return starts;
    }
    // The rows in drawing order: the last drawn lies on top.
    static std::vector<int> DrawOrder(const COverlappingElementsBox& box)
    {
        // Walks the children of the box's frame and matches each against the rows' draw parents,
        // so the result holds row indices from bottom to top. {2, 1, 0} means that row 0 is drawn
        // last and covers the others. A child that belongs to no row adds nothing.
        std::vector<int> order;
        for (const CGraphicalObject* drawn = box.GetFrame()->GetFirstChild(); drawn != nullptr;
             drawn = drawn->GetNextSibling())
            for (std::size_t i = 0; i < box.GetRows().size(); ++i)
                if (box.GetRows()[i]->GetWindowDrawParent() == drawn)
                    order.push_back(static_cast<int>(i));
        return order;
    }
};
} // namespace

TEST_F(OverlappingBoxTest, LaysRowsOutByFormatAndOverlapsThemWhenTheyDoNotFit)
{
    const struct
    {
        const char* type;
        int rows;
        std::vector<int> starts;
    } cases[] = {
        {"left", 3, {0, 45, 90}},
        // min(160 / 10, 45) = 16: the rows overlap.
        {"left", 10, {0, 16, 32, 48, 64, 80, 96, 112, 128, 144}},
        // From 165 leftwards, the last row first.
        {"right", 3, {75, 120, 165}},
        // truncate(100 - 135.5 / 2) = 32.
        {"centre", 3, {32, 77, 122}},
    };
    for (const auto& c : cases)
    {
        COverlappingElementsBox* box = Make(c.type, c.rows);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(Starts(*box), c.starts) << c.type << " " << c.rows;
        box->DeleteAll();
    }
}

TEST_F(OverlappingBoxTest, AHiddenBoxLaysOutOnlyWhenShown)
{
    COverlappingElementsBox* box = Make("left", 3, false);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Starts(*box), (std::vector<int>{0, 0, 0}));
    // Show alone has to place the rows already appended; no Append or Update follows it.
    box->Show();
    EXPECT_EQ(Starts(*box), (std::vector<int>{0, 45, 90}));
    EXPECT_TRUE(box->GetRows().front()->IsShown());
    box->DeleteAll();
}

TEST_F(OverlappingBoxTest, FirstOnTopUnlessTheMouseIsOverAnotherRow)
{
    COverlappingElementsBox* box = Make("stacked", 3);
    ASSERT_NE(box, nullptr);
    box->Update(&m_Mouse);
    EXPECT_EQ(DrawOrder(*box), (std::vector<int>{2, 1, 0}));

    // A child of the middle row's window lies under the mouse.
    CWindow* middle = box->GetRows()[1]->GetWindow();
    ASSERT_NE(middle, nullptr);
    SWidgetSpec spec;
    spec.m_Name = "face";
    CTestWidget* face = AddWidget(spec, 0, 0);
    middle->AddElement("face", face);
    // The object under the mouse is the child, not the row's own window, so the box has to trace
    // it back to row 1.
    m_Gui->SetObjectUnderMouse(face);
    box->Update(&m_Mouse);
    // Row 1 rises to the top while the other two keep their order, row 0 still above row 2.
    EXPECT_EQ(DrawOrder(*box), (std::vector<int>{2, 0, 1}));
    EXPECT_TRUE(box->IsSame(face));

    m_Gui->SetObjectUnderMouse(nullptr);
    box->Update(&m_Mouse);
    EXPECT_EQ(DrawOrder(*box), (std::vector<int>{2, 1, 0}));
    box->DeleteAll();
}

TEST_F(OverlappingBoxTest, KillDestroysTheRowWindowsButNotTheRows)
{
    COverlappingElementsBox* box = Make("left", 2);
    ASSERT_NE(box, nullptr);
    // A copy, since Kill empties the box and the test still needs the pointers afterwards.
    std::vector<CStandardlistboxItem*> rows = box->GetRows();
    box->SetSingleChoice(true);
    rows[0]->Select();
    // With single choice on, this second Select also drops the selection of rows[0].
    rows[1]->Select();
    EXPECT_EQ(box->GetSelected(), (std::vector<CStandardlistboxItem*>{rows[1]}));
    box->Kill();
    EXPECT_EQ(box->Count(), 0);
    // The rows outlive Kill without their windows, so the test owns them and deletes them here.
    // SetPosition has to work on a row whose window is null.
    for (CStandardlistboxItem* row : rows)
    {
        EXPECT_EQ(row->GetWindow(), nullptr);
        row->SetPosition({1, 1});
        delete row;
    }
}
