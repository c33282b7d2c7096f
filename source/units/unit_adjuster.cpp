// Unit adjusters: reading, scaling and the description line.

#include "units/unit_adjuster.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "text/localised_text.h"

#include <limits>

// Applies fixed-point adjustments to a unit's four values and renders them as one line of coloured
// percentages. Scaling, dividing, adding and the hundredfold step for display go through this
// function, which multiplies before dividing, truncates toward zero and clamps to the 32-bit raw
// range. A zero denominator returns the value unchanged, so DivideBy with a zero divisor leaves
// the adjuster as it was.
CFixedPoint ScaleSaturated(CFixedPoint value, std::int64_t numerator, std::int64_t denominator)
{
    if (denominator == 0)
        return value;
    // Both factors stay within 32 bits here, so the product fits in 64.
    const std::int64_t result = static_cast<std::int64_t>(value.GetRaw()) * numerator / denominator;
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    // Clamp while still in 64 bits; narrowing first would wrap a large result to the wrong sign.
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(result < low ? low : result > high ? high : result));
}

namespace
{
CFixedPoint AddSaturated(CFixedPoint a, CFixedPoint b)
{
    // The sum is formed in 64 bits and passed as numerator to a raw value of 1, so only the clamp
    // can change it.
    return ScaleSaturated(CFixedPoint::FromRaw(1), static_cast<std::int64_t>(a.GetRaw()) + b.GetRaw(), 1);
}

void AppendItem(std::string& text, const char* label, std::int32_t shown, bool lowerIsGood)
{
    if (shown == 0)
        return;
    if (!text.empty())
        text += ", ";
    text += GetLocalisedText(label);
    text += " ";
    const std::int32_t judged = lowerIsGood ? -shown : shown;
    text += judged < 0 ? "\xA7R" : "\xA7G";
    if (shown > 0)
        text += "+";
    text += ThousandthsToString(shown, 1);
    text += "%\xA7W";
}
} // namespace

bool CUnitAdjuster::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_attack: reader.ReadFixedPoint(m_Attack); return true;
    case TOKEN_defence: reader.ReadFixedPoint(m_Defence); return true;
    case TOKEN_movement: reader.ReadFixedPoint(m_Movement); return true;
    case TOKEN_attrition: reader.ReadFixedPoint(m_Attrition); return true;
    default:
        LOG(LOG_CATEGORY_ERROR) << "unknown key '" << reader.GetKeyText() << "' in file " << reader.GetPath()
                                << std::endl;
        // Consume the unknown key's value too, or it would be read as the next key. Returning true
        // lets loading carry on.
        reader.SkipValue();
        return true;
    }
}

void CUnitAdjuster::ScaleBy(CFixedPoint factor)
{
    // Truncation loses fractions: raw 5 scaled by one half gives 2, and doubling that gives 4.
    for (CFixedPoint* value : {&m_Attack, &m_Defence, &m_Movement, &m_Attrition})
        *value = ScaleSaturated(*value, factor.GetRaw(), CFixedPoint::ONE);
}

void CUnitAdjuster::DivideBy(CFixedPoint divisor)
{
    for (CFixedPoint* value : {&m_Attack, &m_Defence, &m_Movement, &m_Attrition})
        *value = ScaleSaturated(*value, CFixedPoint::ONE, divisor.GetRaw());
}

void CUnitAdjuster::Add(const CUnitAdjuster& other)
{
    m_Attack = AddSaturated(m_Attack, other.m_Attack);
    m_Defence = AddSaturated(m_Defence, other.m_Defence);
    m_Movement = AddSaturated(m_Movement, other.m_Movement);
    m_Attrition = AddSaturated(m_Attrition, other.m_Attrition);
}

std::string CUnitAdjuster::GetText() const
{
    std::string text;
    // Raw 50 becomes 5000, printed as thousandths: 5 percent.
    AppendItem(text, "UA_ATTACK", ScaleSaturated(m_Attack, 100, 1).GetRaw(), false);
    AppendItem(text, "UA_DEFENCE", ScaleSaturated(m_Defence, 100, 1).GetRaw(), false);
    AppendItem(text, "UA_MOVEMENT", ScaleSaturated(m_Movement, 100, 1).GetRaw(), false);
    AppendItem(text, "UA_ATTRITION", m_Attrition.GetRaw(), true);
    return text;
}
