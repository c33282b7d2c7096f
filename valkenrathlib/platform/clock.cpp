/*
 * Measures elapsed seconds from a counter reached through two function pointers, so the arithmetic
 * does not depend on where the ticks come from. The constructor turns the counter's frequency into
 * a tick length, Start records a tick count, and GetTime scales the ticks since then and adds the
 * time carried over from earlier runs. The null clock keeps no state and reads 0.0.
 */
#include "platform/clock.h"

#include "platform/exception.h"
#include "platform/log.h"

#include <ctime>

namespace
{
bool QueryMonotonicFrequency(std::int64_t& ticksPerSecond)
{
    timespec resolution{};
    if (clock_getres(CLOCK_MONOTONIC, &resolution) != 0)
        return false;
    // clock_getres only shows that the clock exists; the rate is fixed because
    // ReadMonotonicCounter counts in nanoseconds whatever the resolution.
    ticksPerSecond = 1000000000;
    return true;
}

bool ReadMonotonicCounter(std::int64_t& ticks)
{
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return false;
    // The cast comes first so that the product is formed in 64 bits: 2 s and 5 ns give 2000000005.
    ticks = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    return true;
}

const SClockCounter MONOTONIC_COUNTER = {&QueryMonotonicFrequency, &ReadMonotonicCounter};
} // namespace

CClock::~CClock() = default;

void CNullClock::Start()
{
}

void CNullClock::Reset()
{
}

void CNullClock::Stop()
{
}

void CNullClock::Restart()
{
}

double CNullClock::GetTime() const
{
    return 0.0;
}

bool CNullClock::IsRunning() const
{
    return false;
}

const SClockCounter& GetMonotonicCounter()
{
    return MONOTONIC_COUNTER;
}

CHighResolutionClock::CHighResolutionClock() : CHighResolutionClock(MONOTONIC_COUNTER)
{
}

CHighResolutionClock::CHighResolutionClock(const SClockCounter& counter) : m_Counter(&counter)
{
    std::int64_t frequency = 0;
    if (!m_Counter->m_QueryFrequency(frequency))
    {
        LOG(LOG_CATEGORY_CLOCK_COARSE) << "No clock found!" << std::endl;
        throw CClockException(__FILE__, __LINE__, "Could not find clock!");
    }
    if (frequency == 0)
    {
        LOG(LOG_CATEGORY_CLOCK_COARSE) << "Clock rate is zero!" << std::endl;
        throw CClockException(__FILE__, __LINE__, "Clock rate is zero!");
    }
    m_TickLength = 1.0 / static_cast<double>(frequency);
}

void CHighResolutionClock::Start()
{
    std::int64_t count = 0;
    if (!m_Counter->m_ReadCounter(count))
    {
        LOG(LOG_CATEGORY_CLOCK_COARSE) << "Failed to get value of clock!" << std::endl;
        throw CClockException(__FILE__, __LINE__, "Failed to get value of clock!");
    }
    // The carried time is left alone, so a clock stopped at 3 s goes on from 3 s. On a clock still
    // running, the time since the previous Start is dropped.
    m_StartCount = count;
    m_Stopped = false;
}

void CHighResolutionClock::Reset()
{
    m_CarriedTime = 0.0;
    m_Stopped = true;
}

void CHighResolutionClock::Stop()
{
    // Must come before the flag is set: a stopped clock returns the old carried time, and the run
    // just ended would be lost.
    m_CarriedTime = GetTime();
    m_Stopped = true;
}

void CHighResolutionClock::Restart()
{
    Start();
}

double CHighResolutionClock::GetTime() const
{
    if (m_Stopped)
        return m_CarriedTime;
    std::int64_t count = 0;
    if (!m_Counter->m_ReadCounter(count))
        return m_CarriedTime;
    // The difference wraps rather than overflows for a counter that went round.
    const auto elapsed = static_cast<std::int64_t>(static_cast<std::uint64_t>(count) - static_cast<std::uint64_t>(m_StartCount));
    return static_cast<double>(elapsed) * m_TickLength + m_CarriedTime;
}

bool CHighResolutionClock::IsRunning() const
{
    return !m_Stopped;
}
