// A military agent's estimate of a land attack before it is made: the
// attackers' values against the defenders', each unit weighed by the land
// round's own modifier values (combat/land_modifier_values.h) with the chain
// bonuses its AI keeps between runs, and by its strength and organisation.
// Everything here only reads the game; the units of every country are read
// alike, and none is written.
//
// A unit's value is 1 plus the sum of its modifiers, as the round folds each
// into a factor 1 + value; the sum leaves out what changes with the hour
// (night, the order's mission) and the defender's encirclement. The attack
// value is that sum alone: the estimate adds the attacker's engagement
// factor f in its place.

#include "ai/ai_unit.h"

#include "ai/land_defenders.h"
#include "ai/orv_ai.h"
#include "combat/combat.h"
#include "combat/combatant.h"
#include "combat/land_modifier_values.h"
#include "combat/unit_battles.h"
#include "country/country.h"
#include "map/adjacency.h"
#include "map/province.h"
#include "map/province_template.h"
#include "map/terrain.h"
#include "map/weather.h"
#include "rules/modifier.h"
#include "rules/modifier_key.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_list.h"

#include <algorithm>
#include <string>

namespace combat_estimate
{
namespace values = land_modifier_values;

constexpr double NO_ATTACKER_RATIO = 0.0;
constexpr double NO_DEFENDER_RATIO = 100.0;
constexpr double NO_DEFENCE_RATIO = 50.0;
constexpr int UNITS_PER_DIRECTION = 3;
// A value never folds below this factor, as in the round.
constexpr double LEAST_FACTOR = 0.01;
// A defender's attack elsewhere adds a quarter of its ratio, the ratio held
// between these.
constexpr double OWN_ATTACK_SHARE = 0.25;
constexpr double OWN_ATTACK_CAP = 4.0;
constexpr double OWN_ATTACK_FLOOR = 0.01;
// An attacker losing more than this share of a fight it defends is hit twice.
constexpr double HARD_PRESSED = 0.5;
// Toughness and defensiveness count as percentages, held below this.
constexpr double MOST_PERCENT = 95.0;

double Fraction(std::int64_t thousandths)
{
    return static_cast<double>(thousandths) / 1000.0;
}

// The country whose rules the unit fights by.
const CCountry* CommandingCountry(const CUnit& unit)
{
    const CCountryTag& tag = unit.GetExpeditionaryOwner().IsValid() ? unit.GetExpeditionaryOwner() : unit.GetOwner();
    return tag.GetCountry();
}

double Stat(const CUnit& unit, EUnitStatistic statistic)
{
    return Fraction(unit.GetStatistics().GetStatistic(statistic).GetRaw());
}

// The attack of the type raised by its country's modifier, as the round shoots.
double RaisedAttack(const CUnit& unit, EUnitStatistic statistic, int modifier)
{
    const CCountry* owner = unit.GetOwner().GetCountry();
    const double raise = owner != nullptr ? Fraction(owner->GetCumulativeModifier().GetValue(modifier).GetRaw()) : 0.0;
    return Stat(unit, statistic) * (1.0 + raise);
}

double Condition(const CUnit& unit)
{
    double strength = 0.0;
    double organisation = 0.0;
    unit.GetStrengthAndOrganisation(strength, organisation);
    return strength * organisation;
}

void Add(std::int64_t& sum, const values::CValue& value)
{
    sum += value.value_or(0);
}

std::vector<CUnit*> UnitsOf(const CCombatant& side)
{
    std::vector<CUnit*> units;
    for (const CList<CUnit*>::CNode* node = side.GetUnits().GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() != nullptr)
            units.push_back(node->GetValue());
    return units;
}

// 1 for an attacker free of other fights; lowered by the attackers' share
// of every fight in which it defends, and once more where it is hard pressed.
double GetEngagement(const CUnit& unit)
{
    double free = 1.0;
    for (const CCombat* battle : CUnitBattles::GetInstance().GetBattles(unit))
    {
        if (battle == nullptr || !battle->GetDefender().HasUnit(unit))
            continue;
        CFixedPoint share;
        battle->GetAttackerShare(share);
        const double left = 1.0 - std::clamp(Fraction(share.GetRaw()), 0.0, 1.0);
        free *= left;
        if (left < HARD_PRESSED)
            free *= left;
    }
    return free;
}

int CountDirections(const std::vector<CUnit*>& attackers)
{
    std::vector<const CProvince*> seen;
    for (const CUnit* unit : attackers)
        if (std::find(seen.begin(), seen.end(), unit->GetLocation()) == seen.end())
            seen.push_back(unit->GetLocation());
    return static_cast<int>(seen.size());
}

int CountSubUnits(const std::vector<CUnit*>& units)
{
    int count = 0;
    for (const CUnit* unit : units)
        count += unit->GetSubUnitCount();
    return count;
}

int GetAdjacencyType(const CProvince& from, const CProvince& to)
{
    const CProvinceTemplate* shape = from.GetTemplate();
    const int index = shape != nullptr ? shape->GetAdjacencyIndex(to.GetProvinceID()) : -1;
    return index >= 0 ? static_cast<int>(shape->GetAdjacencies()[static_cast<std::size_t>(index)].m_Type)
                      : ADJACENCY_NONE;
}

const CTerrain* TerrainOf(const CProvince& province)
{
    return province.GetTemplate() != nullptr ? province.GetTemplate()->GetTerrain() : nullptr;
}

bool IsIsland(const CProvince& province)
{
    return province.GetTemplate() == nullptr || province.GetTemplate()->IsIsland();
}

// The modifiers of the unit whatever side it takes.
std::int64_t SumCommonModifiers(const CUnit& unit, const CCountry* country, const values::CChainBonusSource& chain)
{
    std::int64_t sum = 0;
    Add(sum, values::DifficultyModifier(country));
    Add(sum, values::ExperienceModifier(unit, chain));
    Add(sum, values::CombinedArmsModifier(unit));
    Add(sum, values::DissentModifier(unit, country, chain));
    Add(sum, values::SupplyLackModifier(unit, chain));
    return sum;
}

// The unit fights a battle somewhere else than where it stands.
bool FightsElsewhere(const CUnit& unit)
{
    for (const CCombat* battle : CUnitBattles::GetInstance().GetBattles(unit))
        if (battle != nullptr && battle->GetLocation() != unit.GetLocation())
            return true;
    return false;
}

// Every attack modifier of the unit against the target but stacking.
std::int64_t SumAttackModifiers(const values::CChainBonusSource& chain, const CUnit& unit, const CProvince& target)
{
    const CCountry* country = CommandingCountry(unit);
    std::int64_t sum = SumCommonModifiers(unit, country, chain);
    const CProvince* from = unit.GetLocation();
    bool landing = false;
    if (from != nullptr && from->GetTemplate() != nullptr && !from->GetTemplate()->IsLand())
        landing = !unit.GetOwner().IsRebel();
    else if (from != nullptr)
    {
        const int crossing = GetAdjacencyType(*from, target);
        if (crossing == ADJACENCY_RIVER)
            Add(sum, values::RiverPenalty(unit, chain));
        landing = crossing == ADJACENCY_SEA;
    }
    if (landing)
        Add(sum, values::LandingPenalty(unit, chain));
    const int forts = landing ? target.GetCoastalFortLevel() : target.GetFortLevel();
    Add(sum, values::FortModifier(unit, forts, true, chain));
    const CTerrain* terrain = TerrainOf(target);
    if (terrain != nullptr)
        Add(sum, values::TerrainModifier(unit, *terrain, true));
    Add(sum, values::LeaderModifier(unit, country, true, terrain != nullptr ? terrain->GetKey() : std::string(), chain));
    sum -= target.GetWeather().GetLandCombatPenalty(country).GetRaw();
    Add(sum, values::TerritorialPride(target, unit, country));
    return sum;
}

// The division penalty of an attack of that many sub-units from that many
// provinces.
std::int64_t GetAttackStacking(const CUnit& unit, int directions, int subUnits)
{
    const std::int64_t crowd = std::int64_t{subUnits} - std::int64_t{UNITS_PER_DIRECTION} * directions;
    return values::DivisionPenalty(unit, CommandingCountry(unit), values::StackingValue(crowd)).value_or(0);
}
} // namespace combat_estimate

