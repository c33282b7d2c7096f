// The province searches: the unit search over a binary heap of open
// provinces and the country searches over the path-node heap, sharing one
// scratch per thread that no search clears.

#include "orders/path_find.h"

#include "core/dynamic_heap.h"
#include "country/country.h"
#include "country/province_entry_memo.h"
#include "map/adjacency.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "map/search_inputs.h"
#include "orders/province_path_search.h"
#include "orders/searching_unit.h"
#include "units/unit.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
// floor(1250.5): the heuristic's weight of one map unit of distance.
constexpr std::int64_t HEURISTIC_FACTOR = 1250;

// What one search knows of a province: reached when its stamp is the
// search's generation, so that no search has to clear the arrays.
struct SProvinceMark
{
    std::uint32_t m_Stamp = 0;
    std::int32_t m_Parent = -1;
    std::int64_t m_Cost = 0;
};

// An open province of the unit search, ordered by estimate and, among equal
// estimates, newest first.
struct SOpenEntry
{
    std::int64_t m_Estimate;
    std::uint32_t m_Insertion;
    std::int32_t m_Province;
};

// True when a pops after b; the heap keeps the entry popped first on top.
// An object rather than a function, so that the heap's steps inline it.
struct SPopsAfter
{
    bool operator()(const SOpenEntry& a, const SOpenEntry& b) const
    {
        return a.m_Estimate != b.m_Estimate ? a.m_Estimate > b.m_Estimate : a.m_Insertion < b.m_Insertion;
    }
};

using CNodeHeap = CDynamicHeap<CProvincePathNode, &CProvincePathNode::m_Estimate>;

struct SPathScratch
{
    std::vector<SProvinceMark> m_Marks;
    std::vector<SOpenEntry> m_Open;
    std::vector<CProvincePathNode> m_Nodes;
    CNodeHeap m_Heap;
    std::uint32_t m_Generation = 0;
    bool m_Busy = false;
};

thread_local SPathScratch t_PathScratch;

std::atomic<bool> s_CheckingEarlyAnswers{false};
std::atomic<std::uint64_t> s_CheckedEarlyAnswers{0};
std::atomic<std::uint64_t> s_WrongEarlyAnswers{0};

// The calling thread's scratch for one search over count provinces: sized
// to the count and a new generation taken. Searches do not nest.
class CScratchUse
{
public:
    explicit CScratchUse(std::size_t count) : m_Scratch(t_PathScratch)
    {
        assert(!m_Scratch.m_Busy && "province searches do not nest");
        m_Scratch.m_Busy = true;
        if (m_Scratch.m_Marks.size() != count)
        {
            m_Scratch.m_Marks.assign(count, SProvinceMark());
            m_Scratch.m_Generation = 0;
        }
        if (++m_Scratch.m_Generation == 0)
        {
            for (SProvinceMark& mark : m_Scratch.m_Marks)
                mark.m_Stamp = 0;
            m_Scratch.m_Generation = 1;
        }
    }
    ~CScratchUse() { m_Scratch.m_Busy = false; }
    CScratchUse(const CScratchUse&) = delete;
    CScratchUse& operator=(const CScratchUse&) = delete;

    SPathScratch& Get() const { return m_Scratch; }
    std::uint32_t Generation() const { return m_Scratch.m_Generation; }
    bool IsReached(int id) const { return m_Scratch.m_Marks[static_cast<std::size_t>(id)].m_Stamp == Generation(); }
    SProvinceMark& Mark(int id) const { return m_Scratch.m_Marks[static_cast<std::size_t>(id)]; }

private:
    SPathScratch& m_Scratch;
};

// The largest integer whose square does not exceed the value.
std::int64_t IntegerRoot(std::int64_t value)
{
    if (value < 2)
        return value < 0 ? 0 : value;
    auto root = static_cast<std::int64_t>(std::sqrt(static_cast<double>(value)));
    while (root * root > value)
        --root;
    while ((root + 1) * (root + 1) <= value)
        ++root;
    return root;
}

// The estimate of the rest of the way from the province to the goal, the
// map wrapping around at its east and west edges.
std::int64_t Heuristic(const CProvince& from, const CProvince& goal, std::int64_t width)
{
    const CProvinceTemplate* a = from.GetTemplate();
    const CProvinceTemplate* b = goal.GetTemplate();
    if (a == nullptr || b == nullptr)
        return 0;
    std::int64_t dx = std::int64_t{b->GetCentreX()} - a->GetCentreX();
    const std::int64_t dy = std::int64_t{b->GetCentreY()} - a->GetCentreY();
    const std::int64_t half = width / 2;
    if (dx < -half)
        dx += width;
    else if (dx > half)
        dx -= width;
    return HEURISTIC_FACTOR * IntegerRoot(dx * dx + dy * dy);
}

