// What combat and the leader assignment ask of a unit: the free leader that
// suits it best, its strength factor, whether a hit is avoided, how a blow is
// spread, whether it would be wiped out, its width, its chance of being
// reinforced in battle and its aggression.

#include "units/unit.h"

#include "country/country.h"
#include "institutions/leader.h"
#include "institutions/technology_status.h"
#include "map/province.h"
#include "map/province_template.h"
#include "maths/fixed_point.h"
#include "maths/mersenne_twister.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "rules/modifier.h"
#include "rules/modifier_key.h"
#include "units/country_values.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/traits.h"
#include "units/unit_adjuster.h"

#include <algorithm>

namespace
{
// Turns a unit's sub-units, country and command chain into the raw fixed-point figures that combat
// reads. TakesHit uses up m_DefendedHits, DistributeDamage queues losses in the sub-units, and
// AddBattleModifier folds factors into running multipliers. ResetBattleModifiers puts the hit
// count and the multipliers back to their starting values, so it must run before a new tally
// begins. The combat figures are computed in 64-bit raw values and handed back through
// SaturatedRaw. Worked numbers in the comments here take RAW_ONE as 1000.
constexpr std::int64_t SMALL_COMMAND_DIVISOR = 100;
constexpr std::int64_t AVOIDANCE_CAP = 99000;
constexpr std::int64_t PERCENT = 100;
constexpr std::int64_t TENTH = 100;
constexpr std::int64_t REINFORCE_BASE = 10;
constexpr std::int64_t SKILL_REINFORCE = 10;
constexpr std::int64_t ORGANISATION_SCALE = 100000;
constexpr std::int64_t MARKER_LIMIT = 100;
constexpr int HIGHEST_STANCE = 4;

// The score a trait effect adds for the unit, by its combined statistics.
std::int64_t ScoreEffect(const CUnit& unit, int kind)
{
    const CSubUnitDefinition& stats = unit.GetStatistics();
    const auto stat = [&stats](EUnitStatistic which) { return std::int64_t{stats.GetStatistic(which).GetRaw()}; };
    const std::int64_t combinedArms = unit.GetCombinedArmsBase().GetRaw();
    switch (kind)
    {
    case TRAIT_DEFENCE_MODIFIER:
        return stat(STAT_MAXIMUM_SPEED) < 3000 ? 10000 : 0;
    case TRAIT_OFFENCE_MODIFIER:
    case TRAIT_COMBAT_MOVE_SPEED:
        // Combined arms above 50 raw also makes up for a low speed. At speeds from 3000 to 4000
        // the defence case scores nothing, and this one needs the combined arms.
        return stat(STAT_MAXIMUM_SPEED) > 4000 || combinedArms > 50 ? 10000 : 0;
    case TRAIT_RIVER_ATTACK:
        return stats.GetRiverAdjuster().GetAttack().GetRaw() > 0 ? 20000 : 0;
    case TRAIT_FORT_ATTACK:
        return stats.GetFortAdjuster().GetAttack().GetRaw() > 0 ? 20000 : 0;
    case TRAIT_COMBINED_ARMS_BONUS:
        return combinedArms > 0 ? 50000 : 0;
    case TRAIT_SUBMARINE_ATTACK:
        // The first sub-unit stands for the whole unit. The empty test must come first, because
        // front() on an empty list is undefined.
        return !unit.GetSubUnits().empty() && unit.GetSubUnits().front()->GetType().IsSub() ? 20000 : 0;
    case TRAIT_DEFENDER_SOFTNESS:
        return stat(STAT_SOFT_ATTACK) > stat(STAT_HARD_ATTACK) ? 5000 : 0;
    case TRAIT_STRATEGIC_ATTACK:
        return stat(STAT_STRATEGIC_ATTACK) > stat(STAT_AIR_ATTACK) ? 10000 : 0;
    case TRAIT_NAVAL_ATTACK:
        return stat(STAT_SEA_ATTACK) > stat(STAT_AIR_ATTACK) ? 10000 : 0;
    case TRAIT_TACTICAL_ATTACK:
        return stat(STAT_SOFT_ATTACK) + stat(STAT_HARD_ATTACK) > stat(STAT_AIR_ATTACK) ? 10000 : 0;
    case TRAIT_AMPH_ATTACK:
        return stats.GetAmphibiousAdjuster().GetAttack().GetRaw() > 0 ? 20000 : 0;
    case TRAIT_PARADROP_MISSION:
        return stats.CanParadrop() ? 50000 : 0;
    default:
        return 0;
    }
}

// Skill sets the base and traits add to it: skill 3 gives 4000, and one matching effect worth
// 10000 outweighs ten skill levels. The added one keeps a leader of skill 0 above zero.
std::int64_t ScoreLeader(const CUnit& unit, const CLeader& leader)
{
    std::int64_t score = (std::int64_t{leader.GetSkill()} + 1) * RAW_ONE;
    // Armies are exempt from the command size test. For other units a leader whose limit is too
    // small drops from, say, 4000 to 40; the traits are added after the division and so keep their
    // full weight.
    if (unit.AsArmy() == nullptr && leader.GetMaxCommandSize(unit) < unit.GetSubUnitCount())
        score /= SMALL_COMMAND_DIVISOR;
    for (const CTrait* trait : leader.GetTraits())
        for (int effect = 0; effect < trait->GetEffectCount(); ++effect)
            score += ScoreEffect(unit, trait->GetEffectKind(effect));
    return score;
}

// The corps a unit answers to for reinforcement: itself, or a division's
// parent corps.
const CUnit* FindReinforcingCorps(const CUnit& unit)
{
    if (unit.GetLevel() == LEVEL_CORPS)
        return &unit;
    // A division whose parent is of another level gets null, and so no corps bonus in
    // GetReinforceChance.
    if (unit.GetLevel() == LEVEL_DIVISION && unit.GetParent() != nullptr && unit.GetParent()->GetLevel() == LEVEL_CORPS)
        return unit.GetParent();
    return nullptr;
}

bool IsWithinReach(const CProvince* from, const CProvince* to)
{
    if (from == nullptr || to == nullptr)
        return false;
    // Adjacency is asked of the starting province's template, so without a template only the same
    // province counts.
    return from == to || (from->GetTemplate() != nullptr && from->GetTemplate()->IsAdjacentTo(to->GetProvinceID()));
}
} // namespace

