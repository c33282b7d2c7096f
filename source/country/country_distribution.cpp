// The day's distribution of IC and leadership among the country's settings,
// the lend-lease shares they read and the spare IC of each setting.

#include "country/country.h"

#include "country/distribution_setting.h"
#include "gamestate/current_game_state.h"
#include "rules/defines.h"
#include "units/construction.h"

#include <algorithm>
#include <limits>

using namespace distribution;

namespace
{
// The neutrality limit when the defines give none.
constexpr std::int64_t LEAST_NEUTRALITY_LIMIT = 10;
// 1.05 with 15 fraction bits: the consumer goods' need with a margin.
constexpr std::int64_t NEED_MARGIN_RAW = 34406;

std::int64_t DiplomacyDefine(EDiplomacyDefine key)
{
    return CDefines::GetInstance().Get(key).GetRaw();
}

// x in thousandths, to the nearest (half up).
std::int64_t RoundedThousandths(CFixedPoint64 x)
{
    // Adding 16384, half of 32768, before the shift does the rounding: raw 17 gives 33384 >> 15 =
    // 1, raw 16 gives 32384 >> 15 = 0. The 128-bit product keeps large values from overflowing.
    return static_cast<std::int64_t>((static_cast<__int128>(x.GetRaw()) * 1000 + 16384) >> 15);
}
} // namespace

void CCountry::DistributeDailyBudgets()
{
    if (m_Tag.GetIndex() == 0 || m_Tag.IsRebel())
        return;
    const CFixedPoint64 ic = FromWhole(m_TotalIC);
    for (const std::unique_ptr<CDistributionSetting>& setting : m_ProductionSliders)
        setting->ApplyDaily(ic, false);
    // Must come before the loop below, which would otherwise spend leadership on the old share.
    if (CCurrentGameState::Get().GetScenario() != nullptr)
        m_LeadershipSliders[LEADERSHIP_SLIDER_NCO]->SetShare(CFixedPoint64());
    // The total IC is a whole number but the leadership is held in thousandths, hence the
    // different conversions.
    const CFixedPoint64 leadership = FromThousandths(m_TotalLeadership.GetRaw());
    for (const std::unique_ptr<CDistributionSetting>& setting : m_LeadershipSliders)
        setting->ApplyDaily(leadership, false);
}

// Runs each setting once with an empty budget and the flag set that the daily pass leaves off.
void CCountry::StartDistributionSettings()
{
    for (const auto* settings : {&m_ProductionSliders, &m_LeadershipSliders})
        for (const std::unique_ptr<CDistributionSetting>& setting : *settings)
            setting->ApplyDaily(CFixedPoint64(), true);
}

CFixedPoint CCountry::GetLendLeaseShare(int recipientIndex) const
{
    std::int64_t total = 0;
    std::int64_t weight = 0;
    for (const SLendLeaseGiven& entry : m_LendLeaseGiven)
    {
        total += entry.m_Share.GetRaw();
        if (entry.m_Target.GetIndex() == recipientIndex)
            weight = entry.m_Share.GetRaw();
    }
    // Also prevents a division by zero when nothing is given.
    if (total <= 0 || weight <= 0)
        return CFixedPoint();
    // The recipient's part of all shares, in thousandths: 300 out of 300 + 100 gives 300 * 1000 /
    // 400 = 750.
    return SaturatedRaw(weight * 1000 / total);
}

void CCountry::AddLendLeaseReceived(CFixedPoint amount, int giverIndex)
{
    const auto entry = std::find_if(m_LendLeaseReceived.begin(), m_LendLeaseReceived.end(),
                                    [giverIndex](const SLendLeaseReceived& received) {
                                        return received.m_Source.GetIndex() == giverIndex;
                                    });
    // An amount from a giver without an entry is dropped entirely, so that the income does not
    // move without its entry.
    if (entry == m_LendLeaseReceived.end())
        return;
    entry->m_Value = SaturatedRaw(std::int64_t{entry->m_Value.GetRaw()} + amount.GetRaw());
    m_LendLeaseIncome = SaturatedRaw(std::int64_t{m_LendLeaseIncome.GetRaw()} + amount.GetRaw());
}

