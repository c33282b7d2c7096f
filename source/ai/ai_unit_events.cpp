// A military agent told at once that a unit left the game or came home from
// a loan: the unit leaves its vectors before any later step reads them.

#include "ai/ai_unit.h"

#include "ai/ai_unit_reactions.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace unit_events
{
// The last entry takes the removed one's place.
template <class TUnit>
void SwapOut(std::vector<TUnit*>& units, const CUnit& unit)
{
    const auto found =
        std::find_if(units.begin(), units.end(), [&unit](const TUnit* listed) { return listed == &unit; });
    if (found == units.end())
        return;
    *found = units.back();
    units.pop_back();
}
} // namespace unit_events

// A removed unit is forgotten whoever owns it now: one a loan or a capture
// left in the vectors would otherwise be met freed.
void CAIUnit::OnArmyRemoved(CUnit& unit)
{
    assert(IsAIHandlerThread());
    ForgetUnit(unit);
}

// A fleet's place in the navies is taken by the last one; the rest of its
// vectors keep their order.
void CAIUnit::OnNavyRemoved(CUnit& unit)
{
    assert(IsAIHandlerThread());
    unit_events::SwapOut(m_Navies, unit);
    ForgetUnit(unit);
}

void CAIUnit::OnAirRemoved(CUnit& unit)
{
    assert(IsAIHandlerThread());
    ForgetUnit(unit);
}

void CAIUnit::OnUnitReturned(CUnit& unit)
{
    assert(IsAIHandlerThread());
    ForgetUnit(unit);
}
