// War goals: their saved form, equality and validity.

#include "diplomacy/war_goal.h"

#include "country/country.h"
#include "diplomacy/casus_belli_type.h"
#include "diplomacy/diplomacy_members.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "map/map.h"
#include "map/province.h"
#include "map/region.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "script/event_scope.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <charconv>

namespace
{
// An unset tag writes no key at all, so a goal that is read back keeps its default tag there.
void WriteTagIfSet(CWriter& writer, int key, const CCountryTag& tag)
{
    if (tag.IsValid())
        writer.WriteStringMember(key, tag.GetLetters());
}

// Yellow for the name, white again after it.
std::string WarGoalHighlight(const std::string& name)
{
    return "\xA7Y" + name + "\xA7W";
}

// Tells whether the localised text uses the parameter, so that a missing country or region matters
// only to texts that mention it.
bool WarGoalTextNeeds(const CLocalisedText& text, const char* parameter)
{
    const std::vector<std::string> names = text.GetParameterNames();
    return std::find(names.begin(), names.end(), parameter) != names.end();
}

// The war that the actor's status towards the receiver holds. It is null when the actor names no
// country, when there is no status, or when the status holds no war.
const CWar* WarGoalPairWar(const CCountryTag& actor, const CCountryTag& receiver)
{
    const CCountry* country = actor.GetCountry();
    const CDiplomacyStatus* status = country != nullptr ? country->GetRelation(receiver.GetIndex()) : nullptr;
    return status != nullptr ? status->GetWar() : nullptr;
}
} // namespace

// The type pointer is set from a reference in each constructor and in ReadType, so the other
// methods use it without a null test and ask IsDefined instead.
CWarGoal::CWarGoal() : m_Type(&CCasusBelliTypeDataBase::GetInstance().GetByIndex(0))
{
}

// Only the address of the type is kept, so the type must outlive the goal.
CWarGoal::CWarGoal(const CCasusBelliType& type, const CCountryTag& actor, const CCountryTag& receiver)
    : m_Type(&type), m_Actor(actor), m_Receiver(receiver)
{
}

CWarGoal::CWarGoal(const std::string& typeName, const CCountryTag& actor, const CCountryTag& receiver)
    : m_Type(&CCasusBelliTypeDataBase::GetInstance().GetByName(typeName)), m_Actor(actor), m_Receiver(receiver)
{
}

CWarGoal::~CWarGoal() = default;

void CWarGoal::WriteMembers(CWriter& writer) const
{
    if (m_Region != nullptr)
        writer.WriteStringMember(TOKEN_region, m_Region->GetKey());
    if (m_Type->IsDefined())
        writer.WriteStringMember(TOKEN_casus_belli, m_Type->GetName());
    WriteTagIfSet(writer, TOKEN_country, m_Country);
    WriteTagIfSet(writer, TOKEN_actor, m_Actor);
    WriteTagIfSet(writer, TOKEN_receiver, m_Receiver);
}

bool CWarGoal::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_actor: m_Actor = ReadTagMember(reader); return true;
    case TOKEN_receiver: m_Receiver = ReadTagMember(reader); return true;
    case TOKEN_country: m_Country = ReadTagMember(reader); return true;
    case TOKEN_casus_belli: ReadType(reader); return true;
    case TOKEN_region: ReadRegion(reader); return true;
    default: return false;
    }
}

// By name; failing that, a number is an index into the types.
void CWarGoal::ReadType(CReader& reader)
{
    std::string text;
    reader.ReadString(text);
    const CCasusBelliTypeDataBase& types = CCasusBelliTypeDataBase::GetInstance();
    m_Type = &types.GetByName(text);
    if (m_Type->IsDefined())
        return;
    // A failed parse leaves the index at 0. So "12" gives type 12, while an unknown name such as
    // "abc" ends up as the type at index 0.
    int index = 0;
    std::from_chars(text.data(), text.data() + text.size(), index);
    m_Type = &types.GetByIndex(index);
}

