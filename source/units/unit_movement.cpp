// A unit on its way: the speed with every factor that shapes it, the length
// of a step, the hourly step with arrival, boarding and unloading, setting
// and cancelling a path, and the progress and arrival figures.

#include "units/unit.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "map/province_kind.h"
#include "maths/fixed_point.h"
#include "messagehandler/invasion_tracker.h"
#include "institutions/technology_status.h"
#include "map/adjacency.h"
#include "map/province.h"
#include "map/province_template.h"
#include "map/terrain.h"
#include "map/weather.h"
#include "orders/order.h"
#include "orders/path_find.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "text/localised_text.h"
#include "units/country_values.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/traits.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"
#include "units/unit_services.h"

#include <algorithm>
#include <cmath>

namespace
{
// Moves a unit along m_Path by adding its hourly speed to m_MovementProgress and entering the next
// province once that covers the step's length. PrepareHourIntent may work out speed and length
// ahead; UpdateMovement takes them through GetHourSpeed if the readings still match, passes the
// gates on orders, supplies, combat and crossings, and leaves the entry to CompleteStep. Setting
// or cancelling a path also settles the combats tied to it. Figures are raw thousandths,
// multiplied in 64 bits, divided by RAW_ONE and saturated back, so each division drops a
// remainder.
constexpr std::int64_t COMBAT_SPEED_FLOOR = 10;
constexpr std::int64_t FUEL_SHARE = 900;
constexpr std::int64_t FUEL_FLOOR = 100;
constexpr std::int64_t RETREAT_FACTOR = 1100;
constexpr int FULL_PERCENT = 100;

// The adjacency record of the province's template that names the
// neighbour; null when there is none.
const SAdjacency* FindAdjacency(const CProvince* from, int neighbour)
{
    if (from == nullptr || from->GetTemplate() == nullptr)
        return nullptr;
    // A negative index means the neighbour is not listed. Callers read the resulting null
    // differently: the step length falls back to 1.000, while the crossing test treats the step as
    // blocked.
    const int index = from->GetTemplate()->GetAdjacencyIndex(neighbour);
    return index >= 0 ? &from->GetTemplate()->GetAdjacencies()[static_cast<std::size_t>(index)] : nullptr;
}

// The factors of the speed, each 1.000 when it does not apply; the product
// is the modifier, and the tooltip shows each that differs from 1.000.
struct SSpeedFactors
{
    std::int64_t m_Combat = RAW_ONE;
    std::int64_t m_Fuel = RAW_ONE;
    std::int64_t m_Terrain = RAW_ONE;
    std::int64_t m_Trait = RAW_ONE;
    std::int64_t m_Crossing = RAW_ONE;
    std::int64_t m_Weather = RAW_ONE;
    std::int64_t m_Local = RAW_ONE;
    std::int64_t m_Motorised = RAW_ONE;
    std::int64_t m_Retreat = RAW_ONE;
};

// Indexed in step with the values array in GetSpeedModifierText, so a new factor has to be added
// at the same position in both.
const char* const FACTOR_KEYS[] = {"SPEED_MODIFIER_COMBAT",    "SPEED_MODIFIER_FUEL",       "SPEED_MODIFIER_TERRAIN",
                                   "SPEED_MODIFIER_TRAIT",     "SPEED_MODIFIER_ADJACIENCY", "SPEED_MODIFIER_WEATHER",
                                   "SPEED_MODIFIER_LOCAL_MOD", "SPEED_MODIFIER_MOTORIZED_BONUS",
                                   "SPEED_MODIFIER_RETREATING"};

// A factor as a coloured percentage: green when it speeds the unit up.
std::string ColouredPercent(std::int64_t factor)
{
    const char* colour = factor >= RAW_ONE ? "\xA7G" : "\xA7R";
    // A factor of 1100 becomes 110000 raw, which is 110 percent; the closing code switches the
    // text colour back after the figure.
    return colour + ThousandthsToString(SaturatedRaw(factor * 100).GetRaw(), 1) + "%\xA7W";
}
} // namespace

bool CUnit::IsLanding() const
{
    // True only for an army standing in a province that is not land whose very next step is land;
    // a longer sea route does not count until its last sea province is reached.
    return AsArmy() != nullptr && GetLocation() != nullptr && !IsLandProvince(GetLocation()) && !m_Path.empty() &&
           IsLandProvince(FindProvince(m_Path.front()));
}

