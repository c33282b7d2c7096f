// Province feature conditions.

#include "script/province_feature_triggers.h"

#include "ai/ai_goals.h"
#include "country/country.h"
#include "map/building.h"
#include "map/continent.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/region.h"
#include "persistence/keywords.h"
#include "rules/modifier_key.h"
#include "script/event_scope.h"
#include "script/leaf_trigger.h"
#include "script/province_ownership_triggers.h"
#include "text/colour_codes.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <cstdint>

namespace
{
// The built level of the type in thousandths; 0 without an entry.
std::int32_t BuiltLevel(const CProvince* province, const CBuilding& type)
{
    // A missing province and a missing building both end as level 0, so callers can pass the
    // result of a scope lookup without a null check of their own.
    const CProvinceBuilding* building = province != nullptr ? province->GetBuilding(type.GetIndex()) : nullptr;
    return building != nullptr ? building->GetSize().GetRaw() : 0;
}

// The continent of the country's capital; null without either.
const CContinent* CapitalContinent(const CCountryTag& tag)
{
    // Each step may come back empty: the tag may have no country, the country no capital province,
    // and the province no continent. The null is passed on to the caller.
    const CCountry* country = GetTriggerCountry(tag);
    const CProvince* capital = country != nullptr ? country->GetCapitalLocation() : nullptr;
    return capital != nullptr ? capital->GetContinent() : nullptr;
}

// The scope's province first, then the key's text and the object.
std::string ProvinceFirstText(const CEventScope& scope, const char* key, const std::string& object)
{
    return YellowText(GetScopeProvinceName(scope)) + GetLocalisedText(key) + YellowText(object) + "\n";
}
} // namespace

bool CPortTrigger::IsTrue(const CEventScope& scope) const
{
    const CProvince* province = GetScopeGameProvince(scope);
    // Without a province the result is false for both values, so "no" is not simply the opposite
    // of "yes": a scope outside any province fails both.
    return province != nullptr && (province->GetPort() != nullptr) == m_Value;
}

std::string CPortTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    return KeyAndValueText(ChooseYesNoKey(negated, m_Value, "HAVE_A_PORT_IN", "HAVE_NOT_A_IN"),
                           GetScopeProvinceName(scope));
}

bool CIsBlockadedTrigger::IsTrue(const CEventScope& scope) const
{
    const CProvince* province = GetScopeGameProvince(scope);
    // The same rule as for the port: the province has to exist before the yes or no value is
    // compared.
    return province != nullptr && province->IsPortBlockaded() == m_Value;
}

std::string CIsBlockadedTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    return YellowText(GetScopeProvinceName(scope)) + " " +
           GetLocalisedText(ChooseYesNoKey(negated, m_Value, "HAVE_BLOCKADE_IN", "HAVE_NO_BLOCKADED")) + "\n";
}

void CHasBuildingTrigger::ReadValue(CToken token)
{
    // The name is stored before the lookup because GetDescription falls back to it when no
    // building type is found.
    m_Name = token.GetString();
    m_Building = CBuildingDataBase::GetInstance().FindByName(m_Name);
}

bool CHasBuildingTrigger::IsTrue(const CEventScope& scope) const
{
    // The raw thousandths are compared, so a partly built level counts: 500 is enough here, while
    // CBuildingTrigger would see it as 0 whole levels.
    return m_Building != nullptr && BuiltLevel(GetScopeTableProvince(scope), *m_Building) > 0;
}

std::string CHasBuildingTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    CLocalisedText text(ChooseTriggerKey(negated, "HAVE_A_X_INY", "DONT_HAVE_A_X_INY"));
    text.SetParameter("X", YellowText(m_Building != nullptr ? m_Building->GetName() : m_Name));
    text.SetParameter("Y", YellowText(GetScopeProvinceName(scope)));
    return text.Format(GetCurrentTextFormat()) + "\n";
}

void CHasBuildingTrigger::CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const
{
    // No goal for a building type that does not exist, nor outside a province.
    if (negated || m_Building == nullptr || GetScopeGameProvince(scope) == nullptr || IsTrue(scope))
        return;
    // Reaching this line means the condition is wanted and not yet met, so the goal is the
    // building type in the scope's own province. The weight is passed on unchanged.
    strategy.AddBuildingProvince(scope.GetProvince(), m_Building->GetKey(), weight);
}

bool CBuildingTrigger::IsTrue(const CEventScope& scope) const
{
    // The integer division drops a level still under construction: 2999 gives 2 and fails a value
    // of 3, while 3000 passes. A missing province or building counts as level 0, so a value of 0
    // is met even there.
    return BuiltLevel(GetScopeTableProvince(scope), m_Building) / 1000 >= m_Value;
}

