#pragma once
// The fog-of-war switch: on at start; the console toggles it.

extern bool g_bFogOfWar;
