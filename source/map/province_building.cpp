// Province buildings.

#include "map/province_building.h"

#include "persistence/keywords.h"
#include "persistence/lexer.h"
#include "persistence/reader.h"
#include "persistence/token.h"
#include "persistence/writer.h"

#include <algorithm>
#include <array>
#include <string>

namespace
{
void WriteSize(CWriter& writer, CFixedPoint size)
{
    writer.WriteToken(TOKEN_SPACE);
    // The binary form carries the raw thousandths, exactly.
    if (writer.IsBinary())
        writer.WriteToken(CToken(std::to_string(size.GetRaw()), TOKEN_NUMBER));
    else
        writer.WriteToken(CToken(ThousandthsToString(size.GetRaw(), 3), TOKEN_DECIMAL));
}

CFixedPoint SizeOf(const CToken& token, bool binary)
{
    return binary ? CFixedPoint::FromRaw(token.GetInt()) : token.GetFixedPoint();
}
} // namespace

CProvinceBuilding::CProvinceBuilding(CBuilding& type, CProvince& province) : m_Type(&type), m_Province(&province)
{
    SetModifierDefinition(type.GetModifierDefinition());
}

CProvinceBuilding::~CProvinceBuilding() = default;

void CProvinceBuilding::WriteMembers(CWriter& writer) const
{
    WriteSize(writer, m_CurrentSize);
    WriteSize(writer, m_Size);
    writer.WriteToken(TOKEN_SPACE);
}

void CProvinceBuilding::Read(CReader& reader)
{
    // Every token up to the "}" that closes this block is taken, so a block of
    // another shape never costs the enclosing block its step.
    std::array<CToken, 2> values;
    int count = 0;
    int depth = 1;
    bool malformed = false;
    while (depth > 0 && reader.Take())
    {
        const int type = reader.GetLexer().GetTokenType();
        if (type == TOKEN_CLOSE_BRACE)
            --depth;
        else if (type == TOKEN_OPEN_BRACE)
            ++depth, malformed = true;
        else if (depth == 1 && count < 2 && (type == TOKEN_NUMBER || type == TOKEN_DECIMAL))
            values[static_cast<std::size_t>(count++)] = reader.GetLexer().GetToken();
        else
            malformed = true;
    }
    if (malformed || depth > 0 || count < 2)
    {
        reader.ReportMalformed();
        return;
    }
    SetSizes(SizeOf(values[0], reader.IsBinary()), SizeOf(values[1], reader.IsBinary()));
}

void CProvinceBuilding::SetSizes(CFixedPoint currentSize, CFixedPoint size)
{
    m_Size = std::max(size, CFixedPoint());
    m_CurrentSize = std::clamp(currentSize, CFixedPoint(), m_Size);
}

void CProvinceBuilding::Damage(CFixedPoint amount)
{
    const CFixedPoint before = m_CurrentSize;
    m_CurrentSize = std::max(m_CurrentSize - amount, CFixedPoint());
    if (m_CurrentSize != before)
        m_Changed = true;
}
