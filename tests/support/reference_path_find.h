/*
 * Searches the map's provinces best-first, ranking each by its cost from the start plus a
 * straight-line estimate to the goal. The finder passed in decides what counts as the goal, which
 * steps are allowed and what they cost; the code here settles only the order of the search and the
 * tracing back of the path. Province ids index the work arrays directly, so they must stay below
 * the map's province count.
 */
#pragma once
// The unit search as first written, kept to check the game's search against
// and to measure it by: arrays cleared for every call and the open list a
// linked list sorted by estimate, newest first among equals.

#include "map/adjacency.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/province.h"
#include "map/province_template.h"
#include "orders/path_find.h"

#include <cstdint>
#include <vector>

// Newton's steps fall from above until they stop falling, which gives the root rounded down: for
// 10, x goes 10, 5, 3 and 3 is returned.
inline std::int64_t NewtonRoot(std::int64_t value)
{
    if (value < 2)
        return value;
    std::int64_t x = value;
    std::int64_t y = (x + 1) / 2;
    while (y < x)
    {
        x = y;
        y = (x + value / x) / 2;
    }
    return x;
}

inline std::int64_t ReferenceHeuristic(const CProvince& from, const CProvince& goal)
{
    const CMap& map = *CMap::GetInstance();
    const int width = map.GetWidth();
    std::int64_t dx = goal.GetTemplate()->GetCentreX() - from.GetTemplate()->GetCentreX();
    const std::int64_t dy = goal.GetTemplate()->GetCentreY() - from.GetTemplate()->GetCentreY();
    // The map wraps from east to west, so the shorter way round counts: at width 1000, a dx of
    // -900 becomes 100.
    if (dx < -(width / 2))
        dx += width;
    if (dx > width / 2)
        dx -= width;
    return 1250 * NewtonRoot(dx * dx + dy * dy);
}

// The search as first written.
inline bool ReferenceFindPath(const CPathFind& finder, const CUnit* unit, const CProvince* start, const CProvince* goal,
                       std::vector<int>& path, bool keepStart)
{
    if (unit == nullptr || start == nullptr || goal == nullptr || !finder.CanSearch(*unit, *start, *goal))
        return false;
    path.clear();
    const CMap& map = *CMap::GetInstance();
    const auto count = static_cast<int>(map.GetProvinces().size());
    struct SNode
    {
        std::int64_t m_Estimate = 0;
        std::int64_t m_Cost = 0;
        int m_Parent = -1;
    };
    std::vector<char> reached(static_cast<std::size_t>(count), 0);
    std::vector<SNode> nodes(static_cast<std::size_t>(count));
    std::vector<int> next(static_cast<std::size_t>(count), -1);
    int current = start->GetProvinceID();
    reached[static_cast<std::size_t>(current)] = 1;
    bool found = false;
    for (;;)
    {
        // The current province was the list's head, so its link is the rest of the open list; the
        // start's -1 means an empty one.
        int head = next[static_cast<std::size_t>(current)];
        const CProvince& here = *map.GetProvince(current);
        if (finder.IsGoal(*unit, *goal, here))
        {
            for (int id = current; id >= 0; id = nodes[static_cast<std::size_t>(id)].m_Parent)
                path.insert(path.begin(), id);
            found = true;
            break;
        }
        for (const SAdjacency& record : here.GetTemplate()->GetAdjacencies())
        {
            const int id = record.m_Neighbour;
            const CProvince* neighbour = map.GetProvince(id);
            if (neighbour == nullptr || reached[static_cast<std::size_t>(id)] != 0)
                continue;
            if (!finder.CanEnter(*unit, *goal, here, *neighbour, record))
                continue;
            const std::int64_t cost = finder.GetCost(*unit, here, record, *neighbour);
            if (cost >= 0 && neighbour->GetTemplate()->IsInPlay())
            {
                SNode& node = nodes[static_cast<std::size_t>(id)];
                node.m_Cost = nodes[static_cast<std::size_t>(current)].m_Cost + cost;
                node.m_Estimate = node.m_Cost + ReferenceHeuristic(*neighbour, *goal);
                node.m_Parent = current;
                // The link may be the local head itself, so putting a node first also updates the
                // head.
                int* link = &head;
                while (*link >= 0 && nodes[static_cast<std::size_t>(*link)].m_Estimate < node.m_Estimate)
                    link = &next[static_cast<std::size_t>(*link)];
                next[static_cast<std::size_t>(id)] = *link;
                *link = id;
            }
            // Marked even when the cost or the in-play test turned it down, whereas a refusal by
            // CanEnter leaves it open to other neighbours. A reached province keeps its first cost
            // and parent, even if a cheaper way turns up later.
            reached[static_cast<std::size_t>(id)] = 1;
        }
        if (head < 0)
            break;
        current = head;
    }
    if (!found)
        return false;
    // When the start already meets the goal, this leaves an empty path with a true result.
    if (!keepStart)
        path.erase(path.begin());
    return true;
}
