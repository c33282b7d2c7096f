// The circular sample buffers of the war-loss statistics.

#include "gamestate/strat_warfare_container.h"

#include "map/map_point.h"
#include "maths/wide_clamp.h"
#include "persistence/fixed_point64_text.h"
#include "persistence/keywords.h"
#include "persistence/persistent.h"
#include "persistence/reader.h"
#include "persistence/token.h"
#include "persistence/writer.h"

#include <algorithm>
#include <charconv>
#include <string>

// Keeps samples in a ring whose offset and full flag decide which of them count: those below the
// offset until the first wrap, all of them afterwards. Advance moves that boundary, and the sums
// and the series follow it. Write stores the raw values as one flat run, sample after sample; Read
// gathers a whole block before it takes anything over, so a block of the wrong size or offset
// cannot leave the ring half changed.
void SStratWarfareSample::Add(const SStratWarfareSample& other)
{
    for (int i = 0; i < COLUMNS; ++i)
    {
        CFixedPoint64& column = m_Columns[static_cast<std::size_t>(i)];
        column = CFixedPoint64::FromRaw(
            ClampToInt64(Int128{column.GetRaw()} + other.m_Columns[static_cast<std::size_t>(i)].GetRaw()));
    }
}

CStratWarfareContainer::CStratWarfareContainer(int size) : m_Samples(static_cast<std::size_t>(std::max(size, 1)))
{
}

SStratWarfareSample* CStratWarfareContainer::GetRecordingSample()
{
    if (GetValidCount() == 0)
        return nullptr;
    // Adding the size keeps the remainder from going negative: full, with offset 0 and size 12, (0
    // - 1 + 12) % 12 gives 11, the last sample.
    const int size = GetMaxElements();
    const int index = (m_Offset - 1 + size) % size;
    return &m_Samples[static_cast<std::size_t>(index)];
}

// Clears nothing: the sample that becomes current keeps its old values until a caller clears it.
// The full flag, once set here, falls only through Reset or Read.
void CStratWarfareContainer::Advance()
{
    if (++m_Offset >= GetMaxElements())
    {
        m_Offset = 0;
        m_Full = true;
    }
}

void CStratWarfareContainer::SumInto(SStratWarfareSample& target, bool includeCurrent) const
{
    // Summed apart from the target, which is replaced rather than added to and may itself be one
    // of this ring's samples.
    SStratWarfareSample sum;
    const int count = GetValidCount();
    for (int i = 0; i < count; ++i)
        sum.Add(m_Samples[static_cast<std::size_t>(i)]);
    // Once full, the loop has already counted the current sample.
    if (includeCurrent && !m_Full)
        sum.Add(GetCurrent());
    target = sum;
}

std::int64_t CStratWarfareContainer::SumColumn(int column) const
{
    if (column < 0 || column >= SStratWarfareSample::COLUMNS)
        return 0;
    // The offset itself is included, so before the first wrap this matches SumInto with the
    // current sample.
    const int last = m_Full ? GetMaxElements() - 1 : m_Offset;
    // Clamped once at the end, whereas SumInto clamps after each sample; with mixed signs near the
    // 64-bit limits the two can differ.
    Int128 sum = 0;
    for (int i = 0; i <= last; ++i)
        sum += m_Samples[static_cast<std::size_t>(i)].m_Columns[static_cast<std::size_t>(column)].GetRaw();
    return ClampToInt64(sum);
}

// Not full: the samples at the offset, the one before, ... down to 0. Full:
// from the one before the offset backwards round the buffer, ending with the
// one at the offset.
std::vector<std::int64_t> CStratWarfareContainer::GetColumnSeries(int column) const
{
    const int size = GetMaxElements();
    std::vector<std::int64_t> series(static_cast<std::size_t>(size), 0);
    if (column < 0 || column >= SStratWarfareSample::COLUMNS)
        return series;
    const auto value = [&](int index) {
        return m_Samples[static_cast<std::size_t>(index)].m_Columns[static_cast<std::size_t>(column)].GetRaw();
    };
    if (!m_Full)
    {
        for (int i = 0; i <= m_Offset && i < size; ++i)
            series[static_cast<std::size_t>(i)] = value(m_Offset - i);
        return series;
    }
    // With size 4 and offset 1 the indices run 0, 3, 2, 1; the second remainder turns -1 into 3.
    for (int i = 0; i < size; ++i)
        series[static_cast<std::size_t>(i)] = value(((m_Offset - 1 - i) % size + size) % size);
    return series;
}

