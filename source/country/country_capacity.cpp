// The country's industrial capacity: what its provinces and bonuses give,
// what the raw materials in its pool can feed and what lend-lease adds; the
// daily conversion of spare energy into crude oil and of crude oil into fuel.

#include "country/country.h"

#include "gamestate/current_game_state.h"
#include "institutions/tech_statistics.h"
#include "institutions/technology_status.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "maths/wide_clamp.h"
#include "rules/modifier_key.h"
#include "rules/static_modifier.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{
// Raw materials a whole IC needs a day, in thousandths.
constexpr std::int64_t METAL_PER_IC = 1000;
constexpr std::int64_t ENERGY_PER_IC = 2000;
// Rare materials: half a unit per IC.
constexpr std::int64_t RARE_MATERIALS_DIVISOR = 2;
// The energy-to-oil rate every country has before technology.
constexpr std::int64_t BASE_ENERGY_TO_OIL = 100;
// A twentieth of the effective IC bounds the energy converted a day.
constexpr std::int64_t CONVERSION_IC_DIVISOR = 20000;
// Refining stops at this much fuel in the pool, and while the fuel lasts
// this many days of crude-oil income with crude oil short of half the fuel.
constexpr std::int64_t MAX_REFINED_FUEL = 99000000;
constexpr std::int64_t FUEL_RESERVE_DAYS = 365;

// x / divisor to the nearest whole number, half up; x is not negative and
// the divisor positive.
std::int64_t RoundedQuotient(std::int64_t x, std::int64_t divisor)
{
    return ClampToInt64((Int128{x} * 2 + divisor) / (Int128{divisor} * 2));
}

// The province's IC with its local bonus, in thousandths.
std::int64_t ProvinceIC(const CProvince& province)
{
    const CProvinceModifier& modifier = province.GetModifier();
    return std::int64_t{modifier.GetValue(MODIFIER_IC).GetRaw()} *
           (1000 + std::int64_t{modifier.GetValue(MODIFIER_LOCAL_IC).GetRaw()}) / 1000;
}

std::int64_t BaseValuesIC()
{
    const CStaticModifier* base = CStaticModifierDataBase::GetInstance().GetNamed(STATIC_MODIFIER_BASE_VALUES);
    return base != nullptr ? base->GetValue(MODIFIER_IC).GetRaw() : 0;
}

// The owner area of the acting capital; null without a capital or area.
const COwnerArea* CapitalArea(const CProvince* capital)
{
    return capital != nullptr && capital->GetOwnerArea().IsValid() ? &capital->GetOwnerArea() : nullptr;
}

// The energy that goes into crude oil today: bounded by the capacity (a
// twentieth of the IC at the rate), by the balance limit (energy stock and
// balance stay at least twice those of crude oil afterwards) and by the
// surplus over what the factories need.
std::int64_t EnergyToConvert(std::int64_t rate, std::int64_t surplus, std::int64_t effectiveIC, std::int64_t energy,
                             std::int64_t crudeOil, std::int64_t energyBalance, std::int64_t crudeOilBalance)
{
    const Int128 spare = Int128{energyBalance} + energy - Int128{crudeOil} * 2 - Int128{crudeOilBalance} * 2;
    const std::int64_t balanceLimit = ClampToInt64(spare * 1000 / (1000 + Int128{rate} * 2));
    if (balanceLimit <= 0)
        return 0;
    const std::int64_t perRate = std::max<std::int64_t>(1000, RoundedQuotient(1000000, rate));
    const std::int64_t perIC = std::max<std::int64_t>(1000, effectiveIC * 1000 * 1000 / CONVERSION_IC_DIVISOR);
    const std::int64_t capacityLimit = ClampToInt64(Int128{perRate} * perIC / 1000);
    return std::min({capacityLimit, balanceLimit, surplus});
}
} // namespace

CFixedPoint CCountry::GetDiplomaticInfluence() const
{
    if (CCurrentGameState::Get().GetGamePlaySettings().IsFreeDiplomacy())
        return CFixedPoint(100);
    return m_DiploInfluence;
}

void CCountry::ChangeDiplomaticInfluence(CFixedPoint delta)
{
    m_DiploInfluence =
        SaturatedRaw(std::max<std::int64_t>(std::int64_t{m_DiploInfluence.GetRaw()} + delta.GetRaw(), 0));
}

CFixedPoint CCountry::GetEnergyToOilRate() const
{
    return SaturatedRaw(std::int64_t{m_TechnologyStatus->GetValue(TECH_ENERGY_TO_OIL_CONVERSION).GetRaw()} +
                        BASE_ENERGY_TO_OIL);
}

