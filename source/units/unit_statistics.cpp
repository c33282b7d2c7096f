// A unit's fighting values from its sub-units: the combined statistics, the
// combined-arms bonus, sums and averages over the sub-units, the battle
// value, the organisation a unit needs to attack, and counts by type.

#include "units/unit.h"

#include "country/country.h"
#include "institutions/leader.h"
#include "institutions/technology_status.h"
#include "maths/fixed_point.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "text/localised_text.h"
#include "units/subunit.h"
#include "units/readiness.h"
#include "units/subunit_database.h"
#include "units/traits.h"
#include "units/unit_services.h"

#include <algorithm>
#include <limits>

namespace
{
// Combines the sub-units' values into those of the whole unit. RecalculateStats rebuilds three
// cached members: the statistics, the flags of the groups present and the combined-arms base.
// GetBattleValue and the combined-arms methods read these caches, so they show a change of
// sub-units only after the next recalculation. Strength, organisation and experience are summed
// afresh from the sub-units at each call. The arithmetic works on raw thousandths in 64 bits and
// is brought back into range at the end.
constexpr std::int32_t OFFICER_WEIGHT = 500;
constexpr std::int32_t REQUIRED_RATIO_CAP = 500;
constexpr std::int32_t EXPERIENCE_WEIGHT = 3;
// Each point of leader skill takes 10 thousandths, 0.010, off the required ratio.
constexpr std::int32_t LEADER_WEIGHT = 10;
constexpr std::int32_t BATTLE_VALUE_SCALE = 10;

bool IsReady(const CSubUnit& subUnit)
{
    // Both thresholds must be met, and a value exactly on a threshold counts as ready.
    return subUnit.GetStrength().GetRaw() >= READY_STRENGTH_RAW && subUnit.GetOrganisation().GetRaw() >= READY_ORGANISATION_RAW;
}

// A value shown × 100 with two decimals.
std::string Percent(CFixedPoint value)
{
    // The product is formed in 64 bits and then saturated, so a large value cannot wrap. Raw 125
    // becomes 12500, shown as 12.50.
    return ThousandthsToString(SaturatedRaw(std::int64_t{value.GetRaw()} * 100).GetRaw(), 2);
}

// The break goes before the line, not after it, so the first line passes false and the text ends
// without an empty line.
void AppendLine(std::string& text, const char* key, CFixedPoint value, bool lineBreak)
{
    CLocalisedText line(key);
    line.SetParameter("VAL", Percent(value));
    if (lineBreak)
        text += "\n";
    text += line.Format(GetCurrentTextFormat());
}
} // namespace

