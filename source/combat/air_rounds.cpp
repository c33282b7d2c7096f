// The air side's hours: the battle modifiers of every wing, and each armed
// wing's target and shots. Wings have no positions: every enemy wing not yet
// destroyed is a candidate.

#include "combat/combatant_kinds.h"

#include "combat/combat.h"
#include "combat/round_arithmetic.h"
#include "country/country.h"
#include "institutions/leader.h"
#include "institutions/tech_statistics.h"
#include "institutions/technology_status.h"
#include "map/province.h"
#include "map/province_template.h"
#include "map/weather.h"
#include "maths/fixed_point.h"
#include "maths/mersenne_twister.h"
#include "orders/order.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "units/battle_modifier.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/traits.h"
#include "units/unit.h"

#include <algorithm>

using namespace combat_arithmetic;

namespace
{
// Each hour this code first loads every wing on the side with battle modifiers and then lets each
// wing with air attack fire at one enemy wing. PrepareRound works out side-wide figures once, then
// unit figures, and adds the resulting modifiers wing by wing. Fight then asks PickTarget for an
// enemy, which keeps an earlier target or chooses from the list GatherCandidates leaves in
// m_Candidates and m_CandidateCount, and Shoot turns air attack into rolls. Damage is booked as
// pending losses, and WouldBeDestroyed is asked before a wing is listed or shot at again. Figures
// are raw fixed-point numbers held in 64 bits, with RAW_ONE standing for 1.
constexpr std::int64_t LEAST_PRIORITY_WEIGHT = 250;

// A dice size in whole numbers from its define; a define below 1.000 rolls
// a dice of size 1 (reported once at start-up).
std::int64_t DiceSize(EMilitaryDefine define)
{
    return std::max<std::int64_t>(Military(define) / RAW_ONE, 1);
}

// True when the battle is in the unit's home province or next to it. A missing home or battle
// province gives false, and a battle province without a template can only match by being the home
// province itself.
bool IsNearBase(const CUnit& unit, const CProvince* battleProvince)
{
    const CProvince* home = COrder::GetHomeProvince(unit);
    if (home == nullptr || battleProvince == nullptr)
        return false;
    return home == battleProvince ||
           (battleProvince->GetTemplate() != nullptr && battleProvince->GetTemplate()->IsAdjacentTo(home->GetProvinceID()));
}
} // namespace

