#pragma once
// Localisation rows of the modifier keys' names for the sample world.

#include "worldgen/localisation_writer.h"

#include <string_view>
#include <vector>

// "local_anti_air" as "Local Anti Air"; a few short words in capitals.
std::string TitleCase(std::string_view words);

// One row per distinct text key of the keys registered now, in key order
// ("MANPOWER" once), with an English name made from the key's keyword:
// "local_ic" gives "Local IC", the key of the mission intercept gives
// "Intercept Efficiency", the key of the faction "liberals" gives
// "Susceptibility to Liberals".
std::vector<SLocalisationRow> GetModifierKeyRows();
