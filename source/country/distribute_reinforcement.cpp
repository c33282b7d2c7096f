// The reinforcement setting: a day's strength for every eligible sub-unit,
// bounded by the manpower pool and paid from the setting's IC.

#include "country/distribute_manpower.h"

#include "country/country.h"
#include "country/unit_prefetch.h"
#include "gamestate/current_game_state.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "rules/scenario.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>

using namespace distribution;

namespace
{
// A sub-unit regains max_strength / 30 x 0.5 a day before its factors.
constexpr std::int64_t RATE_DIVISOR = 30000;
constexpr std::int64_t RATE_FACTOR = 500;
// A reserve sub-unit pays the reserve penalty five times over, at least once.
constexpr std::int64_t RESERVE_COST_MULTIPLIER = 5;
// In thousandths, so the cap is 100 points of experience.
constexpr std::int64_t MAX_EXPERIENCE = 100000;

std::int64_t ModifierRaw(const CCountry& country, int key)
{
    return country.GetCumulativeModifier().GetValue(key).GetRaw();
}
} // namespace

// What the sub-units of the day share: the IC left (A), the lend-lease IC
// left (L), the manpower pool and the country's factors, all in thousandths.
struct CDistributeReinforcement::SDay
{
    // Not const, because paying for a sub-unit consumes the country's raw materials.
    CCountry& m_Country;
    // May end below zero: a sub-unit is paid whole as long as anything is left.
    std::int64_t m_Available = 0;
    std::int64_t m_Lent = 0;
    // A working copy of the country's pool, lowered by each paid sub-unit and written back once
    // after the walk.
    std::int64_t m_Manpower = 0;
    std::int64_t m_ReserveCost = ONE_WHOLE;
    std::int64_t m_Repair = ONE_WHOLE;
    std::int64_t m_Bonus = ONE_WHOLE;
    std::int64_t m_StartExperience = 0;
    std::int64_t m_PrideExperience = 0;
};

// The start of play only counts the need: a loaded game runs it too, and
// must go on exactly as the game that was saved.
CFixedPoint64 CDistributeReinforcement::ApplyDaily(CFixedPoint64 budget, bool startOfPlay)
{
    CCountry& country = *GetCountry();
    CFixedPoint64 own = Multiply(budget, GetShare());
    // A non-zero amount in the scenario replaces the budget's share altogether; the setting's
    // factor still applies to it below.
    if (const CScenario* scenario = CCurrentGameState::Get().GetScenario())
        if (scenario->GetReinforcement().GetRaw() != 0)
            own = scenario->GetReinforcement();
    SDay day{country};
    // With nothing available, Reinforce changes no sub-unit and takes no manpower but still adds
    // up the need, which is all the start of play wants.
    day.m_Available = startOfPlay ? 0 : ToThousandths(Multiply(own, GetFactor()));
    day.m_Lent = ToThousandths(GetPartOf(FromWhole(country.GetLendLeaseICToday())));
    day.m_Manpower = country.GetManpower().GetRaw();
    // The penalty is a negative modifier. At -0.4 it gives 400 x 5 = 2000, so a reserve costs
    // double; at -0.1 it gives 500, which is raised to 1000, the normal cost.
    day.m_ReserveCost =
        std::max(ONE_WHOLE, -ModifierRaw(country, MODIFIER_RESERVES_PENALTY_SIZE) * RESERVE_COST_MULTIPLIER);
    day.m_Repair = ONE_WHOLE + ModifierRaw(country, MODIFIER_UNIT_REPAIR);
    day.m_Bonus = ONE_WHOLE + ModifierRaw(country, MODIFIER_REINFORCEMENT_BONUS);
    day.m_StartExperience = ModifierRaw(country, MODIFIER_UNIT_START_EXPERIENCE);
    day.m_PrideExperience = CDefines::GetInstance().Get(EMilitaryDefine::PRIDE_BONUS_EXP).GetRaw();
    m_Need = 0;
    m_ManpowerNeed = 0;
    m_ManpowerUsed = 0;
    m_WorkList.Build(country, false, &CUnit::CanReinforce);
    const std::vector<CUnit*>& units = m_WorkList.GetUnits();
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        CUnit* unit = units[i];
        PrefetchUnitsAhead(units, i);
        // Worked out once for the unit, as its sub-units share the same base and supplies.
        const std::int64_t baseFactor = GetBaseFactor(*unit);
        const std::int64_t supplies = unit->GetSupplyRatio().GetRaw();
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
            if (subUnit->CanReinforce())
                Reinforce(*subUnit, baseFactor, supplies, day);
    }
    // The whole walk draws on the copy in day, so the sub-units that come first have first call on
    // the manpower.
    country.SetManpower(SaturatedRaw(day.m_Manpower));
    return CFixedPoint64();
}