CFixedPoint CUnit::GetStepDistance() const
{
    if (m_Path.empty())
        return CFixedPoint();
    // A landing has one fixed length whatever the adjacency says, so this test has to come before
    // the adjacency's own cost.
    if (IsLanding())
        return MilitaryDefine(EMilitaryDefine::AMPHIBIOUS_INVADE_MOVEMENT_COST);
    const SAdjacency* adjacency = FindAdjacency(GetLocation(), m_Path.front());
    return adjacency != nullptr ? CFixedPoint::FromRaw(adjacency->m_Cost) : CFixedPoint(1);
}

// The combat factor: the movement of the first combat the unit attacks in,
// raised by modifiers, technology and leaders; a defender moves at the floor
// (its tooltip starts from 1.000 instead).
CFixedPoint CUnit::GetCombatSpeedFactor(bool forText) const
{
    CFixedPoint effect;
    std::int64_t attack = forText ? RAW_ONE : 0;
    // Without an attacked combat, attack keeps its starting value: 0 for the real speed, which the
    // clamp below lifts to the floor, or 1.000 for the tooltip.
    if (GetUnitOwners().GetAttackingCombatMovement(*this, effect))
        attack = std::int64_t{MilitaryDefine(EMilitaryDefine::COMBAT_MOVEMENT_SPEED).GetRaw()} + effect.GetRaw();
    const CCountry* owner = m_Owner.GetCountry();
    const std::int64_t bonus = RAW_ONE + CountryModifierValue(owner, MODIFIER_COMBAT_MOVEMENT_SPEED).GetRaw() +
                               (owner != nullptr ? owner->GetTechnologyStatus().GetValue(TECH_ATTACK_MOVEMENT_SPEED).GetRaw() : 0) +
                               GetCommandChainBonus(TRAIT_COMBAT_MOVE_SPEED).GetRaw();
    // The bonuses are added together before they multiply. An attack of 200 with bonuses of 250
    // gives 200 * 1250 / 1000 = 250; the clamp keeps the result between 0.010 and 1.000, so
    // bonuses cannot make fighting faster than free marching.
    return SaturatedRaw(std::clamp(attack * bonus / RAW_ONE, COMBAT_SPEED_FLOOR, RAW_ONE));
}

namespace
{
SSpeedFactors ComputeFactors(const CUnit& unit, CFixedPoint combat)
{
    SSpeedFactors factors;
    const CCountry* owner = unit.GetOwner().GetCountry();
    if (unit.IsInCombat() && unit.HasPath())
        factors.m_Combat = combat.GetRaw();
    // Full fuel leaves the speed as it is: the consumption is asked for only
    // when the factor would differ.
    const std::int64_t fuel = std::int64_t{unit.GetFuel().GetRaw()} * FUEL_SHARE / RAW_ONE + FUEL_FLOOR;
    // Half fuel gives 500 * 900 / 1000 + 100 = 550, and an empty tank still leaves 100, a tenth of
    // the speed. Retreating units, units outside access and units that consume nothing are not
    // slowed.
    if (fuel != RAW_ONE && (unit.AsArmy() != nullptr || unit.AsNavy() != nullptr) && !unit.IsRetreating() &&
        !unit.IsOutsideAccess() && unit.GetFuelConsumption().GetRaw() > 0)
        factors.m_Fuel = fuel;
    const CSubUnitDefinition& stats = unit.GetStatistics();
    const CProvince* location = unit.GetLocation();
    if (unit.HasPath())
    {
        // Terrain and crossing are taken from the province being entered, while weather and the
        // local modifier below come from the one the unit stands in.
        const CProvince* next = CUnit::FindProvince(unit.GetPath().front());
        const CTerrain* terrain = next != nullptr && next->GetTemplate() != nullptr ? next->GetTemplate()->GetTerrain() : nullptr;
        if (terrain != nullptr)
        {
            const std::vector<CUnitAdjuster>& adjusters = stats.GetTerrainAdjusters();
            const auto index = static_cast<std::size_t>(terrain->GetIndex());
            // A terrain index beyond the adjuster table leaves the factor at 1.000 instead of
            // reading past its end.
            if (index < adjusters.size())
                factors.m_Terrain = RAW_ONE + adjusters[index].GetMovement().GetRaw();
            factors.m_Trait = RAW_ONE + unit.GetCommandChainBonusForType(TRAIT_TERRAIN_SPEED, terrain->GetKey()).GetRaw();
        }
        const SAdjacency* adjacency = FindAdjacency(location, unit.GetPath().front());
        // Straits and rivers share the river adjuster; other adjacency types leave the factor
        // alone.
        if (adjacency != nullptr && (adjacency->m_Type == ADJACENCY_SEA || adjacency->m_Type == ADJACENCY_RIVER))
            factors.m_Crossing = RAW_ONE + stats.GetRiverAdjuster().GetMovement().GetRaw();
    }
    if (unit.AsArmy() != nullptr && location != nullptr)
    {
        factors.m_Weather = RAW_ONE + location->GetWeather().GetMovementModifier(owner).GetRaw();
        factors.m_Local = RAW_ONE + location->GetModifier().GetValue(MODIFIER_LOCAL_UNIT_SPEED).GetRaw();
        // Without the owner's motorised bonus the sub-units are not walked.
        const int count = unit.GetSubUnitCount();
        const std::int64_t motorised = CountryModifierValue(owner, MODIFIER_AMM_MOVEMENT_SPEED).GetRaw();
        if (count > 0 && motorised != 0)
        {
            const auto mobile = std::count_if(unit.GetSubUnits().begin(), unit.GetSubUnits().end(),
                                              [](const std::unique_ptr<CSubUnit>& s) { return s->GetType().IsMobile(); });
            // The bonus is scaled by the share of mobile sub-units. Two mobile out of three give
            // 666, and a bonus of 100 then adds 66, for a factor of 1066. The test on count above
            // also keeps this division from having a zero divisor.
            const std::int64_t share = static_cast<std::int64_t>(mobile) * RAW_ONE / count;
            if (share > 0)
                factors.m_Motorised = RAW_ONE + share * motorised / RAW_ONE;
        }
    }
    if (unit.IsRetreating())
        factors.m_Retreat = RETREAT_FACTOR;
    return factors;
}
} // namespace

