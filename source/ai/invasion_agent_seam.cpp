// A plain stand-in for the invasion agent: it keeps its target and the units
// handed to it, in order, and links them; it carries nothing out.

#include "ai/invasion_agent_seam.h"

#include "ai/ai_agent.h"
#include "units/unit.h"

#include <algorithm>

namespace
{
class CPlannedInvasion : public CAIAgent
{
public:
    CPlannedInvasion(const CCountryTag& country, CProvince& target, COrvAI& ai) : CAIAgent(country, &ai), m_Target(&target)
    {
    }
    bool AssignUnit(CUnit& unit) override
    {
        if (std::find(m_Units.begin(), m_Units.end(), &unit) != m_Units.end())
            return false;
        m_Units.push_back(&unit);
        unit.SetAIAgent(this);
        return true;
    }
    bool IsInvasion() const override { return true; }
    const char* GetTypeName() const override { return "AIInvasion"; }

    CProvince* m_Target;
    std::vector<CUnit*> m_Units;
};
} // namespace

CAIAgent* MakeInvasionAgent(const CCountryTag& country, CProvince& target, COrvAI& ai)
{
    return new CPlannedInvasion(country, target, ai);
}

CProvince* GetInvasionTarget(const CAIAgent& invasion)
{
    const auto* planned = dynamic_cast<const CPlannedInvasion*>(&invasion);
    return planned != nullptr ? planned->m_Target : nullptr;
}

void CollectInvasionUnits(const CAIAgent& invasion, std::vector<CUnit*>& units)
{
    units.clear();
    if (const auto* planned = dynamic_cast<const CPlannedInvasion*>(&invasion))
        units = planned->m_Units;
}
