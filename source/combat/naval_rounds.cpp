// The naval side's hours: its positioning, the places of joining ships, the
// battle modifiers of every ship, and each ship's target, shots and movement,
// with the sinking of a fleet's pride and the fleets that retreat.

#include "combat/combatant_kinds.h"

#include "combat/battle_report.h"
#include "combat/combat.h"
#include "combat/round_arithmetic.h"
#include "combat/combat_services.h"
#include "country/country.h"
#include "institutions/leader.h"
#include "institutions/tech_statistics.h"
#include "institutions/technology_status.h"
#include "maths/fixed_point.h"
#include "orders/path_find.h"
#include "map/province.h"
#include "map/weather.h"
#include "maths/mersenne_twister.h"
#include "orders/order.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "script/event_scope.h"
#include "script/on_action_names.h"
#include "units/battle_modifier.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/traits.h"
#include "units/unit.h"
#include "units/unit_services.h"

#include <algorithm>
#include <tuple>
#include <vector>

using namespace combat_arithmetic;

namespace
{
// Runs a fleet battle on a line of distances: PlaceShips sets where ships begin, PrepareRound
// hangs modifiers on them, and Fight lets each ship choose a target, shoot and then move. The
// side's positioning, grown in Fight, feeds the choice of targets, and the distances that Move
// writes decide who is in range later. The enemy's stacking penalty enlarges the damage dice.
// Retreats are counted after the walk, since a fleet that gets its path leaves the list being
// walked. Values are in thousandths, so 400 here is 0.400.
constexpr std::int64_t BASE_POSITIONING = 400;
constexpr std::int64_t LEAST_POSITIONING_TARGET = 100;
constexpr std::int64_t SKILL_POSITIONING = 100;
constexpr std::int64_t POSITIONING_GROWTH = 20;
// 100.000 on the distance scale, added to ships that join a battle already under way so that they
// begin far behind.
constexpr std::int64_t JOIN_OFFSET = 100000;
constexpr std::int64_t SPREAD_BASE = 5000;
constexpr std::int64_t LEAST_SPREAD = 100;
constexpr std::int64_t SPREAD_LIMIT = 300;
constexpr std::int64_t LEAST_PLACE_DICE = 2000;
constexpr std::int64_t SCREEN_DIVISOR = 3000;
constexpr std::int64_t WIND_WEIGHT = 1;
constexpr std::int64_t RAIN_WEIGHT = 330;
constexpr std::int64_t ORG_CROWDING = 5000;
constexpr std::int64_t STR_CROWDING = 3000;
constexpr std::int64_t LEAST_PRIORITY_WEIGHT = 250;
constexpr std::int64_t PRIDE_EXPERIENCE = 5000;
constexpr std::int64_t MOST_EXPERIENCE = 100000;
constexpr std::int64_t CONVOY_STRENGTH_DIVISOR = 80;
// In per cent, reduced by one for each point of the leader's skill: skill 2 leaves 5, and from
// skill 7 on no mistake can happen.
constexpr int MISTAKE_CHANCE = 7;

// A fractional count of shots: the whole part, and one more when the draw
// falls below the fraction in per cent.
std::int64_t WholeShots(std::int64_t count)
{
    // A negative count is raised to zero before it is split. 3.250 gives 3 shots and a fourth when
    // the draw is below 25.
    count = std::max<std::int64_t>(count, 0);
    std::int64_t shots = count / RAW_ONE;
    if (Draw(100) < count % RAW_ONE / 10)
        ++shots;
    return shots;
}

bool IsScreen(const CSubUnitDefinition& type)
{
    return !type.IsCapital() && !type.IsSub() && !type.IsTransport();
}

// (1 - screens / capital ships) / 3 when the capital ships outnumber their
// screens; 0 otherwise.
std::int64_t ScreeningPenalty(const CUnit& fleet)
{
    std::int64_t capital = 0;
    std::int64_t screens = 0;
    for (const std::unique_ptr<CSubUnit>& ship : fleet.GetSubUnits())
    {
        if (ship->GetType().IsCapital())
            ++capital;
        else if (IsScreen(ship->GetType()))
            ++screens;
    }
    // Also covers a fleet without capital ships, since no number of screens is below zero, so the
    // divisor below is positive.
    if (capital == 0 || screens >= capital)
        return 0;
    // Four capital ships with one screen: (1000 - 250) * 1000 / 3000 = 250. Without any screen it
    // reaches its largest value, 333.
    return (RAW_ONE - screens * RAW_ONE / capital) * RAW_ONE / SCREEN_DIVISOR;
}

bool HasCarrier(const CUnit& fleet)
{
    return std::any_of(fleet.GetSubUnits().begin(), fleet.GetSubUnits().end(),
                       [](const std::unique_ptr<CSubUnit>& ship) { return Stat(*ship, STAT_CARRIER_SIZE) > 0; });
}

std::int64_t Rain(const CProvince* province)
{
    return province != nullptr ? province->GetWeather().GetPrecipitation().GetRaw() : 0;
}

bool IsNight(const CProvince* province)
{
    return province != nullptr && province->IsNightNow();
}

std::int64_t StackPenalty(const CCombatant& side)
{
    return side.GetUnits().GetNavalStackPenalty().GetRaw();
}

std::int64_t LeaderSkill(const CCombatant& side)
{
    const CLeader& leader = side.GetBestLeader();
    return leader.IsValid() ? leader.GetSkill() : 0;
}

// A dice from its define in whole numbers, grown by the enemy's crowding.
std::int64_t CrowdedDice(EMilitaryDefine define, std::int64_t crowding, std::int64_t enemyStacking)
{
    // With crowding 5.000 and a stacking penalty of 0.250, x is 1250: the die grows by 1, and by
    // another 1 when the draw is below 25. A define of 4.000 thus gives 5 or 6.
    const std::int64_t x = crowding * enemyStacking / RAW_ONE;
    std::int64_t dice = x / RAW_ONE + Military(define) / RAW_ONE;
    if (Draw(100) < x % RAW_ONE / 10)
        ++dice;
    // At least one side, as the result is the range of a later draw.
    return std::max<std::int64_t>(dice, 1);
}
} // namespace

