// What a sub-unit can take and give: maximum strength and organisation,
// organisation regain, combat losses and battle modifiers, experience, range
// and targeting, reinforcement, and supply and fuel use.

#include "units/subunit.h"

#include "country/country.h"
#include "institutions/leader.h"
#include "institutions/technology_status.h"
#include "map/province.h"
#include "map/province_template.h"
#include "orders/order.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "units/traits.h"
#include "units/unit.h"
#include "units/unit_services.h"

#include <algorithm>

namespace
{
// A raw value, so the floor is 0.001: it keeps the maximum strength above zero, because
// GetReinforcementNeed divides by it.
constexpr std::int32_t MINIMUM_MAX_STRENGTH = 1;
// Raw, so 0.01: a pending loss of 50.000 costs a regiment or a wing 0.500.
constexpr std::int32_t LOSS_FACTOR = 10;
// These two are raw shares of the maximum organisation, 0.25 and 0.75.
constexpr std::int32_t LOW_ORGANISATION = 250;
constexpr std::int32_t HIGH_ORGANISATION = 750;
// Raw, so the regain is cut to a fifth.
constexpr std::int32_t REGAIN_SCALE = 200;
// Raw thousandths for each point of the leader's skill at full command efficiency, so skill 4 at
// efficiency 0.5 takes 100 off a share of 1000.
constexpr std::int32_t ARMY_GROUP_SUPPLY_SAVING = 50;
constexpr std::int32_t UPGRADE_SUPPLY_COST = 10;
constexpr std::int32_t TARGETING_PER_SKILL = 10;
// Raw loss for a precipitation of 1.000, which therefore halves the range.
constexpr std::int32_t RANGE_LOSS_PER_PRECIPITATION = 500;

CFixedPoint Raw(std::int64_t raw)
{
    // The clamp comes before the narrowing cast, so a 64-bit sum that outgrows 32 bits sticks at
    // the limit instead of wrapping round.
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp<std::int64_t>(raw, INT32_MIN, INT32_MAX)));
}

// a × b / 1000 in 64 bits, saturated.
CFixedPoint Times(CFixedPoint a, CFixedPoint b)
{
    return ScaleSaturated(a, b.GetRaw(), CFixedPoint::ONE);
}

// a × 1000 / b; -0.001 when b is 0.
CFixedPoint Over(CFixedPoint a, CFixedPoint b)
{
    if (b.GetRaw() == 0)
        return CFixedPoint::FromRaw(-1);
    return ScaleSaturated(a, CFixedPoint::ONE, b.GetRaw());
}

CFixedPoint CountryModifierByToken(const CCountry* country, int token)
{
    const CModifierDefinition* key = FindModifierKey(token);
    // A missing country or an unknown token counts as a zero modifier, which leaves the value
    // unchanged in Modified.
    if (country == nullptr || key == nullptr)
        return CFixedPoint();
    return country->GetCumulativeModifier().GetValue(*key);
}

// value × (1000 + modifier) / 1000.
CFixedPoint Modified(CFixedPoint value, CFixedPoint modifier)
{
    // The modifier is a signed share added to one: 30.000 with -0.250 gives 30000 × 750 / 1000,
    // which is 22.500. The addition is done in 64 bits so that a large modifier can't overflow.
    return ScaleSaturated(value, std::int64_t{CFixedPoint::ONE} + modifier.GetRaw(), CFixedPoint::ONE);
}

CFixedPoint SkillOf(const CLeader& leader)
{
    // Turns the whole-number skill into fixed point, so skill 3 becomes 3.000.
    return ScaleSaturated(CFixedPoint(1), leader.GetSkill(), 1);
}

// The first unit of the level on the way up from the unit, or null.
const CUnit* FindAncestor(const CUnit* unit, int level)
{
    for (; unit != nullptr; unit = unit->GetParent())
        if (unit->GetLevel() == level)
            return unit;
    return nullptr;
}
} // namespace

