// Organisation and popularity per ideology.

#include "institutions/ideology_data.h"

#include "country/value_lists.h"
#include "institutions/ideology.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "text/localised_text.h"

#include <algorithm>
#include <limits>

namespace
{
// Keeps a country's value per ideology and turns the values into shares, a leader and tooltip
// text. Three arrays run in parallel by ideology index; entry 0 is the null ideology's, and the
// sum, the scaling and the leader search skip it. Values come in through SetValueAt, which also
// feeds the breakdown, or from a saved block, while last changes are set separately. Scaling works
// on 64-bit raw numbers and is clamped back to 32 bits.
CFixedPoint Saturate(std::int64_t raw)
{
    if (raw > std::numeric_limits<std::int32_t>::max())
        return CFixedPoint::FromRaw(std::numeric_limits<std::int32_t>::max());
    if (raw < std::numeric_limits<std::int32_t>::min())
        return CFixedPoint::FromRaw(std::numeric_limits<std::int32_t>::min());
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(raw));
}

// A breakdown line: the colour of the change, "+" before a gain, the number.
std::string ChangeLine(const std::string& key, CFixedPoint change)
{
    // Zero counts as a loss here, but GetPopularityText asks only for non-zero changes.
    const bool loss = change <= CFixedPoint();
    return GetLocalisedText(key) + (loss ? "\xA7R" : "\xA7G+") + FixedToStringTrimmed(change.GetRaw());
}
} // namespace

// The count is taken at construction, so the ideology database has to be loaded before.
CIdeologyData::CIdeologyData() : CIdeologyData(CIdeologyDataBase::GetInstance().GetIdeologyCount())
{
}

// A negative count gives no entries. The other two arrays take their size from m_Values, which is
// declared first and so already built.
CIdeologyData::CIdeologyData(int ideologyCount)
    : m_Values(static_cast<std::size_t>(std::max(ideologyCount, 0))),
      m_LastChanges(m_Values.size()),
      m_Breakdown(m_Values.size())
{
}

void CIdeologyData::WriteMembers(CWriter& writer) const
{
    if (m_Values.empty())
        return;
    writer.WriteMemberName(TOKEN_data);
    writer.BeginBlock();
    writer.WriteIndent(writer.GetDepth());
    for (const CFixedPoint value : m_Values)
    {
        WriteFixedPointValue(writer, value);
        writer.WriteToken(TOKEN_SPACE);
    }
    writer.WriteNewline();
    writer.EndBlock();
}

bool CIdeologyData::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_data && reader.IsValueBlock())
        ReadFixedPointArray(reader, m_Values);
    else
        reader.SkipValue();
    return true;
}

CFixedPoint CIdeologyData::GetValue(const CIdeology& ideology) const
{
    return GetValueAt(ideology.GetIndex());
}

CFixedPoint CIdeologyData::GetValueAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_Values[static_cast<std::size_t>(index)] : CFixedPoint();
}

CFixedPoint CIdeologyData::GetLastChange(int index) const
{
    return index >= 0 && index < GetCount() ? m_LastChanges[static_cast<std::size_t>(index)] : CFixedPoint();
}

void CIdeologyData::SetLastChange(int index, CFixedPoint change)
{
    if (index >= 0 && index < GetCount())
        m_LastChanges[static_cast<std::size_t>(index)] = change;
}

CFixedPoint CIdeologyData::GetBreakdown(int index, int kind) const
{
    if (index < 0 || index >= GetCount() || kind < 0 || kind >= KIND_COUNT)
        return CFixedPoint();
    return m_Breakdown[static_cast<std::size_t>(index)][static_cast<std::size_t>(kind)];
}

CFixedPoint CIdeologyData::CalculateTotalSum() const
{
    CFixedPoint sum;
    for (std::size_t i = 1; i < m_Values.size(); ++i)
        sum += m_Values[i];
    return sum;
}

void CIdeologyData::SetValue(const CIdeology& ideology, CFixedPoint value, int kind)
{
    SetValueAt(ideology.GetIndex(), value, kind);
}

// Rejected input leaves both value and breakdown alone. A kind out of range still stores the value
// but books nothing. The breakdown adds the full value: 3 then 5 under one kind leaves a value of
// 5 and a breakdown 8 higher.
void CIdeologyData::SetValueAt(int index, CFixedPoint value, int kind)
{
    if (value < CFixedPoint() || index < 0 || index >= GetCount())
        return;
    const std::size_t i = static_cast<std::size_t>(index);
    m_Values[i] = value;
    if (kind >= 0 && kind < KIND_COUNT)
        m_Breakdown[i][static_cast<std::size_t>(kind)] += value;
}

void CIdeologyData::Scale(std::int64_t numerator, CFixedPoint sum)
{
    // The zero test prevents a division by zero below.
    if (sum == CFixedPoint() || m_Values.size() < 2)
        return;
    for (std::size_t i = 1; i < m_Values.size(); ++i)
        m_Values[i] = Saturate(static_cast<std::int64_t>(m_Values[i].GetRaw()) * numerator / sum.GetRaw());
}

// Raw values 3000 and 1000 sum to 4000 and become 750 and 250. Division truncates, so three equal
// values become 333 each and total 999.
void CIdeologyData::Normalise()
{
    Scale(CFixedPoint::ONE, CalculateTotalSum());
}

void CIdeologyData::NormaliseToPercent()
{
    // Each share becomes a percentage: share x 100000 / 1000.
    Normalise();
    for (std::size_t i = 1; i < m_Values.size(); ++i)
        m_Values[i] = Saturate(static_cast<std::int64_t>(m_Values[i].GetRaw()) * 100);
}

CIdeology* CIdeologyData::GetLeadingIdeology() const
{
    if (m_Values.size() < 2)
        return nullptr;
    // The strict comparison leaves a tie with the lower index: for values 0, 3, 5, 5 the result is
    // index 2. With all values zero it is index 1.
    std::size_t leading = 1;
    for (std::size_t i = 2; i < m_Values.size(); ++i)
        if (m_Values[i] > m_Values[leading])
            leading = i;
    return CIdeologyDataBase::GetInstance().GetIdeology(static_cast<int>(leading));
}

void CIdeologyData::ResetBreakdown()
{
    for (auto& kinds : m_Breakdown)
        kinds.fill(CFixedPoint());
}

// Lines for zero amounts are left out, so the text may be empty. History and party changes have no
// line of their own.
std::string CIdeologyData::GetPopularityText(const CIdeology& ideology) const
{
    const int index = ideology.GetIndex();
    std::string text;
    const CFixedPoint change = GetLastChange(index);
    if (change != CFixedPoint())
        text += ChangeLine("POL_PARTY_POP_FACTORS", change) + "\xA7W\n";
    if (const CFixedPoint events = GetBreakdown(index, KIND_EVENTS); events != CFixedPoint())
        text += ChangeLine("POL_EVENTS", events) + "\n";
    if (const CFixedPoint spies = GetBreakdown(index, KIND_SPIES); spies != CFixedPoint())
        text += ChangeLine("POL_SPIES", spies) + "\n";
    return text;
}
