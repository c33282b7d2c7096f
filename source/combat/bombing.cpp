// The bombing kinds and their target sides: the struck units' battle
// modifiers, the bomber wings still flying, and the anti-aircraft fire of the
// province, its ships and its armies.

#include "combat/bombing.h"
#include "combat/round_arithmetic.h"

#include "combat/combat_services.h"
#include "country/country.h"
#include "institutions/leader.h"
#include "institutions/tech_statistics.h"
#include "institutions/technology_status.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/unit_base_province.h"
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
// Scales the missing share of screens into a penalty. With no screens at all, 1000 * 1000 / 3000
// gives 333 thousandths, which is the most a fleet can lose here.
constexpr std::int64_t SCREEN_DIVISOR = 3000;
constexpr std::int64_t FORT_STEP = 100;
// Anti-air of units counts one and a half times: a summed air attack of 2000 enters the shot count
// as 3000.
constexpr std::int64_t UNIT_ANTI_AIR_FACTOR = 1500;

// x thousandths as whole shots: one more when the draw falls below the fraction.
std::int64_t WholeShots(std::int64_t x)
{
    // A negative value would give a negative quotient and remainder, so it is raised to zero and
    // yields no shots.
    x = std::max<std::int64_t>(x, 0);
    std::int64_t shots = x / RAW_ONE;
    // 2370 gives two shots and a 37 in 100 chance of a third. The last digit is cut off, so 2009
    // stays at two. The draw is taken even when the remainder is zero, which keeps the number of
    // draws per call the same.
    if (Draw(100) < x % RAW_ONE / 10)
        ++shots;
    return shots;
}

// Sums the air attack of each sub-unit's type, in thousandths. The sub-unit's own condition does
// not enter, so a worn one counts as much as a fresh one.
std::int64_t FriendlyAirAttack(const CList<CUnit*>& units, const CCountryTag& controller)
{
    std::int64_t sum = 0;
    for (const CUnit* unit : units)
    {
        const CCountry* owner = unit->GetOwner().GetCountry();
        if (owner == nullptr || !owner->IsFriend(controller, true))
            continue;
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
            sum += subUnit->GetType().GetStatistic(STAT_AIR_ATTACK).GetRaw();
    }
    return sum;
}
} // namespace

bool CBombing::Update()
{
    if (CCombat::Update())
        return true;
    // The base has already counted this round in the duration. Running out of time returns true
    // without a call to EndBattle here, so this path reports no loser.
    return GetDuration() > AIR_ROUNDS;
}

void CGroundBombing::CreateCombatants()
{
    SetCombatants(std::make_unique<CBomberCombatant>(*this, true),
                  std::make_unique<CGroundTargetCombatant>(*this, false));
}

int CGroundBombing::GetSaveKey() const
{
    return TOKEN_ground_bombing;
}

void CGroundBombing::SetLocation(CProvince* province)
{
    // The base goes first because ListController reads the province back through GetLocation.
    CBombing::SetLocation(province);
    ListController();
}

void CGroundBombing::OnRelinked()
{
    if (!GetDefender().HasReadCountries())
        ListController();
}

void CGroundBombing::ListController()
{
    // The cast holds because CreateCombatants makes the defender a CGroundTargetCombatant. The
    // sides must therefore exist before a province is set.
    if (GetLocation() != nullptr)
        static_cast<CBombTargetCombatant&>(GetDefender()).AddCountryOfProvince(GetLocation()->GetController());
}

void CLandBombing::CreateCombatants()
{
    SetCombatants(std::make_unique<CBomberCombatant>(*this, true), std::make_unique<CLandTargetCombatant>(*this, false));
}

int CLandBombing::GetSaveKey() const
{
    return TOKEN_land_bombing;
}

void CNavalBombing::CreateCombatants()
{
    SetCombatants(std::make_unique<CBomberCombatant>(*this, true),
                  std::make_unique<CNavalTargetCombatant>(*this, false));
}

int CNavalBombing::GetSaveKey() const
{
    return TOKEN_naval_bombing;
}

void CNavalBombing::Finish()
{
    // The record is made before the base calls ReleaseAll on both sides. A battle resolved at once
    // leaves none.
    if (!IsResolvedAtOnce())
        GetCombatServices().RecordNavalEnd(*this);
    CBombing::Finish();
}

// Each Fight of a target side calls this before it fires. The table holds plain pointers, good for
// this round alone, since CCombat::Update removes destroyed sub-units after both sides have
// fought.
void CBombTargetCombatant::GatherBombers(CCombatant& bombers)
{
    m_CandidateCount = 0;
    for (const CUnit* unit : bombers.GetUnits())
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        {
            // Wings past the table's size cannot be hit this round; the table is filled in the
            // order of the units.
            if (m_CandidateCount >= MAX_CANDIDATES)
                return;
            if (!subUnit->WouldBeDestroyed())
                m_Candidates[static_cast<std::size_t>(m_CandidateCount++)] = subUnit.get();
        }
}

