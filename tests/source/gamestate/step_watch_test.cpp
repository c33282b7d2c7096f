#include "gamestate/step_watch.h"

#include <gtest/gtest.h>

// Hashes are kept for the last 1,024 hours; a ping is compared when the
// keeper's hash of its hour is known, waits for it when that hour is still to
// come, and is dropped when the hour has passed without it.
TEST(StepWatch, PingsAreComparedWhenTheKeepersHashIsKnown)
{
    CStepWatch watch;
    std::vector<SDesync> found;
    watch.RecordKeepers({100, 7}, found);
    watch.TakePingHash(2, {100, 7}, found);
    watch.TakePingHash(3, {100, 8}, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].m_MachineId, 3);
    EXPECT_EQ(found[0].m_KeepersHash, 7u);

    found.clear();
    watch.TakePingHash(4, {101, 9}, found);
    watch.TakePingHash(5, {99, 9}, found);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(watch.GetWaitingPingCount(), 1u);
    watch.RecordKeepers({101, 10}, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].m_MachineId, 4);
    EXPECT_EQ(watch.GetWaitingPingCount(), 0u);

    watch.RecordOwn({101, 10});
    watch.RecordOwn({101 + CStepWatch::KEPT_HOURS, 11});
    EXPECT_FALSE(watch.FindOwn(101).has_value());
    EXPECT_EQ(watch.FindOwn(101 + CStepWatch::KEPT_HOURS), 11u);
    EXPECT_EQ(watch.GetLatestOwn()->m_Hash, 11u);
    EXPECT_FALSE(watch.FindKeepers(102).has_value());
}

TEST(StepWatch, DumpsOncePerMachineAndFourTimesInAll)
{
    CStepWatch watch;
    EXPECT_TRUE(watch.TakeDumpSlot(2));
    EXPECT_FALSE(watch.TakeDumpSlot(2));
    for (const int machine : {3, 4, 5})
        EXPECT_TRUE(watch.TakeDumpSlot(machine));
    EXPECT_FALSE(watch.TakeDumpSlot(6));
    watch.Clear();
    EXPECT_FALSE(watch.TakeDumpSlot(7));
}
