// Casus belli, war goal, threat and faction conditions.

#include "script/casus_belli_triggers.h"

#include "ai/ai_goals.h"
#include "country/country.h"
#include "diplomacy/casus_belli_type.h"
#include "diplomacy/casus_belli_use.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "script/event_scope.h"
#include "script/leaf_trigger.h"
#include "text/localised_text.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Set while this thread asks whether a casus belli is usable: the types'
// validity conditions may hold "casus_belli" again.
thread_local int g_CasusBelliDepth = 0;

// Counts one running test for as long as the guard lives, so the count drops again on every way
// out of the block, an exception included. Copying is deleted because a copy would lower the count
// without having raised it.
class CCasusBelliDepth
{
public:
    CCasusBelliDepth() { ++g_CasusBelliDepth; }
    ~CCasusBelliDepth() { --g_CasusBelliDepth; }
    CCasusBelliDepth(const CCasusBelliDepth&) = delete;
    CCasusBelliDepth& operator=(const CCasusBelliDepth&) = delete;
};

// Whether the actor, in the war it fights against the receiver, added a
// war goal against the receiver; of the type at the index unless it is
// negative. A status without a war (one that ended today) holds none.
bool HasWarGoal(const CDiplomacyStatus* status, const CCountryTag& actor, const CCountryTag& receiver, int typeIndex)
{
    const CWar* war = status != nullptr ? status->GetWar() : nullptr;
    if (war == nullptr)
        return false;
    const std::vector<CWarGoal>& goals = war->GetWarGoals(actor);
    return std::any_of(goals.begin(), goals.end(), [&receiver, typeIndex](const CWarGoal& goal) {
        // The recipient is checked on each goal, since the list holds the actor's goals in the
        // whole war and not just those against this receiver.
        return goal.GetRecipient() == receiver && (typeIndex < 0 || goal.GetType().GetIndex() == typeIndex);
    });
}

// A missing country gives the null faction, so callers get an object they can ask straight away.
// It returns a reference to the shared object because callers compare factions by address; a copy
// would match nothing.
const CFaction& FactionOf(const CCountryTag& tag)
{
    const CCountry* country = GetTriggerCountry(tag);
    return country != nullptr ? country->GetFaction() : CNullFaction::GetInstance();
}

} // namespace

CCasusBelliTrigger::CCasusBelliTrigger()
    : CNamedCountryTrigger(ERule::B, EText::COUNTRY, "HAVE_CASUS_BELLI_AGAINST", "HAVE_NOT_CASUS_BELLI_AGAINST")
{
}

// The count is tested before any lookup, so a nested test ends at once. When a type's validity
// asks for "casus_belli" again, the outer call has raised the count from 0 to 1, the inner call
// sees 1 and answers false, and the outer call carries on with that answer.
bool CCasusBelliTrigger::IsTrue(const CEventScope& scope) const
{
    if (g_CasusBelliDepth > 0)
        return false;
    const CCountryTag named = GetNamed(scope);
    const CDiplomacyStatus* status = GetScopeStatus(scope, named);
    if (status == nullptr)
        return false;
    // The guard needs a name: an unnamed temporary would be destroyed at the end of its own
    // statement, before the call below. As a local it lives until the result has been computed.
    const CCasusBelliDepth depth;
    return CanUseAnyCasusBelli(*status, scope.GetCountry(), named);
}

CHasWarGoalTrigger::CHasWarGoalTrigger()
    : CNamedCountryTrigger(ERule::B, EText::COUNTRY, "HAS_WAR_GOAL_AGAINST", "HAS_NO_WAR_GOAL_AGAINST")
{
}

bool CHasWarGoalTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountryTag named = GetNamed(scope);
    // The scope country is the actor and the named country the receiver; -1 accepts a goal of
    // whichever type.
    return HasWarGoal(GetScopeStatus(scope, named), scope.GetCountry(), named, -1);
}

bool CHasCasusBelliTrigger::ReadMember(CReader& reader, int keyToken)
{
    // A member whose value is a block is consumed whole, so that its contents are not taken for
    // members of this condition.
    if (reader.IsValueBlock())
    {
        reader.SkipValue();
        return true;
    }
    if (keyToken == TOKEN_type)
        m_TypeName = reader.GetValueText();
    else if (keyToken == TOKEN_actor)
        ReadCountryMember(reader.GetValueToken(), m_Actor);
    return true;
}

// Searches by name on the first call and keeps only the index, in an atomic because this const
// method can run on several threads at once. Later calls go straight to the database by index.
const CCasusBelliType& CHasCasusBelliTrigger::GetType() const
{
    const CCasusBelliTypeDataBase& types = CCasusBelliTypeDataBase::GetInstance();
    int index = m_TypeIndex.load(std::memory_order_acquire);
    if (index == UNRESOLVED)
    {
        // Two threads may both look it up; they find the same index.
        index = types.GetByName(m_TypeName).GetIndex();
        m_TypeIndex.store(index, std::memory_order_release);
    }
    return types.GetByIndex(index);
}

