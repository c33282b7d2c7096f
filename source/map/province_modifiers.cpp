// The province modifier and what is read from it: the rebuild from buildings,
// the static modifiers of the province's situation, the scaled and the timed
// ones; the garrison's suppression; a unit's attrition and its explanation.

#include "map/province.h"

#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "institutions/occupation_policy.h"
#include "institutions/technology_status.h"
#include "map/map.h"
#include "map/map_lookups.h"
#include "map/owner_area.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "map/terrain.h"
#include "rules/game_state_access.h"
#include "rules/modifier_key.h"
#include "rules/static_modifier.h"
#include "text/localised_text.h"
#include "units/subunit.h"
#include "units/unit.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

namespace
{
bool HasNavalBasePort(const CProvince& province)
{
    // The full size is tested, not the current one, so a base damaged down to nothing still counts
    // as a port.
    const CProvinceBuilding* base = province.GetNavalBaseBuilding();
    return province.GetOwner().IsValid() && province.GetPort() != nullptr && base != nullptr &&
           base->GetSize() > CFixedPoint();
}

// A date in year 0 or 1 never ends a timed modifier.
bool NeverExpires(const COrvDate& date)
{
    return date.GetHours() < YEAR_TWO_DATE.GetHours();
}

const CFixedPoint ONE = CFixedPoint(1);

// The two-decimal text of a value.
std::string TwoDecimals(CFixedPoint value)
{
    return ThousandthsToString(value.GetRaw(), 2);
}
} // namespace

void CProvince::ApplyStaticModifier(int name)
{
    // A name without an entry in the database adds nothing.
    if (const CStaticModifier* modifier = CStaticModifierDataBase::GetInstance().GetNamed(name))
        m_Modifier.Add(*modifier);
}

void CProvince::ApplyScaledModifier(int name, CFixedPoint factor)
{
    const CStaticModifier* modifier = CStaticModifierDataBase::GetInstance().GetNamed(name);
    if (modifier == nullptr)
        return;
    // The database entry is shared by all provinces, so the scaling is done on a private copy.
    auto copy = std::make_unique<CStaticModifier>(modifier->GetTag());
    // Room for every key has to exist before the values are copied in.
    copy->GrowToKeyCount();
    copy->CopyValues(*modifier);
    copy->Scale(factor);
    m_Modifier.Add(*copy);
    // The list owns the copy until the next rebuild; moving the pointer does not move the object
    // that was just added.
    m_ScaledModifiers.push_back(std::move(copy));
}

bool CProvince::IsOverseasFromActingCapital() const
{
    const CCountry* controller = FindTagCountry(m_Controller);
    const CProvince* capital = controller != nullptr ? controller->GetActingCapitalLocation() : nullptr;
    // Both must differ, the owner area and the continent: another area on the capital's continent
    // is not overseas, nor is a linked area that spans two continents. Without a capital nothing
    // is.
    return capital != nullptr && &capital->GetOwnerArea() != m_OwnerArea && capital->GetContinent() != m_Continent;
}

bool CProvince::HasOwnNavalBasePort() const
{
    // The province's own port counts even under blockade, while the other ports of its area must
    // be open.
    if (HasNavalBasePort(*this))
        return true;
    for (const CProvince* member : m_OwnerArea->GetProvinces())
        if (!member->IsPortBlockaded() && HasNavalBasePort(*member))
            return true;
    return false;
}

