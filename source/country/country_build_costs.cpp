// What a unit or building costs the country, how long it takes, whether it may
// be built and how many more of a unit type the limits allow; the practical
// abilities behind the savings.

#include "country/country.h"

#include "country/distribution_setting.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/building.h"
#include "map/province.h"
#include "map/province_building.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "script/event_scope.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>

namespace
{
// Factors and modifiers here are whole numbers in thousandths, so 1000 leaves a value unchanged
// and 50 is a twentieth of it. Integer division drops the remainder, which makes the order of
// multiplying and dividing part of the result.
constexpr std::int64_t MIN_FACTOR = 50;
constexpr std::int64_t COUNT_STEP = 10;
constexpr std::int64_t MAX_PRACTICAL_BONUS = 990;
constexpr int UNLIMITED_UNITS = 1000000;
constexpr std::int64_t NEUTRAL_ABILITY = 5000;
constexpr int LEADERSHIP_RESEARCH_SLIDER = 3;

std::int64_t Raw(CFixedPoint value)
{
    return value.GetRaw();
}

// The modifier of the build speed that applies to the type's kind.
int BuildSpeedKey(const CSubUnitDefinition& type)
{
    // The first match decides, so a type that answers to more than one kind takes the earliest key
    // in this order.
    if (type.IsRocket())
        return MODIFIER_ROCKET_BUILD_SPEED;
    if (type.IsArmor())
        return MODIFIER_TANK_BUILD_SPEED;
    if (type.IsAir())
        return MODIFIER_AIR_BUILD_SPEED;
    if (type.IsNaval())
        return MODIFIER_NAVAL_BUILD_SPEED;
    return MODIFIER_LAND_BUILD_SPEED;
}

// The type's statistics with the country's levels of its upgrade technologies
// applied, as a new sub-unit of the country would have them. Works on scratch
// records only, so that no identity is taken.
std::int64_t UpgradedManpower(const CSubUnitDefinition& type, const CTechnologyStatus& status)
{
    CSubUnitDefinition upgraded;
    type.CopyTo(upgraded);
    CSubUnitDefinition scratch;
    for (const CTechnology* technology : type.GetUpgradeTechnologies())
    {
        // A null technology counts as level 0 and is skipped before it can be dereferenced.
        const int level = technology != nullptr ? status.GetLevel(*technology) : 0;
        if (level == 0)
            continue;
        for (const CSubUnitDefinition* delta : technology->GetUnitUpgrades())
        {
            if (delta->GetKey() != type.GetKey())
                continue;
            // The delta belongs to the technology and is shared, so a copy is scaled. At level 3
            // the factor is 3000, which adds three times the delta.
            delta->CopyTo(scratch);
            scratch.ScaleBy(SaturatedRaw(std::int64_t{level} * 1000));
            upgraded.AddFrom(scratch);
        }
    }
    return Raw(upgraded.GetStatistic(STAT_BUILD_COST_MANPOWER));
}

int BuildingLevel(const CProvince& province, const CBuilding& building)
{
    const CProvinceBuilding* entry = province.GetBuilding(building.GetIndex());
    // Only whole levels count: a size of 2900 gives level 2, and a size of 900 gives 0, the same
    // as no building.
    return entry != nullptr ? entry->GetSize().GetRaw() / 1000 : 0;
}
} // namespace

// The result is a saving in thousandths that callers subtract from 1000, and it is negative below
// the neutral ability. An ability of 3000 gives -200, a fifth more cost, while 5600 gives 30, a
// saving of three percent. Efficiency from modifiers and technology is added on top.
CFixedPoint CCountry::GetPracticalBonus(const CTechnologyCategory& category) const
{
    const std::int64_t ability = std::max<std::int64_t>(Raw(GetAbility(category)), 0);
    const std::int64_t excess = ability - NEUTRAL_ABILITY;
    std::int64_t bonus = 0;
    if (excess < 0)
        bonus = excess * 100 / 1000;
    else if (excess <= 1000)
        bonus = excess * 50 / 1000;
    else
        bonus = Raw(FixedPointSqrt(SaturatedRaw(excess))) * 50 / 1000;
    bonus += Raw(m_CumulativeModifier.GetValue(MODIFIER_INDUSTRIAL_EFFICIENCY));
    bonus += Raw(m_TechnologyStatus->GetValue(TECH_IC_EFFICIENCY));
    // The cap leaves at least a hundredth of the price to pay. Nothing limits the bonus from
    // below.
    return SaturatedRaw(std::min(bonus, MAX_PRACTICAL_BONUS));
}