// Figures shared by the side are computed before the loops, those of a unit before its wings, and
// a modifier that comes to nothing is skipped so that its flag is not set either. Modifiers here
// are additive entries, each with an attack and a defence part.
void CAirCombatant::PrepareRound(CCombatant& enemy)
{
    CCombatant::PrepareRound(enemy);
    const CProvince* province = GetBattle().GetLocation();
    const std::int64_t wings = GetUnits().GetTotalNumOfSubUnits();
    // Both defines are expected to be negative, so max picks the milder one and the second define
    // acts as a floor. With -0.050 a wing and a floor of -0.150, three wings give -0.100 and five
    // give -0.150 instead of -0.200. A lone wing gets 0.
    const std::int64_t stacking = std::max(Military(EMilitaryDefine::AIR_STACKING_PENALTY) * (wings - 1),
                                           Military(EMilitaryDefine::AIR_STACKING_PENALTY_MAX));
    // The radar level is looked up for the side's first country only; the bonus made from it
    // further down uses each unit's own country.
    const std::int64_t radar = GetCountries().empty() ? 0 : RadarLevel(province, GetCountries().front());
    const bool night = province != nullptr && province->IsNightNow();
    const std::int64_t weather = province != nullptr ? province->GetWeather().GetAirPenalty().GetRaw() : 0;
    for (CUnit* unit : GetUnits())
    {
        const CCountry* country = unit->GetOwner().GetCountry();
        const std::int64_t difficulty = country != nullptr ? country->GetDifficultyCombatBonus().GetRaw() : 0;
        const bool nearBase = IsNearBase(*unit, province);
        const int order = unit->GetOrder().GetType();
        const std::int64_t efficiency = COrder::GetMissionEfficiency(unit->GetOrder()).GetRaw();
        const std::int64_t supply = unit->GetSupplyRatio().GetRaw();
        const std::int64_t radio = Tech(country, TECH_COMBAT_EFFICIENCY);
        const std::int64_t dissent = country != nullptr ? country->GetDissent().GetRaw() : 0;
        const CLeader& leader = unit->GetLeader();
        const bool led = unit->HasLeaderOfSufficientRank() && leader.GetSkill() >= 1;
        for (const std::unique_ptr<CSubUnit>& wing : unit->GetSubUnits())
        {
            // Every modifier goes through here so that the wing's entry and the side's flag for
            // that type are set together. The 64-bit sums are narrowed by saturation, not by
            // wrapping.
            const auto add = [this, &wing](int type, std::int64_t attack, std::int64_t defence) {
                wing->AddBattleModifier(type, SaturatedRaw(attack), SaturatedRaw(defence));
                SetModifierFlag(type, true);
            };
            if (difficulty != 0)
                add(BM_DIFFICULTY, difficulty, difficulty);
            if (const std::int64_t e = std::int64_t{wing->GetExperience().GetRaw()} * PERCENT_OF / RAW_ONE; e != 0)
            {
                // Leader traits scale the experience bonus rather than add to it: a bonus of 200
                // raw with a trait chain of 500 gives 200 * 1500 / 1000 = 300.
                const std::int64_t v = e * (RAW_ONE + Chain(*unit, TRAIT_EXPERIENCE_BONUS)) / RAW_ONE;
                add(BM_EXPERIENCE, v, v);
            }
            if (nearBase)
            {
                const std::int64_t v = Military(EMilitaryDefine::BASE_PROXIMITY_BONUS);
                add(BM_BASE_PROXIMITY, v, v);
            }
            // Only wings that are not bombers gain from these two orders. Both share one modifier
            // type and raise attack alone.
            if (!wing->GetType().IsBomber())
            {
                if (order == TOKEN_air_intercept)
                    add(BM_INTERCEPT, Military(EMilitaryDefine::INTERCEPT_ATTACK_BONUS), 0);
                else if (order == TOKEN_air_superiority)
                    add(BM_INTERCEPT, Military(EMilitaryDefine::AIR_SUP_DEFEND_BONUS), 0);
            }
            if (efficiency != 0 && order != TOKEN_move_order)
                add(BM_MISSION_EFFICIENCY, efficiency, efficiency);
            // A ratio of exactly one means full supply and adds no entry.
            if (supply != RAW_ONE)
            {
                const std::int64_t v = SupplyLackPenalty(*unit, supply);
                add(BM_LACK_OF_SUPPLIES, -v, -v);
            }
            if (radio != 0)
                add(BM_RADIO, radio, radio);
            if (dissent != 0)
            {
                const std::int64_t v = DissentPenalty(dissent);
                add(BM_DISSENT, -v, -v);
            }
            if (stacking < 0)
                add(BM_DIVISION_PENALTY, stacking, stacking);
            if (radar > 0)
            {
                const std::int64_t v = RadarBonus(country, radar);
                add(BM_RADAR_STATION, v, v);
            }
            if (weather != 0)
                add(BM_WEATHER, -weather, 0);
            if (night)
            {
                // Air detection works against the night penalty but cannot turn it into a bonus. A
                // penalty of -500 with 200 from detection leaves -300, while 600 from detection
                // gives +100 and no entry is added.
                const std::int64_t v = NightModifier(*wing, IsAttacker(), *unit) + Stat(*wing, STAT_AIR_DETECTION) * PERCENT_OF / RAW_ONE;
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

// Runs the side's shooting in unit and wing order. Air attack is the only test on the shooter
// here, so pending losses a wing has already taken do not keep it from firing.
void CAirCombatant::Fight(CCombatant& enemy)
{
    CountLeaderHours();
    AddDoctrineExperience(CDefines::GetInstance().GetAirCombat(),
                          CDefines::GetInstance().Get(EMilitaryDefine::AIR_DOCTRINE_INCREASE));
    for (CUnit* unit : GetUnits())
        for (const std::unique_ptr<CSubUnit>& wing : unit->GetSubUnits())
        {
            if (Stat(*wing, STAT_AIR_ATTACK) <= 0)
                continue;
            if (CSubUnit* target = PickTarget(*wing, enemy))
                Shoot(*wing, *target);
        }
}

// Returns the wing to shoot at, or null when no enemy wing is left. A stored target that still
// resolves is kept without a new draw; one whose lookup gives null falls through to a fresh
// choice.
CSubUnit* CAirCombatant::PickTarget(CSubUnit& wing, CCombatant& enemy)
{
    if (wing.HasTarget())
        if (CSubUnit* current = wing.GetCombatTarget())
            return current;
    GatherCandidates(enemy);
    if (m_CandidateCount == 0)
    {
        // An empty id clears the stale target, so the wing searches again next time.
        wing.SetCombatTarget(CID());
        return nullptr;
    }
    const CUnit* unit = wing.GetUnit();
    const CCountry* owner = unit != nullptr ? unit->GetOwner().GetCountry() : nullptr;
    const std::int64_t choice = (unit != nullptr ? std::int64_t{unit->GetLeader().GetSkill()} * PERCENT_OF : 0) +
                                Tech(owner, TECH_FIGHTER_TARGETING) + Tech(owner, TECH_BOMBER_TARGETING);
    // The first draw decides between a random candidate and the best one, and only the random
    // branch draws again. A choice of 250 raw becomes 25, so draws of 0 to 25 take the best
    // candidate and higher ones a random one. The list is not empty here, so BestCandidate cannot
    // return null.
    CSubUnit* chosen = Draw(100) > choice * 100 / RAW_ONE
                           ? m_Candidates[static_cast<std::size_t>(Draw(m_CandidateCount))]
                           : BestCandidate(wing);
    wing.SetCombatTarget(chosen->GetId());
    return chosen;
}

// Rebuilds the shared list from scratch. Only the first m_CandidateCount entries are valid, and
// they are borrowed pointers into the enemy's units. Wings beyond MAX_CANDIDATES are left out, in
// the enemy's own order.
void CAirCombatant::GatherCandidates(CCombatant& enemy)
{
    m_CandidateCount = 0;
    for (const CUnit* unit : enemy.GetUnits())
        for (const std::unique_ptr<CSubUnit>& wing : unit->GetSubUnits())
        {
            if (m_CandidateCount >= MAX_CANDIDATES)
                return;
            if (!wing->WouldBeDestroyed())
                m_Candidates[static_cast<std::size_t>(m_CandidateCount++)] = wing.get();
        }
}

// Ranks candidates by damage taken, type priority and targeting technology. It reads the list as
// GatherCandidates left it, so that must run first.
CSubUnit* CAirCombatant::BestCandidate(const CSubUnit& wing) const
{
    const CUnit* unit = wing.GetUnit();
    const CCountry* owner = unit != nullptr ? unit->GetOwner().GetCountry() : nullptr;
    const std::int64_t bomberBonus = Tech(owner, TECH_BOMBER_TARGETING);
    const std::int64_t fighterBonus = Tech(owner, TECH_FIGHTER_TARGETING);
    CSubUnit* best = nullptr;
    std::int64_t bestValue = 0;
    for (int i = 0; i < m_CandidateCount; ++i)
    {
        CSubUnit* candidate = m_Candidates[static_cast<std::size_t>(i)];
        const std::int64_t damage =
            std::int64_t{candidate->GetMaxStrength(false, false).GetRaw()} - candidate->GetStrength().GetRaw();
        const std::int64_t bonus = candidate->GetType().IsBomber() ? bomberBonus : fighterBonus;
        // The constant weight lets undamaged wings compete on priority. A damage term of 100,
        // priority 2 and a bonus of 200 give 350 * 2 * 1200 / 1000 = 840, ahead of an undamaged
        // wing of priority 3 without a bonus at 250 * 3 = 750.
        const std::int64_t value = (damage * PERCENT_OF / RAW_ONE + LEAST_PRIORITY_WEIGHT) *
                                   candidate->GetType().GetPriority() * (RAW_ONE + bonus) / RAW_ONE;
        // The null test accepts the first candidate whatever its value; after that a tie keeps the
        // earlier one.
        if (best == nullptr || value > bestValue)
        {
            best = candidate;
            bestValue = value;
        }
    }
    return best;
}

void CAirCombatant::Shoot(CSubUnit& wing, CSubUnit& target)
{
    // The fraction of the shot count becomes a chance of one more shot. An attack of 2.350 gives
    // two shots, and the rest, 350 / 10 = 35, gives a third on a draw below 35. A negative product
    // counts as no shots.
    std::int64_t count = std::max<std::int64_t>(0, Stat(wing, STAT_AIR_ATTACK) * wing.GetFirstBattleMultiplier().GetRaw() / RAW_ONE);
    std::int64_t shots = count / RAW_ONE;
    if (Draw(100) < count % RAW_ONE / 10)
        ++shots;
    const std::int64_t evasion = std::min(Military(EMilitaryDefine::CHANCE_TO_AVOID_HIT_AT_NO_DEF), EVASION_CAP) / RAW_ONE;
    const std::int64_t organisationDice = DiceSize(EMilitaryDefine::AIR_COMBAT_ORG_DICE_SIZE);
    const std::int64_t strengthDice = DiceSize(EMilitaryDefine::AIR_COMBAT_STR_DICE_SIZE);
    const bool cag = target.GetType().IsCag();
    // The target is tested before each shot, so firing stops once its pending losses would destroy
    // it and the remaining shots are lost.
    for (std::int64_t shot = 0; shot < shots && !target.WouldBeDestroyed(); ++shot)
    {
        // The value is dropped, but the draw moves the generator on; removing it would shift the
        // numbers drawn afterwards.
        GetRandom();
        if (Draw(100) < evasion)
            continue;
        // Adding one turns a draw into 1 up to the dice size. Organisation is rolled before
        // strength, and swapping the two would hand each the other's number.
        std::int64_t organisation = (Draw(organisationDice) + 1) * RAW_ONE;
        std::int64_t strength = (Draw(strengthDice) + 1) * RAW_ONE;
        // A critical hit raises strength damage only. The factors apply in turn, each truncating:
        // a roll of 3 is 3000, times 1.500 is 4500, times a damage modifier of 0.800 is 3600.
        if (Draw(100) < Military(EMilitaryDefine::AIR_COMBAT_CRITICAL_HIT_DAMAGE_CHANCE) / RAW_ONE)
            strength = strength * Military(EMilitaryDefine::AIR_COMBAT_CRITICAL_HIT_DAMAGE_MUL) / RAW_ONE;
        strength = strength * Military(EMilitaryDefine::AIR_COMBAT_STR_DAMAGE_MODIFIER) / RAW_ONE;
        organisation = organisation * Military(EMilitaryDefine::AIR_COMBAT_ORG_DAMAGE_MODIFIER) / RAW_ONE;
        if (cag)
        {
            strength = strength * Military(EMilitaryDefine::AIR_COMBAT_CAG_STR_DAMAGE_MOD) / RAW_ONE;
            organisation = organisation * Military(EMilitaryDefine::AIR_COMBAT_CAG_ORG_DAMAGE_MOD) / RAW_ONE;
        }
        target.AddPendingLosses(SaturatedRaw(strength), SaturatedRaw(organisation));
    }
}
