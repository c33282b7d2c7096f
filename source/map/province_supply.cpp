// What the supply network asks of a province: how much may pass through it
// in a day, what passing through costs, and what the friendly units in it
// need.

#include "map/province.h"

#include "country/convoy.h"
#include "country/country.h"
#include "country/country_database.h"
#include "institutions/tech_statistics.h"
#include "institutions/technology_status.h"
#include "map/unit_base_province.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "units/unit.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace
{
// Beside the capital supplies pass without limit.
constexpr std::int32_t CAPITAL_THROUGHPUT = 99999000;

// Null stands for an invalid tag or a database not yet made. Callers test for it and leave out the
// country's part.
const CCountry* CountryOf(const CCountryTag& tag)
{
    if (!tag.IsValid() || !CCountryDataBase::HasInstance())
        return nullptr;
    return CCountryDataBase::GetInstance().GetCountryByIndex(tag.GetIndex());
}

// Multiplying two raw values applies the scale twice, so one division takes it out again: with
// RAW_ONE at 1000, 1500 times 2000 gives 3000.
std::int64_t Times(std::int64_t a, std::int64_t b)
{
    return a * b / RAW_ONE;
}

std::int64_t MilitaryRaw(EMilitaryDefine index)
{
    return CDefines::GetInstance().Get(index).GetRaw();
}

void AddConsumption(const CUnit& unit, std::int64_t& supply, std::int64_t& fuel)
{
    CFixedPoint supplyUse;
    CFixedPoint fuelUse;
    unit.GetConsumptions(true, true, supplyUse, fuelUse);
    supply += supplyUse.GetRaw();
    fuel += fuelUse.GetRaw();
}
} // namespace

CFixedPoint CProvince::GetSupplyThroughput() const
{
    if (m_CapitalNear)
        return CFixedPoint::FromRaw(CAPITAL_THROUGHPUT);
    const std::int64_t t = std::int64_t{10} * GetInfrastructure().GetRaw();
    // Below an infrastructure of 0.1 the base stays at one; above it, it grows with the square.
    // Raw 500 gives t = 5000 and a base of 25000, or 25.0.
    std::int64_t h = t < RAW_ONE ? RAW_ONE : Times(t, t);
    h = Times(h, MilitaryRaw(EMilitaryDefine::INFRA_THROUGHPUT_IMPACT));
    if (m_Owner == m_Controller)
        h = Times(h, MilitaryRaw(EMilitaryDefine::OWNED_AND_CONTROLLED_THROUGHPUT_CAP_BONUS));
    std::int64_t bonus = RAW_ONE;
    // Technology and modifier are added together before multiplying, so 0.2 and 0.1 give 1.3
    // rather than a compounded 1.32.
    if (const CCountry* controller = CountryOf(m_Controller))
        bonus += std::int64_t{controller->GetTechnologyStatus().GetValue(TECH_SUPPLY_THROUGHPUT).GetRaw()} +
                 controller->GetCumulativeModifier().GetValue(MODIFIER_SUPPLY_THROUGHPUT).GetRaw();
    return SaturatedRaw(Times(h, bonus));
}

CFixedPoint CProvince::GetSupplyTax() const
{
    std::int64_t tax = MilitaryRaw(EMilitaryDefine::SUPPLY_TAX);
    // Halves the tax where owner and controller are the same: raw 100 becomes 50.
    if (m_Owner == m_Controller)
        tax = tax * RAW_ONE / 2000;
    std::int64_t m = RAW_ONE;
    // Mud counts only while the ground has no frost at all.
    if (m_Weather.GetFrozen().GetRaw() == 0)
        m += Times(m_Weather.GetMuddyness().GetRaw(),
                   CDefines::GetInstance().Get(EWeatherDefine::MUDDYNESSSUPPLYTAXMODIFIER).GetRaw());
    const CCountry* controller = CountryOf(m_Controller);
    if (controller != nullptr && controller->IsEnemy(m_Owner))
    {
        // The clamp keeps the unsuppressed share between none and all, so suppression can cancel
        // the partisan effect but not reverse it. A support of 0.4 with an effect of 0.5 adds 0.2,
        // and a suppression of 0.25 leaves 0.15.
        const std::int64_t suppression = std::clamp<std::int64_t>(m_CachedTotalSuppression.GetRaw(), 0, RAW_ONE);
        m += Times(Times(m_Modifier.GetValue(MODIFIER_LOCAL_PARTISAN_SUPPORT).GetRaw(),
                         MilitaryRaw(EMilitaryDefine::PARTISAN_EFFECT_ON_SUPPLY_TAX)),
                   RAW_ONE - suppression);
    }
    tax = Times(tax, m);
    // The technology value is added after the multiplication, so mud and partisans do not scale
    // it. The floor at zero below stops a negative value from turning the tax into a gain.
    if (controller != nullptr)
        tax += controller->GetTechnologyStatus().GetValue(TECH_SUPPLY_TRANSFER_COST).GetRaw();
    return SaturatedRaw(std::max<std::int64_t>(tax, 0));
}

void CProvince::GetFriendlyUnitTotals(CFixedPoint& supply, CFixedPoint& fuel) const
{
    std::int64_t supplies = 0;
    std::int64_t fuels = 0;
    const bool running = GetProvinceGameView().IsGameRunning();
    const bool rebelController = m_Controller.IsValid() && m_Controller.IsRebel();
    for (const CUnit* unit : m_Units)
    {
        // Before the game runs, units in the province count whatever their owner. Once it runs,
        // rebel units are left out, and a rebel controller leaves out the whole list.
        if (running)
        {
            const CCountryTag& country = unit->GetOwner();
            if (rebelController || country.IsRebel())
                continue;
            // The controller's own units skip the war test, as the null owner lets them through.
            const CCountry* owner = country != m_Controller ? CountryOf(country) : nullptr;
            if (owner != nullptr && owner->IsAtWarWith(m_Controller, this))
                continue;
        }
        AddConsumption(*unit, supplies, fuels);
    }
    // Units based here are counted without the rebel and war tests above. Both bases must exist.
    for (const CUnitBaseProvince* base : {m_AirBase.get(), m_NavalBase.get()})
        for (const CUnit* unit : base->GetUnits())
            AddConsumption(*unit, supplies, fuels);
    // The sums stay in 64 bits until here and replace whatever the caller passed in.
    supply = SaturatedRaw(supplies);
    fuel = SaturatedRaw(fuels);
}

// The convoys' daily work runs after the day's flow: the convoys that end
// here and are listed here hold what they delivered the day before (nothing
// when they were not transported), saved with them.
CFixedPoint CProvince::GetLocalSupplyDeliveries(int good) const
{
    std::int64_t delivered = 0;
    for (const CConvoy* convoy : m_Convoys)
        if (convoy->GetEndProvinceId() == m_Id)
            delivered += convoy->GetDaily().Get(good).GetRaw();
    return SaturatedRaw(delivered);
}
