// The timed modifier effects: adding and removing.

#include "script/modifier_effects.h"

#include "country/country.h"
#include "map/province.h"
#include "rules/date.h"
#include "rules/date_text.h"
#include "rules/defines.h"
#include "rules/game_state_access.h"
#include "rules/static_modifier.h"
#include "rules/timed_modifier.h"
#include "script/effect_targets.h"
#include "script/event_scope.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{
// The long date the modifier ends on: the days ahead of today at the
// current hour, or the game's end date for a duration that is not positive.
std::string EndDateText(std::int32_t days)
{
    // A duration of zero also takes this branch, so the text then names the game's end date and
    // not today.
    if (days <= 0)
        return ToLongText(CDefines::GetInstance().GetEndDate());
    const COrvDate today = GetCurrentGameDate();
    // The sum is made in 64 bits and capped before it is narrowed: 100000000 days are 2400000000
    // hours, more than the 2147483647 that an int32 holds, and a plain cast would give an
    // unrelated date. A duration of 30 days lies 720 hours ahead.
    const std::int64_t hours = std::int64_t{today.GetHours()} + std::int64_t{days} * 24;
    return ToLongText(COrvDate::FromHours(static_cast<std::int32_t>(
        std::min<std::int64_t>(hours, std::numeric_limits<std::int32_t>::max()))));
}

// WHERE: the province's name as a nested text, the country's as a string.
template <typename TWhere>
std::string DescribeAdded(const TWhere& where, const CAddModifierEffect& effect)
{
    // Dereferenced without a test, because the callers below return early when the effect has no
    // modifier. A new caller has to do the same.
    const CStaticModifier& modifier = *effect.GetModifier();
    CLocalisedText text("MODIFIER_ADDED");
    text.SetParameter("WHERE", where);
    text.SetParameter("WHAT", CLocalisedText(modifier.GetTag()));
    // A positive duration is counted from the moment the text is built, so the same effect
    // described a day later shows a date one day later.
    text.SetParameter("DATE", EndDateText(effect.GetDuration()));
    text.SetParameter("EFFECT", modifier.GetTooltip());
    return text.Format(GetCurrentTextFormat());
}

template <typename TWhere>
std::string DescribeRemoved(const TWhere& where, const CStaticModifier& modifier)
{
    CLocalisedText text("MODIFIER_REMOVED");
    text.SetParameter("WHERE", where);
    text.SetParameter("WHAT", CLocalisedText(modifier.GetTag()));
    return text.Format(GetCurrentTextFormat());
}
} // namespace

bool HoldsTimedModifier(const CProvince& province, const CStaticModifier& modifier)
{
    const std::vector<CTimedModifier>& held = province.GetTimedModifiers();
    // Entries are matched by the address of the modifier and not by its tag, so the argument has
    // to be the very object the entries point to. A province without entries gives false.
    return std::any_of(held.begin(), held.end(),
                       [&](const CTimedModifier& entry) { return entry.GetModifier() == &modifier; });
}

std::string CAddProvinceModifierEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CProvince* province = FindEffectProvince(scope.GetProvince());
    // The order matters: the last test dereferences both pointers, and the short circuit keeps it
    // from running when either is null. Execute makes the same tests, so in the same state the
    // text is empty just when nothing would be added.
    if (GetModifier() == nullptr || province == nullptr || HoldsTimedModifier(*province, *GetModifier()))
        return std::string();
    return DescribeAdded(CLocalisedText(province->GetName()), *this);
}

void CAddProvinceModifierEffect::Execute(CEventScope& scope, int) const
{
    CProvince* province = FindEffectProvince(scope.GetProvince());
    // Without the last test, running the effect again while the modifier is held would ask the
    // province for a second entry.
    if (GetModifier() == nullptr || province == nullptr || HoldsTimedModifier(*province, *GetModifier()))
        return;
    province->AddTimedModifier(GetModifier()->GetTag(), GetDuration());
}

std::string CAddCountryModifierEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CCountry* country = GetScopeCountry(scope);
    if (GetModifier() == nullptr || country == nullptr || country->HasTimedModifier(GetModifier()))
        return std::string();
    return DescribeAdded(scope.GetCountry().GetName(), *this);
}

void CAddCountryModifierEffect::Execute(CEventScope& scope, int) const
{
    CCountry* country = GetScopeCountry(scope);
    if (GetModifier() == nullptr || country == nullptr || country->HasTimedModifier(GetModifier()))
        return;
    country->AddTimedModifier(GetModifier()->GetTag(), GetDuration());
}

std::string CRemoveProvinceModifierEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CProvince* province = FindEffectProvince(scope.GetProvince());
    // The reverse of the adding form's last test: a province that does not hold the modifier has
    // nothing to lose, so no text is given.
    if (GetModifier() == nullptr || province == nullptr || !HoldsTimedModifier(*province, *GetModifier()))
        return std::string();
    return DescribeRemoved(CLocalisedText(province->GetName()), *GetModifier());
}

void CRemoveProvinceModifierEffect::Execute(CEventScope& scope, int) const
{
    CProvince* province = FindEffectProvince(scope.GetProvince());
    // Unlike the description, this does not test whether the modifier is held; the request goes to
    // the province either way.
    if (GetModifier() != nullptr && province != nullptr)
        province->RemoveTimedModifier(*GetModifier());
}

std::string CRemoveCountryModifierEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CCountry* country = GetScopeCountry(scope);
    if (GetModifier() == nullptr || country == nullptr || !country->HasTimedModifier(GetModifier()))
        return std::string();
    return DescribeRemoved(scope.GetCountry().GetName(), *GetModifier());
}

void CRemoveCountryModifierEffect::Execute(CEventScope& scope, int) const
{
    CCountry* country = GetScopeCountry(scope);
    if (GetModifier() != nullptr && country != nullptr)
        country->RemoveTimedModifier(*GetModifier());
}
