// Diplomatic relation conditions.

#include "script/diplomatic_relation_triggers.h"

#include "ai/ai_goals.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "map/map.h"
#include "map/map_province.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "script/event_scope.h"
#include "script/leaf_trigger.h"
#include "text/localised_text.h"

#include <cstdint>

namespace
{
// The controller of the province; the null tag for no province.
CCountryTag ControllerOf(int province)
{
    // Without a map, without a province or with a number the map does not know, the result is the
    // default tag, so callers need no test of their own.
    const CMap* map = CMap::GetInstance();
    const CProvince* found = map != nullptr && province != CEventScope::NO_PROVINCE ? map->GetProvince(province)
                                                                                     : nullptr;
    return found != nullptr ? found->GetController() : CCountryTag();
}

// Goals between two countries go only to the strategy of one of them.
bool IsPair(const CAIGoals& strategy, const CCountryTag& scopeCountry, const CCountryTag& named)
{
    // With A as the scope's country and B as the named one, the strategies of A and B pass and
    // that of C is turned away.
    return strategy.GetCountry() == scopeCountry || strategy.GetCountry() == named;
}

// The country of the pair that is not the strategy's.
CCountryTag GetCounterpart(const CAIGoals& strategy, const CCountryTag& scopeCountry, const CCountryTag& named)
{
    // Means something only after IsPair has passed; for a strategy outside the pair it would
    // simply return the named country.
    return named == strategy.GetCountry() ? scopeCountry : named;
}

} // namespace

CNamedCountryTrigger::CNamedCountryTrigger(ERule rule, EText text, const char* positiveKey, const char* negativeKey)
    : m_Rule(rule), m_Text(text), m_PositiveKey(positiveKey), m_NegativeKey(negativeKey)
{
}

// The rule changes only how "this" is resolved: rule A takes the scope's own "this" tag. Under
// rule B, and for "from" or a written tag under either rule, GetRootTag decides.
CCountryTag CNamedCountryTrigger::GetNamed(const CEventScope& scope) const
{
    if (m_Rule == ERule::A && IsThis())
        return scope.GetThisTag();
    return GetRootTag(scope);
}

// May be null, for which the conditions built on it test before use and then do not hold.
const CDiplomacyStatus* CNamedCountryTrigger::GetNamedStatus(const CEventScope& scope) const
{
    return GetScopeStatus(scope, GetNamed(scope));
}

// PAIR puts the scope's country and the named one into the text, while COUNTRY mentions only the
// named one. The key passed to the constructor must expect the matching parameters.
std::string CNamedCountryTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    const char* key = ChooseTriggerKey(negated, m_PositiveKey, m_NegativeKey);
    if (m_Text == EText::PAIR)
        return LocalizeWithTwoParams(key, "COUNTRY", scope.GetCountry().GetName(), "TARGET_COUNTRY",
                                     GetNamed(scope).GetName());
    return CountryFormText(key, GetNamed(scope));
}

// "this" and "from" only set a flag, because the country behind them depends on the scope and is
// worked out at each evaluation. Any other word is turned into a tag right away.
void CCountryBlockTrigger::ReadCountryMember(const CToken& token, CCountryTag& country)
{
    if (token.GetType() == TOKEN_this)
        SetThisFlag(true);
    else if (token.GetType() == TOKEN_from)
        SetFromFlag(true);
    else
        country = CCountryTag::FromText(token.GetTextView());
}

bool CAtWarTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    // A missing country counts as not at war and is then compared with the value, so the condition
    // holds for it when "no" was asked and fails when "yes" was.
    return (country != nullptr && country->IsAtWar()) == m_Value;
}

std::string CAtWarTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyOnlyText(ChooseYesNoKey(negated, m_Value, "ATWAR", "ATPEACE"));
}

bool CIsSubjectTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    // The comparison stands outside the null test, so a scope without a country satisfies "no".
    return (country != nullptr && country->IsPuppet()) == m_Value;
}

std::string CIsSubjectTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyOnlyText(ChooseYesNoKey(negated, m_Value, "IS_SUBJECT", "IS_NOT_SUBJECT"));
}

