#pragma once
// A clock that stands where the test puts it.

#include "platform/clock.h"

class CSteppedClock final : public CClock
{
public:
    void Start() override {}
    void Reset() override {}
    void Stop() override {}
    void Restart() override {}
    double GetTime() const override { return m_Seconds; }
    bool IsRunning() const override { return true; }

    double m_Seconds = 0.0;
};
