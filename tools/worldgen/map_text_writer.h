#pragma once
// The texts of a sample world's map: province names under "PROV<id>", the
// names of continents, regions and terrain types, and the few fixed texts
// that the map looks up.

#include "worldgen/localisation_writer.h"
#include "worldgen/world_map.h"

#include <vector>

// The name of the localisation table that holds them.
inline constexpr const char* MAP_TEXT_TABLE_NAME = "map.csv";

std::vector<SLocalisationRow> GetMapTextRows(const SWorldMap& map);