float CAIUnit::EstimateAttackValue(int directions, int subUnits, const CUnit& unit, const CProvince& target) const
{
    const std::int64_t sum = combat_estimate::SumAttackModifiers(m_AI->GetCombatValues(), unit, target) -
                             combat_estimate::GetAttackStacking(unit, directions, subUnits);
    return static_cast<float>(combat_estimate::Fraction(sum));
}

namespace combat_estimate
{
// Every defence modifier of the unit where it stands but those of the
// attack's size and directions.
std::int64_t SumDefenceModifiers(const values::CChainBonusSource& chain, const CUnit& unit)
{
    const CCountry* country = CommandingCountry(unit);
    std::int64_t sum = SumCommonModifiers(unit, country, chain);
    Add(sum, values::DigInModifier(unit, chain));
    if (FightsElsewhere(unit))
        sum += values::MultipleCombatsPenalty();
    const CProvince* location = unit.GetLocation();
    if (location == nullptr)
        return sum;
    Add(sum, values::FortModifier(unit, location->GetFortLevel(), false, chain));
    const CTerrain* terrain = TerrainOf(*location);
    if (terrain != nullptr)
        Add(sum, values::TerrainModifier(unit, *terrain, false));
    Add(sum, values::LeaderModifier(unit, country, false, terrain != nullptr ? terrain->GetKey() : std::string(),
                                    chain));
    Add(sum, values::TerritorialPride(*location, unit, country));
    return sum;
}

// The defender's stacking penalty and, from three directions on, its
// envelopment.
std::int64_t GetDefenceCrowding(const values::CChainBonusSource& chain, const CUnit& unit, int stacked,
                                int directions)
{
    std::int64_t penalty =
        values::DivisionPenalty(unit, CommandingCountry(unit), values::StackingValue(stacked)).value_or(0);
    const CProvince* location = unit.GetLocation();
    if (location != nullptr && directions > 2 && !IsIsland(*location))
        penalty += values::EnvelopmentPenalty(unit, directions, chain);
    return penalty;
}

double ToDefenceValue(std::int64_t sum)
{
    return std::max(1.0 + Fraction(sum), LEAST_FACTOR);
}
} // namespace combat_estimate

