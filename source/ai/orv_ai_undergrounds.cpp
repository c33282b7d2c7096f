// The undergrounds of a computer-led country: one action for each owner area
// that holds some, chosen from how many there are, how strong they are and
// how hard the occupier presses on the area's fronts.

#include "ai/orv_ai.h"

void COrvAI::ManageUndergrounds()
{
}
