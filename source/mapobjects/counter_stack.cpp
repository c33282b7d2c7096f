// Stacks of unit counters.

#include "mapobjects/counter_stack.h"

#include "mapobjects/counter_object.h"

#include <algorithm>

// The base gets no type because the stack has no look of its own; it only places its counters. It
// does not own them, so a counter must be removed before it is destroyed.
CCounterStack::CCounterStack() : C3dVisibleObject(nullptr) {}

CCounterStack::~CCounterStack() = default;

void CCounterStack::AddCounter(const CUnit* unit, CCounterObject* counter, int ownerValue)
{
    counter->SetOwnerValue(ownerValue);
    m_Counters.push_back(counter);
    m_UnitCounters[unit] = counter;
}

void CCounterStack::RemoveCounter(const CUnit* unit)
{
    const auto found = m_UnitCounters.find(unit);
    if (found == m_UnitCounters.end())
        return;
    CCounterObject* counter = found->second;
    m_Counters.remove(counter);
    m_UnitCounters.erase(found);
}

void CCounterStack::SortCounters()
{
    m_Counters.sort([](const CCounterObject* a, const CCounterObject* b) { return a->GetSortKey() < b->GetSortKey(); });
}

CCounterObject* CCounterStack::FindCounter(const CUnit* unit) const
{
    const auto found = m_UnitCounters.find(unit);
    return found != m_UnitCounters.end() ? found->second : nullptr;
}

void CCounterStack::Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value,
                           std::int16_t frame, CBaseTexture* texture)
{
    const int count = GetCounterCount();
    const int shown = m_Expanded ? std::min(count, MAX_SHOWN) : 1;
    SVector3 position = SVector3{world.m[3][0], world.m[3][1], world.m[3][2]} + START_OFFSET;
    // Ascending order puts the highest keys last, where the loop below looks for them. Of eight
    // counters in an expanded stack the first two are skipped.
    SortCounters();
    int index = 0;
    for (CCounterObject* counter : m_Counters)
    {
        if (index++ < count - shown)
            continue;
        SMatrix placed = world;
        placed.m[3][0] = position.x;
        placed.m[3][1] = position.y;
        placed.m[3][2] = position.z;
        counter->Render(graphics, device, placed, value, frame, texture);
        // Has to follow Render, which sets the flag. The queue is drawn later, so only the final
        // value counts.
        counter->SetDecorated(false);
        position = position + STEP;
    }
    // The last counter has the highest key and was drawn nearest the front, so it gets its
    // decorations back.
    if (!m_Counters.empty())
        m_Counters.back()->SetDecorated(true);
}
