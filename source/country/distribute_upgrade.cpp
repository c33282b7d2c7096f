// The upgrade setting: a day's progress for every upgrade entry behind the
// country's research, paid from the setting's IC.

#include "country/distribute_manpower.h"

#include "country/country.h"
#include "country/unit_prefetch.h"
#include "institutions/faction.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>

using namespace distribution;

namespace
{
// Two thousandths of progress per day of build time: a level takes half the
// build time. Never less than a thousandth a day.
constexpr std::int64_t UPGRADE_SPEED = 2000;
constexpr std::int64_t LEAST_PROGRESS = 1;
// A day's work on a level costs half the sub-unit's IC over its entries.
constexpr std::int64_t UPGRADE_COST_FACTOR = 500;
// A day whose IC falls short progresses by the IC at this fixed daily cost.
constexpr std::int64_t SHORT_DAY_SPEED = 2000;

std::int64_t SpeedModifier(const CSubUnit& subUnit)
{
    const EMilitaryDefine key = subUnit.IsShip()   ? EMilitaryDefine::SHIP_UPGRADE_SPEED_MOD
                                : subUnit.IsWing() ? EMilitaryDefine::AIR_UPGRADE_SPEED_MOD
                                                   : EMilitaryDefine::LAND_UPGRADE_SPEED_MOD;
    return CDefines::GetInstance().Get(key).GetRaw();
}
} // namespace

// The IC left (Z) and spent today, in thousandths, and the faction leader
// whose levels a government in exile may use.
struct CDistributeUpgrade::SDay
{
    CCountry& m_Country;
    const CCountry* m_Leader = nullptr;
    std::int64_t m_Available = 0;
    std::int64_t m_Spent = 0;
    std::int64_t m_ReservePenalty = 0;
    bool m_CountOnly = false;
};

// The start of play only counts the need: a loaded game runs it too, and
// must go on exactly as the game that was saved.
CFixedPoint64 CDistributeUpgrade::ApplyDaily(CFixedPoint64 budget, bool startOfPlay)
{
    CCountry& country = *GetCountry();
    SDay day{country};
    day.m_CountOnly = startOfPlay;
    day.m_Available = ToThousandths(GetPartOf(budget));
    const std::int64_t lent = ToThousandths(GetPartOf(FromWhole(country.GetLendLeaseICToday())));
    day.m_ReservePenalty = country.GetCumulativeModifier().GetValue(MODIFIER_RESERVES_PENALTY_SIZE).GetRaw();
    if (country.IsGovernmentInExile())
        day.m_Leader = country.GetFaction().GetFactionLeader().GetCountry();
    m_Lagging = CFixedPoint64();
    m_Need = 0;
    m_WorkList.Build(country, true, &CUnit::CanUpgrade);
    const std::vector<CUnit*>& units = m_WorkList.GetUnits();
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        CUnit* unit = units[i];
        PrefetchUnitsAhead(units, i);
        // The sub-units of the next unit are in by now; their lists of
        // upgrades lie apart from them.
        if (i + 1 < units.size())
            for (const std::unique_ptr<CSubUnit>& subUnit : units[i + 1]->GetSubUnits())
                PrefetchBlock(subUnit->GetUpgrades().data(), subUnit->GetUpgrades().size() * sizeof(SSubUnitUpgrade));
        const bool hosted = unit->GetExpeditionaryOwner().IsValid();
        bool changed = false;
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
            changed = Upgrade(*subUnit, hosted, day) || changed;
        if (changed)
            unit->RecalculateStats(true);
    }
    if (lent > 0)
        day.m_Spent -= lent;
    if (day.m_Spent > 0)
        country.ConsumeResourcesForIC(SaturatedRaw(day.m_Spent));
    return CFixedPoint64();
}

int CDistributeUpgrade::GetLevel(const CTechnology& technology, const CCountry* leader) const
{
    const int own = GetCountry()->GetTechnologyStatus().GetLevel(technology);
    if (leader == nullptr)
        return own;
    return std::max(own, leader->GetTechnologyStatus().GetLevel(technology));
}

