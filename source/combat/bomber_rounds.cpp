// The bomber side of a bombing: its wings' battle modifiers, their targets
// and hits, their strikes on the province's stockpiles, production and
// buildings, the tallies it keeps, and the report, statistics and rocket use
// at the end of the bombing.

#include "combat/bombing.h"
#include "combat/round_arithmetic.h"

#include "combat/battle_report.h"
#include "combat/battle_texts.h"
#include "combat/combat_services.h"
#include "combat/unit_battles.h"
#include "country/country.h"
#include "country/value_lists.h"
#include "gamestate/current_game_state.h"
#include "institutions/leader.h"
#include "institutions/tech_statistics.h"
#include "institutions/technology_status.h"
#include "map/building.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "map/weather.h"
#include "maths/fixed_point.h"
#include "maths/mersenne_twister.h"
#include "messagehandler/message.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "orders/order.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/defines.h"
#include "rules/goods_keys.h"
#include "rules/modifier_key.h"
#include "text/localised_text.h"
#include "units/battle_modifier.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/traits.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"
#include "units/unit_services.h"

#include <algorithm>

using namespace combat_arithmetic;

namespace
{
// Multiplies the strength loss of a heavy hit; the organisation loss of the same hit is left as
// drawn.
constexpr std::int64_t HEAVY_HIT = 10;
constexpr std::int64_t REGIMENT_STEP = 10;
constexpr std::int64_t REGIMENT_STRENGTH = 400;
constexpr std::int64_t REGIMENT_ORGANISATION = 800;
constexpr std::int64_t SHIP_STRENGTH = 300;
constexpr std::int64_t SHIP_ORGANISATION = 500;
constexpr std::int64_t WING_STRENGTH = 500;
constexpr std::int64_t WING_ORGANISATION = 700;
constexpr std::int64_t NEED_DAYS = 7;
// Stands in as the highest infrastructure level, 10.000, when the building database has no
// infrastructure type.
constexpr std::int64_t NO_INFRASTRUCTURE = 10000;
// Caps the ratio of held goods to need at 1.200, so a large stockpile raises the loss by a fifth
// at most.
constexpr std::int64_t MOST_NEED_SHARE = 1200;
constexpr std::int64_t MOST_GOODS = 99999000;
constexpr std::int64_t NAVAL_CHANCE_SCALE = 10000;
// A damage text with fewer characters than this is reported as "NONE".
constexpr std::size_t SHORTEST_REPORT = 3;

// The carrier ship the wing's air group is based on, while that ship sails
// in a fleet; null for any other wing.
const CSubUnit* FindFleetCarrier(const CSubUnit& wing)
{
    const CUnit* unit = wing.GetUnit();
    const CAir* air = unit != nullptr ? unit->AsAir() : nullptr;
    const CSubUnit* carrier = air != nullptr ? air->GetCarrierShip() : nullptr;
    const CUnit* fleet = carrier != nullptr ? carrier->GetUnit() : nullptr;
    return fleet != nullptr && fleet->AsNavy() != nullptr ? carrier : nullptr;
}

// Adds up raw strength in 64 bits, so a side with many wings cannot overflow the sum.
std::int64_t SideStrength(const CCombatant& side)
{
    std::int64_t sum = 0;
    for (const CUnit* unit : side.GetUnits())
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
            sum += subUnit->GetStrength().GetRaw();
    return sum;
}

// The province's stockpile or production value, held within 0 .. 99,999.000.
void ClampGoods(CGoodsPool& pool)
{
    for (int good = 0; good < CBomberCombatant::GOODS_COUNT; ++good)
        pool.Set(good, SaturatedRaw(std::clamp<std::int64_t>(pool.Get(good).GetRaw(), 0, MOST_GOODS)));
}

// The sum is formed in 64 bits and then saturated, so a tally in a long bombing stops at its limit
// instead of wrapping round.
void AddTo(CFixedPoint& tally, std::int64_t amount)
{
    tally = SaturatedRaw(std::int64_t{tally.GetRaw()} + amount);
}

void ReadGoodsTally(CReader& reader, std::vector<CFixedPoint>& tally)
{
    ReadFixedPointArray(reader, tally);
}
} // namespace

// The tallies are indexed directly: m_Building by a building's index in the database, m_Pool and
// m_CurrentProducing by goods number. StrategicDamage enlarges m_Building again if it is ever
// shorter than the database.
CBomberCombatant::CBomberCombatant(CCombat& battle, bool attacker)
    : CCombatant(battle, attacker),
      m_Building(static_cast<std::size_t>(CBuildingDataBase::GetInstance().GetCount())),
      m_Pool(GOODS_COUNT),
      m_CurrentProducing(GOODS_COUNT)
{
}

// The tokens written here are the ones ReadMember takes back. A new tally needs an entry in both,
// or it is lost between saving and loading.
void CBomberCombatant::WriteMembers(CWriter& writer) const
{
    CCombatant::WriteMembers(writer);
    writer.WriteFixedPoint(m_Strength, TOKEN_strength);
    WriteFixedPointVector(TOKEN_building, m_Building, writer);
    WriteFixedPointVector(TOKEN_pool, m_Pool, writer);
    WriteFixedPointVector(TOKEN_current_producing, m_CurrentProducing, writer);
}