void CProvince::UpdateStaticModifiers()
{
    m_Modifier.GrowToKeyCount();
    // The sum is always built anew from zero, which makes it harmless to call this again. It is
    // emptied before the scaled copies that went into it are destroyed.
    m_Modifier.Clear();
    // A rebuilt modifier replaces a loaded one, so TakeSavedModifier must no longer claim it.
    m_ModifierFromSave = false;
    m_ScaledModifiers.clear();

    for (const std::unique_ptr<CProvinceBuilding>& building : m_Buildings)
    {
        if (building->GetSize() <= CFixedPoint())
            continue;
        // Damage lowers the effect at once: a type value of 0.5 gives 1.5 at current size 3, even
        // if the full size is 5.
        const CFixedPoint value = building->GetType().GetValue() * building->GetCurrentSize();
        building->SetValue(value);
        // The mark asked for this rebuild. Left set, it would ask for another one every hour.
        building->SetChanged(false);
        const CModifierDefinition& key = building->GetModifierDefinition();
        // Added to what is there, since two buildings may feed the same key.
        if (!key.IsNull())
            m_Modifier.SetValue(key.GetIndex(), m_Modifier.GetValue(key.GetIndex()) + value);
    }

    if (IsOverseasFromActingCapital())
    {
        ApplyStaticModifier(STATIC_MODIFIER_OVERSEAS);
        if (!HasOwnNavalBasePort())
            ApplyStaticModifier(STATIC_MODIFIER_BLOCKADED);
    }
    // Applies only while the owner itself holds the province; an occupied one gets the occupation
    // policy further down.
    if (!HasCore(m_Owner) && m_Owner == m_Controller)
        ApplyStaticModifier(STATIC_MODIFIER_NON_CORE);
    if (m_Template != nullptr)
    {
        // Coastal land is asked for first, so that it does not fall into the plain land case. Sea
        // away from the coast gets none of the three.
        if (m_Template->IsCoastalLand())
            ApplyStaticModifier(STATIC_MODIFIER_COASTAL);
        else if (m_Template->IsLand())
            ApplyStaticModifier(STATIC_MODIFIER_NON_COASTAL);
        else if (m_Template->IsCoastalSea())
            ApplyStaticModifier(STATIC_MODIFIER_COASTAL_SEA);
    }
    // Marks a province whose holder controls no neighbour, or which has an owner but no
    // controller.
    if (m_Owner.IsValid() && (!m_Controller.IsValid() || !HasNeighbourControlledBy(m_Controller)))
        ApplyStaticModifier(STATIC_MODIFIER_NO_ADJACENT_CONTROLLED);
    // The policy belongs to the controller's relation with the owner, so each occupier brings its
    // own. Rebels have none.
    if (m_Owner != m_Controller && !m_Controller.IsRebel())
        if (const CCountry* controller = FindTagCountry(m_Controller))
            if (const CDiplomacyStatus* relation = controller->GetRelation(m_Owner.GetIndex()))
                if (relation->GetOccupationPolicy().IsValid())
                    m_Modifier.Add(relation->GetOccupationPolicy());
    if (m_PortBlockaded)
        ApplyStaticModifier(STATIC_MODIFIER_BLOCKADED);
    // A province without a template falls on the sea side here.
    const bool land = m_Template != nullptr && m_Template->IsLand();
    ApplyStaticModifier(land ? STATIC_MODIFIER_LAND_PROVINCE : STATIC_MODIFIER_SEA_ZONE);
    if (m_Manpower > CFixedPoint())
        ApplyScaledModifier(STATIC_MODIFIER_MANPOWER, m_Manpower);
    if (m_Nationalism != CFixedPoint() && m_Owner == m_Controller && !HasCore(m_Owner))
        ApplyScaledModifier(STATIC_MODIFIER_NATIONALISM, m_Nationalism);
    // From here on the order matters. Timed modifiers can carry a radar level or a minimum revolt
    // risk, so they must be in the sum before either is read.
    ApplyTimedModifiers();
    UpdateRadar();
    const CFixedPoint minimum = std::max(m_Modifier.GetValue(MODIFIER_MINIMUM_REVOLT_RISK), CFixedPoint());
    // Revolt risk comes last because its lower bound is read from the finished sum: a risk of 0.3
    // with a minimum of 1 is applied as 1. A negative minimum counts as 0.
    const CFixedPoint risk = std::max(GetRevoltRisk(), minimum);
    if (risk > CFixedPoint())
        ApplyScaledModifier(STATIC_MODIFIER_REVOLT_RISK, risk);
}

bool CProvince::TakeSavedModifier()
{
    // Answers true once after a load and then false. The loaded sum is used as it stands, and only
    // the radar registration, which lives with the controller, is made from it.
    if (!m_ModifierFromSave)
        return false;
    m_ModifierFromSave = false;
    UpdateRadar();
    return true;
}

// Any building marked will do: the next hour sums the whole modifier again
// and clears every mark. A building of size 0 is never cleared, so it is
// never the one marked.
void CProvince::MarkABuildingChanged()
{
    // If no building has a size above 0, nothing is marked and so no rebuild is asked for.
    for (const std::unique_ptr<CProvinceBuilding>& building : m_Buildings)
        if (building->GetSize() > CFixedPoint())
        {
            building->SetChanged(true);
            return;
        }
}

