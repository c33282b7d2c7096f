// Mean-time-to-happen records and their weight in a scope.

#include "script/mean_time_to_happen.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// Reads mean-time-to-happen records and evaluates them in a scope. Reading fills a base and an
// ordered modifier list; evaluation starts from the base and applies the factor of each modifier
// whose conditions hold. GetValue does this in saturating fixed point and feeds the choice weight,
// while GetProbability repeats the walk in floats for the daily chance.
int SaturatingProduct(int value, int factor)
{
    return SaturateToInt32(static_cast<std::int64_t>(value) * factor);
}
} // namespace

bool CMTTHModifier::ReadMember(CReader& reader, int token)
{
    // The factor must be caught before the trigger base sees the key, which would otherwise get it
    // as a condition.
    if (token == TOKEN_factor)
    {
        reader.ReadFixedPoint(m_Factor);
        return true;
    }
    return CAndTrigger::ReadMember(reader, token);
}

bool CMeanTimeToHappen::ReadMember(CReader& reader, int token)
{
    int value = 0;
    // All the base keys write the same field, so the last one read wins; a failed read keeps the
    // earlier base.
    switch (token)
    {
    case TOKEN_factor:
    case TOKEN_days:
        if (reader.ReadInt(value))
            m_Base = value;
        return true;
    case TOKEN_months:
        if (reader.ReadInt(value))
            m_Base = SaturatingProduct(value, 30);
        return true;
    case TOKEN_years:
        if (reader.ReadInt(value))
            m_Base = SaturatingProduct(value, 365);
        return true;
    case TOKEN_modifier:
    {
        auto modifier = std::make_unique<CMTTHModifier>();
        if (reader.ReadBlock(*modifier))
            m_Modifiers.push_back(std::move(modifier));
        return true;
    }
    default:
        LOG(LOG_CATEGORY_ERROR) << "unknown command '" << reader.GetKeyText() << "' for MTTH in file "
                                << reader.GetPath() << " - line " << reader.GetLine() << std::endl;
        reader.SkipValue();
        return true;
    }
}

CFixedPoint CMeanTimeToHappen::GetValue(const CEventScope& scope) const
{
    // A base above 2147483 already saturates here, before any modifier applies.
    std::int32_t value = SaturatingProduct(m_Base, CFixedPoint::ONE);
    for (const std::unique_ptr<CMTTHModifier>& modifier : m_Modifiers)
    {
        // Truncation and saturation happen at every step, so list order can change the result.
        // Base 10 with an applying factor of 0.5 gives 10000 x 500 / 1000 = 5000, that is 5.
        if (modifier->IsTrue(scope))
            value = SaturateToInt32(static_cast<std::int64_t>(value) * modifier->GetFactor().GetRaw() / CFixedPoint::ONE);
    }
    return CFixedPoint::FromRaw(value);
}

float CMeanTimeToHappen::GetProbability(const CEventScope& scope) const
{
    float days = static_cast<float>(m_Base);
    for (const std::unique_ptr<CMTTHModifier>& modifier : m_Modifiers)
    {
        if (modifier->IsTrue(scope))
        {
            const float factor = static_cast<float>(static_cast<double>(modifier->GetFactor().GetRaw()) / 1000.0);
            days = days * factor;
        }
    }
    // A zero or negative time must leave here, since the exponent below divides by it.
    if (!(days > 0.0f))
        return 1.0f;
    // This is the half-life form: 1 day gives a chance of 0.5, 30 days about 0.023.
    const float exponent = static_cast<float>(std::log(0.5f)) / days;
    const float kept = std::exp(exponent);
    return 1.0f - kept;
}

bool CAIMTTHChance::ReadMember(CReader& reader, int token)
{
    // Here the factor key no longer sets the base, which stays 1 unless days, months or years is
    // given.
    if (token != TOKEN_factor)
        return CMeanTimeToHappen::ReadMember(reader, token);
    float factor = 0.0f;
    if (!reader.ReadFloat(factor))
        return true;
    if (!std::isfinite(factor))
        reader.ReportMalformed();
    else
        m_Factor = factor;
    return true;
}

float CAIMTTHChance::GetWeight(const CEventScope& scope) const
{
    // Base 2 with no applying modifier and a factor of 1.5 weighs 3.
    const float value = static_cast<float>(static_cast<double>(GetValue(scope).GetRaw()) / 1000.0);
    return static_cast<float>(static_cast<double>(value) * static_cast<double>(m_Factor));
}
