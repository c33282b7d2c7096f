// The scrolling area and the area buttons it is dragged and resized by.

#include "gui/area_button.h"
#include "gui/button_type.h"
#include "gui/labelled_button.h"
#include "gui/scrollbar.h"
#include "gui/scrolling_area.h"
#include "widgets_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace gui_test;

namespace
{
std::string AreaType(const std::string& name, const std::string& extra, int farButtonX)
{
    return "windowType = { name = \"" + name +
           "\" position = { x = 100 y = 100 } size = { x = 200 y = 200 } " + extra +
           " backGround = \"bg\" horizontalBorder = \"hb\" verticalBorder = \"vb\""
           " guiButtonType = { name = \"bg\" spriteType = \"GFX_button\" }"
           " guiButtonType = { name = \"hb\" spriteType = \"GFX_button\" }"
           " guiButtonType = { name = \"vb\" spriteType = \"GFX_button\" }"
           " guiButtonType = { name = \"near\" spriteType = \"GFX_button\" position = { x = 10 y = 10 } }"
           " guiButtonType = { name = \"far\" spriteType = \"GFX_button\" position = { x = " +
           std::to_string(farButtonX) +
           " y = 20 } }"
           " scrollbarType = { name = \"Scroll\" size = { x = 100 y = 16 }"
           "  guiButtonType = { name = \"l\" spriteType = \"GFX_button\" }"
           "  guiButtonType = { name = \"r\" spriteType = \"GFX_button\" }"
           "  guiButtonType = { name = \"s\" spriteType = \"GFX_button\" }"
           "  guiButtonType = { name = \"t\" spriteType = \"GFX_button\" }"
           "  leftButton = \"l\" rightButton = \"r\" slider = \"s\" track = \"t\" }"
           " scrollbarType = { name = \"Scroll2\" parent = \"Scroll\" horizontal = 0 size = { x = 16 y = 100 } }"
           " }\n";
}

class CReleaseCounter : public CButtonObserver
{
public:
    void OnClick() override {}
    void OnRepeat() override { ++m_Repeats; }
    void OnPress() override {}
    void OnRelease() override { ++m_Releases; }
    void OnMouseOver() override {}

    int m_Repeats = 0;
    int m_Releases = 0;
};

class ScrollingAreaTest : public WidgetsTest
{
protected:
    void SetUp() override
    {
        WidgetsTest::SetUp();
        // "inside" holds its buttons within the view; "spilling" has one
        // 300 pixels right of the area's left edge.
        ReadGui(AreaType("inside", "", 150) + AreaType("spilling", "", 300) + AreaType("fixed", "moveable = 0", 150));
    }
    CScrollingArea* Make(const char* type)
    {
        CScrollingArea* area = m_Gui->CreateScrollingArea(type);
        EXPECT_NE(area, nullptr);
        if (area != nullptr)
            area->Show();
        return area;
    }
    // The mouse moves by the offset between two updates of the area, while
    // the background (or an edge) repeats.
    void Drag(CScrollingArea& area, void (CScrollingArea::*repeat)(), int dx, int dy)
    {
        m_Mouse.m_Position = {500, 400};
        area.Update(&m_Mouse);
        m_Mouse.m_Position = {500 + dx, 400 + dy};
        (area.*repeat)();
    }
    static SGuiPoint ButtonAt(const CScrollingArea& area, const char* name)
    {
        return area.FindButton(name)->GetLayoutPosition();
    }
};
} // namespace

TEST_F(ScrollingAreaTest, BuildsItsChildrenOnceAndPlacesThemInTheArea)
{
    CScrollingArea* area = Make("inside");
    ASSERT_NE(area, nullptr);
    // The background and the borders are not built again as buttons.
    EXPECT_EQ(area->GetButtonNames(), (std::vector<std::string>{"near", "far"}));
    EXPECT_EQ(area->FindElement("bg"), nullptr);
    ASSERT_NE(area->GetBackground(), nullptr);
    for (int edge = 0; edge < 4; ++edge)
        EXPECT_NE(area->GetEdge(edge), nullptr) << edge;
    EXPECT_EQ(ButtonAt(*area, "near"), (SGuiPoint{110, 110}));
    EXPECT_EQ(area->GetBackground()->GetLayoutPosition(), (SGuiPoint{100, 100}));
    EXPECT_EQ(area->GetEdge(0)->GetLayoutPosition(), (SGuiPoint{300, 94}));
    EXPECT_EQ(area->GetEdge(3)->GetLayoutPosition(), (SGuiPoint{94, 300}));
    EXPECT_FLOAT_EQ(area->GetBackground()->GetValue(), 94.0f);
    EXPECT_FLOAT_EQ(area->FindButton("near")->GetValue(), 94.1f);
    EXPECT_EQ(m_Gui->CreateScrollingArea("nowhere"), nullptr);
}

