// The scroll-bar group's distribution of one total over its entries.

#include "gui/scrollbar_distributor.h"

#include <algorithm>
#include <limits>

namespace
{
// Shares one total among entries that each have bounds, a step and a lock. SetTotal rescales the
// entries in proportion and then corrects the remaining difference in steps. SetEntry changes one
// entry through Raise or Lower, which take the amount from the other entries or hand it to them,
// so the sum is kept. m_LastGiver carries over between calls, so the outcome also depends on
// earlier moves.
std::int32_t ClampTo32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}
} // namespace

// The returned index stays valid as more entries are appended. Nothing is rebalanced here.
int CScrollbarDistributor::AddEntry(const SEntry& entry)
{
    m_Entries.push_back(entry);
    return static_cast<int>(m_Entries.size()) - 1;
}

void CScrollbarDistributor::SetTotal(std::int32_t total)
{
    m_Total = total;
    Rebalance();
}

void CScrollbarDistributor::SetLocked(int index, bool locked)
{
    if (IsValid(index))
        m_Entries[static_cast<std::size_t>(index)].m_Locked = locked;
}

void CScrollbarDistributor::Rebalance()
{
    ShareInProportion();
    CorrectSum();
}

// Scales each unlocked entry by its share of the old sum; locked ones count in the sum but keep
// their value. Bounds are not applied. Values 100 and 200 with a total of 600 get shares 333 and
// 666, so parts 199 and 399, which a step of 10 rounds to 200 and 400.
void CScrollbarDistributor::ShareInProportion()
{
    std::int64_t sum = 0;
    for (const SEntry& entry : m_Entries)
        sum += entry.m_Value;
    for (SEntry& entry : m_Entries)
    {
        if (entry.m_Locked)
            continue;
        const std::int64_t share = sum == 0 ? -1 : static_cast<std::int64_t>(entry.m_Value) * 1000 / sum;
        const std::int64_t part = static_cast<std::int64_t>(m_Total) * share / 1000;
        // A step of 0 has no grid: the part stays as it is.
        const std::int64_t step = entry.m_Step;
        const std::int64_t rest = step == 0 ? 0 : part % step;
        // Rounds to the nearest step, down on a tie: with step 10 a rest of 5 is dropped and a
        // rest of 6 goes up.
        entry.m_Value = ClampTo32(rest > step * 1000 / 2000 ? part + (step - rest) : part - rest);
    }
}

// Moves entries one step each per pass, so the difference is spread and not put on a single entry.
void CScrollbarDistributor::CorrectSum()
{
    std::int64_t sum = 0;
    std::int64_t canGive = 0;
    std::int64_t canTake = 0;
    for (const SEntry& entry : m_Entries)
    {
        sum += entry.m_Value;
        canGive += static_cast<std::int64_t>(entry.m_Value) - entry.m_Min;
        canTake += static_cast<std::int64_t>(entry.m_Max) - entry.m_Value;
    }
    const int sign = sum > m_Total ? -1 : 1;
    // Never tries to move more than the entries' combined room in that direction.
    std::int64_t b = sign < 0 ? std::min(sum - m_Total, canGive) : std::min<std::int64_t>(m_Total - sum, canTake);
    // Entries off their step grid can leave an amount that no entry can
    // move by a whole step: the correction ends with the first pass that
    // moves nothing.
    bool moved = true;
    while (b > 0 && moved)
    {
        moved = false;
        for (SEntry& entry : m_Entries)
        {
            if (b <= 0)
                break;
            if (entry.m_Locked || entry.m_Step <= 0)
                continue;
            const std::int64_t next = static_cast<std::int64_t>(entry.m_Value) + sign * entry.m_Step;
            if (sign < 0 ? next < entry.m_Min : next > entry.m_Max)
                continue;
            entry.m_Value = ClampTo32(next);
            b -= entry.m_Step;
            moved = true;
        }
    }
}

// Takes from the other entries with sign -1 or gives to them with sign 1, and returns what could
// not be placed. The index must be valid, which the callers check. Moves go one way only, so a
// spent entry stays spent for the whole call.
std::int64_t CScrollbarDistributor::Redistribute(int index, std::int64_t need, int sign)
{
    std::vector<bool> spent(m_Entries.size(), false);
    spent[static_cast<std::size_t>(index)] = true;
    while (need > 0)
    {
        bool acted = false;
        for (std::size_t j = 0; j < m_Entries.size() && need > 0; ++j)
        {
            if (spent[j])
                continue;
            SEntry& entry = m_Entries[j];
            const std::int64_t next = static_cast<std::int64_t>(entry.m_Value) + sign * entry.m_Step;
            // A step of 0 would move nothing for ever: such an entry is spent.
            if (entry.m_Locked || entry.m_Step <= 0 || (sign < 0 ? next < entry.m_Min : next > entry.m_Max))
            {
                spent[j] = true;
                continue;
            }
            // Set before the skip below, so that a pass in which the last giver is the only usable
            // entry is followed by another one, where it can move.
            acted = true;
            if (static_cast<int>(j) == m_LastGiver)
            {
                m_LastGiver = -1;
                continue;
            }
            const std::int64_t amount = std::min<std::int64_t>(entry.m_Step, need);
            entry.m_Value = ClampTo32(entry.m_Value + sign * amount);
            m_LastGiver = static_cast<int>(j);
            need -= amount;
        }
        if (!acted)
            break;
    }
    return need;
}

// Cuts the amount to whole steps, so 25 with step 10 becomes 20. The entry gains only what the
// others really gave up.
void CScrollbarDistributor::Raise(int index, std::int32_t amount)
{
    if (!IsValid(index))
        return;
    SEntry& entry = m_Entries[static_cast<std::size_t>(index)];
    std::int64_t a = std::min(amount, m_Total);
    a = entry.m_Step == 0 ? 0 : a - a % entry.m_Step;
    if (a <= 0 || entry.m_Locked || static_cast<std::int64_t>(entry.m_Value) + entry.m_Step > entry.m_Max)
        return;
    const std::int64_t left = Redistribute(index, a, -1);
    entry.m_Value = ClampTo32(entry.m_Value + (a - left));
}

// The mirror of Raise: the entry loses only what the others could take.
void CScrollbarDistributor::Lower(int index, std::int32_t amount)
{
    if (!IsValid(index))
        return;
    SEntry& entry = m_Entries[static_cast<std::size_t>(index)];
    std::int64_t a = amount;
    a = entry.m_Step == 0 ? 0 : a - a % entry.m_Step;
    if (a <= 0 || entry.m_Locked || static_cast<std::int64_t>(entry.m_Value) - entry.m_Step < entry.m_Min)
        return;
    const std::int64_t left = Redistribute(index, a, 1);
    entry.m_Value = ClampTo32(entry.m_Value - (a - left));
}

// Returns the value actually reached, which can differ from the one asked for when steps, locks or
// bounds stand in the way.
std::int32_t CScrollbarDistributor::SetEntry(int index, std::int32_t value)
{
    if (!IsValid(index))
        return 0;
    const std::int64_t d = static_cast<std::int64_t>(value) - m_Entries[static_cast<std::size_t>(index)].m_Value;
    if (d > 0)
        Raise(index, ClampTo32(d));
    else if (d < 0)
        Lower(index, ClampTo32(-d));
    return m_Entries[static_cast<std::size_t>(index)].m_Value;
}
