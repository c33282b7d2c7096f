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
