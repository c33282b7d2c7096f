#pragma once
// The computer opponent's strategy record of one country: the goals that
// conditions name while the strategy is recalculated. Only the list of
// countries to antagonise is kept so far; the other goal lists, the
// personality and the recalculation come with the computer opponent.

#include "persistence/country_tag.h"

#include <vector>

class CAIStrategy
{
public:
    // Entries of least value go once the list grows past this.
    static constexpr int MAX_ANTAGONIZE = 7;

    struct SGoal
    {
        CCountryTag m_Country;
        int m_Value = 0;
    };

    explicit CAIStrategy(const CCountryTag& country) : m_Country(country) {}

    const CCountryTag& GetCountry() const { return m_Country; }

    // Adds the weight to the country's entry, made only for a positive
    // weight; ignored for the strategy's own country and the weight 0. An
    // entry at 0 or below goes. Largest value first.
    void AddAntagonize(const CCountryTag& country, int weight);
    const std::vector<SGoal>& GetAntagonize() const { return m_Antagonize; }

private:
    CCountryTag m_Country;
    std::vector<SGoal> m_Antagonize;
};