std::string CBuildingTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return YellowText(m_Building.GetName()) +
           GetLocalisedText(ChooseTriggerKey(negated, "BUILDING_AT_LEAST", "BUILDING_LOWER_THAN")) +
           YellowText(std::to_string(m_Value)) + "\n";
}

void CContinentTrigger::ReadValue(CToken token)
{
    // Everything from an earlier read is cleared first, because the "this" and "from" forms return
    // early and would otherwise keep an old name or continent. With them m_Name stays empty, which
    // is what the description shows if the capital has no continent.
    m_Continent = nullptr;
    m_Name.clear();
    SetThisFlag(token.GetType() == TOKEN_this);
    SetFromFlag(token.GetType() == TOKEN_from);
    if (IsThis() || IsFrom())
        return;
    m_Name = token.GetString();
    if (const CMap* map = CMap::GetInstance())
        m_Continent = map->FindContinentByKey(m_Name);
}

const CContinent* CContinentTrigger::GetTarget(const CEventScope& scope) const
{
    // The flags decide before the stored continent. The two country forms are worked out at each
    // call, so they follow a capital that moves, while a named continent was fixed when read.
    if (IsThis())
        return CapitalContinent(scope.GetRoot()->GetCountry());
    if (IsFrom())
        return CapitalContinent(scope.GetFromCountry());
    return m_Continent;
}

bool CContinentTrigger::IsTrue(const CEventScope& scope) const
{
    const CProvince* province = GetScopeTableProvince(scope);
    return province != nullptr && province->GetContinent() == GetTarget(scope);
}

std::string CContinentTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    // A name that names no continent is shown as written; a capital off
    // every continent shows no name.
    const CContinent* target = GetTarget(scope);
    return ProvinceFirstText(scope, ChooseTriggerKey(negated, "IS_ON_THE_CONTINET", "IS_NOT_ON_THE_CONTINET"),
                             target != nullptr ? target->GetName() : m_Name);
}

void CRegionTrigger::ReadValue(CToken token)
{
    m_Name = token.GetString();
    const CMap* map = CMap::GetInstance();
    // With no map present the region stays null and the test is false, but the name is still there
    // for the text.
    m_Region = map != nullptr ? map->FindRegionByName(m_Name) : nullptr;
}

bool CRegionTrigger::IsTrue(const CEventScope& scope) const
{
    const CProvince* province = GetScopeTableProvince(scope);
    // An unresolved region is refused here, before the search, so a wrong name is false for every
    // province.
    if (province == nullptr || m_Region == nullptr)
        return false;
    // A province can belong to several regions, so the whole list is searched. The match is by
    // address, which relies on the province's list and FindRegionByName handing out the same
    // region objects.
    for (const CRegion* region : province->GetRegions())
    {
        if (region == m_Region)
            return true;
    }
    return false;
}

std::string CRegionTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    return ProvinceFirstText(scope, ChooseTriggerKey(negated, "IS_IN_REGION", "IS_NOT_IN_THE_REGION"),
                             m_Region != nullptr ? m_Region->GetName() : m_Name);
}

bool CProvincePointsTrigger::IsTrue(const CEventScope& scope) const
{
    const CProvince* province = GetScopeGameProvince(scope);
    if (province == nullptr)
        return false;
    // Whole points in thousandths, formed in 64 bits so that no value wraps.
    const std::int64_t limit = static_cast<std::int64_t>(m_Value) * 1000;
    std::int64_t value = 0;
    switch (m_Kind)
    {
    case REVOLT_RISK:
        // The province's modifier sets a floor under the risk, and the inner maximum keeps a
        // negative floor from counting as more than 0. With a risk of 2000 and a minimum of 5000
        // the value is 5000, which is above 4 points but not above 5. PURE_REVOLT_RISK leaves this
        // floor out.
        value = std::max<std::int64_t>(
            province->GetRevoltRisk().GetRaw(),
            std::max(0, province->GetModifier().GetValue(MODIFIER_MINIMUM_REVOLT_RISK).GetRaw()));
        break;
    case PURE_REVOLT_RISK: value = province->GetRevoltRisk().GetRaw(); break;
    case NATIONALISM: value = province->GetNationalism().GetRaw(); break;
    }
    // The comparison is strict, unlike the "at least" of CBuildingTrigger: a raw 5000 does not
    // pass a value of 5, but 5001 does.
    return value > limit;
}

std::string CProvincePointsTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyAndValueText(ChooseTriggerKey(negated, m_PositiveKey, m_NegativeKey), std::to_string(m_Value));
}
