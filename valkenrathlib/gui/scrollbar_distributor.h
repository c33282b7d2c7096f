#pragma once
// The arithmetic of a scroll-bar group: one entry per bar, whose values add
// up to one total. Moving one entry takes the difference from the others (or
// gives it to them) a step at a time, within each entry's range; a locked
// entry never moves. All amounts are thousandths.

#include <cstdint>
#include <vector>

class CScrollbarDistributor
{
public:
    struct SEntry
    {
        std::int32_t m_Value = 0;
        std::int32_t m_Min = 0;
        std::int32_t m_Max = 0;
        std::int32_t m_Step = 0;
        std::int32_t m_Positions = 0;
        bool m_Locked = false;
    };

    // Returns the new entry's index.
    int AddEntry(const SEntry& entry);
    // Stores the total and rebalances the entries.
    void SetTotal(std::int32_t total);
    std::int32_t GetTotal() const { return m_Total; }
    // Shares the total out in proportion to the values, on each entry's step
    // grid, then corrects the sum a step at a time.
    void Rebalance();
    // Raises or lowers the entry towards the value; the result is its new value.
    std::int32_t SetEntry(int index, std::int32_t value);
    void Raise(int index, std::int32_t amount);
    void Lower(int index, std::int32_t amount);
    void SetLocked(int index, bool locked);

    const std::vector<SEntry>& GetEntries() const { return m_Entries; }
    int GetLastGiver() const { return m_LastGiver; }

private:
    bool IsValid(int index) const { return index >= 0 && index < static_cast<int>(m_Entries.size()); }
    void ShareInProportion();
    void CorrectSum();
    // Others give (sign -1) or take (sign +1) up to the need; the rest of the
    // need is returned.
    std::int64_t Redistribute(int index, std::int64_t need, int sign);

    std::vector<SEntry> m_Entries;
    std::int32_t m_Total = 0;
    int m_LastGiver = -1;
};