CFixedPoint CCountry::GetBaseResourceProduction(int good) const
{
    const std::int64_t ic = BaseValuesIC();
    switch (good)
    {
    case GOODS_METAL: return SaturatedRaw(ic * METAL_PER_IC / 1000);
    case GOODS_ENERGY: return SaturatedRaw(ic * ENERGY_PER_IC / 1000);
    case GOODS_RAREMAT: return SaturatedRaw(ic / RARE_MATERIALS_DIVISOR);
    default: return CFixedPoint();
    }
}

CFixedPoint CCountry::GetMaxSupportableIC() const
{
    const CGoodsPool& pool = GetPool();
    const std::int64_t supportable =
        std::min({pool.GetRaw(GOODS_METAL), pool.GetRaw(GOODS_ENERGY) / 2, pool.GetRaw(GOODS_RAREMAT) * 2});
    return SaturatedRaw(std::max<std::int64_t>(supportable, 0));
}

void CCountry::ConsumeResourcesForIC(CFixedPoint ic)
{
    CGoodsPool& pool = GetPool();
    CGoodsPool& usage = m_Goods[COUNTRY_GOODS_USED_TROOPS];
    const std::int64_t amount = ic.GetRaw();
    for (const auto& [good, raw] : {std::pair{GOODS_METAL, amount}, std::pair{GOODS_ENERGY, amount * 2},
                                    std::pair{GOODS_RAREMAT, amount / RARE_MATERIALS_DIVISOR}})
    {
        usage.AddRaw(good, raw);
        pool.AddRaw(good, -raw);
    }
}

void CCountry::UpdateIndustrialCapacity(bool daily)
{
    CGoodsPool& convertedIn = m_Goods[COUNTRY_GOODS_CONVERTED_TO];
    CGoodsPool& convertedOut = m_Goods[COUNTRY_GOODS_CONVERTED_FROM];
    CGoodsPool& need = m_Goods[COUNTRY_GOODS_USED_INDUSTRY];
    convertedIn.Clear();
    convertedOut.Clear();
    need.Clear();
    m_LendLeaseICToday = 0;

    // A province with a negative IC takes nothing from the total, but counts
    // as it is towards the connected core IC.
    const COwnerArea* capitalArea = CapitalArea(GetActingCapitalLocation());
    std::int64_t total = BaseValuesIC();
    std::int64_t connected = 0;
    for (const CProvince* province : m_ControlledProvinces)
    {
        const std::int64_t ic = ProvinceIC(*province);
        if (capitalArea != nullptr && province->GetOwner() == m_Tag && &province->GetOwnerArea() == capitalArea &&
            province->HasCore(m_Tag))
            connected += ic;
        if (ic > 0)
            total += ic;
    }
    m_ConnectedCoreIC = SaturatedRaw(connected);
    m_MaxIC = SaturateToInt32(total / 1000);

    const std::int64_t bonus = 1000 + std::int64_t{m_CumulativeModifier.GetValue(MODIFIER_GLOBAL_IC).GetRaw()} +
                               m_TechnologyStatus->GetValue(TECH_IC_MODIFIER).GetRaw();
    std::int64_t effective = ClampToInt64(Int128{m_MaxIC} * 1000 * bonus / 1000 / 1000);
    effective = std::clamp<std::int64_t>(effective, 1, std::numeric_limits<std::int32_t>::max());

    CGoodsPool& pool = GetPool();
    const std::int64_t energy = pool.GetRaw(GOODS_ENERGY);
    const std::int64_t surplus = energy - ENERGY_PER_IC * effective;
    const std::int64_t rate = GetEnergyToOilRate().GetRaw();
    if (daily && surplus > 0 && rate > 0)
    {
        const std::int64_t converted =
            EnergyToConvert(rate, surplus, effective, energy, pool.GetRaw(GOODS_OIL),
                            GetDailyBalance(GOODS_ENERGY).GetRaw(), GetDailyBalance(GOODS_OIL).GetRaw());
        const std::int64_t gained = converted > 0 ? ClampToInt64(Int128{converted} * rate / 1000) : 0;
        if (gained > 0)
        {
            pool.AddRaw(GOODS_OIL, gained);
            pool.AddRaw(GOODS_ENERGY, -converted);
            convertedOut.AddRaw(GOODS_ENERGY, converted);
            convertedIn.AddRaw(GOODS_OIL, gained);
        }
    }

    need.AddRaw(GOODS_METAL, METAL_PER_IC * effective);
    need.AddRaw(GOODS_ENERGY, ENERGY_PER_IC * effective);
    need.AddRaw(GOODS_RAREMAT, effective * 1000 / RARE_MATERIALS_DIVISOR);

    if (daily)
    {
        // The day's loss: a day without a shortage loses nothing.
        m_ICLostToShortage = CFixedPoint();
        const std::int64_t supportable = GetMaxSupportableIC().GetRaw() / 1000;
        if (effective > supportable)
        {
            m_ICLostToShortage = SaturatedRaw((supportable - effective) * 1000);
            effective = supportable;
        }
        effective += TakeLendLeaseIC();
    }
    m_TotalIC = SaturateToInt32(effective);
}

