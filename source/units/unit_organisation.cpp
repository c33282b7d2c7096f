// Organisation and wear: the hourly regain scaled by supply, infrastructure,
// officers, the base's capacity and modifiers, with the army leader's bonus;
// its text for the unit panel; the daily attrition of armies; and the
// averages of the sub-units' condition.

#include "units/unit.h"

#include "country/country.h"
#include "institutions/leader.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "maths/fixed_point.h"
#include "orders/order.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "units/subunit.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"
#include "units/unit_services.h"

#include <algorithm>
#include <array>
#include <utility>

namespace
{
// Multiplies a unit's supply by its infrastructure, officer, base and modifier factors into one
// hourly amount and hands that amount to the sub-units. The sums run on raw thousandths in 64
// bits, where RAW_ONE is 1.0, and SaturatedRaw turns the result back into a CFixedPoint.
// RegainsNoOrganisation gates both the regain and its text, and RegainOrganisation remembers its
// inputs to skip an hour that would change nothing. ApplyAttrition works apart from this, and the
// two averaging methods share ConditionRatios.
constexpr std::int64_t CAPACITY_FLOOR = 250;
constexpr std::int64_t REGAIN_TEXT_SCALE = 200;
constexpr std::int64_t ATTRITION_SCALE = 10;
constexpr std::int64_t ATTRITION_DAYS = 30000;

// The product carries the scale twice, so one RAW_ONE is divided out, cutting towards zero:
// Times(1500, 250) is 375 and Times(99, 10) is 0.
std::int64_t Times(std::int64_t a, std::int64_t b)
{
    return a * b / RAW_ONE;
}

// Without an owner the modifier is zero, which leaves the callers' factor of one plus the modifier
// at 1.0.
CFixedPoint OwnerModifier(const CUnit& unit, int key)
{
    const CCountry* owner = unit.GetOwner().GetCountry();
    return owner != nullptr ? owner->GetCumulativeModifier().GetValue(key) : CFixedPoint();
}

// The sub-unit's strength and organisation against their maxima; -0.001
// for a maximum of 0.
std::pair<std::int64_t, std::int64_t> ConditionRatios(const CSubUnit& subUnit)
{
    const std::int64_t maxStrength = subUnit.GetMaxStrength(false, false).GetRaw();
    const std::int64_t maxOrganisation = subUnit.GetMaxOrganisation(false, false).GetRaw();
    return {maxStrength == 0 ? -1 : std::int64_t{subUnit.GetStrength().GetRaw()} * RAW_ONE / maxStrength,
            maxOrganisation == 0 ? -1 : std::int64_t{subUnit.GetOrganisation().GetRaw()} * RAW_ONE / maxOrganisation};
}

// Everything a sub-unit's regain reads that is not the sub-unit's own: the
// unit's amount, leader bonus, organisation inputs and order (a strategic
// redeployment costs organisation), and the two defines.
std::array<std::int64_t, 14> SettledOrganisationKey(CFixedPoint amount, CFixedPoint bonus,
                                                    const CSubUnit::SOrganisationInputs& inputs, int orderType)
{
    // An input added to the regain has to join this list, or RegainOrganisation could skip an hour
    // in which only that input changed.
    return {amount.GetRaw(),
            bonus.GetRaw(),
            orderType,
            inputs.m_GameRunning,
            inputs.m_InUnit,
            inputs.m_ReservePenalised,
            inputs.m_ReservePenalty.GetRaw(),
            inputs.m_OfficersApplied,
            inputs.m_OfficerRatio.GetRaw(),
            inputs.m_LandModifier.GetRaw(),
            inputs.m_NavalModifier.GetRaw(),
            inputs.m_AirModifier.GetRaw(),
            MilitaryDefine(EMilitaryDefine::LOW_ORG_REGAIN_BONUS).GetRaw(),
            MilitaryDefine(EMilitaryDefine::STRAT_REDEP_ORG_LOSS).GetRaw()};
}

CFixedPoint OfficerRatio(const CCountry* country)
{
    return country != nullptr ? GetUnitServices().GetOfficerRatio(*country) : CFixedPoint(1);
}
} // namespace