CFixedPoint CUnit::GetSpeedModifier() const
{
    const SSpeedFactors f = ComputeFactors(*this, IsInCombat() && HasPath() ? GetCombatSpeedFactor(false) : CFixedPoint(1));
    // The weather and the local modifier are one factor.
    const std::int64_t weather = f.m_Weather + f.m_Local - RAW_ONE;
    std::int64_t m = f.m_Combat;
    // Each product is cut to whole thousandths before the next one, so changing the order of the
    // factors can change the result. Fuel 550 with the retreat factor would be 605.
    for (const std::int64_t factor : {f.m_Fuel, f.m_Terrain, f.m_Trait, f.m_Crossing, weather, f.m_Motorised, f.m_Retreat})
        m = SaturatedRaw(m * factor / RAW_ONE).GetRaw();
    return SaturatedRaw(m);
}

void CUnit::GetSpeedModifierText(std::string& text) const
{
    const CFixedPoint total = GetSpeedModifier();
    CLocalisedText head("SPEED_MODIFIER");
    head.SetParameter("PERC", ColouredPercent(total.GetRaw()));
    text = head.Format(GetCurrentTextFormat());
    // A total of exactly 1.000 shows the headline alone, even if single factors cancel each other
    // out.
    if (total == CFixedPoint(1))
        return;
    // Computed afresh with the tooltip's combat factor, so for a defender the combat line can
    // differ from what went into the total. Weather and local modifier get a line each here
    // although they act as one factor.
    const SSpeedFactors f = ComputeFactors(*this, IsInCombat() && HasPath() ? GetCombatSpeedFactor(true) : CFixedPoint(1));
    const std::int64_t values[] = {f.m_Combat, f.m_Fuel,  f.m_Terrain,   f.m_Trait,  f.m_Crossing,
                                   f.m_Weather, f.m_Local, f.m_Motorised, f.m_Retreat};
    for (std::size_t i = 0; i < std::size(values); ++i)
    {
        if (values[i] == RAW_ONE)
            continue;
        CLocalisedText line(FACTOR_KEYS[i]);
        line.SetParameter("PERC", ColouredPercent(values[i]));
        text += "\n- " + line.Format(GetCurrentTextFormat());
    }
}

CFixedPoint CUnit::GetSpeed() const
{
    const CArmy* army = AsArmy();
    std::int64_t base = 0;
    // A landing army moves at its fleet's invasion speed plus the base define. This returns before
    // the speed modifier and the land scale, neither of which applies to it.
    if (IsLanding() && army->GetCarryingNavy() != nullptr)
        return SaturatedRaw(std::int64_t{army->GetCarryingNavy()->GetStatistics().GetStatistic(STAT_AMPHIBIOUS_INVASION_SPEED).GetRaw()} +
                   MilitaryDefine(EMilitaryDefine::AMPHIBIOUS_INVADE_SPEED_BASE).GetRaw());
    // Redeployment depends on infrastructure alone: at 0.500 the army gets half the base speed,
    // with no terrain, fuel or weather factor. The land scale below still applies.
    if (army != nullptr && GetOrder().GetType() == TOKEN_strategic_redeployment && GetLocation() != nullptr)
        base = std::int64_t{MilitaryDefine(EMilitaryDefine::STRAT_REDEP_BASE_SPEED).GetRaw()} *
               GetLocation()->GetInfrastructure().GetRaw() / RAW_ONE;
    else
        base = std::int64_t{m_Statistics->GetStatistic(STAT_MAXIMUM_SPEED).GetRaw()} * GetSpeedModifier().GetRaw() / RAW_ONE;
    const EMilitaryDefine scale = army != nullptr ? EMilitaryDefine::LAND_SPEED_MODIFIER
                                  : IsAir()       ? EMilitaryDefine::AIR_SPEED_MODIFIER
                                                  : EMilitaryDefine::NAVAL_SPEED_MODIFIER;
    return SaturatedRaw(base * MilitaryDefine(scale).GetRaw() / RAW_ONE);
}

