// Province ownership and control conditions.

#include "script/province_ownership_triggers.h"

#include "ai/ai_goals.h"
#include "country/country.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/province_template.h"
#include "persistence/keywords.h"
#include "script/event_scope.h"
#include "script/leaf_trigger.h"
#include "script/rebel_core_country.h"
#include "text/colour_codes.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/unit.h"

namespace
{

// Object first: the object in yellow, the key's text and "\n".
std::string ObjectFirstText(const std::string& object, const char* key)
{
    return YellowText(object) + GetLocalisedText(key) + "\n";
}

bool HasUnitOf(const CProvince& province, const CCountryTag& country)
{
    // One unit is enough, so the search stops at the first match. The unit's owner is compared,
    // not the owner or controller of the province it stands in.
    for (const CUnit* unit : province.GetUnits())
    {
        if (unit->GetOwner() == country)
            return true;
    }
    return false;
}

// The country an "is_core" condition without a province id tests, and the
// one its text shows.
struct SCoreCountry
{
    CCountryTag m_Tested;
    CCountryTag m_Shown;
};

SCoreCountry ChooseCoreCountry(const CEventScope& scope, const CProvince* province, bool rebels,
                               const CCountryTag& named, bool thisFlag, bool fromFlag)
{
    // The order sets the priority: "this", then "from", then the rebels, then a named country, and
    // last the scope's country. CIsCoreTrigger::IsTrue and GetDescription both come through here,
    // so test and text make the same choice.
    if (thisFlag)
        return {scope.GetThisTag(), scope.GetThisTag()};
    if (fromFlag)
        return {scope.GetFromCountry(), scope.GetFromCountry()};
    if (rebels)
    {
        const SRebelCoreCountry rebel = GetRebelCoreCountry(scope, province);
        // For rebels the tested and the shown country can differ. When no rebel country is found
        // the text shows the scope's country, while the test still uses the tag it was given.
        return {rebel.m_Tested, rebel.m_Found ? rebel.m_Shown : scope.GetCountry()};
    }
    // An invalid tag means that no country was named. This is also the path of the form with a
    // province id, since reading an id leaves the tag invalid.
    const CCountryTag chosen = named.IsValid() ? named : scope.GetCountry();
    return {chosen, chosen};
}
} // namespace

const CProvince* GetTableProvince(int id)
{
    const CMap* map = CMap::GetInstance();
    // Without a map the answer is null, so conditions can be evaluated or described before one
    // exists.
    return map != nullptr ? map->GetProvince(id) : nullptr;
}

bool IsTableProvinceId(int id)
{
    // Ids below 1 are refused before the table is asked, so 0 does not count as a province id even
    // if the table has an entry for it. Code that gets true here may dereference GetTableProvince
    // for the same id.
    return id >= 1 && GetTableProvince(id) != nullptr;
}

std::string GetTableProvinceName(int id)
{
    // An id that names no province is shown as its number, so the text still tells which id was
    // written.
    return IsTableProvinceId(id) ? GetTableProvince(id)->GetName() : std::to_string(id);
}

const CProvince* GetScopeTableProvince(const CEventScope& scope)
{
    // The scope's id goes to the table as it is. GetScopeGameProvince adds the test for
    // NO_PROVINCE, so the choice between the two decides how a scope without a province is
    // treated.
    return GetTableProvince(scope.GetProvince());
}

std::string GetScopeProvinceName(const CEventScope& scope)
{
    const CProvince* province = GetScopeTableProvince(scope);
    return province != nullptr ? province->GetName() : std::string();
}

const CProvince* GetScopeGameProvince(const CEventScope& scope)
{
    return scope.GetProvince() != CEventScope::NO_PROVINCE ? GetScopeTableProvince(scope) : nullptr;
}

void CProvinceHolderTrigger::ReadValue(CToken token)
{
    // The base class reads the number into m_Value, so it has to run before the id is reported.
    CIntTrigger::ReadValue(token);
    ReportProvinceIdValue(m_Value);
}

bool CProvinceHolderTrigger::IsTrue(const CEventScope& scope) const
{
    // This guard allows the dereference below. The id is checked again at each test because
    // reporting a bad id does not stop the condition from being used.
    if (!IsTableProvinceId(m_Value))
        return false;
    const CProvince& province = *GetTableProvince(m_Value);
    // The province comes from the value and the country from the scope; the scope's own province
    // plays no part.
    return (m_Controller ? province.GetController() : province.GetOwner()) == scope.GetCountry();
}

