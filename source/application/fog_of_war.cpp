// The fog-of-war switch.

#include "application/fog_of_war.h"

bool g_bFogOfWar = true;