bool CCanCreateVassalsTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    // A scope without a country never passes.
    return country != nullptr && country->CanCreatePuppet();
}

std::string CCanCreateVassalsTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyOnlyText(ChooseTriggerKey(negated, "CAN_CREATE_VASSAL", "CANT_CREATE_VASSAL"));
}

bool CIsGovernmentInExileTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    return (country != nullptr && country->IsGovernmentInExile()) == m_Value;
}

std::string CIsGovernmentInExileTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    // The hex escape ends at the Y or W only because these are not hex digits. A letter from A to
    // F straight after \xA7 would be read as part of the escape.
    return "\xA7Y" + scope.GetCountry().GetName() + " \xA7W" +
           GetLocalisedText(ChooseYesNoKey(negated, m_Value, "IS_IN_EXILE", "IS_NOT_IN_EXILE")) + "\n";
}

bool CNumOfAlliesTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    // At least, not more than: 2 allies satisfy a value of 2. A missing country counts as 0
    // allies, so it still satisfies a value of 0.
    return (country != nullptr ? country->GetNumOfAllies() : 0) >= m_Value;
}

std::string CNumOfAlliesTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyAndValueText(ChooseTriggerKey(negated, "HAVE_MORE_ALLIES_THAN", "HAVE_LESS_ALLIES_THAN"),
                           std::to_string(m_Value));
}

bool CNumOfVassalsTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    // The same rule as for allies: a missing country has 0 vassals and the threshold itself is
    // enough.
    return (country != nullptr ? country->GetNumOfVassals() : 0) >= m_Value;
}

std::string CNumOfVassalsTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyAndValueText(ChooseTriggerKey(negated, "HAVE_MORE_VASSALS_THAN", "HAVE_LESS_VASSALS_THAN"),
                           std::to_string(m_Value));
}

CWarWithTrigger::CWarWithTrigger() : CWarWithTrigger("IS_AT_WAR_WITH", "IS_AT_PEACE_WITH")
{
}

// Lets the derived undeclared-war condition bring its own text keys while it keeps the country
// rule and the AI goals of this class.
CWarWithTrigger::CWarWithTrigger(const char* positiveKey, const char* negativeKey)
    : CNamedCountryTrigger(ERule::A, EText::COUNTRY, positiveKey, negativeKey)
{
}

bool CWarWithTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    return country != nullptr && country->IsEnemy(GetNamed(scope));
}

// The condition is not evaluated here, so the goal is added even when the two already fight. Each
// side's strategy is set against the other one; under a NOT nothing is added, and peace gives no
// goal of its own.
void CWarWithTrigger::CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const
{
    const CCountryTag named = GetNamed(scope);
    if (!negated && IsPair(strategy, scope.GetCountry(), named))
        strategy.AddAntagonize(weight, GetCounterpart(strategy, scope.GetCountry(), named));
}

CUndeclaredWarWithTrigger::CUndeclaredWarWithTrigger()
    : CWarWithTrigger("IS_AT_UNDECLARED_WAR_WITH", "IS_AT_PEACE_WITH")
{
}

// Replaces the base test altogether: only an undeclared war recorded in the pair's status counts,
// and IsEnemy is not asked.
bool CUndeclaredWarWithTrigger::IsTrue(const CEventScope& scope) const
{
    const CDiplomacyStatus* status = GetNamedStatus(scope);
    return status != nullptr && status->GetUndeclaredWar() != nullptr;
}

CTruceWithTrigger::CTruceWithTrigger()
    : CNamedCountryTrigger(ERule::A, EText::COUNTRY, "HAS_TRUCE_WITH", "HAS_NO_TRUCE_WITH")
{
}

bool CTruceWithTrigger::IsTrue(const CEventScope& scope) const
{
    const CDiplomacyStatus* status = GetNamedStatus(scope);
    // A truce is judged against the current trigger date. That argument keeps this condition from
    // being a CStatusQueryTrigger, whose queries take none.
    return status != nullptr && status->HasTruce(GetTriggerDate());
}

// Holds a pointer to a CDiplomacyStatus member function without arguments, so a yes-or-no
// condition on the pair's status needs only a constructor naming the query and the texts.
CStatusQueryTrigger::CStatusQueryTrigger(CQuery query, EText text, const char* positiveKey, const char* negativeKey)
    : CNamedCountryTrigger(ERule::A, text, positiveKey, negativeKey), m_Query(query)
{
}

