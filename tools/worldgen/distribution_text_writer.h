#pragma once
// The texts of the production and technology screens' sliders: their names,
// the need button and every slider's tooltip.

#include "worldgen/localisation_writer.h"

#include <vector>

std::vector<SLocalisationRow> GetDistributionTextRows();