void CBombTargetCombatant::Hit(EFire fire)
{
    // Without this check the draw below would be asked for a number out of zero candidates.
    if (m_CandidateCount == 0)
        return;
    CSubUnit& wing = *m_Candidates[static_cast<std::size_t>(Draw(m_CandidateCount))];
    // The number is thrown away, but the call moves the generator on. Taking it out would shift
    // the draws that follow.
    GetRandom();
    // The define is in thousandths of a percent and is capped before the division: 60000, if under
    // the cap, lets 60 shots in 100 miss. The chance is the same for every wing.
    if (Draw(100) < std::min(Military(EMilitaryDefine::CHANCE_TO_AVOID_HIT_AT_NO_DEF), EVASION_CAP) / RAW_ONE)
        return;
    std::int64_t organisation = 0;
    std::int64_t strength = 0;
    std::int64_t heavy = 1;
    switch (fire)
    {
    case FIRE_PROVINCE:
        // Draw(n) yields 0 to n - 1, so province fire costs 3 to 10 organisation and 1 or 2
        // strength. Organisation is drawn before strength in each case, and swapping them would
        // change the results of a given random sequence.
        organisation = (Draw(8) + 3) * RAW_ONE;
        strength = (Draw(2) + 1) * RAW_ONE;
        heavy = 5;
        break;
    case FIRE_SHIPS:
        organisation = (Draw(7) + 3) * RAW_ONE;
        strength = (Draw(3) + 1) * RAW_ONE;
        heavy = 10;
        break;
    case FIRE_LAND:
        organisation = (Draw(9) + 4) * RAW_ONE;
        strength = (Draw(4) + 2) * RAW_ONE;
        heavy = 10;
        break;
    }
    // A heavy hit multiplies strength alone and leaves organisation as rolled. Land fire of 2 to 5
    // becomes 20 to 50, province fire of 1 or 2 becomes 5 or 10.
    if (Draw(100) < HEAVY_HIT_CHANCE)
        strength *= heavy;
    // The loss is only noted as pending. The table is not refilled between shots, so a wing
    // wrecked by an earlier shot can still be drawn.
    wing.AddPendingLosses(SaturatedRaw(strength), SaturatedRaw(organisation));
}

void CBombTargetCombatant::ProvinceAntiAirFire()
{
    const CProvince* province = GetBattle().GetLocation();
    if (m_CandidateCount == 0 || province == nullptr)
        return;
    const CCountryTag controller = province->GetController();
    std::int64_t unitAntiAir = FriendlyAirAttack(province->GetUnits(), controller);
    const CProvinceBuilding* port = province->GetNavalBaseBuilding();
    // Units in the naval base join in only when the province has a valid owner and the port stands
    // at one whole level or more.
    if (province->GetOwner().IsValid() && port != nullptr && port->GetCurrentSize().GetRaw() >= RAW_ONE)
        unitAntiAir += FriendlyAirAttack(province->GetNavalBase().GetUnits(), controller);
    const CProvinceBuilding* antiAir = province->GetAntiAirBuilding();
    const std::int64_t level = antiAir != nullptr ? antiAir->GetCurrentSize().GetRaw() : 0;
    // With level 2000, technology 500 and scale 1000 this is 2000 * 1500 / 1000 = 3000. Another
    // 2000 of unit anti-air adds 3000, for six shots in all. Multiplying before dividing keeps the
    // thousandths.
    const std::int64_t staticAntiAir = level * (RAW_ONE + Tech(controller.GetCountry(), TECH_PROVINCIAL_AA_EFFICIENCY)) / RAW_ONE *
                                       Military(EMilitaryDefine::STATIC_AA_SCALE) / RAW_ONE;
    const std::int64_t shots = WholeShots(staticAntiAir + unitAntiAir * UNIT_ANTI_AIR_FACTOR / RAW_ONE);
    for (std::int64_t shot = 0; shot < shots; ++shot)
        Hit(FIRE_PROVINCE);
}