bool CStatusQueryTrigger::IsTrue(const CEventScope& scope) const
{
    const CDiplomacyStatus* status = GetNamedStatus(scope);
    // Calls the stored query on the status; the null test before it is what makes a pair without a
    // status fail.
    return status != nullptr && (status->*m_Query)();
}

CAllianceWithTrigger::CAllianceWithTrigger()
    : CStatusQueryTrigger(&CDiplomacyStatus::HasAlliance, EText::COUNTRY, "HAVE_ALLIANCE_WITH",
                          "HAVE_N0T_ALLIANCE_WITH")
{
}

// Friendship and hostility move in opposite directions by the same amount. A weight of 10 gives
// befriend 10 and antagonise -10; under a NOT it gives befriend -10 and antagonise 10.
void CAllianceWithTrigger::CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const
{
    const CCountryTag named = GetNamed(scope);
    if (!IsPair(strategy, scope.GetCountry(), named))
        return;
    const int signedWeight = negated ? -weight : weight;
    const CCountryTag counterpart = GetCounterpart(strategy, scope.GetCountry(), named);
    strategy.AddBefriend(signedWeight, counterpart);
    strategy.AddAntagonize(-signedWeight, counterpart);
}

CVassalOfTrigger::CVassalOfTrigger()
    : CNamedCountryTrigger(ERule::A, EText::COUNTRY, "IS_VASSAL_OF", "IS_NOT_VASSAL_OF")
{
}

bool CVassalOfTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    // IsPuppet is tested before the overlord is compared, so whatever GetOverlord returns for a
    // free country can never match.
    return country != nullptr && country->IsPuppet() && country->GetOverlord() == GetNamed(scope);
}

// Only the would-be overlord's strategy gets goals, never the vassal's. Nothing is added under a
// NOT or when the scope's country is its vassal already.
void CVassalOfTrigger::CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const
{
    if (negated || GetNamed(scope) != strategy.GetCountry() || IsTrue(scope))
        return;
    const CCountryTag& vassal = scope.GetCountry();
    strategy.AddVassal(weight, vassal);
    // A diplomat courts its future vassal; any other takes it by force.
    const bool diplomat = strategy.GetPersonality() == CAIGoals::AI_DIPLOMAT;
    // With a weight of 10, a diplomat gets antagonise -10 and befriend 10, and any other
    // personality the reverse. The vassal goal itself is 10 for both.
    strategy.AddAntagonize(diplomat ? -weight : weight, vassal);
    strategy.AddBefriend(diplomat ? weight : -weight, vassal);
}

CIsPossibleVassalTrigger::CIsPossibleVassalTrigger()
    : CNamedCountryTrigger(ERule::A, EText::COUNTRY, "IS_A_POSSIBLE_VASSAL", "IS_NOT_A_POSSIBLE_VASSAL")
{
}

bool CIsPossibleVassalTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    return country != nullptr && country->IsPossiblePuppet(GetNamed(scope));
}

// Replaces the inherited text because the country's name has to stand in front of the localised
// words.
std::string CIsPossibleVassalTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    return "\xA7Y" + GetNamed(scope).GetName() + "\xA7W" +
           GetLocalisedText(ChooseTriggerKey(negated, "IS_A_POSSIBLE_VASSAL", "IS_NOT_A_POSSIBLE_VASSAL")) + "\n";
}

// Asks the status as seen from the scope's country, so a guarantee given by the named country in
// return does not count.
CGuaranteeTrigger::CGuaranteeTrigger()
    : CStatusQueryTrigger(&CDiplomacyStatus::IsGuaranting, EText::PAIR, "IS_GUARANTEEING_TRIGGER",
                          "IS_NOT_GUARANTEEING_TRIGGER")
{
}

CNonAgggressionPactTrigger::CNonAgggressionPactTrigger()
    : CStatusQueryTrigger(&CDiplomacyStatus::HasNap, EText::PAIR, "NON_AGGRESSION_PACT_WITH_TRIGGER",
                          "NO_NON_AGGRESSION_PACT_WITH")
{
}

