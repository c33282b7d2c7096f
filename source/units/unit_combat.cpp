// A unit meets the enemy: whom it may fight where, the losses a combat round
// leaves (manpower back, officers lost, shattering, the armies aboard
// transports), destroyed sub-units leaving, and experience from fighting.

#include "units/unit.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "institutions/leader.h"
#include "institutions/technology_status.h"
#include "map/province.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "maths/fixed_point.h"
#include "maths/mersenne_twister.h"
#include "orders/order.h"
#include "rules/defines.h"
#include "rules/modifier.h"
#include "rules/modifier_key.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/traits.h"
#include "units/unit_kinds.h"
#include "units/unit_list.h"
#include "units/unit_owners.h"

#include <algorithm>

namespace
{
constexpr std::int64_t LEAST_STRENGTH = 100;
constexpr std::int64_t MAX_EXPERIENCE = 100000;
constexpr std::int64_t OFFICER_DIVISOR = 100000;
constexpr std::int64_t TRICKLE_DIVISOR = 100000;
// The experience scale, in 15 fraction bits (about 0.010).
constexpr std::int64_t EXPERIENCE_SCALE = 328;
constexpr std::int64_t BATTLE_SIZE_DIVISOR = 4;
constexpr std::int64_t BATTLE_SIZE_CAP = 12;
constexpr std::int64_t ROLL_DIVISOR = 3;
constexpr int ROLL_SIDES = 6;

// The 15-bit form of a thousandths value, and back (rounded down).
std::int64_t ToWide(std::int64_t raw)
{
    // The product comes before the division so that the fraction survives: a raw 500 (0.500)
    // becomes half of ONE. Division cuts off towards zero.
    return raw * CFixedPoint64::ONE / RAW_ONE;
}

std::int64_t FromWide(std::int64_t wide)
{
    const std::int64_t scaled = wide * RAW_ONE;
    // Plain division would round a negative value towards zero, so that side is rounded away from
    // zero by hand. With 15 fraction bits, a wide -1 becomes raw -1, not 0.
    return scaled >= 0 ? scaled / CFixedPoint64::ONE : -((-scaled + CFixedPoint64::ONE - 1) / CFixedPoint64::ONE);
}

std::int64_t WideTimes(std::int64_t wide, std::int64_t factorWide)
{
    return (wide * factorWide) >> CFixedPoint64::FRACTION_BITS;
}

// An army aboard a fleet or an air unit that is not landing.
bool IsIdleAboard(const CUnit& unit)
{
    return unit.IsCarried() && unit.GetPath().empty();
}

// The air units' pairing without a strike: an air unit at its base fights
// only on a ready interception.
bool AirUnitsMeet(const CUnit& self, const CUnit& other)
{
    const COrder& order = self.GetOrder();
    // An air unit at its base needs a ready interception to take part. One in the air meets
    // another in the air whatever their orders, but to meet one at its base its own order must be
    // an interception and the other's order must be ready.
    if (self.IsAtBase() && !(order.IsInterception() && order.IsReady()))
        return false;
    return !other.IsAtBase() || (order.IsInterception() && other.GetOrder().IsReady());
}
} // namespace

bool CUnit::IsInCombat() const
{
    return GetUnitOwners().IsInCombat(*this);
}

bool CUnit::IsInCombatIn(const CProvince& province) const
{
    return GetUnitOwners().IsInCombatAt(*this, province);
}

