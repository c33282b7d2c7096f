// Politics and technology conditions.

#include "script/politics_triggers.h"

#include "country/country.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/ideology_data.h"
#include "institutions/law.h"
#include "institutions/minister.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "script/event_scope.h"
#include "script/leaf_trigger.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{
// The hex escapes end before R and W because these are no hex digits. A letter from A to F in that
// place would be read as part of the escape.
const char* const NO_SUCH_IDEOLOGY = "\xA7RNO_SUCH_IDEOLOGY\xA7W";

// The minister registered under the id; null when the registry holds
// nothing there, or an object of another class.
const CMinister* FindMinister(int id)
{
    const CReferenceObject* found =
        CIdRegistry::GetInstance().Find(CID(CMinister::ID_TYPE, static_cast<std::uint32_t>(id)));
    // A dynamic_cast of null gives null, so an empty id and an object of another class end in the
    // same result and callers need one test.
    return dynamic_cast<const CMinister*>(found);
}

// The ruling ideology; null when the country holds none.
const CIdeology* RulingIdeology(const CCountry* country)
{
    // Accepting null lets callers pass the result of GetScopeCountry straight in. It also means
    // that a non-null ideology proves there was a country.
    if (country == nullptr)
        return nullptr;
    const CIdeology& ideology = country->GetRulingIdeology();
    return ideology.IsValid() ? &ideology : nullptr;
}

std::string IdeologyName(const CIdeology* ideology, const CCountryTag& country)
{
    return ideology != nullptr ? ideology->GetSuffixedName(country.ToString()) : NO_SUCH_IDEOLOGY;
}

std::string RenderValue(const char* key, const char* name, const std::string& value, const char* secondName,
                        const std::string& second)
{
    CLocalisedText text(key);
    text.SetParameter(name, value);
    text.SetParameter(secondName, second);
    return text.Format(GetCurrentTextFormat());
}

// Whether the minister also sits in a position whose holder cannot be changed.
bool HoldsFixedPosition(const CCountry& country, const CMinister& minister)
{
    for (const CGovernmentPosition* position : CGovernmentPositionDataBase::GetInstance().GetEntries())
    {
        // Ministers are compared by address: the same object returned for two positions is one
        // person holding both.
        if (position->IsValid() && !position->IsChangeable() && &country.GetMinister(position->GetIndex()) == &minister)
            return true;
    }
    return false;
}

// A minister counts only if he sits in a changeable position and holds no fixed one as well. If
// one man fills a fixed and a changeable post and every other changeable post is vacant, the
// answer is false.
bool HasRemovableMinister(const CCountry& country)
{
    for (const CGovernmentPosition* position : CGovernmentPositionDataBase::GetInstance().GetEntries())
    {
        if (!position->IsValid() || !position->IsChangeable())
            continue;
        const CMinister& minister = country.GetMinister(position->GetIndex());
        // A vacant post gives a minister that is not valid, so this is tested before the second
        // walk over the positions.
        if (minister.IsValid() && !HoldsFixedPosition(country, minister))
            return true;
    }
    return false;
}
} // namespace

void CGovernmentTrigger::ReadValue(CToken token)
{
    // The name is resolved once, while the script is read, so the government database must be
    // filled by then. An unknown name leaves null, which makes IsTrue false for every country.
    m_Government = CGovernmentDataBase::GetInstance().FindByName(token.GetTextView());
}

bool CGovernmentTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    // Compares addresses, so the country must hold the very object that the database returned for
    // the name.
    return m_Government != nullptr && country != nullptr && &country->GetGovernment() == m_Government;
}

std::string CGovernmentTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyAndValueText(ChooseTriggerKey(negated, "HAVE", "HAVE_NOT"),
                           m_Government != nullptr ? m_Government->GetName() : std::string());
}

void CIdeologyGroupTrigger::ReadValue(CToken token)
{
    m_Group = CIdeologyDataBase::GetInstance().FindGroup(token.GetString());
}

bool CIdeologyGroupTrigger::IsTrue(const CEventScope& scope) const
{
    const CIdeology* ruling = RulingIdeology(GetScopeCountry(scope));
    // The test of m_Group keeps an unknown group from matching an ideology whose own group is
    // null.
    return m_Group != nullptr && ruling != nullptr && ruling->GetGroup() == m_Group;
}

std::string CIdeologyGroupTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return GetLocalisedTextWithParameter(
        "NAME", ChooseTriggerKey(negated, "IDEOLOGYG_IS_EQUAL_TO_TRIGGER", "IDEOLOGYG_IS_NOT_TRIGGER"),
        m_Group != nullptr ? m_Group->GetKey() : NO_SUCH_IDEOLOGY);
}

