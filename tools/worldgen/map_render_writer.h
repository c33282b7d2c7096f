#pragma once
// The files of the 3-D map's world build: the map's light and the province
// object types, the four map effects with every technique and parameter the
// map passes name, the terrain textures of the map folder, and the loading
// texts of the build.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* MAP_RENDER_TYPES_PATH = "interface/maprender.gfx";

// The effect of one map file ("/FX/terrain_2_0.fx"): a plain program per
// technique. The water object shares "gfx/FX/water.fx" (its tex0 and tex1).
std::string BuildMapEffect(const std::string& file);
// Every file above but the texts; the terrain sheets and border textures by
// the map's height lists.
std::vector<SGeneratedFile> BuildMapRenderFiles(std::size_t terrainSheetBands, std::size_t borderBands);
std::vector<SLocalisationRow> GetWorldBuildTextRows();
