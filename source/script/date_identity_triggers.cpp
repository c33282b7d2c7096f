// Calendar, identity, flag, variable and timed-modifier conditions.

#include "script/date_identity_triggers.h"

#include "ai/ai_goals.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "map/province.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "rules/date_text.h"
#include "rules/static_modifier.h"
#include "rules/timed_modifier.h"
#include "script/event_scope.h"
#include "script/leaf_trigger.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <cstdint>

namespace
{
// Tests calendar, identity, flag, variable and timed-modifier conditions against the scope and the
// running game, and words them for display. IsTrue knows nothing of negation: only the
// descriptions and the AI goals are told of it, and the descriptions use it to choose between two
// text keys. A condition written with yes or no compares what it finds with the stored wish, so a
// "no" can hold where nothing was found. Modifier names are looked up once, while the script is
// read, and later tests use the pointer kept then.
int OwnedProvinceCount(const CCountryTag& tag)
{
    const CCountry* country = GetTriggerCountry(tag);
    return country != nullptr ? country->GetNumberOfOwnedProvinces() : 0;
}

// Whether the holder sees the target through a lifted fog.
bool IsFogLiftedFor(const CCountry& country, const CCountryTag& over)
{
    return country.IsFoWRemovedFor(over);
}
} // namespace

bool CYearTrigger::IsTrue(const CEventScope&) const
{
    // The bound is inclusive despite the "after" in the text key: with 1850 the condition holds
    // from the first day of 1850.
    return GetTriggerDate().GetYear() >= m_Value;
}

std::string CYearTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyAndValueText(ChooseTriggerKey(negated, "THE_YEAR_IS_AFTER", "THE_YEAR_IS_BEFORE"),
                           std::to_string(m_Value));
}

bool CMonthTrigger::IsTrue(const CEventScope&) const
{
    // Only the month within the year counts. The condition holds from the given month to the
    // year's end, then fails again in the new year until that month returns.
    return GetTriggerDate().GetMonthOfYear() >= m_Value;
}

std::string CMonthTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    // The month table has twelve names; another value shows as its number.
    const char* month = GetMonthKey(m_Value, false);
    return KeyAndValueText(ChooseTriggerKey(negated, "THE_MONTH_IS_AFTER", "THE_MONTH_IS_BEFORE"),
                           month != nullptr ? GetLocalisedText(month) : std::to_string(m_Value));
}

void CDateTrigger::ReadValue(CToken token)
{
    m_Date.FromString(token.GetTextView());
}

bool CDateTrigger::IsTrue(const CEventScope& scope) const
{
    // In 64 bits: a large look-ahead must not wrap the hour count.
    const std::int64_t seen = static_cast<std::int64_t>(GetTriggerDate().GetHours()) +
                              static_cast<std::int64_t>(CGregorianDate::HOURS_PER_DAY) * scope.GetLookAheadDays();
    // The look-ahead moves the present forward, not the written date back: with 30 days of it, a
    // date exactly 30 days away already holds.
    return seen >= m_Date.GetHours();
}

std::string CDateTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    const SCalendarDate calendar = m_Date.GetCalendar();
    // The calendar counts days from 0, so a stored 13 is shown as 14.
    const std::string date = std::to_string(calendar.m_Day + 1) + " " +
                             ToMonthText(m_Date, false).Format(GetCurrentTextFormat()) + ", " +
                             std::to_string(calendar.m_Year);
    CLocalisedText text(ChooseTriggerKey(negated, "THE_DATE_IS_AFTER", "THE_DATE_IS_BEFORE"));
    text.SetParameter("DATE", date);
    return text.Format(GetCurrentTextFormat());
}

bool CAlwaysTrigger::IsTrue(const CEventScope&) const
{
    return m_Value;
}

std::string CAlwaysTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyOnlyText(ChooseYesNoKey(negated, m_Value, "ALWAYS_TRUE", "ALWAYS_FALSE"));
}

bool CIsAiTrigger::IsTrue(const CEventScope& scope) const
{
    // The negation binds before the comparison. For a human player's country the left side is
    // false, so only a written "no" holds there.
    return !IsHumanCountry(scope.GetCountry().GetIndex()) == m_Value;
}