// Rebuilds the caches in a fixed order: reset, add up each sub-unit, put back the values that are
// a least or a greatest, and divide by the sub-unit count last. keepValues is only handed on to
// the sub-units.
void CUnit::RecalculateStats(bool keepValues)
{
    MarkValuesChanged();
    CNullSubUnitDefinition::GetInstance().CopyTo(*m_Statistics);
    const std::vector<SUnitGroup>& groups = CSubUnitDataBase::GetInstance().GetUnitGroups();
    m_GroupsPresent.assign(groups.size(), 0);
    bool enabled = false;
    std::int64_t amphibiousSum = 0;
    int amphibiousCount = 0;
    CSubUnitDefinition& stats = *m_Statistics;
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
    {
        subUnit->RecalculateStats(keepValues);
        const CSubUnitDefinition& type = subUnit->GetType();
        // These four are combined as a least or a greatest, not as a sum, so their running values
        // are saved before AddFrom works on the totals.
        const CFixedPoint speed = stats.GetStatistic(STAT_MAXIMUM_SPEED);
        const CFixedPoint range = stats.GetStatistic(STAT_RANGE);
        const CFixedPoint armour = stats.GetStatistic(STAT_ARMOR_VALUE);
        const CFixedPoint piercing = stats.GetStatistic(STAT_AP_ATTACK);
        // A land sub-unit without combat width that is not ready adds only its softness. Its
        // speed, range, armour and piercing still count below, and so does its amphibious speed.
        if (IsLand() && type.GetStatistic(STAT_COMBAT_WIDTH).GetRaw() <= 0 && !IsReady(*subUnit))
            stats.SetStatistic(STAT_SOFTNESS, SaturatedRaw(std::int64_t{stats.GetStatistic(STAT_SOFTNESS).GetRaw()} +
                                                  type.GetStatistic(STAT_SOFTNESS).GetRaw()));
        else
            stats.AddFrom(type);
        // A running value of 0 means that nothing has been set yet. Without that case a first
        // speed of 8.000 would lose to the initial 0, and the least would stay 0.
        const auto least = [&type](CFixedPoint before, EUnitStatistic statistic) {
            const CFixedPoint own = type.GetStatistic(statistic);
            return before.GetRaw() == 0 ? own : std::min(before, own);
        };
        stats.SetStatistic(STAT_MAXIMUM_SPEED, least(speed, STAT_MAXIMUM_SPEED));
        stats.SetStatistic(STAT_RANGE, least(range, STAT_RANGE));
        stats.SetStatistic(STAT_ARMOR_VALUE, std::max(armour, type.GetStatistic(STAT_ARMOR_VALUE)));
        stats.SetStatistic(STAT_AP_ATTACK, std::max(piercing, type.GetStatistic(STAT_AP_ATTACK)));
        // Only sub-units with an amphibious speed enter this average. Speeds of 4.000, 6.000 and 0
        // give 5.000, not 3.333.
        const CFixedPoint amphibious = type.GetStatistic(STAT_AMPHIBIOUS_INVASION_SPEED);
        if (amphibious.GetRaw() != 0)
        {
            amphibiousSum += amphibious.GetRaw();
            ++amphibiousCount;
        }
        // Index 0 stands for no group and is skipped, as in the loops over groups further down.
        // The flag is set, not counted, so several sub-units of one group bring its value once.
        const int group = type.GetUnitGroup();
        if (group > 0 && group < static_cast<int>(groups.size()))
        {
            m_GroupsPresent[static_cast<std::size_t>(group)] = 1;
            enabled = enabled || groups[static_cast<std::size_t>(group)].m_Base;
        }
    }
    // The group values count only if at least one group present is a base group. Values of 0.100
    // and 0.050 give 0.150 when either group is a base, and 0 when neither is.
    std::int64_t base = 0;
    if (enabled)
        for (std::size_t group = 1; group < groups.size(); ++group)
            if (m_GroupsPresent[group] != 0)
                base += groups[group].m_Value.GetRaw();
    m_CombinedArmsBase = SaturatedRaw(base);
    if (amphibiousCount > 0)
        stats.SetStatistic(STAT_AMPHIBIOUS_INVASION_SPEED, SaturatedRaw(amphibiousSum / amphibiousCount));
    // An empty unit keeps the null definition's statistics, and the check avoids a division by 0.
    if (!m_SubUnits.empty())
        stats.DivideBy(CFixedPoint(GetSubUnitCount()));
}

bool CUnit::IsUnitGroupPresent(int group) const
{
    // An index outside the flags gives false, which also covers a unit whose flags are still
    // empty.
    return group >= 0 && group < static_cast<int>(m_GroupsPresent.size()) &&
           m_GroupsPresent[static_cast<std::size_t>(group)] != 0;
}

// Adds the country's technology value for each group present. Unlike the base sum in
// RecalculateStats, this one does not ask for a base group.
CFixedPoint CUnit::GetCombinedArmsTechBonus(const CCountry& country) const
{
    const std::vector<CFixedPoint>& values = country.GetTechnologyStatus().GetUnitGroupValues();
    std::int64_t sum = 0;
    // The flags and the country's values may differ in length, so the loop stops at the shorter
    // one.
    for (std::size_t group = 1; group < m_GroupsPresent.size() && group < values.size(); ++group)
        if (m_GroupsPresent[group] != 0)
            sum += values[group].GetRaw();
    return SaturatedRaw(sum);
}

// Returns technology, base and trait added together. If text is given, its old content is replaced
// by a breakdown; null skips the texts.
CFixedPoint CUnit::GetCombinedArmsBonus(std::string* text) const
{
    const CCountry* country = GetNameOwner();
    const CFixedPoint tech = country != nullptr ? GetCombinedArmsTechBonus(*country) : CFixedPoint();
    const CFixedPoint trait = GetCommandChainBonus(TRAIT_COMBINED_ARMS_BONUS);
    const CFixedPoint total = SaturatedRaw(std::int64_t{tech.GetRaw()} + m_CombinedArmsBase.GetRaw() + trait.GetRaw());
    if (text != nullptr)
    {
        text->clear();
        AppendLine(*text, "CA_BONUS_DETAILS_TOTAL", total, false);
        AppendLine(*text, "CA_BONUS_DETAILS_BASE", m_CombinedArmsBase, true);
        // Technology and trait get a line only when positive, while the total and the base are
        // listed even at 0.
        if (tech.GetRaw() > 0)
            AppendLine(*text, "CA_BONUS_DETAILS_TECH", tech, true);
        if (trait.GetRaw() > 0)
            AppendLine(*text, "CA_BONUS_DETAILS_TRAIT", trait, true);
    }
    return total;
}

