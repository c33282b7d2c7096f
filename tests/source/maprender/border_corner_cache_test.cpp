// The corner cache of the border bitmap: its tables for three corners, the
// look-up of a pixel, and the refresh of controller borders, fog weights and
// diagonal marks along a diagonal step.

#include "border_fixture.h"

namespace
{
// Province 1 in the lower right meets 2 along a border whose corner at (2, 2)
// the map cache cuts diagonally (its upper-left corner flag).
const std::vector<std::string> DIAGONAL_STEP = {"222222", "222222", "221111", "221111", "221111"};

// Two corners of province 1 and one of province 2.
const std::vector<std::vector<SCornerPoint>> CORNER_LISTS = {{}, {{2, 2}, {3, 2}}, {{1, 3}}, {}};
} // namespace

TEST_F(BorderMapTest, CornerCacheTables)
{
    LoadHandMap(SHandMap::FromRows(DIAGONAL_STEP, 4));
    ASSERT_EQ(m_MapCache->GetCode(2, 2) & 15, COrvMapCache::CODE_UPPER_LEFT);
    CBorderManager& borders = MakeBorders();
    const std::vector<SBorderTexel> bitmap = borders.GetBitmap();
    // The cut corner: no border code of its own, the diagonal code 2.
    EXPECT_EQ(borders.GetTexel(2, 2), (SBorderTexel{0, 64, 0, 2}));
    EXPECT_EQ(borders.GetTexel(3, 2).m_A, 4);

    borders.BuildCornerCache(CORNER_LISTS);
    EXPECT_FALSE(borders.HasBitmap());
    EXPECT_TRUE(borders.IsRefreshPending());
    // Rows 1 to 4 hold (2 3), (1 2 3 4), (0 1 2 3) and (1).
    EXPECT_EQ(borders.GetCornerRowStarts(), (std::vector<std::int32_t>{0, 0, 2, 6, 10, 11, 11}));
    EXPECT_EQ(borders.GetCornerColumns(), (std::vector<std::int16_t>{2, 3, 1, 2, 3, 4, 0, 1, 2, 3, 1}));
    EXPECT_EQ(borders.GetCornerListedFlags(), (std::vector<std::uint8_t>{0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(borders.GetCornerNeighbourPairs(), (std::vector<std::int16_t>{-3, 5, -3, 5, -5, 3}));
    const std::vector<std::pair<int, int>> pixels = {{2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2},
                                                     {0, 3}, {1, 3}, {2, 3}, {3, 3}, {1, 4}};
    for (std::size_t entry = 0; entry < pixels.size(); ++entry)
    {
        const auto [x, y] = pixels[entry];
        EXPECT_EQ(borders.FindCornerEntry(x, y), static_cast<int>(entry));
        ASSERT_NE(borders.FindCornerTexel(x, y), nullptr);
        EXPECT_EQ(*borders.FindCornerTexel(x, y), bitmap[static_cast<std::size_t>(y * 7 + x)]) << x << ", " << y;
    }
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {4, 1}, {5, 2}, {0, 2}, {2, 4}, {1, 5}, {-1, 2}})
    {
        EXPECT_EQ(borders.FindCornerEntry(x, y), -1) << x << ", " << y;
        EXPECT_EQ(borders.FindCornerTexel(x, y), nullptr) << x << ", " << y;
    }
    EXPECT_EQ(borders.GetTexel(2, 2), SBorderTexel{});
}

TEST_F(BorderMapTest, CornerRefreshFollowsControllersAndFog)
{
    LoadHandMap(SHandMap::FromRows(DIAGONAL_STEP, 4));
    CBorderManager& borders = MakeBorders();
    borders.BuildCornerCache(CORNER_LISTS);
    const auto texel = [&borders](int x, int y) { return *borders.FindCornerTexel(x, y); };

    // One controller everywhere: no controller border, no diagonal mark.
    borders.RefreshCorners(CBorderManager::REFRESH_CONTROLLERS);
    borders.FixCornerDiagonals();
    borders.LinkCornerDiagonals();
    EXPECT_EQ(texel(2, 2), (SBorderTexel{0, 64, 0, 2}));
    EXPECT_EQ(texel(3, 2).m_B, 0);
    EXPECT_EQ(texel(3, 2).m_A, 4);

    // Province 2 taken by country 1. At (2, 2) the borders on the left and
    // above are cut by the diagonal, which takes the controller mark; (3, 2)
    // beside it links to that diagonal; (1, 3) borders 1 on its right.
    m_Map->GetProvince(2)->ChangeController(CCountryTag("AAA", 1));
    borders.RefreshCorners(CBorderManager::REFRESH_CONTROLLERS);
    EXPECT_EQ(texel(2, 2).m_B, CBorderManager::DIRECTION_LEFT | CBorderManager::DIRECTION_ABOVE);
    borders.FixCornerDiagonals();
    EXPECT_EQ(texel(2, 2).m_B, 0);
    EXPECT_EQ(texel(2, 2).m_A, 2 | CBorderManager::DIAGONAL_CONTROLLER);
    borders.LinkCornerDiagonals();
    EXPECT_EQ(texel(3, 2).m_B, CBorderManager::DIRECTION_ABOVE);
    EXPECT_EQ(texel(3, 2).m_A, 4 | CBorderManager::DIAGONAL_CONTROLLER);
    EXPECT_EQ(texel(1, 3).m_B, CBorderManager::DIRECTION_RIGHT);
    EXPECT_EQ(texel(1, 3).m_A, 0);
    // Untouched neighbours keep what the bitmap held.
    EXPECT_EQ(texel(2, 1).m_B, 0);

    // The fog: player 1 cannot see province 2.
    m_View.m_Player = 1;
    SetHidden(1, false);
    SetHidden(2, true);
    borders.RefreshCorners(CBorderManager::REFRESH_FOG);
    EXPECT_EQ(texel(2, 2).m_G, 44);
    EXPECT_EQ(texel(3, 2).m_G, 54);
    // (1, 3) is hidden itself, with two hidden neighbours and its left one
    // (column 0) read as empty.
    EXPECT_EQ(texel(1, 3).m_G, 10);
    EXPECT_EQ(texel(2, 2).m_B, 0);
    SetFogOfWar(false);
    borders.RefreshCorners(CBorderManager::REFRESH_FOG);
    EXPECT_EQ(texel(1, 3).m_G, 64);
}
