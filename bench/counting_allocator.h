#pragma once
// Replaces the global allocation functions with ones that count every
// allocation, so a benchmark can report how many a pass makes. Include it in
// exactly one file of a benchmark executable.

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench
{
inline std::atomic<long long> g_Allocations{0};

// Allocations made so far by the whole program.
inline long long AllocationCount()
{
    return g_Allocations.load(std::memory_order_relaxed);
}
} // namespace bench

void* operator new(std::size_t size)
{
    bench::g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size != 0 ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
