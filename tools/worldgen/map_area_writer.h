#pragma once
// The areas of a sample world's map: continents, regions and the sea regions
// that count as one sea connection for strategic resources.

#include "worldgen/world_map.h"

#include <string>

// One block of province ids per continent, lakes under "lake" (LF line ends).
std::string BuildContinents(const SWorldMap& map);
// One block per region: "peace" and "ai_prio" where set, then its province
// ids (LF line ends).
std::string BuildRegions(const SWorldMap& map);
// The block strategic_resource_coastlines with the sea regions' keys.
std::string BuildCoastlines(const SWorldMap& map);
