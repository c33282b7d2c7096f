// The allowance bucket of a peer and its stretches over the rate.

#include "net/rate_bucket.h"

#include <algorithm>

namespace
{
double RateBucketSeconds(CRateBucket::CClock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}
} // namespace

bool CRateBucket::Take(const SLimits& limits, CClock::time_point now, long long update)
{
    // Without a level nothing was taken yet: the bucket starts full and the old times mean
    // nothing. A clock or an update count that went back adds nothing.
    const double seconds = m_Level ? std::max(0.0, RateBucketSeconds(now - m_LastRefill)) : 0.0;
    const double updates = m_Level ? static_cast<double>(std::max(0LL, update - m_LastUpdate)) : 0.0;
    // With 50 a second and 8 an update, a level of 0.5 after 0.1 seconds and 2 updates becomes 0.5
    // + 5 + 16 = 21.5.
    m_Level = std::min(limits.m_Size, m_Level.value_or(limits.m_Size) + seconds * limits.m_PerSecond +
                                          updates * limits.m_PerUpdate);
    m_LastRefill = now;
    m_LastUpdate = update;
    // With a kick time of 10, refusals at 0 and 8 seconds are one stretch counted from 0; one at
    // 19 starts a new stretch.
    const bool stretchOver = !m_LastRefusal || RateBucketSeconds(now - *m_LastRefusal) > limits.m_KickSeconds;
    if (*m_Level >= 1.0)
    {
        *m_Level -= 1.0;
        if (stretchOver)
            m_OverSince.reset();
        return true;
    }
    if (!m_OverSince || stretchOver)
        m_OverSince = now;
    m_LastRefusal = now;
    return false;
}

bool CRateBucket::IsOverTooLong(const SLimits& limits, CClock::time_point now) const
{
    return m_OverSince && RateBucketSeconds(now - *m_OverSince) >= limits.m_KickSeconds;
}

bool CRateBucket::IsFull(const SLimits& limits, CClock::time_point now) const
{
    if (!m_Level)
        return true;
    // Updates are left out, so the answer may be late but not early.
    const double seconds = std::max(0.0, RateBucketSeconds(now - m_LastRefill));
    return *m_Level + seconds * limits.m_PerSecond >= limits.m_Size;
}
