#pragma once
// The texts of the province tooltip and the province panel's revolt lines:
// the army warnings, the relation keys of the diplomacy mode, the supply,
// weather, air and naval lines, the allies' objectives and the
// intelligence levels.

#include "worldgen/localisation_writer.h"

#include <vector>

std::vector<SLocalisationRow> GetProvinceTooltipTextRows();
