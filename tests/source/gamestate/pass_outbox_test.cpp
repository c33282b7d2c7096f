// The outboxes of the parallel passes and the queue of units to remove: what
// worker threads leave is carried out in index order, and removals come out
// sorted, each once.

#include "gamestate/pass_outbox.h"
#include "gamestate/unit_removal_queue.h"

#include <gtest/gtest.h>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <thread>
#include <vector>

TEST(PassOutbox, SlotsAreCarriedOutInIndexOrder)
{
    CPassOutbox outbox;
    constexpr unsigned COUNT = 200;
    outbox.Reset(COUNT);
    std::vector<unsigned> done;
    tbb::parallel_for(tbb::blocked_range<unsigned>(0, COUNT, 1), [&](const tbb::blocked_range<unsigned>& range) {
        for (unsigned i = range.end(); i-- > range.begin();)
        {
            outbox.Defer(i, [&done, i] { done.push_back(i * 2); });
            outbox.Defer(i, [&done, i] { done.push_back(i * 2 + 1); });
        }
    });
    EXPECT_TRUE(done.empty());
    outbox.Flush();
    ASSERT_EQ(done.size(), 2 * COUNT);
    for (unsigned i = 0; i < done.size(); ++i)
        ASSERT_EQ(done[i], i);
    outbox.Flush();
    EXPECT_EQ(done.size(), 2 * COUNT);
}

// The slots are kept from pass to pass for their room: a later pass, of
// fewer elements or more, carries out only what it was given.
TEST(PassOutbox, ALaterPassRunsOnlyItsOwnEntries)
{
    CPassOutbox outbox;
    std::vector<int> done;
    outbox.Reset(3);
    for (int i = 0; i < 3; ++i)
        outbox.Defer(static_cast<std::size_t>(i), [&done, i] { done.push_back(i); });
    outbox.Flush();
    for (const std::size_t count : {std::size_t{2}, std::size_t{4}})
    {
        done.clear();
        outbox.Reset(count);
        outbox.Defer(count - 1, [&done] { done.push_back(10); });
        outbox.Defer(0, [&done] { done.push_back(20); });
        outbox.Flush();
        EXPECT_EQ(done, (std::vector<int>{20, 10})) << count;
    }
}

TEST(UnitRemovalQueue, TakesSortedIdentitiesOnceWhateverThePushOrder)
{
    CUnitRemovalQueue queue;
    std::vector<std::thread> threads;
    for (std::uint32_t t = 0; t < 4; ++t)
        threads.emplace_back([&queue, t] {
            for (std::uint32_t id = 50; id-- > 0;)
                queue.Push(CID(41 + (id + t) % 2, id));
        });
    for (std::thread& thread : threads)
        thread.join();
    const std::vector<CID> taken = queue.TakeSorted();
    ASSERT_EQ(taken.size(), 100u);
    for (std::size_t i = 0; i < taken.size(); ++i)
    {
        EXPECT_EQ(taken[i].GetType(), i < 50 ? 41u : 42u);
        EXPECT_EQ(taken[i].GetId(), static_cast<std::uint32_t>(i % 50));
    }
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_TRUE(queue.TakeSorted().empty());
}
