#pragma once
// Runs a pass over the indices [0, count) on the worker threads in chunks of
// at least grain indices. A pass that fits one chunk runs on the calling
// thread and never wakes the workers: a small world's few provinces or
// countries take less time than waking them, and workers left spinning
// after a wake slow the serial steps that follow.

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

template <class TFunctor>
void RunChunkedPass(unsigned count, unsigned grain, const TFunctor& functor)
{
    if (count == 0)
        return;
    const tbb::blocked_range<unsigned> range(0, count, std::max(grain, 1u));
    if (count <= grain)
    {
        functor(range);
        return;
    }
    tbb::parallel_for(range, functor, tbb::auto_partitioner());
}

// The indices [0, weights.size()) heaviest first, those of one weight in
// index order.
inline void OrderHeaviestFirst(const std::vector<std::size_t>& weights, std::vector<unsigned>& order)
{
    order.resize(weights.size());
    for (unsigned i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&weights](unsigned a, unsigned b) { return weights[a] > weights[b]; });
}

// Runs functor(index) for every index of the order on the worker threads:
// each task takes the next index until none is left, so that the heavy
// elements start first and the light ones fill the gaps. A pass whose
// elements differ a hundredfold in cost (a great power against a minor)
// would otherwise wait on the one chunk that holds the heavy ones. The
// order decides only who runs when: each element writes only itself.
template <class TFunctor>
void RunQueuedPass(const std::vector<unsigned>& order, const TFunctor& functor)
{
    RunQueuedPass(order, functor, [](const std::atomic<int>&) {});
}

// As above; a task that finds no index left calls idle(busy) on its thread,
// where busy counts the tasks still running an element. The idle work must
// leave alone whatever the elements read or write, and should return soon
// after busy falls to 0, which holds up the pass's end.
template <class TFunctor, class TIdle>
void RunQueuedPass(const std::vector<unsigned>& order, const TFunctor& functor, const TIdle& idle)
{
    const auto count = static_cast<unsigned>(order.size());
    std::atomic<unsigned> next{0};
    std::atomic<int> busy{0};
    tbb::parallel_for(
        tbb::blocked_range<unsigned>(0, count, 1),
        [&](const tbb::blocked_range<unsigned>&) {
            busy.fetch_add(1, std::memory_order_relaxed);
            for (unsigned n = next.fetch_add(1); n < count; n = next.fetch_add(1))
                functor(order[n]);
            busy.fetch_sub(1, std::memory_order_relaxed);
            idle(busy);
        },
        tbb::simple_partitioner());
}