// Without an owner or a suitable leader the unit keeps the leader it has.
void CUnit::ChooseBestFreeLeader()
{
    const CCountry* owner = GetOwner().GetCountry();
    if (owner == nullptr)
        return;
    CLeader* best = nullptr;
    std::int64_t bestScore = 0;
    for (CLeader* leader : owner->GetLeaders())
    {
        // A leader who already has a unit is passed over, so this search does not take commanders
        // from other units.
        if (leader->GetUnit() != nullptr || !CanAssignLeader(true, *leader))
            continue;
        const std::int64_t score = ScoreLeader(*this, *leader);
        // The null test lets the first candidate in whatever its score. The strict comparison
        // leaves a tie with the leader earlier in the country's list.
        if (best == nullptr || score > bestScore)
        {
            best = leader;
            bestScore = score;
        }
    }
    if (best != nullptr)
        SetLeader(*best, false, false);
}

CFixedPoint CUnit::GetStrengthFactor() const
{
    const std::int64_t ratio = GetStrengthRatioOfMaximum().GetRaw();
    // Rounds the ratio down to whole tenths, with one tenth as the floor: a raw ratio of 570 gives
    // 5 tenths and returns 500, and a ratio of 0 still returns 100.
    const std::int64_t tenths = std::max<std::int64_t>(ratio * 10000 / RAW_ONE / RAW_ONE, 1);
    return SaturatedRaw(tenths * TENTH);
}