CFixedPoint CUnit::GetStepProgress() const
{
    if (m_Path.empty())
        return CFixedPoint();
    const CFixedPoint length = GetStepDistance();
    // A step of length 0 has no ratio, so -0.001 marks it and the division below is avoided. An
    // empty path gives 0 instead.
    if (length.GetRaw() == 0)
        return CFixedPoint::FromRaw(-1);
    return SaturatedRaw(std::int64_t{m_MovementProgress.GetRaw()} * RAW_ONE / length.GetRaw());
}

void CUnit::SetStepProgress(CFixedPoint ratio)
{
    // The inverse of GetStepProgress: a ratio of 500 on a step of 4000 stores 2000. The path must
    // be set first, since without one the progress becomes 0.
    m_MovementProgress = m_Path.empty() ? CFixedPoint() : SaturatedRaw(std::int64_t{ratio.GetRaw()} * GetStepDistance().GetRaw() / RAW_ONE);
}

COrvDate CUnit::GetArrivalEstimate() const
{
    const std::int64_t speed = GetSpeed().GetRaw();
    // Only the current step is measured, not the rest of the path.
    const std::int64_t left = std::int64_t{GetStepDistance().GetRaw()} - m_MovementProgress.GetRaw();
    const std::int64_t d = speed == 0 ? -1 : left * RAW_ONE / speed;
    // d is in thousandths of an hour and is rounded up: 2500 left at speed 1000 gives 2500, so 3
    // hours. Progress beyond the length counts as 0 hours.
    const auto hours = static_cast<std::int64_t>(std::ceil(static_cast<double>(std::max<std::int64_t>(d, 0)) / 1000.0));
    COrvDate arrival = GetUnitServices().GetDate();
    // The cap keeps the sum within an int when a tiny speed makes the hours huge.
    arrival.AddHours(static_cast<int>(std::min<std::int64_t>(hours + m_AttackDelay.GetTruncated(), INT32_MAX / 2)));
    // CompleteStep lets no unit in before m_EndDate, so the estimate is never earlier than that.
    return arrival < m_EndDate ? m_EndDate : arrival;
}

bool CUnit::IsMovingIntoHostileTerritory() const
{
    if (m_Path.empty())
        return false;
    // Looks at the final destination only; PathCrossesHostileTerritory below tests the provinces
    // on the way as well.
    const CProvince* destination = FindProvince(m_Path.back());
    const CCountry* owner = m_Owner.GetCountry();
    return destination != nullptr && owner != nullptr && destination->GetController().GetCountry() != nullptr &&
           owner->IsAtWarWith(destination->GetController(), destination);
}

bool CUnit::PathCrossesHostileTerritory() const
{
    const CCountry* owner = m_Owner.GetCountry();
    for (const int id : m_Path)
    {
        const CProvince* province = FindProvince(id);
        if (province == nullptr)
            continue;
        const CCountryTag& controller = province->GetController();
        // Rebel control counts as hostile without any war, and even if the owner has no country.
        if (controller.IsRebel() ||
            (controller != m_Owner && owner != nullptr && owner->IsAtWarWith(controller, province)))
            return true;
    }
    return false;
}

void CUnit::SetUnreachable(int province, const COrvDate& date)
{
    m_UnreachableProvince = province;
    m_UnreachableDate = date;
}

void CUnit::SetOrderDates(const COrvDate& start, const COrvDate& end)
{
    // UpdateMovement does not march before the start date, and CompleteStep holds the unit at the
    // border until the end date.
    m_StartDate = start;
    m_EndDate = end;
}

void CUnit::DropFirstStep()
{
    if (!m_Path.empty())
        m_Path.erase(m_Path.begin());
}

bool CUnit::IsStepBlocked(const CProvince& next) const
{
    const SAdjacency* adjacency = FindAdjacency(GetLocation(), next.GetProvinceID());
    // A neighbour without an adjacency record counts as blocked, so a path that skips a province
    // is cancelled when the unit reaches the gap.
    return adjacency == nullptr || CPathFind::IsCrossingBlocked(*adjacency, this);
}

