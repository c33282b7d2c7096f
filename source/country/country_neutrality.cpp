// Neutrality and effective neutrality, the rules a country takes from its
// faction, the limit of neutrality up to which it may declare war on another
// country, and a few small accessors the scripts read.

#include "country/country.h"

#include "country/distribution_setting.h"
#include "diplomacy/casus_belli_type.h"
#include "diplomacy/casus_belli_use.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war_goal.h"
#include "gamestate/country_history.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "institutions/government.h"
#include "map/province.h"
#include "rules/defines.h"
#include "text/localised_text.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace
{
// A raw value in thousandths, that is 100.000.
constexpr int MAX_EFFECTIVE_NEUTRALITY = 100000;
// The spelling is the lookup key and must match the casus belli's name in the game data.
const char* const CLAIMS_CASUS_BELLI = "aquire_all_cores";

// A country without a relation to the other feels no threat from it.
CFixedPoint ThreatFelt(const CCountry& country, const CCountryTag& from)
{
    const CDiplomacyStatus* status = country.GetRelation(from.GetIndex());
    return status != nullptr ? status->GetThreat() : CFixedPoint();
}

// What the war-entry limit of a country towards a target is made of.
struct SWarEntryParts
{
    // The larger threat of the two directions, as it is (not raised to 0).
    CFixedPoint m_Threat;
    bool m_Claims = false;
    // Stays false for neighbours and when the target tag has no country.
    bool m_OtherContinent = false;
    CFixedPoint m_Faction;
};

// We may use the claims casus belli against the target and its war goal holds.
bool HasClaimsOn(const CCountry& country, const CCountryTag& target)
{
    // The lookup hands back a reference even for an unknown name, so IsDefined has to be asked
    // before the type is used.
    const CCasusBelliType& type = CCasusBelliTypeDataBase::GetInstance().GetByName(CLAIMS_CASUS_BELLI);
    const CDiplomacyStatus* status = country.GetRelation(target.GetIndex());
    if (!type.IsDefined() || status == nullptr || !CanUseCasusBelli(type.GetIndex(), *status, country.GetTag(), target))
        return false;
    // The war goal is a temporary, built just to run its trigger; no war goal is added to either
    // country.
    return CWarGoal(type, country.GetTag(), target).IsValidWithTrigger();
}

const CContinent* ContinentOf(const CProvince* province)
{
    return province != nullptr ? province->GetContinent() : nullptr;
}

// Gathers the parts once for both the limit and its tooltip, so the two cannot disagree on which
// conditions apply.
SWarEntryParts GetWarEntryParts(const CCountry& country, const CCountryTag& target)
{
    SWarEntryParts parts;
    const CCountry* other = target.GetCountry();
    parts.m_Threat = ThreatFelt(country, target);
    if (other != nullptr)
        parts.m_Threat = std::max(parts.m_Threat, ThreatFelt(*other, country.GetTag()));
    parts.m_Claims = HasClaimsOn(country, target);
    // Continents are compared by address. Two capitals without a continent both give null and so
    // count as being on the same one.
    parts.m_OtherContinent = other != nullptr &&
                             ContinentOf(country.GetCapitalLocation()) != ContinentOf(other->GetCapitalLocation()) &&
                             !country.IsNeighbour(target.GetIndex());
    parts.m_Faction = country.GetFaction().GetNeutrality();
    return parts;
}

// The value of a tooltip line: the whole part, truncated towards zero.
std::string WholeText(CFixedPoint value)
{
    // Raw 1999 becomes "1" and raw -500 becomes "0".
    return std::to_string(value.GetRaw() / 1000);
}
} // namespace

// Negative values are raised to zero. The effective neutrality is not touched here;
// ChangeNeutrality is the route that updates both.
void CCountry::SetNeutrality(CFixedPoint value)
{
    m_Neutrality = std::max(value, CFixedPoint());
}

// Adds in 64 bits and stops at zero: 5.000 changed by -8.000 gives 0, not -3.000.
void CCountry::ChangeNeutrality(CFixedPoint delta, bool record)
{
    const CFixedPoint neutrality = SaturatedRaw(std::max<std::int64_t>(std::int64_t{m_Neutrality.GetRaw()} + delta.GetRaw(), 0));
    if (record)
    {
        // The entry holds the resulting neutrality rather than the change, and executing it stands
        // in for the direct assignment in the other branch.
        auto entry = std::make_unique<CNeutralityChange>(*this, neutrality);
        entry->Execute(true);
        entry->SetDate(CCurrentGameState::Get().GetDate());
        m_History->AddEntry(std::move(entry));
    }
    else
        m_Neutrality = neutrality;
    // Runs after both branches, because it derives its value from the neutrality just set.
    UpdateEffectiveNeutrality();
}