// Tokens that are not the bomber side's own go to the base class, whose members WriteMembers
// writes first.
bool CBomberCombatant::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_strength: reader.ReadFixedPoint(m_Strength); return true;
    case TOKEN_building: ReadGoodsTally(reader, m_Building); return true;
    case TOKEN_pool: ReadGoodsTally(reader, m_Pool); return true;
    case TOKEN_current_producing: ReadGoodsTally(reader, m_CurrentProducing); return true;
    default: return CCombatant::ReadMember(reader, token);
    }
}

void CBomberCombatant::PrepareRound(CCombatant& enemy)
{
    // Read before the base class prepares the round, so this is the flag as the last round left
    // it, whatever the base call does to the flags. It is how a surprise won in the first round
    // carries on into later ones.
    const bool hadSurprise = GetModifierFlag(BM_SURPRISE_BONUS);
    CCombatant::PrepareRound(enemy);
    const CProvince* province = GetBattle().GetLocation();
    const bool firstRound = GetBattle().GetDay() < 1;
    const bool sea = IsSeaProvince(province);
    std::int64_t load = 0;
    // A wing weighs 1.000 in the stacking load, except a carrier air group over sea, which weighs
    // the value of its own define.
    for (const CUnit* unit : GetUnits())
        for (const std::unique_ptr<CSubUnit>& wing : unit->GetSubUnits())
            load += wing->GetType().IsCag() && sea ? Military(EMilitaryDefine::CAG_STACKING_PENALTY) : RAW_ONE;
    // The penalties are negative, so the larger value is the milder one and max() limits how bad
    // stacking can get. With a penalty of -50 per wing, four wings give 4000 * -50 / 1000 = -200,
    // unless the limit lies closer to zero.
    const std::int64_t stacking = std::max(load * Military(EMilitaryDefine::AIR_STACKING_PENALTY) / RAW_ONE,
                                           Military(EMilitaryDefine::AIR_STACKING_PENALTY_MAX));
    // The radar level is looked up for the side's first country and then used for the wings of the
    // whole side.
    const std::int64_t radar = GetCountries().empty() ? 0 : RadarLevel(province, GetCountries().front());
    std::int64_t surprise = 0;
    if (enemy.IsNavalTarget())
    {
        bool surprised = hadSurprise;
        // Surprise is drawn once, by an attacking side in its first round. Later rounds rely on
        // hadSurprise, so a failed first draw is not repeated.
        if (!surprised && IsAttacker() && firstRound)
            surprised = Draw(100) < Military(EMilitaryDefine::AIR_COMBAT_NAV_SURPRISE_CHANCE) / RAW_ONE;
        // The bonus ends when the battle's day reaches the define, even if the flag was still set
        // in the round before.
        if (surprised && GetBattle().GetDay() < Military(EMilitaryDefine::AIR_COMBAT_NAV_SURPRISE_ROUNDS) / RAW_ONE)
            surprise = Military(EMilitaryDefine::AIR_COMBAT_NAV_SURPRISE_BONUS);
    }
    const std::int64_t weather = province != nullptr ? province->GetWeather().GetBombingPenalty().GetRaw() : 0;
    const bool night = province != nullptr && province->IsNightNow();
    for (CUnit* unit : GetUnits())
    {
        const CCountry* country = CommandingTag(*unit).GetCountry();
        std::int64_t airCombat = 0;
        std::int64_t attackers = 0;
        std::int64_t defenders = 0;
        for (const CCombat* battle : CUnitBattles::GetInstance().GetBattles(*unit))
        {
            if (battle->GetKind() == CCombat::KIND_AIR)
            {
                attackers += SideStrength(battle->GetAttacker());
                defenders += SideStrength(battle->GetDefender());
            }
            attackers = std::max(attackers, RAW_ONE);
            defenders = std::max(defenders, RAW_ONE);
            airCombat += attackers * RAW_ONE / defenders * Military(EMilitaryDefine::AIR_COMBAT_ON_BOMBING) / RAW_ONE;
        }
        // A unit whose commanding tag has no country fights on with zero for difficulty and
        // dissent.
        const std::int64_t difficulty = country != nullptr ? country->GetDifficultyCombatBonus().GetRaw() : 0;
        const std::int64_t supply = unit->GetSupplyRatio().GetRaw();
        const std::int64_t efficiency = COrder::GetMissionEfficiency(unit->GetOrder()).GetRaw();
        const bool moving = unit->GetOrder().GetType() == TOKEN_move_order;
        const std::int64_t radio = Tech(country, TECH_COMBAT_EFFICIENCY);
        const std::int64_t dissent = country != nullptr ? country->GetDissent().GetRaw() : 0;
        const CLeader& leader = unit->GetLeader();
        const bool led = unit->HasLeaderOfSufficientRank() && leader.GetSkill() >= 1;
        for (const std::unique_ptr<CSubUnit>& wing : unit->GetSubUnits())
        {
            // Gives the modifier to the one wing and raises the flag of that type for the whole
            // side. The surprise test at the top of this method reads such a flag in the next
            // round, so modifiers should go through here.
            const auto add = [this, &wing](int type, std::int64_t attack, std::int64_t defence) {
                wing->AddBattleModifier(type, SaturatedRaw(attack), SaturatedRaw(defence));
                SetModifierFlag(type, true);
            };
            if (surprise > 0)
                add(BM_SURPRISE_BONUS, surprise, 0);
            if (difficulty != 0)
                add(BM_DIFFICULTY, difficulty, difficulty);
            if (airCombat != 0)
                add(BM_AIRCOMBAT, airCombat, airCombat);
            // Exactly 1.000 is full supply and brings no modifier; any other ratio goes through
            // SupplyLackPenalty and lowers attack and defence alike.
            if (supply != RAW_ONE)
            {
                const std::int64_t v = SupplyLackPenalty(*unit, supply);
                add(BM_LACK_OF_SUPPLIES, -v, -v);
            }
            // The test comes after the scaling, so experience too small to survive the division
            // adds no modifier and raises no flag.
            if (const std::int64_t t = std::int64_t{wing->GetExperience().GetRaw()} * PERCENT_OF / RAW_ONE; t != 0)
            {
                const std::int64_t v = t * (RAW_ONE + Chain(*unit, TRAIT_EXPERIENCE_BONUS)) / RAW_ONE;
                add(BM_EXPERIENCE, v, v);
            }
            // Mission efficiency does not count while the unit is only under a move order.
            if (efficiency != 0 && !moving)
                add(BM_MISSION_EFFICIENCY, efficiency, efficiency);
            if (radio != 0)
                add(BM_RADIO, radio, radio);
            if (dissent != 0)
            {
                const std::int64_t v = DissentPenalty(dissent);
                add(BM_DISSENT, -v, -v);
            }
            if (stacking < 0)
                add(BM_DIVISION_PENALTY, stacking, stacking);
            if (radar != 0)
            {
                const std::int64_t v = RadarBonus(country, radar);
                add(BM_RADAR_STATION, v, v);
            }
            // Weather weakens the attack only; the wing's defence is left as it is.
            if (weather != 0)
                add(BM_WEATHER, -weather, 0);
            if (night)
            {
                // NightModifier is worked out per wing, and only a negative result is applied, so
                // night can hurt an attack here but not help it.
                const std::int64_t v = NightModifier(*wing, IsAttacker(), *unit);
                if (v < 0)
                    add(BM_NIGHT_MODIFIER, v, 0);
            }
            if (led)
            {
                const std::int64_t v = LeaderBonus(leader);
                add(BM_LEADER_BONUS, v, v);
            }
        }
    }
}

