#pragma once
// Rolling statistics: counters kept by day, month and year so that charts can
// show the last 30 days, the last 12 months and the last years. A ring holds
// a fixed number of counter records; a series chains a daily, a monthly and a
// yearly ring; a record keeps three series for one opposing country and is
// saved with the game.

#include "persistence/country_tag.h"
#include "rules/date.h"

#include <array>
#include <cstdint>
#include <vector>

class CReader;
class CWriter;

// One counter record: eight raw CFixedPoint64 values. Sums wrap in 64 bits.
using CStatisticsCounters = std::array<std::int64_t, 8>;

// A ring of counter records. The current record is the one at the offset;
// the completed ones are those before it (positions 0 to offset - 1) until
// the offset has wrapped once, and every other record after that, oldest at
// offset + 1. The offset is always inside the ring while it has records.
class CStatisticsContainer
{
public:
    static constexpr int COUNTER_COUNT = 8;

    CStatisticsContainer() = default;

    // n records with every counter 0. The offset and the full flag stay,
    // except that an offset outside the new size goes back to 0.
    void Allocate(int n);
    // The next record becomes current; past the last one the ring wraps to 0
    // and is full from then on. Does nothing to a ring without records.
    void Advance();
    // The target becomes the sum of the completed records, and of the current
    // one as well when includeCurrent is set (a full ring sums every record).
    void Sum(CStatisticsCounters& target, bool includeCurrent) const;

    int GetMaxElements() const { return static_cast<int>(m_Records.size()); }
    int GetOffset() const { return m_Offset; }
    bool IsFull() const { return m_IsFull; }
    // False, changing nothing, for an offset outside the ring.
    bool SetOffset(int offset);
    void SetFull(bool full) { m_IsFull = full; }

    bool IsEmpty() const { return m_Records.empty(); }
    // The ring must have records.
    CStatisticsCounters& GetCurrent() { return m_Records[static_cast<size_t>(m_Offset)]; }
    const CStatisticsCounters& GetCurrent() const { return m_Records[static_cast<size_t>(m_Offset)]; }
    // Null outside the ring.
    CStatisticsCounters* GetRecord(int position);
    const CStatisticsCounters* GetRecord(int position) const;
    // Every counter of every record to 0.
    void Reset();

private:
    std::vector<CStatisticsCounters> m_Records;
    std::int32_t m_Offset = 0;
    bool m_IsFull = false;
};

class CStatisticsRecord
{
public:
    static constexpr int SERIES_COUNT = 3;
    static constexpr int RING_COUNT = 3;  // days, months, years
    static constexpr int DAYS = 30;
    static constexpr int MONTHS = 12;
    // The most years, and the largest ring, a saved record may hold: a save
    // cannot make the game allocate without bound.
    static constexpr int MAX_YEARS = 1000;
    static constexpr int MAX_RING_SIZE = 1000;

    CStatisticsRecord() = default;
    CStatisticsRecord(CStatisticsRecord&&) noexcept = default;
    CStatisticsRecord& operator=(CStatisticsRecord&&) noexcept = default;

    // Makes the three series with rings of 30, 12 and years records (years
    // below 1 count as 1, above MAX_YEARS as MAX_YEARS), then advances every
    // daily ring once so that the first day is counted at position 1.
    void Init(int years);
    // Closes the day of every series, and the month and year when they end.
    void RollDay();
    // Every counter of the three rings of the series to 0; offsets and flags stay.
    void ResetSeries(int series);

    // The last completed day of the series; null when there is none (or the
    // series is outside the record).
    const CStatisticsCounters* GetLastDay(int series) const;
    // The sum of counter c over the ring's records up to and including the
    // current one (every record when the ring is full); 0 for indices outside.
    std::int64_t SumCounter(int series, int ring, int counter) const;
    // Counter c of the same records, newest first when the ring is not full
    // (the current one, then back to position 0) and, when it is full, from
    // the last completed record to the current one; padded with zeros to the
    // ring's size. Empty for indices outside.
    std::vector<std::int64_t> GetCounterList(int series, int ring, int counter) const;

    // Null for indices outside.
    CStatisticsContainer* GetRing(int series, int ring);
    const CStatisticsContainer* GetRing(int series, int ring) const;

    const CCountryTag& GetCountry() const { return m_Country; }
    void SetCountry(const CCountryTag& country) { m_Country = country; }
    const COrvDate& GetStartDate() const { return m_StartDate; }
    void SetStartDate(const COrvDate& date) { m_StartDate = date; }
    const COrvDate& GetEndDate() const { return m_EndDate; }
    void SetEndDate(const COrvDate& date) { m_EndDate = date; }
    bool IsEnded() const { return m_Ended; }
    void SetEnded(bool ended) { m_Ended = ended; }
    int GetYears() const { return m_Years; }

    // The member "TAG = { end, start_date, end_date when ended, years, nine
    // containers }".
    void Write(CWriter& writer) const;
    // Reads the record from the reader's current member, whose key is the
    // country's tag and whose value is the record's block. False when the tag
    // names no country or the record is unsound (a ring without records or
    // larger than MAX_RING_SIZE, an offset outside its ring, years outside 1
    // to MAX_YEARS); an unsound record is also reported to the reader as
    // malformed. On false the record is left as it was. The reader is always
    // left after the record's block.
    bool Read(CReader& reader);

private:
    using CSeries = std::array<CStatisticsContainer, RING_COUNT>;

    std::array<CSeries, SERIES_COUNT> m_Series;
    CCountryTag m_Country;
    COrvDate m_StartDate;
    COrvDate m_EndDate;
    bool m_Ended = false;
    std::int32_t m_Years = 0;
};