std::string CIsAiTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyOnlyText(ChooseYesNoKey(negated, m_Value, "IS_AI", "IS_NOT_AI"));
}

void CExistsTrigger::ReadValue(CToken token)
{
    // Both members are reset first, so that a second read keeps nothing of the one before. Three
    // forms follow: yes, no, or a tag. Text that yields no valid tag ends in the same state as
    // "no".
    m_Wanted = false;
    m_Country = CCountryTag();
    if (token.GetType() == TOKEN_yes)
        m_Wanted = true;
    else if (token.GetType() != TOKEN_no)
        m_Country = CCountryTag::FromText(token.GetTextView());
}

bool CExistsTrigger::IsTrue(const CEventScope& scope) const
{
    // To exist means to own at least one province, so a country that is still known but holds no
    // land fails the test. With a named country the yes/no wish is not consulted.
    if (m_Country.IsValid())
        return OwnedProvinceCount(m_Country) > 0;
    return (OwnedProvinceCount(scope.GetCountry()) > 0) == m_Wanted;
}

std::string CExistsTrigger::GetDescription(const CEventScope& scope, bool negated, int) const
{
    // This is the same choice as in IsTrue, so the text names the country that the test looks at.
    const bool given = m_Country.IsValid();
    const char* key = given ? ChooseTriggerKey(negated, "EXISTS", "DOSNT_EXISTS")
                            : ChooseYesNoKey(negated, m_Wanted, "EXISTS", "DOSNT_EXISTS");
    const CCountryTag& country = given ? m_Country : scope.GetCountry();
    return "\xA7Y" + country.GetName() + "\xA7W" + GetLocalisedText(key) + "\n";
}

void CExistsTrigger::CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const
{
    // Without a named country (yes or no) there is no one to antagonise.
    if (negated && m_Country.IsValid() && IsTrue(scope))
        strategy.AddAntagonize(weight, m_Country);
}

bool CFoWRemovedTrigger::IsTrue(const CEventScope& scope) const
{
    // The scope's country is only the starting choice; in a province scope the owner takes its
    // place. A province that cannot be found leaves the null tag rather than falling back to the
    // scope's country.
    CCountryTag holder = scope.GetCountry();
    if (scope.GetProvince() != CEventScope::NO_PROVINCE)
    {
        const CProvince* province = GetScopeProvince(scope);
        holder = province != nullptr ? province->GetOwner() : CCountryTag();
    }
    const CCountry* country = GetTriggerCountry(holder);
    // The question is whether the holder's fog is lifted over the scope's "this" country, not the
    // reverse. Without a holder the answer is false, so a written "no" is then true.
    const bool lifted = country != nullptr && IsFogLiftedFor(*country, scope.GetThisTag());
    return lifted == m_Value;
}

std::string CFoWRemovedTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyOnlyText(ChooseYesNoKey(negated, m_Value, "FOW_IS_LIFTED", "FOW_IS_NOT_LIFTED"));
}

void CFlagTrigger::ReadValue(CToken token)
{
    // The name is kept as written and not checked against any list. A misspelt flag raises no
    // error here; its condition simply stays false while no such flag is set.
    m_Name = token.GetString();
}

bool CHasCountryFlagTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    return country != nullptr && country->GetFlags().IsFlagSet(std::string_view(m_Name));
}

std::string CHasCountryFlagTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    // The flag's name goes through the text table here, while the province and global flag
    // descriptions below show it as written.
    return GetLocalisedText(ChooseTriggerKey(negated, "HAVE_COUNTRY_FLAG", "HAVE_NOT_COUNTRY_FLAG")) + "'\xA7Y" +
           GetLocalisedText(m_Name) + "\xA7W'\n";
}

bool CHasProvinceFlagTrigger::IsTrue(const CEventScope& scope) const
{
    const CProvince* province = GetScopeProvince(scope);
    return province != nullptr && province->GetFlags().IsFlagSet(std::string_view(m_Name));
}

std::string CHasProvinceFlagTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return GetLocalisedText(ChooseTriggerKey(negated, "HAVE_PROVINCE_FLAG", "HAVE_NOT_PROVINCE_FLAG")) + "'\xA7Y" +
           m_Name + "\xA7W'\n";
}

