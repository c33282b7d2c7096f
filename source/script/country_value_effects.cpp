// The war exhaustion, manpower and technology investment effects.

#include "script/country_value_effects.h"

#include "country/country.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "maths/fixed_point.h"
#include "script/event_scope.h"
#include "text/colour_codes.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{
// The stored value plus the change, held to 0 .. the 32-bit maximum.
CFixedPoint AddNotBelowZero(CFixedPoint stored, CFixedPoint change)
{
    // Two 32-bit values can overflow when added, so the sum is taken in 64 bits before it is
    // clamped. Stored 500 with change -800 gives -300, which becomes 0; a sum past the maximum
    // stays at the maximum instead of turning negative.
    const std::int64_t sum = std::int64_t{stored.GetRaw()} + change.GetRaw();
    return CFixedPoint::FromRaw(
        static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max())));
}

std::int32_t Magnitude(std::int32_t raw)
{
    // The smallest 32-bit number has no positive counterpart, and negating it would overflow, so
    // it gives the maximum, which is one short of its true size.
    return raw == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max()
                                                           : (raw < 0 ? -raw : raw);
}

} // namespace

std::string CWarexhaustionEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    return GetValueDescription(scope, "WAREXHAUSTION_EFFECT");
}

void CWarexhaustionEffect::Execute(CEventScope& scope, int) const
{
    if (CCountry* country = GetScopeCountry(scope))
        country->SetWarExhaustion(AddNotBelowZero(country->GetWarExhaustion(), GetValue()));
}

std::string CManpowerEffect::GetDescription(const CEventScope&, std::string, int) const
{
    const std::int32_t raw = GetValue().GetRaw();
    CLocalisedText text(raw < 0 ? "REMOVE_MANPOWER_EFFECT" : "ADD_MANPOWER_EFFECT");
    // The key and the colour already carry the sign, so the number is shown without it: -2500
    // reads as 2.5 in red under the removal key. Zero counts as an addition.
    text.SetParameter("VALUE", std::string(raw < 0 ? COLOUR_RED : COLOUR_GREEN) +
                                   ThousandthsToString(Magnitude(raw), 1) + COLOUR_WHITE);
    return text.Format(GetCurrentTextFormat());
}

void CManpowerEffect::Execute(CEventScope& scope, int) const
{
    if (CCountry* country = GetScopeCountry(scope))
        country->SetManpower(AddNotBelowZero(country->GetManpower(), GetValue()));
}

std::string CTechnologyInvestmentEffect::GetDescription(const CEventScope&, std::string, int) const
{
    const std::int32_t raw = GetValue();
    CLocalisedText text("TECH_INVEST");
    text.SetParameter("TECH", CLocalisedText(m_Technology->GetKey()));
    text.SetParameter("DIRECTION", CLocalisedText(raw < 0 ? "LOSE" : "GAIN"));
    // Unlike the manpower text, this passes the value on with its sign, although DIRECTION also
    // tells loss from gain. Zero counts as a gain.
    text.SetParameter("VALUE", std::string(SignColour(raw)) + FixedToStringTrimmed(raw) + COLOUR_WHITE + "\n");
    return text.Format(GetCurrentTextFormat());
}

void CTechnologyInvestmentEffect::Execute(CEventScope& scope, int) const
{
    // The value is already in thousandths, so it is taken as a raw number; scaling it again would
    // make the investment a thousand times too large.
    if (CCountry* country = GetScopeCountry(scope))
        country->GetTechnologyStatus().ApplyDailyResearch(*m_Technology, CFixedPoint::FromRaw(GetValue()));
}