// Only reserves can be penalised. With regardless set neither mobilisation nor war is asked about;
// otherwise the owner must be unmobilised and at peace, or unmobilised in war as well when
// alsoAtWar is set. GetOrganisationInputs repeats the country part of this rule, so the two must
// change together.
bool CSubUnit::IsReservePenalised(bool alsoAtWar, bool regardless) const
{
    if (!m_IsReserve)
        return false;
    if (regardless)
        return true;
    const CCountry* country = GetOwnerCountry();
    if (country == nullptr)
        return false;
    const CUnitServices& services = GetUnitServices();
    return !services.IsMobilised(*country) && (!services.IsAtWar(*country) || alsoAtWar);
}

CFixedPoint CSubUnit::ApplyReservePenalty(CFixedPoint value, bool alsoAtWar, bool regardless) const
{
    if (!IsReservePenalised(alsoAtWar, regardless))
        return value;
    // The penalty is a signed country modifier: -0.750 would leave a quarter of the value.
    return Modified(value, CountryModifierByToken(GetOwnerCountry(), TOKEN_reserves_penalty_size));
}

// The reserve penalty lowers the type's statistic first and the floor comes last, so a penalty
// that takes everything still leaves 0.001.
CFixedPoint CSubUnit::GetMaxStrength(bool alsoAtWar, bool regardless) const
{
    const CFixedPoint strength = ApplyReservePenalty(m_Type->GetStatistic(STAT_MAX_STRENGTH), alsoAtWar, regardless);
    return std::max(strength, CFixedPoint::FromRaw(MINIMUM_MAX_STRENGTH));
}

// Finds the army above the unit to turn its leader's skill into an organisation bonus, then leaves
// the rest to CalculateMaxOrganisation. Without a unit or an army the bonus stays zero.
CFixedPoint CSubUnit::GetMaxOrganisation(bool alsoAtWar, bool regardless) const
{
    CFixedPoint bonus;
    if (m_Unit != nullptr)
    {
        const CUnit* army = m_Unit;
        // Climbs one level at a time, so the unit may itself be a division, a corps or an army,
        // and a division directly under an army works too. At any other level the walk gives no
        // bonus.
        if (army->GetLevel() == LEVEL_DIVISION)
            army = army->GetParent();
        if (army != nullptr && army->GetLevel() == LEVEL_CORPS)
            army = army->GetParent();
        if (army != nullptr && army->GetLevel() == LEVEL_ARMY)
            bonus = Times(SkillOf(army->GetLeader()), m_Unit->GetCommandEfficiency(LEVEL_ARMY));
    }
    return CalculateMaxOrganisation(alsoAtWar, regardless, bonus);
}

// Gathers what depends on the unit and its country but not on the sub-unit, so one result can
// serve several sub-units of the same unit. Whether a sub-unit is a reserve is therefore not
// tested here but in CalculateMaxOrganisation.
CSubUnit::SOrganisationInputs CSubUnit::GetOrganisationInputs(const CUnit* unit, const CCountry* country, bool alsoAtWar,
                                                              bool regardless)
{
    SOrganisationInputs inputs;
    const CUnitServices& services = GetUnitServices();
    inputs.m_GameRunning = services.IsGameRunning();
    // Before the game runs the country is not asked for anything; CalculateMaxOrganisation then
    // answers with the default organisation alone.
    if (!inputs.m_GameRunning)
        return inputs;
    inputs.m_InUnit = unit != nullptr;
    if (regardless)
        inputs.m_ReservePenalised = true;
    else if (country != nullptr)
        inputs.m_ReservePenalised = !services.IsMobilised(*country) && (!services.IsAtWar(*country) || alsoAtWar);
    inputs.m_ReservePenalty = CountryModifierByToken(country, TOKEN_reserves_penalty_size);
    if (country != nullptr && services.IsOfficerRatioApplied(*country))
    {
        // The ratio is read only when this flag is set, so the two are filled in together.
        inputs.m_OfficersApplied = true;
        inputs.m_OfficerRatio = services.GetOfficerRatio(*country);
    }
    inputs.m_LandModifier = CountryModifierByToken(country, TOKEN_land_organisation);
    inputs.m_NavalModifier = CountryModifierByToken(country, TOKEN_naval_organisation);
    inputs.m_AirModifier = CountryModifierByToken(country, TOKEN_air_organisation);
    return inputs;
}