TEST_F(ScrollingAreaTest, BarsShowOnlyWhereTheContentSpillsOver)
{
    CScrollingArea* inside = Make("inside");
    CScrollingArea* spilling = Make("spilling");
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(spilling, nullptr);
    ASSERT_NE(inside->GetHorizontalScrollbar(), nullptr);
    ASSERT_NE(inside->GetVerticalScrollbar(), nullptr);
    EXPECT_FALSE(inside->GetHorizontalScrollbar()->IsVisible());
    EXPECT_FALSE(inside->GetVerticalScrollbar()->IsVisible());
    EXPECT_TRUE(spilling->GetHorizontalScrollbar()->IsVisible());
    EXPECT_FALSE(spilling->GetVerticalScrollbar()->IsVisible());
    // The bars stand 50 inside the view's far ends, 40 shorter than it.
    EXPECT_EQ(spilling->GetHorizontalScrollbar()->GetLayoutPosition(), (SGuiPoint{100, 250}));
    EXPECT_EQ(spilling->GetHorizontalScrollbar()->GetWidth(), 160);
    EXPECT_EQ(spilling->GetVerticalScrollbar()->GetHeight(), 160);

    // Scrolling by 120 pixels moves the content left by as much.
    spilling->GetHorizontalScrollbar()->SetValue(120000, true, true);
    EXPECT_EQ(spilling->GetOffset(), (SGuiPoint{120, 0}));
    EXPECT_EQ(ButtonAt(*spilling, "far"), (SGuiPoint{280, 120}));
    EXPECT_EQ(ButtonAt(*spilling, "near"), (SGuiPoint{-10, 110}));
    // Wholly left of the view now, it is not drawn; "far" has come inside.
    const auto drawn = [spilling](const char* name) {
        return static_cast<CLabelledButton*>(spilling->FindButton(name))->GetDrawingObject()->IsVisible();
    };
    EXPECT_FALSE(drawn("near"));
    EXPECT_TRUE(drawn("far"));
}

TEST_F(ScrollingAreaTest, DragsWithTheMouseWithinTheScreen)
{
    CScrollingArea* area = Make("inside");
    ASSERT_NE(area, nullptr);
    Drag(*area, &CScrollingArea::OnMove, 30, -20);
    EXPECT_EQ(area->GetLayoutPosition(), (SGuiPoint{130, 80}));
    EXPECT_EQ(ButtonAt(*area, "near"), (SGuiPoint{140, 90}));
    // Once per update: a second repeat in the same frame does not move it.
    m_Mouse.m_Position = {600, 400};
    area->OnMove();
    EXPECT_EQ(area->GetLayoutPosition(), (SGuiPoint{130, 80}));

    // Past the right end it stops 5 short of the screen's width; above the
    // top it stops at 0.
    Drag(*area, &CScrollingArea::OnMove, 2000, -500);
    EXPECT_EQ(area->GetLayoutPosition(), (SGuiPoint{1024 - 5, 0}));
}

TEST_F(ScrollingAreaTest, AFixedAreaDoesNotMoveButResizes)
{
    CScrollingArea* area = Make("fixed");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetMoveable(), 0);
    Drag(*area, &CScrollingArea::OnMove, 30, 30);
    EXPECT_EQ(area->GetLayoutPosition(), (SGuiPoint{100, 100}));
    Drag(*area, &CScrollingArea::OnResize, 50, 10);
    EXPECT_EQ(area->GetSize(), (SGuiPoint{250, 210}));
    EXPECT_EQ(area->GetBackground()->GetObjectExtent(), (SGuiPoint{250, 210}));
    EXPECT_TRUE(area->IsResizing());
    // While resizing, the background does not move the area either.
    area->OnResizeEnd();
    EXPECT_FALSE(area->IsResizing());
}

TEST_F(ScrollingAreaTest, ResizingStopsAtTheMinimumAndInsideTheScreen)
{
    CScrollingArea* area = Make("inside");
    ASSERT_NE(area, nullptr);
    const struct
    {
        int dx;
        int dy;
        SGuiPoint size;
    } cases[] = {
        {-60, 0, {200, 200}},    // 140 wide is not above the minimum
        {-59, -59, {141, 141}},  // just above it
        {0, -1, {141, 141}},     // 140 high
        {59, 59, {200, 200}},
        {719, 0, {200, 200}},    // the right end 5 from the screen's
        {718, 0, {918, 200}},    // more than 5 inside it
    };
    for (const auto& c : cases)
    {
        Drag(*area, &CScrollingArea::OnResize, c.dx, c.dy);
        area->OnResizeEnd();
        EXPECT_EQ(area->GetSize(), c.size) << c.dx << " " << c.dy;
    }
}

TEST_F(ScrollingAreaTest, AnAreaButtonRepeatsWhileHeldAndReleasesOnce)
{
    CScrollingArea* area = Make("inside");
    ASSERT_NE(area, nullptr);
    CAreaButton* background = area->GetBackground();
    CReleaseCounter counter;
    background->AddObserver(&counter);

    SInputEvent press;
    press.m_Button = INPUT_BUTTON_LEFT;
    press.m_Action = INPUT_ACTION_PRESSED;
    background->OnCollision(-1);
    background->HandleInput(press, &m_Mouse);
    EXPECT_TRUE(press.m_Handled);
    m_Mouse.m_Left = true;
    background->Update(&m_Mouse);
    // The mouse may leave the button while it is held.
    background->EndFrame();
    background->Update(&m_Mouse);
    EXPECT_EQ(counter.m_Repeats, 2);
    EXPECT_EQ(counter.m_Releases, 0);
    m_Mouse.m_Left = false;
    background->Update(&m_Mouse);
    background->Update(&m_Mouse);
    EXPECT_EQ(counter.m_Repeats, 2);
    EXPECT_EQ(counter.m_Releases, 1);
    background->RemoveObserver(&counter);
}