// Only a strait crossing can be closed, and never to an air unit; the map's
// crossings stay as they are through the game.
bool CUnit::IsCrossingAlwaysOpen(int neighbour) const
{
    const SAdjacency* adjacency = FindAdjacency(GetLocation(), neighbour);
    return adjacency != nullptr && (adjacency->m_Type != ADJACENCY_SEA || adjacency->m_Through == 0 || AsAir() != nullptr);
}

// Returns true when the progress left over already covers the following step, so another call can
// take it within the same hour. With advance false no speed is added and the call only spends
// progress already held.
bool CUnit::UpdateMovement(bool advance)
{
    if (m_SubUnits.empty() || m_Path.empty() || GetLocation() == nullptr)
        return false;
    const bool redeploying = GetOrder().GetType() == TOKEN_strategic_redeployment;
    // The attack delay holds a unit back only before it has begun a step; one already on the way
    // goes on. Strategic redeployment ignores the delay.
    if (m_MovementProgress.GetRaw() == 0 && m_AttackDelay.GetRaw() > 0 && !redeploying)
        return false;
    // A landing with no ready sub-unit is given up, unless another army is heading for the same
    // target, in which case this one waits with its path intact.
    if (IsAmphibiousLanding(false) && !HasReadySubUnit())
    {
        const CProvince* target = FindProvince(m_Path.front());
        if (target == nullptr || !IsOtherArmyHeadingTo(*target))
            CancelMovement(true);
        return false;
    }
    const CUnitServices& services = GetUnitServices();
    if (services.GetDate() < m_StartDate)
        return false;
    // A path may start with the province the unit is already in. That entry is dropped and costs
    // this hour, since there is no step to measure.
    if (m_Path.front() == GetLocation()->GetProvinceID())
    {
        DropFirstStep();
        m_MovementProgress = CFixedPoint();
        return false;
    }
    const CUnitOwners& owners = GetUnitOwners();
    if (IsAir() && owners.IsInBombingRaid(*this) && !IsRetreating())
        return false;
    CProvince* next = FindProvince(m_Path.front());
    if (next == nullptr)
    {
        CancelMovement(true);
        return false;
    }
    const CCountry* owner = m_Owner.GetCountry();
    // An army without supplies cannot start a fight for an enemy province. Normally it just stops;
    // a retreating one has nowhere to go, so its sub-units are recorded as lost and the unit is
    // queued for removal.
    if (AsArmy() != nullptr && owner != nullptr && owner->IsAtWarWith(next->GetController(), next) &&
        !owners.IsInCombatAt(*this, *next) && m_Supplies.GetRaw() == 0)
    {
        if (!IsRetreating())
            CancelMovement(true);
        else
        {
            for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
                owners.RecordLoss(*subUnit, m_Owner.GetIndex(), next->GetController().GetIndex());
            services.QueueForRemoval(*this);
        }
        return false;
    }
    CFixedPoint stepLength;
    bool openCrossing = false;
    // This uses up the hour's prepared intent, so it must be called once per step and after the
    // early exits above.
    const std::int64_t speed = GetHourSpeed(stepLength, openCrossing);
    const std::int64_t length = stepLength.GetRaw();
    // A supporting attack gains no ground: its progress stands still while the rest of the step,
    // including the combat checks, runs on.
    const std::int64_t increment = GetOrder().GetType() == TOKEN_support_attack ? 0 : speed;
    if (advance)
        m_MovementProgress = SaturatedRaw(std::max<std::int64_t>(0, std::int64_t{m_MovementProgress.GetRaw()} + increment));
    const std::int64_t progress = m_MovementProgress.GetRaw();
    if (progress >= length)
        PrefetchForEntry(*next);
    if (IsInCombat())
    {
        // Progress is held at the border during combat. Without the cap, hours of fighting would
        // pile up and carry the unit through several provinces afterwards.
        m_MovementProgress = SaturatedRaw(std::min(progress, length));
        return false;
    }
    m_RaidHours = 0;
    m_AirCombatHours = 0;
    // A step of length 0 is walked at once.
    if (progress > length || length == 0)
        m_WalkPercentage = FULL_PERCENT;
    else
        m_WalkPercentage = static_cast<int>(std::min<std::int64_t>(m_WalkPercentage + increment * 100 / length, INT32_MAX));
    // Taken from the total progress: 1500 of 4000 shows 37. Length 0 is handled apart to avoid
    // dividing by it.
    m_StepPercentage = length == 0 ? 0 : static_cast<int>(std::min<std::int64_t>(progress * 100 / length, FULL_PERCENT));
    // A battle for the next province makes the unit wait without losing its path or progress.
    if (owners.IsInCombatAt(*this, *next))
        return false;
    // An open crossing was settled when the intent was made, so the adjacency is not looked up
    // again; otherwise a closed one cancels the whole movement.
    if (!openCrossing && IsStepBlocked(*next))
    {
        CancelMovement(true);
        return false;
    }
    // Short of the next province, the unit's place and path are those the
    // step's length was measured from: it takes no second step this hour.
    if (progress < length)
        return false;
    if (!CompleteStep(*next, stepLength))
        return false;
    // Measured from the new location. Progress 5000 on a step of 2000 leaves 3000, enough for a
    // next step of 2500 but not for one of 3500.
    return !m_Path.empty() && !IsInCombat() && GetStepDistance() <= m_MovementProgress;
}

