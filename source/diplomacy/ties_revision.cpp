/*
 * Keeps one process-wide atomic counter that NoteTiesChange raises by one and GetTiesRevision
 * reads.
 */
#include "diplomacy/ties_revision.h"

#include <atomic>

namespace
{
std::atomic<std::uint64_t> g_TiesRevision{0};
} // namespace

std::uint64_t GetTiesRevision()
{
    return g_TiesRevision.load(std::memory_order_relaxed);
}

void NoteTiesChange()
{
    g_TiesRevision.fetch_add(1, std::memory_order_relaxed);
}
