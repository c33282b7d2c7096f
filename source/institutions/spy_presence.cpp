// A country's spies in one country.

#include "institutions/spy_presence.h"

#include <algorithm>
#include <cstdint>

CSpyPresence::CSpyPresence(const CCountryTag& target, const CCountryTag& owner) : m_Target(target), m_Owner(owner)
{
}

void CSpyPresence::Reset()
{
    m_Level = CFixedPoint();
    m_Priority = 0;
    m_MissionPriorities.fill(0);
    m_MissionShares.fill(CFixedPoint());
    m_LastMissionChange = DEFAULT_DATE;
    m_CovertPoints = CFixedPoint();
}

void CSpyPresence::SetLevel(CFixedPoint level)
{
    m_Level = std::clamp(level, CFixedPoint(), CFixedPoint::FromRaw(MAX_SPY_LEVEL * CFixedPoint::ONE));
}

void CSpyPresence::SetMissionPriority(int value, int mission)
{
    if (mission < 0 || mission >= SPYMISSION_MAX)
        return;
    m_MissionPriorities[static_cast<std::size_t>(mission)] = value;
    RecomputeShares();
}

void CSpyPresence::SetMissionPriorities(const std::array<int, SPYMISSION_MAX>& values)
{
    m_MissionPriorities = values;
    RecomputeShares();
}

int CSpyPresence::GetMissionPriority(int mission) const
{
    return mission >= 0 && mission < SPYMISSION_MAX ? m_MissionPriorities[static_cast<std::size_t>(mission)] : 0;
}

CFixedPoint CSpyPresence::GetMissionShare(int mission) const
{
    return mission >= 0 && mission < SPYMISSION_MAX ? m_MissionShares[static_cast<std::size_t>(mission)]
                                                    : CFixedPoint();
}

// Each share is its priority's part of the sum in thousandths, truncated, so
// that three equal priorities give 333 each and the shares may not add up.
void CSpyPresence::RecomputeShares()
{
    std::int64_t sum = 0;
    for (const int priority : m_MissionPriorities)
        sum += priority;
    for (std::size_t i = 0; i < m_MissionShares.size(); ++i)
    {
        if (sum == 0)
        {
            m_MissionShares[i] = CFixedPoint();
            continue;
        }
        const std::int64_t share = static_cast<std::int64_t>(m_MissionPriorities[i]) * 1000000 / (sum * 1000);
        m_MissionShares[i] = CFixedPoint::FromRaw(static_cast<std::int32_t>(
            std::clamp<std::int64_t>(share, INT32_MIN, INT32_MAX)));
    }
}
