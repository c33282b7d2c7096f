#pragma once
// The texts of the script effects' tooltips: gains and losses, the headers
// of the random effects, and the province, force and intelligence effects.

#include "worldgen/localisation_writer.h"

#include <vector>

std::vector<SLocalisationRow> GetEffectTextRows();
