// The fog-of-war switch.

#include "gamestate/fog_of_war.h"

bool g_bFogOfWar = true;
