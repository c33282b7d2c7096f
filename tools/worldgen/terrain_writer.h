#pragma once
// The terrain and tree definitions of a sample world's map: the game's
// terrain types with their land and water categories, the terrain image's
// looks, and the tree types drawn on them.

#include "worldgen/localisation_writer.h"

#include <cstdint>
#include <string>
#include <vector>

// The terrain's colour as 0xRRGGBB (also its colour in the terrain image's
// palette); 0 for a number that is no terrain.
std::uint32_t GetSampleTerrainColour(int terrain);
// The tiles of the terrain texture sheet, and the colour of the land look
// drawn on a tile (0 for a tile no look uses).
int GetSampleTerrainTileCount();
std::uint32_t GetSampleTileColour(int tile);
// The texture file of every tree type, in the tree definition's order.
std::vector<std::string> GetSampleTreeTextures();
// The name of the terrain type (see ESampleTerrain); "" for a number that is no terrain.
const char* GetSampleTerrainName(int terrain);

// The terrain definition: the tile count, the categories block with one
// terrain type per ESampleTerrain, then one terrain look per type claiming
// its terrain image indices (LF line ends).
std::string BuildTerrainDefinition();
// The tree definition: one block per tree type that a terrain look names.
std::string BuildTreeDefinition();
// The English names of the terrain types.
std::vector<SLocalisationRow> GetTerrainTextRows();