void CBombTargetCombatant::PrepareRound(CCombatant& enemy)
{
    CCombatant::PrepareRound(enemy);
    const CProvince* province = GetBattle().GetLocation();
    const std::int64_t stacking = std::int64_t{GetUnits().GetTotalNumOfSubUnits()} * PERCENT_OF;
    const std::int64_t fort = province != nullptr ? std::int64_t{province->GetFortLevel()} * FORT_STEP : 0;
    const bool night = province != nullptr && province->IsNightNow();
    for (CUnit* unit : GetUnits())
    {
        const CCountry* country = CommandingTag(*unit).GetCountry();
        std::int64_t screening = 0;
        if (unit->IsNaval())
        {
            // Screens are weighed within each fleet, not across the side. Submarines and
            // transports count as neither kind.
            std::int64_t capital = 0;
            std::int64_t screens = 0;
            for (const std::unique_ptr<CSubUnit>& ship : unit->GetSubUnits())
            {
                const CSubUnitDefinition& type = ship->GetType();
                if (type.IsCapital())
                    ++capital;
                else if (!type.IsSub() && !type.IsTransport())
                    ++screens;
            }
            // Four capitals with one screen lack 750 thousandths of their cover, and 750 * 1000 /
            // 3000 gives a penalty of 250. Once screens match capitals there is none, and the
            // check on capital also guards the division.
            if (capital > 0 && screens < capital)
                screening = (RAW_ONE - screens * RAW_ONE / capital) * RAW_ONE / SCREEN_DIVISOR;
        }
        const std::int64_t difficulty = country != nullptr ? country->GetDifficultyCombatBonus().GetRaw() : 0;
        const std::int64_t efficiency = COrder::GetMissionEfficiency(unit->GetOrder()).GetRaw();
        const std::int64_t supply = unit->GetSupplyRatio().GetRaw();
        const std::int64_t radio = Tech(country, TECH_COMBAT_EFFICIENCY);
        const std::int64_t dissent = country != nullptr ? country->GetDissent().GetRaw() : 0;
        // The cooperation technology offsets crowding. A result of zero or less is ignored below,
        // so spare cooperation gives no bonus.
        const std::int64_t crowding = stacking - Tech(country, TECH_UNIT_COOPERATION);
        const CLeader& leader = unit->GetLeader();
        const bool led = unit->HasLeaderOfSufficientRank() && leader.GetSkill() >= 1;
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        {
            // Sets the sub-unit's modifier and the side's flag together, so one affected sub-unit
            // is enough to flag the modifier for the whole side.
            const auto add = [this, &subUnit](int type, std::int64_t attack, std::int64_t defence) {
                subUnit->AddBattleModifier(type, SaturatedRaw(attack), SaturatedRaw(defence));
                SetModifierFlag(type, true);
            };
            if (difficulty != 0)
                add(BM_DIFFICULTY, difficulty, difficulty);
            if (screening > 0 && subUnit->GetType().IsCapital())
                add(BM_POOR_SCREEN_PENALTY, 0, -screening);
            if (fort != 0)
                add(BM_FORT_MODIFIER, 0, fort);
            // Experience too small to survive the division adds nothing. Otherwise the leader
            // traits scale it: 40 with a trait bonus of 500 becomes 60.
            if (const std::int64_t t = std::int64_t{subUnit->GetExperience().GetRaw()} * PERCENT_OF / RAW_ONE; t != 0)
            {
                const std::int64_t v = t * (RAW_ONE + Chain(*unit, TRAIT_EXPERIENCE_BONUS)) / RAW_ONE;
                add(BM_EXPERIENCE, v, v);
            }
            if (efficiency != 0)
                add(BM_MISSION_EFFICIENCY, efficiency, efficiency);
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
            if (crowding > 0)
                add(BM_DIVISION_PENALTY, -crowding, -crowding);
            if (night)
            {
                const std::int64_t v = NightModifier(*subUnit, IsAttacker(), *unit);
                // Night can only lower the attack here; a zero or positive result is dropped and
                // defence is untouched.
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

void CGroundTargetCombatant::Fight(CCombatant& enemy)
{
    // Stands before the gathering, so it runs even when no bomber is left to shoot at.
    CountLeaderHours();
    GatherBombers(enemy);
    ProvinceAntiAirFire();
}

void CNavalTargetCombatant::Fight(CCombatant& enemy)
{
    GatherBombers(enemy);
    // Leaving here also skips the draws that WholeShots would take for each ship.
    if (GetCandidateCount() == 0)
        return;
    ProvinceAntiAirFire();
    for (const CUnit* fleet : GetUnits())
        for (const std::unique_ptr<CSubUnit>& ship : fleet->GetSubUnits())
        {
            // Each ship is rounded on its own: 1500 with a multiplier of 800 gives 1200, one shot
            // and a 20 in 100 chance of a second.
            const std::int64_t shots =
                WholeShots(std::int64_t{ship->GetType().GetStatistic(STAT_AIR_ATTACK).GetRaw()} *
                           ship->GetFirstBattleMultiplier().GetRaw() / RAW_ONE);
            for (std::int64_t shot = 0; shot < shots; ++shot)
                Hit(FIRE_SHIPS);
        }
}

void CLandTargetCombatant::Fight(CCombatant& enemy)
{
    GatherBombers(enemy);
    if (GetCandidateCount() == 0)
        return;
    ProvinceAntiAirFire();
    for (const CUnit* unit : GetUnits())
    {
        // Both multipliers are in thousandths, so one division brings their product back to scale.
        // 1200 and 500 give 600, and an air attack of 4000 then makes 2400: two shots and a 40 in
        // 100 chance of a third, rounded once for the whole unit.
        const std::int64_t multiplier =
            std::int64_t{unit->GetAttackMultiplier().GetRaw()} * unit->GetAmphibiousAttackMultiplier().GetRaw() / RAW_ONE;
        const std::int64_t shots =
            WholeShots(std::int64_t{unit->GetStatistics().GetStatistic(STAT_AIR_ATTACK).GetRaw()} * multiplier / RAW_ONE);
        for (std::int64_t shot = 0; shot < shots; ++shot)
            Hit(FIRE_LAND);
    }
}