float CAIUnit::EstimateDefenceValue(int stacked, int directions, const CUnit& unit) const
{
    const land_modifier_values::CChainBonusSource& chain = m_AI->GetCombatValues();
    const std::int64_t sum = combat_estimate::SumDefenceModifiers(chain, unit) -
                             combat_estimate::GetDefenceCrowding(chain, unit, stacked, directions);
    return static_cast<float>(combat_estimate::ToDefenceValue(sum));
}

namespace combat_estimate
{
// The estimate itself, for one agent: the attackers' sums against the
// defenders' (kept in their set), and a defender's own attack elsewhere
// estimated once, without looking further.
class CRatio
{
public:
    explicit CRatio(const CAIUnit& agent) : m_Agent(agent) {}

    double Estimate(const std::vector<CUnit*>& attackers, CLandDefenders& defenders) const
    {
        if (attackers.empty())
            return NO_ATTACKER_RATIO;
        if (defenders.GetUnits().empty())
            return NO_DEFENDER_RATIO;
        const int directions = CountDirections(attackers);
        const int subUnits = CountSubUnits(attackers);
        double soft = 0.0;
        double hard = 0.0;
        double softness = 0.0;
        double toughness = 0.0;
        for (const CUnit* unit : attackers)
        {
            const CLandDefenders::SAttacker& sheet = GetAttacker(*unit, defenders);
            const double value = sheet.m_Modifiers -
                                 Fraction(GetAttackStacking(*unit, directions, subUnits)) + sheet.m_Engagement;
            const double weight = std::max(value, LEAST_FACTOR) * sheet.m_Condition;
            soft += weight * sheet.m_SoftAttack;
            hard += weight * sheet.m_HardAttack;
            softness += sheet.m_Softness;
            toughness += sheet.m_Toughness;
        }
        const auto count = static_cast<double>(attackers.size());
        softness /= count;
        toughness = std::clamp(toughness / count, 0.0, MOST_PERCENT);
        const CLandDefenders::STotals& held = GetTotals(defenders, directions);
        const double attack = (soft * held.m_Softness + hard * (1.0 - held.m_Softness)) *
                              (1.0 - held.m_Defensiveness / 100.0);
        const double defence =
            (held.m_SoftAttack * softness + held.m_HardAttack * (1.0 - softness)) * (1.0 - toughness / 100.0);
        return defence <= 0.0 ? NO_DEFENCE_RATIO : attack / defence;
    }

private:
    const CLandDefenders::SAttacker& GetAttacker(const CUnit& unit, CLandDefenders& defenders) const
    {
        if (const CLandDefenders::SAttacker* known = defenders.FindAttacker(unit))
            return *known;
        CLandDefenders::SAttacker sheet;
        sheet.m_Modifiers = Fraction(SumAttackModifiers(m_Agent.GetAI().GetCombatValues(), unit, defenders.GetProvince()));
        sheet.m_Engagement = GetEngagement(unit);
        sheet.m_Condition = Condition(unit);
        sheet.m_SoftAttack = RaisedAttack(unit, STAT_SOFT_ATTACK, MODIFIER_SOFT_ATTACK);
        sheet.m_HardAttack = RaisedAttack(unit, STAT_HARD_ATTACK, MODIFIER_HARD_ATTACK);
        sheet.m_Softness = Stat(unit, STAT_SOFTNESS);
        sheet.m_Toughness = Stat(unit, STAT_TOUGHNESS);
        return defenders.KeepAttacker(unit, sheet);
    }

