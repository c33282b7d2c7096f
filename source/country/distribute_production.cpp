// The production setting.

#include "country/distribute_production.h"

#include "country/country.h"
#include "gamestate/game_play_settings.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/construction.h"

#include <algorithm>

using namespace distribution;

namespace
{
// Progress is counted in thousandths of a day, so 1000 is one full day and 625 a day that was paid
// five eighths.
constexpr std::int64_t FULL_DAY = 1000;
// A rate this close to a full day counts as one.
constexpr std::int64_t NEARLY_FULL_DAY = 999;
} // namespace

CFixedPoint64 CDistributeProduction::ApplyDaily(CFixedPoint64 budget, bool startOfPlay)
{
    CCountry& country = *GetCountry();
    // Reset before the early return, so that the tooltip shows 0 spent after the start of play.
    m_SpentToday = CFixedPoint64();
    // The start of play funds nothing; a lost construction is left for the
    // first day, so that a loaded game holds the list the running one held.
    if (startOfPlay)
    {
        CalculateNeed();
        return CFixedPoint64();
    }
    // Both amounts go by reference into FundConstruction, which lowers them as the walk goes on.
    // The lend-lease IC counts as a portion of the budget, not as an addition to it.
    CFixedPoint64 left = GetPartOf(budget);
    CFixedPoint64 lent = GetPartOf(FromWhole(country.GetLendLeaseICToday()));
    m_Leaving.clear();
    bool finished = false;
    const std::vector<std::unique_ptr<CConstruction>>& constructions = country.GetConstructions();
    for (std::size_t i = 0; i < constructions.size(); ++i)
    {
        CConstruction& construction = *constructions[i];
        // A construction that cannot progress takes no IC; it is only noted here, since removing
        // it now would shift the list under the index.
        if (!construction.CanProgress(country.GetTag()))
        {
            m_Leaving.push_back(&construction);
            continue;
        }
        const bool instant = IsInstantConstructionOn();
        // The rest can be negative, because a partly funded construction takes its whole daily IC.
        // With 5 left and a daily 8, it progresses 625 thousandths, the rest becomes -3, and the
        // next one gets a day of 0.
        if (left.GetRaw() <= 0)
        {
            construction.AddProgress(CFixedPoint());
            if (!instant)
                continue;
        }
        else
            construction.AddProgress(SaturatedRaw(FundConstruction(construction, left, lent)));
        // The host's instant-construction switch: the work counts as done.
        if (instant && construction.GetProgress() < construction.GetDuration())
            construction.SetProgress(construction.GetDuration());
        // Complete runs only once the duration is reached. When it returns false, the construction
        // stays in the list and comes up again in the next walk.
        if (construction.GetProgress() >= construction.GetDuration() && construction.Complete())
        {
            finished = true;
            m_Leaving.push_back(&construction);
        }
    }
    // Removal deletes the constructions, so the pointers gathered in the walk are dropped right
    // after it.
    for (CConstruction* leaving : m_Leaving)
        country.RemoveConstruction(*leaving);
    m_Leaving.clear();
    if (finished)
    {
        // Needed only when something was completed, not when an invalid construction was merely
        // dropped. The list is held by reference, so the loop refreshes just the constructions
        // that remain, and does so after the modifiers are up to date.
        country.UpdateModifiers();
        for (const std::unique_ptr<CConstruction>& construction : constructions)
            construction->Refresh();
    }
    CalculateNeed();
    return CFixedPoint64();
}

std::int64_t CDistributeProduction::FundConstruction(CConstruction& construction, CFixedPoint64& budget,
                                                     CFixedPoint64& lent)
{
    const CFixedPoint64 daily = FromThousandths(construction.GetCost().GetRaw());
    // A construction without a cost gets its full day and takes nothing from the budget; this also
    // keeps the divisions below from a zero divisor.
    if (daily.GetRaw() <= 0)
        return FULL_DAY;
    const CFixedPoint64 one(1);
    if (lent.GetRaw() > 0)
    {
        // With a daily 8, 2 lent and a budget of 10, lend-lease pays 0.25 of the day. The budget
        // falls to 8 and pays the remaining 6 with raw materials, which makes a full day and
        // leaves 2 for the next construction.
        const CFixedPoint64 fromLent = std::min(Divide(lent, daily), one);
        const CFixedPoint64 used = Multiply(fromLent, daily);
        budget = budget - used;
        lent = lent - used;
        std::int64_t rate = ToThousandths(fromLent);
        if (fromLent < one && budget.GetRaw() > 0)
        {
            const CFixedPoint64 rest = daily - used;
            const CFixedPoint64 fromBudget = Multiply(std::min(Divide(budget, rest), one), one - fromLent);
            const CFixedPoint64 ic = Multiply(fromBudget, daily);
            m_SpentToday = m_SpentToday + ic;
            if (PayRawMaterials(ic))
            {
                budget = budget - rest;
                rate += ToThousandths(fromBudget);
                // The two parts turn into thousandths separately, so a fully paid day may add up
                // to 999, as 333 + 666 does.
                if (rate >= NEARLY_FULL_DAY)
                    rate = FULL_DAY;
            }
        }
        return rate;
    }
    const CFixedPoint64 funded = std::min(Divide(budget, daily), one);
    const CFixedPoint64 ic = Multiply(funded, daily);
    m_SpentToday = m_SpentToday + ic;
    // Without raw materials the day is lost but the budget stays whole, so the next construction
    // in the list can still try for it.
    if (!PayRawMaterials(ic))
        return 0;
    // The whole daily IC leaves the budget, so a partly funded construction
    // ends the day's funding.
    budget = budget - daily;
    return ToThousandths(funded);
}

bool CDistributeProduction::PayRawMaterials(CFixedPoint64 ic)
{
    CCountry& country = *GetCountry();
    const std::int64_t thousandths = ToThousandths(ic);
    // All or nothing: when the pool cannot support the whole amount, nothing is consumed.
    if (country.GetMaxSupportableIC().GetRaw() < thousandths)
        return false;
    country.ConsumeResourcesForIC(SaturatedRaw(thousandths));
    return true;
}

void CDistributeProduction::CalculateNeed()
{
    CFixedPoint64 need;
    for (const std::unique_ptr<CConstruction>& construction : GetCountry()->GetConstructions())
        need = need + FromThousandths(construction->GetCost().GetRaw());
    m_Need = need;
}

std::string CDistributeProduction::GetTooltip(CFixedPoint64 share) const
{
    const CFixedPoint64 assigned = Multiply(FromWhole(GetCountry()->GetTotalIC()), share);
    const CFixedPoint64 hundred(100);
    // Without a need there is nothing to divide by, so the assigned IC itself is used. Otherwise
    // 100 IC at a share of 0.2 against a need of 40 gives 20 / 40, shown as 50.
    const CFixedPoint64 part = m_Need.GetRaw() == 0 ? assigned : Divide(assigned, m_Need);
    CLocalisedText text("DCG_PRODUCTION");
    text.SetParameter("VAL", ToText(Multiply(part, hundred)));
    text.SetParameter("USE", ToText(m_SpentToday));
    text.SetParameter("NEED", ToText(m_Need));
    return text.Format(GetCurrentTextFormat());
}

std::string CDistributeProduction::GetName() const
{
    return GetLocalisedText("DISTRIBUTE_PRODUCTION");
}