// Land units and units without a base go at full pace; the others are scaled by how far their base
// has the capacity for them.
std::int64_t CDistributeReinforcement::GetBaseFactor(const CUnit& unit)
{
    if (unit.IsLand() || unit.GetBase() == nullptr)
        return ONE_WHOLE;
    return unit.GetBaseCapacityRatio().GetRaw();
}

// Works out what a day's reinforcement would give and cost, carries it out if IC is left, and adds
// it to the need either way. All amounts are in thousandths.
void CDistributeReinforcement::Reinforce(CSubUnit& subUnit, std::int64_t baseFactor, std::int64_t supplies, SDay& day)
{
    const CSubUnitDefinition& type = subUnit.GetType();
    const std::int64_t typeMax = type.GetStatistic(STAT_MAX_STRENGTH).GetRaw();
    if (typeMax <= 0)
        return;
    const std::int64_t max = subUnit.GetMaxStrength(false, false).GetRaw();
    const std::int64_t strength = subUnit.GetStrength().GetRaw();
    // The missing strength as a part of the maximum; a sub-unit at full strength leaves here and
    // adds no need.
    const std::int64_t missing = ThousandthsQuotient(max - strength, max);
    if (missing <= 0)
        return;
    // The manpower of a full sub-unit grows with its own maximum: a type that costs 10 at strength
    // 30 costs 12 when the sub-unit's maximum is 36. With a quarter missing, the manpower need is
    // 3.
    const std::int64_t fullManpower = ThousandthsProduct(type.GetStatistic(STAT_BUILD_COST_MANPOWER).GetRaw(),
                                                         ThousandthsQuotient(max, typeMax));
    const std::int64_t manpowerNeed = ThousandthsProduct(missing, fullManpower);
    // The factors multiply, so a bonus of 1.1 with supplies at 0.5 gives 0.55, and a unit without
    // supplies regains nothing.
    std::int64_t pace = ThousandthsProduct(day.m_Bonus, day.m_Repair);
    pace = ThousandthsProduct(ThousandthsProduct(pace, baseFactor), supplies);
    // For a type maximum of 30 this is 30000 / 30000 = 1, times 0.5: half a point of strength a
    // day.
    const std::int64_t rate = ThousandthsProduct(ThousandthsQuotient(typeMax, RATE_DIVISOR), RATE_FACTOR);
    const std::int64_t dailyStrength = ThousandthsProduct(rate, pace);
    const std::int64_t dailyManpower =
        ThousandthsQuotient(ThousandthsProduct(dailyStrength, fullManpower), max);
    // A pace of zero ends here too, which keeps the divisions by the pace and the gain below from
    // a zero divisor.
    if (dailyManpower <= 0)
        return;
    // The part of the day the pool can man: 50 men against 200 wanted give 0.25. An empty pool
    // gives 0, so gain and IC fall to 0 while the manpower need is still counted.
    const std::int64_t fraction =
        day.m_Manpower <= 0 ? 0 : std::min(ThousandthsQuotient(day.m_Manpower, dailyManpower), ONE_WHOLE);

    std::int64_t gain = ThousandthsProduct(dailyStrength, fraction);
    std::int64_t manpower = ThousandthsProduct(dailyManpower, fraction);
    std::int64_t ic = ThousandthsProduct(std::max(ONE_WHOLE, std::int64_t{type.GetStatistic(STAT_BUILD_COST_IC).GetRaw()}),
                                         fraction);
    if (subUnit.IsReserve())
        ic = ThousandthsProduct(ic, day.m_ReserveCost);
    ic = ThousandthsProduct(ic, type.GetStatistic(STAT_REPAIR_COST_MULTIPLIER).GetRaw());
    // The last day before full strength costs only its part. At pace 1, a sub-unit at 29.8 of 30
    // with a gain of 0.5 has a rest of 0.2, so it pays 0.4 of the manpower and IC.
    if (strength + gain >= max)
    {
        // The rest is divided by the pace, not by the day's gain.
        const std::int64_t rest = ThousandthsQuotient(max - strength, pace);
        const std::int64_t part = ThousandthsQuotient(rest, gain);
        manpower = ThousandthsProduct(manpower, part);
        ic = ThousandthsProduct(ic, part);
        gain = rest;
    }
    if (day.m_Available > 0)
    {
        const std::int64_t paid = ThousandthsProduct(ic, fraction);
        std::int64_t charge = paid;
        // Lend-lease IC spares raw materials. With 3 lent and 5 to pay, 2 are charged and the lent
        // amount drops to -2, so later sub-units are charged in full; with 2 to pay, nothing is
        // charged and 1 stays lent.
        if (day.m_Lent > 0)
        {
            charge = paid - day.m_Lent;
            day.m_Lent -= paid;
        }
        if (charge > 0)
            day.m_Country.ConsumeResourcesForIC(SaturatedRaw(charge));
        // The clamp matters on the last day: a rest divided by a pace below 1 is larger than the
        // strength that is missing.
        subUnit.SetStrength(SaturatedRaw(std::clamp<std::int64_t>(strength + gain, 0, max)));
        if (subUnit.GetStrength() > subUnit.GetHighest())
            subUnit.SetHighest(subUnit.GetStrength());
        // Recruits dilute experience by their part of the maximum strength. A gain of 0.1 of the
        // maximum at experience 20, with recruits starting at 10, gives 20 x 0.9 + 10 x 0.1 = 19.
        // The pride bonus is added before this mixing and the cap applies last.
        const std::int64_t share = ThousandthsQuotient(gain, max);
        std::int64_t experience = std::max<std::int64_t>(0, subUnit.GetRawExperience().GetRaw());
        if (subUnit.IsPride())
            experience += day.m_PrideExperience;
        experience = ThousandthsProduct(experience, ONE_WHOLE - share) + ThousandthsProduct(share, day.m_StartExperience);
        subUnit.SetExperience(SaturatedRaw(std::min(experience, MAX_EXPERIENCE)));
        day.m_Manpower = std::max<std::int64_t>(0, day.m_Manpower - manpower);
        day.m_Available -= ic;
        m_ManpowerUsed += manpower;
    }
    // Counted outside the payment, so the need also covers sub-units that found no IC left.
    m_Need += ic;
    m_ManpowerNeed += manpowerNeed;
}

