// Scroll ranges in thousandths and the scroll-bar group's distribution.

#include "gui/scroll_range.h"
#include "gui/scrollbar_distributor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(ScrollRange, ThousandthsAndPositions)
{
    // Values round to the nearest thousandth: 2.9996 is 2999.6 thousandths and gives 3000, and
    // -0.0006 gives -1. Values too large for 32 bits stop at the type's limits, and NaN becomes 0.
    const struct { double value; std::int32_t thousandths; } values[] = {
        {2.9996, 3000}, {1.0, 1000}, {-1.0, -1000}, {0.0004, 0}, {-0.0006, -1},
        {1e12, std::numeric_limits<std::int32_t>::max()}, {-1e12, std::numeric_limits<std::int32_t>::min()},
        {std::nan(""), 0},
    };
    for (const auto& c : values)
        EXPECT_EQ(ToThousandths(c.value), c.thousandths) << c.value;

    // The last number counts positions, both ends included: 5000 / 1000 + 1 = 6. A step of 0
    // cannot be divided by and gives one position.
    EXPECT_EQ(MakeScrollRange(0, 5000, 1000), (SScrollRange{0, 5000, 1000, 6}));
    EXPECT_EQ(MakeScrollRange(0, 1000, 10), (SScrollRange{0, 1000, 10, 101}));
    EXPECT_EQ(MakeScrollRange(0, 5000, 0), (SScrollRange{0, 5000, 0, 1}));
}

TEST(ScrollRange, SnapsToTheGrid)
{
    const SScrollRange grid = MakeScrollRange(0, 5000, 1000);
    const SScrollRange fine = MakeScrollRange(-2000, 2000, 1);
    const SScrollRange flat = MakeScrollRange(3000, 9000, 0);
    // A value halfway between two positions goes to the lower one, so 2500 gives 2000 and 2501
    // gives 3000. Values outside the range stop at its ends, and a step of 0 always gives the
    // minimum.
    const struct { std::int64_t value; const SScrollRange* range; std::int32_t snapped; } cases[] = {
        {2400, &grid, 2000}, {2500, &grid, 2000}, {2501, &grid, 3000}, {9000, &grid, 5000}, {-700, &grid, 0},
        {1234, &fine, 1234}, {5000, &fine, 2000}, {-5000, &fine, -2000},
        {7777, &flat, 3000}, {-1, &flat, 3000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SnapToRange(c.value, *c.range), c.snapped) << c.value;
}

namespace
{
// Each bar runs from 0 to 10000 in steps of 1000, which makes 11 positions. The total is set
// before Rebalance, which shares it out as 5000 each.
CScrollbarDistributor TwoEqualBars()
{
    CScrollbarDistributor group;
    group.AddEntry({0, 0, 10000, 1000, 11, false});
    group.AddEntry({0, 0, 10000, 1000, 11, false});
    group.SetTotal(10000);
    group.Rebalance();
    return group;
}
} // namespace

TEST(ScrollbarGroup, TwoEqualBarsStartAtHalfAndMoveOppositely)
{
    CScrollbarDistributor group = TwoEqualBars();
    EXPECT_EQ(group.GetEntries()[0].m_Value, 5000);
    EXPECT_EQ(group.GetEntries()[1].m_Value, 5000);
    EXPECT_EQ(group.SetEntry(0, 6000), 6000);
    EXPECT_EQ(group.GetEntries()[1].m_Value, 4000);
    // Only whole steps move: 2500 at a step of 1000 lowers entry 0 by 2000, and entry 1 gains the
    // same.
    group.Lower(0, 2500);
    EXPECT_EQ(group.GetEntries()[0].m_Value, 4000);
    EXPECT_EQ(group.GetEntries()[1].m_Value, 6000);
}

TEST(ScrollbarGroup, LockedEntryNeverChanges)
{
    CScrollbarDistributor group;
    for (int i = 0; i < 3; ++i)
        group.AddEntry({0, 0, 10000, 1000, 11, false});
    group.SetTotal(15000);
    group.Rebalance();
    group.SetLocked(1, true);
    const std::int32_t locked = group.GetEntries()[1].m_Value;
    // The lock has to hold against moves of its neighbours as well as moves aimed at entry 1
    // itself, and the sum must still equal the total.
    group.Raise(0, 3000);
    group.Lower(2, 2000);
    group.Raise(1, 1000);
    group.Lower(1, 1000);
    EXPECT_EQ(group.GetEntries()[1].m_Value, locked);
    std::int64_t sum = 0;
    for (const auto& entry : group.GetEntries())
        sum += entry.m_Value;
    EXPECT_EQ(sum, 15000);
}

TEST(ScrollbarGroup, RaisingChangesNothingWhenTheOthersAreAtTheirMinimum)
{
    CScrollbarDistributor group = TwoEqualBars();
    group.SetEntry(0, 10000);
    EXPECT_EQ(group.GetEntries()[1].m_Value, 0);
    // Hands the whole total to entry 1; the two calls after it bring it back, so the same state is
    // reached by another route.
    group.Lower(0, 10000);
    group.SetEntry(1, 0);
    group.SetEntry(0, 10000);
    // A copy, so that Raise cannot change the values it is compared with.
    const auto before = group.GetEntries();
    group.Raise(0, 1000);
    EXPECT_EQ(group.GetEntries()[0].m_Value, before[0].m_Value);
    EXPECT_EQ(group.GetEntries()[1].m_Value, before[1].m_Value);
}

TEST(ScrollbarGroup, OffGridAndStepZeroEntriesEnd)
{
    // Minima off the step grid leave an amount no entry can move by a whole step.
    CScrollbarDistributor offGrid;
    offGrid.AddEntry({0, 333, 5333, 1000, 6, false});
    offGrid.AddEntry({0, 333, 5333, 1000, 6, false});
    offGrid.SetTotal(10500);
    offGrid.Rebalance();
    // Five steps from 0 reach 5000, and a sixth would pass the maximum of 5333. That places 10000
    // of the 10500, and Rebalance has to stop with 500 left over.
    EXPECT_EQ(offGrid.GetEntries()[0].m_Value, 5000);
    EXPECT_EQ(offGrid.GetEntries()[1].m_Value, 5000);

    CScrollbarDistributor flat;
    flat.AddEntry({0, 0, 5000, 0, 1, false});
    flat.AddEntry({0, 0, 5000, 0, 1, false});
    flat.SetTotal(5000);
    // With a step of 0 no move can use up what is left, so these calls must return without waiting
    // for the total to be met.
    flat.Rebalance();
    flat.Raise(0, 1000);
    flat.Lower(1, 1000);
    EXPECT_EQ(flat.SetEntry(0, 3000), flat.GetEntries()[0].m_Value);
}
