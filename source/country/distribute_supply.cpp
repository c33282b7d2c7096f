// The supply setting.

#include "country/distribute_supply.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "institutions/tech_statistics.h"
#include "institutions/technology_status.h"
#include "rules/defines.h"
#include "rules/goods_keys.h"
#include "rules/modifier_key.h"
#include "text/localised_text.h"
#include "text/text_format.h"

using namespace distribution;

namespace
{
// What an overflowing supply computation gives.
constexpr int SUPPLIES_ON_OVERFLOW = 100000;

// The supplies one IC makes before the factor: the economy's rate raised by
// technology and the global supply bonus.
CFixedPoint64 SuppliesPerIC(const CCountry& country, CFixedPoint64& bonus)
{
    // Both are thousandths added to a whole: 0.2 from technology and 0.1 from the modifier give a
    // bonus of 1.3. It goes out separately from the rate, so that callers can check each
    // multiplication.
    const std::int64_t technology = country.GetTechnologyStatus().GetValue(TECH_IC_TO_SUPPLIES).GetRaw();
    const std::int64_t global = country.GetCumulativeModifier().GetValue(MODIFIER_GLOBAL_SUPPLIES).GetRaw();
    bonus = FromThousandths(1000 + technology + global);
    return FromThousandths(CDefines::GetInstance().Get(EEconomyDefine::IC_TO_SUPPLIES).GetRaw());
}
} // namespace

// The start of play is treated like any other day: supplies are made and raw materials consumed.
CFixedPoint64 CDistributeSupply::ApplyDaily(CFixedPoint64 budget, bool)
{
    CCountry& country = *GetCountry();
    const std::int64_t ic = ToThousandths(GetPartOf(budget));
    const std::int64_t supplies = ToThousandths(GetSuppliesFromIC(GetShare(), budget));
    // The full output is booked as home-produced before any of it is spread, so the books do not
    // depend on where the supplies go.
    country.GetGoods(COUNTRY_GOODS_HOME_PRODUCED).AddRaw(GOODS_SUPPLIES, supplies);
    std::int64_t left = supplies;
    // Outside arcade mode the core industry is served first and only what it leaves reaches the
    // pool; in arcade mode the pool gets everything.
    if (CCurrentGameState::Get().GetGamePlaySettings().GetArcade() <= 0)
        left = country.SpreadToCoreIndustry(GOODS_SUPPLIES, supplies);
    if (left > 0)
        country.GetPool().AddRaw(GOODS_SUPPLIES, left);
    std::int64_t paid = ic;
    // Lent IC makes supplies like any other but needs no raw materials: of 5 IC with 2 lent, 3 are
    // charged, and with 5 or more lent none.
    const std::int64_t lent = ToThousandths(GetPartOf(FromWhole(country.GetLendLeaseICToday())));
    if (lent > 0)
        paid -= lent;
    if (paid > 0)
        country.ConsumeResourcesForIC(SaturatedRaw(paid));
    return CFixedPoint64();
}

CFixedPoint64 CDistributeSupply::GetSuppliesFromIC(CFixedPoint64 share, CFixedPoint64 ic) const
{
    CFixedPoint64 bonus;
    const CFixedPoint64 perIC = SuppliesPerIC(*GetCountry(), bonus);
    CFixedPoint64 supplies;
    // Each step is checked and the chain stops at the first overflow, in which case the fixed
    // amount below is returned instead of a wrapped value.
    if (CheckedMultiply(share, ic, supplies) && CheckedMultiply(perIC, supplies, supplies) &&
        CheckedMultiply(bonus, supplies, supplies) && CheckedMultiply(GetFactor(), supplies, supplies))
        return supplies;
    return FromWhole(SUPPLIES_ON_OVERFLOW);
}

CFixedPoint64 CDistributeSupply::GetNeeded() const
{
    const CCountry& country = *GetCountry();
    // Widened to 64 bits before the amounts are added and subtracted, so the sum cannot overflow.
    const auto amount = [&country](int block) {
        return std::int64_t{country.GetGoods(block).GetRaw(GOODS_SUPPLIES)};
    };
    // Supplies sent to the overlord are booked negative: sending raises the need.
    const std::int64_t demand = amount(COUNTRY_GOODS_TRADED_AWAY) + amount(COUNTRY_GOODS_USED_TROOPS) -
                                amount(COUNTRY_GOODS_TRADED_FOR) - amount(COUNTRY_GOODS_PUPPET_FROM) -
                                amount(COUNTRY_GOODS_PUPPET_TO);
    // More coming in than going out means no IC is needed.
    if (demand < 0)
        return CFixedPoint64();
    CFixedPoint64 bonus;
    // The demand is turned back into IC: 60 supplies at 1.5 per IC need 40. A rate of zero or less
    // would give no usable quotient, so the need is then 0.
    const CFixedPoint64 perIC = Multiply(SuppliesPerIC(country, bonus), bonus);
    if (perIC.GetRaw() <= 0)
        return CFixedPoint64();
    return std::max(Divide(FromThousandths(demand), perIC), CFixedPoint64());
}

std::string CDistributeSupply::GetTooltip(CFixedPoint64 share) const
{
    const CCountry& country = *GetCountry();
    // Uses the share passed in, not the one in force, so the tooltip can show what another share
    // would yield from the total IC.
    const CFixedPoint64 supplies = GetSuppliesFromIC(share, FromWhole(country.GetTotalIC()));
    CLocalisedText text("DCG_SUPPLIES");
    text.SetParameter("VAL", std::string(supplies.GetRaw() < 0 ? RED : GREEN) + ToText(supplies) + WHITE);
    text.SetParameter("IC", ToText(Multiply(share, CFixedPoint64(100))));
    std::string tooltip = text.Format(GetCurrentTextFormat());
    tooltip += country.GetCumulativeModifier().GetBreakdownText(MODIFIER_GLOBAL_SUPPLIES, CFixedPoint(1000));
    const CFixedPoint technology = country.GetTechnologyStatus().GetValue(TECH_IC_TO_SUPPLIES);
    // Added only when technology changes the rate, with two decimals.
    if (technology.GetRaw() != 0)
        tooltip += "\n" + GetLocalisedText("FROM_TECHNOLOGY") + ThousandthsToString(technology.GetRaw(), 2);
    return tooltip;
}

std::string CDistributeSupply::GetName() const
{
    return GetLocalisedText("DISTRIBUTE_SUPPLY");
}