void CWarGoal::ReadRegion(CReader& reader)
{
    std::string name;
    reader.ReadString(name);
    const CMap* map = CMap::GetInstance();
    // Without a map the region becomes null, which the checks below treat as no region chosen.
    m_Region = map != nullptr ? map->FindRegionByName(name) : nullptr;
}

// Types and regions are compared by address, not by name. Two goals that differ only in country or
// region are different goals, so a war can hold both.
bool CWarGoal::operator==(const CWarGoal& other) const
{
    return m_Type == other.m_Type && m_Actor == other.m_Actor && m_Receiver == other.m_Receiver &&
           m_Country == other.m_Country && m_Region == other.m_Region;
}

bool CWarGoal::IsValid() const
{
    return m_Type->IsDefined();
}

bool CWarGoal::IsValidWithTrigger() const
{
    return m_Type->IsDefined() && m_Type->IsValidFor(m_Actor, m_Receiver);
}

// Looks only among the goals the actor itself added. No war means not held, so the checks that end
// in !IsHeldIn pass for a pair at peace.
bool CWarGoal::IsHeldIn(const CWar* war) const
{
    if (war == nullptr)
        return false;
    const std::vector<CWarGoal>& goals = war->GetWarGoals(m_Actor);
    return std::find(goals.begin(), goals.end(), *this) != goals.end();
}

// The condition sees the province as its subject, the receiver as "from" and the actor as root.
bool CWarGoal::IsProvinceAllowed(int province) const
{
    CEventScope root(0, nullptr);
    root.SetCountry(m_Actor);
    CEventScope scope(0, nullptr);
    scope.SetProvince(province);
    scope.SetFromCountry(m_Receiver);
    scope.SetRoot(&root);
    return m_Type->GetAllowedProvince().IsTrue(scope);
}

// Looks for a region that could still be chosen: one of its provinces meets the condition and the
// war does not yet hold this goal for it. If regions A and B qualify and A is already held, B
// makes the result true.
bool CWarGoal::HasFreeAllowedRegion(const CWar* war) const
{
    const CMap* map = CMap::GetInstance();
    if (map == nullptr)
        return false;
    CEventScope root(0, nullptr);
    root.SetCountry(m_Actor);
    CEventScope scope(0, nullptr);
    scope.SetRoot(&root);
    for (const CRegion* region : map->GetRegions())
        for (const int province : region->GetProvinceIter())
        {
            scope.SetProvince(province);
            if (!m_Type->GetAllowedRegions().IsTrue(scope))
                continue;
            // The copy keeps type, actor, receiver and country, so the comparison with the held
            // goals turns on the region alone.
            CWarGoal candidate(*this);
            candidate.m_Region = region;
            if (!candidate.IsHeldIn(war))
                return true;
        }
    return false;
}

bool CWarGoal::CheckConditions() const
{
    const CWar* war = WarGoalPairWar(m_Actor, m_Receiver);
    if (!m_Type->IsDefined())
        return false;
    // A missing country fails at once, whereas a missing region below still passes if a free one
    // can be found.
    if (!m_Type->GetAllowedCountries().IsEmpty() && !m_Country.IsValid())
        return false;
    if (!m_Type->GetAllowedRegions().IsEmpty() && m_Region == nullptr)
        return HasFreeAllowedRegion(war);
    if (!m_Type->GetAllowedProvince().IsEmpty())
    {
        const CCountry* receiver = m_Receiver.GetCountry();
        if (receiver == nullptr)
            return false;
        // One allowed province is enough, and the answer then depends only on whether the goal is
        // already held. A receiver that owns no province fails.
        for (const CProvince* province : receiver->GetOwnedProvinces())
            if (IsProvinceAllowed(province->GetProvinceID()))
                return !IsHeldIn(war);
        return false;
    }
    return !IsHeldIn(war);
}