void CCountry::UpdateEffectiveNeutrality()
{
    // With 70.000 neutrality, a highest threat of 25.000 leaves 45.000, and one of 80.000 leaves
    // 0.
    const std::int64_t effective = std::int64_t{m_Neutrality.GetRaw()} - ThreatFelt(*this, m_HighestThreat).GetRaw();
    m_EffectiveNeutrality = CFixedPoint::FromRaw(static_cast<int>(std::clamp<std::int64_t>(effective, 0, MAX_EFFECTIVE_NEUTRALITY)));
}

void CCountry::UpdateRulesFromFaction()
{
    // Cleared even without a valid faction, so the rules of a faction the country has left do not
    // linger.
    m_Rules.Clear();
    if (m_Faction->IsValid())
        m_Rules.Merge(m_Faction->GetRule());
}

// Threat and claims raise the limit, a distant continent lowers it, and the faction's part may do
// either. With threat 12, a claims value of 10, a continent value of 20 and faction 3, the limit
// is 12 + 10 - 20 + 3 = 5.
CFixedPoint CCountry::GetMaxNeutralityForWarWith(const CCountryTag& target) const
{
    const SWarEntryParts parts = GetWarEntryParts(*this, target);
    const CDefines& defines = CDefines::GetInstance();
    // A negative threat is raised to 0 before the other parts are added, so it cannot eat into
    // them. The total gets its own floor at the end.
    std::int64_t limit = std::max(parts.m_Threat.GetRaw(), 0);
    if (parts.m_Claims)
        limit += defines.Get(EDiplomacyDefine::NEUT_REDUCTION_AT_CLAIMS).GetRaw();
    if (parts.m_OtherContinent)
        limit -= defines.Get(EDiplomacyDefine::NEUT_INCREASE_DIFF_CONTINENT).GetRaw();
    limit += parts.m_Faction.GetRaw();
    return SaturatedRaw(std::max<std::int64_t>(limit, 0));
}

std::string CCountry::GetMaxNeutralityForWarWithTooltip(const CCountryTag& target) const
{
    const SWarEntryParts parts = GetWarEntryParts(*this, target);
    const CDefines& defines = CDefines::GetInstance();
    // Shows the threat as stored, even when negative, and cuts each line to whole numbers. The
    // lines therefore need not add up to the limit.
    std::string text = GetLocalisedTextWithParameter("VAL", "WARNE_THREAT", WholeText(parts.m_Threat));
    if (parts.m_Claims)
        text += GetLocalisedTextWithParameter("VAL", "WARNE_CLAIMS",
                                              WholeText(defines.Get(EDiplomacyDefine::NEUT_REDUCTION_AT_CLAIMS)));
    if (parts.m_OtherContinent)
        text += GetLocalisedTextWithParameter("VAL", "WARNE_CONTINENT",
                                              WholeText(defines.Get(EDiplomacyDefine::NEUT_INCREASE_DIFF_CONTINENT)));
    if (parts.m_Faction.GetRaw() != 0)
    {
        // A negative number brings its own minus sign, so just the positive prefix carries a sign.
        // The letter after \xA7 must not be a hexadecimal digit, or the compiler would read it as
        // part of the escape.
        const char* prefix = parts.m_Faction.GetRaw() > 0 ? "\xA7G+" : "\xA7R";
        text += LocalizeWithTwoParams("WARNE_FACTION", "NAME", m_Faction->GetName(), "VAL",
                                      prefix + WholeText(parts.m_Faction));
    }
    return text;
}

// Here an unknown continent is never a match: the explicit null test keeps two missing continents
// from comparing equal.
bool CCountry::GetAreActingCapitalsOnSameContinent(const CCountry* other) const
{
    if (other == nullptr)
        return false;
    const CProvince* ours = GetActingCapitalLocation();
    const CProvince* theirs = other->GetActingCapitalLocation();
    return ours != nullptr && theirs != nullptr && ours->GetContinent() != nullptr &&
           ours->GetContinent() == theirs->GetContinent();
}

CFixedPoint CCountry::GetICPart(int slider) const
{
    if (slider < 0 || slider >= static_cast<int>(m_ProductionSliders.size()))
        return CFixedPoint();
    const CDistributionSetting& setting = *m_ProductionSliders[static_cast<std::size_t>(slider)];
    const CFixedPoint64 part = CFixedPoint64(m_TotalIC) * setting.GetShare() * setting.GetFactor();
    // The product has a 15-bit fraction, where 32768 stands for 1. Raw 98304, which is 3, becomes
    // 98304 * 1000 / 32768 = 3000, or 3.000 in thousandths.
    return SaturatedRaw(part.GetRaw() * 1000 / 32768);
}

std::string CCountry::GetGovernmentTitle() const
{
    return m_Government->GetRulerTitle(false, false);
}
