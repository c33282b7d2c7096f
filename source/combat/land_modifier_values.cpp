/*
 * Works out the single modifiers of a land unit's fighting as raw fixed-point numbers, an empty
 * CValue meaning that the modifier does not apply. The functions keep no state between calls: they
 * combine the rule defines with what the unit, its country, the terrain or the province report.
 * Bonuses from the chain of command come through the CChainBonusSource the caller passes, and
 * GetLiveChainBonuses supplies the one that asks the unit directly. Signs differ: the stacking,
 * division and envelopment results are sizes of a penalty, while the river, landing and attacker's
 * fort results are negative.
 */
#include "combat/land_modifier_values.h"

#include "combat/round_arithmetic.h"
#include "country/country.h"
#include "institutions/leader.h"
#include "institutions/technology_status.h"
#include "map/province.h"
#include "map/terrain.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/traits.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <memory>

using namespace combat_arithmetic;

namespace land_modifier_values
{
namespace
{
// Bounds the loop in StackingValue: from 100 units on the result no longer changes.
constexpr int MAX_STACKING_STEPS = 99;
constexpr std::int64_t LANDING_FLOOR = -990;
constexpr std::int64_t LANDING_SCALE = 1010;

// Scales a value by 1 plus a raw bonus: 200 with a bonus of 100 gives 200 * 1100 / 1000 = 220. The
// division cuts toward zero, and a value of 0 stays 0 whatever the bonus.
std::int64_t Raise(std::int64_t value, std::int64_t bonus)
{
    return value * (RAW_ONE + bonus) / RAW_ONE;
}

// The theatre headquarters above the unit (the first ancestor of level 0).
const CUnit* FindTheatre(const CUnit& unit)
{
    // The search starts at the parent, so a theatre headquarters does not find itself.
    for (const CUnit* parent = unit.GetParent(); parent != nullptr; parent = parent->GetParent())
        if (parent->GetLevel() == LEVEL_THEATRE)
            return parent;
    return nullptr;
}

bool IsCoreOf(const CProvince& province, const CCountryTag& tag)
{
    for (const CCountryTag& core : province.GetCores())
        if (core == tag)
            return true;
    return false;
}

CValue NonZero(std::int64_t value)
{
    return value != 0 ? CValue(value) : std::nullopt;
}

// For penalties that bonuses may cancel but not turn into a gain: zero and above become no
// modifier.
CValue Negative(std::int64_t value)
{
    return value < 0 ? CValue(value) : std::nullopt;
}

const CChainBonusSource s_LiveChainBonuses;
} // namespace

std::int64_t CChainBonusSource::GetBonus(const CUnit& unit, int kind) const
{
    return unit.GetCommandChainBonus(kind).GetRaw();
}

std::int64_t CChainBonusSource::GetTerrainBonus(const CUnit& unit, int kind, const std::string& terrain) const
{
    return unit.GetCommandChainBonusForType(kind, terrain).GetRaw();
}

const CChainBonusSource& GetLiveChainBonuses()
{
    return s_LiveChainBonuses;
}

std::int64_t StackingValue(std::int64_t units)
{
    const std::int64_t factor = RAW_ONE + Military(EMilitaryDefine::BASE_STACKING_PENALTY);
    std::int64_t m = RAW_ONE;
    // The first unit is free and each further one multiplies the factor again. With a define of
    // -100, three units give 900, then 810, and the result is 190. Every step cuts to whole raw
    // units, so a closed power formula could give slightly different values.
    for (std::int64_t step = 1; step < units && step <= MAX_STACKING_STEPS; ++step)
        m = m * factor / RAW_ONE;
    return RAW_ONE - m;
}

CValue DivisionPenalty(const CUnit& unit, const CCountry* country, std::int64_t stacking)
{
    const CUnit* theatre = FindTheatre(unit);
    const std::int64_t skill = theatre != nullptr ? theatre->GetLeader().GetSkill() : 0;
    const std::int64_t cooperation =
        country != nullptr ? country->GetTechnologyStatus().GetValue(TECH_UNIT_COOPERATION).GetRaw() : 0;
    // Technology and the theatre leader's skill eat into the stacking penalty. What they have left
    // over is lost, not turned into a bonus; a missing theatre or country simply takes nothing
    // off.
    const std::int64_t v = stacking - cooperation - skill * PERCENT_OF;
    return v > 0 ? CValue(v) : std::nullopt;
}

std::int64_t EnvelopmentPenalty(const CUnit& unit, int directions, const CChainBonusSource& chain)
{
    // The first two directions cost nothing. With a define of 100, four directions give 200, and a
    // chain bonus of 100 raises that to 220. The lower bound catches a single direction, where the
    // factor is negative.
    return std::max<std::int64_t>(0, Raise(Military(EMilitaryDefine::ENVELOPMENT_PENALTY) * (directions - 2),
                                           chain.GetBonus(unit, TRAIT_ENVELOPMENT_BONUS)));
}

std::int64_t MultipleCombatsPenalty()
{
    return -Military(EMilitaryDefine::MULTIPLE_COMBATS_PENALTY);
}

CValue DifficultyModifier(const CCountry* country)
{
    return country != nullptr ? NonZero(country->GetDifficultyCombatBonus().GetRaw()) : std::nullopt;
}

CValue ExperienceModifier(const CUnit& unit, const CChainBonusSource& chain)
{
    const std::int64_t experience = std::int64_t{unit.GetAverageExperience().GetRaw()} * PERCENT_OF / RAW_ONE;
    // Tested after the scaling, so experience too small to survive the integer division counts as
    // none.
    if (experience == 0)
        return std::nullopt;
    return Raise(experience, chain.GetBonus(unit, TRAIT_EXPERIENCE_BONUS));
}

CValue CombinedArmsModifier(const CUnit& unit)
{
    // The base only decides whether the modifier applies; the value itself comes from
    // GetCombinedArmsBonus.
    return unit.GetCombinedArmsBase().GetRaw() > 0 ? CValue(unit.GetCombinedArmsBonus(nullptr).GetRaw())
                                                   : std::nullopt;
}

CValue DissentModifier(const CUnit& unit, const CCountry* country, const CChainBonusSource& chain)
{
    const std::int64_t dissent = country != nullptr ? country->GetDissent().GetRaw() : 0;
    if (dissent == 0)
        return std::nullopt;
    const std::int64_t v = Military(EMilitaryDefine::COMBAT_DISSENT_IMPACT) * (dissent * PERCENT_OF / RAW_ONE) / RAW_ONE;
    return -Raise(v, chain.GetBonus(unit, TRAIT_DISSENT_IMPACT));
}

CValue SupplyLackModifier(const CUnit& unit, const CChainBonusSource& chain)
{
    const std::int64_t supply = unit.GetSupplyRatio().GetRaw();
    // Only an exactly full supply ratio ends here, along with a paradropped unit, which is spared
    // the penalty however low its supply.
    if (supply == RAW_ONE || unit.WasParadropped())
        return std::nullopt;
    // Grows with the missing part of the supply: a define of 400 at a ratio of 750 gives 400 * 250
    // / 1000 = 100, returned as -100 when the chain adds no bonus.
    const std::int64_t v = Military(EMilitaryDefine::COMBAT_SUPPLY_LACK_IMPACT) * (RAW_ONE - supply) / RAW_ONE;
    return -Raise(v, chain.GetBonus(unit, TRAIT_OUT_OF_SUPPLY_MODIFIER));
}

CValue DigInModifier(const CUnit& unit, const CChainBonusSource& chain)
{
    if (unit.GetDigIn().GetRaw() <= 0)
        return std::nullopt;
    return Raise(Military(EMilitaryDefine::DIG_IN_FACTOR) * unit.GetDigIn().GetRaw() / RAW_ONE,
                 chain.GetBonus(unit, TRAIT_DIGIN_BONUS));
}

CValue TerrainModifier(const CUnit& unit, const CTerrain& terrain, bool attacker)
{
    const std::vector<CUnitAdjuster>& adjusters = unit.GetStatistics().GetTerrainAdjusters();
    const std::size_t index = static_cast<std::size_t>(terrain.GetIndex());
    // The unit's table may be shorter than the terrain's index; then the terrain's own value
    // counts alone.
    const CUnitAdjuster* adjuster = index < adjusters.size() ? &adjusters[index] : nullptr;
    if (attacker)
        return NonZero((adjuster != nullptr ? adjuster->GetAttack().GetRaw() : 0) + terrain.GetAttack().GetRaw());
    return NonZero((adjuster != nullptr ? adjuster->GetDefence().GetRaw() : 0) + terrain.GetDefence().GetRaw());
}

CValue LeaderModifier(const CUnit& unit, const CCountry* country, bool attacker, const std::string& terrain,
                      const CChainBonusSource& chain)
{
    const CLeader& leader = unit.GetLeader();
    // Without a leader of sufficient rank and some skill the chain's offence, defence and terrain
    // bonuses are dropped too, not just the leader's own.
    if (!unit.HasLeaderOfSufficientRank() || leader.GetSkill() <= 0)
        return std::nullopt;
    const std::int64_t b = LeaderBonus(leader);
    if (attacker)
        return b + chain.GetBonus(unit, TRAIT_OFFENCE_MODIFIER) +
               chain.GetTerrainBonus(unit, TRAIT_TERRAIN_ATTACK, terrain);
    // Only the defender's sum is scaled by the country's modifier; the attacker's is returned as
    // added up.
    return Raise(b + chain.GetBonus(unit, TRAIT_DEFENCE_MODIFIER) +
                     chain.GetTerrainBonus(unit, TRAIT_TERRAIN_DEFENCE, terrain),
                 CountryModifier(country, MODIFIER_LEADER_DEFENCE));
}

CValue RiverPenalty(const CUnit& unit, const CChainBonusSource& chain)
{
    return Negative(Military(EMilitaryDefine::RIVER_CROSSING_PENALTY) +
                    unit.GetStatistics().GetRiverAdjuster().GetAttack().GetRaw() +
                    chain.GetBonus(unit, TRAIT_RIVER_ATTACK));
}

CValue LandingPenalty(const CUnit& unit, const CChainBonusSource& chain)
{
    std::int64_t v = Military(EMilitaryDefine::AMPHIBIOUS_LANDING_PENALTY) +
                     unit.GetStatistics().GetAmphibiousAdjuster().GetAttack().GetRaw() +
                     chain.GetBonus(unit, TRAIT_AMPH_ATTACK);
    const CArmy* army = unit.AsArmy();
    const CNavy* fleet = army != nullptr ? army->GetCarryingNavy() : nullptr;
    // The carrying fleet can only ease a penalty that is still there. A unit that is no army has
    // no fleet here, so the null test covers both cases.
    if (v < 0 && unit.IsAmphibiousLanding(false) && fleet != nullptr)
    {
        const CSubUnitDefinition& fleetStats = fleet->GetStatistics();
        std::int64_t extra = 0;
        for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
            extra += fleetStats.GetAmphibiousMult().GetMultiplier(subUnit->GetType().GetIndex()).GetRaw();
        std::int64_t e = Raise(fleetStats.GetStatistic(STAT_AMPHIBIOUS_INVASION_DEFENCE).GetRaw(), extra);
        const std::int64_t decrease = Military(EMilitaryDefine::AMPHIBIOUS_INVADE_LANDING_PENALTY_DECREASE);
        // Capped at the define, so that with a positive define the share l is at most 1000.
        e = std::min(e, decrease);
        // The share of the greatest easing reached, with a zero define kept out of the division.
        const std::int64_t l = decrease == 0 ? -1 : e * RAW_ONE / decrease;
        // For v = -500, half the easing (l = 500) gives -500 * 510 / 1000 = -255, and the full
        // easing (l = 1000) leaves -5.
        v = v * (LANDING_SCALE - l) / RAW_ONE;
    }
    // The floor is applied last, after the fleet's easing: -1200 becomes -990.
    return Negative(std::max(v, LANDING_FLOOR));
}

CValue FortModifier(const CUnit& unit, int forts, bool attacker, const CChainBonusSource& chain)
{
    if (forts < 1)
        return std::nullopt;
    // A defender gains the chain's bonus alone, the same for one fort as for many.
    if (!attacker)
        return NonZero(chain.GetBonus(unit, TRAIT_FORT_DEFENCE));
    // Three forts at -100 each, a chain bonus of 50 and a unit adjuster of 100 leave -150. Bonuses
    // beyond the forts' penalty are cut off at 0, which yields no modifier.
    return NonZero(std::min<std::int64_t>(0, forts * Military(EMilitaryDefine::BASE_FORT_PENALTY) +
                                                 chain.GetBonus(unit, TRAIT_FORT_ATTACK) +
                                                 unit.GetStatistics().GetFortAdjuster().GetAttack().GetRaw()));
}

CValue TerritorialPride(const CProvince& province, const CUnit& unit, const CCountry* country)
{
    // The core is looked up by the tag of the unit's owner, while the size of the modifier is
    // taken from the country passed in.
    if (!IsCoreOf(province, unit.GetOwner()))
        return std::nullopt;
    return NonZero(CountryModifier(country, MODIFIER_TERRITORIAL_PRIDE));
}
} // namespace land_modifier_values
