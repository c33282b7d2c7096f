// The consumer-goods setting.

#include "country/distribute_consumer_goods.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "rules/defines.h"
#include "rules/goods_keys.h"
#include "rules/modifier_key.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <limits>

using namespace distribution;

// Works in three steps: book the money, consume raw materials for the share, then move dissent.
// The result is zero whatever was spent.
CFixedPoint64 CDistributeConsumerGoods::ApplyDaily(CFixedPoint64 budget, bool startOfPlay)
{
    CCountry& country = *GetCountry();
    // A zero budget earns no money. The income is figured from the maximum IC at the full rate of
    // 1000, not from the budget or the share.
    if (budget.GetRaw() != 0)
    {
        const std::int64_t money = GetMoneyIncome(1000, std::int64_t{country.GetMaxIC()} * 1000);
        country.GetGoods(COUNTRY_GOODS_HOME_PRODUCED).AddRaw(GOODS_MONEY, money);
        country.GetPool().AddRaw(GOODS_MONEY, money);
    }
    using Int128 = __int128;
    // The product is taken in 128 bits and cut back to thousandths after each factor. Thousandths
    // of 100000, 250 and 1100 give 25000 and then 27500, which is 27.5 IC.
    const Int128 product =
        Int128{ToThousandths(budget)} * ToThousandths(GetShare()) / 1000 * ToThousandths(GetFactor()) / 1000;
    std::int64_t ic = static_cast<std::int64_t>(
        std::clamp<Int128>(product, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()));
    // Only this setting's share of the lent IC is deducted. If it covers the whole amount, ic is 0
    // or less and no raw materials are taken.
    const int lent = country.GetLendLeaseICToday();
    if (lent > 0)
        ic -= ToThousandths(GetPartOf(FromWhole(lent)));
    if (ic > 0)
        country.ConsumeResourcesForIC(SaturatedRaw(ic));
    // The country with index 0 is held at zero dissent. For the others a positive shortfall raises
    // dissent and a surplus, being negative, lowers it.
    if (!startOfPlay && CCurrentGameState::Get().GetScenario() == nullptr)
    {
        if (country.GetTag().GetIndex() == 0)
            country.SetDissent(CFixedPoint());
        else
            country.AddDissent(ToThousandths(GetShortfall(GetShare())));
    }
    return CFixedPoint64();
}

// The sum may be negative. GetNeeded and GetTooltip raise it to 0 themselves, while GetShortfall
// uses it as it is, so that a negative modifier counts as surplus.
CFixedPoint64 CDistributeConsumerGoods::GetDemand() const
{
    const CCountry& country = *GetCountry();
    return FromThousandths(country.GetConsumerGoodsDemand().GetRaw()) +
           FromThousandths(country.GetCumulativeModifier().GetValue(MODIFIER_DISSENT).GetRaw());
}

CFixedPoint64 CDistributeConsumerGoods::GetNeeded() const
{
    const CFixedPoint64 demand = std::max(GetDemand(), CFixedPoint64());
    return Multiply(FromWhole(GetCountry()->GetTotalIC()), demand);
}

CFixedPoint64 CDistributeConsumerGoods::GetShortfall(CFixedPoint64 share) const
{
    return GetDemand() - Multiply(share, GetFactor());
}

std::string CDistributeConsumerGoods::GetName() const
{
    return GetLocalisedText("DISTRIBUTE_CONSUMER_GOODS");
}

std::string CDistributeConsumerGoods::GetTooltip(CFixedPoint64 share) const
{
    const CCountry& country = *GetCountry();
    const CFixedPoint64 hundred(100);
    CLocalisedText total("DCG_TOTAL_NEED");
    total.SetParameter("PERC", ToText(Multiply(std::max(GetDemand(), CFixedPoint64()), hundred)));
    CLocalisedText troops("DCG_TROOPS_GOODS");
    troops.SetParameter("IC", ToText(Multiply(FromThousandths(country.GetPeacetimeTroopDemand().GetRaw()), hundred)));
    troops.SetParameter("TROOPS", std::to_string(country.GetConsumerDemandBrigades()));
    const CTextFormat format = GetCurrentTextFormat();
    std::string text = total.Format(format) + "\n" + troops.Format(format) + "\n";
    const int demandKey = country.IsAtWar() ? MODIFIER_WAR_CONSUMER_GOODS_DEMAND : MODIFIER_PEACE_CONSUMER_GOODS_DEMAND;
    text += country.GetCumulativeModifier().GetBreakdownText(demandKey, CFixedPoint(1000));
    const CFixedPoint64 shortfall = GetShortfall(share);
    // When share and demand balance exactly, the dissent line is left out.
    if (shortfall.GetRaw() != 0)
    {
        CLocalisedText dissent("DCG_DISSENT");
        dissent.SetParameter("VAL", std::string(shortfall.GetRaw() > 0 ? "\xA7R+" : GREEN) + ToText(shortfall) + WHITE);
        text += "\n" + dissent.Format(format) + " ";
    }
    return text;
}

std::int64_t CDistributeConsumerGoods::GetMoneyIncome(std::int64_t rate, std::int64_t icAmount) const
{
    const std::int64_t share = std::max<std::int64_t>(0, rate * icAmount / 1000);
    const std::int64_t perIC = CDefines::GetInstance().Get(EEconomyDefine::IC_TO_MONEY).GetRaw();
    const CCountry* country = GetCountry();
    const std::int64_t bonus =
        country != nullptr ? country->GetCumulativeModifier().GetValue(MODIFIER_GLOBAL_MONEY).GetRaw() : 0;
    // Evaluated from left to right, dropping fractions at each division. A share of 50000, 500 per
    // IC and a bonus of 100 give 25000, then 27500.
    return share * perIC / 1000 * (1000 + bonus) / 1000;
}