CFixedPoint CSubUnit::CalculateMaxOrganisation(bool alsoAtWar, bool regardless, CFixedPoint leaderBonus) const
{
    return CalculateMaxOrganisation(GetOrganisationInputs(m_Unit, GetOwnerCountry(), alsoAtWar, regardless), leaderBonus);
}

// Applies the steps in a fixed order: leader bonus, reserve penalty, officer ratio, branch
// modifier. A reserve with 40.000, a bonus of 2.000, a penalty of -0.500, officers at 0.800 and a
// land modifier of 0.100 goes 42.000, 21.000, 16.800, 18.480.
CFixedPoint CSubUnit::CalculateMaxOrganisation(const SOrganisationInputs& inputs, CFixedPoint leaderBonus) const
{
    CFixedPoint result = m_DefaultOrganisation;
    if (!inputs.m_GameRunning)
        return result;
    // A sub-unit outside a unit takes only the branch modifier below.
    if (inputs.m_InUnit)
    {
        result = Raw(std::int64_t{result.GetRaw()} + leaderBonus.GetRaw());
        if (m_IsReserve && inputs.m_ReservePenalised)
            result = Modified(result, inputs.m_ReservePenalty);
        if (inputs.m_OfficersApplied)
            result = Times(result, inputs.m_OfficerRatio);
    }
    // Whatever is neither regiment nor ship is treated as air.
    const CFixedPoint modifier = IsRegiment() ? inputs.m_LandModifier : IsShip() ? inputs.m_NavalModifier : inputs.m_AirModifier;
    return Modified(result, modifier);
}

// Adds one regain to the organisation, faster when it is low and slower when it is high. The
// maximum comes from the inputs passed in, so they must fit this sub-unit's own unit and country.
void CSubUnit::RegainOrganisation(CFixedPoint amount, CFixedPoint leaderBonus, const SOrganisationInputs& inputs)
{
    const CFixedPoint max = CalculateMaxOrganisation(inputs, leaderBonus);
    // With a maximum of zero Over gives -0.001, which counts as low; the last line then still
    // brings the organisation to zero.
    const CFixedPoint ratio = Over(m_Organisation, max);
    const CFixedPoint bonus = MilitaryDefine(EMilitaryDefine::LOW_ORG_REGAIN_BONUS);
    // With a bonus of 0.250 an amount of 1.000 becomes 1.250 below a quarter and 0.750 above three
    // quarters. Exactly at either bound it stays as it is.
    if (ratio.GetRaw() < LOW_ORGANISATION)
        amount = Modified(amount, bonus);
    else if (ratio.GetRaw() > HIGH_ORGANISATION)
        amount = Modified(amount, -bonus);
    // An amount of 1.000 with a morale of 0.500 gains 0.100.
    CFixedPoint gain = Times(Times(amount, m_DefaultMorale), CFixedPoint::FromRaw(REGAIN_SCALE));
    if (IsRegiment() && IsStrategicRedeployment())
        gain = std::max(CFixedPoint(), Raw(std::int64_t{gain.GetRaw()} - MilitaryDefine(EMilitaryDefine::STRAT_REDEP_ORG_LOSS).GetRaw()));
    const CFixedPoint organisation = Raw(std::int64_t{m_Organisation.GetRaw()} + gain.GetRaw());
    // Organisation already above the maximum, for instance after the maximum fell, is pulled down
    // to it here.
    m_Organisation = std::max(CFixedPoint(), std::min(organisation, max));
}

CFixedPoint CSubUnit::CountLoss(CFixedPoint pending) const
{
    // Ships lose the pending amount in full, the others a hundredth of it. Reading a pending field
    // without this conversion gives the wrong scale for regiments and wings.
    return IsShip() ? pending : Times(pending, CFixedPoint::FromRaw(LOSS_FACTOR));
}

CFixedPoint CSubUnit::GetPendingStrengthLoss() const
{
    return std::min(CountLoss(m_PendingStrengthLoss), m_Strength);
}

