#pragma once
// The positions file of a sample world's map: where units stand and names,
// cities and naval bases are drawn in every province.

#include "worldgen/world_map.h"

#include <string>

// The building type whose position makes a province's port.
inline constexpr const char* SAMPLE_NAVAL_BASE = "naval_base";

// One block per province id from 1, after a comment line with its name
// (LF line ends).
std::string BuildPositions(const SWorldMap& map);
