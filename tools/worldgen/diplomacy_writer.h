#pragma once
// The diplomacy definitions of the sample world: "common/cb_types.txt" with
// its casus belli types and peace order, and the texts of the types, the war
// names and the diplomacy messages.

#include "worldgen/localisation_writer.h"

#include <string>
#include <vector>

// Names the world's first land region and continent as "$REGION$" and
// "$CONTINENT$", for the generator to fill.
std::string BuildCasusBelliTypes();
std::vector<SLocalisationRow> GetDiplomacyTextRows();