std::string CDistributeReinforcement::GetTooltip(CFixedPoint64 share) const
{
    const CCountry& country = *GetCountry();
    const CFixedPoint64 assigned = Multiply(FromWhole(country.GetTotalIC()), share);
    // The need is held in whole thousandths; below 1 there is nothing to divide by, and the
    // assigned IC is shown times 100.
    const CFixedPoint64 percent =
        m_Need < 1 ? Multiply(assigned, FromWhole(100)) : Multiply(Divide(assigned, GetNeeded()), FromWhole(100));
    CLocalisedText text("DCG_REINFORCE");
    text.SetParameter("VAL", ToText(percent));
    std::string tooltip = text.Format(GetCurrentTextFormat());
    const std::int64_t bonus = ModifierRaw(country, MODIFIER_REINFORCEMENT_BONUS);
    // Shown as a factor, so a bonus of 0.1 appears as 1.1; without a positive bonus the line is
    // left out.
    if (bonus > 0)
    {
        CLocalisedText bonusText("DCG_REINFORCE_BONUS");
        bonusText.SetParameter("VAL", ThousandthsToString(SaturateToInt32(ONE_WHOLE + bonus), 1));
        tooltip += " " + bonusText.Format(GetCurrentTextFormat());
    }
    return tooltip;
}

std::string CDistributeReinforcement::GetName() const
{
    return GetLocalisedText("DISTRIBUTE_REINFORCE");
}