// Both "this" and "from" are answered from the root scope, not the current one, so moving into a
// nested scope does not change the actor. Without an actor in the script the default tag comes
// back, which is why callers test IsValid().
CCountryTag CHasCasusBelliTrigger::GetActor(const CEventScope& scope) const
{
    if (IsThis())
        return scope.GetRoot()->GetCountry();
    if (IsFrom())
        return scope.GetRoot()->GetFromCountry();
    return m_Actor;
}

bool CHasCasusBelliTrigger::IsTrue(const CEventScope& scope) const
{
    const CCasusBelliType& type = GetType();
    if (!type.IsDefined())
    {
        // Once per condition: the condition is tested for every country each day.
        if (!m_Reported.exchange(true))
            LOG(LOG_CATEGORY_ERROR) << "Error in has_cb trigger - invalid CB type!" << std::endl;
        return false;
    }
    const CCountryTag& country = scope.GetCountry();
    const CCountryTag actor = GetActor(scope);
    // The roles are turned round here: the actor's goals are searched for one aimed at the scope
    // country. An actor without such a goal does not end the test; the loop below still tries the
    // countries at war with the scope country.
    if (actor.IsValid() && HasWarGoal(GetScopeStatus(scope, actor), actor, country, type.GetIndex()))
        return true;
    const CCountry* self = GetScopeCountry(scope);
    if (self == nullptr)
        return false;
    for (const CCountryTag& enemy : self->GetCurrentAtWarWith())
    {
        const CCountry* other = enemy.GetCountry();
        if (!enemy.IsValid() || other == nullptr || !other->Exists())
            continue;
        if (HasWarGoal(self->GetRelation(enemy.GetIndex()), enemy, country, type.GetIndex()))
            return true;
    }
    return false;
}

std::string CHasCasusBelliTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    const CCasusBelliType& type = GetType();
    if (!type.IsDefined())
        return "\xA7R(Trigger error)\xA7!";
    const CCountryTag actor = GetActor(scope);
    // The text names the actor only if one resolves in this scope; otherwise it speaks of anyone,
    // which matches the loop over all enemies in IsTrue().
    if (actor.IsValid())
        return LocalizeWithTwoParams(ChooseTriggerKey(negated, "HAVE_CB_FROM", "HAVE_NO_CB_FROM"), "CB",
                                     type.GetLocalisedName(), "ACTOR", actor.GetName());
    return GetLocalisedTextWithParameter(
        "CB", ChooseTriggerKey(negated, "HAVE_CB_FROM_ANYONE", "HAVE_NO_CB_FROM_ANYONE"), type.GetLocalisedName());
}

bool CThreatTrigger::ReadMember(CReader& reader, int keyToken)
{
    if (reader.IsValueBlock())
    {
        reader.SkipValue();
        return true;
    }
    if (keyToken == TOKEN_value)
        m_Threat = ReadLeadingInteger(reader.GetValueText());
    else if (keyToken == TOKEN_which)
        CTagTrigger::ReadValue(reader.GetValueToken());
    return true;
}

CCountryTag CThreatTrigger::GetNamed(const CEventScope& scope) const
{
    return IsThis() ? scope.GetThisTag() : GetRootTag(scope);
}

bool CThreatTrigger::IsTrue(const CEventScope& scope) const
{
    const CDiplomacyStatus* status = GetScopeStatus(scope, GetNamed(scope));
    // A missing status counts as a threat of 0, so a value of 0 or less holds even then.
    const std::int64_t threat = status != nullptr ? status->GetThreat().GetRaw() : 0;
    // The raw threat is in thousandths while the script gives whole points: a value of 25 asks for
    // 25000, so a threat of 24.999 (raw 24999) fails. The product is formed in 64 bits, so a large
    // script value cannot overflow it.
    return threat >= static_cast<std::int64_t>(m_Threat) * 1000;
}

std::string CThreatTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    CLocalisedText text(ChooseTriggerKey(negated, "THREAT_IS_ATLEAST_WITH_TRIGGER", "THREAT_IS_NOT_TRIGGER"));
    text.SetParameter("COUNTRY", scope.GetCountry().GetName());
    text.SetParameter("TARGET_COUNTRY", GetNamed(scope).GetName());
    text.SetParameter("VALUE", std::to_string(m_Threat));
    return text.Format(GetCurrentTextFormat());
}