// Without a strike the two units must be of the same kind. With a strike at least one must be an
// air unit, and air against air then means hitting aircraft at their base. The place and war rules
// after the kind checks hold for both cases.
bool CUnit::CanEngage(const CUnit& other, bool strike, const CProvince& province) const
{
    // Worked out first because access depends on it: another unit outside access can be fought if
    // it is hostile, and being a rebel is not enough there.
    const bool hostile = IsHostileTo(other);
    if (IsOutsideAccess() || (other.IsOutsideAccess() && !hostile))
        return false;
    if (&other == this || other.GetOwner() == GetOwner() || IsRetreating() || other.IsRetreating())
        return false;
    const bool army = AsArmy() != nullptr;
    const bool fleet = AsNavy() != nullptr;
    const bool air = AsAir() != nullptr;
    if (!strike)
    {
        if (army != (other.AsArmy() != nullptr) || fleet != (other.AsNavy() != nullptr) ||
            air != (other.AsAir() != nullptr))
            return false;
        if (air && !AirUnitsMeet(*this, other))
            return false;
    }
    else if (air && other.AsAir() != nullptr)
    {
        // The order is tested against the province where the attacker itself is, not against the
        // province passed in.
        const COrder& order = GetOrder();
        if (!other.IsAtBase() || !order.AttacksBasedAircraft() || GetLocation() == nullptr ||
            !order.ActsOnProvince(*GetLocation()))
            return false;
    }
    else if (!air && other.AsAir() == nullptr)
        return false;
    // An army can fight with a sea province as the place if its opponent stands on land.
    if (army && !IsLandProvince(&province) && !IsLandProvince(other.GetLocation()))
        return false;
    // Against ships in port the other side must hold a port strike order, otherwise a fleet does
    // not fight in a land province.
    if (fleet && IsLandProvince(&province) && !other.GetOrder().StrikesShipsInPort())
        return false;
    if (IsIdleAboard(*this) || IsIdleAboard(other))
        return false;
    // Rebels on either side need no war between the owners.
    return GetOwner().IsRebel() || other.GetOwner().IsRebel() || hostile;
}

// Applies the round's pending losses and returns the summed casualties. For an army those
// casualties then drive returned manpower, lost officers and shattering; what transports suffered
// is handed to the armies aboard.
CFixedPoint CUnit::ApplyLosses(const CCombatant* combatant)
{
    std::int64_t casualties = 0;
    std::int64_t transportStrength = 0;
    std::int64_t transportOrganisation = 0;
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
    {
        if (subUnit->GetType().IsTransport())
        {
            // The transports' losses are read while still pending, before ApplyPendingLosses deals
            // with them below.
            transportStrength += subUnit->GetRawPendingStrengthLoss().GetRaw();
            transportOrganisation += subUnit->GetRawPendingOrganisationLoss().GetRaw();
        }
        casualties += subUnit->ApplyPendingLosses().GetRaw();
    }
    const CFixedPoint total = SaturatedRaw(casualties);
    if (AsArmy() != nullptr)
    {
        TrickleBackManpower(total);
        const std::int64_t count = GetSubUnitCount();
        CCountry* country = GetNameOwner();
        if (total.GetRaw() > 0 && count >= 1 && country != nullptr)
        {
            // Officers lost are casualties times the officer statistic, divided by 100.000 for
            // each sub-unit, times the define. Casualties of 2.000, a statistic of 100.000, four
            // sub-units and a define of 1.000 give 200000, then 500, so 0.500 officers.
            std::int64_t lost = std::int64_t{total.GetRaw()} * m_Statistics->GetStatistic(STAT_OFFICERS).GetRaw() / RAW_ONE;
            lost = lost * RAW_ONE / (count * OFFICER_DIVISOR);
            lost = lost * MilitaryDefine(EMilitaryDefine::OFFICER_COMBAT_LOSS).GetRaw() / RAW_ONE;
            country->SetOfficers(SaturatedRaw(std::max<std::int64_t>(0, country->GetOfficers().GetRaw() - lost)));
        }
        // This runs after the losses are applied, so the share is the strength left. A round
        // without casualties does not shatter an army that was already weak.
        if (total.GetRaw() > 0 && GetStrengthShare() < GetRequiredOrganisationRatio())
            GetUnitOwners().RelocateUnit(*this);
    }
    if (transportStrength > 0 || transportOrganisation > 0)
        PassOnTransportLosses(SaturatedRaw(transportStrength), SaturatedRaw(transportOrganisation), combatant);
    return total;
}