// Falls linearly from the high bound at no neutrality to the low bound at the limit. With bounds
// of 100 and 500 and neutrality at half the limit, it gives 100 + 500 * 400 / 1000 = 300.
CFixedPoint CCountry::GetMaxLendLeaseFraction() const
{
    if (m_LendLeaseGiven.empty())
        return CFixedPoint();
    std::int64_t limit = DiplomacyDefine(EDiplomacyDefine::LEND_LEASE_NEUTRALITY_LIMIT);
    // The limit is a divisor below, so zero has to be replaced.
    if (limit == 0)
        limit = LEAST_NEUTRALITY_LIMIT;
    // The clamp keeps neutrality beyond the limit from pushing the result below the low bound.
    const std::int64_t neutral =
        std::clamp<std::int64_t>(std::int64_t{GetEffectiveNeutrality().GetRaw()} * 1000 / limit, 0, 1000);
    const std::int64_t low = DiplomacyDefine(EDiplomacyDefine::LEND_LEASE_MAX_IC_LOW);
    const std::int64_t high = DiplomacyDefine(EDiplomacyDefine::LEND_LEASE_MAX_IC_HIGH);
    return SaturatedRaw(low + (1000 - neutral) * (high - low) / 1000);
}

CFixedPoint CCountry::GetMaxLendLease() const
{
    if (m_LendLeaseGiven.empty())
        return CFixedPoint();
    // Whole IC times thousandths is already in thousandths: 100 * 300 = 30000, or 30 IC.
    return SaturatedRaw(std::int64_t{m_TotalIC} * GetMaxLendLeaseFraction().GetRaw());
}

CFixedPoint CCountry::GetUnusedIC(int category) const
{
    if (category < PRODUCTION_SLIDER_CONSUMER_GOODS || category > PRODUCTION_SLIDER_UPGRADE)
        return CFixedPoint();
    const CDistributionSetting& setting = *m_ProductionSliders[static_cast<std::size_t>(category)];
    // IC of 100 with a share of 0.250 and a factor of 1 gives 25000 thousandths. The width holds
    // the intermediate products, and the clamp below makes the narrowing defined.
    const __int128 product = __int128{m_TotalIC} * 1000 * ToThousandths(setting.GetShare()) / 1000 *
                             ToThousandths(setting.GetFactor()) / 1000;
    const std::int64_t given = static_cast<std::int64_t>(std::clamp<__int128>(
        product, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()));
    std::int64_t needed = 0;
    switch (category)
    {
    case PRODUCTION_SLIDER_CONSUMER_GOODS:
        // Under dissent no consumer goods IC counts as spare, however much is given.
        if (m_Dissent.GetRaw() > 0)
            return CFixedPoint();
        // A need of 20 becomes about 20.9998 with the margin and 21000 thousandths after rounding.
        needed = RoundedThousandths(Multiply(setting.GetNeeded(), CFixedPoint64::FromRaw(NEED_MARGIN_RAW)));
        break;
    // The need of production comes from the constructions themselves, not from the setting.
    case PRODUCTION_SLIDER_PRODUCTION: needed = GetUsedIC().GetRaw(); break;
    case PRODUCTION_SLIDER_SUPPLY: return CFixedPoint();
    default: needed = ToThousandths(setting.GetNeeded()); break;
    }
    // A setting given less than it needs has nothing spare; the shortfall is not carried into the
    // sum of GetAvailableIC.
    return SaturatedRaw(std::max<std::int64_t>(given - needed, 0));
}

int CCountry::GetAvailableIC() const
{
    std::int64_t spare = 0;
    for (int category = PRODUCTION_SLIDER_CONSUMER_GOODS; category <= PRODUCTION_SLIDER_UPGRADE; ++category)
        spare += GetUnusedIC(category).GetRaw();
    // Fractions are dropped only after adding up: 1.600 and 0.700 make 2, where cutting each first
    // would leave 1.
    return static_cast<int>(std::min<std::int64_t>(spare / 1000, std::numeric_limits<std::int32_t>::max()));
}

CFixedPoint CCountry::GetUsedIC() const
{
    std::int64_t used = 0;
    // Each cost is weighted by its construction's status: a cost of 8000 at a status of 500 adds
    // 4000.
    for (const std::unique_ptr<CConstruction>& construction : m_Constructions)
        used += std::int64_t{construction->GetCost().GetRaw()} * construction->GetStatus().GetRaw() / 1000;
    return SaturatedRaw(used);
}
