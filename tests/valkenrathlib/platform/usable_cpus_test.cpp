#include "platform/usable_cpus.h"

#include <gtest/gtest.h>

#include <thread>

#include <sched.h>

namespace
{
// Runs the check on a new thread whose mask holds only the first processor
// of the current mask, leaving this thread's mask as it was.
int CountOnOneProcessor()
{
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof(mask), &mask) != 0)
        return -1;
    int first = 0;
    while (first < CPU_SETSIZE && !CPU_ISSET(first, &mask))
        ++first;
    int count = -1;
    std::thread worker([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        if (sched_setaffinity(0, sizeof(one), &one) == 0)
            count = GetUsableCpuCount();
    });
    worker.join();
    return count;
}
} // namespace

TEST(UsableCpusTest, CountsTheProcessorsOfTheMask)
{
    cpu_set_t mask;
    CPU_ZERO(&mask);
    ASSERT_EQ(sched_getaffinity(0, sizeof(mask), &mask), 0);
    EXPECT_EQ(GetUsableCpuCount(), CPU_COUNT(&mask));
    EXPECT_GE(GetUsableCpuCount(), 1);
}

TEST(UsableCpusTest, FollowsANarrowedMask)
{
    EXPECT_EQ(CountOnOneProcessor(), 1);
}
