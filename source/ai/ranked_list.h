#pragma once
// The planners' candidate lists: records kept in descending order of their
// key, a new record going behind the records of an equal key, so that the
// first of equals found stays first.

#include <algorithm>
#include <cstddef>
#include <vector>

template <class TValue, class TKey = float>
class TRankedList
{
public:
    struct SRecord
    {
        TKey m_Key;
        TValue m_Value;
    };

    void Insert(TKey key, const TValue& value)
    {
        const auto behindEquals = std::upper_bound(m_Records.begin(), m_Records.end(), key,
                                                   [](TKey wanted, const SRecord& record) { return wanted > record.m_Key; });
        m_Records.insert(behindEquals, SRecord{key, value});
    }
    void Clear() { m_Records.clear(); }
    bool IsEmpty() const { return m_Records.empty(); }
    std::size_t GetCount() const { return m_Records.size(); }
    const SRecord& operator[](std::size_t index) const { return m_Records[index]; }
    typename std::vector<SRecord>::const_iterator begin() const { return m_Records.begin(); }
    typename std::vector<SRecord>::const_iterator end() const { return m_Records.end(); }

private:
    std::vector<SRecord> m_Records;
};