void CStratWarfareContainer::ClearSamples()
{
    for (SStratWarfareSample& sample : m_Samples)
        sample.Clear();
}

void CStratWarfareContainer::Reset(int freshOffset)
{
    ClearSamples();
    // There is at least one sample, so the upper bound is never below 0. Samples under a fresh
    // offset above 0 count as valid zeros.
    m_Offset = std::clamp(freshOffset, 0, GetMaxElements() - 1);
    m_Full = false;
}

void CStratWarfareContainer::Write(CWriter& writer) const
{
    writer.WriteInt(TOKEN_max_elements, GetMaxElements());
    writer.WriteInt(TOKEN_offset, m_Offset);
    writer.WriteBool(TOKEN_is_full, m_Full);
    if (m_Samples.empty())
        return;
    writer.WriteMemberName(TOKEN_data);
    writer.BeginBlock();
    writer.WriteIndent(writer.GetDepth());
    for (const SStratWarfareSample& sample : m_Samples)
        for (const CFixedPoint64 value : sample.m_Columns)
        {
            writer.WriteToken(CToken(std::to_string(value.GetRaw()), TOKEN_FIXED_POINT64));
            writer.WriteToken(TOKEN_SPACE);
        }
    writer.WriteNewline();
    writer.EndBlock();
}

namespace
{
// What a container block holds, collected before any of it is taken. The
// data keeps no more values than the container has room for, however many
// the block gives.
class CContainerBlock : public CPersistent
{
public:
    explicit CContainerBlock(std::size_t room) : m_Values(room) {}

    bool ReadMember(CReader& reader, int token) override
    {
        switch (token)
        {
        case TOKEN_max_elements: m_HasSize = reader.ReadInt(m_Size); return true;
        case TOKEN_offset: m_HasOffset = reader.ReadInt(m_Offset); return true;
        case TOKEN_is_full: reader.ReadBool(m_Full); return true;
        case TOKEN_data: ReadData(reader); return true;
        default: reader.SkipValue(); return true;
        }
    }

    int m_Size = 0;
    int m_Offset = 0;
    bool m_HasSize = false;
    bool m_HasOffset = false;
    bool m_Full = false;
    std::vector<CFixedPoint64> m_Values;
    std::size_t m_Count = 0;
    bool m_HasData = false;

private:
    void ReadData(CReader& reader)
    {
        if (!reader.IsValueBlock())
        {
            reader.SkipValue();
            return;
        }
        m_HasData = true;
        // A repeated data member starts over, so the last one counts.
        m_Count = 0;
        ReadTokenList(reader, [this, &reader](int type, std::string_view text) {
            std::int64_t raw = 0;
            // Write puts out raw integers under this token type, so they are read back as such;
            // other text goes through the fixed-point parser. Digits that cannot be parsed leave 0
            // but still count.
            if (reader.IsBinary() || type == TOKEN_FIXED_POINT64)
                std::from_chars(text.data(), text.data() + text.size(), raw);
            else
                raw = ReadFixedPoint64Text(text);
            if (m_Count < m_Values.size())
                m_Values[m_Count] = CFixedPoint64::FromRaw(raw);
            // Counts past the room too, so that Read can tell overlong data from data that fits
            // exactly.
            ++m_Count;
        });
    }
};
} // namespace

void CStratWarfareContainer::Read(CReader& reader, int freshOffset)
{
    const std::size_t room = m_Samples.size() * SStratWarfareSample::COLUMNS;
    CContainerBlock block(room);
    if (reader.IsValueBlock())
        reader.ReadBlock(block);
    else
        reader.SkipValue();
    // Checked before anything is assigned, since the offset is used as an index without further
    // checks.
    if (!block.m_HasSize || block.m_Size != GetMaxElements() || !block.m_HasOffset || block.m_Offset < 0 ||
        block.m_Offset >= GetMaxElements())
    {
        Reset(freshOffset);
        return;
    }
    m_Offset = block.m_Offset;
    m_Full = block.m_Full;
    // Zeroed before the data is judged: rejected data leaves empty samples under the offset and
    // flag just read.
    ClearSamples();
    if (!block.m_HasData || block.m_Count != room)
        return;
    // Value 19 goes to sample 2, column 3.
    for (std::size_t i = 0; i < room; ++i)
        m_Samples[i / SStratWarfareSample::COLUMNS].m_Columns[i % SStratWarfareSample::COLUMNS] = block.m_Values[i];
}