// Fleets and air units share their base with the units based there.
CFixedPoint CUnit::GetBaseCapacityRatio() const
{
    // Each sub-unit of every based unit asks for 1.0 of capacity. The callers test m_Base for null
    // first.
    std::int64_t demand = 0;
    for (const CUnit* based : m_Base->GetUnits())
        demand += std::int64_t{based->GetSubUnitCount()} * RAW_ONE;
    const CProvince* province = m_Base->GetProvince();
    std::int64_t capacity = 0;
    if (IsNaval())
        capacity = province != nullptr ? province->GetPortCapacity().GetRaw() : 0;
    else if (m_Base->IsCarrier() && province == GetLocation())
        capacity = demand;
    else if (province != nullptr && province->GetAirBaseBuilding() != nullptr)
        capacity = province->GetAirBaseBuilding()->GetSize().GetRaw();
    // No demand counts as a full ratio and avoids a division by zero. An air base of size 5.000
    // with 8 sub-units gives 5000 * 1000 / 8000 = 625, or 0.625; with 24 it gives 208, which the
    // floor lifts to 250.
    const std::int64_t ratio = demand == 0 ? RAW_ONE : capacity * RAW_ONE / demand;
    return SaturatedRaw(std::clamp(ratio, CAPACITY_FLOOR, RAW_ONE));
}

// A carried army is held back only while its location is not land; aboard a fleet in a land
// province it regains as usual.
bool CUnit::RegainsNoOrganisation() const
{
    if (IsInCombat())
        return true;
    const CArmy* army = AsArmy();
    return army != nullptr && army->GetCarryingNavy() != nullptr && GetLocation() != nullptr &&
           !IsLandProvince(GetLocation());
}

// The army leader's skill by the command efficiency up to the army, for a
// division directly or through its corps, a corps, or the army itself.
CFixedPoint CUnit::GetLeaderRegainBonus() const
{
    const CUnit* hq = nullptr;
    if (GetLevel() == LEVEL_DIVISION)
    {
        hq = GetParent();
        if (hq != nullptr && hq->GetLevel() == LEVEL_CORPS)
            hq = hq->GetParent();
    }
    else if (GetLevel() == LEVEL_CORPS)
        hq = GetParent();
    else if (GetLevel() == LEVEL_ARMY)
        hq = this;
    if (hq == nullptr || hq->GetLevel() != LEVEL_ARMY)
        return CFixedPoint();
    const std::int64_t skill = hq->GetLeader().GetSkill();
    // No skill gives no bonus, whatever the command chain's efficiency.
    if (skill == 0)
        return CFixedPoint();
    // Skill 3 at an efficiency of 0.800 gives 3000 * 800 / 1000 = 2400, a bonus of 2.4.
    return SaturatedRaw(Times(skill * RAW_ONE, GetCommandEfficiency(LEVEL_ARMY).GetRaw()));
}

void CUnit::RegainOrganisation()
{
    if (RegainsNoOrganisation())
        return;
    std::int64_t x = m_Supplies.GetRaw();
    if (IsLandProvince(GetLocation()))
        x = Times(x, GetLocation()->GetInfrastructure().GetRaw());
    CFixedPoint officers = OfficerRatio(m_Owner.GetCountry());
    if (const CCountry* lender = m_ExpeditionaryOwner.GetCountry())
        if (GetUnitServices().IsOfficerRatioApplied(*lender))
            officers = OfficerRatio(lender);
    x = Times(x, officers.GetRaw());
    if (AsArmy() == nullptr && m_Base != nullptr)
        x = Times(x, GetBaseCapacityRatio().GetRaw());
    x = Times(x, RAW_ONE + OwnerModifier(*this, MODIFIER_ORG_REGAIN).GetRaw());
    // Set after the factors, so that a unit with no supply passes on a full -1.0 that none of them
    // has scaled; the product would be 0 here.
    if (m_Supplies.GetRaw() == 0)
        x = -RAW_ONE;
    const CFixedPoint amount = SaturatedRaw(x);
    const CFixedPoint bonus = GetLeaderRegainBonus();
    const CCountryTag& organisationOwner = GetExpeditionaryOwner().IsValid() ? GetExpeditionaryOwner() : GetOwner();
    const CSubUnit::SOrganisationInputs inputs =
        CSubUnit::GetOrganisationInputs(this, organisationOwner.GetCountry(), false, false);
    const std::array<std::int64_t, 14> key = SettledOrganisationKey(amount, bonus, inputs, GetOrder().GetType());
    // The last pass changed no sub-unit and the shared inputs are equal, so the loop is not run
    // again.
    if (m_OrganisationSettled && key == m_SettledOrganisationKey)
        return;
    // Stays true only if each sub-unit is this unit's own and comes out of the pass unchanged; a
    // unit without sub-units settles at once.
    bool settled = true;
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
    {
        const CFixedPoint before = subUnit->GetOrganisation();
        if (subUnit->GetUnit() == this)
            subUnit->RegainOrganisation(amount, bonus, inputs);
        else
        {
            // Its inputs are another unit's, which this one does not follow.
            settled = false;
            subUnit->RegainOrganisation(amount, bonus,
                                        CSubUnit::GetOrganisationInputs(subUnit->GetUnit(), subUnit->GetOwnerCountry(), false, false));
        }
        settled = settled && subUnit->GetOrganisation() == before;
    }
    m_OrganisationSettled = settled;
    m_SettledOrganisationKey = key;
}

