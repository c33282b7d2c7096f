// The land side's preparation of an hour: the amphibious multipliers, the
// shore bombardment, stacking and every unit's battle modifiers (crossings,
// forts, terrain, night, weather, supply, leaders, envelopment and more).

#include "combat/combatant_kinds.h"

#include "combat/combat.h"
#include "combat/land_modifier_values.h"
#include "combat/round_arithmetic.h"
#include "combat/unit_battles.h"
#include "country/country.h"
#include "institutions/leader.h"
#include "institutions/technology_status.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "map/terrain.h"
#include "map/weather.h"
#include "maths/fixed_point.h"
#include "orders/order.h"
#include "rules/defines.h"
#include "rules/modifier.h"
#include "rules/modifier_key.h"
#include "units/battle_modifier.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/traits.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>

using namespace combat_arithmetic;
namespace land_values = land_modifier_values;

namespace
{
// Turns the state of a battle into attack and defence modifiers for the coming hour, and into
// flags on the side that tell which kinds occurred. PrepareRound drives the rest: it works out
// once what the whole side shares, such as bombardment, directions, stacking, terrain and night,
// then walks the units and passes their values through AddModifier. Many values arrive as
// optionals in thousandths, and an empty one adds neither modifier nor flag. Some helpers return a
// penalty as a positive number, which is negated at the call, so check the sign convention before
// adding another.
constexpr int UNITS_PER_DIRECTION = 3;

// A bonus of 0.100 turns 200 into 200 * 1100 / 1000 = 220. A bonus below -1.000 flips the sign of
// the result, so a caller whose penalty must stay a penalty has to bound it.
std::int64_t Raise(std::int64_t value, std::int64_t bonus)
{
    return value * (RAW_ONE + bonus) / RAW_ONE;
}
} // namespace

// Keeps two records in step: the unit gets the values, the side gets the flag of the kind. A
// modifier added to the unit directly would leave the flag unset. A zero value still sets the
// flag, which is why many callers test for zero first.
void CLandCombatant::AddModifier(CUnit& unit, std::uint32_t type, std::int64_t attack, std::int64_t defence)
{
    unit.AddBattleModifier(type, SaturatedRaw(attack), SaturatedRaw(defence));
    SetModifierFlag(static_cast<int>(type), true);
}

