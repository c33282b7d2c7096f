// A country's units.

#include "units/owned_units.h"

#include "units/unit.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

// Emptied in the body, while both members still exist, so that a unit's destructor can still ask
// this list.
COwnedUnits::~COwnedUnits()
{
    Clear();
}

CUnit& COwnedUnits::Add(std::unique_ptr<CUnit> unit)
{
    // Entered before the move below, which leaves the parameter null.
    m_Members.insert(unit.get());
    m_Units.push_back(std::move(unit));
    return *m_Units.back();
}

bool COwnedUnits::Delete(const CUnit& unit)
{
    const auto found = std::find_if(m_Units.begin(), m_Units.end(),
                                    [&unit](const std::unique_ptr<CUnit>& held) { return held.get() == &unit; });
    if (found == m_Units.end())
        return false;
    // The local takes ownership so that the vector, the set and the leave count are all up to date
    // before the unit's destructor runs. The caller's reference dangles after the reset, so it
    // must not be used afterwards.
    std::unique_ptr<CUnit> gone = std::move(*found);
    m_Units.erase(found);
    m_Members.erase(gone.get());
    ++m_LeaveCount;
    gone.reset();
    return true;
}

// Removes the unit just as Delete does, leave count included, but the caller now owns it alive.
std::unique_ptr<CUnit> COwnedUnits::Release(const CUnit& unit)
{
    const auto found = std::find_if(m_Units.begin(), m_Units.end(),
                                    [&unit](const std::unique_ptr<CUnit>& held) { return held.get() == &unit; });
    if (found == m_Units.end())
        return nullptr;
    std::unique_ptr<CUnit> taken = std::move(*found);
    m_Units.erase(found);
    m_Members.erase(taken.get());
    ++m_LeaveCount;
    return taken;
}

void COwnedUnits::Clear()
{
    // From the back, so that no unit outlives a list entry it refers to.
    while (!m_Units.empty())
    {
        // One unit per turn, with the emptiness asked anew each time, so no iterator has to
        // survive a unit's destructor.
        std::unique_ptr<CUnit> gone = std::move(m_Units.back());
        m_Units.pop_back();
        m_Members.erase(gone.get());
        ++m_LeaveCount;
        gone.reset();
    }
}

std::vector<CUnit*> COwnedUnits::GetTopLevelUnits() const
{
    std::vector<CUnit*> top;
    for (const std::unique_ptr<CUnit>& unit : m_Units)
        if (unit->IsTopLevel())
            top.push_back(unit.get());
    return top;
}

void COwnedUnits::ClearWritten()
{
    for (const std::unique_ptr<CUnit>& unit : m_Units)
        unit->ClearWritten();
}

// Gives the order in the form Reorder takes, so that an order noted once can be restored later.
std::vector<CID> COwnedUnits::GetOrder() const
{
    std::vector<CID> order;
    order.reserve(m_Units.size());
    for (const std::unique_ptr<CUnit>& unit : m_Units)
        order.push_back(unit->GetId());
    return order;
}

void COwnedUnits::Reorder(const std::vector<CID>& order)
{
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::size_t> ranks;
    for (std::size_t rank = 0; rank < order.size(); ++rank)
        ranks.emplace(std::pair{order[rank].GetType(), order[rank].GetId()}, rank);
    // A unit that is not named ranks behind the named ones. With the units A, C, B and the order
    // {B, A}, B gets 0, A gets 1 and C gets 2, which leaves B, A, C.
    const auto rankOf = [&ranks](const std::unique_ptr<CUnit>& unit) {
        const auto found = ranks.find({unit->GetId().GetType(), unit->GetId().GetId()});
        return found != ranks.end() ? found->second : ranks.size();
    };
    // Stable because the units that are not named share one rank and must keep their order among
    // themselves.
    std::stable_sort(m_Units.begin(), m_Units.end(),
                     [&rankOf](const std::unique_ptr<CUnit>& a, const std::unique_ptr<CUnit>& b) {
                         return rankOf(a) < rankOf(b);
                     });
}