std::string CProvinceHolderTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyAndValueText(ChooseTriggerKey(negated, m_PositiveKey, m_NegativeKey), GetTableProvinceName(m_Value));
}

void CProvinceHolderTrigger::CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated,
                                            int weight) const
{
    // No goal for a province the map does not have.
    if (negated || !IsTableProvinceId(m_Value) || strategy.GetCountry() != scope.GetCountry() || IsTrue(scope))
        return;
    // The goal belongs to the country the strategy is for, so a condition on another country has
    // been left out above, as has a province that is already held.
    strategy.AddConquerProvince(m_Value, weight);
}

void CIsCoreTrigger::ReadValue(CToken token)
{
    // The earlier form is wiped before reading. IsTrue looks at m_Value first, so a leftover id
    // would override a country or keyword read later.
    m_Rebels = false;
    m_Value = 0;
    m_Country = CCountryTag();
    SetThisFlag(token.GetType() == TOKEN_this);
    SetFromFlag(token.GetType() == TOKEN_from);
    if (IsThis() || IsFrom())
        return;
    const std::string_view text = token.GetTextView();
    // "REB" is tested before the number and tag readings. A result of 0 from the integer reading
    // means no province id, and the text is then taken as a country tag: "1234" becomes province
    // 1234, "GER" becomes a tag.
    if (text == "REB")
        m_Rebels = true;
    else if (const int id = ReadLeadingInteger(text); id != 0)
    {
        m_Value = id;
        ReportProvinceIdValue(id);
    }
    else
        m_Country = CCountryTag::FromText(text);
}

bool CIsCoreTrigger::IsTrue(const CEventScope& scope) const
{
    // A given id replaces the scope's province. If that id is not on the map the result is null
    // and the condition false, with no fallback to the scope's province.
    const CProvince* province = m_Value != 0 ? (IsTableProvinceId(m_Value) ? GetTableProvince(m_Value) : nullptr)
                                             : GetScopeTableProvince(scope);
    if (province == nullptr)
        return false;
    const CCountryTag country = ChooseCoreCountry(scope, province, m_Rebels, m_Country, IsThis(), IsFrom()).m_Tested;
    // The tag is checked before the cores, so a scope that yields no country makes the condition
    // false.
    return country.IsValid() && province->HasCore(country);
}

std::string CIsCoreTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    if (m_Value > 0)
        return KeyAndValueText(ChooseTriggerKey(negated, "HAVE_CORE_IN", "HAVENT_CORE"),
                               GetTableProvinceName(m_Value));
    // The text takes m_Shown, where IsTrue takes m_Tested; the two differ only for rebels.
    const CCountryTag shown =
        ChooseCoreCountry(scope, GetScopeTableProvince(scope), m_Rebels, m_Country, IsThis(), IsFrom()).m_Shown;
    // With no country to name there is nothing to say, so the line is left out altogether.
    if (!shown.IsValid())
        return std::string();
    CLocalisedText text(ChooseTriggerKey(negated, "IS_COUNTRY_CORE", "IS_NOT_COUNTRY_CORE"));
    text.SetParameter("COUNTRYADJ", YellowText(shown.GetAdjective()));
    return text.Format(GetCurrentTextFormat()) + "\n";
}

void COwnedByTrigger::ReadValue(CToken token)
{
    // Both flags are set on each read, and the tag is emptied for the keyword forms, so nothing of
    // an earlier value survives.
    SetThisFlag(token.GetType() == TOKEN_this);
    SetFromFlag(token.GetType() == TOKEN_from);
    m_Country = IsThis() || IsFrom() ? CCountryTag() : CCountryTag::FromText(token.GetTextView());
}

CCountryTag COwnedByTrigger::GetTested(const CEventScope& scope) const
{
    // "this" and "from" are looked up in the scope at each call. IsTrue, GetDescription and
    // CollectAIGoals share this method and so agree on the country.
    if (IsThis())
        return scope.GetThisTag();
    if (IsFrom())
        return scope.GetFromCountry();
    return m_Country;
}

bool COwnedByTrigger::IsTrue(const CEventScope& scope) const
{
    const CProvince* province = GetScopeGameProvince(scope);
    return province != nullptr && province->GetOwner() == GetTested(scope);
}

std::string COwnedByTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    return CountryFormText(ChooseTriggerKey(negated, "OWNED_BY", "NOT_OWNED_BY"), GetTested(scope));
}

