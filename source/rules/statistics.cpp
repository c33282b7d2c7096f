// Rolling statistics: the rings, the daily roll, the chart queries and the
// saved form of a record.

#include "rules/statistics.h"

#include "maths/fixed_point.h"
#include "persistence/keywords.h"
#include "persistence/lexer.h"
#include "persistence/reader.h"
#include "persistence/token.h"
#include "persistence/writer.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

namespace
{
// Counters wrap in 64 bits, as CFixedPoint64 sums do; a save can hold any value.
std::int64_t Add(std::int64_t a, std::int64_t b)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

void AddTo(CStatisticsCounters& target, const CStatisticsCounters& source)
{
    for (size_t c = 0; c < target.size(); ++c)
        target[c] = Add(target[c], source[c]);
}

// Takes the next member of the block the reader is in; false, taking
// nothing, at the block's "}" or the end of the input.
bool NextMemberInBlock(CReader& reader)
{
    const int next = reader.Peek();
    if (next == TOKEN_CLOSE_BRACE || next == TOKEN_END_OF_INPUT)
        return false;
    return reader.NextMember();
}

// Drops the members left in the block and takes its "}".
void FinishBlock(CReader& reader)
{
    while (NextMemberInBlock(reader))
        reader.SkipValue();
    if (reader.Peek() == TOKEN_CLOSE_BRACE)
        reader.Take();
}

// Takes tokens up to the "}" that closes a block whose "{" was just taken.
void SkipNestedBlock(CReader& reader)
{
    int depth = 1;
    while (depth > 0 && reader.Take())
    {
        const int type = reader.GetLexer().GetTokenType();
        if (type == TOKEN_OPEN_BRACE)
            ++depth;
        else if (type == TOKEN_CLOSE_BRACE)
            --depth;
    }
}

// The values of a "data" block whose "{" was taken, up to its "}". Only the
// first limit values are kept; count is every value.
void ReadDataValues(CReader& reader, std::vector<std::int64_t>& values, size_t limit, size_t& count)
{
    count = 0;
    while (reader.Take())
    {
        const CLexer& lexer = reader.GetLexer();
        const int type = lexer.GetTokenType();
        if (type == TOKEN_CLOSE_BRACE)
            return;
        if (type == TOKEN_OPEN_BRACE)
        {
            // Not a value: the list cannot be used.
            SkipNestedBlock(reader);
            count = limit + 1;
            continue;
        }
        ++count;
        if (count > limit)
            continue;
        std::int64_t raw = 0;
        if (type == TOKEN_FIXED_POINT64)
        {
            const std::string_view text = lexer.GetTokenText();
            std::from_chars(text.data(), text.data() + text.size(), raw);
        }
        else
            raw = lexer.GetToken().GetFixedPoint64().GetRaw();
        values.push_back(raw);
    }
}

// A value out of its range is reported as malformed, with its token and line.
bool Check(CReader& reader, bool inRange)
{
    return inRange || reader.ReportMalformed();
}

bool ReadContainer(CReader& reader, CStatisticsContainer& ring)
{
    bool sound = true;
    // Each member is taken in its place; one with another key is dropped and
    // the value it stands for keeps its default.
    if (NextMemberInBlock(reader))
    {
        int size = 0;
        if (reader.GetKey() != TOKEN_max_elements)
            reader.SkipValue();
        else if (!reader.ReadInt(size) || !Check(reader, size >= 1 && size <= CStatisticsRecord::MAX_RING_SIZE))
            sound = false;
        else
            ring.Allocate(size);
    }
    if (NextMemberInBlock(reader))
    {
        int offset = 0;
        if (reader.GetKey() != TOKEN_offset)
            reader.SkipValue();
        else if (!reader.ReadInt(offset) || !Check(reader, ring.SetOffset(offset)))
            sound = false;
    }
    if (NextMemberInBlock(reader))
    {
        bool full = false;
        if (reader.GetKey() != TOKEN_is_full)
            reader.SkipValue();
        else if (reader.ReadBool(full))
            ring.SetFull(full);
    }
    if (NextMemberInBlock(reader))
    {
        if (reader.GetKey() != TOKEN_data || !reader.IsValueBlock())
            reader.SkipValue();
        else
        {
            const size_t expected = static_cast<size_t>(ring.GetMaxElements()) * CStatisticsContainer::COUNTER_COUNT;
            std::vector<std::int64_t> values;
            size_t count = 0;
            ReadDataValues(reader, values, expected, count);
            // A list of another length leaves the counters at 0.
            if (count == expected && expected > 0)
            {
                for (int position = 0; position < ring.GetMaxElements(); ++position)
                {
                    CStatisticsCounters& record = *ring.GetRecord(position);
                    for (int c = 0; c < CStatisticsContainer::COUNTER_COUNT; ++c)
                        record[static_cast<size_t>(c)] =
                            values[static_cast<size_t>(position) * CStatisticsContainer::COUNTER_COUNT + static_cast<size_t>(c)];
                }
            }
        }
    }
    FinishBlock(reader);
    return sound;
}
} // namespace

