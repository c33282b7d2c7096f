// The agent's planners that later work builds: air and naval planning.
// Each does nothing yet.

#include "ai/ai_unit.h"

bool CAIUnit::PlanAirOperations(bool /*daily*/) { return false; }
bool CAIUnit::PlanNavalOperations(bool /*full*/) { return false; }
void CAIUnit::CheckNavalThreat(const CNavy& /*fleet*/) {}
bool CAIUnit::LoadArmyOnTransport(CArmy& /*army*/) { return false; }
bool CAIUnit::DispatchTransport(CNavy& /*transport*/) { return false; }
bool CAIUnit::PrepareEmbarkation() { return false; }
