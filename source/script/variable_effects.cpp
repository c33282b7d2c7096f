// The variable and threat effects.

#include "script/variable_effects.h"

#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "script/effect_targets.h"
#include "script/event_scope.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace
{
// Amounts are kept in thousandths, so 1000 stands for one whole point.
constexpr std::int64_t THOUSAND = 1000;
// The cap on the digits read so far, 2147483647000. It lies far above what 32 bits hold, yet one
// more digit and the later multiplication by 1000 still fit in 64 bits. The first factor is
// widened so that the product is worked out in 64 bits.
constexpr std::int64_t READ_LIMIT = std::int64_t{std::numeric_limits<std::int32_t>::max()} * THOUSAND;
} // namespace

void CSetVariableEffect::Execute(CEventScope& scope, int) const
{
    if (CCountry* country = FindEffectCountry(scope.GetCountry()))
        country->GetVariables().SetVariable(GetWhich(), GetValue());
}

void CChangeVariableEffect::Execute(CEventScope& scope, int) const
{
    if (CCountry* country = FindEffectCountry(scope.GetCountry()))
        country->GetVariables().ChangeVariable(GetWhich(), GetValue());
}

// Blanks, one sign, then digits up to the first other character: " -2.5" gives -2000, since
// reading stops at the point. Text without digits, "--5" included, gives 0.
std::int32_t CThreatEffect::ParseAmount(std::string_view text)
{
    std::size_t at = 0;
    // The cast matters: the character tests are undefined for a negative char, which bytes above
    // 127 can be.
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0)
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    std::int64_t value = 0;
    // The cap is applied after every digit, so a number of any length cannot overflow the sum.
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0; ++at)
        value = std::min(value * 10 + (text[at] - '0'), READ_LIMIT);
    // The sign is applied before saturating, so both ends are held: "3000000" becomes 3000000000
    // and is cut to 2147483647.
    return SaturateToInt32((negative ? -value : value) * THOUSAND);
}

bool CThreatEffect::ReadMember(CReader& reader, int token)
{
    if (!reader.IsValueBlock())
    {
        if (token == TOKEN_value)
            m_Amount = ParseAmount(reader.GetValueText());
        else if (token == TOKEN_who || token == TOKEN_which)
        {
            // Once "all" has been read it stays, and a tag read before or after it is kept but not
            // used, because m_All is tested first.
            if (reader.GetValueToken().Is(TOKEN_all))
                m_All = true;
            else
                m_Country = CCountryTag::FromText(reader.GetValueText());
        }
    }
    // Used, unknown and block values all end here, so the reader stands past the value when the
    // next key is read.
    reader.SkipValue();
    return true;
}

std::string CThreatEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    CLocalisedText text(m_Amount <= 0 ? "REMOVE_THREAT_EFFECT" : "ADD_THREAT_EFFECT");
    text.SetParameter("COUNTRY", scope.GetCountry().GetName());
    if (m_All)
        text.SetParameter("TARGET_COUNTRY", CLocalisedText("ALL"));
    else
        text.SetParameter("TARGET_COUNTRY", m_Country.GetName());
    text.SetParameter("VALUE", FixedToStringTrimmed(m_Amount));
    return text.Format(GetCurrentTextFormat());
}

void CThreatEffect::Execute(CEventScope& scope, int) const
{
    CCountry* actor = FindEffectCountry(scope.GetCountry());
    if (actor == nullptr)
        return;
    if (m_All)
    {
        // IncreaseThreat gets a size and a direction: -5000 becomes 5000 with -1000, which is
        // minus one in thousandths. The sign is turned in 64 bits because the lowest 32-bit value
        // has no positive counterpart.
        const bool lower = m_Amount < 0;
        const CFixedPoint amount = SaturatedRaw(lower ? -std::int64_t{m_Amount} : std::int64_t{m_Amount});
        actor->IncreaseThreat(amount, CFixedPoint::FromRaw(lower ? -1000 : 1000));
        return;
    }
    // The null country's records are nobody's: a tag of no country does nothing.
    CCountry* threatened = FindEffectCountry(m_Country);
    if (threatened == nullptr || threatened == actor)
        return;
    // The threat lies in the threatened country's record of the scope's country, not the other way
    // round. The sum is made in 64 bits and floored at 0 before it is cut to range: 3000 with
    // -5000 gives 0.
    if (CDiplomacyStatus* status = threatened->GetRelation(scope.GetCountry().GetIndex()))
        status->SetThreat(
            SaturatedRaw(std::max<std::int64_t>(std::int64_t{status->GetThreat().GetRaw()} + m_Amount, 0)));
}