bool CSubUnit::WouldBeDestroyed() const
{
    // Uses the loss before it is capped, since the capped one can't exceed the strength. A loss
    // exactly equal to the strength leaves zero and does not count as destroyed.
    return std::int64_t{m_Strength.GetRaw()} - CountLoss(m_PendingStrengthLoss).GetRaw() < 0;
}

// Takes the losses gathered by AddPendingLosses off strength and organisation, empties them, and
// returns the strength really lost, multiplied by GetLossScale.
CFixedPoint CSubUnit::ApplyPendingLosses()
{
    // Capping at what is left lets strength and organisation reach zero but not pass it.
    const CFixedPoint loss = std::min(CountLoss(m_PendingStrengthLoss), m_Strength);
    const CFixedPoint organisationLoss = std::min(CountLoss(m_PendingOrganisationLoss), m_Organisation);
    if (loss.GetRaw() != 0)
        NoteSearchedChange();
    m_Strength -= loss;
    m_Organisation -= organisationLoss;
    if (organisationLoss.GetRaw() != 0)
        ForgetUnitsSettledOrganisation();
    // Cleared so that a second call does not take the same losses again.
    m_PendingStrengthLoss = CFixedPoint();
    m_PendingOrganisationLoss = CFixedPoint();
    return Times(loss, GetLossScale());
}

void CSubUnit::AddPendingLosses(CFixedPoint strength, CFixedPoint organisation)
{
    // The sum saturates, so many hits in one round can't wrap to a negative loss.
    m_PendingStrengthLoss = Raw(std::int64_t{m_PendingStrengthLoss.GetRaw()} + strength.GetRaw());
    m_PendingOrganisationLoss = Raw(std::int64_t{m_PendingOrganisationLoss.GetRaw()} + organisation.GetRaw());
}

// Records the modifier with its reason and folds it into two running multipliers, so the list and
// the multipliers must change together.
void CSubUnit::AddBattleModifier(int reason, CFixedPoint first, CFixedPoint second)
{
    m_BattleModifiers.push_back(SBattleModifier{static_cast<std::uint32_t>(reason), first, second});
    m_FirstBattleMultiplier = ApplyBattleModifierFactor(m_FirstBattleMultiplier, first);
    m_SecondBattleMultiplier = ApplyBattleModifierFactor(m_SecondBattleMultiplier, second);
}

void CSubUnit::ClearBattleModifiers()
{
    m_BattleModifiers.clear();
    // One is the neutral multiplier that AddBattleModifier starts from.
    m_FirstBattleMultiplier = CFixedPoint(1);
    m_SecondBattleMultiplier = CFixedPoint(1);
}

CFixedPoint CSubUnit::GetExperience() const
{
    // Negative experience is raised to zero before the pride bonus is added, so it can't eat into
    // the bonus.
    CFixedPoint experience = std::max(m_Experience, CFixedPoint());
    if (m_Pride)
        experience = Raw(std::int64_t{experience.GetRaw()} + MilitaryDefine(EMilitaryDefine::PRIDE_BONUS_EXP).GetRaw());
    return experience;
}

CFixedPoint CSubUnit::GetRange() const
{
    const CFixedPoint distance = m_Type->GetStatistic(STAT_DISTANCE);
    // Without a place on the map there is no weather to count, so the plain statistic is returned.
    if (m_Unit == nullptr || m_Unit->GetLocation() == nullptr)
        return distance;
    const CFixedPoint precipitation = GetUnitServices().GetPrecipitation(*m_Unit->GetLocation());
    // A precipitation of 0.400 takes off 500 × 400 / 1000 = 200, so the factor is 0.800 and a
    // distance of 1000 becomes 800.
    const CFixedPoint factor = Raw(std::int64_t{CFixedPoint::ONE} -
                                   std::int64_t{RANGE_LOSS_PER_PRECIPITATION} * precipitation.GetRaw() / CFixedPoint::ONE);
    return Times(distance, factor);
}

