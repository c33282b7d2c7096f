// The agent's planners that later work builds: the theatre plan, the stance
// and attack axis, the objective copy, the theatre's area list, the strength
// ratio, front operations, withdrawals, air landings, movement checks,
// headquarters moves, overseas, air and naval planning, the return to the
// anchor, land attacks, the operations area of a headquarters and the
// requests for new units. Each does nothing yet.

#include "ai/ai_unit.h"

void CAIUnit::PlanTheatre(CAIUnit& /*agent*/, CTheatre* /*theatre*/) {}
bool CAIUnit::UpdatePlanAxis() { return false; }
void CAIUnit::SetStance(int /*stance*/) { m_Reclassify = true; }
void CAIUnit::CopyObjectives(CAIUnit& /*agent*/) {}
void CAIUnit::RebuildTheatreAreas() {}
float CAIUnit::ComputeStrengthRatio(CAIUnit& agent) { return agent.m_StrengthRatio; }
bool CAIUnit::RunFrontOperations() { return false; }
void CAIUnit::WithdrawFromLosingDefences() {}
bool CAIUnit::PlanAirLandings() { return false; }
bool CAIUnit::CheckMovingUnits() { return false; }
bool CAIUnit::MoveHeadquarters() { return false; }
bool CAIUnit::PlanOverseasOperations(bool /*daily*/) { return false; }
bool CAIUnit::PlanAirOperations(bool /*daily*/) { return false; }
bool CAIUnit::PlanNavalOperations(bool /*full*/) { return false; }
void CAIUnit::ReturnToAnchor() {}
bool CAIUnit::PlanLandAttacks() { return false; }
bool CAIUnit::PlanOperationsArea() { return false; }
