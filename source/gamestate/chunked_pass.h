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
