// The queued pass: every element of the order runs once, whatever the
// threads, and the order puts the heaviest first with ties in index order.

#include "gamestate/chunked_pass.h"

#include <gtest/gtest.h>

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