// value must return a raw number for a sub-unit. The result is the sum over the count, truncated:
// a sum of 1000 over three sub-units gives 333. A unit without sub-units gives 0.
template <class TValue>
CFixedPoint CUnit::AverageOverSubUnits(TValue value) const
{
    if (m_SubUnits.empty())
        return CFixedPoint();
    return SaturatedRaw(SumOverSubUnits(value) * 1000 / (std::int64_t{GetSubUnitCount()} * 1000));
}

CFixedPoint CUnit::GetStrength() const
{
    return SaturatedRaw(SumOverSubUnits([](const CSubUnit& s) { return s.GetStrength().GetRaw(); }));
}

CFixedPoint CUnit::GetAverageOrganisation() const
{
    return AverageOverSubUnits([](const CSubUnit& s) { return s.GetOrganisation().GetRaw(); });
}

CFixedPoint CUnit::GetAverageStrength() const
{
    return AverageOverSubUnits([](const CSubUnit& s) { return s.GetStrength().GetRaw(); });
}

CFixedPoint CUnit::GetAverageExperience() const
{
    return AverageOverSubUnits([](const CSubUnit& s) { return s.GetExperience().GetRaw(); });
}

CFixedPoint CUnit::GetMaxStrength() const
{
    // Takes the strength from the type's statistics, whereas GetStrengthRatio asks the sub-unit
    // itself for its maximum.
    return SaturatedRaw(SumOverSubUnits([](const CSubUnit& s) { return s.GetType().GetStatistic(STAT_MAX_STRENGTH).GetRaw(); }));
}

CFixedPoint CUnit::GetHighestTotal() const
{
    return SaturatedRaw(SumOverSubUnits([](const CSubUnit& s) { return s.GetHighest().GetRaw(); }));
}

namespace
{
// part × 1000 / whole; -0.001 when the whole is 0.
std::int64_t Ratio(CFixedPoint part, CFixedPoint whole)
{
    return whole.GetRaw() == 0 ? -1 : std::int64_t{part.GetRaw()} * 1000 / whole.GetRaw();
}
} // namespace

// Averages the sub-units' ratios and does not divide the totals. Strengths of 10 of 10 and 0 of 30
// give 0.500, though only a quarter of the total strength is left.
CFixedPoint CUnit::GetStrengthRatio() const
{
    return AverageOverSubUnits([](const CSubUnit& s) { return Ratio(s.GetStrength(), s.GetMaxStrength(false, false)); });
}

CFixedPoint CUnit::GetOrganisationRatio() const
{
    return AverageOverSubUnits(
        [](const CSubUnit& s) { return Ratio(s.GetOrganisation(), s.GetMaxOrganisation(false, false)); });
}

CFixedPoint CUnit::GetCombatValue() const
{
    return SaturatedRaw(SumOverSubUnits([](const CSubUnit& s) {
        const std::int64_t rating = s.GetType().GetStrengthRating().GetRaw();
        // Strength and organisation are cut to tenths before they multiply, so less than 0.100 of
        // either makes the product 0. A rating of 2.000 with strength 25.000 and organisation
        // 40.000 gives 2000 * 250 / 1000 = 500, then 500 * 400 / 1000 = 200, or 0.200.
        return rating * (s.GetStrength().GetRaw() / 100) / 1000 * (s.GetOrganisation().GetRaw() / 100) / 1000;
    }));
}

bool CUnit::HasReadySubUnit() const
{
    return std::any_of(m_SubUnits.begin(), m_SubUnits.end(),
                       [](const std::unique_ptr<CSubUnit>& subUnit) { return IsReady(*subUnit); });
}