void COwnedByTrigger::CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const
{
    if (GetScopeGameProvince(scope) == nullptr)
        return;
    const bool ours = GetTested(scope) == strategy.GetCountry();
    const bool held = IsTrue(scope);
    // Conquest helps in two cases. Plain, the strategy's country is the one that should own the
    // province and does not. Negated, another country must not own it and does, so taking it away
    // meets the condition. A negated condition on the strategy's own country gives no goal, since
    // conquest cannot bring that about.
    if (negated ? !ours && held : ours && !held)
        strategy.AddConquerProvince(scope.GetProvince(), weight);
}

void CControlledByTrigger::ReadValue(CToken token)
{
    SetThisFlag(token.GetType() == TOKEN_this);
    SetFromFlag(token.GetType() == TOKEN_from);
    // "owner" is a third keyword beside "this" and "from". It is kept as a flag because the owner
    // is known only once there is a province to test.
    m_Owner = token.GetType() == TOKEN_owner;
    m_Country = IsThis() || IsFrom() || m_Owner ? CCountryTag() : CCountryTag::FromText(token.GetTextView());
}

bool CControlledByTrigger::IsTrue(const CEventScope& scope) const
{
    const CProvince* province = GetScopeGameProvince(scope);
    if (province == nullptr)
        return false;
    const CCountryTag& controller = province->GetController();
    // The keyword forms have to be handled before the last line, since m_Country is an invalid tag
    // for them.
    if (IsThis())
        return controller == scope.GetThisTag();
    if (IsFrom())
        return controller == scope.GetFromCountry();
    // The owner is read at test time, so the condition follows a change of ownership. It is true
    // while the province is not occupied by another country.
    if (m_Owner)
        return controller == province->GetOwner();
    return controller == m_Country;
}

std::string CControlledByTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    const char* key = ChooseTriggerKey(negated, "CONTROLLED_BY", "NOT_CONTROLLED_BY");
    // The owner form shows a fixed phrase and not a country's name, so it reads the same in every
    // scope.
    if (m_Owner)
        return KeyAndValueText(key, GetLocalisedText("ITS_OWNER"));
    return CountryFormText(key, IsThis() ? scope.GetThisTag() : IsFrom() ? scope.GetFromCountry() : m_Country);
}

void CCapitalTrigger::ReadValue(CToken token)
{
    CIntTrigger::ReadValue(token);
    ReportProvinceIdValue(m_Value);
}

bool CCapitalTrigger::IsTrue(const CEventScope& scope) const
{
    // Ids are compared as they are: an id outside the map is no capital.
    const CCountry* country = GetScopeCountry(scope);
    return country != nullptr && country->GetCapital() == m_Value;
}

std::string CCapitalTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyAndValueText(ChooseTriggerKey(negated, "THE_CAPITAL_IS", "THE_CAPITAL_IS_NOT"),
                           GetTableProvinceName(m_Value));
}

bool CIsCapitalTrigger::IsTrue(const CEventScope& scope) const
{
    const CProvince* province = GetScopeTableProvince(scope);
    // The result starts as false and is compared with the value only at the end. So "no" is true
    // for a missing or ownerless province, unlike CEmptyTrigger, which is false for both values
    // without a province.
    bool capital = false;
    if (province != nullptr && province->GetOwner().IsValid())
    {
        const CCountry* owner = GetTriggerCountry(province->GetOwner());
        // A province is a capital only for its present owner: one that was taken from a country
        // and is still recorded as that country's capital does not count.
        capital = owner != nullptr && owner->GetCapital() == province->GetProvinceID();
    }
    return capital == m_Value;
}

std::string CIsCapitalTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    return ObjectFirstText(GetScopeProvinceName(scope), ChooseYesNoKey(negated, m_Value, "IS_CAPITAL", "IS_NOT_CAPITAL"));
}

void CProvinceIdTrigger::ReadValue(CToken token)
{
    CIntTrigger::ReadValue(token);
    ReportProvinceIdValue(m_Value);
}

bool CProvinceIdTrigger::IsTrue(const CEventScope& scope) const
{
    // The ids are compared directly, with no map lookup, so the test needs no loaded province.
    return scope.GetProvince() == m_Value;
}

std::string CProvinceIdTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyAndValueText(ChooseTriggerKey(negated, "PROVINCE_IS", "PROVINCE_IS_NOT"), GetTableProvinceName(m_Value));
}

bool CEmptyTrigger::IsTrue(const CEventScope& scope) const
{
    const CProvince* province = GetScopeGameProvince(scope);
    // The negation binds before the comparison, so this reads as (has no owner) == m_Value.
    return province != nullptr && !province->GetOwner().IsValid() == m_Value;
}