// Runs one round in a fixed order. The needs are counted once, then for each unit the candidate
// list is filled and its wings use it, each first shooting at units and then striking the
// province. The list is shared by the wings of one unit and rebuilt for the next, so gathering
// must come before Shoot.
void CBomberCombatant::Fight(CCombatant& enemy)
{
    CountLeaderHours();
    AddDoctrineExperience(CDefines::GetInstance().GetBombing(),
                          CDefines::GetInstance().Get(EMilitaryDefine::BOMBING_DOCTRINE_INCREASE));
    // The needs weigh only a strike on the province's supplies or fuel: the
    // units are counted when one of the side's orders makes one.
    m_SupplyNeed = 0;
    m_FuelNeed = 0;
    if (StrikesSuppliesOrFuel())
        CountNeeds(m_SupplyNeed, m_FuelNeed);
    // Tells StrategicDamage to use the two needs just stored instead of counting them again for
    // each wing. When no order strikes supplies or fuel they stay zero, which does no harm because
    // they are not used then.
    m_NeedsCounted = true;
    for (CUnit* unit : GetUnits())
    {
        const bool support = unit->GetOrder().StrikesGroundUnits();
        if (support)
            GatherBattleTargets(enemy, *unit);
        // A unit on ground support first looks for armies that are in battle. If that yields
        // nothing, it falls back on the targets its order allows in general.
        if (!support || m_CandidateCount == 0)
            GatherTargets(enemy, *unit);
        for (const std::unique_ptr<CSubUnit>& wing : unit->GetSubUnits())
        {
            Shoot(*wing, enemy);
            StrategicDamage(*wing);
        }
    }
    // The stored needs hold for this round only; a strike made outside it counts them afresh.
    m_NeedsCounted = false;
}

// Lets Fight skip the count of the friendly units' use when no order of the side would need it.
bool CBomberCombatant::StrikesSuppliesOrFuel() const
{
    for (const CUnit* unit : GetUnits())
        if (unit->GetOrder().DestroysStock(GOODS_SUPPLIES) || unit->GetOrder().DestroysStock(GOODS_FUEL))
            return true;
    return false;
}

