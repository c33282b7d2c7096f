// The core, capital and rebel-type effects.

#include "script/core_effects.h"

#include "country/country.h"
#include "map/province.h"
#include "persistence/keywords.h"
#include "persistence/token.h"
#include "script/effect_targets.h"
#include "script/event_scope.h"
#include "text/colour_codes.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

namespace
{

// Works out which province and country a core effect means, then words or applies the change; it
// also moves capitals and sizes revolts. Reading stores a tag, a number and the this/from flags
// from one token, and CCoreTarget::Find chooses between them once a scope is known. The target
// names and Execute use the same Find and the same HasCore test, so the text speaks of a change
// just where Execute would make one. Execute changes the province first and refreshes the
// country's lists afterwards.
std::string Named(const std::string& key, const char* parameter, const std::string& names)
{
    CLocalisedText text(key);
    text.SetParameter(parameter, COLOUR_YELLOW + names + COLOUR_WHITE);
    return text.Format(GetCurrentTextFormat());
}

// After a core changed hands the country's lists are stale at once.
void RefreshCoreCountry(const CCountryTag& tag)
{
    if (CCountry* country = FindEffectCountry(tag))
    {
        country->UpdateRelationsAndLists();
        country->DailyPactAndStrategyCheck();
    }
}
} // namespace

void CCoreTarget::Read(const CToken& token)
{
    // The scope words are not looked up as tags: they leave the null tag, which Find replaces from
    // the scope.
    const bool scopeWord = token.Is(TOKEN_this) || token.Is(TOKEN_from);
    m_Country = scopeWord ? CCountryTag() : CCountryTag::FromText(token.GetTextView());
    // Text that starts with no number gives 0, which Find reads as "no province written". Where
    // long has 64 bits, the clamp keeps a huge number from wrapping round to the id of some other
    // province.
    m_Province = static_cast<std::int32_t>(std::clamp<long>(std::atol(token.GetString().c_str()),
                                                            std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

bool CCoreTarget::Find(const CEventScope& scope, bool isThis, bool isFrom, CProvince*& province,
                       CCountryTag& country) const
{
    int id = m_Province != 0 ? m_Province : scope.GetProvince();
    if (isFrom)
        id = scope.GetFromProvince();
    // The output is set even on failure and is then null, so callers must test the result before
    // they touch the province.
    province = FindEffectProvince(id);
    if (province == nullptr)
        return false;
    country = m_Country.IsValid() ? m_Country : scope.GetCountry();
    // "this" changes only the country; the province stays the one chosen above. The rebel case
    // needs the province already found, since the country behind a rebel tag depends on it.
    if (isThis)
        country = scope.GetRootCountry();
    else if (m_Country.IsValid() && m_Country.IsRebel())
        country = GetRebelCoreTag(scope, *province, m_Country);
    return country.IsValid();
}

void CAddCoreEffect::ReadValue(CToken token)
{
    SetThisFlag(token.Is(TOKEN_this));
    SetFromFlag(token.Is(TOKEN_from));
    m_Target.Read(token);
}

std::string CAddCoreEffect::GetTargetName(const CEventScope& scope) const
{
    CProvince* province = nullptr;
    CCountryTag country;
    // The order matters: HasCore may be called only after Find has succeeded, as the province can
    // be null before that.
    if (!m_Target.Find(scope, IsThis(), IsFrom(), province, country) || province->HasCore(country))
        return std::string();
    return province->GetName();
}

std::string CAddCoreEffect::GetDescription(const CEventScope& scope, std::string merged, int) const
{
    const std::string name = GetTargetName(scope);
    // The names merged so far come before this one. When this target gains nothing the whole text
    // is empty, merged names included.
    return name.empty() ? std::string() : Named("NEW_CORE_EFFECT", "NEW", merged + name);
}

void CAddCoreEffect::Execute(CEventScope& scope, int) const
{
    CProvince* province = nullptr;
    CCountryTag country;
    if (!m_Target.Find(scope, IsThis(), IsFrom(), province, country) || province->HasCore(country))
        return;
    province->AddCore(country, true);
    RefreshCoreCountry(country);
}

void CRemCoreEffect::ReadValue(CToken token)
{
    SetThisFlag(token.Is(TOKEN_this));
    SetFromFlag(token.Is(TOKEN_from));
    // The token goes to the target and not to the inherited number, which is set to a fixed 0
    // instead.
    SetValue(0);
    m_Target.Read(token);
}

std::string CRemCoreEffect::GetTargetName(const CEventScope& scope) const
{
    CProvince* province = nullptr;
    CCountryTag country;
    if (!m_Target.Find(scope, IsThis(), IsFrom(), province, country) || !province->HasCore(country))
        return std::string();
    return province->GetName();
}

std::string CRemCoreEffect::GetDescription(const CEventScope& scope, std::string merged, int) const
{
    const std::string name = GetTargetName(scope);
    return name.empty() ? std::string() : Named("LOSE_CORE_EFFECT", "LOSE", merged + name);
}

void CRemCoreEffect::Execute(CEventScope& scope, int) const
{
    CProvince* province = nullptr;
    CCountryTag country;
    if (!m_Target.Find(scope, IsThis(), IsFrom(), province, country) || !province->HasCore(country))
        return;
    province->RemoveCore(country, true);
    RefreshCoreCountry(country);
}

std::string CCapitalEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    // The value is held in thousandths: province 12 is stored as 12000, and the division gives 12
    // back.
    const int id = GetValue() / 1000;
    const CProvince* province = FindEffectProvince(id);
    const CCountry* country = FindEffectCountry(scope.GetCountry());
    if (province == nullptr || country == nullptr || country->GetCapital() == id)
        return std::string();
    return Named("CAPITAL_CHANGE", "NEW", province->GetName());
}

void CCapitalEffect::Execute(CEventScope& scope, int) const
{
    const int id = GetValue() / 1000;
    CCountry* country = FindEffectCountry(scope.GetCountry());
    // A province beyond the map would leave the country with capital 0.
    if (country == nullptr || FindEffectProvince(id) == nullptr)
        return;
    country->SetCapital(id, true);
    country->SetActingCapital(id);
}

std::int32_t GetRevoltSize(std::int32_t factor, const CProvince& province)
{
    // Both factors are in thousandths, hence two divisions: factor 1500 (1.5) times manpower 4000
    // (4.0) is 6000000, then 6000, then 6. The cast comes before the product, which could overflow
    // 32 bits.
    const std::int64_t size = static_cast<std::int64_t>(factor) * province.GetBaseManpower().GetRaw() / 1000 / 1000;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(size, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::int32_t CCreateRebelsEffect::GetSize(const CProvince& province) const
{
    return GetRevoltSize(GetValue(), province);
}
