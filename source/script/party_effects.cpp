// The officer, dissent and ruling party effects.

#include "script/party_effects.h"

#include "country/country.h"
#include "institutions/ideology.h"
#include "institutions/ideology_data.h"
#include "script/event_scope.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{
// Raw values are thousandths, so this is 100.
constexpr std::int64_t MOST_PARTY_RAW = 100000;

// Adds in 64 bits so that the sum cannot overflow before it is held to 0 .. most; most itself must
// fit 32 bits because of the cast. With most at 100000, 95000 + 10000 gives 100000, and 3000 -
// 5000 gives 0.
CFixedPoint SumNotBelowZero(CFixedPoint stored, CFixedPoint change, std::int64_t most)
{
    const std::int64_t sum = std::int64_t{stored.GetRaw()} + change.GetRaw();
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, most)));
}

// The amount without its sign, held to the 32-bit range.
std::string Unsigned(CFixedPoint value)
{
    // Widened before the sign is turned: negating -2147483648 in 32 bits would overflow. Here it
    // becomes 2147483648 and is then held to 2147483647.
    const std::int64_t raw = value.GetRaw();
    return FixedToStringTrimmed(
        static_cast<std::int32_t>(std::min<std::int64_t>(raw < 0 ? -raw : raw, std::numeric_limits<std::int32_t>::max())));
}
} // namespace

std::string COfficerPoolEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    CLocalisedText text(GetValue().GetRaw() < 0 ? "REMOVE_OFFICERS_EFFECT" : "ADD_OFFICERS_EFFECT");
    text.SetParameter("COUNTRY", scope.GetCountry().GetName());
    text.SetParameter("VALUE", FixedToStringTrimmed(GetValue().GetRaw()));
    return text.Format(GetCurrentTextFormat());
}

void COfficerPoolEffect::Execute(CEventScope& scope, int) const
{
    CCountry* country = GetScopeCountry(scope);
    // Officers have no cap of their own, only the end of the 32-bit range, unlike the party values
    // below.
    if (GetValue().GetRaw() != 0 && country != nullptr)
        country->SetOfficers(
            SumNotBelowZero(country->GetOfficers(), GetValue(), std::numeric_limits<std::int32_t>::max()));
}

std::string CDissentEffect::GetDescription(const CEventScope&, std::string, int) const
{
    CLocalisedText text(GetValue().GetRaw() < 0 ? "REMOVE_DISSENT_EFFECT" : "ADD_DISSENT_EFFECT");
    text.SetParameter("VALUE", Unsigned(GetValue()));
    return text.Format(GetCurrentTextFormat());
}

void CDissentEffect::Execute(CEventScope& scope, int) const
{
    CCountry* country = GetScopeCountry(scope);
    // Passes on the signed raw change rather than a new total; no clamping happens in this method.
    if (GetValue().GetRaw() != 0 && country != nullptr)
        country->AddDissent(GetValue().GetRaw());
}

std::string CRulingPartyEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CCountry* country = GetScopeCountry(scope);
    // Joins the sign's prefix to the key of the derived class, for instance
    // "ADD_RULING_PARTY_ORG_EFFECT". A value of 0 takes "REMOVE_" here, while the officer and
    // dissent texts take "ADD_" for it. Without a country the text is still built, with an empty
    // NAME.
    CLocalisedText text(std::string(GetValue().GetRaw() > 0 ? "ADD_" : "REMOVE_") + m_Key);
    text.SetParameter("NAME", country != nullptr
                                  ? country->GetRulingIdeology().GetSuffixedName(scope.GetCountry().ToString())
                                  : std::string());
    text.SetParameter("VALUE", Unsigned(GetValue()));
    return text.Format(GetCurrentTextFormat());
}

void CRulingPartyEffect::Execute(CEventScope& scope, int) const
{
    CCountry* country = GetScopeCountry(scope);
    if (GetValue().GetRaw() == 0 || country == nullptr)
        return;
    const CIdeology& ruling = country->GetRulingIdeology();
    CIdeologyData& data = m_Organisation ? country->AccessIdeologyOrganization() : country->AccessIdeologyPopularity();
    // Index 0 is refused along with those past the end: with a count of 10, only 1 to 9 pass. The
    // test has to come before GetValue and SetValue, which use the same ideology.
    if (!ruling.IsValid() || ruling.GetIndex() <= 0 || ruling.GetIndex() >= data.GetCount())
        return;
    // SetValue is given the new total, not the change: 40000 with an effect of 5000 passes 45000.
    data.SetValue(ruling, SumNotBelowZero(data.GetValue(ruling), GetValue(), MOST_PARTY_RAW),
                  CIdeologyData::KIND_EVENTS);
}
