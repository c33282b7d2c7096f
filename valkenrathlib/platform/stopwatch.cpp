/*
 * Measures seconds since the last start as the difference between two readings of one owned clock,
 * which the constructor starts once and which Stop leaves running.
 */
#include "platform/stopwatch.h"

#include "platform/clock.h"

CStopwatch::CStopwatch(std::unique_ptr<CClock> clock) : m_Clock(std::move(clock))
{
    if (m_Clock == nullptr)
        m_Clock = std::make_unique<CHighResolutionClock>();
    m_Clock->Start();
}

CStopwatch::~CStopwatch() = default;

void CStopwatch::Start()
{
    m_StartTime = m_Clock->GetTime();
    m_Running = true;
}

void CStopwatch::Stop()
{
    m_Running = false;
}

double CStopwatch::GetElapsedSeconds() const
{
    return m_Running ? m_Clock->GetTime() - m_StartTime : 0.0;
}