// The provinces every search of the unit reads besides its steps: where it
// starts and ends, and where the unit stands.
void NoteSearchEnds(const CUnit& unit, const CProvince& start, const CProvince& goal)
{
    CSearchReadRecord::Note(start.GetProvinceID());
    CSearchReadRecord::Note(goal.GetProvinceID());
    if (const CProvince* location = unit.GetLocation())
        CSearchReadRecord::Note(location->GetProvinceID());
}

// A step reads the neighbour and, across a strait, the crossed province.
void NoteStep(const SAdjacency& record)
{
    CSearchReadRecord::Note(record.m_Neighbour);
    if (record.m_Through != 0)
        CSearchReadRecord::Note(record.m_Through);
}

// A search needs the map and a start among its provinces.
bool CanStartFrom(const CMap* map, const CProvince& start)
{
    return map != nullptr && start.GetProvinceID() >= 0 &&
           static_cast<std::size_t>(start.GetProvinceID()) < map->GetProvinces().size();
}

// The path from the start to the province whose parents were recorded,
// without the start unless kept.
void BuildPath(const CScratchUse& use, int last, bool keepStart, std::vector<int>& path)
{
    std::size_t length = 0;
    for (int id = last; id >= 0; id = use.Mark(id).m_Parent)
        ++length;
    if (!keepStart)
        --length;
    path.resize(length);
    int id = last;
    for (std::size_t index = length; index > 0; --index, id = use.Mark(id).m_Parent)
        path[index - 1] = id;
}
} // namespace

bool CPathFind::FindPath(const CPathFind& finder, const CUnit* unit, const CProvince* start, const CProvince* goal,
                         std::vector<int>& path, bool keepStart)
{
    const CProvinceEntryMemoScope entries;
    if (unit == nullptr || start == nullptr || goal == nullptr)
        return false;
    const CSearchingUnit searching(*unit);
    const bool recording = CSearchReadRecord::IsRecording();
    if (recording)
        NoteSearchEnds(*unit, *start, *goal);
    if (!finder.CanSearch(*unit, *start, *goal))
        return false;
    path.clear();
    const CMap* map = CMap::GetInstance();
    if (!CanStartFrom(map, *start))
        return false;
    const bool ruledOut = !finder.MayReach(*unit, *start, *goal);
    if (ruledOut && !s_CheckingEarlyAnswers.load(std::memory_order_relaxed))
        return false;
    const std::vector<CMapProvince*>& provinces = map->GetProvinces();
    const int count = static_cast<int>(provinces.size());
    const CScratchUse use(provinces.size());
    std::vector<SOpenEntry>& open = use.Get().m_Open;
    open.clear();
    std::uint32_t insertion = 0;
    const std::uint32_t generation = use.Generation();
    const std::int64_t width = map->GetWidth();

    const CProvince* current = start;
    bool found = false;
    SProvinceMark& first = use.Mark(start->GetProvinceID());
    first = {generation, -1, 0};
    for (;;)
    {
        if (finder.IsGoal(*unit, *goal, *current))
        {
            BuildPath(use, current->GetProvinceID(), keepStart, path);
            found = true;
            break;
        }
        const std::int64_t currentCost = use.Mark(current->GetProvinceID()).m_Cost;
        if (const CProvinceTemplate* definition = current->GetTemplate())
            for (const SAdjacency& record : definition->GetAdjacencies())
            {
                const int id = record.m_Neighbour;
                if (id < 0 || id >= count || use.IsReached(id))
                    continue;
                if (recording)
                    NoteStep(record);
                const CProvince* neighbour = provinces[static_cast<std::size_t>(id)];
                if (neighbour == nullptr || !finder.CanEnter(*unit, *goal, *current, *neighbour, record))
                    continue;
                SProvinceMark& mark = use.Mark(id);
                const std::int64_t cost = finder.GetCost(*unit, *current, record, *neighbour);
                if (cost >= 0 && IsProvinceInPlay(*neighbour))
                {
                    mark.m_Cost = currentCost + cost;
                    mark.m_Parent = current->GetProvinceID();
                    open.push_back({mark.m_Cost + Heuristic(*neighbour, *goal, width), insertion++, id});
                    std::push_heap(open.begin(), open.end(), SPopsAfter());
                }
                mark.m_Stamp = generation;
            }
        if (open.empty())
            break;
        std::pop_heap(open.begin(), open.end(), SPopsAfter());
        current = provinces[static_cast<std::size_t>(open.back().m_Province)];
        open.pop_back();
    }
    if (ruledOut)
        (found ? s_WrongEarlyAnswers : s_CheckedEarlyAnswers).fetch_add(1, std::memory_order_relaxed);
    return found;
}

void CPathFind::SetCheckingEarlyAnswers(bool checking)
{
    s_CheckingEarlyAnswers.store(checking, std::memory_order_relaxed);
}

std::uint64_t CPathFind::GetCheckedEarlyAnswers()
{
    return s_CheckedEarlyAnswers.load(std::memory_order_relaxed) + GetWrongEarlyAnswers();
}

