// The switches and counts of the units' hour intents; the intents themselves are
// made and taken by the unit (units/unit_movement.cpp).

#include "units/unit_hour_intent.h"

namespace
{
bool s_Enabled = true;
const CUnit* s_Mispredicted = nullptr;
CUnitHourIntents::SCounts s_Counts;
} // namespace

void CUnitHourIntents::SetEnabled(bool enabled)
{
    s_Enabled = enabled;
}

bool CUnitHourIntents::IsEnabled()
{
    return s_Enabled;
}

void CUnitHourIntents::SetMispredictedUnit(const CUnit* unit)
{
    s_Mispredicted = unit;
}

bool CUnitHourIntents::IsMispredicted(const CUnit& unit)
{
    return s_Mispredicted == &unit;
}

const CUnitHourIntents::SCounts& CUnitHourIntents::GetCounts()
{
    return s_Counts;
}

void CUnitHourIntents::ResetCounts()
{
    s_Counts = SCounts();
}

void CUnitHourIntents::CountTaken()
{
    ++s_Counts.m_Taken;
}

void CUnitHourIntents::CountRedone()
{
    ++s_Counts.m_Redone;
}

void CUnitHourIntents::CountStep(bool wrote)
{
    ++s_Counts.m_Stepped;
    if (wrote)
        ++s_Counts.m_Writers;
}

void CUnitHourIntents::CountPassedBy()
{
    ++s_Counts.m_PassedBy;
}