// The need is seven times the use of the friendly units in the province: a use of 2.000 gives 7 *
// 2000 = 14000, or 14.000. StrategicDamage measures the stockpile against it.
void CBomberCombatant::CountNeeds(std::int64_t& supply, std::int64_t& fuel) const
{
    CFixedPoint supplyUse;
    CFixedPoint fuelUse;
    if (const CProvince* province = GetBattle().GetLocation())
        province->GetFriendlyUnitTotals(supplyUse, fuelUse);
    supply = NEED_DAYS * supplyUse.GetRaw();
    fuel = NEED_DAYS * fuelUse.GetRaw();
}

void CBomberCombatant::GatherBattleTargets(CCombatant& targets, const CUnit& bomber)
{
    m_CandidateCount = 0;
    const CCountry* owner = bomber.GetOwner().GetCountry();
    for (const CUnit* army : targets.GetUnits())
    {
        if (army->AsArmy() == nullptr)
            continue;
        // An army in no battle at all is not a support target and is passed over.
        const std::vector<CCombat*>& battles = CUnitBattles::GetInstance().GetBattles(*army);
        if (battles.empty())
            continue;
        // One land battle is enough to make the army a front-line target. An army whose battles
        // are all of other kinds is judged by the reserve technology instead.
        const bool front = std::any_of(battles.begin(), battles.end(),
                                       [](const CCombat* battle) { return battle->GetKind() == CCombat::KIND_LAND; });
        const std::int64_t focus = Tech(owner, front ? TECH_FRONTLINE_FOCUS : TECH_RESERVE_FOCUS);
        // Turns the technology value into a percentage: 0.300 gives 300 * 100000 / 1000 / 1000 =
        // 30. One draw decides for the army as a whole, so its sub-units are admitted or skipped
        // together.
        const std::int64_t chance = focus * 100000 / RAW_ONE / RAW_ONE;
        if (Draw(100) > chance)
            continue;
        for (const std::unique_ptr<CSubUnit>& subUnit : army->GetSubUnits())
        {
            // m_Candidates has a fixed size, so the walk ends when it is full. Units earlier in
            // the side's list therefore take the places first.
            if (m_CandidateCount >= MAX_CANDIDATES)
                return;
            // Sub-units already due to be destroyed are left out, so wings do not waste their
            // shots on them.
            if (!subUnit->WouldBeDestroyed())
                m_Candidates[static_cast<std::size_t>(m_CandidateCount++)] = subUnit.get();
        }
    }
}

void CBomberCombatant::GatherTargets(CCombatant& targets, const CUnit& bomber)
{
    m_CandidateCount = 0;
    const COrder& order = bomber.GetOrder();
    const bool convoyRaid = order.GetType() == TOKEN_air_convoy_raid;
    const CProvince* location = bomber.GetLocation();
    const std::int64_t skill = bomber.GetLeader().IsValid() ? bomber.GetLeader().GetSkill() : 0;
    // Works out to 10 percent per skill level, raised by the technology: skill 3 with a technology
    // value of 0.500 gives 30000 * 1500 / 1000 / 1000 = 45. Without a valid leader the skill is 0.
    const std::int64_t shipChance =
        skill * RAW_ONE * NAVAL_CHANCE_SCALE / RAW_ONE *
        (RAW_ONE + Tech(bomber.GetOwner().GetCountry(), TECH_NAVAL_AIR_TARGET_CHANCE)) / RAW_ONE / RAW_ONE;
    for (const CUnit* unit : targets.GetUnits())
    {
        bool struck = false;
        // Aircraft can be struck only while at their base, and only when the order targets the
        // province the bomber itself is in.
        if (unit->IsAir())
            struck = order.AttacksGroundedAircraft() && location != nullptr && order.TargetsProvince(*location) &&
                     unit->IsAtBase();
        else if (unit->IsNaval())
            struck = order.AttacksShips() || convoyRaid;
        else if (unit->AsArmy() != nullptr)
            struck = order.AttacksArmies();
        if (!struck)
            continue;
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        {
            // Ships are drawn one by one, so part of a fleet may escape notice. A convoy raid
            // makes no draw and finds each ship.
            if (unit->IsNaval() && !convoyRaid && Draw(100) > shipChance)
                continue;
            if (m_CandidateCount >= MAX_CANDIDATES)
                return;
            if (!subUnit->WouldBeDestroyed())
                m_Candidates[static_cast<std::size_t>(m_CandidateCount++)] = subUnit.get();
        }
    }
}