void CProvince::ApplyTimedModifiers()
{
    const COrvDate today = GetCurrentGameDate();
    // A modifier still counts at the very hour it ends and goes only after that. Dates are checked
    // during a rebuild, so an expired effect stays in the sum until the next one.
    std::erase_if(m_TimedModifiers, [&today](const CTimedModifier& timed) {
        return timed.GetDate() < today && !NeverExpires(timed.GetDate());
    });
    for (const CTimedModifier& timed : m_TimedModifiers)
        m_Modifier.Add(*timed.GetModifier());
}

void CProvince::UpdateRadar()
{
    const CFixedPoint level = m_Modifier.GetValue(MODIFIER_RADAR_LEVEL);
    // The stored level is the one last reported to the controller. Without an owner it stays as it
    // was, and nothing is reported.
    if (!m_Owner.IsValid() || level == m_RadarLevel)
        return;
    if (CCountry* controller = FindTagCountry(m_Controller))
    {
        // Stations are reported when they appear or vanish: 0 to 2 adds the province, 2 to 0
        // removes it, and 2 to 3 only stores the new level.
        if (m_RadarLevel < ONE && level > CFixedPoint())
            controller->AddRadarProvince(this);
        else if (m_RadarLevel > CFixedPoint() && level < ONE)
            controller->RemoveRadarProvince(this);
    }
    // The intelligence update finds the controller's coverage again: its
    // stations and their levels are no longer those it was found for.
    m_RadarLevel = level;
}

void CProvince::AddTimedModifier(const std::string& name, int days)
{
    const CStaticModifier* modifier = CStaticModifierDataBase::GetInstance().FindByName(name);
    // An unknown name is ignored without a message, and no rebuild takes place.
    if (modifier == nullptr)
        return;
    const COrvDate today = GetCurrentGameDate();
    COrvDate end;
    // The sum is made in 64 bits and capped, so a huge number of days gives the latest possible
    // date instead of wrapping into the past. With 0 days the end is the present hour.
    if (days >= 0)
        end = COrvDate::FromHours(static_cast<std::int32_t>(std::min<std::int64_t>(
            std::int64_t{today.GetHours()} + std::int64_t{days} * CGregorianDate::HOURS_PER_DAY, INT32_MAX)));
    else
        // Year 1 on today's day and hour: such a date never ends.
        end = COrvDate::FromHours(CGregorianDate::YEAR_ZERO_HOURS +
                                  (CGregorianDate::DAYS_PER_YEAR + today.GetDayOfYear()) *
                                      CGregorianDate::HOURS_PER_DAY +
                                  today.GetHour());
    // The same modifier may be added twice, and then counts twice. The entry points at the
    // database's own object, which has to outlive it.
    m_TimedModifiers.emplace_back(modifier, end);
    // Rebuilt at once, so the effect does not wait for the next hourly or daily pass.
    UpdateStaticModifiers();
}

void CProvince::RemoveTimedModifier(const CStaticModifier& modifier)
{
    // Matches by address, not by name, and drops every entry of this modifier. The sum is not
    // rebuilt here, so the effect lasts until the caller or a later pass calls
    // UpdateStaticModifiers.
    std::erase_if(m_TimedModifiers,
                  [&modifier](const CTimedModifier& timed) { return timed.GetModifier() == &modifier; });
}

CFixedPoint CProvince::GetLocalSuppression() const
{
    const CCountry* controller = FindTagCountry(m_Controller);
    // Without a controlling country there is no side for which a garrison could count.
    if (controller == nullptr)
        return CFixedPoint();
    const CProvinceGameView& view = GetProvinceGameView();
    // Summed as 64-bit raw values and narrowed only at the end, so that many strong units cannot
    // overflow on the way.
    std::int64_t sum = 0;
    for (const CUnit* unit : m_Units)
    {
        // A unit without a suppression value adds nothing, whatever its strength.
        const std::int64_t value = view.GetSuppressionValue(*unit).GetRaw();
        // The value is tested first, which spares the friendship question for units that would add
        // nothing anyway.
        if (value == 0 || !controller->IsFriend(unit->GetOwner(), true))
            continue;
        std::int64_t strength = 0;
        std::int64_t maximum = 0;
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
        {
            strength += subUnit->GetStrength().GetRaw();
            maximum += subUnit->GetMaxStrength(false, false).GetRaw();
        }
        // A maximum of 0 must not be divided by and gets a share of -1. Otherwise the share is in
        // thousandths: strength 6 of 10 gives 600, and with a value of 2 the unit adds 1200.
        const std::int64_t share = maximum == 0 ? -1 : strength * 1000 / maximum;
        sum += share * value / 1000;
    }
    // A tenth of the sum is kept: the 1200 from above becomes 120, a suppression of 0.12.
    return SaturatedRaw(sum * 1000 / 10000);
}