// Runs the base preparation first and lays this side's modifiers on top. The enemy supplies the
// number of directions when this side defends, and its front for the armour comparison at the end,
// so both sides' lines should be drawn up before this runs.
void CLandCombatant::PrepareRound(CCombatant& enemy)
{
    CCombatant::PrepareRound(enemy);
    CProvince* battleProvince = GetBattle().GetLocation();
    SetAmphibiousMultipliers();
    const std::int64_t bombardment = GetShoreBombardment();
    // Directions belong to the attacker, so both sides work with the same count whichever of them
    // is being prepared.
    const CCombatant& attacking = IsAttacker() ? static_cast<const CCombatant&>(*this) : enemy;
    const int directions = attacking.GetAttackDirections();
    const std::int64_t stacking = GetStackingValue(directions);
    const CTerrain* terrain = GetBattle().GetTerrain();
    // A named local, so that terrainKey has a string to refer to through the whole unit loop when
    // the battle has no terrain.
    const std::string noTerrain;
    const std::string& terrainKey = terrain != nullptr ? terrain->GetKey() : noTerrain;
    const bool night = battleProvince != nullptr && battleProvince->IsNightNow();
    // A battle without a province or template is treated as an island, which switches the
    // envelopment penalty off instead of reading through null.
    const bool island = battleProvince == nullptr || battleProvince->GetTemplate() == nullptr ||
                        battleProvince->GetTemplate()->IsIsland();

    const land_values::CChainBonusSource& chain = land_values::GetLiveChainBonuses();
    for (CUnit* unit : GetUnits())
    {
        const CCountry* country = CommandingTag(*unit).GetCountry();
        if (IsAttacker())
            ApplyCrossingModifiers(*unit);
        if (bombardment != 0)
            AddModifier(*unit, BM_SHORE_BOMBARD, bombardment, bombardment);
        if (!IsAttacker() && CUnitBattles::GetInstance().GetBattles(*unit).size() > 1)
        {
            const std::int64_t v = land_values::MultipleCombatsPenalty();
            AddModifier(*unit, BM_MULTIPLE, v, v);
        }
        if (const land_values::CValue v = land_values::DifficultyModifier(country))
            AddModifier(*unit, BM_DIFFICULTY, *v, *v);
        if (const land_values::CValue v = land_values::ExperienceModifier(*unit, chain))
            AddModifier(*unit, BM_EXPERIENCE, *v, *v);
        if (const std::int64_t v = COrder::GetMissionEfficiency(unit->GetOrder()).GetRaw(); v != 0)
            AddModifier(*unit, BM_MISSION_EFFICIENCY, v, v);
        if (const land_values::CValue v = land_values::CombinedArmsModifier(*unit))
            AddModifier(*unit, BM_COMBINED_ARMS, *v, *v);
        if (const land_values::CValue v = land_values::DissentModifier(*unit, country, chain))
            AddModifier(*unit, BM_DISSENT, *v, *v);
        if (const land_values::CValue v = land_values::SupplyLackModifier(*unit, chain))
            AddModifier(*unit, BM_LACK_OF_SUPPLIES, *v, *v);
        if (!IsAttacker())
            if (const land_values::CValue v = land_values::DigInModifier(*unit, chain))
                AddModifier(*unit, BM_DUGIN_MODIFIER, *v, *v);
        // DivisionPenalty is a positive amount to subtract, hence the minus signs; the stacking
        // value it starts from is the same for the whole side.
        if (const land_values::CValue v = land_values::DivisionPenalty(*unit, country, stacking))
            AddModifier(*unit, BM_DIVISION_PENALTY, -*v, -*v);
        ApplyTerrainModifier(*unit, enemy);
        if (battleProvince != nullptr)
        {
            // The penalty comes back positive and is taken from the attack alone; the defence part
            // stays 0.
            const std::int64_t w = battleProvince->GetWeather().GetLandCombatPenalty(country).GetRaw();
            if (w != 0)
                AddModifier(*unit, BM_WEATHER, -w, 0);
        }
        if (night)
        {
            // The unit's night adjuster and the chain's trait offset the base: -500 + 100 + 50
            // gives -350. Once the sum reaches 0 nothing is added, so night training can cancel
            // the penalty but not become a bonus. Defence is untouched.
            const std::int64_t v = Military(EMilitaryDefine::BASE_NIGHT_PENALTY) +
                                   unit->GetStatistics().GetNightAdjuster().GetAttack().GetRaw() +
                                   Chain(*unit, TRAIT_NIGHT_ATTACK);
            if (v < 0)
                AddModifier(*unit, BM_NIGHT_MODIFIER, v, 0);
        }
        if (const land_values::CValue v = land_values::LeaderModifier(*unit, country, IsAttacker(), terrainKey, chain))
            AddModifier(*unit, BM_LEADER_BONUS, *v, *v);
        if (!IsAttacker() && directions > 2 && !island)
        {
            const std::int64_t v = land_values::EnvelopmentPenalty(*unit, directions, chain);
            AddModifier(*unit, BM_ENVELOPMENT_PENALTY, -v, -v);
        }
        if (!IsAttacker() && IsLandProvince(battleProvince) && IsEncircled(*battleProvince, unit->GetOwner()))
        {
            // With a define of 0.200 and a trait of -0.250 this is 200 * 750 / 1000 = 150,
            // subtracted below. The floor of 0 keeps a trait beyond -1.000 from turning
            // encirclement into a gain.
            const std::int64_t v = std::max<std::int64_t>(
                0, Raise(Military(EMilitaryDefine::ENCIRCLED_PENALTY), Chain(*unit, TRAIT_ENCIRCLEMENT_BONUS)));
            AddModifier(*unit, BM_ENCIRCLEMENT_PENALTY, -v, -v);
        }
        if (battleProvince != nullptr)
            if (const land_values::CValue v = land_values::TerritorialPride(*battleProvince, *unit, country))
                AddModifier(*unit, BM_TERRITORIAL_PRIDE, *v, *v);
    }

    if (enemy.IsLand())
    {
        // The armour advantage is a flag on the side and adds no values to units. It compares the
        // highest armour in the own front with the enemy front, and one enemy unit whose piercing
        // lies below that armour is enough. An empty own front leaves any false and the flag
        // unset.
        std::int64_t armour = 0;
        bool any = false;
        for (const CUnit* unit : GetFront())
        {
            const std::int64_t value = unit->GetStatistics().GetStatistic(STAT_ARMOR_VALUE).GetRaw();
            armour = any ? std::max(armour, value) : value;
            any = true;
        }
        for (const CUnit* unit : static_cast<const CLandCombatant&>(enemy).GetFront())
            if (any && unit->GetStatistics().GetStatistic(STAT_AP_ATTACK).GetRaw() < armour)
            {
                SetModifierFlag(BM_ARMOR_ADVANTAGE, true);
                break;
            }
    }
}