CIsIdeologyEqualTrigger::CIsIdeologyEqualTrigger(const std::string& name)
    : m_Ideology(CIdeologyDataBase::GetInstance().FindByName(name))
{
}

bool CIsIdeologyEqualTrigger::IsTrue(const CEventScope& scope) const
{
    const CIdeology* ruling = RulingIdeology(GetScopeCountry(scope));
    // Without the first test two nulls would compare equal, and an unknown ideology name would
    // hold for a country that has no ruling ideology.
    return m_Ideology != nullptr && ruling == m_Ideology;
}

std::string CIsIdeologyEqualTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    return RenderValue(ChooseTriggerKey(negated, "IDEOLOGY_IS_EQUAL_TO_TRIGGER", "IDEOLOGY_IS_NOT_TRIGGER"),
                       "COUNTRY", scope.GetCountry().GetName(), "NAME", IdeologyName(m_Ideology, scope.GetCountry()));
}

// Depends on the registered minister and the trigger date alone; the scope is not consulted.
bool CIsMinisterAliveTrigger::IsTrue(const CEventScope&) const
{
    const CMinister* minister = FindMinister(m_Value);
    if (minister == nullptr || !minister->IsValid())
        return false;
    const COrvDate today = GetTriggerDate();
    // Both ends count: the condition already holds on the start date and still holds on the death
    // date itself.
    return minister->GetStartDate() <= today && today <= minister->GetDeathDate();
}

std::string CIsMinisterAliveTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    const CMinister* minister = FindMinister(m_Value);
    // Only an id without a minister ends here. A minister who is found but not valid still gets
    // the normal text, although IsTrue is false for him.
    if (minister == nullptr)
        return "\xA7RCOULD_NOT_FIND_MINISTER";
    return GetLocalisedTextWithParameter(
        "NAME", ChooseTriggerKey(negated, "MINISTER_ALIVE_TRIGGER", "MINISTER_IS_NOT_ALIVE_TRIGGER"),
        minister->GetMinisterName());
}

bool CGovernmentPositionTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    // An id that names no registered minister is false at once, whoever holds the post.
    if (country == nullptr || FindMinister(m_Value) == nullptr)
        return false;
    const CMinister& seated = country->GetMinister(m_Position.GetIndex());
    // The seat is matched by id number, not by address as in HoldsFixedPosition. The validity test
    // comes first so that a vacant seat cannot match through its id.
    return seated.IsValid() && seated.GetId().GetId() == static_cast<std::uint32_t>(m_Value);
}

std::string CGovernmentPositionTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    // Without a minister under the id the id stands in for the name.
    const CMinister* minister = FindMinister(m_Value);
    return RenderValue(ChooseTriggerKey(negated, "GOVERNMENT_POSITION_TRIGGER", "GOVERNMENT_POSITION_NOT_TRIGGER"),
                       "NAME", minister != nullptr ? minister->GetMinisterName() : std::to_string(m_Value),
                       "POSITION", m_Position.GetName());
}

bool CHasRemovableMinisterTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    // The finding is compared with the yes or no of the script. A missing country counts as having
    // no removable minister, so with m_Value false the condition is true there.
    return (country != nullptr && HasRemovableMinister(*country)) == m_Value;
}

std::string CHasRemovableMinisterTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return GetLocalisedText(ChooseYesNoKey(negated, m_Value, "HAS_REMOVABLE_MINISTER", "HAS_NO_REMOVABLE_MINISTER"));
}

// Starting from the null law keeps m_Law non-null from construction on, even if no value is ever
// read. GetDescription relies on this and dereferences it without a test.
CLawTrigger::CLawTrigger(const CLawGroup& group) : m_Group(group), m_Law(&CNullLaw::GetInstance())
{
}

void CLawTrigger::ReadValue(CToken token)
{
    const CLaw* law = CLawDataBase::GetInstance().FindLaw(token.GetTextView());
    // An unknown name falls back to the null law instead of null, which keeps the constructor's
    // rule.
    m_Law = law != nullptr ? law : &CNullLaw::GetInstance();
    if (law == nullptr)
        LOG(LOG_CATEGORY_ERROR) << "Unknown law '" << token.GetTextView() << "' in trigger." << std::endl;
}

bool CLawTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    // Laws are compared by address within the group's slot. After an unknown name the condition
    // holds only where the country's slot returns the null law object itself.
    return country != nullptr && &country->GetLaw(m_Group.GetIndex()) == m_Law;
}

std::string CLawTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    return RenderValue(ChooseTriggerKey(negated, "IS_LAW_TRIGGER", "IS_NOT_LAW_TRIGGER"), "LAW",
                       m_Law->GetSuffixedName(scope.GetCountry().ToString()), "GROUP", m_Group.GetKey());
}