CFixedPoint CProvince::GetTotalSuppression() const
{
    std::int64_t total = GetLocalSuppression().GetRaw();
    // Nearby garrisons count in full, but only on land held by the very same controller; a
    // friend's province next door does not help.
    for (const CProvince* nearby : m_NearbyProvinces)
        if (nearby->GetTemplate() != nullptr && nearby->GetTemplate()->IsLand() &&
            nearby->GetController() == m_Controller)
            total += nearby->GetLocalSuppression().GetRaw();
    return SaturatedRaw(total);
}

CFixedPoint CProvince::GetTotalSuppression(const std::vector<CFixedPoint>& localSuppression) const
{
    const auto localOf = [&localSuppression](const CProvince& province) {
        const auto id = static_cast<std::size_t>(province.GetProvinceID());
        // The table is indexed by province id. An id beyond its end, or a negative one, which
        // turns into a huge index, is worked out directly.
        return id < localSuppression.size() ? localSuppression[id].GetRaw() : province.GetLocalSuppression().GetRaw();
    };
    // Gives the same total as the other overload as long as each table entry equals the
    // GetLocalSuppression of its province.
    std::int64_t total = localOf(*this);
    for (const CProvince* nearby : m_NearbyProvinces)
        if (nearby->GetTemplate() != nullptr && nearby->GetTemplate()->IsLand() &&
            nearby->GetController() == m_Controller)
            total += localOf(*nearby);
    return SaturatedRaw(total);
}

namespace
{
// The attrition terms of a unit in a province, each already 0 or above
// where the formula floors it.
struct SAttritionTerms
{
    CFixedPoint m_Infrastructure;
    CFixedPoint m_Weather;
    CFixedPoint m_Terrain;
    bool m_FriendlyOwner = false;
    bool m_Front = false;
};

// With quietGround, the terms of friendly ground away from the front, which
// wears nothing, stop at the two flags.
SAttritionTerms GetAttritionTerms(const CProvince& province, const CUnit& unit, bool quietGround = false)
{
    const CProvinceGameView& view = GetProvinceGameView();
    SAttritionTerms terms;
    const CCountry* owner = FindTagCountry(province.GetOwner());
    terms.m_FriendlyOwner = owner != nullptr && owner->IsFriend(unit.GetOwner(), true);
    // The front is asked about only on friendly ground, so the flag being set implies a friendly
    // owner as well.
    terms.m_Front = terms.m_FriendlyOwner && province.IsFrontProvince(false);
    if (quietGround && terms.m_FriendlyOwner && !terms.m_Front)
        return terms;
    // This term is not floored: infrastructure above 1 makes it negative and lowers the total.
    terms.m_Infrastructure = ONE - province.GetInfrastructure();
    CFixedPoint weather = province.GetWeather().GetAttritionFactor(unit.GetOwner().GetCountry());
    // The command chain counts only below zero degrees, and it is added before the floor, so a
    // negative bonus can cancel the weather but not turn it into a gain.
    if (province.GetWeather().GetTemperature() < CFixedPoint())
        weather += unit.GetCommandChainBonus(6);
    terms.m_Weather = std::max(weather, CFixedPoint());
    const CTerrain* terrain = province.GetTemplate() != nullptr ? province.GetTemplate()->GetTerrain() : nullptr;
    // The unit's own terrain value is added before the floor, so it can at best bring the terrain
    // down to no attrition.
    if (terrain != nullptr)
        terms.m_Terrain = std::max(terrain->GetAttrition() + view.GetTerrainAttrition(unit, *terrain), CFixedPoint());
    return terms;
}

CFixedPoint GetMaximumAttritionTechnology(const CUnit& unit)
{
    const CCountry* country = FindTagCountry(unit.GetOwner());
    return country != nullptr ? country->GetTechnologyStatus().GetValue(TECH_MAXIMUM_ATTRITION) : CFixedPoint();
}
} // namespace

