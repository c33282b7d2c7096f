// The right-click menu: where it stands (at the mouse, or left of and above
// it, 10 pixels clear, where it would reach past the screen's edges), and on
// the generated world's interface which fillings show it and how tall the
// list is made.

#include "screens/right_click_menu.h"

#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/window.h"
#include "screen_world_fixture.h"
#include "worldgen/menu_bar_writer.h"

#include <gtest/gtest.h>

namespace
{
TEST(RightClickMenuPlacement, StaysOnTheScreen)
{
    const struct
    {
        SMousePoint m_Mouse;
        int m_Rows;
        SMousePoint m_At;
    } cases[] = {
        {{100, 100}, 3, {100, 100}},
        {{1000, 100}, 3, {1000 - 200 - 10, 100}},
        {{100, 740}, 3, {100, 740 - 60 - 10}},
        {{1000, 740}, 3, {790, 670}},
        {{1000, 740}, 0, {1000, 740}},
    };
    for (const auto& test : cases)
    {
        const SMousePoint at = CRightClickMenu::Place(test.m_Mouse, 200, 20, test.m_Rows, 1024, 768);
        EXPECT_EQ(at.m_X, test.m_At.m_X);
        EXPECT_EQ(at.m_Y, test.m_At.m_Y);
    }
}

class RightClickMenuWorldTest : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return {MENU_BAR_GUI_PATH}; }
};

// A province's menu holds only its spacer while no buildable items are
// listed: it stays hidden. With a close row the list is the rows plus one
// high, and 7 pixels more for three rows.
TEST_P(RightClickMenuWorldTest, OnlyTwoRowsOrMoreShowAndThreeRowsStandTaller)
{
    CRightClickMenu menu(*m_Gui, m_Gui->GetRootGroup());
    ASSERT_NE(menu.GetOptions(), nullptr);
    const struct
    {
        const char* m_Name;
        int m_Spacers;
        bool m_Reload;
        int m_Rows;
        int m_Extra;
    } cases[] = {
        {"a province's spacer alone", 1, false, 1, -1},
        {"nothing", 0, false, 0, -1},
        {"an element's reload", 1, true, 3, CRightClickMenu::EXTRA_HEIGHT_OF_THREE},
        {"four rows", 2, true, 4, CRightClickMenu::EXTRA_HEIGHT},
    };
    for (const auto& c : cases)
    {
        menu.Clear();
        for (int i = 0; i < c.m_Spacers; ++i)
            menu.AddSpacer();
        if (c.m_Reload)
            menu.AddReload("interface/menubar.gui");
        const bool shown = menu.Open();
        EXPECT_EQ(shown, c.m_Extra >= 0) << c.m_Name;
        EXPECT_EQ(menu.IsShown(), shown) << c.m_Name;
        EXPECT_EQ(menu.GetRowCount(), c.m_Rows) << c.m_Name;
        if (!shown)
            continue;
        const SGuiPoint row = menu.GetOptions()->GetOptions().front()->GetSize();
        ASSERT_GT(row.m_Y, 0) << c.m_Name;
        EXPECT_EQ(menu.GetOptions()->GetSize().m_Y, (c.m_Rows + 1) * row.m_Y + c.m_Extra) << c.m_Name;
        EXPECT_EQ(menu.GetOptions()->GetSize().m_X, row.m_X + CRightClickMenu::EXTRA_WIDTH) << c.m_Name;

        // Near the bottom right corner it opens to the left of and above the mouse.
        menu.PlaceAt({SCREEN_WIDTH - 5, SCREEN_HEIGHT - 5}, SCREEN_WIDTH, SCREEN_HEIGHT);
        const SGuiPoint at = menu.GetWindow()->GetLayoutPosition();
        EXPECT_EQ(at.m_X, SCREEN_WIDTH - 5 - row.m_X - CRightClickMenu::EDGE_GAP) << c.m_Name;
        EXPECT_EQ(at.m_Y, SCREEN_HEIGHT - 5 - c.m_Rows * row.m_Y - CRightClickMenu::EDGE_GAP) << c.m_Name;
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, RightClickMenuWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