void CCountry::AddAbility(int category, CFixedPoint amount)
{
    const std::int64_t ability = Raw(GetOwnAbility(category));
    const std::int64_t divisor = Raw(CDefines::GetInstance().Get(ECountryDefine::TECH_ABILITY_GAIN_DIVISOR));
    // The gain shrinks once the ability exceeds the divisor: at twice the divisor the damping is
    // 2000 and an amount of 500 adds 250. A zero divisor yields -1, which the lower bound turns
    // into 1000, so the gain stays undamped.
    const std::int64_t damping = std::max<std::int64_t>(divisor != 0 ? ability * 1000 / divisor : -1, 1000);
    const std::int64_t maximum = Raw(CDefines::GetInstance().Get(ECountryDefine::MAX_TECH_ABILITY));
    const std::int64_t gained = ability + Raw(amount) * 1000 / damping;
    // The inner maximum keeps the upper bound from falling below 0, since std::clamp needs its
    // bounds in order.
    SetAbility(category, SaturatedRaw(std::clamp<std::int64_t>(gained, 0, std::max<std::int64_t>(maximum, 0))));
}

namespace
{
// The bonus of a valid category; nothing is saved in the null one.
std::int64_t CategoryBonus(const CCountry& country, const CTechnologyCategory* category)
{
    return category != nullptr && category->IsValid() ? Raw(country.GetPracticalBonus(*category)) : 0;
}
} // namespace

CFixedPoint CCountry::GetBuildCost(const CBuilding& building) const
{
    const std::int64_t bonus = CategoryBonus(*this, building.GetCompletionCategory());
    return SaturatedRaw(Raw(building.GetCost()) * (1000 - bonus) / 1000);
}

int CCountry::GetBuildTimeWithPractical(const CBuilding& building) const
{
    const std::int64_t bonus = CategoryBonus(*this, building.GetCompletionCategory());
    // The time is a whole number, scaled to thousandths for the saving and cut back afterwards: 45
    // with a bonus of 30 becomes 43650 and answers 43.
    const std::int64_t time = std::int64_t{building.GetTime()} * 1000 * (1000 - bonus) / 1000;
    return SaturateToInt32(time / 1000);
}

CFixedPoint CCountry::GetBuildCostMP(const CSubUnitDefinition& type, bool reserve) const
{
    std::int64_t factor = 1000 + Raw(m_TechnologyStatus->GetManpowerCostModifier(type.GetIndex()));
    if (reserve)
        factor += Raw(m_CumulativeModifier.GetValue(MODIFIER_RESERVES_PENALTY_SIZE));
    // However strong the reductions, a twentieth of the base manpower is still charged.
    return SaturatedRaw(Raw(type.GetStatistic(STAT_BUILD_COST_MANPOWER)) * std::max(factor, MIN_FACTOR) / 1000);
}

CFixedPoint CCountry::GetBuildCostIC(const CSubUnitDefinition& type, int count, bool reserve) const
{
    // Each unit of count adds one percent. With a technology modifier of -100, a count of 5 and a
    // bonus of 30, the factor is 1000 - 100 + 50 - 30 = 920.
    const std::int64_t factor = 1000 + Raw(m_TechnologyStatus->GetIcCostModifier(type.GetIndex())) +
                                COUNT_STEP * count - CategoryBonus(*this, &type.GetOnCompletion());
    std::int64_t cost = Raw(type.GetStatistic(STAT_BUILD_COST_IC)) * factor / 1000;
    // Here the reserve modifier multiplies the finished cost, whereas GetBuildCostMP adds it to
    // the other modifiers first.
    if (reserve)
        cost = cost * (1000 + Raw(m_CumulativeModifier.GetValue(MODIFIER_RESERVES_PENALTY_SIZE))) / 1000;
    return SaturatedRaw(cost);
}