bool CIsThreatendTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    if (country == nullptr)
        return false;
    for (const CCountryTag& neighbour : country->GetNeighbours())
    {
        const CDiplomacyStatus* status = country->GetRelation(neighbour.GetIndex());
        // Threats are not added up: with a value of 25, two neighbours at 20 each leave the
        // condition false. Neighbours without a status are passed over and not counted as 0, so a
        // value of 0 is still false for a country with no neighbours.
        if (status != nullptr && status->GetThreat() >= m_Value)
            return true;
    }
    return false;
}

std::string CIsThreatendTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    return LocalizeWithTwoParams(ChooseTriggerKey(negated, "IS_THREATEND_TRIGGER", "IS_NOT_THREATEND_TRIGGER"),
                                 "COUNTRY", scope.GetCountry().GetName(), "VALUE",
                                 FixedToStringTrimmed(m_Value.GetRaw()));
}

CFactionTrigger::CFactionTrigger() : m_Faction(&CNullFaction::GetInstance())
{
}

// With "this" the faction depends on the scope of each test, so only the flag is kept and the
// pointer is set to the null faction, never to null. Another name is resolved here once, and tests
// then use the stored pointer.
void CFactionTrigger::ReadValue(CToken token)
{
    SetThisFlag(token.GetType() == TOKEN_this);
    m_Faction = IsThis() ? &CNullFaction::GetInstance()
                         : &CIdeologyDataBase::GetInstance().GetFaction(std::string(token.GetTextView()));
}

const CFaction& CFactionTrigger::GetWanted(const CEventScope& scope) const
{
    return IsThis() ? FactionOf(scope.GetThisTag()) : *m_Faction;
}

bool CFactionTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    if (country == nullptr || !scope.GetCountry().IsValid())
        return false;
    const CFaction& wanted = GetWanted(scope);
    // Membership is decided by address, not by name. The validity test comes first so that a
    // wanted null faction, as an unresolved "this" country gives, matches no country, not even one
    // that is itself in no faction.
    return wanted.IsValid() && &country->GetFaction() == &wanted;
}

std::string CFactionTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    return GetLocalisedTextWithParameter(
        "FACTION", ChooseTriggerKey(negated, "IS_MEMBER_OF_FACTION_TRIGGER", "IS_NOT_MEMBER_OF_FACTION_TRIGGER"),
        GetWanted(scope).GetName());
}

// Adds a goal only when the strategy's own country belongs to the wanted faction and the scope
// country does not, so members work towards a condition that is still unmet. A negated condition
// adds nothing.
void CFactionTrigger::CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const
{
    if (negated)
        return;
    const CFaction& wanted = GetWanted(scope);
    if (!wanted.IsValid() || &FactionOf(strategy.GetCountry()) != &wanted || IsTrue(scope))
        return;
    // The scope's own province is preferred, then the root scope's. With a province the goal is to
    // conquer it; antagonising the scope country is the fallback and is not added as well.
    const int province = scope.GetProvince() != CEventScope::NO_PROVINCE ? scope.GetProvince()
                                                                          : scope.GetRoot()->GetProvince();
    if (province != CEventScope::NO_PROVINCE)
        strategy.AddConquerProvince(province, weight);
    else
        strategy.AddAntagonize(weight, scope.GetCountry());
}

bool CNumInFactionTrigger::IsTrue(const CEventScope& scope) const
{
    const CFaction& faction = FactionOf(scope.GetCountry());
    // A country in no faction counts 0 members, so a value of 0 or less is true for it.
    return (faction.IsValid() ? faction.GetNumberOfMembers() : 0) >= m_Value;
}

std::string CNumInFactionTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    CLocalisedText text(ChooseTriggerKey(negated, "IS_NUM_IN_FACTION_TRIGGER", "IS_BELOW_NUM_IN_FACTION_TRIGGER"));
    text.SetParameter("VAL", m_Value);
    return text.Format(GetCurrentTextFormat());
}

bool CIsInAnyFactionTrigger::IsTrue(const CEventScope& scope) const
{
    // Comparing with the value makes "no" true for a country in no faction, and also for a tag
    // that leads to no country.
    return FactionOf(scope.GetCountry()).IsValid() == m_Value;
}

std::string CIsInAnyFactionTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return GetLocalisedText(ChooseYesNoKey(negated, m_Value, "IS_IN_FACTION_TRIGGER", "IS_NOT_IN_FACTION_TRIGGER"));
}

bool CFactionProgressTrigger::IsTrue(const CEventScope& scope) const
{
    return FactionOf(scope.GetCountry()).GetWorldSharePercent() >= m_Value;
}

std::string CFactionProgressTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return GetLocalisedText(ChooseTriggerKey(negated, "FACTION_PROGRESS_MORE", "FACTION_PROGRESS_LESS")) + "\xA7Y" +
           ThousandthsToString(m_Value.GetRaw(), 1) + "\xA7W\n";
}
