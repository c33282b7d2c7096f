// Where the right-click menu stands: at the mouse, or left of and above it,
// 10 pixels clear, where it would reach past the screen's edges.

#include "screens/right_click_menu.h"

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
} // namespace