// Returns true when the hit lands. Each call makes two random draws whichever branch it takes, so
// dropping or adding one shifts the results of later draws from the same generator.
bool CUnit::TakesHit(CFixedPoint defence)
{
    std::int64_t defences = defence.GetRaw() / RAW_ONE;
    const std::int64_t fraction = (defence.GetRaw() % RAW_ONE) * PERCENT;
    // The fractional part of the defence is a chance of one more defence: 2500 gives 2, and a draw
    // below 50 out of 100 makes it 3. It is drawn anew for every hit.
    if (GetRandom() % PERCENT < fraction / RAW_ONE)
        ++defences;
    std::int64_t chance = 0;
    // Hits already defended are set against the defences. With 2 defences the first two hits get
    // the base chance, and later ones the chance for no defence until ResetBattleModifiers clears
    // the count.
    if (defences - m_DefendedHits > 0)
    {
        chance = CDefines::GetInstance().Get(EMilitaryDefine::BASE_CHANCE_TO_AVOID_HIT).GetRaw();
        if (AsArmy() != nullptr)
            chance += TechnologyValue(GetOwner().GetCountry(), TECH_GROUND_DEFENCE_EFFIENCY).GetRaw();
        ++m_DefendedHits;
    }
    else
        chance = CDefines::GetInstance().Get(EMilitaryDefine::CHANCE_TO_AVOID_HIT_AT_NO_DEF).GetRaw();
    // The cap leaves at least one draw in a hundred, 99, at which the hit lands however high the
    // technology goes.
    chance = std::min(chance, AVOIDANCE_CAP);
    return GetRandom() % PERCENT >= chance / RAW_ONE;
}

// Strength damage is split by each type's maximum strength, organisation damage evenly. The losses
// are added as pending ones.
void CUnit::DistributeDamage(CFixedPoint strengthDamage, CFixedPoint organisationDamage)
{
    const std::int64_t max = GetMaxStrength().GetRaw();
    // Both tests guard the divisions below, by the maximum strength and by the number of
    // sub-units.
    if (max <= 0 || m_SubUnits.empty())
        return;
    // One part per sub-unit, rounded down: three sub-units get 333 each, so organisation damage of
    // 3000 costs each of them 999.
    const std::int64_t evenShare = RAW_ONE * RAW_ONE / (static_cast<std::int64_t>(m_SubUnits.size()) * RAW_ONE);
    const CFixedPoint organisation = SaturatedRaw(std::int64_t{organisationDamage.GetRaw()} * evenShare / RAW_ONE);
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
    {
        // A type with 30000 in a unit of 40000 has a share of 750 and takes 1500 of 2000 strength
        // damage. Widening to 64 bits before multiplying keeps the product from overflowing.
        const std::int64_t share = std::int64_t{subUnit->GetType().GetStatistic(STAT_MAX_STRENGTH).GetRaw()} * RAW_ONE / max;
        subUnit->AddPendingLosses(SaturatedRaw(std::int64_t{strengthDamage.GetRaw()} * share / RAW_ONE), organisation);
    }
}

// A unit without sub-units also counts as destroyed, since all_of is true for an empty range.
bool CUnit::WouldBeDestroyed() const
{
    return std::all_of(m_SubUnits.begin(), m_SubUnits.end(),
                       [](const std::unique_ptr<CSubUnit>& subUnit) { return subUnit->WouldBeDestroyed(); });
}

CFixedPoint CUnit::GetCombatWidth() const
{
    const std::int64_t width = SumOverSubUnits([](const CSubUnit& s) { return s.GetType().GetStatistic(STAT_COMBAT_WIDTH).GetRaw(); });
    // While a unit is lent out, the expeditionary owner's modifiers apply in place of the owner's.
    const CCountryTag& tag = GetExpeditionaryOwner().IsValid() ? GetExpeditionaryOwner() : GetOwner();
    const std::int64_t modifier = CountryModifierValue(tag.GetCountry(), MODIFIER_COMBAT_WIDTH).GetRaw();
    // The modifier is a change relative to one: a width of 3000 with -200 gives 2400. The result
    // is held at one or more, even for a unit without sub-units.
    return SaturatedRaw(std::max<std::int64_t>(SaturatedRaw(width).GetRaw() * (RAW_ONE + modifier) / RAW_ONE, RAW_ONE));
}

