// The strategy record's goal lists.

#include "ai/ai_strategy.h"

#include <algorithm>
#include <cstdint>
#include <limits>

void CAIStrategy::AddAntagonize(const CCountryTag& country, int weight)
{
    if (weight == 0 || country == m_Country)
        return;
    auto entry = std::find_if(m_Antagonize.begin(), m_Antagonize.end(),
                              [&country](const SGoal& goal) { return goal.m_Country == country; });
    if (entry == m_Antagonize.end())
    {
        if (weight < 0)
            return;
        m_Antagonize.push_back({country, 0});
        entry = m_Antagonize.end() - 1;
    }
    const std::int64_t sum = static_cast<std::int64_t>(entry->m_Value) + weight;
    entry->m_Value = static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                              std::numeric_limits<int>::max()));
    if (entry->m_Value <= 0)
        m_Antagonize.erase(entry);
    // Stable, so that equal values keep the order they were added in.
    std::stable_sort(m_Antagonize.begin(), m_Antagonize.end(),
                     [](const SGoal& a, const SGoal& b) { return a.m_Value > b.m_Value; });
    if (m_Antagonize.size() > static_cast<std::size_t>(MAX_ANTAGONIZE))
        m_Antagonize.resize(static_cast<std::size_t>(MAX_ANTAGONIZE));
}