void CStatisticsContainer::Allocate(int n)
{
    m_Records.assign(static_cast<size_t>(std::max(n, 0)), CStatisticsCounters{});
    if (m_Offset >= static_cast<int>(m_Records.size()))
        m_Offset = 0;
}

void CStatisticsContainer::Advance()
{
    if (m_Records.empty())
        return;
    if (++m_Offset >= static_cast<int>(m_Records.size()))
    {
        m_Offset = 0;
        m_IsFull = true;
    }
}

void CStatisticsContainer::Sum(CStatisticsCounters& target, bool includeCurrent) const
{
    target.fill(0);
    const int size = GetMaxElements();
    if (size == 0)
        return;
    const int count = m_IsFull ? size : m_Offset;
    for (int j = 0; j < count; ++j)
        AddTo(target, m_Records[static_cast<size_t>(((m_IsFull ? m_Offset : 0) + j) % size)]);
    // A full ring summed every record, the current one among them.
    if (includeCurrent && !m_IsFull)
        AddTo(target, GetCurrent());
}

bool CStatisticsContainer::SetOffset(int offset)
{
    if (offset < 0 || offset >= GetMaxElements())
        return false;
    m_Offset = offset;
    return true;
}

CStatisticsCounters* CStatisticsContainer::GetRecord(int position)
{
    if (position < 0 || position >= GetMaxElements())
        return nullptr;
    return &m_Records[static_cast<size_t>(position)];
}

const CStatisticsCounters* CStatisticsContainer::GetRecord(int position) const
{
    if (position < 0 || position >= GetMaxElements())
        return nullptr;
    return &m_Records[static_cast<size_t>(position)];
}

void CStatisticsContainer::Reset()
{
    for (CStatisticsCounters& record : m_Records)
        record.fill(0);
}

void CStatisticsRecord::Init(int years)
{
    m_Years = std::clamp(years, 1, MAX_YEARS);
    const int sizes[RING_COUNT] = {DAYS, MONTHS, m_Years};
    for (CSeries& series : m_Series)
    {
        for (int ring = 0; ring < RING_COUNT; ++ring)
        {
            series[static_cast<size_t>(ring)] = CStatisticsContainer();
            series[static_cast<size_t>(ring)].Allocate(sizes[ring]);
        }
        series[0].Advance();
    }
}

void CStatisticsRecord::RollDay()
{
    for (CSeries& series : m_Series)
    {
        CStatisticsContainer& days = series[0];
        CStatisticsContainer& months = series[1];
        CStatisticsContainer& years = series[2];
        if (days.IsEmpty() || months.IsEmpty() || years.IsEmpty())
            continue;

        days.Advance();
        if (days.IsFull() && days.GetOffset() == 0)
        {
            // A month is complete: the daily ring's total closes it. The sums
            // are taken before the new day and month are cleared.
            days.Sum(months.GetCurrent(), false);
            months.Advance();
            if (months.IsFull() && months.GetOffset() == 0)
            {
                months.Sum(years.GetCurrent(), false);
                years.Advance();
            }
            months.GetCurrent().fill(0);
        }
        else
        {
            // The running totals of the month and the year.
            days.Sum(months.GetCurrent(), true);
            months.Sum(years.GetCurrent(), true);
        }
        days.GetCurrent().fill(0);
    }
}

void CStatisticsRecord::ResetSeries(int series)
{
    if (series < 0 || series >= SERIES_COUNT)
        return;
    for (CStatisticsContainer& ring : m_Series[static_cast<size_t>(series)])
        ring.Reset();
}

CStatisticsContainer* CStatisticsRecord::GetRing(int series, int ring)
{
    if (series < 0 || series >= SERIES_COUNT || ring < 0 || ring >= RING_COUNT)
        return nullptr;
    return &m_Series[static_cast<size_t>(series)][static_cast<size_t>(ring)];
}

const CStatisticsContainer* CStatisticsRecord::GetRing(int series, int ring) const
{
    return const_cast<CStatisticsRecord*>(this)->GetRing(series, ring);
}

const CStatisticsCounters* CStatisticsRecord::GetLastDay(int series) const
{
    const CStatisticsContainer* days = GetRing(series, 0);
    if (days == nullptr || days->IsEmpty())
        return nullptr;
    const int size = days->GetMaxElements();
    const int n = days->IsFull() ? size : days->GetOffset();
    if (n < 1)
        return nullptr;
    return days->GetRecord(((days->IsFull() ? days->GetOffset() : 0) + n - 1) % size);
}