// Answers whether the sub-unit rose a level; counts it when it was behind.
bool CDistributeUpgrade::Upgrade(CSubUnit& subUnit, bool hosted, SDay& day)
{
    const CSubUnitDefinition& type = subUnit.GetType();
    std::vector<SSubUnitUpgrade>& entries = subUnit.GetUpgrades();
    const auto entryCount = static_cast<std::int64_t>(entries.size());
    bool behind = false;
    bool changed = false;
    for (SSubUnitUpgrade& entry : entries)
    {
        if (entry.m_Technology == nullptr || !entry.m_Technology->CanUpgrade())
            continue;
        const int level = GetLevel(*entry.m_Technology, day.m_Leader);
        if (level <= entry.m_Level)
            continue;
        behind = true;
        const std::int64_t days = day.m_Country.GetBuildTime(type, 0);
        const std::int64_t perDay = ThousandthsQuotient(ONE_WHOLE, days * ONE_WHOLE);
        std::int64_t rate = std::max(ThousandthsProduct(perDay, UPGRADE_SPEED), LEAST_PROGRESS);
        rate = ThousandthsProduct(rate, SpeedModifier(subUnit));

        std::int64_t cost =
            ThousandthsProduct(std::int64_t{day.m_Country.GetTechnologyStatus().GetIcCostModifier(type.GetIndex()).GetRaw()} +
                                   ONE_WHOLE - day.m_Country.GetPracticalBonus(type.GetOnCompletion()).GetRaw(),
                               type.GetStatistic(STAT_BUILD_COST_IC).GetRaw());
        if (subUnit.IsReserve())
            cost = ThousandthsProduct(cost, ONE_WHOLE + day.m_ReservePenalty);
        const std::int64_t levelsBehind = std::int64_t{level} - entry.m_Level;
        const std::int64_t perLevel = ThousandthsQuotient(UPGRADE_COST_FACTOR, levelsBehind * ONE_WHOLE);
        std::int64_t ic = ThousandthsProduct(ThousandthsQuotient(cost, entryCount * ONE_WHOLE), perLevel);
        if (!entry.m_Technology->IsChange())
        {
            ic = 0;
            rate = ONE_WHOLE;
        }
        std::int64_t charge = ic;
        if (ic > day.m_Available)
        {
            rate = ThousandthsProduct(ThousandthsProduct(day.m_Available, SHORT_DAY_SPEED), rate);
            charge = day.m_Available;
        }
        if (rate > 0 && !day.m_CountOnly)
        {
            const std::int64_t progress = std::int64_t{entry.m_Value.GetRaw()} + rate;
            entry.m_Value = SaturatedRaw(progress);
            if (progress >= ONE_WHOLE)
            {
                entry.m_Value = CFixedPoint();
                ++entry.m_Level;
                changed = true;
                if (entry.m_Technology->IsChange() && !hosted)
                    subUnit.SetBuilder(subUnit.GetOwner());
            }
            day.m_Spent += charge;
            day.m_Available -= charge;
        }
        m_Need += ic;
    }
    if (behind)
        m_Lagging += CFixedPoint64(1);
    if (changed && subUnit.GetUnit() == nullptr)
        subUnit.RecalculateStats(true);
    return changed;
}

std::string CDistributeUpgrade::GetTooltip(CFixedPoint64 share) const
{
    const CCountry& country = *GetCountry();
    CLocalisedText text("DCG_UPGRADE");
    text.SetParameter("UNITS", Fixed64ToString(0, m_Lagging.GetRaw()));
    text.SetParameter("IC", ToText(GetNeeded()));
    std::string tooltip = text.Format(GetCurrentTextFormat());
    const std::int64_t assigned =
        ThousandthsProduct(std::int64_t{country.GetTotalIC()} * ONE_WHOLE, ToThousandths(share));
    if (assigned < m_Need)
    {
        CLocalisedText shortText("DCG_UPGRADE_BAD");
        const CFixedPoint64 given = Multiply(FromWhole(country.GetTotalIC()), share);
        shortText.SetParameter("VAL", ToText(Multiply(Divide(given, GetNeeded()), FromWhole(100))));
        tooltip += shortText.Format(GetCurrentTextFormat());
    }
    else
        tooltip += GetLocalisedText("DCG_UPGRADE_OK");
    return tooltip;
}

std::string CDistributeUpgrade::GetName() const
{
    return GetLocalisedText("DISTRIBUTE_UPGRADE");
}
