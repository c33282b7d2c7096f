#pragma once
// The files that tie a sample world's map together: map/default.map naming
// every map file, the province definitions (id and colour) and the
// adjacency file of straits, rivers and impassable borders.

#include "worldgen/world_map.h"

#include <string>
#include <vector>

// The names of the map files below the map folder, as default.map gives them.
struct SMapFileNames
{
    const char* m_Definitions = "definition.csv";
    const char* m_Provinces = "provinces.bmp";
    const char* m_Positions = "positions.txt";
    const char* m_Terrain = "terrain.bmp";
    const char* m_Rivers = "rivers.bmp";
    const char* m_TerrainDefinition = "terrain.txt";
    const char* m_TreeDefinition = "trees.txt";
    const char* m_Continent = "continent.txt";
    const char* m_Adjacencies = "adjacencies.csv";
    const char* m_Climate = "climate.bmp";
    const char* m_Region = "region.txt";
    const char* m_Coastlines = "coastlines.txt";
};

// default.map: max_provinces, the twelve file names, the tree distance, the
// sea provinces, the pressure zones and the border values (LF line ends).
std::string BuildDefaultMap(const SWorldMap& map, const SMapFileNames& names = SMapFileNames());
// One line per province id from 0: a header line (read as id 0), then
// "id;red;green;blue;name;x" (LF line ends).
std::string BuildProvinceDefinitions(const SWorldMap& map);
// A header line, one line per crossing "from;to;type;through;comment", and a
// closing line whose first field is -1 (LF line ends).
std::string BuildAdjacencies(const SWorldMap& map);
// The camera heights of the border textures and the terrain sheets: the map
// folder has one texture more of each than the list has entries.
std::vector<int> GetMapBorderHeights();
std::vector<int> GetMapTerrainSheetHeights();
