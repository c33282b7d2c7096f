// The result of a finished game: levels by conditions and points, the
// winner, the line and the theme for the player, and the progress shares.

#include "application/back_end_result.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
constexpr int NONE = CBackEndResult::NO_FACTION;
constexpr int ALLIES = 0;
constexpr int AXIS = 1;

CBackEndResult::TStandings Standings(std::array<int, 3> fulfilled, std::array<int, 3> points)
{
    CBackEndResult::TStandings standings;
    for (std::size_t i = 0; i < standings.size(); ++i)
        standings[i] = {fulfilled[i], points[i], true};
    return standings;
}
} // namespace

// One row per case: fulfilled conditions and points of allies, axis and
// comintern, the conditions required, the levels, the winner and the line a
// player of the allies reads.
TEST(BackEndResult, LevelsWinnerAndLine)
{
    const struct
    {
        const char* m_Case;
        std::array<int, 3> m_Fulfilled;
        std::array<int, 3> m_Points;
        int m_Required;
        std::array<int, 3> m_Levels;
        int m_Winner;
        const char* m_Line;
    } cases[] = {
        {"most conditions, points within the others' sum", {3, 1, 0}, {10, 6, 5}, 3, {1, 5, 5}, ALLIES,
         "STRATEGIC_VICTORY"},
        {"most conditions, points above the others' sum", {3, 1, 0}, {12, 6, 5}, 3, {0, 5, 5}, ALLIES, "WORLD_ORDER"},
        {"most conditions below the number to win: points decide", {2, 1, 0}, {12, 6, 5}, 3, {2, 5, 5}, ALLIES,
         "OPERATIONAL_VICTORY"},
        {"two tied on conditions: points alone decide", {3, 3, 0}, {2, 9, 1}, 3, {5, 2, 5}, AXIS,
         "OPERATIONAL_DEFEAT"},
        {"tied on conditions, no points above the rest", {3, 3, 0}, {4, 4, 1}, 3, {5, 5, 5}, NONE, "STALEMATE"},
        // Points above each other faction's but equal to their sum: 1, 3 or 5, never 2.
        {"points equal to the sum, qualified by conditions", {3, 1, 0}, {4, 1, 3}, 3, {1, 5, 5}, ALLIES,
         "STRATEGIC_VICTORY"},
        {"points equal to the sum, most conditions only", {2, 1, 0}, {4, 1, 3}, 3, {3, 5, 5}, ALLIES,
         "TACTICAL_VICTORY"},
        {"points equal to the sum, conditions tied", {1, 1, 0}, {4, 1, 3}, 3, {5, 5, 5}, NONE, "STALEMATE"},
        {"all points 0", {1, 0, 0}, {0, 0, 0}, 3, {5, 5, 5}, NONE, "STALEMATE"},
        // Conditions outrank points: the strategic winner beats an operational one.
        {"conditions and points in different hands", {3, 1, 0}, {2, 20, 1}, 3, {1, 2, 5}, ALLIES,
         "STRATEGIC_VICTORY"},
        {"the axis wins by conditions", {0, 3, 1}, {5, 5, 5}, 3, {5, 1, 5}, AXIS, "STRATEGIC_DEFEAT"},
        {"negative points: the least negative is above the others' sum", {0, 0, 0}, {-3, -2, -9}, 3, {5, 2, 5},
         AXIS, "OPERATIONAL_DEFEAT"},
    };
    for (const auto& c : cases)
    {
        const CBackEndResult result(Standings(c.m_Fulfilled, c.m_Points), c.m_Required);
        for (int position = 0; position < 3; ++position)
            EXPECT_EQ(result.GetLevel(position), c.m_Levels[static_cast<std::size_t>(position)])
                << c.m_Case << ", faction " << position;
        EXPECT_EQ(result.GetWinner(), c.m_Winner) << c.m_Case;
        EXPECT_EQ(result.GetLineKey(ALLIES), c.m_Line) << c.m_Case;
        EXPECT_STREQ(result.GetTheme(ALLIES), c.m_Winner == ALLIES ? CBackEndResult::VICTORY_THEME
                                                                   : CBackEndResult::DEFEAT_THEME)
            << c.m_Case;
    }
}

// A stalemate and a player outside every faction both hear the defeat theme;
// the world order line is the same for everyone.
TEST(BackEndResult, ThemeAndLineOfPlayersOutsideTheWinningFaction)
{
    const CBackEndResult stalemate(Standings({0, 0, 0}, {0, 0, 0}), 3);
    for (const int player : {ALLIES, AXIS, NONE})
        EXPECT_STREQ(stalemate.GetTheme(player), CBackEndResult::DEFEAT_THEME) << player;

    const CBackEndResult strategic(Standings({3, 1, 0}, {10, 6, 5}), 3);
    EXPECT_EQ(strategic.GetLineKey(NONE), "STRATEGIC_DEFEAT");
    EXPECT_STREQ(strategic.GetTheme(NONE), CBackEndResult::DEFEAT_THEME);

    const CBackEndResult order(Standings({3, 1, 0}, {12, 6, 5}), 3);
    EXPECT_EQ(order.GetLineKey(AXIS), "WORLD_ORDER");
    EXPECT_STREQ(order.GetTheme(AXIS), CBackEndResult::DEFEAT_THEME);
}

// A faction name the data lacks stands as the null faction: it competes with
// its zeros, but points of 0 above the others' negative ones win it nothing.
TEST(BackEndResult, TheNullFactionNeverWins)
{
    CBackEndResult::TStandings standings = Standings({0, 0, 0}, {-3, -2, 0});
    standings[2].m_Valid = false;
    const CBackEndResult result(standings, 3);
    EXPECT_EQ(result.GetLevel(2), CBackEndResult::LEVEL_NONE);
    EXPECT_EQ(result.GetWinner(), NONE);
    EXPECT_EQ(result.GetLineKey(ALLIES), "STALEMATE");
}

// Points may be negative, and so may their sum: the bar never leaves 0 to 100.
TEST(BackEndResult, ProgressSharesStayWithinTheBar)
{
    const struct
    {
        int m_Points;
        int m_Sum;
        int m_Percent;
    } cases[] = {
        {5, 10, 50}, {1, 3, 33}, {0, 0, 0}, {0, 7, 0}, {-3, 7, 0}, {12, 10, 100},
        {-5, -3, 100}, {1, -3, 0}, {-2, 0, 0}, {2, 0, 100}, {2000000, 2000001, 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CBackEndResult::GetProgressPercent(c.m_Points, c.m_Sum), c.m_Percent)
            << c.m_Points << " of " << c.m_Sum;
}