std::uint64_t CPathFind::GetWrongEarlyAnswers()
{
    return s_WrongEarlyAnswers.load(std::memory_order_relaxed);
}

bool CPathFind::CanFleetEverReach(const CUnit& unit, const CProvince& start, const CProvince& goal)
{
    const CMap* map = CMap::GetInstance();
    if (unit.AsNavy() == nullptr || map == nullptr)
        return true;
    const int from = map->GetFleetBasin(start.GetProvinceID());
    const int to = map->GetFleetBasin(goal.GetProvinceID());
    return from < 0 || to < 0 || from == to;
}

bool CPathFind::CanFleetEnterGoalPort(const CUnit& unit, const CProvince& start, const CProvince& goal)
{
    const CMap* map = CMap::GetInstance();
    if (unit.AsNavy() == nullptr || map == nullptr || &start == &goal || !IsLandProvince(goal) ||
        CSearchReadRecord::IsRecording())
        return true;
    const int seaId = goal.GetTemplate() != nullptr ? goal.GetTemplate()->GetPortSeaZone() : 0;
    const CProvince* sea = seaId > 0 ? map->GetProvince(seaId) : nullptr;
    if (sea == nullptr || &start == sea || unit.CanEnter(*sea))
        return true;
    // A fleet that may not stay in its port puts out to the port's sea all
    // the same; no other province of the search is left that way, since
    // the search entered it.
    return IsLandProvince(start) && start.GetTemplate() != nullptr &&
           start.GetTemplate()->GetPortSeaZone() == seaId && !unit.CanEnter(start);
}

bool FindProvinceHeapPath(const CProvince& start, const CProvince& goal, const CProvinceStepRule& rule,
                          std::vector<int>& path)
{
    path.clear();
    const CMap* map = CMap::GetInstance();
    if (!CanStartFrom(map, start))
        return false;
    const std::vector<CMapProvince*>& provinces = map->GetProvinces();
    const int count = static_cast<int>(provinces.size());
    const CScratchUse use(provinces.size());
    // Each province makes at most one node, so the nodes never move.
    std::vector<CProvincePathNode>& nodes = use.Get().m_Nodes;
    nodes.clear();
    nodes.reserve(provinces.size() + 1);
    CNodeHeap& heap = use.Get().m_Heap;
    heap.Clear();
    const std::int64_t width = map->GetWidth();

    use.Mark(start.GetProvinceID()).m_Stamp = use.Generation();
    nodes.push_back({&start, 0, 0, nullptr});
    heap.Insert(&nodes.back());
    const CProvincePathNode* found = nullptr;
    while (const CProvincePathNode* node = heap.Pop())
    {
        if (node->m_Province == &goal)
        {
            found = node;
            break;
        }
        const CProvinceTemplate* definition = node->m_Province->GetTemplate();
        if (definition == nullptr)
            continue;
        for (const SAdjacency& record : definition->GetAdjacencies())
        {
            const int id = record.m_Neighbour;
            if (id < 0 || id >= count || use.IsReached(id))
                continue;
            const CProvince* neighbour = provinces[static_cast<std::size_t>(id)];
            if (neighbour == nullptr)
                continue;
            const std::optional<std::int64_t> cost = rule.GetStepCost(*node->m_Province, record, *neighbour);
            if (!cost)
                continue;
            if (*cost >= 0)
            {
                const std::int64_t sum = node->m_Cost + *cost;
                nodes.push_back({neighbour, sum + Heuristic(*neighbour, goal, width), sum, node});
                heap.Insert(&nodes.back());
            }
            use.Mark(id).m_Stamp = use.Generation();
        }
    }
    heap.Clear();
    for (const CProvincePathNode* node = found; node != nullptr; node = node->m_Parent)
        path.push_back(node->m_Province->GetProvinceID());
    std::reverse(path.begin(), path.end());
    if (found == nullptr)
        return false;
    path.erase(path.begin());
    return true;
}

bool CPathFind::IsCrossingBlocked(const SAdjacency& record, const CUnit* unit)
{
    if (record.m_Type != ADJACENCY_SEA || record.m_Through == 0 || unit == nullptr || unit->AsAir() != nullptr)
        return false;
    const CMap* map = CMap::GetInstance();
    const CProvince* crossed = map != nullptr ? map->GetProvince(record.m_Through) : nullptr;
    const CCountry* owner = CSearchingUnit::GetOwner(*unit);
    if (crossed == nullptr || owner == nullptr)
        return false;
    if (crossed->GetTemplate() != nullptr && crossed->GetTemplate()->IsLand())
        return owner->IsEnemy(crossed->GetController());
    for (const CUnit* other : crossed->GetUnits())
        if (other->AsNavy() != nullptr && !other->IsRetreating() && other->GetSubUnitCount() > 0 &&
            owner->IsEnemy(other->GetOwner()))
            return true;
    return false;
}
