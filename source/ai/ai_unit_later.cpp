// The agent's planners that later work builds: the theatre plan, the stance
// and attack axis, the objective copy, the theatre's area list, air
// landings, overseas, air and naval planning, land attacks and the
// operations area of a headquarters. Each does nothing yet.

#include "ai/ai_unit.h"

void CAIUnit::PlanTheatre(CAIUnit& /*agent*/, CTheatre* /*theatre*/) {}
void CAIUnit::CopyObjectives(CAIUnit& /*agent*/) {}
void CAIUnit::RebuildTheatreAreas() {}
bool CAIUnit::PlanOverseasOperations(bool /*daily*/) { return false; }
bool CAIUnit::PlanAirOperations(bool /*daily*/) { return false; }
bool CAIUnit::PlanNavalOperations(bool /*full*/) { return false; }
bool CAIUnit::PlanLandAttacks() { return false; }
bool CAIUnit::PlanOperationsArea() { return false; }
