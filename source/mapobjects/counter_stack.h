#pragma once
// CCounterStack: the counters of one kind of unit that stand in one province,
// laid out one behind the other. Expanded, up to six plates show, those of
// the highest sort keys; only the last one carries its shield and texts. The
// province's map graphics owns the stacks, places them and fills them.

#include "graphics/3d_object.h"

#include <list>
#include <map>

class CCounterObject;
class CUnit;

class CCounterStack : public C3dVisibleObject
{
public:
    static constexpr int MAX_SHOWN = 6;
    static constexpr SVector3 START_OFFSET{0.0f, 2.0f, 0.0f};
    static constexpr SVector3 STEP{-0.3f, 0.0f, 0.3f};

    CCounterStack();
    ~CCounterStack() override;

    // Sorts the counters and renders the shown ones, each at the stack's
    // matrix with its translation moved along the steps.
    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;

    // The counter takes the owner value the caller reads from the unit, and
    // goes to the end of the list.
    void AddCounter(const CUnit* unit, CCounterObject* counter, int ownerValue);
    // Every entry of the unit's counter; nothing for a unit not in the stack.
    void RemoveCounter(const CUnit* unit);
    // Stable: counters of equal keys keep their order.
    void SortCounters();

    bool IsExpanded() const { return m_Expanded; }
    void SetExpanded(bool expanded) { m_Expanded = expanded; }
    bool IsEmpty() const { return m_Counters.empty(); }
    int GetCounterCount() const { return static_cast<int>(m_Counters.size()); }
    const std::list<CCounterObject*>& GetCounters() const { return m_Counters; }
    // The counter of the unit, or null.
    CCounterObject* FindCounter(const CUnit* unit) const;

private:
    std::list<CCounterObject*> m_Counters;
    std::map<const CUnit*, CCounterObject*> m_UnitCounters;
    bool m_Expanded = false;
};
