#pragma once
// Real time for the engine: the clock interface, the inert clock of the default
// system, and the high-resolution clock over the monotonic counter.

#include <cstdint>

class CClock
{
public:
    virtual ~CClock();

    // Reads the counter as the start value and marks the clock running.
    virtual void Start() = 0;
    // Sets the carried time to 0 and marks the clock stopped.
    virtual void Reset() = 0;
    // Freezes the current time into the carried time and marks the clock stopped.
    virtual void Stop() = 0;
    // The same as Start.
    virtual void Restart() = 0;
    // Seconds: while running, the time since Start plus the carried time.
    virtual double GetTime() const = 0;
    virtual bool IsRunning() const = 0;
};

// The default system's clock: 0.0 seconds, never running.
class CNullClock : public CClock
{
public:
    void Start() override;
    void Reset() override;
    void Stop() override;
    void Restart() override;
    double GetTime() const override;
    bool IsRunning() const override;
};

// Where the high-resolution clock reads its counter. Each function answers false
// when the operating system cannot give the value.
struct SClockCounter
{
    bool (*m_QueryFrequency)(std::int64_t& ticksPerSecond);
    bool (*m_ReadCounter)(std::int64_t& ticks);
};

// The monotonic clock, counted in nanoseconds.
const SClockCounter& GetMonotonicCounter();

// Time accumulates across Stop and Start: Stop freezes the total, the next Start
// continues from it, Reset returns it to 0. GetTime only reads, so any thread may
// read a running clock; Start, Stop and Reset belong to the owner.
class CHighResolutionClock : public CClock
{
public:
    // Throws CClockException when the counter has no frequency.
    CHighResolutionClock();
    explicit CHighResolutionClock(const SClockCounter& counter);

    // Throws CClockException when the counter cannot be read.
    void Start() override;
    void Reset() override;
    void Stop() override;
    void Restart() override;
    double GetTime() const override;
    bool IsRunning() const override;

private:
    const SClockCounter* m_Counter;
    std::int64_t m_StartCount = 0;
    double m_CarriedTime = 0.0;
    double m_TickLength = 0.0;
    bool m_Stopped = true;
};
