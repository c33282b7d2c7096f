// The country AI's invasion agents as its planning and upkeep see them.

#include "ai/invasion_agents.h"

#include "ai/ai_invasion.h"

// Wraps CAIInvasion for the planner: one function makes an agent, the others recover the type with
// dynamic_cast, so another kind of agent gives a null target and no units.
CAIAgent* MakeInvasionAgent(const CCountryTag& country, CProvince& target, COrvAI& ai)
{
    return new CAIInvasion(country, target, &ai);
}

CProvince* GetInvasionTarget(const CAIAgent& invasion)
{
    const auto* agent = dynamic_cast<const CAIInvasion*>(&invasion);
    return agent != nullptr ? agent->GetTarget() : nullptr;
}

void CollectInvasionUnits(const CAIAgent& invasion, std::vector<CUnit*>& units)
{
    // Emptied before the cast, so a reused vector keeps no earlier units.
    units.clear();
    const auto* agent = dynamic_cast<const CAIInvasion*>(&invasion);
    if (agent == nullptr)
        return;
    for (const std::vector<CUnit*>* list : {&agent->GetArmies(), &agent->GetFleets(), &agent->GetAirUnits()})
        units.insert(units.end(), list->begin(), list->end());
}
