// The land side's preparation of an hour: the amphibious multipliers, the
// shore bombardment, stacking and every unit's battle modifiers (crossings,
// forts, terrain, night, weather, supply, leaders, envelopment and more).

#include "combat/combatant_kinds.h"

#include "combat/combat.h"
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

namespace
{
constexpr int MAX_STACKING_STEPS = 99;
constexpr std::int64_t LANDING_FLOOR = -990;
constexpr std::int64_t LANDING_SCALE = 1010;
constexpr int UNITS_PER_DIRECTION = 3;

std::int64_t Raise(std::int64_t value, std::int64_t bonus)
{
    return value * (RAW_ONE + bonus) / RAW_ONE;
}

// The theatre headquarters above the unit (the first ancestor of level 0).
const CUnit* FindTheatre(const CUnit& unit)
{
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
} // namespace

void CLandCombatant::AddModifier(CUnit& unit, std::uint32_t type, std::int64_t attack, std::int64_t defence)
{
    unit.AddBattleModifier(type, SaturatedRaw(attack), SaturatedRaw(defence));
    SetModifierFlag(static_cast<int>(type), true);
}

void CLandCombatant::PrepareRound(CCombatant& enemy)
{
    CCombatant::PrepareRound(enemy);
    CProvince* battleProvince = GetBattle().GetLocation();
    SetAmphibiousMultipliers();
    const std::int64_t bombardment = GetShoreBombardment();
    const CCombatant& attacking = IsAttacker() ? static_cast<const CCombatant&>(*this) : enemy;
    const int directions = attacking.GetAttackDirections();
    const std::int64_t stacking = GetStackingValue(directions);
    const CTerrain* terrain = GetBattle().GetTerrain();
    const std::string noTerrain;
    const std::string& terrainKey = terrain != nullptr ? terrain->GetKey() : noTerrain;
    const bool night = battleProvince != nullptr && battleProvince->IsNightNow();
    const bool island = battleProvince == nullptr || battleProvince->GetTemplate() == nullptr ||
                        battleProvince->GetTemplate()->IsIsland();

    for (CUnit* unit : GetUnits())
    {
        const CCountry* country = CommandingTag(*unit).GetCountry();
        if (IsAttacker())
            ApplyCrossingModifiers(*unit);
        if (bombardment != 0)
            AddModifier(*unit, BM_SHORE_BOMBARD, bombardment, bombardment);
        if (!IsAttacker() && CUnitBattles::GetInstance().GetBattles(*unit).size() > 1)
        {
            const std::int64_t v = -Military(EMilitaryDefine::MULTIPLE_COMBATS_PENALTY);
            AddModifier(*unit, BM_MULTIPLE, v, v);
        }
        if (country != nullptr)
        {
            const std::int64_t v = country->GetDifficultyCombatBonus().GetRaw();
            if (v != 0)
                AddModifier(*unit, BM_DIFFICULTY, v, v);
        }
        const std::int64_t experience = std::int64_t{unit->GetAverageExperience().GetRaw()} * PERCENT_OF / RAW_ONE;
        if (experience != 0)
        {
            const std::int64_t v = Raise(experience, Chain(*unit, TRAIT_EXPERIENCE_BONUS));
            AddModifier(*unit, BM_EXPERIENCE, v, v);
        }
        if (const std::int64_t v = COrder::GetMissionEfficiency(unit->GetOrder()).GetRaw(); v != 0)
            AddModifier(*unit, BM_MISSION_EFFICIENCY, v, v);
        if (unit->GetCombinedArmsBase().GetRaw() > 0)
        {
            const std::int64_t v = unit->GetCombinedArmsBonus(nullptr).GetRaw();
            AddModifier(*unit, BM_COMBINED_ARMS, v, v);
        }
        const std::int64_t dissent = country != nullptr ? country->GetDissent().GetRaw() : 0;
        if (dissent != 0)
        {
            std::int64_t v = Military(EMilitaryDefine::COMBAT_DISSENT_IMPACT) * (dissent * PERCENT_OF / RAW_ONE) / RAW_ONE;
            v = Raise(v, Chain(*unit, TRAIT_DISSENT_IMPACT));
            AddModifier(*unit, BM_DISSENT, -v, -v);
        }
        const std::int64_t supply = unit->GetSupplyRatio().GetRaw();
        if (supply != RAW_ONE && !unit->WasParadropped())
        {
            std::int64_t v = Military(EMilitaryDefine::COMBAT_SUPPLY_LACK_IMPACT) * (RAW_ONE - supply) / RAW_ONE;
            v = Raise(v, Chain(*unit, TRAIT_OUT_OF_SUPPLY_MODIFIER));
            AddModifier(*unit, BM_LACK_OF_SUPPLIES, -v, -v);
        }
        if (!IsAttacker() && unit->GetDigIn().GetRaw() > 0)
        {
            std::int64_t v = Military(EMilitaryDefine::DIG_IN_FACTOR) * unit->GetDigIn().GetRaw() / RAW_ONE;
            v = Raise(v, Chain(*unit, TRAIT_DIGIN_BONUS));
            AddModifier(*unit, BM_DUGIN_MODIFIER, v, v);
        }
        {
            const CUnit* theatre = FindTheatre(*unit);
            const std::int64_t skill = theatre != nullptr ? theatre->GetLeader().GetSkill() : 0;
            const std::int64_t cooperation =
                country != nullptr ? country->GetTechnologyStatus().GetValue(TECH_UNIT_COOPERATION).GetRaw() : 0;
            const std::int64_t v = stacking - cooperation - skill * PERCENT_OF;
            if (v > 0)
                AddModifier(*unit, BM_DIVISION_PENALTY, -v, -v);
        }
        ApplyTerrainModifier(*unit, enemy);
        if (battleProvince != nullptr)
        {
            const std::int64_t w = battleProvince->GetWeather().GetLandCombatPenalty(country).GetRaw();
            if (w != 0)
                AddModifier(*unit, BM_WEATHER, -w, 0);
        }
        if (night)
        {
            const std::int64_t v = Military(EMilitaryDefine::BASE_NIGHT_PENALTY) +
                                   unit->GetStatistics().GetNightAdjuster().GetAttack().GetRaw() +
                                   Chain(*unit, TRAIT_NIGHT_ATTACK);
            if (v < 0)
                AddModifier(*unit, BM_NIGHT_MODIFIER, v, 0);
        }
        const CLeader& leader = unit->GetLeader();
        if (unit->HasLeaderOfSufficientRank() && leader.GetSkill() > 0)
        {
            const std::int64_t b = LeaderBonus(leader);
            std::int64_t v = 0;
            if (IsAttacker())
                v = b + Chain(*unit, TRAIT_OFFENCE_MODIFIER) +
                    unit->GetCommandChainBonusForType(TRAIT_TERRAIN_ATTACK, terrainKey).GetRaw();
            else
                v = Raise(b + Chain(*unit, TRAIT_DEFENCE_MODIFIER) +
                              unit->GetCommandChainBonusForType(TRAIT_TERRAIN_DEFENCE, terrainKey).GetRaw(),
                          CountryModifier(country, MODIFIER_LEADER_DEFENCE));
            AddModifier(*unit, BM_LEADER_BONUS, v, v);
        }
        if (!IsAttacker() && directions > 2 && !island)
        {
            const std::int64_t v = std::max<std::int64_t>(
                0, Raise(Military(EMilitaryDefine::ENVELOPMENT_PENALTY) * (directions - 2),
                         Chain(*unit, TRAIT_ENVELOPMENT_BONUS)));
            AddModifier(*unit, BM_ENVELOPMENT_PENALTY, -v, -v);
        }
        if (!IsAttacker() && IsLandProvince(battleProvince) && IsEncircled(*battleProvince, unit->GetOwner()))
        {
            const std::int64_t v = std::max<std::int64_t>(
                0, Raise(Military(EMilitaryDefine::ENCIRCLED_PENALTY), Chain(*unit, TRAIT_ENCIRCLEMENT_BONUS)));
            AddModifier(*unit, BM_ENCIRCLEMENT_PENALTY, -v, -v);
        }
        if (battleProvince != nullptr && IsCoreOf(*battleProvince, unit->GetOwner()))
        {
            const std::int64_t v = CountryModifier(country, MODIFIER_TERRITORIAL_PRIDE);
            if (v != 0)
                AddModifier(*unit, BM_TERRITORIAL_PRIDE, v, v);
        }
    }

    if (enemy.IsLand())
    {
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
        const std::int64_t attack = attackLow + (attackHigh - attackLow) * p / RAW_ONE;
        std::int64_t defence = defendLow + (defendHigh - defendLow) * p / RAW_ONE;
        if (const CArmy* army = unit->AsArmy(); army != nullptr && army->GetCarryingNavy() != nullptr)
            defence += army->GetCarryingNavy()->GetStatistics().GetStatistic(STAT_AMPHIBIOUS_INVASION_DEFENCE).GetRaw();
        unit->SetAmphibiousMultipliers(SaturatedRaw(attack), SaturatedRaw(defence));
    }
}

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
            if (unit->HasPath())
                continue;
            const bool hostile = own.IsRebel() || unit->GetOwner().IsRebel() ||
                                 (ownCountry != nullptr && ownCountry->IsAtWarWith(unit->GetOwner(), nullptr));
            if (hostile)
                s += factor * unit->GetStatistics().GetStatistic(STAT_SHORE_BOMBARDMENT).GetRaw() / RAW_ONE;
        }
    }
    return std::max(s, Military(EMilitaryDefine::SHORE_BOMBARDMENT_CAP));
}