CFixedPoint CUnit::GetReinforceChance(bool attacking) const
{
    if (!HasReadySubUnit())
        return CFixedPoint();
    const CCountryTag& tag = GetExpeditionaryOwner().IsValid() ? GetExpeditionaryOwner() : GetOwner();
    const CCountry* country = tag.GetCountry();
    std::int64_t chance = std::int64_t{TechnologyValue(country, TECH_REINFORCE_CHANCE).GetRaw()} + REINFORCE_BASE +
                          CountryModifierValue(country, attacking ? MODIFIER_ATTACK_REINFORCE_CHANCE
                                                             : MODIFIER_DEFEND_REINFORCE_CHANCE)
                              .GetRaw();
    const CUnit* corps = FindReinforcingCorps(*this);
    // The corps leader helps only from the same or an adjacent province. Skill 4 at full command
    // efficiency adds 40 to the base of 10; the efficiency is that of this unit, not of the corps.
    if (corps != nullptr && IsWithinReach(GetLocation(), corps->GetLocation()))
        chance += std::int64_t{corps->GetLeader().GetSkill()} * SKILL_REINFORCE *
                  GetCommandEfficiency(LEVEL_CORPS).GetRaw() / RAW_ONE;
    // Average organisation scales the whole chance, leader bonus included: 50000 gives 500, which
    // turns a chance of 50 into 25.
    const std::int64_t organisation = std::int64_t{GetAverageOrganisation().GetRaw()} * RAW_ONE / ORGANISATION_SCALE;
    return SaturatedRaw(chance * organisation / RAW_ONE);
}

// The entry goes into the list and its factors into the multipliers in one step, so the two stay
// in agreement.
void CUnit::AddBattleModifier(std::uint32_t type, CFixedPoint attack, CFixedPoint defence)
{
    m_BattleModifiers.push_back(SBattleModifier{type, attack, defence});
    m_AttackMultiplier = ApplyBattleModifierFactor(m_AttackMultiplier, attack);
    m_DefenceMultiplier = ApplyBattleModifierFactor(m_DefenceMultiplier, defence);
}

void CUnit::ResetBattleModifiers()
{
    m_BattleModifiers.clear();
    m_AttackMultiplier = CFixedPoint(1);
    m_DefenceMultiplier = CFixedPoint(1);
    m_AmphibiousAttackMultiplier = CFixedPoint(1);
    m_AmphibiousDefenceMultiplier = CFixedPoint(1);
    m_DefendedHits = 0;
}

CFixedPoint CUnit::GetAggression() const
{
    // The nearest active plan decides, starting with the unit's own and going up through its
    // parents.
    for (const CUnit* unit = this; unit != nullptr; unit = unit->GetParent())
    {
        if (!unit->GetPlan().IsActive())
            continue;
        const int stance = unit->GetPlan().GetStance();
        // A stance out of range ends the search for plans altogether, so plans higher up are not
        // asked and the manual settings below decide.
        if (stance < 0 || stance > HIGHEST_STANCE)
            break;
        // Stances 0 to 4 map to -1000 to 1000 in steps of 500, with 2 as neutral.
        return CFixedPoint::FromRaw((stance - 2) * 500);
    }
    for (const CUnit* unit = this; unit != nullptr; unit = unit->GetParent())
        if (unit->m_AggressionEnabled)
            return unit->m_AggressionSetting;
    return CFixedPoint();
}

// Reads the unit's own stored setting, enabled or not, and not the plan or parent value that
// GetAggression may return. Exactly 100 or -100 still gives the middle marker.
std::string CUnit::GetAggressionMarker() const
{
    if (m_AggressionSetting.GetRaw() > MARKER_LIMIT)
        return "\xA7R*\xA7!";
    if (m_AggressionSetting.GetRaw() < -MARKER_LIMIT)
        return "\xA7" "B*\xA7!";
    return "\xA7g*\xA7!";
}

void CUnit::SetAggression(bool enabled, CFixedPoint setting)
{
    m_AggressionEnabled = enabled;
    m_AggressionSetting = setting;
}
