#pragma once
// The texts of the script effects' tooltips: gains and losses, and the
// headers of the random effects.

#include "worldgen/localisation_writer.h"

#include <vector>

std::vector<SLocalisationRow> GetEffectTextRows();