std::int64_t CLandCombatant::GetStackingValue(int directions) const
{
    std::int64_t n = static_cast<std::int64_t>(GetFront().size()) - std::int64_t{UNITS_PER_DIRECTION} * directions;
    for (const CUnit* unit : GetReserves())
        if (unit->HasReadySubUnit())
            ++n;
    const std::int64_t factor = RAW_ONE + Military(EMilitaryDefine::BASE_STACKING_PENALTY);
    std::int64_t m = RAW_ONE;
    for (std::int64_t step = 1; step < n && step <= MAX_STACKING_STEPS; ++step)
        m = m * factor / RAW_ONE;
    return RAW_ONE - m;
}

void CLandCombatant::ApplyCrossingModifiers(CUnit& unit)
{
    const CProvince* battleProvince = GetBattle().GetLocation();
    const CProvince* from = unit.GetLocation();
    if (battleProvince == nullptr || from == nullptr || from->GetTemplate() == nullptr)
        return;
    const CSubUnitDefinition& stats = unit.GetStatistics();
    bool landing = false;
    if (!from->GetTemplate()->IsLand())
        landing = !unit.GetOwner().IsRebel();
    else
    {
        const int index = from->GetTemplate()->GetAdjacencyIndex(battleProvince->GetProvinceID());
        const int type = index >= 0 ? from->GetTemplate()->GetAdjacencies()[static_cast<std::size_t>(index)].m_Type
                                    : ADJACENCY_NONE;
        if (type == ADJACENCY_RIVER)
        {
            const std::int64_t v = Military(EMilitaryDefine::RIVER_CROSSING_PENALTY) +
                                   stats.GetRiverAdjuster().GetAttack().GetRaw() + Chain(unit, TRAIT_RIVER_ATTACK);
            if (v < 0)
                AddModifier(unit, BM_RIVER_PENALTY, v, v);
        }
        else if (type == ADJACENCY_SEA)
            landing = true;
    }
    if (unit.WasParadropped())
    {
        const std::int64_t v = Military(EMilitaryDefine::PARADROP_PENALTY) + Chain(unit, TRAIT_PARADROP_MISSION);
        if (v < 0)
            AddModifier(unit, BM_PARATROOP_PENALTY, v, v);
        landing = false;
    }
    if (landing)
    {
        std::int64_t v = Military(EMilitaryDefine::AMPHIBIOUS_LANDING_PENALTY) +
                         stats.GetAmphibiousAdjuster().GetAttack().GetRaw() + Chain(unit, TRAIT_AMPH_ATTACK);
        const CArmy* army = unit.AsArmy();
        const CNavy* fleet = army != nullptr ? army->GetCarryingNavy() : nullptr;
        if (v < 0 && unit.IsAmphibiousLanding(false) && fleet != nullptr)
        {
            const CSubUnitDefinition& fleetStats = fleet->GetStatistics();
            std::int64_t extra = 0;
            for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
                extra += fleetStats.GetAmphibiousMult().GetMultiplier(subUnit->GetType().GetIndex()).GetRaw();
            std::int64_t e =
                Raise(fleetStats.GetStatistic(STAT_AMPHIBIOUS_INVASION_DEFENCE).GetRaw(), extra);
            const std::int64_t decrease = Military(EMilitaryDefine::AMPHIBIOUS_INVADE_LANDING_PENALTY_DECREASE);
            e = std::min(e, decrease);
            const std::int64_t l = decrease == 0 ? -1 : e * RAW_ONE / decrease;
            v = v * (LANDING_SCALE - l) / RAW_ONE;
        }
        v = std::max(v, LANDING_FLOOR);
        if (v < 0)
            AddModifier(unit, BM_AMPH_PENALTY, v, v);
    }
    const int forts = landing ? battleProvince->GetCoastalFortLevel() : battleProvince->GetFortLevel();
    if (forts >= 1)
    {
        const std::int64_t v =
            IsAttacker() ? std::min<std::int64_t>(0, forts * Military(EMilitaryDefine::BASE_FORT_PENALTY) +
                                                         Chain(unit, TRAIT_FORT_ATTACK) +
                                                         stats.GetFortAdjuster().GetAttack().GetRaw())
                         : Chain(unit, TRAIT_FORT_DEFENCE);
        if (v != 0)
            AddModifier(unit, BM_FORT_MODIFIER, v, v);
    }
}

void CLandCombatant::ApplyTerrainModifier(CUnit& unit, const CCombatant&)
{
    const CTerrain* terrain = GetBattle().GetTerrain();
    if (terrain == nullptr)
        return;
    const std::vector<CUnitAdjuster>& adjusters = unit.GetStatistics().GetTerrainAdjusters();
    const std::size_t index = static_cast<std::size_t>(terrain->GetIndex());
    const CUnitAdjuster* adjuster = index < adjusters.size() ? &adjusters[index] : nullptr;
    std::int64_t v = 0;
    if (IsAttacker())
        v = (adjuster != nullptr ? adjuster->GetAttack().GetRaw() : 0) + terrain->GetAttack().GetRaw();
    else
        v = (adjuster != nullptr ? adjuster->GetDefence().GetRaw() : 0) + terrain->GetDefence().GetRaw();
    if (v != 0)
        AddModifier(unit, BM_TERRAIN, v, v);
}