// Skill 3 and a stacking penalty of 0.150 without bonus give 400 + 300 - 150 = 550. This sets the
// value outright, while Fight only moves it upwards from wherever it stands.
void CNavalCombatant::UpdatePositioning()
{
    const std::int64_t p = BASE_POSITIONING + LeaderSkill(*this) * SKILL_POSITIONING - StackPenalty(*this) +
                           m_PositioningBonus.GetRaw();
    m_Positioning = SaturatedRaw(std::max<std::int64_t>(0, p));
}

// Capital ships get their own distance, and the other ships are spread around a reference capital
// ship. That reference comes from another fleet of the side when the unit joins late, otherwise
// from the first capital ship placed here, so the order of the ships in the unit matters.
void CNavalCombatant::PlaceShips(CUnit& unit)
{
    std::int64_t offset = 0;
    std::int64_t reference = 0;
    const bool othersHere = std::any_of(GetUnits().begin(), GetUnits().end(),
                                        [&unit](const CUnit* other) { return other != &unit; });
    if (GetBattle().IsStarted() && othersHere)
    {
        offset = JOIN_OFFSET;
        for (const CUnit* fleet : GetUnits())
        {
            if (fleet == &unit)
                continue;
            // Looks at the first capital ship of each fleet and takes it if it already has a
            // place; a distance of zero means it has none yet.
            const auto capital = std::find_if(fleet->GetSubUnits().begin(), fleet->GetSubUnits().end(),
                                              [](const std::unique_ptr<CSubUnit>& s) { return s->GetType().IsCapital(); });
            if (capital != fleet->GetSubUnits().end() && (*capital)->GetCurrentDistance().GetRaw() > 0)
            {
                reference = (*capital)->GetCurrentDistance().GetRaw();
                break;
            }
        }
    }
    // Skill narrows the spread: skill 3 leaves 2.000 of the base 5.000, skill 5 or more leaves
    // nothing, and the least die of 2.000 then takes over below.
    const std::int64_t e = std::max<std::int64_t>(0, SPREAD_BASE - std::int64_t{unit.GetLeader().GetSkill()} * RAW_ONE);
    const std::int64_t l = std::max<std::int64_t>(LEAST_SPREAD, SPREAD_LIMIT - Chain(unit, TRAIT_SPREAD_OUT));
    for (const std::unique_ptr<CSubUnit>& ship : unit.GetSubUnits())
    {
        const std::int64_t base = Stat(*ship, STAT_DISTANCE) / 2;
        // A distance statistic of 40.000 gives base 20000; with l 300, e 5000 and positioning
        // 0.200 this is 20000, 6000, 30000, 24000. The ship then lies between 20.000 and 43.000.
        const std::int64_t a = base * l / RAW_ONE * e / RAW_ONE * (RAW_ONE - Stat(*ship, STAT_POSITIONING)) / RAW_ONE;
        const std::int64_t v = base + Draw(std::max(a, LEAST_PLACE_DICE) / RAW_ONE) * RAW_ONE;
        std::int64_t position = 0;
        if (ship->GetType().IsCapital())
        {
            position = v;
            if (reference == 0)
                reference = v;
        }
        else
            position = Draw(100) >= 50 ? reference + v : reference - v;
        // The floor of 1.000 catches ships placed on the near side of the reference by more than
        // the reference itself.
        ship->SetCurrentDistance(SaturatedRaw(std::max(position + offset, RAW_ONE)));
    }
}