// Averages the types' default organisation and raises or lowers it by the owner's modifier for
// land, sea or air. An average of 30.000 with a modifier of 0.100 gives 33.000; without an owner
// the average stands.
CFixedPoint CUnit::GetMaxOrganisation() const
{
    const CFixedPoint average =
        AverageOverSubUnits([](const CSubUnit& s) { return s.GetType().GetStatistic(STAT_DEFAULT_ORGANISATION).GetRaw(); });
    const int key = IsNaval() ? MODIFIER_NAVAL_ORGANISATION : IsAir() ? MODIFIER_AIR_ORGANISATION : MODIFIER_LAND_ORGANISATION;
    const CCountry* owner = m_Owner.GetCountry();
    const CFixedPoint modifier = owner != nullptr ? owner->GetCumulativeModifier().GetValue(key) : CFixedPoint();
    return SaturatedRaw(std::int64_t{average.GetRaw()} * (1000 + std::int64_t{modifier.GetRaw()}) / 1000);
}

// Multiplies attack, organisation and strength, with the last two scaled by 10 / 1000. Attack
// 20.000, organisation 40.000 and strength 100.000 give 20000 * 400 / 1000 = 8000, then 8000 *
// 1000 / 1000 = 8000. The raw number is returned.
std::int32_t CUnit::GetBattleValue() const
{
    const CSubUnitDefinition& stats = *m_Statistics;
    const std::int64_t attack = std::int64_t{stats.GetStatistic(STAT_SOFT_ATTACK).GetRaw()} +
                                stats.GetStatistic(STAT_HARD_ATTACK).GetRaw() +
                                stats.GetStatistic(STAT_DEFENSIVENESS).GetRaw() +
                                stats.GetStatistic(STAT_TOUGHNESS).GetRaw();
    const std::int64_t organisation = std::int64_t{GetAverageOrganisation().GetRaw()} * BATTLE_VALUE_SCALE / 1000;
    // The strength sum is taken in 64 bits, not saturated first.
    const std::int64_t strength =
        SumOverSubUnits([](const CSubUnit& s) { return s.GetStrength().GetRaw(); }) * BATTLE_VALUE_SCALE / 1000;
    // attack and organisation stay within 2^34 each, so the first product fits.
    const std::int64_t first = attack * organisation / 1000;
    // The second product could leave 64 bits, so the largest first factor is worked out
    // beforehand. The lower bound of 1 avoids dividing by a strength of 0.
    const std::int64_t limit = std::numeric_limits<std::int64_t>::max() / std::max<std::int64_t>(1, std::abs(strength));
    // Past the limit the product's sign is found from the two factors' signs, and the matching end
    // of the 32-bit range is returned.
    if (std::abs(first) > limit)
        return (first < 0) != (strength < 0) ? INT32_MIN : INT32_MAX;
    return SaturatedRaw(first * strength / 1000).GetRaw();
}

CFixedPoint CUnit::GetRequiredOrganisationRatio() const
{
    const CCountry* country = GetNameOwner();
    const std::int64_t officers = country != nullptr ? GetUnitServices().GetOfficerRatio(*country).GetRaw() : 1000;
    // The cap means a ratio below 1.000 makes nothing worse: 0.500 would give 750 and is held at
    // 500.
    std::int64_t ratio = std::min<std::int64_t>(1000 - officers * OFFICER_WEIGHT / 1000, REQUIRED_RATIO_CAP);
    ratio -= std::int64_t{GetAverageExperience().GetRaw()} * EXPERIENCE_WEIGHT / 1000 +
             std::int64_t{m_Leader->GetSkill()} * 1000 * LEADER_WEIGHT / 1000;
    return SaturatedRaw(ratio);
}

// Counts this unit's own sub-units and discards what counts held before.
void CUnit::CountSubUnitsByType(std::vector<int>& counts) const
{
    counts.assign(static_cast<std::size_t>(CSubUnitDataBase::GetInstance().GetTypeCount()), 0);
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
    {
        const int index = subUnit->GetType().GetIndex();
        if (index >= 0 && index < static_cast<int>(counts.size()))
            ++counts[static_cast<std::size_t>(index)];
    }
}

// Adds to counts instead of replacing them, so a caller can sum several trees in one vector. Only
// an empty vector is sized here.
void CUnit::AddSubUnitsByTypeInTree(std::vector<int>& counts) const
{
    if (counts.empty())
        counts.assign(static_cast<std::size_t>(CSubUnitDataBase::GetInstance().GetTypeCount()), 0);
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
    {
        const int index = subUnit->GetType().GetIndex();
        if (index >= 0 && index < static_cast<int>(counts.size()))
            ++counts[static_cast<std::size_t>(index)];
    }
    // The vector is already sized at this point, so the children add to the same counts.
    for (const CUnit* child : m_Children)
        child->AddSubUnitsByTypeInTree(counts);
}
