// The staged setup's building level arithmetic: the targets and costs of a
// click over several provinces, Control to the template's level, and what a
// right click may take away.

#include "screens/province_setup_levels.h"

#include <gtest/gtest.h>

#include <vector>

// A level costs 1.500 points. Three provinces at levels 0, 2 and 9 of 10,
// with 2 points: the first raise costs 1, the second would cost 1 of the 1
// left, and the third is at its top but for one level: 1 point, none left.
TEST(ProvinceSetupLevelsTest, AClickRaisesWhileThePointsLast)
{
    const std::vector<SSetupBuildingLevel> provinces = {{0, 10, 0}, {2, 10, 0}, {9, 10, 0}, {10, 10, 0}};
    EXPECT_EQ(PlanSetupBuildTargets(provinces, false, 2, 1500), (std::vector<int>{1, 3, -1, -1}));
    EXPECT_EQ(PlanSetupBuildTargets(provinces, false, 10, 1500), (std::vector<int>{1, 3, 10, -1}));
    EXPECT_EQ(PlanSetupBuildTargets(provinces, false, 0, 1500), (std::vector<int>{-1, -1, -1, -1}));
}

// Control asks for the template's level: nothing where the level is that
// already; down to it from above gives the points back, which pays for a
// raise after it.
TEST(ProvinceSetupLevelsTest, ControlGoesToTheTemplateLevel)
{
    EXPECT_EQ(GetSetupBuildTarget({3, 10, 3}, true), -1);
    EXPECT_EQ(GetSetupBuildTarget({5, 10, 3}, true), 3);
    EXPECT_EQ(GetSetupBuildTarget({1, 10, 3}, true), 3);
    EXPECT_EQ(GetSetupLevelCost(1500, 5, 3), -3);
    EXPECT_EQ(GetSetupLevelCost(1500, 1, 2), 1);
    const std::vector<SSetupBuildingLevel> provinces = {{5, 10, 3}, {0, 10, 4}, {3, 10, 3}};
    EXPECT_EQ(PlanSetupBuildTargets(provinces, true, 3, 1500), (std::vector<int>{3, 4, -1}));
    EXPECT_EQ(PlanSetupBuildTargets({{0, 10, 4}}, true, 3, 1500), (std::vector<int>{-1}));
}

TEST(ProvinceSetupLevelsTest, ARightClickLowersWithinTheTemplateAndTheLastLevelRule)
{
    const struct
    {
        int m_Level;
        int m_Template;
        bool m_Removable;
        bool m_KeepsLast;
        int m_Lowered;
    } cases[] = {
        {0, 0, true, false, -1}, {3, 1, false, false, 2}, {2, 2, false, false, -1}, {2, 2, true, false, 1},
        {1, 0, false, false, 0}, {1, 0, false, true, -1}, {2, 0, false, true, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetSetupLoweredLevel(c.m_Level, c.m_Template, c.m_Removable, c.m_KeepsLast), c.m_Lowered)
            << c.m_Level << " " << c.m_Template << " " << c.m_Removable << " " << c.m_KeepsLast;
}