int CCountry::GetBuildTime(const CSubUnitDefinition& type, int count) const
{
    std::int64_t factor = 1000 + Raw(m_TechnologyStatus->GetBuildTimeModifier(type.GetIndex())) + COUNT_STEP * count +
                          Raw(m_CumulativeModifier.GetValue(MODIFIER_UNIT_RECRUITMENT_TIME)) -
                          CategoryBonus(*this, &type.GetOnCompletion());
    // Build speed multiplies the sum of the other modifiers. The lower bound must come after this
    // step, so that the product cannot bring the time to zero or below.
    factor = factor * (1000 + Raw(m_CumulativeModifier.GetValue(BuildSpeedKey(type)))) / 1000;
    const std::int64_t time = Raw(type.GetStatistic(STAT_BUILD_TIME)) * std::max(factor, MIN_FACTOR) / 1000;
    return SaturateToInt32(time / 1000);
}

CFixedPoint CCountry::GetTemplateManpowerCost(const std::vector<const CSubUnitDefinition*>& types, int count) const
{
    return SaturatedRaw(GetTemplateManpowerCostRaw(types, count));
}

std::int64_t CCountry::GetTemplateManpowerCostRaw(const std::vector<const CSubUnitDefinition*>& types, int count) const
{
    std::int64_t sum = 0;
    for (const CSubUnitDefinition* type : types)
    {
        const std::int64_t factor =
            std::max<std::int64_t>(1000 + Raw(m_TechnologyStatus->GetManpowerCostModifier(type->GetIndex())), MIN_FACTOR);
        // Unlike GetBuildCostMP, this starts from the upgraded statistics and knows no reserve. A
        // type listed twice is charged twice, and the sum stays in 64 bits for callers that need
        // it unsaturated.
        sum += UpgradedManpower(*type, *m_TechnologyStatus) * factor / 1000;
    }
    return sum * count;
}

int CCountry::GetMaxSubUnitsInUnit() const
{
    const std::int64_t brigades = Raw(CDefines::GetInstance().Get(EMilitaryDefine::BRIGADES_IN_DIVISION)) +
                                  Raw(m_TechnologyStatus->GetValue(TECH_DIVISION_SIZE));
    return SaturateToInt32(brigades / 1000);
}

int CCountry::CountMaxUnitsStillBuildable(const CSubUnitDefinition& type) const
{
    if (!m_TechnologyStatus->IsUnitAvailable(type) || type.IsInactive())
        return 0;
    if (!type.GetAvailableTrigger().IsEmpty())
    {
        CEventScope scope(0, nullptr);
        scope.SetCountry(m_Tag);
        if (!type.GetAvailableTrigger().IsTrue(scope))
            return 0;
    }
    // Either limit may be unset, and a value of zero or less means unset. Only when both are unset
    // is the type unlimited.
    const std::int64_t absolute = type.GetMinimumOfType();
    const std::int64_t ratio = Raw(type.GetMaxPercentageOfType());
    if (absolute <= 0 && ratio <= 0)
        return UNLIMITED_UNITS;

    // Queued units enter only the existing count, so orders use up the allowance without enlarging
    // the group that the ratio is taken from.
    std::int64_t group = 0;
    // The units still to come count as existing.
    std::int64_t existing = CountQueuedSubUnits(type);
    for (const std::unique_ptr<CUnit>& unit : m_Units->GetUnits())
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        {
            const CSubUnitDefinition& held = subUnit->GetType();
            group += held.GetUnitGroup() == type.GetUnitGroup() ? 1 : 0;
            existing += held.GetKey() == type.GetKey() ? 1 : 0;
        }
    // The more generous limit wins. With an absolute limit of 2, a ratio of 250, a group of 20 and
    // 3 existing, the results are -1 and 5 - 3 = 2, so 2 more may be built.
    const std::int64_t allowed = std::max(absolute - existing, ratio * group / 1000 - existing);
    return allowed > 0 ? SaturateToInt32(allowed) : 0;
}

