// Units production has finished, placed on the map: a single brigade, ship or
// wing merged into a unit it fits, a carrier air group put on a carrier, any
// other unit placed in the best province of the capital's area.

#include "ai/orv_ai.h"

void COrvAI::DeployUnits()
{
}
