#pragma once
// A list that may lose entries while it is walked: a removal during a walk
// only marks the entry, and the end of the walk sweeps the marked ones out.
// Walks do not nest.

#include <algorithm>
#include <vector>

template <typename T>
class CWalkedList
{
public:
    struct SEntry
    {
        T m_Value;
        bool m_Deleted = false;
    };

    void Append(const T& value) { m_Entries.push_back({value, false}); }

    // Removes (or, during a walk, marks) every entry the predicate picks.
    template <typename FPick>
    void Remove(FPick pick)
    {
        for (SEntry& entry : m_Entries)
            if (!entry.m_Deleted && pick(entry.m_Value))
                entry.m_Deleted = true;
        if (!m_Walking)
            Sweep();
    }

    // Calls the function on every entry not marked, in order; entries
    // appended meanwhile are walked too.
    template <typename FVisit>
    void Walk(FVisit visit)
    {
        m_Walking = true;
        for (std::size_t i = 0; i < m_Entries.size(); ++i)
            if (!m_Entries[i].m_Deleted)
            {
                // A copy: the visit may append, moving the entries.
                const T value = m_Entries[i].m_Value;
                visit(value);
            }
        m_Walking = false;
        Sweep();
    }

    void Clear() { m_Entries.clear(); }
    bool IsWalking() const { return m_Walking; }
    // Entries not marked.
    std::size_t GetCount() const
    {
        return static_cast<std::size_t>(
            std::count_if(m_Entries.begin(), m_Entries.end(), [](const SEntry& e) { return !e.m_Deleted; }));
    }
    // Every entry, marked ones included.
    const std::vector<SEntry>& GetEntries() const { return m_Entries; }

private:
    void Sweep()
    {
        m_Entries.erase(std::remove_if(m_Entries.begin(), m_Entries.end(),
                                       [](const SEntry& e) { return e.m_Deleted; }),
                        m_Entries.end());
    }

    std::vector<SEntry> m_Entries;
    bool m_Walking = false;
};