// Enters the next province, length away: unloading, boarding or marching
// in. False when the unit stays where it is.
bool CUnit::CompleteStep(CProvince& next, CFixedPoint length)
{
    // Arrived ahead of the order's end date, the unit waits with its progress set to exactly one
    // step, so later hours try again without building up a surplus.
    if (GetUnitServices().GetDate() < m_EndDate)
    {
        m_MovementProgress = length;
        return false;
    }
    PrefetchChainForEntry(next);
    DropFirstStep();
    // The surplus carries over into the next step, unless an attack delay is pending, which wipes
    // it so that the delay check in UpdateMovement can take hold.
    m_MovementProgress = SaturatedRaw(std::int64_t{m_MovementProgress.GetRaw()} - length.GetRaw());
    m_WalkPercentage = 0;
    if (m_AttackDelay.GetRaw() > 0)
        m_MovementProgress = CFixedPoint();
    m_StepPercentage = 0;
    m_ArrowState = 0;
    const CUnitOwners& owners = GetUnitOwners();
    owners.LeaveBombingRaid(*this);
    // Reaching the next province ends a retreat, even if entry is refused below. CancelMovement
    // then sees a unit that is no longer retreating.
    m_Retreating = false;

    CArmy* army = AsArmy();
    CNavy* unloading = nullptr;
    // An army aboard a fleet is put ashore before its location changes; the fleet is remembered so
    // it can be taken back if entry fails.
    if (army != nullptr && army->GetCarryingNavy() != nullptr && CanEnter(next))
    {
        unloading = army->GetCarryingNavy();
        m_Previous = nullptr;
        owners.NotifyArmyDisembarking(*army, next);
        unloading->UnloadArmy(*army, false, &next);
    }
    else if (army != nullptr && !IsLandProvince(&next))
    {
        CNavy* fleet = nullptr;
        // The first fleet in the province's list that can take the army is used. With none, the
        // army may not stand at sea and its movement is cancelled.
        for (CUnit* unit : next.GetUnits())
            if (unit->AsNavy() != nullptr && unit->AsNavy()->CanLoadArmy(*army))
            {
                fleet = unit->AsNavy();
                break;
            }
        if (fleet == nullptr)
        {
            CancelMovement(true);
            return false;
        }
        if (m_Path.empty())
            PostArrivalMessage();
        fleet->LoadArmy(*army);
        m_Previous = GetLocation();
        SetLocation(&next);
        // Boarding ends the march, whatever was left of the path. The false below therefore comes
        // from a unit that did move, and stops a second step this hour.
        m_Path.clear();
        owners.NotifyArmyEmbarked(*army);
        return false;
    }
    // Asked again because unloading has changed the army's state since the first check. On refusal
    // the army goes back aboard the fleet it just left.
    if (!CanEnter(next))
    {
        CancelMovement(true);
        if (unloading != nullptr)
            unloading->LoadArmy(*army);
        return false;
    }
    m_Previous = GetLocation();
    SetLocation(&next);
    // Called once the unit stands in the province. Arrival can start a fight, which is why combat
    // is tested again before the arrival message is posted.
    owners.HandleUnitArrival(*this, next);
    if (army != nullptr)
        owners.NotifyArmyArrived(*this, next);
    else if (IsNaval())
        owners.NotifyFleetArrived(*this, next);
    if (!IsInCombat() && m_Path.empty())
    {
        PostArrivalMessage();
        m_ArrowState = 0;
        m_StepPercentage = 0;
        m_WalkPercentage = 0;
    }
    return true;
}

