// A military agent's front operations: its divisions split into holders and
// free ones, the free ones sent to attack, fronts reinforced and the front
// line spread over the ring outside its area.

#include "ai/ai_unit.h"

bool CAIUnit::RunFrontOperations()
{
    return false;
}
