// The search over owner areas and its cost callbacks.

#include "map/area_path.h"

#include "core/dynamic_heap.h"
#include "country/country.h"
#include "map/owner_area.h"
#include "map/province.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <unordered_map>

CAreaCostCallback::~CAreaCostCallback() = default;

namespace
{
// The country the tag names may enter the area's first province.
bool MayEnterFirst(const CCountryTag& tag, const COwnerArea& area)
{
    const CCountry* country = tag.GetCountry();
    return country != nullptr && country->CanEnterProvince(*area.GetProvinces().front(), false);
}

struct CNode
{
    COwnerArea* m_Area = nullptr;
    float m_Cost = 0.0f;
    CNode* m_Parent = nullptr;
};

// The visited marks of one search: an area counts as visited when the slot
// of its lowest province id holds this search's stamp. The table belongs to
// the thread, so searches on the AI's worker threads share nothing; areas
// are disjoint, so no two areas of a search share a slot.
class CVisitedAreas
{
public:
    CVisitedAreas()
    {
        if (++s_Stamp == 0)
        {
            std::fill(s_Marks.begin(), s_Marks.end(), 0u);
            s_Stamp = 1;
        }
    }
    bool Contains(const COwnerArea& area) const
    {
        const std::size_t slot = Slot(area);
        return slot < s_Marks.size() && s_Marks[slot] == s_Stamp;
    }
    void Add(const COwnerArea& area)
    {
        const std::size_t slot = Slot(area);
        if (slot >= s_Marks.size())
            s_Marks.resize(slot + 1, 0u);
        s_Marks[slot] = s_Stamp;
    }

private:
    static std::size_t Slot(const COwnerArea& area) { return static_cast<std::size_t>(area.GetFirstProvinceId()); }

    static thread_local std::vector<std::uint32_t> s_Marks;
    static thread_local std::uint32_t s_Stamp;
};

thread_local std::vector<std::uint32_t> CVisitedAreas::s_Marks;
thread_local std::uint32_t CVisitedAreas::s_Stamp = 0;

// One search's open nodes: an area is given one node, when first met. The
// nodes live until the search returns; a deque keeps them in place.
struct SAreaWalk
{
    std::deque<CNode> m_Nodes;
    CDynamicHeap<CNode> m_Heap;
    CVisitedAreas m_Visited;

    void Open(COwnerArea& area, double cost, CNode* parent)
    {
        m_Nodes.push_back(CNode{&area, static_cast<float>(cost), parent});
        m_Heap.Insert(&m_Nodes.back());
        m_Visited.Add(area);
    }
    // The first steps: the start's neighbours the callback lets in, each
    // told to met before it is opened.
    template <class TMet>
    void Start(COwnerArea& start, const CAreaCostCallback& callback, TMet met)
    {
        m_Visited.Add(start);
        for (const COwnerArea::SNeighbourLink& link : start.GetNeighbourLinks())
        {
            const float cost = callback.GetCost(*link.m_Area);
            if (cost >= 0.0f)
            {
                met(*link.m_Area);
                Open(*link.m_Area, cost, nullptr);
            }
        }
    }
};

// The areas from the first step to the node's, then the goal if one is given.
std::vector<COwnerArea*> PathThrough(const CNode* last, COwnerArea* goal)
{
    std::vector<COwnerArea*> steps;
    if (goal != nullptr)
        steps.push_back(goal);
    for (const CNode* step = last; step != nullptr; step = step->m_Parent)
        steps.push_back(step->m_Area);
    std::reverse(steps.begin(), steps.end());
    return steps;
}
} // namespace

float CSafeAreaCostCallback::GetCost(const COwnerArea& area) const
{
    if (area.IsEmpty())
        return -1.0f;
    const CCountry* country = m_Tag.GetCountry();
    if (country == nullptr || country->IsEnemy(area.GetOwnerTag()))
        return -1.0f;
    return MayEnterFirst(m_Tag, area) ? 1.0f : -1.0f;
}