// With resetProgress the path replaces the old one; without it the provinces are appended. The
// argument must not be the unit's own m_Path, which is cleared and refilled while it is read.
void CUnit::SetPath(const std::vector<int>& path, bool resetProgress)
{
    // Other units' searches read whether a fleet is under way.
    if (AsNavy() != nullptr)
        CSearchInputs::TouchUnitPlace(*this);
    const CUnitOwners& owners = GetUnitOwners();
    if (IsInCombat())
    {
        // A unit that may not leave its combats keeps its old path and the call has no further
        // effect on it.
        if (!owners.CanLeaveCombats(*this))
            return;
        // Has to be asked before the unit leaves its combats, as afterwards there is no active
        // side left to find.
        if (owners.IsCombatActiveForSide(*this))
            SetRetreating(true);
        owners.LeaveAllCombats(*this);
    }
    if (resetProgress)
    {
        // Progress survives if the next province stays the same: changing 5, 8 to 5, 9 keeps the
        // distance already walked towards 5.
        if (m_Path.empty() || path.empty() || m_Path.front() != path.front())
        {
            m_MovementProgress = CFixedPoint();
            m_WalkPercentage = 0;
        }
        m_Path.clear();
    }
    CProvince* first = path.size() == 1 ? FindProvince(path.front()) : nullptr;
    const CCountry* owner = m_Owner.GetCountry();
    // The alert is raised for a direct landing only: a path of a single province, from water onto
    // land held by an enemy.
    if (first != nullptr && AsArmy() != nullptr && !IsLandProvince(GetLocation()) && IsLandProvince(first) &&
        owner != nullptr && owner->IsAtWarWith(first->GetController(), first))
        owners.AlertInvasion(*first);
    // Ids without a province are dropped, so the stored path can be shorter than the one given, or
    // empty.
    for (const int id : path)
        if (FindProvince(id) != nullptr)
            m_Path.push_back(id);
    if (CCurrentGameState* state = CCurrentGameState::Peek())
        state->GetInvasionTracker().RecordUnit(*this);
}

void CUnit::CancelMovement(bool resetOrder)
{
    if (AsNavy() != nullptr)
        CSearchInputs::TouchUnitPlace(*this);
    m_StartDate = DEFAULT_DATE;
    m_EndDate = DEFAULT_DATE;
    // Passing null installs an order of type none rather than leaving the unit without one, so
    // GetOrder can still be used afterwards.
    if (resetOrder)
        SetOrder(nullptr);
    const CUnitOwners& owners = GetUnitOwners();
    owners.LeaveAttackingCombats(*this);
    m_MovementProgress = CFixedPoint();
    m_WalkPercentage = 0;
    m_Path.clear();
    m_ArrowState = 0;
    // Putting the model back at its location needs a map presence; a unit
    // without a graphics owner has none, so it logs nothing and goes on.
    CProvince* location = GetLocation();
    const CCountry* owner = m_Owner.GetCountry();
    // A unit halted on enemy-controlled ground goes through arrival again where it stands. This
    // runs last, after the path and attacking combats are gone, and skips units still retreating
    // or fighting.
    if (location != nullptr && owner != nullptr && owner->IsAtWarWith(location->GetController(), location) &&
        !IsRetreating() && !IsInCombat())
        owners.HandleUnitArrival(*this, *location);
}

// What the speed of the next step reads that an hour's step may change: the
// unit's place, path, order, fuel and own values, its headquarters, its
// province's local speed and infrastructure and its owner's motorised bonus.
// The map, the weather and the countries' modifiers and technology otherwise
// stay put through the unit step.
void CUnit::TakeHourReadings(SUnitHourIntent& readings) const
{
    readings.m_Hour = GetUnitServices().GetDate().GetHours();
    readings.m_Location = m_Location;
    readings.m_Next = m_Path.empty() ? 0 : m_Path.front();
    // This counter stands for the unit's own values, so code that changes them has to raise it, or
    // a stale speed would pass as fresh.
    readings.m_ValuesChanged = m_ValuesChanged;
    readings.m_OrderType = GetOrder().GetType();
    readings.m_Fuel = m_Fuel.GetRaw();
    readings.m_LocalSpeed = m_Location != nullptr ? m_Location->GetModifier().GetValue(MODIFIER_LOCAL_UNIT_SPEED).GetRaw() : 0;
    readings.m_Infrastructure = m_Location != nullptr ? m_Location->GetInfrastructure().GetRaw() : 0;
    readings.m_MotorisedSpeed = CountryModifierValue(m_Owner.GetCountry(), MODIFIER_AMM_MOVEMENT_SPEED).GetRaw();
    readings.m_Owner = m_Owner.GetIndex();
    readings.m_Retreating = IsRetreating();
    readings.m_OutsideAccess = IsOutsideAccess();
    readings.m_Chain.fill(nullptr);
    readings.m_ChainChanges.fill(0);
    readings.m_ChainTooDeep = false;
    int depth = 0;
    for (const CUnit* hq = GetParent(); hq != nullptr; hq = hq->GetParent(), ++depth)
    {
        // The arrays have room for CHAIN_DEPTH headquarters. A longer chain is marked instead of
        // written past the end, and such a unit gets no intent.
        if (depth == SUnitHourIntent::CHAIN_DEPTH)
        {
            readings.m_ChainTooDeep = true;
            return;
        }
        readings.m_Chain[static_cast<std::size_t>(depth)] = hq;
        readings.m_ChainChanges[static_cast<std::size_t>(depth)] = hq->GetValuesChanged();
    }
}