// Picks one candidate at random and spends all the wing's shots on it. Losses are only noted as
// pending on the target here; a target counts as finished once WouldBeDestroyed says so.
void CBomberCombatant::Shoot(CSubUnit& wing, CCombatant& targets)
{
    if (m_CandidateCount == 0)
        return;
    CSubUnit& target = *m_Candidates[static_cast<std::size_t>(Draw(m_CandidateCount))];
    const CUnit* unit = wing.GetUnit();
    if (unit == nullptr)
        return;
    const COrder& order = unit->GetOrder();
    std::int64_t attack = 0;
    if (order.AttacksArmies())
    {
        // Softness, capped at 1.000, splits the attack between hard and soft. With softness 0.800,
        // hard attack 2.000, soft attack 5.000 and no traits, the result is 200 * 2 + 800 * 5 =
        // 4400, or 4.400.
        const std::int64_t x =
            std::min(RAW_ONE, Stat(target, STAT_SOFTNESS) * (RAW_ONE + Chain(*unit, TRAIT_DEFENDER_SOFTNESS)) / RAW_ONE);
        attack = ((RAW_ONE - x) * Stat(wing, STAT_HARD_ATTACK) / RAW_ONE + x * Stat(wing, STAT_SOFT_ATTACK) / RAW_ONE) *
                 (RAW_ONE + Chain(*unit, TRAIT_TACTICAL_ATTACK)) / RAW_ONE;
    }
    else if (order.AttacksShips() || order.GetType() == TOKEN_air_convoy_raid)
        attack = Stat(wing, STAT_SEA_ATTACK) * (RAW_ONE + Chain(*unit, TRAIT_NAVAL_ATTACK)) / RAW_ONE;
    else if (order.AttacksGroundedAircraft())
        attack = Stat(wing, STAT_HARD_ATTACK);
    // Grows with the size of the target side: ten regiments give 1000 + 10 * 10 = 1100, so a
    // crowded side loses a tenth more strength per hit. It enters the regiment branch below and
    // only its strength loss.
    const std::int64_t regiments = RAW_ONE + REGIMENT_STEP * targets.GetUnits().GetTotalNumOfRegiments();
    // An order that fits none of the cases above leaves attack at zero and so fires nothing.
    // Negative results are held at zero as well.
    const std::int64_t count = std::max<std::int64_t>(0, attack * wing.GetFirstBattleMultiplier().GetRaw() / RAW_ONE);
    std::int64_t shots = count / RAW_ONE;
    // The fraction becomes a chance of one more shot: 4400 gives 4 shots and 400 / 10 = 40 percent
    // for a fifth.
    if (Draw(100) < count % RAW_ONE / 10)
        ++shots;
    const std::int64_t evasion = std::min(Military(EMilitaryDefine::CHANCE_TO_AVOID_HIT_AT_NO_DEF), EVASION_CAP) / RAW_ONE;
    for (std::int64_t shot = 0; shot < shots; ++shot)
    {
        // Stops as soon as the target is finished, including when an earlier wing finished it.
        // This also keeps a sunk ship from being listed again by the next shot.
        if (target.WouldBeDestroyed())
            break;
        // The result is not used, but the call takes a step in the random sequence. Removing it
        // would change the draws that follow.
        GetRandom();
        if (Draw(100) < evasion)
            continue;
        // Before scaling, a hit costs 3 to 9 organisation and 1 to 3 strength. A heavy hit raises
        // the strength part to between 10 and 30.
        std::int64_t organisation = (Draw(7) + 3) * RAW_ONE;
        std::int64_t strength = (Draw(3) + 1) * RAW_ONE;
        if (Draw(100) < HEAVY_HIT_CHANCE)
            strength *= HEAVY_HIT;
        const std::int64_t hull = Stat(target, STAT_HULL);
        // A ship's hull divides both losses, so a hull of 2.000 halves them. The test for a
        // positive hull prevents a division by zero.
        if (target.IsShip() && hull > 0)
        {
            strength = strength * RAW_ONE / hull;
            organisation = organisation * RAW_ONE / hull;
        }
        if (target.IsRegiment())
        {
            const std::int64_t modifier = Military(EMilitaryDefine::BOMB_REGIMENT_DAMAGE_MODIFIER);
            // Each factor is divided back to thousandths before the next is applied. A strength
            // hit of 2.000 on a side of ten regiments gives 2000 * 1100 / 1000 = 2200, then 2200 *
            // 400 / 1000 = 880, before the define is applied.
            strength = strength * regiments / RAW_ONE * REGIMENT_STRENGTH / RAW_ONE * modifier / RAW_ONE;
            organisation = organisation * REGIMENT_ORGANISATION / RAW_ONE * modifier / RAW_ONE;
        }
        else if (target.IsShip())
        {
            const CUnit* fleet = target.GetUnit();
            // The carrier air group bonus applies only while the target's fleet is in at least one
            // battle.
            if (wing.GetType().IsCag() && fleet != nullptr && !CUnitBattles::GetInstance().GetBattles(*fleet).empty())
            {
                strength = strength * Military(EMilitaryDefine::CAG_SHIP_ATTACK_STR_BONUS) / RAW_ONE;
                organisation = organisation * Military(EMilitaryDefine::CAG_SHIP_ATTACK_ORG_BONUS) / RAW_ONE;
            }
            const std::int64_t modifier = Military(EMilitaryDefine::BOMB_SHIP_DAMAGE_MODIFIER);
            strength = strength * SHIP_STRENGTH / RAW_ONE * modifier / RAW_ONE;
            organisation = organisation * SHIP_ORGANISATION / RAW_ONE * modifier / RAW_ONE;
        }
        else
        {
            const std::int64_t modifier = Military(EMilitaryDefine::BOMB_WING_DAMAGE_MODIFIER);
            strength = strength * WING_STRENGTH / RAW_ONE * modifier / RAW_ONE;
            organisation = organisation * WING_ORGANISATION / RAW_ONE * modifier / RAW_ONE;
        }
        target.AddPendingLosses(SaturatedRaw(strength), SaturatedRaw(organisation));
        // Adds the loss after all scaling, for regiments, ships and wings alike.
        // DoStrategicBombing later reduces this sum for the report.
        AddTo(m_Strength, strength);
        if (!target.IsShip() || !target.WouldBeDestroyed())
            continue;
        // A carrier's air group credits the carrier ship it is based on
        // while that ship sails in a fleet; the ship is listed either way.
        if (wing.GetType().IsCag())
        {
            if (const CSubUnit* carrier = FindFleetCarrier(wing))
                target.SetSunkBy(carrier);
            AddSunkShip(target);
        }
        else if (wing.GetType().IsBomber())
        {
            // A bomber wing is credited itself. A wing that is neither carrier air group nor
            // bomber can still sink a ship, but neither credits it nor lists it here.
            target.SetSunkBy(&wing);
            AddSunkShip(target);
        }
    }
}

