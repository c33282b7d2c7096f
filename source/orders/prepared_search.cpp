/*
 * Make runs a path search early and stores the answer with the province reads and unit readings it
 * rested on. FindPath later asks Take whether the finder, unit, ends and those inputs still match,
 * and searches afresh if not. CPreparedSearchOffer passes a stored search down the call chain
 * through a per-thread pointer, without owning it. The counters are shared between threads and
 * serve only as statistics.
 */
#include "orders/prepared_search.h"

#include "map/province.h"
#include "map/search_inputs.h"
#include "orders/path_find.h"
#include "units/unit.h"

#include <atomic>

namespace
{
std::atomic<bool> s_Checking{false};
std::atomic<std::uint64_t> s_Made{0};
std::atomic<std::uint64_t> s_Taken{0};
std::atomic<std::uint64_t> s_Checked{0};
std::atomic<std::uint64_t> s_Differed{0};

thread_local const CPreparedSearch* t_Offer = nullptr;

bool Search(CPreparedSearch::EFinder finder, const CUnit& unit, const CProvince& start, const CProvince& goal,
            std::vector<int>& path)
{
    return CPathFind::FindPath(CPreparedSearch::GetFinder(finder), &unit, &start, &goal, path);
}
} // namespace

const CPathFind& CPreparedSearch::GetFinder(EFinder finder)
{
    static const CPathFind s_Plain;
    static const CSafePathFind s_Safe;
    static const CVerySafePathFind s_VerySafe;
    switch (finder)
    {
    case EFinder::SAFE:      return s_Safe;
    case EFinder::VERY_SAFE: return s_VerySafe;
    case EFinder::PLAIN:     break;
    }
    return s_Plain;
}

std::shared_ptr<const CPreparedSearch> CPreparedSearch::Make(std::uint64_t watch, EFinder finder, const CUnit& unit,
                                                             const CProvince& start, const CProvince& goal)
{
    auto made = std::make_shared<CPreparedSearch>();
    made->m_Watch = watch;
    made->m_Finder = finder;
    made->m_Unit = &unit;
    made->m_UnitId = unit.GetId();
    made->m_Start = start.GetProvinceID();
    made->m_Goal = goal.GetProvinceID();
    made->m_Readings = SSearchingUnitReadings::Take(unit);
    {
        // The inner block ends the record's life before the result is counted and returned, so
        // m_Reads covers just this search.
        const CSearchReadRecord record(made->m_Reads);
        made->m_Found = Search(finder, unit, start, goal, made->m_Path);
    }
    s_Made.fetch_add(1, std::memory_order_relaxed);
    return made;
}

bool CPreparedSearch::Take(EFinder finder, const CUnit& unit, const CProvince& start, const CProvince& goal,
                           std::vector<int>& path, bool& found) const
{
    // The id is compared besides the address because a new unit can be allocated where a dead one
    // stood. m_Unit is never dereferenced here, so it may outlast its unit.
    const bool same = finder == m_Finder && &unit == m_Unit && unit.GetId() == m_UnitId &&
                      start.GetProvinceID() == m_Start && goal.GetProvinceID() == m_Goal;
    if (!same || !CSearchInputs::IsUnchanged(m_Watch, m_Reads) || !(SSearchingUnitReadings::Take(unit) == m_Readings))
        return false;
    s_Taken.fetch_add(1, std::memory_order_relaxed);
    found = m_Found;
    path = m_Path;
    if (s_Checking.load(std::memory_order_relaxed))
    {
        // Starts empty as m_Path did, since a refused search leaves its path untouched and
        // leftovers would count as a difference. The caller gets the stored answer either way.
        std::vector<int> fresh;
        const bool freshFound = Search(finder, unit, start, goal, fresh);
        s_Checked.fetch_add(1, std::memory_order_relaxed);
        if (freshFound != found || fresh != path)
            s_Differed.fetch_add(1, std::memory_order_relaxed);
    }
    return true;
}

bool CPreparedSearch::FindPath(const CPreparedSearch* ahead, EFinder finder, const CUnit& unit,
                               const CProvince& start, const CProvince& goal, std::vector<int>& path)
{
    bool found = false;
    // A failed Take has not written to path, so the search below starts from the path as passed
    // in.
    if (ahead != nullptr && ahead->Take(finder, unit, start, goal, path, found))
        return found;
    return Search(finder, unit, start, goal, path);
}

void CPreparedSearch::SetChecking(bool checking)
{
    s_Checking.store(checking, std::memory_order_relaxed);
}

CPreparedSearch::SCounts CPreparedSearch::GetCounts()
{
    return {s_Made.load(std::memory_order_relaxed), s_Taken.load(std::memory_order_relaxed),
            s_Checked.load(std::memory_order_relaxed), s_Differed.load(std::memory_order_relaxed)};
}

CPreparedSearchOffer::CPreparedSearchOffer(const CPreparedSearch* search) : m_Previous(t_Offer)
{
    t_Offer = search;
}

CPreparedSearchOffer::~CPreparedSearchOffer()
{
    // Putting back the previous offer rather than null lets offers nest; they must end in reverse
    // order on the thread that made them.
    t_Offer = m_Previous;
}

const CPreparedSearch* CPreparedSearchOffer::GetCurrent()
{
    return t_Offer;
}