CFixedPoint CSubUnit::GetTargetingBonus() const
{
    if (m_Unit == nullptr)
        return CFixedPoint();
    // The bonus is summed in raw thousandths: skill 3 gives 30, which is 0.030. Ships add one
    // technology value, wings the sum of two, and regiments none.
    std::int64_t bonus = std::int64_t{m_Unit->GetLeader().GetSkill()} * TARGETING_PER_SKILL;
    if (const CCountry* country = GetOwnerCountry())
    {
        const CTechnologyStatus& technology = country->GetTechnologyStatus();
        if (IsShip())
            bonus += technology.GetValue(TECH_TARGETING_CHOICE).GetRaw();
        else if (IsWing())
            bonus += std::int64_t{technology.GetValue(TECH_BOMBER_TARGETING).GetRaw()} +
                     technology.GetValue(TECH_FIGHTER_TARGETING).GetRaw();
    }
    return Raw(bonus);
}

bool CSubUnit::IsStrategicRedeployment() const
{
    return m_Unit != nullptr && m_Unit->GetOrder().GetType() == TOKEN_strategic_redeployment;
}

bool CSubUnit::CanReinforce() const
{
    const CFixedPoint max = GetMaxStrength(false, false);
    // A maximum that is not above zero is turned away here, before GetReinforcementNeed divides by
    // it.
    if (m_Strength >= max || max.GetRaw() <= 0 || m_Unit == nullptr)
        return false;
    // Combat and being carried hold back land units only, a retreat holds back every kind.
    if ((m_Unit->IsLand() && m_Unit->IsInCombat()) || m_Unit->IsRetreating() || (m_Unit->IsLand() && m_Unit->IsCarried()))
        return false;
    if (!IsShip())
        return true;
    // A ship can be replenished only while its unit stands in a province whose template is land.
    const CProvince* location = m_Unit->GetLocation();
    return location != nullptr && location->GetTemplate() != nullptr && location->GetTemplate()->IsLand();
}

CFixedPoint CSubUnit::GetBaseFactor() const
{
    CFixedPoint load;
    CFixedPoint capacity;
    // The unit is used without a test, so the caller must have checked it, as GetReinforcementNeed
    // does. Land units and units without a home base load take the full factor.
    if (m_Unit->IsLand() || !m_Unit->GetHomeBaseLoad(load, capacity))
        return CFixedPoint(1);
    // A capacity of zero makes Over return -0.001, which the clamp turns into 0.
    return std::clamp(Over(load, capacity), CFixedPoint(), CFixedPoint(1));
}

// Multiplies the missing share of strength by the build cost and by a scale made of the maximum,
// supply, manpower and base. Half of a maximum of 30.000 missing at a cost of 4.000, with the
// other factors at 1, gives 0.500 × 4.000 × 0.300 = 0.600.
CFixedPoint CSubUnit::GetReinforcementNeed() const
{
    if (m_Unit == nullptr || !m_Unit->CanReinforce())
        return CFixedPoint();
    const CFixedPoint baseFactor = GetBaseFactor();
    if (!CanReinforce())
        return CFixedPoint();
    const CFixedPoint ic = std::max(m_Type->GetStatistic(STAT_BUILD_COST_IC), CFixedPoint(1));
    const CFixedPoint manpower = std::max(m_Type->GetStatistic(STAT_BUILD_COST_MANPOWER), CFixedPoint());
    const CCountry* country = GetOwnerCountry();
    const CFixedPoint repair = CountryModifierByToken(country, TOKEN_unit_repair);
    // The repair modifier shortens the build time: 100 days with 0.200 become 80. The floor of one
    // day keeps the division below from meeting zero.
    const CFixedPoint days = std::max(Modified(m_Type->GetStatistic(STAT_BUILD_TIME), -repair), CFixedPoint(1));
    const CFixedPoint max = GetMaxStrength(false, false);
    const CFixedPoint missing = Over(Raw(std::int64_t{max.GetRaw()} - m_Strength.GetRaw()), max);
    // A type that needs no manpower a day is never held back by the pool.
    CFixedPoint manpowerFactor = CFixedPoint(1);
    const CFixedPoint daily = Over(manpower, days);
    if (daily.GetRaw() > 0)
    {
        // Without a country the pool is zero, so a type that needs manpower gets no reinforcement.
        const CFixedPoint pool = country != nullptr ? GetUnitServices().GetManpower(*country) : CFixedPoint();
        // A pool of 0.500 against a daily need of 2.000 gives 0.250; a larger pool does not raise
        // the factor above 1.
        manpowerFactor = std::min(Over(pool, daily), CFixedPoint(1));
    }
    // A maximum of 100 gives a scale of 1.000, one of 30 gives 0.300.
    CFixedPoint scale = ScaleSaturated(max, 1, 100);
    scale = Times(scale, m_Unit->GetSupplyRatio());
    scale = Times(scale, manpowerFactor);
    scale = Times(scale, baseFactor);
    return Times(Times(missing, ic), scale);
}

