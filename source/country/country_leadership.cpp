// The country's daily leadership from the provinces it controls, less the
// upkeep of the technology shares it gives.

#include "country/country.h"

#include "institutions/tech_statistics.h"
#include "institutions/technology_status.h"
#include "map/province.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"

#include <algorithm>
#include <cstdint>

namespace
{
constexpr std::int64_t MIN_LEADERSHIP = 1000;

std::int64_t Saturate(std::int64_t raw)
{
    return std::clamp<std::int64_t>(raw, INT32_MIN, INT32_MAX);
}
} // namespace

void CCountry::RecalculateLeadership()
{
    m_LeadershipFromSave = false;
    std::int64_t leadership = 0;
    // Each province's own sum scaled by its modifier, never below 0.
    for (const CProvince* province : m_ControlledProvinces)
        leadership += province->GetLeadership().GetRaw();
    leadership += m_CumulativeModifier.GetValue(MODIFIER_GLOBAL_LEADERSHIP).GetRaw();
    const std::int64_t factor = 1000 + std::int64_t{m_TechnologyStatus->GetValue(TECH_LEADERSHIP_GAIN).GetRaw()} +
                                m_CumulativeModifier.GetValue(MODIFIER_GLOBAL_LEADERSHIP_MODIFIER).GetRaw();
    leadership = Saturate(Saturate(leadership) * factor / 1000);
    leadership = std::max(leadership, MIN_LEADERSHIP);

    // The shares cost their upkeep; while it cannot be paid, the receiver of
    // the last share loses every share from this country. With no share left
    // the loop ends, since the leadership is at least 1.000.
    const std::int64_t cost = CDefines::GetInstance().Get(EDiplomacyDefine::SHARE_TECH_LEADERSHIP_COST).GetRaw();
    while (leadership < static_cast<std::int64_t>(m_TechnologyShares.size()) * cost + MIN_LEADERSHIP)
        StopSharingWith(m_TechnologyShares.back().m_Receiver);
    leadership -= static_cast<std::int64_t>(m_TechnologyShares.size()) * cost;
    m_TotalLeadership = CFixedPoint::FromRaw(static_cast<std::int32_t>(Saturate(leadership)));
}

bool CCountry::TakeSavedLeadership()
{
    const bool fromSave = m_LeadershipFromSave;
    m_LeadershipFromSave = false;
    return fromSave;
}
