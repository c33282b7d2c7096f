// Mean-time-to-happen records and their weight in a scope.

#include "script/mean_time_to_happen.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"

#include <cstdint>

namespace
{
// value x factor in 32 bits, wrapping as the unsigned product does.
int WrappingProduct(int value, int factor)
{
    return static_cast<int>(static_cast<std::uint32_t>(value) * static_cast<std::uint32_t>(factor));
}
} // namespace

bool CMTTHModifier::ReadMember(CReader& reader, int token)
{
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
    switch (token)
    {
    case TOKEN_factor:
    case TOKEN_days:
        if (reader.ReadInt(value))
            m_Base = value;
        return true;
    case TOKEN_months:
        if (reader.ReadInt(value))
            m_Base = WrappingProduct(value, 30);
        return true;
    case TOKEN_years:
        if (reader.ReadInt(value))
            m_Base = WrappingProduct(value, 365);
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
    CFixedPoint value(m_Base);
    for (const std::unique_ptr<CMTTHModifier>& modifier : m_Modifiers)
    {
        if (modifier->IsTrue(scope))
            value = value * modifier->GetFactor();
    }
    return value;
}
