/*
 * Takes the meter's readings around a 64 MiB allocation and checks that its byte difference,
 * returned kilobytes and two snapshots agree.
 */
#include "core/memory_meter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

TEST(MemoryMeter, ReportsTheResidentSetAndItsGrowth)
{
    SProcessMemoryCounters counters;
    ASSERT_TRUE(GetProcessMemoryCounters(counters));
    EXPECT_GT(counters.m_WorkingSetSize, 0u);
    EXPECT_GE(counters.m_VirtualSize, counters.m_WorkingSetSize);
    EXPECT_GT(GetUsedMemoryKB(), 0.0f);

    CMemoryMeter meter;
    meter.Start();
    // 64 MiB touched page by page becomes resident.
    const std::size_t size = 64u << 20;
    std::unique_ptr<char[]> block(new char[size]);
    std::memset(block.get(), 1, size);
    const float grownKB = meter.Stop();
    // Half the block, 33554432 bytes, is enough to pass, so other pages may leave the resident set
    // meanwhile.
    EXPECT_GE(meter.GetDifference(), 32 << 20);
    EXPECT_FLOAT_EQ(grownKB, static_cast<float>(meter.GetDifference()) / 1024.0f);
    EXPECT_GE(meter.GetStopCounters().m_WorkingSetSize, meter.GetStartCounters().m_WorkingSetSize);
    EXPECT_EQ(block[size - 1], 1);
}
