#pragma once
// What one war costs a player's country against one enemy: for the naval,
// air and land categories, a daily container of 30 samples, a period
// container of 12 samples of 30 days each and a yearly container, rolled
// once a day while the war lasts.

#include "gamestate/strat_warfare_container.h"
#include "persistence/country_tag.h"
#include "rules/date.h"

#include <array>

class CReader;
class CWriter;

class CStratWarfareRecord
{
public:
    enum ECategory
    {
        CATEGORY_NAVAL = 0,
        CATEGORY_AIR = 1,
        CATEGORY_LAND = 2,
        CATEGORY_COUNT = 3
    };
    enum EScale
    {
        SCALE_DAILY = 0,
        SCALE_PERIOD = 1,
        SCALE_YEARLY = 2,
        SCALE_COUNT = 3
    };
    static constexpr int DAILY_SAMPLES = 30;
    static constexpr int PERIOD_SAMPLES = 12;

    // Opened today: one yearly sample per year from today's to the end
    // date's year, at least one; sample 0 of each daily container records.
    CStratWarfareRecord(const CCountryTag& enemy, const COrvDate& today);

    // The whole number of 365-day years since year 0.
    static int GetYearOf(const COrvDate& date);
    // The yearly samples of a record opened on the date: at least 1.
    static int CountYearsFrom(const COrvDate& date);
    // The most yearly samples a saved record may hold: the years from the
    // game's start date to its end date, at least 1.
    static int GetMostYears();

    const CCountryTag& GetEnemy() const { return m_Enemy; }
    const COrvDate& GetStartDate() const { return m_StartDate; }
    const COrvDate& GetEndDate() const { return m_EndDate; }
    bool IsEnded() const { return m_Ended; }
    int GetYears() const { return m_Years; }
    CStratWarfareContainer& GetContainer(int category, int scale);
    const CStratWarfareContainer& GetContainer(int category, int scale) const;

    // The daily step of every category.
    void Roll();
    void End(const COrvDate& today);
    // A new war with the enemy: zeroed samples (offsets kept), a new start.
    void Reopen(const COrvDate& today);
    void ClearSamples();
    // The sample being filled of the category's daily container; null when
    // none is (never for a record in play).
    SStratWarfareSample* GetRecordingSample(int category);

    // "end", "start_date", "end_date" when ended, "years", nine "container"
    // blocks (naval, air, land; daily, period, yearly each).
    void Write(CWriter& writer) const;
    // The block's members as they come; see the source for what is checked.
    void Read(CReader& reader, const COrvDate& today);

private:
    class CBlockReader;
    struct SHistory
    {
        std::array<CStratWarfareContainer, SCALE_COUNT> m_Containers;
    };

    void MakeHistories(int years);
    static void RollCategory(SHistory& history);

    CCountryTag m_Enemy;
    COrvDate m_StartDate;
    COrvDate m_EndDate;
    bool m_Ended = false;
    int m_Years = 1;
    std::array<SHistory, CATEGORY_COUNT> m_Histories;
};
