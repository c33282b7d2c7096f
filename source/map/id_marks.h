#pragma once
// Marks on non-negative identities for one walk: an identity is marked while
// its entry equals the walk's stamp, so a new walk clears every mark at once
// and the table is never cleared between walks. The table grows to the
// largest identity marked. Callers keep one per thread where walks run side
// by side.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class CIdMarks
{
public:
    void Begin()
    {
        if (++m_Stamp != 0)
            return;
        std::fill(m_Marks.begin(), m_Marks.end(), 0u);
        m_Stamp = 1;
    }
    // True when the identity was not marked yet in this walk; it is marked now.
    bool Mark(std::size_t id)
    {
        if (id >= m_Marks.size())
            m_Marks.resize(id + 1, 0u);
        if (m_Marks[id] == m_Stamp)
            return false;
        m_Marks[id] = m_Stamp;
        return true;
    }
    bool IsMarked(std::size_t id) const { return id < m_Marks.size() && m_Marks[id] == m_Stamp; }
    void Unmark(std::size_t id)
    {
        if (id < m_Marks.size())
            m_Marks[id] = 0u;
    }

private:
    std::vector<std::uint32_t> m_Marks;
    std::uint32_t m_Stamp = 0;
};

// A value for each non-negative identity, for one walk: an entry counts only
// while its stamp is the walk's, so a new walk forgets every value at once.
// The table grows to the largest identity set.
template <class T>
class CIdValues
{
public:
    void Begin()
    {
        if (++m_Stamp != 0)
            return;
        std::fill(m_Entries.begin(), m_Entries.end(), SEntry{});
        m_Stamp = 1;
    }
    void Set(std::size_t id, const T& value)
    {
        if (id >= m_Entries.size())
            m_Entries.resize(id + 1);
        m_Entries[id] = SEntry{m_Stamp, value};
    }
    // Null for an identity given no value in this walk.
    const T* Find(std::size_t id) const
    {
        return id < m_Entries.size() && m_Entries[id].m_Stamp == m_Stamp ? &m_Entries[id].m_Value : nullptr;
    }

private:
    struct SEntry
    {
        std::uint32_t m_Stamp = 0;
        T m_Value{};
    };
    std::vector<SEntry> m_Entries;
    std::uint32_t m_Stamp = 0;
};