CFixedPoint CProvince::GetAttrition(const CUnit& unit) const
{
    if (GetProvinceGameView().SuffersNoAttrition(unit))
        return CFixedPoint();
    const SAttritionTerms terms = GetAttritionTerms(*this, unit, true);
    // The same condition under which the terms were left unfilled, so the zeros in them are never
    // summed.
    if (terms.m_FriendlyOwner && !terms.m_Front)
        return CFixedPoint();
    CFixedPoint total = m_Modifier.GetValue(MODIFIER_ATTRITION) + terms.m_Infrastructure + terms.m_Weather + terms.m_Terrain;
    // At the front on friendly ground a tenth is felt: 2.5 becomes 0.25. The product is made in 64
    // bits because raw times 1000 can exceed 32.
    if (terms.m_Front)
        total = CFixedPoint::FromRaw(static_cast<std::int32_t>(std::int64_t{total.GetRaw()} * 1000 / 10000));
    // Technology scales the whole sum, after the cut for the front: -0.2 turns 0.25 into 0.2.
    total = total * (ONE + GetMaximumAttritionTechnology(unit));
    // The modifier and the infrastructure term can be negative, so the total needs a floor of its
    // own.
    return std::max(total, CFixedPoint());
}

std::string CProvince::GetAttritionTooltip(const CUnit& unit) const
{
    if (GetProvinceGameView().SuffersNoAttrition(unit))
        return std::string();
    // Asked without the shortcut, but friendly ground away from the front is answered the same
    // way, to agree with GetAttrition.
    const SAttritionTerms terms = GetAttritionTerms(*this, unit);
    if (terms.m_FriendlyOwner && !terms.m_Front)
        return GetLocalisedText("IN_FRIENDLY_FOR_ATT");
    // The tenth that GetAttrition takes from the sum at the front is shown here on every line, so
    // the parts match the total.
    const CFixedPoint factor = terms.m_Front ? CFixedPoint::FromRaw(100) : ONE;
    std::string text = GetLocalisedText(terms.m_Front ? "IN_FRONT_PROV_ONLY_10" : "IN_HOSTILE_FOR_ATT");
    text += "\n" + m_Modifier.GetBreakdownText(MODIFIER_ATTRITION, factor) + "\n";
    const CFixedPoint infrastructure = terms.m_Infrastructure * factor;
    // The only term that can be negative, so it is shown whenever it is not 0, and the plus sign
    // is written only for a positive value.
    if (infrastructure != CFixedPoint())
        text += GetLocalisedText("ATTR_INFRA") + ": \xA7R" + (infrastructure > CFixedPoint() ? "+" : "") +
                TwoDecimals(infrastructure) + "\xA7!\n";
    const CFixedPoint weather = terms.m_Weather * factor;
    if (weather > CFixedPoint())
        text += GetLocalisedText("ATTR_WEATHER") + ": \xA7R+" + TwoDecimals(weather) + "\xA7!\n";
    const CFixedPoint terrain = terms.m_Terrain * factor;
    if (terrain > CFixedPoint() && m_Template != nullptr && m_Template->GetTerrain() != nullptr)
        text += m_Template->GetTerrain()->GetName() + ": \xA7R+" + TwoDecimals(terrain) + "\xA7!\n";
    // Shown as a percentage and not cut by the front factor, since it multiplies the total: 0.1
    // reads +10. More attrition is red, less is green.
    const CFixedPoint technology = GetMaximumAttritionTechnology(unit);
    if (technology != CFixedPoint())
        text += "\n" + GetLocalisedText("ATTR_TECH") + ": " + (technology > CFixedPoint() ? "\xA7R+" : "\xA7G") +
                TwoDecimals(technology * CFixedPoint(100)) + "%\xA7!\n";
    // Taken from GetAttrition itself, so the last line is the value the unit really suffers. The
    // lines above are shortened to two decimals one by one and need not add up to it exactly.
    const CFixedPoint total = GetAttrition(unit);
    text += "\n\xA7Y" + GetLocalisedText("TERRAIN_ATTRITION") + "\xA7!" + (total > CFixedPoint() ? "\xA7R+" : "") +
            TwoDecimals(total) + "%\xA7!";
    return text;
}
