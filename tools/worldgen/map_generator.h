#pragma once
// The map of a sample world made from a seed: noise-shaped continents,
// provinces grown from scattered seeds, terrain, rivers and climate, ports,
// straits, continents, regions and weather zones. The same seed and size give
// the same map on every run.

#include "worldgen/world_map.h"

#include <cstdint>

SWorldMap GenerateWorldMap(std::uint32_t seed, EWorldSize size);