bool CRulingIdeologyValueTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    const CIdeology* ruling = RulingIdeology(country);
    // m_Values is a pointer to the CCountry getter that the derived class chose, so one test
    // serves organisation and popularity alike. The call through country needs no null test of its
    // own, as ruling is null whenever country is. The bound is included: a value of 25 meets a
    // threshold of 25.
    return ruling != nullptr && (country->*m_Values)().GetValue(*ruling) >= m_Value;
}

std::string CRulingIdeologyValueTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    // The party named is the one ruling in the scope at this moment, so the text for the same
    // condition can differ between countries and over time.
    const CIdeology* ruling = RulingIdeology(GetScopeCountry(scope));
    return RenderValue(ChooseTriggerKey(negated, m_PositiveKey, m_NegativeKey), "IDEOLOGY",
                       IdeologyName(ruling, scope.GetCountry()), "VALUE", FixedToStringTrimmed(m_Value.GetRaw()));
}

CRulingOrganisationTrigger::CRulingOrganisationTrigger()
    : CRulingIdeologyValueTrigger(&CCountry::GetIdeologyOrganization, "ORGANISATION_IS_ATLEAST_TRIGGER",
                                  "ORGANISATION_IS_NOT_TRIGGER")
{
}

CRulingPopularityTrigger::CRulingPopularityTrigger()
    : CRulingIdeologyValueTrigger(&CCountry::GetIdeologyPopularity, "POPULARITY_IS_ATLEAST_TRIGGER",
                                  "POPULARITY_IS_NOT_TRIGGER")
{
}

bool CAllOrganisationPopularityTrigger::ReadMember(CReader& reader, int keyToken)
{
    if (reader.IsValueBlock())
    {
        reader.SkipValue();
        return true;
    }
    // A plain value under any other key leaves both thresholds as they are. If a known key appears
    // twice, the later value replaces the earlier.
    if (keyToken != TOKEN_organisation && keyToken != TOKEN_popularity)
        return true;
    // Whole numbers: the decimals are dropped, and the thousandths saturate.
    const std::int64_t whole = static_cast<std::int64_t>(ReadLeadingInteger(reader.GetValueText())) * 1000;
    // The product is formed in 64 bits and then held to the 32-bit range: "12.9" is read as 12 and
    // stored as 12000, while 3000000 would be 3000000000 and is stored as 2147483647.
    const CFixedPoint value = CFixedPoint::FromRaw(static_cast<std::int32_t>(
        std::clamp<std::int64_t>(whole, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max())));
    (keyToken == TOKEN_organisation ? m_Organisation : m_Popularity) = value;
    return true;
}

bool CAllOrganisationPopularityTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    if (country == nullptr || !m_Ideology.IsValid())
        return false;
    // Either threshold is enough. With organisation 30 and popularity 50, a party at 35 and 10
    // passes, and one at 29 and 49 does not. The party is the condition's own m_Ideology, whether
    // it rules or not.
    return country->GetIdeologyOrganization().GetValue(m_Ideology) >= m_Organisation ||
           country->GetIdeologyPopularity().GetValue(m_Ideology) >= m_Popularity;
}

std::string CAllOrganisationPopularityTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    CLocalisedText text(ChooseTriggerKey(negated, "ALL_ORG_POP_IS_ATLEAST_TRIGGER", "ALL_ORG_POP_IS_NOT_TRIGGER"));
    // The address of a member is never null, so the NO_SUCH_IDEOLOGY text cannot appear here, even
    // for an ideology that is not valid.
    text.SetParameter("IDEOLOGY", IdeologyName(&m_Ideology, scope.GetCountry()));
    text.SetParameter("ORGANISATION", FixedToStringTrimmed(m_Organisation.GetRaw()));
    text.SetParameter("POPULARITY", FixedToStringTrimmed(m_Popularity.GetRaw()));
    return text.Format(GetCurrentTextFormat());
}

bool CTechnologyTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    // The level itself is enough: with m_Value 3, a country at level 3 passes and one at level 2
    // does not.
    return country != nullptr && country->GetTechnologyStatus().GetLevel(m_Technology) >= m_Value;
}

std::string CTechnologyTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    // Put together by hand rather than through CLocalisedText parameters: only the comparison
    // phrase in the middle is localised, so the order of name, folder, phrase and level is fixed
    // here. The text ends with its own line break.
    return "\xA7Y" + m_Technology.GetName() + " (" + m_Technology.GetFolder().GetName() + ")\xA7W" +
           GetLocalisedText(ChooseTriggerKey(negated, "TECHNOLOGY_HIGHER_THAN", "TECHNOLOGY_LOWER_THAN")) + "\xA7Y" +
           std::to_string(m_Value) + "\xA7W\n";
}
