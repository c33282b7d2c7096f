#pragma once
// The process's memory for the start-up and loading log lines: the resident
// set (the working set) and the virtual size, read from /proc/self/statm.

#include <cstdint>

struct SProcessMemoryCounters
{
    // Bytes of the process in memory.
    std::uint64_t m_WorkingSetSize = 0;
    // Bytes of the process's address space.
    std::uint64_t m_VirtualSize = 0;
};

// The counters now; false, with zero counters, when they cannot be read.
bool GetProcessMemoryCounters(SProcessMemoryCounters& counters);

// The working set in kilobytes.
float GetUsedMemoryKB();

// Measures how much the working set grew over a piece of work.
class CMemoryMeter
{
public:
    // Takes the start counters.
    void Start();
    // Takes the stop counters, keeps the growth of the working set in bytes
    // (negative when it shrank, held to the 32-bit range) and returns it in kilobytes.
    float Stop();

    std::int32_t GetDifference() const { return m_Difference; }
    const SProcessMemoryCounters& GetStartCounters() const { return m_Start; }
    const SProcessMemoryCounters& GetStopCounters() const { return m_Stop; }
    SProcessMemoryCounters& GetStartCounters() { return m_Start; }

private:
    SProcessMemoryCounters m_Start;
    SProcessMemoryCounters m_Stop;
    std::int32_t m_Difference = 0;
};