    const CLandDefenders::SDefender& GetDefender(const CUnit& unit, CLandDefenders& defenders) const
    {
        if (const CLandDefenders::SDefender* known = defenders.FindDefender(unit))
            return *known;
        CLandDefenders::SDefender sheet;
        sheet.m_Modifiers = SumDefenceModifiers(m_Agent.GetAI().GetCombatValues(), unit);
        sheet.m_OwnAttack = GetOwnAttack(unit, defenders);
        sheet.m_Condition = Condition(unit);
        sheet.m_SoftAttack = RaisedAttack(unit, STAT_SOFT_ATTACK, MODIFIER_SOFT_ATTACK);
        sheet.m_HardAttack = RaisedAttack(unit, STAT_HARD_ATTACK, MODIFIER_HARD_ATTACK);
        sheet.m_Softness = Stat(unit, STAT_SOFTNESS);
        sheet.m_Defensiveness = Stat(unit, STAT_DEFENSIVENESS);
        return defenders.KeepDefender(unit, sheet);
    }

    const CLandDefenders::STotals& GetTotals(CLandDefenders& defenders, int directions) const
    {
        if (const CLandDefenders::STotals* known = defenders.FindTotals(directions))
            return *known;
        const std::vector<CUnit*>& units = defenders.GetUnits();
        const values::CChainBonusSource& chain = m_Agent.GetAI().GetCombatValues();
        const int stacked = CountSubUnits(units) - UNITS_PER_DIRECTION * directions;
        CLandDefenders::STotals totals;
        double defensiveness = 0.0;
        for (const CUnit* unit : units)
        {
            const CLandDefenders::SDefender& sheet = GetDefender(*unit, defenders);
            const double value =
                ToDefenceValue(sheet.m_Modifiers - GetDefenceCrowding(chain, *unit, stacked, directions)) +
                sheet.m_OwnAttack;
            const double weight = value * sheet.m_Condition;
            totals.m_SoftAttack += weight * sheet.m_SoftAttack;
            totals.m_HardAttack += weight * sheet.m_HardAttack;
            totals.m_Softness += sheet.m_Softness;
            defensiveness += sheet.m_Defensiveness;
        }
        const auto count = static_cast<double>(units.size());
        totals.m_Softness /= count;
        totals.m_Defensiveness = std::clamp(defensiveness / count, 0.0, MOST_PERCENT);
        defenders.KeepTotals(directions, totals);
        return *defenders.FindTotals(directions);
    }

    // A quarter of the ratio of the first fight in which the defender
    // attacks another province; 0 when it attacks none.
    double GetOwnAttack(const CUnit& unit, CLandDefenders& defenders) const
    {
        if (defenders.IsNested())
            return 0.0;
        CLandDefenders::COwnAttacks& known = defenders.GetOwnAttacks();
        if (const auto found = known.find(&unit); found != known.end())
            return found->second;
        double added = 0.0;
        for (const CCombat* battle : CUnitBattles::GetInstance().GetBattles(unit))
        {
            if (battle == nullptr || battle->GetLocation() == nullptr ||
                battle->GetLocation() == &defenders.GetProvince() || !battle->GetAttacker().HasUnit(unit))
                continue;
            CLandDefenders fought(*battle->GetLocation(), UnitsOf(battle->GetDefender()), nullptr, true);
            double ratio = Estimate(UnitsOf(battle->GetAttacker()), fought);
            ratio = ratio > OWN_ATTACK_CAP ? OWN_ATTACK_CAP : ratio <= 0.0 ? OWN_ATTACK_FLOOR : ratio;
            added = OWN_ATTACK_SHARE * ratio;
            break;
        }
        known.emplace(&unit, added);
        return added;
    }

    const CAIUnit& m_Agent;
};
} // namespace combat_estimate

float CAIUnit::EstimateCombatRatio(const std::vector<CUnit*>& attackers, CLandDefenders& defenders) const
{
    return static_cast<float>(combat_estimate::CRatio(*this).Estimate(attackers, defenders));
}
