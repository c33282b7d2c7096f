// The agent's planners that later work builds: air and naval planning.
// Each does nothing yet.

#include "ai/ai_unit.h"

bool CAIUnit::PlanAirOperations(bool /*daily*/) { return false; }
