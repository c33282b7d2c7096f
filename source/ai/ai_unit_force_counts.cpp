// What the country's force transfers read of a military agent: the force it
// wants and has, and how badly it lacks sea transport.

#include "ai/ai_unit.h"

#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <cstdint>

int CAIUnit::CountDivisions(const CUnit& unit)
{
    if (unit.GetLevel() == LEVEL_DIVISION)
        return unit.GetSubUnitCount() > 0 ? 1 : 0;
    int count = 0;
    for (const CUnit* child : unit.GetChildren())
        if (child != nullptr && child->IsLand())
            count += CountDivisions(*child);
    return count;
}

void CAIUnit::CountForces()
{
    int power = 0;
    m_WantedForce = GetEnemyPower(power);
    int present = 0;
    for (const CArmy* army : m_Armies)
        if (army != m_Unit && army->GetLevel() == LEVEL_DIVISION && army->GetSubUnitCount() > 0)
            ++present;
    m_PresentForce = present;
}

float CAIUnit::GetTransportPriority() const
{
    if (m_TransportWeightNeeded <= 0)
        return 0.0F;
    std::int64_t weight = 0;
    for (const CArmy* army : m_Armies)
        if (army != m_Unit)
            weight += std::max(army->GetTransportWeight(), 0);
    return static_cast<float>(m_TransportWeightNeeded) / static_cast<float>(std::max<std::int64_t>(weight, 1));
}
