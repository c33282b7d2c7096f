#pragma once
// A peer's allowance of packets or commands: a bucket that holds at most its
// size, refills by its rate a second and by its rate an update of the host
// (a host that runs the game faster takes the commands that come with it),
// and gives one for each taken. The
// refusals that follow each other within the kick time are one stretch over
// the rate, however many the refill lets through in between; a peer that
// stays over the rate that long is sent away by the caller.

#include <chrono>
#include <optional>

class CRateBucket
{
public:
    using CClock = std::chrono::steady_clock;

    struct SLimits
    {
        double m_Size = 0.0;
        double m_PerSecond = 0.0;
        double m_PerUpdate = 0.0;
        double m_KickSeconds = 0.0;
    };

    // Full at the first take. False, counting the refusal, when empty. The
    // update is the host's count of its updates.
    bool Take(const SLimits& limits, CClock::time_point now, long long update = 0);
    // The stretch over the rate has lasted the kick time.
    bool IsOverTooLong(const SLimits& limits, CClock::time_point now) const;
    // Refilled to its size by the time alone (or never taken from): it holds
    // nothing a new bucket would not.
    bool IsFull(const SLimits& limits, CClock::time_point now) const;

private:
    std::optional<double> m_Level;
    CClock::time_point m_LastRefill{};
    long long m_LastUpdate = 0;
    std::optional<CClock::time_point> m_OverSince;
    std::optional<CClock::time_point> m_LastRefusal;
};
