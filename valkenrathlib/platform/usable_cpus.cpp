// The processors of the calling thread's affinity mask.

#include "platform/usable_cpus.h"

#include <algorithm>
#include <cerrno>
#include <thread>

#include <sched.h>

namespace
{
int GetMachineCpuCount()
{
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// The mask grows until the kernel's fits: machines may number their
// processors past the fixed set's 1024.
int CountAffinityMask()
{
    for (int size = CPU_SETSIZE; size <= (1 << 20); size *= 2)
    {
        cpu_set_t* mask = CPU_ALLOC(size);
        if (mask == nullptr)
            return 0;
        const std::size_t bytes = CPU_ALLOC_SIZE(size);
        CPU_ZERO_S(bytes, mask);
        const int result = sched_getaffinity(0, bytes, mask);
        const int count = result == 0 ? CPU_COUNT_S(bytes, mask) : 0;
        const bool tooSmall = result != 0 && errno == EINVAL;
        CPU_FREE(mask);
        if (!tooSmall)
            return count;
    }
    return 0;
}
} // namespace

int GetUsableCpuCount()
{
    const int count = CountAffinityMask();
    return count > 0 ? count : GetMachineCpuCount();
}