bool CCountry::IsUnitsAvailable(const CSubUnitDefinition& type, int count) const
{
    return CountMaxUnitsStillBuildable(type) >= count;
}

bool CCountry::CanBuildDivisionTemplate(const std::vector<const CSubUnitDefinition*>& types, int count) const
{
    // The bound is raised to 0 before the cast, because a negative number would become a huge
    // unsigned size and let every template through.
    if (types.size() < 2 || types.size() > static_cast<std::size_t>(std::max(GetMaxSubUnitsInUnit(), 0)))
        return false;
    // Keyed by the type's index, so the walk is the same on every machine.
    std::map<int, std::pair<const CSubUnitDefinition*, std::int64_t>> copies;
    for (const CSubUnitDefinition* type : types)
    {
        if (!type->IsBuildable())
            return false;
        // A new entry starts with a count of zero, so the increment below is right for the first
        // copy too.
        auto& entry = copies[type->GetIndex()];
        entry.first = type;
        ++entry.second;
    }
    // The whole order is tested at once: three copies of a type in a template ordered 4 times need
    // room for 12.
    for (const auto& [index, entry] : copies)
        if (std::int64_t{CountMaxUnitsStillBuildable(*entry.first)} - entry.second * count < 0)
            return false;
    return true;
}

namespace
{
// The province-side tests of a building: control, level, port and the
// required and excluded types. queued: levels of the building already ordered.
bool PassesBuildingRules(const CCountry& country, const CBuilding& building, const CProvince& province, int queued)
{
    if (!country.GetTechnologyStatus().IsBuildingAvailable(building))
        return false;
    // The underground building is recognised by its address in the database and is the one kind
    // that may go into a province the country does not control.
    if (&building != &CBuildingDataBase::GetInstance().GetUnderground() && province.GetController() != country.GetTag())
        return false;
    // With a maximum of 5, level 3 and one queued level pass, while two queued levels already fill
    // the province.
    if (std::int64_t{BuildingLevel(province, building)} + queued >= building.GetMaxLevel())
        return false;
    if (building.NeedsPort() && province.GetPort() == nullptr)
        return false;
    for (const CBuilding* excluded : building.GetExclusions())
        if (BuildingLevel(province, *excluded) > 0)
            return false;
    for (const CBuilding* required : building.GetPrerequisites())
        if (BuildingLevel(province, *required) <= 0)
            return false;
    return true;
}
} // namespace

bool CCountry::IsBuildingAllowed(const CBuilding& building, const CProvince& province) const
{
    return PassesBuildingRules(*this, building, province, GetQueuedBuildingLevels(building, province));
}

bool CCountry::CanPlaceBuilding(const CBuilding& building, const CProvince& province) const
{
    // Levels already ordered are left out here, so a full queue does not refuse the placement as
    // it does in IsBuildingAllowed.
    return building.GetMaxLevel() >= 0 && PassesBuildingRules(*this, building, province, 0);
}

int CCountry::GetAllowedResearchSlots() const
{
    const CDistributionSetting& research = GetLeadershipSlider(LEADERSHIP_RESEARCH_SLIDER);
    const std::int64_t one = CFixedPoint64::ONE;
    // Multiplying by 1000 before the first division keeps a share below one from being cut to
    // zero. The result is in thousandths.
    const std::int64_t share = research.GetShare().GetRaw() * 1000 / one * research.GetFactor().GetRaw() / one;
    const std::int64_t slots = Raw(m_TotalLeadership) * share / 1000;
    // Adding 500 rounds to the nearest slot: 6400 gives 6 and 6500 gives 7.
    return SaturateToInt32((slots + 500) / 1000);
}