// Strikes the province's stockpiles, production and buildings as far as the unit's order allows,
// in passes whose number comes from the wing's strategic attack. What is really taken away goes
// into the tallies that BuildDamageText reads.
void CBomberCombatant::StrategicDamage(CSubUnit& wing)
{
    CProvince* province = GetBattle().GetLocation();
    const CUnit* unit = wing.GetUnit();
    if (province == nullptr || unit == nullptr)
        return;
    const COrder& order = unit->GetOrder();
    // At least 1.000, so even a weak wing makes one pass below.
    const std::int64_t power = std::max(RAW_ONE, Stat(wing, STAT_STRATEGIC_ATTACK) *
                                                 (RAW_ONE + Chain(*unit, TRAIT_STRATEGIC_ATTACK)) / RAW_ONE *
                                                 wing.GetFirstBattleMultiplier().GetRaw() / RAW_ONE);
    std::int64_t supplyNeed = m_SupplyNeed;
    std::int64_t fuelNeed = m_FuelNeed;
    if (!m_NeedsCounted)
        CountNeeds(supplyNeed, fuelNeed);
    std::int64_t infrastructure = 0;
    std::int64_t most = NO_INFRASTRUCTURE;
    const CBuildingDataBase& buildings = CBuildingDataBase::GetInstance();
    for (const CBuilding* type : buildings.GetEntries())
        if (type != nullptr && type->GetModifierDefinition().GetIndex() == MODIFIER_INFRASTRUCTURE)
        {
            const CProvinceBuilding* record = province->GetBuilding(type->GetIndex());
            // A province without an infrastructure record counts as having none at all, which
            // gives the greatest stockpile losses.
            infrastructure = record != nullptr ? record->GetCurrentSize().GetRaw() : 0;
            most = std::int64_t{type->GetMaxLevel()} * RAW_ONE;
            break;
        }
    // Stockpiles suffer more the further infrastructure lies below its highest level. With a
    // fraction of 0.100, a highest level of 10.000 and a current 6.000, a is 100 * 4000 / 1000 =
    // 400; at the highest level it is zero and so is the stock loss. It is computed once, so
    // infrastructure hit during the passes counts only from the next call on.
    const std::int64_t a =
        Military(EMilitaryDefine::BOMB_STRATEGIC_RESOURCES_INFRA_FRACTION) * (most - infrastructure) / RAW_ONE;
    const std::int64_t b = Military(EMilitaryDefine::BOMB_STRATEGIC_RESOURCES) * a / RAW_ONE;
    CGoodsPool& stock = province->GetPool();
    CGoodsPool& production = province->GetCurrentProduction();
    // The tally must cover the whole database before the passes write to it by building index.
    if (m_Building.size() < static_cast<std::size_t>(buildings.GetCount()))
        m_Building.resize(static_cast<std::size_t>(buildings.GetCount()));
    // Only whole units of power count: 3.700 makes three passes.
    const std::int64_t passes = std::max<std::int64_t>(1, power / RAW_ONE);
    for (std::int64_t pass = 0; pass < passes; ++pass)
    {
        // One draw of 1 to 3 per pass scales the stockpile, production and building damage
        // together.
        const std::int64_t k = (Draw(3) + 1) * RAW_ONE;
        const std::int64_t sp = b * k / RAW_ONE;
        const std::int64_t pd = Military(EMilitaryDefine::BOMB_STRATEGIC_PRODUCTION) * k / RAW_ONE;
        const std::int64_t bd = Military(EMilitaryDefine::BOMB_STRATEGIC_BUILDINGS) * k / RAW_ONE;
        for (int good = 0; good < GOODS_COUNT; ++good)
        {
            const std::size_t g = static_cast<std::size_t>(good);
            if (order.DestroysStock(good))
            {
                const std::int64_t held = stock.Get(good).GetRaw();
                // Goods 0 and 1 are weighed against supply and fuel need; the other goods have no
                // need and lose the plain amount sp.
                const std::int64_t need = good == 0 ? supplyNeed : good == 1 ? fuelNeed : 0;
                std::int64_t n = sp;
                // The loss follows how well the need is covered. A stock of 7.000 against a need
                // of 14.000 gives a share of 500 and halves the loss. The test for a positive need
                // also prevents a division by zero.
                if (need > 0)
                    n = std::min(held * RAW_ONE / need, MOST_NEED_SHARE) * sp / RAW_ONE;
                // Never more than is held, so the stock cannot fall below zero and the tally
                // records the real loss.
                const std::int64_t d = std::min(n, held);
                stock.Set(good, SaturatedRaw(held - d));
                AddTo(m_Pool[g], d);
            }
            if (order.CutsOutput(good))
            {
                const std::int64_t made = production.Get(good).GetRaw();
                // Limited in the same way by what is still being produced, as earlier passes and
                // wings may have cut it already.
                const std::int64_t d = std::min(pd, made);
                production.Set(good, SaturatedRaw(made - d));
                AddTo(m_CurrentProducing[g], d);
            }
        }
        for (const CBuilding* type : buildings.GetEntries())
        {
            if (type == nullptr || !order.BombsBuilding(type->GetModifierDefinition().GetIndex()))
                continue;
            CProvinceBuilding* record = province->GetBuilding(type->GetIndex());
            if (record == nullptr)
                continue;
            const std::int64_t level = record->GetSize().GetRaw();
            const std::int64_t current = record->GetCurrentSize().GetRaw();
            std::int64_t damage = std::int64_t{type->GetDamageFactor().GetRaw()} * bd / RAW_ONE;
            // Damage shrinks with the part of the building still standing: at a current size of
            // 2.000 out of 4.000 it is halved. Size zero skips the division.
            if (level > 0)
                damage = current * RAW_ONE / level * damage / RAW_ONE;
            const std::int64_t v = std::min(damage, current);
            const std::int64_t left = std::clamp<std::int64_t>(current - v, 0, level);
            // Only the current size drops. The full size is passed back unchanged, so the building
            // keeps its level while damaged.
            record->SetSizes(SaturatedRaw(left), record->GetSize());
            record->SetChanged(left != current);
            const std::size_t index = static_cast<std::size_t>(type->GetIndex());
            // Records the drop that took place after clamping, not the damage aimed at.
            if (index < m_Building.size())
                AddTo(m_Building[index], current - left);
        }
    }
    ClampGoods(stock);
    ClampGoods(production);
}

