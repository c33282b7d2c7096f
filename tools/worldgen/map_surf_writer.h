#pragma once
// The sample world's files of the map's rivers, surf and trees: the river
// and beach effects, the shore and river textures, the exit texture with one
// column per exit type, and one atlas per tree type.

#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

// The exit types the rivers image uses (columns of river_exit.dds).
inline constexpr int SAMPLE_RIVER_EXIT_TYPES = 4;

std::string BuildRiverEffect();
std::string BuildBeachEffect();
// The effects, the textures of map/terrain/ and the tree atlases named by
// the tree textures ("terrain/leaf_tree.dds").
std::vector<SGeneratedFile> BuildMapSurfFiles(const std::vector<std::string>& treeTextures);