std::string CEmptyTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    // The two flags cancel out: a negated "yes" and a plain "no" both say the province is not
    // empty, while a negated "no" and a plain "yes" go on to the text below.
    if (negated == m_Value)
        return ObjectFirstText(GetScopeProvinceName(scope), "IS_NOT_EMPTY");
    return YellowText(GetScopeProvinceName(scope)) + GetLocalisedText("IS_EMPTY") + COLOUR_WHITE + "\n";
}

bool CUnitsInProvinceTrigger::IsTrue(const CEventScope& scope) const
{
    const CProvince* province = GetScopeTableProvince(scope);
    // In the "this" and "from" forms one unit of that country is enough, and m_Value is not looked
    // at.
    if (IsThis() || IsFrom())
        return province != nullptr && HasUnitOf(*province, IsThis() ? scope.GetThisTag() : scope.GetFromCountry());
    // The number form counts the units of all countries together. A missing province counts as 0
    // units, so it still meets a value of 0, whereas the country form above is false there.
    return (province != nullptr ? province->GetNumberOfUnits() : 0) >= m_Value;
}

std::string CUnitsInProvinceTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    if (IsThis() || IsFrom())
    {
        CLocalisedText text(ChooseTriggerKey(negated, "HAVE_UNITS_IN", "HAVE_NO_UNITS_IN"));
        text.SetParameter("PROVINCE", YellowText(GetScopeProvinceName(scope)));
        text.SetParameter("COUNTRY", YellowText((IsThis() ? scope.GetThisTag() : scope.GetFromCountry()).GetName()));
        return text.Format(GetCurrentTextFormat()) + COLOUR_WHITE + "\n";
    }
    CLocalisedText text(ChooseTriggerKey(negated, "HAVE_MORE_UNITS_IN_THAN", "HAVE_LESS_UNITS_IN_THAN"));
    text.SetParameter("PROVINCE", YellowText(GetScopeProvinceName(scope)));
    return text.Format(GetCurrentTextFormat()) + YellowText(std::to_string(m_Value)) + "\n";
}

// The override is deliberately empty in effect: this condition adds no goal to the strategy in any
// of its forms.
void CUnitsInProvinceTrigger::CollectAIGoals(CAIGoals&, const CEventScope&, bool, int) const
{
}

CCountryTag CCountryUnitsInProvinceTrigger::GetTested(const CEventScope& scope) const
{
    if (IsThis())
        return scope.GetThisTag();
    // "from" is taken from the root scope here, where COwnedByTrigger and CControlledByTrigger ask
    // the scope they are given.
    if (IsFrom())
        return scope.GetRoot()->GetFromCountry();
    // The value of this trigger is the country itself, not a number of units.
    return m_Value;
}

bool CCountryUnitsInProvinceTrigger::IsTrue(const CEventScope& scope) const
{
    const CProvince* province = GetScopeTableProvince(scope);
    return province != nullptr && HasUnitOf(*province, GetTested(scope));
}

std::string CCountryUnitsInProvinceTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    CLocalisedText text(
        ChooseTriggerKey(negated, "COUNTRY_HAS_UNITS_IN_PROVINCE_TRIGGER", "COUNTRY_HAS_NO_UNITS_IN_PROVINCE_TRIGGER"));
    text.SetParameter("COUNTRY", GetTested(scope).GetName());
    text.SetParameter("PROVINCE", GetScopeProvinceName(scope));
    return text.Format(GetCurrentTextFormat());
}

bool CHasEmptyAdjacentProvinceTrigger::IsTrue(const CEventScope& scope) const
{
    // Ids of 0 and below are turned away before the table is asked.
    if (scope.GetProvince() <= 0)
        return false;
    const CProvince* province = GetScopeTableProvince(scope);
    // The adjacencies are held by the province's template, so a province without one has no
    // neighbours to search.
    if (province == nullptr || province->GetTemplate() == nullptr)
        return false;
    for (const SAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
    {
        const CProvince* neighbour = GetTableProvince(adjacency.m_Neighbour);
        // Empty means without an owner, as in CEmptyTrigger. A neighbour id that finds no province
        // is skipped. Neither the kind of adjacency nor the kind of province is tested, so any
        // ownerless neighbour makes the condition true.
        if (neighbour != nullptr && !neighbour->GetOwner().IsValid())
            return true;
    }
    return false;
}

std::string CHasEmptyAdjacentProvinceTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyOnlyText(ChooseTriggerKey(negated, "HAVE_EMPTY_ADJACENT_PROVINCE", "HAVE_NO_EMPTY_ADJACENT_PROVINCE"));
}
