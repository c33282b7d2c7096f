// The agent's planners that later work builds: overseas, air and naval
// planning. Each does nothing yet.

#include "ai/ai_unit.h"

bool CAIUnit::PlanOverseasOperations(bool /*daily*/) { return false; }
bool CAIUnit::PlanAirOperations(bool /*daily*/) { return false; }