std::int64_t CStatisticsRecord::SumCounter(int series, int ring, int counter) const
{
    std::int64_t sum = 0;
    for (const std::int64_t value : GetCounterList(series, ring, counter))
        sum = Add(sum, value);
    return sum;
}

std::vector<std::int64_t> CStatisticsRecord::GetCounterList(int series, int ring, int counter) const
{
    std::vector<std::int64_t> list;
    const CStatisticsContainer* container = GetRing(series, ring);
    if (container == nullptr || container->IsEmpty() || counter < 0 || counter >= CStatisticsContainer::COUNTER_COUNT)
        return list;
    const int size = container->GetMaxElements();
    const bool full = container->IsFull();
    const int offset = container->GetOffset();
    const int n = std::min(size, (full ? size : offset) + 1);
    list.reserve(static_cast<size_t>(size));
    for (int k = n - 1; k >= 0; --k)
        list.push_back((*container->GetRecord(((full ? k + offset : k)) % size))[static_cast<size_t>(counter)]);
    list.resize(static_cast<size_t>(size), 0);
    return list;
}

void CStatisticsRecord::Write(CWriter& writer) const
{
    writer.WriteMemberNameText(m_Country.GetLetters());
    writer.BeginBlock();
    writer.WriteBool(TOKEN_end, m_Ended);
    writer.WriteStringMember(TOKEN_start_date, m_StartDate.ToString());
    if (m_Ended)
        writer.WriteStringMember(TOKEN_end_date, m_EndDate.ToString());
    writer.WriteInt(TOKEN_years, m_Years);
    for (const CSeries& series : m_Series)
    {
        for (const CStatisticsContainer& ring : series)
        {
            writer.WriteMemberName(TOKEN_container);
            writer.BeginBlock();
            writer.WriteInt(TOKEN_max_elements, ring.GetMaxElements());
            writer.WriteInt(TOKEN_offset, ring.GetOffset());
            writer.WriteBool(TOKEN_is_full, ring.IsFull());
            if (!ring.IsEmpty())
            {
                writer.WriteMemberName(TOKEN_data);
                writer.BeginBlock();
                writer.WriteIndent(writer.GetDepth() - 1);
                bool first = true;
                for (int position = 0; position < ring.GetMaxElements(); ++position)
                {
                    for (const std::int64_t raw : *ring.GetRecord(position))
                    {
                        if (!first)
                            writer.WriteToken(TOKEN_SPACE);
                        first = false;
                        writer.WriteToken(CToken(std::to_string(raw), TOKEN_FIXED_POINT64));
                    }
                }
                writer.WriteNewline();
                writer.EndBlock();
            }
            writer.EndBlock();
        }
    }
    writer.EndBlock();
}

bool CStatisticsRecord::Read(CReader& reader)
{
    if (!reader.IsValueBlock())
        return false;
    const CCountryTag country = CCountryTag::FromText(reader.GetKeyText());
    if (!country.IsValid())
    {
        // A country that no longer exists: its record is dropped.
        reader.SkipValue();
        return false;
    }

    CStatisticsRecord record;
    record.m_Country = country;
    bool sound = true;
    // Each member is taken in its place; one with another key is dropped and
    // the value it stands for keeps its default.
    if (NextMemberInBlock(reader))
    {
        if (reader.GetKey() == TOKEN_end)
            reader.ReadBool(record.m_Ended);
        else
            reader.SkipValue();
    }
    const int dateKeys[2] = {TOKEN_start_date, TOKEN_end_date};
    COrvDate* const dates[2] = {&record.m_StartDate, &record.m_EndDate};
    for (int d = 0; d < (record.m_Ended ? 2 : 1); ++d)
    {
        if (!NextMemberInBlock(reader))
            break;
        if (reader.GetKey() == dateKeys[d] && !reader.IsValueBlock())
            dates[d]->FromString(reader.GetValueText());
        else
            reader.SkipValue();
    }
    int years = 1;
    if (NextMemberInBlock(reader))
    {
        if (reader.GetKey() != TOKEN_years)
            reader.SkipValue();
        else if (!reader.ReadInt(years) || !Check(reader, years >= 1 && years <= MAX_YEARS))
            sound = false;
    }
    // An unsound count still gets rings, so that the rest of the block is read in step.
    record.Init(sound ? years : 1);

    for (CSeries& series : record.m_Series)
    {
        for (CStatisticsContainer& ring : series)
        {
            if (!NextMemberInBlock(reader))
                break;
            if (reader.GetKey() == TOKEN_container && reader.IsValueBlock())
                sound = ReadContainer(reader, ring) && sound;
            else
                reader.SkipValue();
        }
    }
    FinishBlock(reader);

    // A corrupt saved record (reported where it was found): nothing of it is used.
    if (!sound)
        return false;
    *this = std::move(record);
    return true;
}
