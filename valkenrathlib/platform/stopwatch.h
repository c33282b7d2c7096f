#pragma once
// A stopwatch over a clock: started afresh from zero, stopped, and read in
// seconds since its start while it runs.

#include <memory>

class CClock;

class CStopwatch
{
public:
    // Null: the monotonic high-resolution clock.
    explicit CStopwatch(std::unique_ptr<CClock> clock = nullptr);
    ~CStopwatch();
    CStopwatch(const CStopwatch&) = delete;
    CStopwatch& operator=(const CStopwatch&) = delete;

    // Runs from zero again.
    void Start();
    void Stop();
    bool IsRunning() const { return m_Running; }
    // Seconds since the last start; 0 while stopped.
    double GetElapsedSeconds() const;

private:
    std::unique_ptr<CClock> m_Clock;
    double m_StartTime = 0.0;
    bool m_Running = false;
};