// The whole IC of the lend-lease income is taken from today's senders in
// the order they arrived; the fraction below one IC waits for tomorrow.
int CCountry::TakeLendLeaseIC()
{
    const std::int64_t whole = std::max<std::int64_t>(m_LendLeaseIncome.GetRaw() / 1000, 0);
    m_LendLeaseReceivedYesterday.clear();
    if (m_LendLeaseReceived.empty())
    {
        // Nothing arrived: there is no income to carry over.
        m_LendLeaseIncome = CFixedPoint();
        m_LendLeaseIncomeYesterday = CFixedPoint();
    }
    else
    {
        m_LendLeaseReceivedYesterday = m_LendLeaseReceived;
        m_LendLeaseIncomeYesterday = SaturatedRaw(whole * 1000);
        std::int64_t left = whole * 1000;
        for (SLendLeaseReceived& sender : m_LendLeaseReceived)
        {
            if (left <= 0)
                break;
            const std::int64_t taken = std::min<std::int64_t>(std::max(sender.m_Value.GetRaw(), 0), left);
            sender.m_Value = SaturatedRaw(std::int64_t{sender.m_Value.GetRaw()} - taken);
            left -= taken;
        }
        m_LendLeaseIncome = SaturatedRaw(std::int64_t{m_LendLeaseIncome.GetRaw()} - whole * 1000);
    }
    m_LendLeaseICToday = static_cast<int>(std::min<std::int64_t>(whole, std::numeric_limits<std::int32_t>::max()));
    return m_LendLeaseICToday;
}

void CCountry::RefineFuel()
{
    CGoodsPool& pool = GetPool();
    const std::int64_t fuel = pool.GetRaw(GOODS_FUEL);
    if (fuel >= MAX_REFINED_FUEL)
        return;
    const std::int64_t crudeOil = pool.GetRaw(GOODS_OIL);
    const std::int64_t income = GetDailyIncome(GOODS_OIL).GetRaw();
    if (fuel > FUEL_RESERVE_DAYS * income && crudeOil < fuel / 2)
        return;

    const std::int64_t refined = std::min<std::int64_t>(std::int64_t{m_TotalIC / 2} * 1000, crudeOil);
    if (refined <= 0)
        return;
    pool.AddRaw(GOODS_OIL, -refined);
    m_Goods[COUNTRY_GOODS_CONVERTED_FROM].AddRaw(GOODS_OIL, refined);
    const std::int64_t refinery = 1000 + std::int64_t{m_TechnologyStatus->GetValue(TECH_REFINERY_EFFICIENCY).GetRaw()};
    const std::int64_t conversion =
        1000 + std::int64_t{m_CumulativeModifier.GetValue(MODIFIER_FUEL_CONVERSION).GetRaw()};
    const std::int64_t made = ClampToInt64(Int128{refined} * refinery / 1000 * conversion / 1000);
    m_Goods[COUNTRY_GOODS_CONVERTED_TO].AddRaw(GOODS_FUEL, made);

    const std::int64_t left = CCurrentGameState::Get().GetGamePlaySettings().GetArcade() <= 0 ? SpreadToCoreIndustry(GOODS_FUEL, made) : made;
    if (left > 0)
        pool.AddRaw(GOODS_FUEL, left);
}

// The goods go to the own core provinces with industry in the acting
// capital's area, by their share of the connected core IC; what goes beyond
// the capital is booked into the network. No province takes more than is
// left, so shares that sum above the whole (negative provinces lower the
// connected IC) never make goods. Answers what is left.
std::int64_t CCountry::SpreadToCoreIndustry(int good, std::int64_t amount)
{
    CProvince* capital = GetActingCapitalLocation();
    const COwnerArea* area = CapitalArea(capital);
    const std::int64_t connected = m_ConnectedCoreIC.GetRaw();
    if (area == nullptr || connected <= 0 || amount <= 0)
        return amount;
    std::int64_t left = amount;
    for (CProvince* province : area->GetProvinces())
    {
        if (left <= 0)
            break;
        if (province->GetOwner() != m_Tag || !province->HasCore(m_Tag) ||
            province->GetModifier().GetValue(MODIFIER_IC).GetRaw() <= 0)
            continue;
        const std::int64_t share = std::min<std::int64_t>(1000, ProvinceIC(*province) * 1000 / connected);
        const std::int64_t given = std::min(ClampToInt64(Int128{amount} * share / 1000), left);
        if (given <= 0)
            continue;
        province->GetPool().AddRaw(good, given);
        province->GetCurrentProduction().Set(good, SaturatedRaw(given));
        if (province != capital)
            m_Goods[COUNTRY_GOODS_INTO_NETWORK].AddRaw(good, given);
        left -= given;
    }
    return left;
}