float CAccessAreaCostCallback::GetCost(const COwnerArea& area) const
{
    if (area.IsEmpty())
        return -1.0f;
    return MayEnterFirst(m_Tag, area) ? 1.0f : -1.0f;
}

float CMilAccessAreaCostCallback::GetCost(const COwnerArea& area) const
{
    if (area.IsEmpty() || !area.GetProvinces().front()->GetOwner().IsValid())
        return -1.0f;
    if (MayEnterFirst(m_Tag, area))
        return 1.0f;
    if (area.GetProvinces().front()->GetOwner().GetIndex() == m_Tag.GetIndex())
        return 0.0f;
    return 2.0f;
}

bool FindAreaPath(COwnerArea& start, COwnerArea& goal, const CAreaCostCallback& callback,
                  std::vector<COwnerArea*>& path)
{
    if (&start == &goal)
        return true;
    if (AreOnSeparateLandMasses(start, goal))
        return false;
    SAreaWalk walk;
    walk.Start(start, callback, [](const COwnerArea&) {});
    while (CNode* node = walk.m_Heap.Pop())
    {
        if (node->m_Area == &goal)
        {
            const std::vector<COwnerArea*> steps = PathThrough(node, nullptr);
            path.insert(path.begin(), steps.begin(), steps.end());
            return true;
        }
        for (const COwnerArea::SNeighbourLink& link : node->m_Area->GetNeighbourLinks())
        {
            COwnerArea& area = *link.m_Area;
            if (walk.m_Visited.Contains(area))
                continue;
            float cost = callback.GetCost(area);
            if (&area == &goal)
                cost = 0.0f;
            else if (!(cost >= 0.0f))
                continue;
            walk.Open(area, static_cast<double>(node->m_Cost) + static_cast<double>(cost), node);
        }
    }
    return false;
}

// A search for one goal walks as a search that prices every area alike until
// it first meets the goal: only there does the goal's own price (0) come in,
// and the goal's node, and so its path, is fixed when it is met. One walk
// that prices every area alike therefore meets each goal where its own
// search would, and goes on until every goal is met or nothing is left. A
// goal on another land mass is never met: the walk waits only for the others.
void FindAreaPaths(COwnerArea& start, const std::vector<COwnerArea*>& goals, const CAreaCostCallback& callback,
                   std::vector<std::vector<COwnerArea*>>& paths, std::vector<char>& reached)
{
    paths.assign(goals.size(), {});
    reached.assign(goals.size(), 0);
    std::unordered_map<const COwnerArea*, std::vector<std::size_t>> waiting;
    for (std::size_t i = 0; i < goals.size(); ++i)
        if (goals[i] == &start)
            reached[i] = 1;
        else if (!AreOnSeparateLandMasses(start, *goals[i]))
            waiting[goals[i]].push_back(i);
    const auto meet = [&](COwnerArea& area, const CNode* from) {
        const auto found = waiting.find(&area);
        if (found == waiting.end())
            return;
        for (const std::size_t i : found->second)
        {
            paths[i] = PathThrough(from, &area);
            reached[i] = 1;
        }
        waiting.erase(found);
    };
    SAreaWalk walk;
    walk.Start(start, callback, [&meet](COwnerArea& area) { meet(area, nullptr); });
    while (!waiting.empty())
    {
        CNode* node = walk.m_Heap.Pop();
        if (node == nullptr)
            break;
        for (const COwnerArea::SNeighbourLink& link : node->m_Area->GetNeighbourLinks())
        {
            COwnerArea& area = *link.m_Area;
            if (walk.m_Visited.Contains(area))
                continue;
            const float cost = callback.GetCost(area);
            meet(area, node);
            if (cost >= 0.0f)
                walk.Open(area, static_cast<double>(node->m_Cost) + static_cast<double>(cost), node);
        }
    }
}