// Applies to land units at sea whose next step is a land province held by an enemy of their owner.
// Units that fail a condition are skipped, not reset, so they keep the multipliers they had.
void CLandCombatant::SetAmphibiousMultipliers()
{
    const std::int64_t attackLow = Military(EMilitaryDefine::AMPHIBIOUS_INVADE_ATTACK_LOW);
    const std::int64_t attackHigh = Military(EMilitaryDefine::AMPHIBIOUS_INVADE_ATTACK_HIGH);
    const std::int64_t defendLow = Military(EMilitaryDefine::AMPHIBIOUS_INVADE_DEFEND_LOW);
    const std::int64_t defendHigh = Military(EMilitaryDefine::AMPHIBIOUS_INVADE_DEFEND_HIGH);
    for (CUnit* unit : GetUnits())
    {
        if (!unit->HasPath() || !unit->IsLand() || unit->GetLocation() == nullptr || IsLandProvince(unit->GetLocation()))
            continue;
        const CProvince* next = CUnit::FindProvince(unit->GetPath().front());
        const CCountry* owner = unit->GetOwner().GetCountry();
        if (!IsLandProvince(next) || owner == nullptr || !owner->IsEnemy(next->GetController()))
            continue;
        const std::int64_t p = unit->GetStepProgress().GetRaw();
        // Moves in a straight line from the low to the high define with the progress of the step:
        // with 0.200 and 0.800 at progress 0.500 it is 200 + 600 * 500 / 1000 = 500.
        const std::int64_t attack = attackLow + (attackHigh - attackLow) * p / RAW_ONE;
        std::int64_t defence = defendLow + (defendHigh - defendLow) * p / RAW_ONE;
        if (const CArmy* army = unit->AsArmy(); army != nullptr && army->GetCarryingNavy() != nullptr)
            defence += army->GetCarryingNavy()->GetStatistics().GetStatistic(STAT_AMPHIBIOUS_INVASION_DEFENCE).GetRaw();
        unit->SetAmphibiousMultipliers(SaturatedRaw(attack), SaturatedRaw(defence));
    }
}

// Sums the bombardment of hostile fleets lying still in the sea provinces next to the battle. The
// owner of the first unit stands for the whole side, which is why an empty side returns before the
// head of the list is read.
std::int64_t CLandCombatant::GetShoreBombardment() const
{
    const CProvince* battleProvince = GetBattle().GetLocation();
    if (GetUnits().IsEmpty() || battleProvince == nullptr || battleProvince->GetTemplate() == nullptr)
        return 0;
    const CCountryTag& own = GetUnits().GetHead()->GetValue()->GetOwner();
    const CCountry* ownCountry = own.GetCountry();
    const std::int64_t factor = Military(EMilitaryDefine::SHORE_BOMBARDMENT_MOD);
    std::int64_t s = 0;
    for (const SAdjacency& adjacency : battleProvince->GetTemplate()->GetAdjacencies())
    {
        const CProvince* sea = CUnit::FindProvince(adjacency.m_Neighbour);
        if (sea == nullptr || sea->GetTemplate() == nullptr || sea->GetTemplate()->IsLand())
            continue;
        for (const CUnit* unit : sea->GetUnits())
        {
            // A fleet under way does not bombard, even while it is in an adjacent sea.
            if (unit->HasPath())
                continue;
            const bool hostile = own.IsRebel() || unit->GetOwner().IsRebel() ||
                                 (ownCountry != nullptr && ownCountry->IsAtWarWith(unit->GetOwner(), nullptr));
            if (hostile)
                s += factor * unit->GetStatistics().GetStatistic(STAT_SHORE_BOMBARDMENT).GetRaw() / RAW_ONE;
        }
    }
    // The larger value wins, so the define is a lower bound: a factor of -0.010 and two fleets of
    // 12.000 sum to -240, and a bound of -200 limits that to -200.
    return std::max(s, Military(EMilitaryDefine::SHORE_BOMBARDMENT_CAP));
}

