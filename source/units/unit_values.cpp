// The values of a unit taken over its sub-units: strength, organisation,
// experience, combat value, readiness, the required organisation and range.

#include "units/unit.h"

#include "country/country.h"
#include "institutions/leader.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit_adjuster.h"
#include "units/unit_kinds.h"
#include "units/unit_services.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{
// Derives a unit's values from its sub-units on each call, with no cached totals. Sums run in
// 64-bit raw thousandths and are clamped to 32 bits only when they become a CFixedPoint, so large
// units saturate instead of wrapping. GetStrengthShare builds on the two totals, and
// GetRequiredOrganisationRatio combines average experience with the country's officers and the
// leader's skill. CArmy judges readiness by averages, where CUnit looks for one ready sub-unit.
const CFixedPoint READY_STRENGTH = CFixedPoint::FromRaw(100);
// FromRaw takes thousandths and the constructor whole units, so the thresholds are 0.1 strength
// and 1 organisation.
const CFixedPoint READY_ORGANISATION = CFixedPoint(1);

CFixedPoint Saturate(std::int64_t raw)
{
    // Clamping has to come before the cast: 2147483648 would otherwise narrow to a negative value.
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(
        std::clamp<std::int64_t>(raw, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
}

// The sum of the value over the sub-units divided by their count; 0 without any.
template <class TValue>
CFixedPoint Average(const std::vector<std::unique_ptr<CSubUnit>>& subUnits, TValue value)
{
    if (subUnits.empty())
        return CFixedPoint();
    std::int64_t sum = 0;
    for (const std::unique_ptr<CSubUnit>& subUnit : subUnits)
        sum += value(*subUnit).GetRaw();
    // The count is made signed, since dividing by an unsigned size would turn a negative sum into
    // a huge one. The division truncates: 32 over 3 gives 10.
    return Saturate(sum / static_cast<std::int64_t>(subUnits.size()));
}
} // namespace

CFixedPoint CUnit::GetStrength() const
{
    std::int64_t sum = 0;
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
        sum += subUnit->GetStrength().GetRaw();
    return Saturate(sum);
}

CFixedPoint CUnit::GetHighestTotal() const
{
    std::int64_t sum = 0;
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
        sum += subUnit->GetHighest().GetRaw();
    return Saturate(sum);
}

CFixedPoint CUnit::GetAverageOrganisation() const
{
    return Average(m_SubUnits, [](const CSubUnit& s) { return s.GetOrganisation(); });
}

CFixedPoint CUnit::GetAverageExperience() const
{
    return Average(m_SubUnits, [](const CSubUnit& s) { return s.GetExperience(); });
}

CFixedPoint CUnit::GetCombatValue() const
{
    std::int64_t sum = 0;
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
    {
        const std::int64_t rating = subUnit->GetType().GetStrengthRating().GetRaw();
        // rating x (strength / 100) x (organisation / 100), each step in thousandths.
        const std::int64_t strength = subUnit->GetStrength().GetRaw() / 100;
        const std::int64_t organisation = subUnit->GetOrganisation().GetRaw() / 100;
        // Rating 2.000, strength 50.000 and organisation 40.000 give 2000 * 500 / 1000 = 1000,
        // then 1000 * 400 / 1000 = 400, so 0.400. Each step truncates, so regrouping the factors
        // can change the result.
        sum += Saturate(Saturate(rating * strength / 1000).GetRaw() * organisation / 1000).GetRaw();
    }
    return Saturate(sum);
}

CFixedPoint CUnit::GetStrengthShare() const
{
    const std::int64_t highest = GetHighestTotal().GetRaw();
    // Raw -1 marks that there is no total to compare with; it is not a share.
    if (highest == 0)
        return CFixedPoint::FromRaw(-1);
    return Saturate(std::int64_t{GetStrength().GetRaw()} * 1000 / highest);
}

bool CUnit::HasReadySubUnit() const
{
    // One and the same sub-unit must reach both thresholds; a unit without sub-units is not ready.
    return std::any_of(m_SubUnits.begin(), m_SubUnits.end(), [](const std::unique_ptr<CSubUnit>& s) {
        return s->GetStrength() >= READY_STRENGTH && s->GetOrganisation() >= READY_ORGANISATION;
    });
}

// A land unit is ready by the averages of its fighting sub-units; support
// brigades do not count.
bool CArmy::HasReadySubUnit() const
{
    std::int64_t strength = 0;
    std::int64_t organisation = 0;
    std::int64_t count = 0;
    for (const std::unique_ptr<CSubUnit>& subUnit : GetSubUnits())
    {
        if (subUnit->GetType().GetStatistic(STAT_COMBAT_WIDTH).GetRaw() <= 0)
            continue;
        strength += subUnit->GetStrength().GetRaw();
        organisation += subUnit->GetOrganisation().GetRaw();
        ++count;
    }
    // An army of support brigades alone is never ready, and the averages below need a divisor.
    if (count == 0)
        return false;
    return strength / count >= READY_STRENGTH.GetRaw() && organisation / count >= READY_ORGANISATION.GetRaw();
}

CFixedPoint CUnit::GetRequiredOrganisationRatio() const
{
    // Expeditionary troops are measured by the officers of the expeditionary owner, not of
    // m_Owner.
    const CCountryTag& tag = m_ExpeditionaryOwner.IsValid() ? m_ExpeditionaryOwner : m_Owner;
    const CCountry* country = tag.GetCountry();
    const std::int64_t officerRatio = country != nullptr ? GetUnitServices().GetOfficerRatio(*country).GetRaw() : 1000;
    // An officer ratio of 1.4 gives 1000 - 700 = 300; one of 0.8 would give 600 and is capped at
    // 500. A tag without a country counts as 1.0.
    std::int64_t ratio = std::min<std::int64_t>(1000 - officerRatio * 500 / 1000, 500);
    ratio -= std::int64_t{GetAverageExperience().GetRaw()} * 3 / 1000;
    // Each skill point takes off 10 thousandths, each whole point of experience 3: from 300,
    // experience 20 and skill 3 leave 300 - 60 - 30 = 210. No floor is applied, so the result can
    // be negative.
    ratio -= std::int64_t{m_Leader->GetSkill()} * 1000 * 10 / 1000;
    return Saturate(ratio);
}

CFixedPoint CUnit::GetRange() const
{
    CFixedPoint range;
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
    {
        const CFixedPoint own = subUnit->GetType().GetStatistic(STAT_RANGE);
        // The shortest range limits the unit: 800, 500 and 650 give 500. Zero means that no range
        // is taken yet, so the first sub-unit sets it.
        if (range.GetRaw() == 0 || own < range)
            range = own;
    }
    return range;
}
