#pragma once
// Sets of province ids joined pair by pair, each named by its lowest id: the
// map's fleet basins and land masses.

#include <algorithm>
#include <cstddef>
#include <vector>

class CLowestIdSets
{
public:
    explicit CLowestIdSets(std::size_t count) : m_Parents(count)
    {
        for (std::size_t id = 0; id < count; ++id)
            m_Parents[id] = static_cast<int>(id);
    }

    // The lowest id of the id's set, the path halved on the way.
    int RootOf(int id)
    {
        while (m_Parents[static_cast<std::size_t>(id)] != id)
        {
            int& parent = m_Parents[static_cast<std::size_t>(id)];
            parent = m_Parents[static_cast<std::size_t>(parent)];
            id = parent;
        }
        return id;
    }

    void Join(int a, int b)
    {
        a = RootOf(a);
        b = RootOf(b);
        if (a != b)
            m_Parents[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
    }

private:
    std::vector<int> m_Parents;
};