// Instead of passing an amount on, the product is multiplied by the unit's default morale and 0.2:
// 1.000 with a morale of 0.300 gives 300 * 200 / 1000 = 60, or 0.060. The leader's bonus takes no
// part.
std::string CUnit::GetOrganisationRegainText() const
{
    if (RegainsNoOrganisation())
        return std::string();
    std::int64_t x = m_Supplies.GetRaw();
    if (GetLocation() != nullptr)
        x = Times(x, GetLocation()->GetInfrastructure().GetRaw());
    x = Times(x, OfficerRatio(GetNameOwner()).GetRaw());
    if (AsArmy() == nullptr && m_Base != nullptr)
        x = Times(x, GetBaseCapacityRatio().GetRaw());
    x = Times(x, RAW_ONE + OwnerModifier(*this, MODIFIER_ORG_REGAIN).GetRaw());
    x = Times(x, m_Statistics->GetStatistic(STAT_DEFAULT_MORALE).GetRaw());
    x = Times(x, REGAIN_TEXT_SCALE);
    return "+\xA7Y" + ThousandthsToString(SaturatedRaw(x).GetRaw(), 3);
}

CFixedPoint CUnit::ApplyAttrition(CFixedPoint& total)
{
    // Cleared first, so that the early return reports no loss instead of the caller's old value.
    total = CFixedPoint();
    if (IsInCombat() || AsArmy() == nullptr || GetLocation() == nullptr)
        return total;
    // A raw 10 is 0.01, so the province's attrition works as a percentage: 6.000 becomes 60, or
    // 0.060.
    const std::int64_t rate = Times(GetLocation()->GetAttrition(*this).GetRaw(), ATTRITION_SCALE);
    std::int64_t sum = 0;
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
    {
        const CFixedPoint max = subUnit->GetMaxStrength(false, false);
        // Dividing by 30.000 leaves a thirtieth of the rate. A rate of 60 on a maximum of 30.000
        // gives 1800, then 1800 * 1000 / 30000 = 60, a loss of 0.060.
        const std::int64_t loss = Times(rate, max.GetRaw()) * RAW_ONE / ATTRITION_DAYS;
        sum += loss;
        if (loss != 0)
            GetUnitOwners().RecordAttrition(*subUnit, SaturatedRaw(loss));
        // Strength ends between 0 and the maximum, so a sub-unit above its maximum is cut down to
        // it even when the loss is 0.
        const std::int64_t strength = std::clamp<std::int64_t>(subUnit->GetStrength().GetRaw() - loss, 0, max.GetRaw());
        subUnit->SetStrength(SaturatedRaw(strength));
        if (subUnit->GetStrength() > subUnit->GetHighest())
            subUnit->SetHighest(subUnit->GetStrength());
    }
    total = SaturatedRaw(sum);
    return total;
}

// The arguments are inputs too: what they hold on entry is added to the sum and divided with it,
// so a plain average needs zeros. Ratios of 1000 and 500 give 1500 * 1000 / 2000 = 750, or 0.750.
void CUnit::GetAverageRatios(CFixedPoint& strength, CFixedPoint& organisation) const
{
    std::int64_t strengthSum = strength.GetRaw();
    std::int64_t organisationSum = organisation.GetRaw();
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
    {
        const auto [s, o] = ConditionRatios(*subUnit);
        strengthSum += s;
        organisationSum += o;
    }
    if (!m_SubUnits.empty())
    {
        const std::int64_t count = std::int64_t{GetSubUnitCount()} * RAW_ONE;
        strengthSum = strengthSum * RAW_ONE / count;
        organisationSum = organisationSum * RAW_ONE / count;
    }
    strength = SaturatedRaw(strengthSum);
    organisation = SaturatedRaw(organisationSum);
}

// The same average in floating point, again on top of the values passed in; a unit without
// sub-units returns before the division and leaves them alone.
void CUnit::GetStrengthAndOrganisation(double& strength, double& organisation) const
{
    if (m_SubUnits.empty())
        return;
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
    {
        const auto [s, o] = ConditionRatios(*subUnit);
        strength += static_cast<double>(s) / 1000.0;
        organisation += static_cast<double>(o) / 1000.0;
    }
    strength /= GetSubUnitCount();
    organisation /= GetSubUnitCount();
}