bool CUnit::SameReadings(const SUnitHourIntent& a, const SUnitHourIntent& b)
{
    // Anything new that GetSpeed or the step length comes to depend on within the hour belongs
    // both in TakeHourReadings and here. A chain that was too deep was recorded only in part, so
    // it never counts as equal.
    return a.m_Hour == b.m_Hour && a.m_Location == b.m_Location && a.m_Next == b.m_Next &&
           a.m_ValuesChanged == b.m_ValuesChanged && a.m_OrderType == b.m_OrderType && a.m_Fuel == b.m_Fuel &&
           a.m_LocalSpeed == b.m_LocalSpeed && a.m_Infrastructure == b.m_Infrastructure &&
           a.m_MotorisedSpeed == b.m_MotorisedSpeed && a.m_Owner == b.m_Owner && a.m_Retreating == b.m_Retreating &&
           a.m_OutsideAccess == b.m_OutsideAccess && a.m_Chain == b.m_Chain && a.m_ChainChanges == b.m_ChainChanges &&
           !a.m_ChainTooDeep && !b.m_ChainTooDeep;
}

// Only a unit that will march is given an intent: one in a battle, landing
// or without a path works its speed out in the step, when it needs it.
void CUnit::PrepareHourIntent()
{
    // The pass runs on the workers ahead of the step on the main thread: a
    // unit given no intent is left unwritten, as most are.
    if (m_SubUnits.empty() || m_Path.empty() || m_Location == nullptr || IsLanding() || IsInCombat())
    {
        if (m_HourIntent.m_Made)
            m_HourIntent.m_Made = false;
        return;
    }
    // Cleared first and set again only when everything is filled in, so leaving early for a deep
    // chain cannot expose half an intent.
    m_HourIntent.m_Made = false;
    TakeHourReadings(m_HourIntent);
    if (m_HourIntent.m_ChainTooDeep)
        return;
    m_HourIntent.m_Speed = GetSpeed().GetRaw();
    m_HourIntent.m_StepLength = GetStepDistance().GetRaw();
    m_HourIntent.m_OpenCrossing = IsCrossingAlwaysOpen(m_Path.front());
    m_HourIntent.m_Made = true;
    if (CUnitHourIntents::IsMispredicted(*this))
    {
        // Both the speed and the recorded fuel are shifted. The fuel then fails the comparison in
        // SameReadings and the speed is worked out anew; if the comparison missed it, the speed
        // would be off by a full 1.000.
        m_HourIntent.m_Speed += RAW_ONE;
        ++m_HourIntent.m_Fuel;
    }
}

bool CUnit::IsHourIntentFresh() const
{
    // Combat is tested here because the readings do not hold it, and a fight begun since the
    // intent was made would change the speed.
    if (!m_HourIntent.m_Made || IsInCombat())
        return false;
    SUnitHourIntent now;
    TakeHourReadings(now);
    return SameReadings(now, m_HourIntent);
}

// An intent serves the first step of the hour it was made for.
std::int64_t CUnit::GetHourSpeed(CFixedPoint& stepLength, bool& openCrossing)
{
    openCrossing = false;
    if (!m_HourIntent.m_Made)
    {
        stepLength = GetStepDistance();
        return GetSpeed().GetRaw();
    }
    const bool fresh = IsHourIntentFresh();
    // Cleared whether or not the intent is fresh, so a second step in the same hour, which starts
    // from another province, works out its own speed and length.
    m_HourIntent.m_Made = false;
    if (fresh)
    {
        CUnitHourIntents::CountTaken();
        stepLength = CFixedPoint::FromRaw(m_HourIntent.m_StepLength);
        openCrossing = m_HourIntent.m_OpenCrossing;
        return m_HourIntent.m_Speed;
    }
    CUnitHourIntents::CountRedone();
    // openCrossing stays false on this path, so UpdateMovement checks the crossing itself.
    stepLength = GetStepDistance();
    return GetSpeed().GetRaw();
}
