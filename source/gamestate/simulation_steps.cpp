// The steps whose owners are not built yet.

#include "gamestate/simulation_steps.h"

namespace
{
CSimulationSteps s_EmptySteps;
CSimulationSteps* s_Installed = nullptr;
} // namespace

CSimulationSteps::~CSimulationSteps() = default;

CSimulationSteps& GetSimulationSteps()
{
    return s_Installed != nullptr ? *s_Installed : s_EmptySteps;
}

void SetSimulationSteps(CSimulationSteps* steps)
{
    s_Installed = steps;
}
