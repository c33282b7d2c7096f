// Province buildings.

#include "map/province_building.h"

#include "map/province.h"
#include "map/search_inputs.h"

#include "persistence/keywords.h"
#include "persistence/lexer.h"
#include "persistence/reader.h"
#include "persistence/token.h"
#include "persistence/writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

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

// The size a token gives, in thousandths of a level: the binary form carries
// the raw thousandths, the text form a decimal. False when the token holds no
// number that fits the size.
bool ParseSize(CToken token, bool binary, CFixedPoint& size)
{
    if (!binary)
        return token.ParseFixedPoint(size);
    const std::string_view text = token.GetTextView();
    std::int32_t raw = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), raw);
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    size = CFixedPoint::FromRaw(raw);
    return true;
}

// From 0 to the type's highest level, in thousandths.
bool IsWithinLevels(CFixedPoint size, const CBuilding& type)
{
    const std::int64_t highest = std::int64_t{std::max(type.GetMaxLevel(), 0)} * 1000;
    return size.GetRaw() >= 0 && size.GetRaw() <= highest;
}
} // namespace

CProvinceBuilding::CProvinceBuilding(CBuilding& type, CProvince& province) : m_Type(&type), m_Province(&province)
{
    SetModifierDefinition(type.GetModifierDefinition());
    CProvince::NoteHoldingsChange();
}

CProvinceBuilding::~CProvinceBuilding()
{
    CProvince::NoteHoldingsChange();
}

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
    // A size outside the type's levels leaves the building alone.
    std::array<CFixedPoint, 2> sizes;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!ParseSize(values[i], reader.IsBinary(), sizes[i]) || !IsWithinLevels(sizes[i], *m_Type))
        {
            reader.ReportMalformed(values[i].GetTextView());
            return;
        }
    SetSizes(sizes[0], sizes[1]);
}

void CProvinceBuilding::SetSizes(CFixedPoint currentSize, CFixedPoint size)
{
    const CFixedPoint before = m_Size;
    CSearchInputs::TouchProvince(m_Province);
    m_Size = std::max(size, CFixedPoint());
    if (m_Size != before)
    {
        m_Province->MarkAreaChanged();
        CProvince::NoteHoldingsChange();
    }
    m_CurrentSize = std::clamp(currentSize, CFixedPoint(), m_Size);
}

void CProvinceBuilding::Damage(CFixedPoint amount)
{
    const CFixedPoint before = m_CurrentSize;
    CSearchInputs::TouchProvince(m_Province);
    m_CurrentSize = std::max(m_CurrentSize - amount, CFixedPoint());
    if (m_CurrentSize != before)
        SetChanged(true);
}

void CProvinceBuilding::SetChanged(bool changed)
{
    if (changed == m_Changed)
        return;
    m_Changed = changed;
    m_Province->CountChangedBuilding(changed);
}