// Every province of the region is evaluated, whatever the earlier ones gave.
bool CWarGoal::AnyRegionProvinceAllowed(const CEventScope& scope) const
{
    if (m_Region == nullptr)
        return false;
    // Working on a copy keeps the caller's root and "from" while leaving its own scope unchanged.
    CEventScope provinceScope(scope);
    bool any = false;
    for (const int province : m_Region->GetProvinceIter())
    {
        provinceScope.SetProvince(province);
        // The condition stands left of the || on purpose: with the operands swapped,
        // short-circuiting would skip it after the first success.
        any = m_Type->GetAllowedRegions().IsTrue(provinceScope) || any;
    }
    return any;
}

// Tests the goal as it is filled in now. Unlike CheckConditions, it takes the war from the caller
// and fails when a region is needed but none is chosen.
bool CWarGoal::IsApplicable(const CWar* war) const
{
    const CCountry* receiver = m_Receiver.GetCountry();
    if (!m_Type->IsDefined() || receiver == nullptr || receiver->GetNumberOfOwnedProvinces() == 0)
        return false;
    CEventScope root(0, nullptr);
    root.SetCountry(m_Actor);
    CEventScope scope(0, nullptr);
    scope.SetFromCountry(m_Receiver);
    const bool countries = !m_Type->GetAllowedCountries().IsEmpty();
    const bool regions = !m_Type->GetAllowedRegions().IsEmpty();
    if (countries)
    {
        // The receiver is the subject of the country condition. A chosen country replaces it as
        // "from", in both the scope and its root.
        scope.SetCountry(m_Receiver);
        if (m_Country.IsValid())
        {
            scope.SetFromCountry(m_Country);
            root.SetFromCountry(m_Country);
        }
    }
    scope.SetRoot(&root);
    if (countries && !m_Type->GetAllowedCountries().IsTrue(scope))
        return false;
    // This uses the same scope, so the region condition also sees the chosen country as "from"
    // when the type has a country condition.
    if (regions && !AnyRegionProvinceAllowed(scope))
        return false;
    return !IsHeldIn(war);
}

void CWarGoal::ExecuteOnAdd() const
{
    CEventScope scope(0, nullptr);
    scope.SetCountry(m_Actor);
    m_Type->GetOnAdd().Execute(scope, 0);
}

std::string CWarGoal::GetSetupText() const
{
    if (!m_Type->IsDefined())
        return {};
    // The text key is built from the type's name, which is why an undefined type returned an empty
    // text above.
    CLocalisedText text(m_Type->GetName() + "_setup");
    text.SetParameter("ACTOR", WarGoalHighlight(m_Actor.GetName()));
    text.SetParameter("RECIPIENT", WarGoalHighlight(m_Receiver.GetName()));
    // The country is tested before the region, so when the text needs both and neither is set, the
    // player is asked for the country first.
    if (m_Country.IsValid())
        text.SetParameter("THIRD", WarGoalHighlight(m_Country.GetName()));
    else if (WarGoalTextNeeds(text, "THIRD"))
        return GetLocalisedText("WARDIALOG_SELECT_COUNTRY");
    if (m_Region != nullptr)
        text.SetParameter("STATE", WarGoalHighlight(m_Region->GetName()));
    else if (WarGoalTextNeeds(text, "STATE"))
        return GetLocalisedText("WARDIALOG_SELECT_STATE");
    // The text starts in white, the colour each highlighted name switches back to.
    return "\xA7W" + text.Format(GetCurrentTextFormat());
}

std::string CWarGoal::GetTypeName() const
{
    return m_Type->GetLocalisedName();
}

// Gives the unlocalised name, the same one WriteMembers saves, or an empty string for an undefined
// type.
std::string CWarGoal::GetCBTypeTag() const
{
    return m_Type->IsDefined() ? m_Type->GetName() : std::string();
}

bool CWarGoal::IsCivilWar() const
{
    return m_Type->IsCivilWar();
}