bool CHasGlobalFlagTrigger::IsTrue(const CEventScope&) const
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    // With no game running no flag can be set, so the answer is false.
    return state != nullptr && state->GetGlobalFlags().IsFlagSet(std::string_view(m_Name));
}

std::string CHasGlobalFlagTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return GetLocalisedText(ChooseTriggerKey(negated, "HAVE_GLOBAL_FLAG", "HAVE_NOT_GLOBAL_FLAG")) + "'\xA7Y" +
           m_Name + "\xA7W'\n";
}

bool CVariableTrigger::ReadMember(CReader& reader, int keyToken)
{
    // A block where a plain value belongs is passed over whole, so its contents are not taken for
    // members of this condition. The result is true for every key, including those that store
    // nothing.
    if (reader.IsValueBlock())
        reader.SkipValue();
    else if (keyToken == TOKEN_which)
        m_Name = reader.GetValueToken().GetString();
    else if (keyToken == TOKEN_value)
        m_Threshold = reader.GetValueToken().GetFixedPoint();
    return true;
}

bool CVariableTrigger::IsTrue(const CEventScope& scope) const
{
    // An invalid tag is ruled out before the country is looked up; with no country the condition
    // is false whatever the threshold.
    const CCountry* country = scope.GetCountry().IsValid() ? GetScopeCountry(scope) : nullptr;
    return country != nullptr && country->GetVariables().CheckVariable(m_Name, m_Threshold);
}

std::string CVariableTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    // The threshold is in thousandths and shown to two decimals, so 2500 reads as 2.50.
    return GetLocalisedText("VARIABLE") + m_Name +
           GetLocalisedText(ChooseTriggerKey(negated, "IS_GREATER_THAN", "IS_EQUAL_OR_LESS_THAN")) + "\xA7Y" +
           ThousandthsToString(m_Threshold.GetRaw(), 2) + "\xA7W\n";
}

void CModifierTrigger::Resolve(CToken token, const char* keyword)
{
    // The name is kept even when the lookup succeeds: the log line and GetModifierName need it
    // when there is no modifier to ask. The lookup is not repeated at test time, so the modifier
    // database must be filled before conditions are read.
    m_Name = token.GetString();
    m_Modifier = CStaticModifierDataBase::GetInstance().FindByName(m_Name);
    if (m_Modifier == nullptr)
        LOG(LOG_CATEGORY_ERROR) << "Unknown modifier '" << m_Name << "' referred to in " << keyword << " trigger."
                                << std::endl;
}

std::string CModifierTrigger::GetModifierName() const
{
    return m_Modifier != nullptr ? m_Modifier->GetName() : m_Name;
}

void CHasCountryModifierTrigger::ReadValue(CToken token)
{
    Resolve(token, "has_country_modifier");
}

bool CHasCountryModifierTrigger::IsTrue(const CEventScope& scope) const
{
    const CCountry* country = GetScopeCountry(scope);
    return country != nullptr && country->HasTimedModifier(m_Modifier);
}

std::string CHasCountryModifierTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyAndValueText(ChooseTriggerKey(negated, "HAVE_THE_MODIFIER", "DONT_HAVE_THE_MODIFIER"),
                           GetModifierName());
}

void CHasProvinceModifierTrigger::ReadValue(CToken token)
{
    Resolve(token, "has_province_modifier");
}

bool CHasProvinceModifierTrigger::IsTrue(const CEventScope& scope) const
{
    const CProvince* province = GetScopeProvince(scope);
    // The modifier is null when its name was unknown at reading. Without this test it would match
    // an entry that itself carries no modifier.
    if (m_Modifier == nullptr || province == nullptr)
        return false;
    for (const CTimedModifier& entry : province->GetTimedModifiers())
    {
        // Pointers are compared, not names, so an entry matches only if it refers to the very
        // object that the database returned at reading.
        if (entry.GetModifier() == m_Modifier)
            return true;
    }
    return false;
}

std::string CHasProvinceModifierTrigger::GetDescription(const CEventScope&, bool negated, int) const
{
    return KeyAndValueText(
        ChooseTriggerKey(negated, "HAVE_THE_PROVINCE_MODIFIER", "DONT_HAVE_THE_PROVICEN_MODIFIER"), GetModifierName());
}