// Works out the part of consumption that depends only on the owner and the unit, in raw
// thousandths where 1000 is normal use. A caller may compute it once and pass it to the overloads
// below for sub-units that share both.
std::int64_t CSubUnit::GetCarrierConsumptionShare() const
{
    const CCountry* country = GetOwnerCountry();
    std::int64_t m = std::int64_t{CFixedPoint::ONE} + CountryModifierByToken(country, TOKEN_supply_consumption).GetRaw();
    CFixedPoint chainBonus;
    if (m_Unit != nullptr)
    {
        const CUnit* armyGroup = FindAncestor(m_Unit, LEVEL_ARMYGROUP);
        if (armyGroup != nullptr && m_Unit->GetLocation() != nullptr)
        {
            // Without a skilled leader there is no saving, whatever the link.
            const CFixedPoint skilled = Times(CFixedPoint::FromRaw(ARMY_GROUP_SUPPLY_SAVING), SkillOf(armyGroup->GetLeader()));
            if (skilled.GetRaw() != 0)
                m -= Times(skilled, m_Unit->GetCommandEfficiency(LEVEL_ARMYGROUP)).GetRaw();
        }
        chainBonus = m_Unit->GetCommandChainBonus(TRAIT_SUPPLY_CONSUMPTION);
    }
    // The floor applies before the upgrades are added, so their cost remains even when the savings
    // exceed everything else.
    return std::max<std::int64_t>(0, m + chainBonus.GetRaw());
}

CFixedPoint CSubUnit::GetConsumptionFactor(std::int64_t carrierShare) const
{
    // Each upgrade level adds 0.010: a level sum of 6 and a share of 900 give 0.960.
    return Raw(std::int64_t{UPGRADE_SUPPLY_COST} * m_UpgradeLevelSum + carrierShare);
}

CFixedPoint CSubUnit::GetSupplyConsumption() const
{
    return GetSupplyConsumption(GetCarrierConsumptionShare());
}

CFixedPoint CSubUnit::GetSupplyConsumption(std::int64_t carrierShare) const
{
    CFixedPoint result = Times(GetConsumptionFactor(carrierShare), m_Type->GetStatistic(STAT_SUPPLY_CONSUMPTION));
    // Ships use the full amount at any strength, the others in proportion to it. The divisor is
    // the type's statistic and not GetMaxStrength, so a penalised reserve at its lowered maximum
    // still uses less than a full sub-unit.
    if (!IsShip())
        result = Times(result, Over(m_Strength, m_Type->GetStatistic(STAT_MAX_STRENGTH)));
    if (IsRegiment() && IsStrategicRedeployment())
        result = Times(result, MilitaryDefine(EMilitaryDefine::STRAT_REDEP_SUPPLY_MOD));
    return result;
}

CFixedPoint CSubUnit::GetFuelConsumption() const
{
    // Tested here as well as in the overload, so that the share is not worked out for a result of
    // zero.
    if (IsRegiment() && IsStrategicRedeployment())
        return CFixedPoint();
    return GetFuelConsumption(GetCarrierConsumptionShare());
}

CFixedPoint CSubUnit::GetFuelConsumption(std::int64_t carrierShare) const
{
    if (IsRegiment() && IsStrategicRedeployment())
        return CFixedPoint();
    CFixedPoint result = Times(GetConsumptionFactor(carrierShare), m_Type->GetStatistic(STAT_FUEL_CONSUMPTION));
    if (!IsShip())
        result = Times(result, Over(m_Strength, m_Type->GetStatistic(STAT_MAX_STRENGTH)));
    return result;
}
