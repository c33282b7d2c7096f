// The map's side of the intelligence passes.

#include "application/map_entry_steps.h"

void CMapEntrySteps::RefreshMapEntry(CProvince&)
{
    if (!m_Redrawn.load(std::memory_order_relaxed))
        m_Redrawn.store(true, std::memory_order_relaxed);
}

bool CMapEntrySteps::TakeRedrawn()
{
    return m_Redrawn.exchange(false, std::memory_order_relaxed);
}
