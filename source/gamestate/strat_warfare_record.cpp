// One war record of the war-loss statistics: its containers, its daily roll
// and its block in the saved game.

#include "gamestate/strat_warfare_record.h"

#include "persistence/keywords.h"
#include "persistence/persistent.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/defines.h"

#include <algorithm>
#include <cstdint>

namespace
{
// The offset a container starts at: the daily one records into sample 0.
int FreshOffset(int scale)
{
    return scale == CStratWarfareRecord::SCALE_DAILY ? 1 : 0;
}
} // namespace

CStratWarfareRecord::CStratWarfareRecord(const CCountryTag& enemy, const COrvDate& today)
    : m_Enemy(enemy), m_StartDate(today), m_EndDate(today)
{
    MakeHistories(CountYearsFrom(today));
}

int CStratWarfareRecord::GetYearOf(const COrvDate& date)
{
    const std::int64_t hours = std::int64_t{date.GetHours()} - CGregorianDate::YEAR_ZERO_HOURS;
    return static_cast<int>(hours / CGregorianDate::HOURS_PER_DAY / CGregorianDate::DAYS_PER_YEAR);
}

// A record opened on or after the end date would get no yearly sample, and
// the yearly roll's wrap would divide by zero.
int CStratWarfareRecord::CountYearsFrom(const COrvDate& date)
{
    return std::max(GetYearOf(CDefines::GetInstance().GetEndDate()) - GetYearOf(date) + 1, 1);
}

int CStratWarfareRecord::GetMostYears()
{
    return CountYearsFrom(CDefines::GetInstance().GetStartDate());
}

CStratWarfareContainer& CStratWarfareRecord::GetContainer(int category, int scale)
{
    return m_Histories[static_cast<std::size_t>(category)].m_Containers[static_cast<std::size_t>(scale)];
}

const CStratWarfareContainer& CStratWarfareRecord::GetContainer(int category, int scale) const
{
    return m_Histories[static_cast<std::size_t>(category)].m_Containers[static_cast<std::size_t>(scale)];
}

void CStratWarfareRecord::MakeHistories(int years)
{
    m_Years = std::max(years, 1);
    for (SHistory& history : m_Histories)
    {
        history.m_Containers[SCALE_DAILY] = CStratWarfareContainer(DAILY_SAMPLES);
        history.m_Containers[SCALE_PERIOD] = CStratWarfareContainer(PERIOD_SAMPLES);
        history.m_Containers[SCALE_YEARLY] = CStratWarfareContainer(m_Years);
        history.m_Containers[SCALE_DAILY].Advance();
    }
}

// The running sums go into the current samples of the longer scales before
// the samples about to be reused are zeroed.
void CStratWarfareRecord::RollCategory(SHistory& history)
{
    CStratWarfareContainer& daily = history.m_Containers[SCALE_DAILY];
    CStratWarfareContainer& period = history.m_Containers[SCALE_PERIOD];
    CStratWarfareContainer& yearly = history.m_Containers[SCALE_YEARLY];
    daily.Advance();
    SStratWarfareSample& reused = daily.GetCurrent();
    if (!daily.IsFull() || daily.GetOffset() != 0)
    {
        daily.SumInto(period.GetCurrent(), true);
        period.SumInto(yearly.GetCurrent(), true);
    }
    else
    {
        daily.SumInto(period.GetCurrent(), false);
        period.Advance();
        SStratWarfareSample& newPeriod = period.GetCurrent();
        if (period.IsFull() && period.GetOffset() == 0)
        {
            period.SumInto(yearly.GetCurrent(), false);
            yearly.Advance();
        }
        newPeriod.Clear();
    }
    reused.Clear();
}

void CStratWarfareRecord::Roll()
{
    for (SHistory& history : m_Histories)
        RollCategory(history);
}

void CStratWarfareRecord::End(const COrvDate& today)
{
    m_Ended = true;
    m_EndDate = today;
}

void CStratWarfareRecord::Reopen(const COrvDate& today)
{
    ClearSamples();
    m_StartDate = today;
    m_Ended = false;
}

void CStratWarfareRecord::ClearSamples()
{
    for (SHistory& history : m_Histories)
        for (CStratWarfareContainer& container : history.m_Containers)
            container.ClearSamples();
}

SStratWarfareSample* CStratWarfareRecord::GetRecordingSample(int category)
{
    if (category < 0 || category >= CATEGORY_COUNT)
        return nullptr;
    return GetContainer(category, SCALE_DAILY).GetRecordingSample();
}

void CStratWarfareRecord::Write(CWriter& writer) const
{
    writer.WriteBool(TOKEN_end, m_Ended);
    writer.WriteStringMember(TOKEN_start_date, m_StartDate.ToString());
    if (m_Ended)
        writer.WriteStringMember(TOKEN_end_date, m_EndDate.ToString());
    writer.WriteInt(TOKEN_years, m_Years);
    for (const SHistory& history : m_Histories)
        for (const CStratWarfareContainer& container : history.m_Containers)
        {
            writer.WriteMemberName(TOKEN_container);
            writer.BeginBlock();
            container.Write(writer);
            writer.EndBlock();
        }
}

// The members of a record's block, read into the record as they come. The
// histories are made at the first container (or at the end) from "years"
// when it lies between 1 and the game's most years; otherwise as for a new
// record, and the saved yearly containers are dropped. Containers beyond
// the nine are skipped.
class CStratWarfareRecord::CBlockReader : public CPersistent
{
public:
    CBlockReader(CStratWarfareRecord& record, const COrvDate& today) : m_Record(record), m_Today(today) {}

    bool ReadMember(CReader& reader, int token) override
    {
        switch (token)
        {
        case TOKEN_end: reader.ReadBool(m_Record.m_Ended); return true;
        case TOKEN_start_date: m_Record.m_StartDate.FromString(reader.ReadString()); return true;
        case TOKEN_end_date: m_Record.m_EndDate.FromString(reader.ReadString()); return true;
        case TOKEN_years:
            m_HasYears = reader.ReadInt(m_Years);
            return true;
        case TOKEN_container: ReadContainer(reader); return true;
        default: reader.SkipValue(); return true;
        }
    }

    void Finish() { MakeHistories(); }

private:
    void MakeHistories()
    {
        if (m_Made)
            return;
        m_Made = true;
        // A record without the key has one yearly sample.
        int years = m_HasYears ? m_Years : 1;
        if (years < 1 || years > GetMostYears())
        {
            years = CountYearsFrom(m_Today);
            m_DropYearly = true;
        }
        m_Record.MakeHistories(years);
    }

    void ReadContainer(CReader& reader)
    {
        MakeHistories();
        const int index = m_Containers++;
        const int category = index / SCALE_COUNT;
        const int scale = index % SCALE_COUNT;
        if (index >= static_cast<int>(CATEGORY_COUNT) * static_cast<int>(SCALE_COUNT) ||
            (scale == SCALE_YEARLY && m_DropYearly))
        {
            reader.SkipValue();
            return;
        }
        m_Record.GetContainer(category, scale).Read(reader, FreshOffset(scale));
    }

    CStratWarfareRecord& m_Record;
    const COrvDate& m_Today;
    int m_Years = 1;
    bool m_HasYears = false;
    bool m_Made = false;
    bool m_DropYearly = false;
    int m_Containers = 0;
};

void CStratWarfareRecord::Read(CReader& reader, const COrvDate& today)
{
    CBlockReader block(*this, today);
    if (reader.IsValueBlock())
        reader.ReadBlock(block);
    else
        reader.SkipValue();
    block.Finish();
}
