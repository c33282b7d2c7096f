// The country's manpower: the monthly gain from its controlled provinces, the
// maximum that triggers compare against, the free manpower left once units
// and constructions have taken theirs, and what reinforcing would take.

#include "country/country.h"

#include "institutions/technology_status.h"
#include "map/province.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace
{
// Reinforcing a sub-unit reserves this much of its type's manpower on top of
// what it is missing.
constexpr std::int64_t REINFORCEMENT_SURCHARGE = 250;

std::int64_t RawValue(CFixedPoint value)
{
    return value.GetRaw();
}

std::int64_t MaxManpowerDefine()
{
    return RawValue(CDefines::GetInstance().Get(EMilitaryDefine::MAX_MANPOWER));
}

// The missing share of a sub-unit's strength in thousandths; -1 without a
// maximum strength.
std::int64_t MissingFraction(const CSubUnit& subUnit)
{
    const std::int64_t maximum = RawValue(subUnit.GetMaxStrength(false, false));
    if (maximum == 0)
        return -1;
    return (maximum - RawValue(subUnit.GetStrength())) * 1000 / maximum;
}

std::int64_t TypeManpower(const CSubUnit& subUnit)
{
    return RawValue(subUnit.GetType().GetStatistic(STAT_BUILD_COST_MANPOWER));
}

// The manpower the controlled provinces give, each scaled by its owner's and
// its own modifiers and never below 0, plus the country's flat bonus.
std::int64_t ProvinceManpowerBase(const CCountry& country)
{
    std::int64_t base = 0;
    for (const CProvince* province : country.GetControlledProvinces())
    {
        const CProvinceModifier& local = province->GetModifier();
        const CCountry* owner = province->GetOwner().IsValid() ? province->GetOwner().GetCountry() : nullptr;
        const std::int64_t ownerFactor =
            owner != nullptr ? RawValue(owner->GetGlobalModifier().GetValue(MODIFIER_GLOBAL_MANPOWER_MODIFIER)) : 0;
        const std::int64_t factor =
            std::max<std::int64_t>(1000 + ownerFactor + RawValue(local.GetValue(MODIFIER_LOCAL_MANPOWER_MODIFIER)), 0);
        const std::int64_t manpower = RawValue(province->GetBaseManpower()) + RawValue(local.GetValue(MODIFIER_LOCAL_MANPOWER));
        base += std::max<std::int64_t>(manpower * factor / 1000, 0);
    }
    return base + RawValue(country.GetGlobalModifier().GetValue(MODIFIER_GLOBAL_MANPOWER));
}
} // namespace

CFixedPoint CCountry::GetMonthlyManpowerGain() const
{
    const std::int64_t gain = RawValue(m_TechnologyStatus->GetValue(TECH_MANPOWER_GAIN));
    const std::int64_t yearly = ProvinceManpowerBase(*this) * (1000 + gain) / 1000;
    return CFixedPoint::FromRaw(SaturateToInt32(yearly * 1000 / 12000));
}

CFixedPoint CCountry::RecalculateMaxManpower()
{
    const std::int64_t gain = RawValue(m_TechnologyStatus->GetValue(TECH_MANPOWER_GAIN));
    const std::int64_t maximum = ProvinceManpowerBase(*this) * (1000 + gain) / 1000 * MaxManpowerDefine() / 1000;
    m_MaxManpower = CFixedPoint::FromRaw(SaturateToInt32(std::max<std::int64_t>(maximum, 1000)));
    return m_MaxManpower;
}

void CCountry::RecalculateFreeManpower()
{
    std::int64_t free = RawValue(m_Manpower);

    // Half of the pool the maximum stands for; a zero divisor from the data
    // leaves this term out.
    const std::int64_t scale = 1000 + RawValue(m_CumulativeModifier.GetValue(MODIFIER_GLOBAL_MANPOWER_MODIFIER)) +
                               RawValue(m_TechnologyStatus->GetValue(TECH_MANPOWER_GAIN));
    const std::int64_t maxManpower = MaxManpowerDefine();
    if (scale != 0 && maxManpower != 0)
        free += RawValue(m_MaxManpower) * 1000 / scale * 1000 / maxManpower * 1000 / 2000;

    for (const std::unique_ptr<CUnit>& unit : m_Units->GetUnits())
    {
        if (!unit->CanReinforce())
            continue;
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
            free -= TypeManpower(*subUnit) * (MissingFraction(*subUnit) + REINFORCEMENT_SURCHARGE) / 1000;
    }
    // Reserve constructions in production take theirs here once they exist.
    m_FreeManpower = CFixedPoint::FromRaw(SaturateToInt32(free));
}

CFixedPoint CCountry::GetReinforcementManpowerNeed() const
{
    std::int64_t need = 0;
    for (const std::unique_ptr<CUnit>& unit : m_Units->GetUnits())
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
            if (subUnit->IsReserve())
                need += TypeManpower(*subUnit) * MissingFraction(*subUnit) / 1000;
    return CFixedPoint::FromRaw(SaturateToInt32(need));
}
