#pragma once
// The ordering of the strategy record's goal lists: descending by value,
// the older of two equal entries in front.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// Puts the entry behind every entry of the same or a greater value.
template <class TEntry>
void InsertGoalByValue(std::vector<TEntry>& list, TEntry entry)
{
    auto place = std::find_if(list.begin(), list.end(),
                              [&entry](const TEntry& held) { return held.m_Value < entry.m_Value; });
    list.insert(place, std::move(entry));
}

// Drops the entries of least value beyond the limit.
template <class TEntry>
void TrimGoals(std::vector<TEntry>& list, int limit)
{
    if (limit >= 0 && list.size() > static_cast<std::size_t>(limit))
        list.resize(static_cast<std::size_t>(limit));
}
