// The queue of units to remove, on oneTBB's concurrent queue.

#include "gamestate/unit_removal_queue.h"

#include <tbb/concurrent_queue.h>

#include <algorithm>
#include <tuple>

// Identities go from Push into a concurrent queue and TakeSorted drains them into one ordered
// list; the struct keeps the oneTBB type out of the header.
struct CUnitRemovalQueue::SQueue
{
    tbb::concurrent_queue<CID> m_Identities;
};

CUnitRemovalQueue::CUnitRemovalQueue() : m_Queue(std::make_unique<SQueue>())
{
}

// Defined here because deleting an SQueue needs its complete type.
CUnitRemovalQueue::~CUnitRemovalQueue() = default;

void CUnitRemovalQueue::Push(const CID& id)
{
    m_Queue->m_Identities.push(id);
}

std::vector<CID> CUnitRemovalQueue::TakeSorted()
{
    std::vector<CID> identities;
    CID id;
    while (m_Queue->m_Identities.try_pop(id))
        identities.push_back(id);
    const auto key = [](const CID& value) { return std::make_tuple(value.GetType(), value.GetId()); };
    std::sort(identities.begin(), identities.end(), [&](const CID& a, const CID& b) { return key(a) < key(b); });
    // Drops only neighbours, hence the sort first: (2,7), (1,9), (2,7) sorts to (1,9), (2,7),
    // (2,7) and ends as (1,9), (2,7).
    identities.erase(std::unique(identities.begin(), identities.end()), identities.end());
    return identities;
}

bool CUnitRemovalQueue::IsEmpty() const
{
    return m_Queue->m_Identities.empty();
}

bool CUnitRemovalQueue::Contains(const CID& id) const
{
    const tbb::concurrent_queue<CID>& identities = m_Queue->m_Identities;
    return std::find(identities.unsafe_begin(), identities.unsafe_end(), id) != identities.unsafe_end();
}