void CNavalCombatant::PrepareRound(CCombatant& enemy)
{
    // Read before the base preparation, so that a surprise won in an earlier round survives
    // whatever that call does to the flags; it is set again at the end.
    const bool hadSurprise = GetModifierFlag(BM_SURPRISE_BONUS);
    CCombatant::PrepareRound(enemy);
    const CProvince* province = GetBattle().GetLocation();
    const bool night = IsNight(province);
    std::int64_t weather = 0;
    // Wind 20.000 adds 20 and rain 0.500 adds 165, so 0.185 is taken from the attack of each ship
    // below.
    if (province != nullptr)
        weather = std::int64_t{province->GetWeather().GetWindSpeed().GetRaw()} * WIND_WEIGHT / RAW_ONE +
                  Rain(province) * RAIN_WEIGHT / RAW_ONE;
    const bool young = GetBattle().GetDay() < Military(EMilitaryDefine::NAVAL_COMBAT_SUB_SURPRISE_ROUNDS) / RAW_ONE;
    bool surprise = hadSurprise;
    for (CUnit* fleet : GetUnits())
    {
        const CCountry* country = CommandingTag(*fleet).GetCountry();
        const std::int64_t screening = ScreeningPenalty(*fleet);
        const bool hasSubs = std::any_of(fleet->GetSubUnits().begin(), fleet->GetSubUnits().end(),
                                         [](const std::unique_ptr<CSubUnit>& s) { return s->GetType().IsSub(); });
        // Rolled for attacking fleets with submarines on the first day until one succeeds. The
        // draw stands last, so no random number is used when another condition fails. Fleets
        // walked before the successful one get their bonus from the next preparation on.
        if (!surprise && IsAttacker() && GetBattle().GetDay() < 1 && hasSubs &&
            Draw(100) < Military(EMilitaryDefine::NAVAL_COMBAT_SUB_SURPRISE_CHANCE) / RAW_ONE)
            surprise = true;
        const std::int64_t surpriseValue =
            surprise && young ? Military(EMilitaryDefine::NAVAL_COMBAT_SUB_SURPRISE_BONUS) : 0;
        const std::int64_t difficulty = country != nullptr ? country->GetDifficultyCombatBonus().GetRaw() : 0;
        const bool moving = fleet->GetOrder().GetType() == TOKEN_move_order;
        const std::int64_t efficiency = COrder::GetMissionEfficiency(fleet->GetOrder()).GetRaw();
        const std::int64_t dissent = country != nullptr ? country->GetDissent().GetRaw() : 0;
        const std::int64_t supply = fleet->GetSupplyRatio().GetRaw();
        const CLeader& leader = fleet->GetLeader();
        const bool led = fleet->HasLeaderOfSufficientRank() && leader.GetSkill() >= 1;
        for (const std::unique_ptr<CSubUnit>& ship : fleet->GetSubUnits())
        {
            const auto add = [this, &ship](int type, std::int64_t attack, std::int64_t defence) {
                ship->AddBattleModifier(type, SaturatedRaw(attack), SaturatedRaw(defence));
                SetModifierFlag(type, true);
            };
            // Lack of screens weakens the defence of the capital ships alone; the screens
            // themselves are not punished.
            if (ship->GetType().IsCapital() && screening > 0)
                add(BM_POOR_SCREEN_PENALTY, 0, -screening);
            if (ship->GetType().IsSub() && surpriseValue > 0)
                add(BM_SURPRISE_BONUS, surpriseValue, 0);
            if (difficulty != 0)
                add(BM_DIFFICULTY, difficulty, difficulty);
            // Tested for zero before the trait is applied, so a ship without experience gets no
            // modifier from the trait.
            if (const std::int64_t e = std::int64_t{ship->GetExperience().GetRaw()} * PERCENT_OF / RAW_ONE; e != 0)
            {
                const std::int64_t v = e * (RAW_ONE + Chain(*fleet, TRAIT_EXPERIENCE_BONUS)) / RAW_ONE;
                add(BM_EXPERIENCE, v, v);
            }
            // A fleet on a move order gets no mission efficiency, whatever value its order gives.
            if (efficiency != 0 && !moving)
                add(BM_MISSION_EFFICIENCY, efficiency, efficiency);
            if (dissent != 0)
            {
                const std::int64_t v = DissentPenalty(dissent);
                add(BM_DISSENT, -v, -v);
            }
            // Any ratio other than exactly 1.000 is passed on to the shared supply penalty.
            if (supply != RAW_ONE)
            {
                const std::int64_t v = SupplyLackPenalty(*fleet, supply);
                add(BM_LACK_OF_SUPPLIES, -v, -v);
            }
            if (weather != 0)
                add(BM_WEATHER, -weather, 0);
            if (night)
            {
                const std::int64_t v = NightModifier(*ship, IsAttacker(), *fleet);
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
    // Carries the surprise over to the next preparation, which reads the flag first. After the
    // last surprise day it is no longer set here.
    if (surprise && young)
        SetModifierFlag(BM_SURPRISE_BONUS, true);
}

// Positioning is raised before any target is chosen, because PickTarget reads it. The average
// speeds are taken once before the walk, so all ships move by the same comparison.
void CNavalCombatant::Fight(CCombatant& enemy)
{
    CountLeaderHours();
    AddDoctrineExperience(CDefines::GetInstance().GetNavalCombat(),
                          CDefines::GetInstance().Get(EMilitaryDefine::NAVAL_DOCTRINE_INCREASE));
    const std::int64_t target =
        std::max<std::int64_t>(LEAST_POSITIONING_TARGET,
                               BASE_POSITIONING + LeaderSkill(*this) * SKILL_POSITIONING - StackPenalty(*this));
    // Grows by 0.020 per call and may pass the target by less than one step: 545 with a target of
    // 550 becomes 565. A value above the target is not lowered, so a bonus from UpdatePositioning
    // is kept.
    if (m_Positioning.GetRaw() < target)
        m_Positioning = SaturatedRaw(std::int64_t{m_Positioning.GetRaw()} + POSITIONING_GROWTH);
    const std::int64_t enemyStacking = enemy.IsNaval() ? StackPenalty(enemy) : 0;
    const std::int64_t ownSpeed = GetUnits().GetAverageMaxSpeed().GetRaw();
    const std::int64_t enemySpeed = enemy.GetUnits().GetAverageMaxSpeed().GetRaw();
    for (CUnit* fleet : GetUnits())
        for (const std::unique_ptr<CSubUnit>& ship : fleet->GetSubUnits())
        {
            CSubUnit* chosen = nullptr;
            // A ship without sea attack or organisation chooses nobody, and its old target is
            // cleared. It still moves, and Move treats it as a ship without a target, so the
            // target must be settled first.
            if (Stat(*ship, STAT_SEA_ATTACK) > 0 && ship->GetOrganisation().GetRaw() > 0)
                chosen = PickTarget(*ship, enemy);
            if (chosen != nullptr)
                Shoot(*ship, *chosen, enemyStacking);
            else
                ship->SetCombatTarget(CID());
            Move(*ship, ownSpeed, enemySpeed);
        }
    CountRetreats();
}

// First tries to hold the current target, then to find a new one. Returns null when neither works,
// and Fight then clears the ship's target.
CSubUnit* CNavalCombatant::PickTarget(CSubUnit& ship, CCombatant& enemy)
{
    const CUnit* fleet = ship.GetUnit();
    const CCountry* country = fleet != nullptr ? CommandingTag(*fleet).GetCountry() : nullptr;
    const bool night = IsNight(GetBattle().GetLocation());
    // A chance in per cent: ship 0.200 and side 0.550 with a technology bonus of 0.100 give 750 *
    // 100 * 1100 / 1000 / 1000 = 82. At night a new search uses half of it, 41, while holding a
    // target uses the full value.
    const std::int64_t skill = (Stat(ship, STAT_POSITIONING) + m_Positioning.GetRaw()) * 100 *
                               (RAW_ONE + Tech(country, TECH_TARGETING_CHANCE)) / RAW_ONE / RAW_ONE;
    const std::int64_t newSkill = night ? skill / 2 : skill;

    if (CSubUnit* current = ship.HasTarget() ? ship.GetCombatTarget() : nullptr)
    {
        // From a skill of 39 on this test cannot fail, as the highest draw is 49. At night a
        // second draw still loses the target in 19 cases of 100.
        bool keep = skill + 10 >= Draw(50);
        if (keep && night && Draw(100) > 80)
            keep = false;
        if (keep)
        {
            const CUnit* holder = current->GetUnit();
            // A target of the same owner was picked by mistake and is kept one time in four.
            // Otherwise the target's fleet must still be in the battle on the enemy side.
            if (holder != nullptr && fleet != nullptr && holder->GetOwner() == fleet->GetOwner())
                keep = Draw(100) >= 75;
            else
                keep = holder != nullptr && enemy.HasUnit(*holder);
        }
        if (keep)
            return current;
    }

    CSubUnit* chosen = nullptr;
    // With a skill of 41 the draws 42 to 79 miss, 38 of 80; from 79 on the search succeeds every
    // time. A miss can still end in a shot at the own side.
    if (Draw(80) > newSkill)
    {
        if (Draw(100) < MISTAKE_CHANCE - LeaderSkill(*this))
        {
            std::int64_t n = Draw(GetUnits().GetTotalNumOfSubUnits());
            for (const CUnit* own : GetUnits())
            {
                for (const std::unique_ptr<CSubUnit>& other : own->GetSubUnits())
                {
                    // The ship is passed over without counting, so it cannot become its own
                    // target.
                    if (other.get() == &ship)
                        continue;
                    if (n <= 0)
                    {
                        chosen = other.get();
                        break;
                    }
                    --n;
                }
                if (chosen != nullptr)
                    break;
            }
        }
    }
    else
    {
        GatherCandidates(ship, enemy);
        const std::int64_t choice =
            (fleet != nullptr ? std::int64_t{fleet->GetLeader().GetSkill()} * PERCENT_OF : 0) +
            Tech(country, TECH_TARGETING_CHOICE);
        if (m_CandidateCount > 0)
        {
            // With a choice of 0.300 the draws 0 to 30 take the best candidate and the rest take
            // any at random. Skill and technology therefore shift fire towards damaged and
            // important ships.
            if (Draw(100) > choice * 100 / RAW_ONE)
                chosen = m_Candidates[static_cast<std::size_t>(Draw(m_CandidateCount))];
            else
                chosen = BestCandidate();
        }
    }
    if (chosen != nullptr)
        ship.SetCombatTarget(chosen->GetId());
    return chosen;
}

// Fills the member array afresh and leaves its count for PickTarget and BestCandidate, so its
// entries hold for one search. When the array is full the ships further down the enemy's list are
// not considered.
void CNavalCombatant::GatherCandidates(const CSubUnit& ship, CCombatant& enemy)
{
    m_CandidateCount = 0;
    const std::int64_t range = ship.GetRange().GetRaw();
    const bool huntsSubs = Stat(ship, STAT_SUB_ATTACK) > 0;
    const std::int64_t detection = Stat(ship, STAT_SUB_DETECTION) * 5 / RAW_ONE;
    const std::int64_t own = ship.GetCurrentDistance().GetRaw();
    for (const CUnit* fleet : enemy.GetUnits())
        for (const std::unique_ptr<CSubUnit>& other : fleet->GetSubUnits())
        {
            if (m_CandidateCount >= MAX_CANDIDATES)
                return;
            // Both distances are measured from the middle, so they add up: 20.000 and 15.000 need
            // a range of 35.000.
            if (own + other->GetCurrentDistance().GetRaw() > range)
                continue;
            if (other->GetType().IsSub())
            {
                if (!huntsSubs)
                    continue;
                // A submarine that has a target is seen without a draw; a silent one must be
                // detected. Detection 4.000 gives 20, so the draws 0 to 20 find it.
                if (!other->HasTarget() && Draw(100) > detection)
                    continue;
            }
            if (other->WouldBeDestroyed())
                continue;
            m_Candidates[static_cast<std::size_t>(m_CandidateCount++)] = other.get();
        }
}

CSubUnit* CNavalCombatant::BestCandidate() const
{
    CSubUnit* best = nullptr;
    std::int64_t bestValue = 0;
    for (int i = 0; i < m_CandidateCount; ++i)
    {
        CSubUnit* candidate = m_Candidates[static_cast<std::size_t>(i)];
        const std::int64_t damage =
            std::int64_t{candidate->GetMaxStrength(false, false).GetRaw()} - candidate->GetStrength().GetRaw();
        // The damage taken raises the weight of the type's priority. The base of 0.250 keeps
        // undamaged ships comparable by priority instead of all at zero.
        const std::int64_t value = (damage * PERCENT_OF / RAW_ONE + LEAST_PRIORITY_WEIGHT) * candidate->GetType().GetPriority();
        if (best == nullptr || value > bestValue)
        {
            best = candidate;
            bestValue = value;
        }
    }
    return best;
}

// Works out the shots once and then settles them one by one until they run out or the target would
// be sunk. Losses are added as pending, and the same check that stops the loop sees them.
void CNavalCombatant::Shoot(CSubUnit& ship, CSubUnit& target, std::int64_t enemyStacking)
{
    const CUnit* fleet = ship.GetUnit();
    const bool convoy = GetBattle().IsResolvedAtOnce();
    std::int64_t attack = convoy && IsAttacker() ? Stat(ship, STAT_CONVOY_ATTACK) : Stat(ship, STAT_SEA_ATTACK);
    // Overrides both choices above: against a submarine the submarine attack counts, even in a
    // convoy battle.
    if (target.GetType().IsSub())
        attack = Stat(ship, STAT_SUB_ATTACK) * (RAW_ONE + (fleet != nullptr ? Chain(*fleet, TRAIT_SUBMARINE_ATTACK) : 0)) / RAW_ONE;
    const std::int64_t shots = WholeShots(attack * ship.GetFirstBattleMultiplier().GetRaw() / RAW_ONE);
    const std::int64_t evasion = std::min(Military(EMilitaryDefine::CHANCE_TO_AVOID_HIT_AT_NO_DEF), EVASION_CAP) / RAW_ONE;
    const std::int64_t hull = Stat(target, STAT_HULL);
    const std::int64_t strengthModifier = Military(EMilitaryDefine::NAVAL_COMBAT_STR_DAMAGE_MODIFIER);
    const std::int64_t organisationModifier = Military(EMilitaryDefine::NAVAL_COMBAT_ORG_DAMAGE_MODIFIER);
    for (std::int64_t shot = 0; shot < shots && !target.WouldBeDestroyed(); ++shot)
    {
        // Both dice are sized before the avoidance test, so an avoided shot uses the same sizing
        // draws as a hit.
        const std::int64_t organisationDice =
            CrowdedDice(EMilitaryDefine::NAVAL_COMBAT_ORG_DICE_SIZE, ORG_CROWDING, enemyStacking);
        const std::int64_t strengthDice =
            CrowdedDice(EMilitaryDefine::NAVAL_COMBAT_STR_DICE_SIZE, STR_CROWDING, enemyStacking);
        if (Draw(100) < evasion)
            continue;
        std::int64_t organisation = (Draw(organisationDice) + 1) * RAW_ONE;
        std::int64_t strength = (Draw(strengthDice) + 1) * RAW_ONE;
        // A critical hit multiplies the strength damage alone; organisation damage is unchanged.
        if (Draw(100) < Military(EMilitaryDefine::NAVAL_COMBAT_CRITICAL_HIT_DAMAGE_CHANCE) / RAW_ONE)
            strength = strength * Military(EMilitaryDefine::NAVAL_COMBAT_CRITICAL_HIT_DAMAGE_MUL) / RAW_ONE;
        // Damage is divided by the hull: 3.000 against a hull of 1.500 leaves 2.000. A hull of
        // zero is skipped, which avoids a division by zero.
        if (hull > 0)
        {
            strength = strength * RAW_ONE / hull;
            organisation = organisation * RAW_ONE / hull;
        }
        strength = strength * strengthModifier / RAW_ONE;
        organisation = organisation * organisationModifier / RAW_ONE;
        // Defenders in a battle resolved at once do an eightieth of the strength damage but twice
        // the organisation damage.
        if (convoy && !IsAttacker())
        {
            strength /= CONVOY_STRENGTH_DIVISOR;
            organisation *= 2;
        }
        const bool wasSunk = target.WouldBeDestroyed();
        target.AddPendingLosses(SaturatedRaw(strength), SaturatedRaw(organisation));
        if (!wasSunk && target.WouldBeDestroyed())
        {
            target.SetSunkBy(&ship);
            if (target.IsPride())
                SinkPride(ship, target);
        }
    }
}

// The shooter gains 5.000 experience, held at 100.000, so 97.000 becomes 100.000. Then two events
// fire, first for the shooter's country and then for the owner of the pride, each with its own
// scope and the other country as the source.
void CNavalCombatant::SinkPride(CSubUnit& shooter, CSubUnit& pride)
{
    shooter.SetExperience(SaturatedRaw(
        std::min<std::int64_t>(std::int64_t{shooter.GetRawExperience().GetRaw()} + PRIDE_EXPERIENCE, MOST_EXPERIENCE)));
    GetCombatServices().RecordPrideSunk(pride, shooter);
    const CCountryTag& shooterOwner = shooter.GetOwnerCountryTag();
    const CCountryTag& prideOwner = pride.GetOwnerCountryTag();
    const int province = GetBattle().GetLocation() != nullptr ? GetBattle().GetLocation()->GetProvinceID() : 0;
    for (const auto& [action, country, from] :
         {std::tuple{ON_ENEMY_PRIDE_SUNK, shooterOwner, prideOwner}, std::tuple{ON_OUR_PRIDE_SUNK, prideOwner, shooterOwner}})
    {
        CEventScope scope(GetRandom(), nullptr);
        scope.SetCountry(country);
        scope.SetFromCountry(from);
        scope.SetProvince(province);
        GetBattleReportOutlet().FireOnAction(action, scope);
    }
}

// A smaller distance means closer to the enemy. A fleet that disengages or a ship without
// organisation drops back, the others close in, and nobody gets nearer than 1.000.
void CNavalCombatant::Move(CSubUnit& ship, std::int64_t ownSpeed, std::int64_t enemySpeed)
{
    const CUnit* fleet = ship.GetUnit();
    const std::int64_t speed = Stat(ship, STAT_MAXIMUM_SPEED);
    std::int64_t position = ship.GetCurrentDistance().GetRaw();
    if ((fleet != nullptr && fleet->GetDisengage() > 0) || ship.GetOrganisation().GetRaw() <= 0)
    {
        const std::int64_t hull = Stat(ship, STAT_HULL);
        // Speed 30.000 and a hull of 1.500 give 15000 * 1000 / 1500 = 10000, so heavier ships fall
        // back more slowly.
        position += hull > 0 ? speed / 2 * RAW_ONE / hull : speed / 2;
    }
    else
    {
        // Ships in a fleet with a carrier do not close by themselves, but a faster enemy still
        // brings them nearer below.
        const std::int64_t closing = fleet != nullptr && HasCarrier(*fleet) ? 0 : speed / 2;
        std::int64_t step = 0;
        if (ship.HasTarget())
        {
            // With a target the ship closes at a quarter of its speed until it is within half its
            // range; without one it uses its full speed.
            if (position > std::int64_t{ship.GetRange().GetRaw()} / 2)
                step = closing / 2;
        }
        else
            step = 2 * closing;
        if (enemySpeed > ownSpeed)
            step += enemySpeed - ownSpeed;
        position -= step;
    }
    ship.SetCurrentDistance(SaturatedRaw(std::max(position, RAW_ONE)));
}

void CNavalCombatant::CountRetreats()
{
    // A fleet given its retreat path leaves every battle, and so this side's
    // list: the walk goes over the fleets as they stood before the first left.
    std::vector<CUnit*> fleets;
    for (CUnit* fleet : GetUnits())
        fleets.push_back(fleet);
    for (CUnit* fleet : fleets)
    {
        if (fleet->GetDisengage() <= 0)
            continue;
        // The counter runs only once something else has set it above zero, and goes up by one with
        // each call, even when the fleet cannot leave yet.
        fleet->SetDisengage(fleet->GetDisengage() + 1);
        if (!fleet->CanDisengage() || fleet->GetPossibleRetreat() == 0)
            continue;
        CProvince* destination = CUnit::FindProvince(fleet->GetPossibleRetreat());
        CProvince* location = fleet->GetLocation();
        if (destination == nullptr || location == nullptr)
            continue;
        std::vector<int> path;
        // A fleet that retreats to where it already stands needs no search and gets an empty path.
        // If no path is found it stays in the battle and tries again at the next call.
        if (destination != location && !CPathFind::FindPath(CPathFind(), fleet, location, destination, path))
            continue;
        fleet->SetPath(path, true);
        const COrvDate now = GetUnitServices().GetDate();
        fleet->SetOrderDates(now, now);
        if (!GetBattle().IsResolvedAtOnce())
            fleet->SetOrder(COrder::Create(TOKEN_none, fleet, nullptr));
    }
}
