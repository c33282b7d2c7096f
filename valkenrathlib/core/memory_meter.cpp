// Memory meters over /proc/self/statm.

#include "core/memory_meter.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

// Converts the kernel's page counts for this process into bytes and measures how far its resident
// set moves between two readings. CMemoryMeter keeps one reading from Start and one from Stop, so
// Start has to run first; without it Stop compares against whatever m_Start already held. A failed
// reading leaves zero counters, and the callers below carry on with those zeros.
bool GetProcessMemoryCounters(SProcessMemoryCounters& counters)
{
    counters = SProcessMemoryCounters();
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr)
        return false;
    // The first two fields: the address space and the resident set, in pages.
    unsigned long long sizePages = 0;
    unsigned long long residentPages = 0;
    const int fields = std::fscanf(file, "%llu %llu", &sizePages, &residentPages);
    std::fclose(file);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (fields != 2 || pageSize <= 0)
        return false;
    counters.m_VirtualSize = sizePages * static_cast<std::uint64_t>(pageSize);
    counters.m_WorkingSetSize = residentPages * static_cast<std::uint64_t>(pageSize);
    return true;
}

float GetUsedMemoryKB()
{
    SProcessMemoryCounters counters;
    GetProcessMemoryCounters(counters);
    return static_cast<float>(counters.m_WorkingSetSize) / 1024.0f;
}

void CMemoryMeter::Start()
{
    GetProcessMemoryCounters(m_Start);
}

float CMemoryMeter::Stop()
{
    GetProcessMemoryCounters(m_Stop);
    // Unsigned subtraction reinterpreted as signed, then held to 32 bits.
    const auto difference = static_cast<std::int64_t>(m_Stop.m_WorkingSetSize - m_Start.m_WorkingSetSize);
    // A drop from 8192 to 4096 bytes arrives here as -4096 and returns -4.0; clamping before the
    // cast keeps a growth beyond 2 GB from turning negative.
    m_Difference = static_cast<std::int32_t>(std::clamp<std::int64_t>(difference, INT32_MIN, INT32_MAX));
    return static_cast<float>(m_Difference) / 1024.0f;
}
