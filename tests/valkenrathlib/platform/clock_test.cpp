#include "platform/clock.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace
{
// A counter the test moves by hand: 1000 ticks per second.
std::int64_t g_Ticks = 0;
std::int64_t g_Frequency = 1000;
bool g_FrequencyReadable = true;
bool g_CounterReadable = true;

bool FakeFrequency(std::int64_t& ticksPerSecond)
{
    ticksPerSecond = g_Frequency;
    return g_FrequencyReadable;
}

bool FakeCounter(std::int64_t& ticks)
{
    ticks = g_Ticks;
    return g_CounterReadable;
}

const SClockCounter FAKE_COUNTER = {&FakeFrequency, &FakeCounter};

class ClockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Ticks = 0;
        g_Frequency = 1000;
        g_FrequencyReadable = true;
        g_CounterReadable = true;
    }
    void TearDown() override { ResetLogging(); }
};
} // namespace

TEST_F(ClockTest, TimeAccumulatesAcrossStopAndStart)
{
    CHighResolutionClock clock(FAKE_COUNTER);
    EXPECT_EQ(clock.GetTime(), 0.0);
    EXPECT_FALSE(clock.IsRunning());

    g_Ticks = 100;
    clock.Start();
    EXPECT_TRUE(clock.IsRunning());
    g_Ticks = 600;
    EXPECT_DOUBLE_EQ(clock.GetTime(), 0.5);
    clock.Stop();
    EXPECT_FALSE(clock.IsRunning());
    // The time while stopped is not counted.
    g_Ticks = 5000;
    EXPECT_DOUBLE_EQ(clock.GetTime(), 0.5);
    clock.Restart();
    g_Ticks = 5250;
    EXPECT_DOUBLE_EQ(clock.GetTime(), 0.75);

    clock.Reset();
    EXPECT_FALSE(clock.IsRunning());
    g_Ticks = 9000;
    EXPECT_EQ(clock.GetTime(), 0.0);
}

TEST_F(ClockTest, FailuresAreLoggedAndThrown)
{
    const struct
    {
        bool frequencyReadable;
        std::int64_t frequency;
        const char* log;
        const char* description;
    } cases[] = {
        {false, 1000, "No clock found!\n", "Could not find clock!"},
        {true, 0, "Clock rate is zero!\n", "Clock rate is zero!"},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> lines;
        ResetLogging();
        SetDefaultLogSink(new CRecordingLogger(&lines));
        SetLogger(new CLogRouter);
        g_FrequencyReadable = c.frequencyReadable;
        g_Frequency = c.frequency;
        try
        {
            CHighResolutionClock clock(FAKE_COUNTER);
            ADD_FAILURE() << c.description;
        }
        catch (const CClockException& e)
        {
            EXPECT_EQ(e.GetDescription(), c.description);
        }
        ASSERT_EQ(lines.size(), 1u) << c.description;
        EXPECT_EQ(lines[0], std::string("261:") + c.log);
    }
}

TEST_F(ClockTest, UnreadableCounterFailsStart)
{
    std::vector<std::string> lines;
    SetDefaultLogSink(new CRecordingLogger(&lines));
    SetLogger(new CLogRouter);
    CHighResolutionClock clock(FAKE_COUNTER);
    g_CounterReadable = false;
    EXPECT_THROW(clock.Start(), CClockException);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "261:Failed to get value of clock!\n");
    EXPECT_FALSE(clock.IsRunning());
}

TEST(MonotonicClock, Advances)
{
    CHighResolutionClock clock;
    clock.Start();
    const double first = clock.GetTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const double second = clock.GetTime();
    EXPECT_GE(first, 0.0);
    EXPECT_GE(second - first, 0.029);
    EXPECT_LT(second, 60.0);
}
