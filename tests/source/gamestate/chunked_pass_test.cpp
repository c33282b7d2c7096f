// The queued pass: every element of the order runs once, whatever the
// threads, and the order puts the heaviest first with ties in index order;
// the idle work of a task comes only once no element is left to take.

#include "gamestate/chunked_pass.h"

#include <gtest/gtest.h>

#include <tbb/task_arena.h>

#include <atomic>
#include <cstddef>
#include <vector>

TEST(QueuedPass, TheOrderIsHeaviestFirstWithTiesInIndexOrder)
{
    const std::vector<std::size_t> weights = {3, 0, 7, 3, 7, 1};
    std::vector<unsigned> order = {9, 9};
    OrderHeaviestFirst(weights, order);
    EXPECT_EQ(order, (std::vector<unsigned>{2, 4, 0, 3, 5, 1}));
    OrderHeaviestFirst({}, order);
    EXPECT_TRUE(order.empty());
}

// Each element counts its runs; one missed or run twice shows in its count.
TEST(QueuedPass, EveryElementOfTheOrderRunsOnce)
{
    for (const unsigned count : {0u, 1u, 5u, 1000u})
    {
        std::vector<std::size_t> weights(count);
        for (unsigned i = 0; i < count; ++i)
            weights[i] = (i * 7919u) % 13u;
        std::vector<unsigned> order;
        OrderHeaviestFirst(weights, order);
        std::vector<std::atomic<int>> runs(count);
        RunQueuedPass(order, [&runs](unsigned i) { runs[i].fetch_add(1); });
        for (unsigned i = 0; i < count; ++i)
            ASSERT_EQ(runs[i].load(), 1) << "element " << i << " of " << count;
    }
}

// An idle task finds every element taken, and once the tasks it counts as
// busy fall to none, every element is done; a count that never fell would
// hang the pass here. Taken is not yet started: each other thread may hold
// one element it has taken and not begun.
TEST(QueuedPass, IdleWorkStartsWhenNoElementIsLeftAndBusyFallsWhenAllAreDone)
{
    const auto threads = static_cast<unsigned>(tbb::this_task_arena::max_concurrency());
    for (const unsigned count : {0u, 1u, 64u, 1000u})
    {
        std::vector<unsigned> order(count);
        for (unsigned i = 0; i < count; ++i)
            order[i] = i;
        std::atomic<unsigned> started{0};
        std::atomic<unsigned> finished{0};
        std::atomic<int> idleCalls{0};
        std::atomic<int> earlyIdles{0};
        std::atomic<int> unfinishedAtRest{0};
        RunQueuedPass(
            order,
            [&](unsigned) {
                started.fetch_add(1);
                finished.fetch_add(1);
            },
            [&](const std::atomic<int>& busy) {
                idleCalls.fetch_add(1);
                if (count - started.load() > threads)
                    earlyIdles.fetch_add(1);
                while (busy.load() > 0)
                {
                }
                if (finished.load() != count)
                    unfinishedAtRest.fetch_add(1);
            });
        EXPECT_EQ(finished.load(), count);
        EXPECT_EQ(earlyIdles.load(), 0) << count;
        EXPECT_EQ(unfinishedAtRest.load(), 0) << count;
        EXPECT_EQ(idleCalls.load() > 0, count > 0) << count;
    }
}