// The armies aboard share what their transports suffered; their losses cost
// nothing further.
void CUnit::PassOnTransportLosses(CFixedPoint strength, CFixedPoint organisation, const CCombatant* combatant)
{
    // The cast gives both branches the common carrier type. An army has no carrier part and leaves
    // here.
    const CCarrierUnit* carrier = AsAir() != nullptr ? static_cast<const CCarrierUnit*>(AsAir()) : AsNavy();
    if (carrier == nullptr)
        return;
    std::int64_t count = 0;
    for (const CArmy* army : carrier->GetCarriedUnits())
        count += army->GetSubUnitCount();
    if (count == 0)
        return;
    // Each sub-unit aboard takes an equal part, with organisation halved. Losses of 8.000 strength
    // and 8.000 organisation over four sub-units make 2.000 and 1.000 each. The zero check above
    // protects both divisions.
    const CFixedPoint organisationShare = SaturatedRaw(std::int64_t{organisation.GetRaw()} / (2 * count));
    const CFixedPoint strengthShare = SaturatedRaw(std::int64_t{strength.GetRaw()} / count);
    for (CArmy* army : carrier->GetCarriedUnits())
        for (const std::unique_ptr<CSubUnit>& subUnit : army->GetSubUnits())
        {
            // The loss is added, recorded against the combatant and then applied, in that order.
            // The casualties returned are dropped, so the army aboard gets no manpower back, loses
            // no officers and is not shattered here.
            subUnit->AddPendingLosses(strengthShare, organisationShare);
            if (combatant != nullptr)
                GetUnitOwners().RecordCarriedLoss(*subUnit, *combatant);
            subUnit->ApplyPendingLosses();
        }
}

// Turns casualties into men by the unit's manpower cost per point of full strength and gives a
// percentage back. Casualties of 3.000, cost 10.000 and full strength 30.000 make 1.000 men; a
// rate of 25.000 returns 0.250.
CFixedPoint CUnit::TrickleBackManpower(CFixedPoint casualties)
{
    CCountry* country = GetNameOwner();
    if (country == nullptr)
        return CFixedPoint();
    std::int64_t men = std::int64_t{casualties.GetRaw()} * m_Statistics->GetStatistic(STAT_BUILD_COST_MANPOWER).GetRaw() / RAW_ONE;
    const std::int64_t maxStrength = m_Statistics->GetStatistic(STAT_MAX_STRENGTH).GetRaw();
    // With no maximum strength the division is skipped and the undivided product is used.
    if (maxStrength > 0)
        men = men * RAW_ONE / maxStrength;
    // Technology and modifier are added before the floor at zero, so a negative modifier can
    // cancel the return but not take manpower away.
    const std::int64_t rate =
        std::max<std::int64_t>(0, std::int64_t{country->GetTechnologyStatus().GetValue(TECH_CASUALTY_TRICKLEBACK).GetRaw()} +
                                      country->GetCumulativeModifier().GetValue(MODIFIER_CASUALTY_TRICKLEBACK).GetRaw());
    const std::int64_t returned = men * rate / RAW_ONE * RAW_ONE / TRICKLE_DIVISOR;
    country->SetManpower(SaturatedRaw(std::max<std::int64_t>(0, country->GetManpower().GetRaw() + returned)));
    return SaturatedRaw(returned);
}

void CUnit::RemoveDestroyedSubUnits(bool navalOnly)
{
    if (navalOnly && !IsNaval())
        return;
    // Gathered first, because RemoveSubUnit takes entries out of m_SubUnits and would disturb a
    // loop over it.
    std::vector<CSubUnit*> destroyed;
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
        if (subUnit->GetStrength().GetRaw() < LEAST_STRENGTH)
            destroyed.push_back(subUnit.get());
    if (destroyed.empty())
        return;
    // Asked once, before any ship leaves, so that each lost ship gets the same answer.
    const bool fighting = IsNaval() && IsInCombat();
    for (CSubUnit* subUnit : destroyed)
    {
        std::unique_ptr<CSubUnit> taken = RemoveSubUnit(*subUnit);
        // The loss must be recorded while taken still owns the ship, since the move below empties
        // it.
        if (fighting)
            GetUnitOwners().AddLostShip(*this, *taken);
        // A convoy's stand-in fleet (kept as being read) has no ships of the
        // game: its sunk ones are deleted, never kept among the sunk ships.
        if (!m_BeingRead)
            CCurrentGameState::Get().AddSunkShip(std::move(taken));
    }
    RecalculateStats(true);
}