// Puts the report together from the tallies: a line for each building, stockpile and production
// with a loss, then the men lost or the ships sunk. The result is empty when nothing was hit. The
// side must still have a unit, because the order of the first one decides the last part.
std::string CBomberCombatant::BuildDamageText() const
{
    const CTextFormat format = GetCurrentTextFormat();
    std::string text;
    const auto line = [&format, &text](const char* key, const std::string& name, CFixedPoint size) {
        CLocalisedText localised(key);
        localised.SetParameter("NAME", name);
        localised.SetParameter("SIZE", ThousandthsToString(size.GetRaw(), 3));
        text += localised.Format(format) + "\n";
    };
    const CBuildingDataBase& buildings = CBuildingDataBase::GetInstance();
    // The position in the tally is the building's database index, which is how StrategicDamage
    // fills it.
    for (std::size_t i = 0; i < m_Building.size(); ++i)
        if (m_Building[i].GetRaw() != 0)
            if (const CBuilding* type = buildings.GetAt(static_cast<int>(i)))
                line("BOMB_DAMAGE_BUILDING", type->GetName(), m_Building[i]);
    for (int good = 0; good < GOODS_COUNT; ++good)
        if (m_Pool[static_cast<std::size_t>(good)].GetRaw() != 0)
            line("BOMB_DAMAGE_STOCKPILE", GetGoodsName(good), m_Pool[static_cast<std::size_t>(good)]);
    for (int good = 0; good < GOODS_COUNT; ++good)
        if (m_CurrentProducing[static_cast<std::size_t>(good)].GetRaw() != 0)
            line("BOMB_DAMAGE_PRODUCTION", GetGoodsName(good), m_CurrentProducing[static_cast<std::size_t>(good)]);
    const COrder& order = GetUnits().GetHead()->GetValue()->GetOrder();
    if (m_Strength.GetRaw() != 0 && order.AttacksArmies())
    {
        CLocalisedText localised("BOMB_DAMAGE_MEN");
        localised.SetParameter("SIZE", FormatMenCount(m_Strength));
        text += localised.Format(format);
    }
    else if (order.AttacksShips())
    {
        std::vector<const CSubUnit*> ships;
        // Sunk ships are kept as ids. An id that no longer leads to a sub-unit is skipped, so the
        // list may be shorter than the number sunk.
        for (const CID& id : GetSunkShips())
            if (const auto* ship = dynamic_cast<const CSubUnit*>(CIdRegistry::GetInstance().FindById(id)))
                ships.push_back(ship);
        if (!ships.empty())
        {
            CLocalisedText localised("BOMB_SINK_SHIP");
            localised.SetParameter("SUNK", GetSubUnitLinesText(ships));
            text += localised.Format(format);
        }
        else if (m_Strength.GetRaw() != 0)
            text += GetLocalisedText("BOMB_DAMAGING_SHIPS");
    }
    return text;
}

