// The map refresh of changed provinces: its dirty rectangles, the quads whose
// decorations it resets, and the fog flags.

#include "world_fixture.h"

#include "map/province.h"
#include "map/province_template.h"

#include <array>

namespace
{
// 160 x 120 map pixels (4 x 3 quads): province 1 in the top-left corner,
// 2 in the bottom-right corner, 3 everywhere else.
SHandMap CornerMap()
{
    std::vector<std::string> rows;
    for (int y = 0; y < 120; ++y)
    {
        std::string row;
        for (int x = 0; x < 160; ++x)
            row += x < 10 && y < 10 ? '1' : (x >= 150 && y >= 110 ? '2' : '3');
        rows.push_back(row);
    }
    return SHandMap::FromRows(rows, 4);
}

bool operator==(const SQuadRect& a, const std::array<int, 4>& b)
{
    return a.m_X == b[0] && a.m_Z == b[1] && a.m_Width == b[2] && a.m_Height == b[3];
}
} // namespace

class MapRefreshTest : public ProvinceWorldTest
{
};

TEST_F(MapRefreshTest, DirtyRectanglesAreCutAtTheEdgesAndLongListsMeanTheWholeMap)
{
    CProvinceManager& manager = BuildWorld(CornerMap());
    // W1 = 161, H1 = 121: the whole map is (1, 1, 158, 118).
    const std::array<int, 4> whole = {1, 1, 158, 118};
    bool wholeMap = true;
    std::vector<SQuadRect> rects = manager.MakeDirtyRectangles({1, 2}, wholeMap);
    EXPECT_FALSE(wholeMap);
    ASSERT_EQ(rects.size(), 2u);
    // Province 1's box (0, 0, 10, 10) grows by 2 to (-2, -2, 14, 14) and is
    // cut at 1, shrinking by what was cut off.
    EXPECT_TRUE(rects[0] == (std::array<int, 4>{1, 1, 11, 11}));
    // Province 2's box (150, 110, 10, 10) is cut at W1 - 2 and H1 - 2.
    EXPECT_TRUE(rects[1] == (std::array<int, 4>{148, 108, 11, 11}));

    const struct
    {
        std::vector<int> m_Ids;
        bool m_Mark;
    } wholeCases[] = {
        {{}, false},
        {{-1}, true},
        {{1, -1, 2}, false},
        {std::vector<int>(101, 1), false},
    };
    for (const auto& c : wholeCases)
    {
        rects = manager.MakeDirtyRectangles(c.m_Ids, wholeMap);
        ASSERT_EQ(rects.size(), 1u) << c.m_Ids.size();
        EXPECT_TRUE(rects[0] == whole) << c.m_Ids.size();
        EXPECT_EQ(wholeMap, c.m_Mark) << c.m_Ids.size();
    }
    // Ids that name no province of the map make no rectangle.
    rects = manager.MakeDirtyRectangles({0, 4, 70000, -5, 1}, wholeMap);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_TRUE(rects[0] == (std::array<int, 4>{1, 1, 11, 11}));
}

TEST_F(MapRefreshTest, EveryListedProvinceResetsTheDecorationsOfItsQuads)
{
    CProvinceManager& manager = BuildWorld(CornerMap());
    ASSERT_TRUE(manager.AreTreesCreated());
    manager.RefreshMap(CProvinceManager::REFRESH_DECORATIONS, {1, 2});
    // 4 x 3 quads: province 1 touches quad 0 only; province 2's rectangle
    // (148, 108, 11, 11) the two last quads of the bottom row.
    EXPECT_EQ(manager.GetResetDecorationQuads(), (std::vector<int>{0, 10, 11}));
    manager.RefreshMap(CProvinceManager::REFRESH_DECORATIONS, std::vector<int>(101, 1));
    EXPECT_EQ(manager.GetResetDecorationQuads().size(), 12u);
    manager.RefreshMap(CProvinceManager::REFRESH_DECORATIONS, {-1});
    EXPECT_EQ(manager.GetResetDecorationQuads(), std::vector<int>{-1});
}

TEST_F(MapRefreshTest, FogFlagsFollowTheViewingCountryOnly)
{
    CProvinceManager& manager = BuildWorld(CornerMap());
    CProvinceTemplate* province = m_Map->GetProvinceTemplate(3);
    ASSERT_NE(province, nullptr);
    province->SetFogged(7);
    m_View.m_Player = 0;
    manager.RefreshMap(CProvinceManager::REFRESH_FOG, {3});
    EXPECT_EQ(province->GetFogged(), 7);
    m_View.m_Player = 1;
    manager.RefreshMap(CProvinceManager::REFRESH_FOG, {3});
    const CGraphicalProvince* entry = manager.GetProvinceEntries()[3];
    ASSERT_NE(entry, nullptr);
    const bool fogged = entry->m_pProvince != nullptr && entry->m_pProvince->IsUnderFogForPlayer();
    EXPECT_EQ(province->GetFogged(), fogged ? 1 : 0);
    m_View.m_Player = 0;
}

TEST_F(MapRefreshTest, ADeviceResetRefreshesTheBorderTextureOnceAtTheNextFrame)
{
    CProvinceManager& manager = BuildWorld(CornerMap());
    const CBorderManager* borders = manager.GetBorderManager();
    ASSERT_NE(borders, nullptr);
    // The built corner cache leaves the flag set with the countdown at 0:
    // frames alone never refresh.
    CMapCamera camera(SCREEN_WIDTH, SCREEN_HEIGHT);
    for (int frame = 0; frame < 3; ++frame)
        manager.UpdateMap(camera, camera, false);
    EXPECT_TRUE(borders->IsRefreshPending());
    EXPECT_EQ(borders->GetRefreshCountdown(), 0);

    m_Recording->SimulateLoss(1);
    for (int step = 0; step < 4 && !m_Graphics->CheckDevice(); ++step)
    {
    }
    ASSERT_TRUE(m_Graphics->CheckDevice());
    EXPECT_TRUE(borders->IsRefreshPending());
    EXPECT_EQ(borders->GetRefreshCountdown(), 1);
    manager.UpdateMap(camera, camera, false);
    EXPECT_FALSE(borders->IsRefreshPending());
    EXPECT_EQ(borders->GetRefreshCountdown(), 0);
}
