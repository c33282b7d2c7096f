// The agent's planners that later work builds: the stance and attack axis,
// air landings, overseas, air and naval planning and land attacks. Each does
// nothing yet.

#include "ai/ai_unit.h"

bool CAIUnit::UpdatePlanAxis() { return false; }
void CAIUnit::SetStance(int /*stance*/) { m_Reclassify = true; }
bool CAIUnit::PlanAirLandings() { return false; }
bool CAIUnit::PlanOverseasOperations(bool /*daily*/) { return false; }
bool CAIUnit::PlanAirOperations(bool /*daily*/) { return false; }
bool CAIUnit::PlanNavalOperations(bool /*full*/) { return false; }
bool CAIUnit::PlanLandAttacks() { return false; }