// Closes the bombing. The message and the statistics come first because they read the side's
// units, and the message takes its order from the first unit; only then are rockets used up and
// destroyed sub-units removed.
void CBomberCombatant::DoStrategicBombing()
{
    if (GetBattle().IsResolvedAtOnce() || GetCountries().empty() || GetUnits().IsEmpty())
        return;
    // Reduces the strength sum to a hundredth, so 50000 becomes 500, and a sum below 100 becomes
    // zero and drops out of the report. It changes the member itself, so it must run once per
    // bombing and before the text is built.
    m_Strength = SaturatedRaw(std::int64_t{m_Strength.GetRaw()} * 10 / RAW_ONE);
    const CCountryTag player = GetUnitServices().GetLocalPlayer();
    if (const char* type = FindBombingEndMessage(player))
        ShowBombingEnd(type, player);
    else if (CCountry* country = player.GetCountry())
        // Messages read elsewhere take the local country's parameters as the
        // last report left them, shown or not.
        country->UpdateTextParameters();
    GetCombatServices().RecordBombingEnd(*this);
    UseUpRockets();
    GetUnits().RemoveDestroyedSubUnits(false);
}

// The end message of an assigned raid for a local player on either side;
// null when there is none to show.
const char* CBomberCombatant::FindBombingEndMessage(const CCountryTag& player) const
{
    if (!GetUnits().GetHead()->GetValue()->GetOrder().IsAssigned() || !player.IsValid())
        return nullptr;
    const auto lists = [&player](const std::vector<CCountryTag>& tags) {
        return std::find(tags.begin(), tags.end(), player) != tags.end();
    };
    // The bombing side is tested first, so a player found on both sides gets the attacker's
    // message.
    if (lists(GetCountries()))
        return MESSAGE_BOMBENDTHEM;
    if (lists(GetEnemy().GetCountries()))
        return MESSAGE_BOMBENDUS;
    return nullptr;
}

// Needs at least one country and one unit on the side, which DoStrategicBombing has checked. The
// province may be null and then gives an empty name.
void CBomberCombatant::ShowBombingEnd(const char* type, const CCountryTag& player)
{
    CProvince* province = GetBattle().GetLocation();
    const CCountryTag first = GetCountries().front();
    const COrder& order = GetUnits().GetHead()->GetValue()->GetOrder();
    CMessage::CTextValues values;
    // The country's own parameters are copied in front, and the values of this report are added
    // behind them.
    if (CCountry* country = player.GetCountry())
    {
        const CCountry::CTextParameters& parameters = country->UpdateTextParameters();
        values.assign(parameters.begin(), parameters.end());
    }
    values.emplace_back("PROV", province != nullptr ? province->GetName() : std::string());
    values.emplace_back("ATTACKER", first.GetName());
    values.emplace_back("ATTACKER_ADJ", first.GetAdjective());
    values.emplace_back("ORDER", order.GetName());
    std::string damage = BuildDamageText();
    std::string shortDamage = damage;
    // Only the first line break becomes a space; further ones stay in the short text.
    if (const std::size_t newline = shortDamage.find('\n'); newline != std::string::npos)
        shortDamage[newline] = ' ';
    if (damage.size() < SHORTEST_REPORT)
        damage = GetLocalisedText("NONE");
    values.emplace_back("DAMAGE", damage);
    values.emplace_back("DAMAGE_SHORT", shortDamage);
    GetBattleReportOutlet().Show(CMessage(CMessageHandler::GetInstance().GetMessageType(type), std::move(values),
                                          province, {}, {}, first, first),
                                 false, true);
}

// Rockets are spent by their strike: each rocket wing leaves its unit, and a unit left with
// nothing leaves the battle.
void CBomberCombatant::UseUpRockets()
{
    // Emptied units leave the side after the walk, never inside it.
    m_Emptied.clear();
    for (CUnit* unit : GetUnits())
    {
        bool used = false;
        // Walks backwards because RemoveSubUnit shortens the list; the positions still to visit
        // stay valid. The reference must not be used after the removal.
        for (std::size_t i = unit->GetSubUnits().size(); i-- > 0;)
        {
            CSubUnit& subUnit = *unit->GetSubUnits()[i];
            if (!subUnit.GetType().IsRocket())
                continue;
            used = true;
            CCurrentGameState::Get().AddSunkShip(unit->RemoveSubUnit(subUnit));
        }
        // A unit is taken out only if it lost a rocket here, so one that was already empty is left
        // alone.
        if (used && unit->GetSubUnits().empty())
            m_Emptied.push_back(unit);
    }
    for (CUnit* unit : m_Emptied)
    {
        // The unit is taken off this side and the battle off the unit's own list, so neither keeps
        // pointing at the other, before the unit is queued for validation.
        RemoveUnit(*unit);
        CUnitBattles::GetInstance().RemoveCombat(*unit, GetBattle());
        GetCombatServices().QueueUnitForValidation(*unit);
    }
}