void CUnit::ForgetCombatTargets()
{
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
        subUnit->SetCombatTarget(CID());
}

// Experience grows with the size and organisation of the enemy sides and a die roll. The same base
// amount feeds the sub-units, the unit's leader and, in shrinking parts, the leaders above.
void CUnit::GainCombatExperience(bool convoy)
{
    std::vector<const CUnitList*> enemies;
    GetUnitOwners().GetEnemySides(*this, enemies);
    std::int64_t size = 0;
    for (const CUnitList* side : enemies)
        size += std::int64_t{side->GetTotalNumOfSubUnits()} * ToWide(side->GetAverageOrganisation().GetRaw());
    const std::int64_t t = WideTimes(size, EXPERIENCE_SCALE);
    // No enemy, or one without organisation, ends it here, before a random number is drawn.
    if (t == 0)
        return;
    // Twenty enemy sub-units at 60.000 organisation give a size of 1200, t of about 12 and y of
    // about 3. A roll of 4 then makes g about 5. The cap of 12 keeps g at 10 or less.
    const std::int64_t y = std::clamp<std::int64_t>(t / BATTLE_SIZE_DIVISOR, 0, BATTLE_SIZE_CAP * CFixedPoint64::ONE);
    std::int64_t g = std::int64_t{GetRandom() % ROLL_SIDES + 1} * CFixedPoint64::ONE + y / ROLL_DIVISOR;
    EMilitaryDefine kind = EMilitaryDefine::EXP_GAIN_AIR;
    if (AsArmy() != nullptr)
        kind = EMilitaryDefine::EXP_GAIN_LAND;
    else if (AsNavy() != nullptr)
        kind = EMilitaryDefine::EXP_GAIN_NAVAL;
    g = WideTimes(g, ToWide(MilitaryDefine(kind).GetRaw()));
    g = WideTimes(g, ToWide(RAW_ONE + GetCommandChainBonus(TRAIT_XP_GAIN).GetRaw()));
    if (convoy)
        g = WideTimes(g, ToWide(MilitaryDefine(EMilitaryDefine::EXP_GAIN_CONVOY_MODIFIER).GetRaw()));
    const std::int64_t e = WideTimes(g, EXPERIENCE_SCALE);

    // The define multiplies here. With g at 5.0, e is 1640 wide, which is raw 50, so a define of
    // 2.000 makes a gain of 0.100.
    const std::int64_t gain = FromWide(e) * MilitaryDefine(EMilitaryDefine::EXP_GAIN_DIV).GetRaw() / RAW_ONE;
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
        if (!subUnit->IsShip() || subUnit->HasTarget())
        {
            const std::int64_t before = std::max<std::int64_t>(0, subUnit->GetRawExperience().GetRaw());
            subUnit->SetExperience(SaturatedRaw(std::min(before + gain, MAX_EXPERIENCE)));
        }

    // Taken from e, not from gain, so EXP_GAIN_DIV does not touch the leaders and the finer wide
    // form is kept.
    std::int64_t leaderGain = WideTimes(e, ToWide(MilitaryDefine(EMilitaryDefine::EXP_GAIN_LEADER).GetRaw()));
    if (m_Leader->IsValid())
        m_Leader->AddExperience(CFixedPoint64::FromRaw(leaderGain));
    const bool army = AsArmy() != nullptr;
    // The climb stops at the first parent that is an army when this unit is not, or the reverse.
    for (const CUnit* parent = GetParent(); parent != nullptr && (parent->AsArmy() != nullptr) == army;
         parent = parent->GetParent())
    {
        // The division carries on from level to level, and happens even where a parent has no
        // leader. Three children and then seven leave a third, then a fifteenth, as the divisor
        // stays within 2 to 5.
        leaderGain /= std::clamp<std::int64_t>(static_cast<std::int64_t>(parent->GetChildren().size()), 2, 5);
        if (parent->GetLeader().IsValid())
            parent->GetLeader().AddExperience(CFixedPoint64::FromRaw(leaderGain));
    }
}
