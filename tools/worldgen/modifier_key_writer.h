#pragma once
// Localisation rows of the modifier keys' names for the sample world.

#include "worldgen/localisation_writer.h"

#include <vector>

// One row per distinct text key of the keys registered now, in key order
// ("MANPOWER" once), with an English name made from the key's keyword:
// "local_ic" gives "Local IC", the key of the mission intercept gives
// "Intercept Efficiency", the key of the faction "liberals" gives
// "Susceptibility to Liberals".
std::vector<SLocalisationRow> GetModifierKeyRows();