// Access is kept separately for each direction, so this asks only about the scope's country's
// status towards the named one.
CGrantsMilitaryAccessTrigger::CGrantsMilitaryAccessTrigger()
    : CStatusQueryTrigger(&CDiplomacyStatus::HasMilitaryAccess, EText::PAIR, "MILITARY_ACCESS_WITH_TRIGGER",
                          "NO_MILITARY_ACCESS_WITH_TRIGGER")
{
}

// The one condition here that uses rule B, so "this" goes through GetRootTag and not through the
// scope's "this" tag.
CNeighbourTrigger::CNeighbourTrigger()
    : CNamedCountryTrigger(ERule::B, EText::COUNTRY, "IS_NEIGHBOUR_WITH", "IS_NOT_NEIGHBOUR_WITH")
{
}

bool CNeighbourTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* named = GetTriggerCountry(GetNamed(scope));
    // The question is put to the named country; the scope's country only lends its index. A named
    // country that cannot be found is nobody's neighbour.
    return named != nullptr && named->IsNeighbour(scope.GetCountry().GetIndex());
}

// "value" and "who" may come in either order. Other keys and block values are passed over without
// a message, and the result is true in each case.
bool CRelationTrigger::ReadMember(CReader& reader, int keyToken)
{
    if (reader.IsValueBlock())
    {
        reader.SkipValue();
        return true;
    }
    if (keyToken == TOKEN_value)
        m_Value = ReadLeadingInteger(reader.GetValueText());
    else if (keyToken == TOKEN_who)
        ReadCountryMember(reader.GetValueToken(), m_Country);
    return true;
}

// Works from the root scope, and unlike GetNamed of the other conditions it falls back on a
// province: when the root has no valid country, the controller of its province stands in. "this"
// is tested first and so wins if both flags are set.
CCountryTag CRelationTrigger::GetNamed(const CEventScope& scope) const
{
    const CEventScope& root = *scope.GetRoot();
    if (IsThis())
        return root.GetCountry().IsValid() ? root.GetCountry() : ControllerOf(root.GetProvince());
    if (IsFrom())
        return root.GetFromCountry().IsValid() ? root.GetFromCountry() : ControllerOf(root.GetFromProvince());
    return m_Country;
}

bool CRelationTrigger::IsTrue(const CEventScope& scope) const
{
    const CDiplomacyStatus* status = GetScopeStatus(scope, GetNamed(scope));
    const std::int64_t value = status != nullptr ? status->GetValue().GetRaw() : 0;
    // The raw relation counts thousandths: for a value of 50, raw 50000 passes and 49999 fails.
    // Widening before the multiplication keeps large values from overflowing 32 bits, as 3000000
    // would. A missing status counts as 0 and so passes a value of 0 or below.
    return value >= static_cast<std::int64_t>(m_Value) * 1000;
}

std::string CRelationTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    // Both keys are chosen by the same flag, since they are two halves of one sentence with the
    // number between them and must agree.
    const char* first = ChooseTriggerKey(negated, "HAVE_DIPLOMATIC_RELATION", "HAVE_LESS_DIPLOMATIC_RELATION");
    const char* second = ChooseTriggerKey(negated, "WITHG", "WITHL");
    return "\xA7Y" + scope.GetCountry().GetName() + "\xA7W " + GetLocalisedText(first) + " \xA7Y" +
           std::to_string(m_Value) + "\xA7W " + GetLocalisedText(second) + " \xA7Y" + GetNamed(scope).GetName() +
           "\xA7W\n";
}

// Adds a single goal with the weight unchanged: befriend, or antagonise under a NOT. Unlike the
// alliance condition it does not lower the opposite goal, and neither the threshold nor the
// present relation affects the amount.
void CRelationTrigger::CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const
{
    const CCountryTag named = GetNamed(scope);
    if (!IsPair(strategy, scope.GetCountry(), named))
        return;
    const CCountryTag counterpart = GetCounterpart(strategy, scope.GetCountry(), named);
    if (negated)
        strategy.AddAntagonize(weight, counterpart);
    else
        strategy.AddBefriend(weight, counterpart);
}