std::int64_t CLandCombatant::GetStackingValue(int directions) const
{
    // Three front units per direction are free; the rest count together with the reserves still
    // able to fight. A front of 8 from 2 directions with 4 ready reserves gives 8 - 6 + 4 = 6. The
    // number may be zero or negative when the front is small.
    std::int64_t n = static_cast<std::int64_t>(GetFront().size()) - std::int64_t{UNITS_PER_DIRECTION} * directions;
    for (const CUnit* unit : GetReserves())
        if (unit->HasReadySubUnit())
            ++n;
    return land_values::StackingValue(n);
}

// Decides first how the unit enters, then which forts it meets, as the choice between coastal and
// land forts rests on the final value of landing.
void CLandCombatant::ApplyCrossingModifiers(CUnit& unit)
{
    const CProvince* battleProvince = GetBattle().GetLocation();
    const CProvince* from = unit.GetLocation();
    if (battleProvince == nullptr || from == nullptr || from->GetTemplate() == nullptr)
        return;
    const land_values::CChainBonusSource& chain = land_values::GetLiveChainBonuses();
    bool landing = false;
    if (!from->GetTemplate()->IsLand())
        landing = !unit.GetOwner().IsRebel();
    else
    {
        // A negative index means the provinces are not neighbours; it is mapped to no adjacency
        // before it could be used as a subscript.
        const int index = from->GetTemplate()->GetAdjacencyIndex(battleProvince->GetProvinceID());
        const int type = index >= 0 ? from->GetTemplate()->GetAdjacencies()[static_cast<std::size_t>(index)].m_Type
                                    : ADJACENCY_NONE;
        if (type == ADJACENCY_RIVER)
        {
            if (const land_values::CValue v = land_values::RiverPenalty(unit, chain))
                AddModifier(unit, BM_RIVER_PENALTY, *v, *v);
        }
        else if (type == ADJACENCY_SEA)
            landing = true;
    }
    // Tested after the crossing because a drop overrides a landing: the unit escapes the landing
    // penalty and meets the land forts instead of the coastal ones.
    if (unit.WasParadropped())
    {
        const std::int64_t v = Military(EMilitaryDefine::PARADROP_PENALTY) + Chain(unit, TRAIT_PARADROP_MISSION);
        if (v < 0)
            AddModifier(unit, BM_PARATROOP_PENALTY, v, v);
        landing = false;
    }
    if (landing)
        if (const land_values::CValue v = land_values::LandingPenalty(unit, chain))
            AddModifier(unit, BM_AMPH_PENALTY, *v, *v);
    const int forts = landing ? battleProvince->GetCoastalFortLevel() : battleProvince->GetFortLevel();
    if (const land_values::CValue v = land_values::FortModifier(unit, forts, IsAttacker(), chain))
        AddModifier(unit, BM_FORT_MODIFIER, *v, *v);
}

void CLandCombatant::ApplyTerrainModifier(CUnit& unit, const CCombatant&)
{
    const CTerrain* terrain = GetBattle().GetTerrain();
    if (terrain == nullptr)
        return;
    if (const land_values::CValue v = land_values::TerrainModifier(unit, *terrain, IsAttacker()))
        AddModifier(unit, BM_TERRAIN, *v, *v);
}
