// default.map, the province definitions and the adjacency file.
//
// default.map: `max_provinces`, the file names `definitions`, `provinces`,
// `positions`, `terrain`, `rivers`, `terrain_definition`, `tree_definition`,
// `continent`, `adjacencies`, `climate`, `region` and `coastlines`, then
// `tree` (view distance), `sea_starts` (every water province, lakes included),
// `high_pressure_zones`, `low_pressure_zones` (province id = season mask),
// `border_heights`, `terrain_sheet_heights` and `border_cutoff`.
// definitions: the four fields id, red, green and blue of every province,
// after a header line that the map reads as id 0; a name field follows.
// adjacencies: a header line, then from, to, type ("sea" with the through
// province for straits, "river", "impassable"), through, a comment; a line
// whose from is -1 ends the file.

#include "worldgen/map_definition_writer.h"

#include <stdexcept>

namespace
{
void AddFileName(std::string& text, const char* key, const char* name)
{
    text += std::string(key) + " = \"" + name + "\"\n";
}

// A block of integers, twenty to a line.
void AddList(std::string& text, const char* key, const std::vector<int>& values)
{
    text += std::string(key) + " = {";
    for (std::size_t i = 0; i < values.size(); ++i)
        text += (i % 20 == 0 ? "\n\t" : " ") + std::to_string(values[i]);
    text += "\n}\n";
}

// Fields of the comma-less files hold no ";" and no line end.
void CheckField(const std::string& text)
{
    if (text.find_first_of(";\r\n") != std::string::npos)
        throw std::invalid_argument("a field of a map file holds a separator: " + text);
}
} // namespace

std::string BuildDefaultMap(const SWorldMap& map, const SMapFileNames& names)
{
    std::string text = "max_provinces = " + std::to_string(map.GetMaxProvinces()) + "\n";
    AddFileName(text, "definitions", names.m_Definitions);
    AddFileName(text, "provinces", names.m_Provinces);
    AddFileName(text, "positions", names.m_Positions);
    AddFileName(text, "terrain", names.m_Terrain);
    AddFileName(text, "rivers", names.m_Rivers);
    AddFileName(text, "terrain_definition", names.m_TerrainDefinition);
    AddFileName(text, "tree_definition", names.m_TreeDefinition);
    AddFileName(text, "continent", names.m_Continent);
    AddFileName(text, "adjacencies", names.m_Adjacencies);
    AddFileName(text, "climate", names.m_Climate);
    AddFileName(text, "region", names.m_Region);
    AddFileName(text, "coastlines", names.m_Coastlines);
    text += "tree = 400\n";
    std::vector<int> sea;
    for (const SWorldProvince& province : map.m_Provinces)
        if (province.m_Id > 0 && province.m_Sea)
            sea.push_back(province.m_Id);
    AddList(text, "sea_starts", sea);
    AddList(text, "high_pressure_zones", map.m_HighPressureZones);
    text += "low_pressure_zones = {\n";
    for (const auto& [province, seasons] : map.m_LowPressureZones)
        text += "\t" + std::to_string(province) + " = " + std::to_string(seasons) + "\n";
    text += "}\n";
    AddList(text, "border_heights", GetMapBorderHeights());
    AddList(text, "terrain_sheet_heights", GetMapTerrainSheetHeights());
    text += "border_cutoff = 1100.0\n";
    return text;
}

std::string BuildProvinceDefinitions(const SWorldMap& map)
{
    std::string text = "province;red;green;blue;name;x\n";
    for (const SWorldProvince& province : map.m_Provinces)
    {
        if (province.m_Id == 0)
            continue;
        CheckField(province.m_Name);
        text += std::to_string(province.m_Id) + ";" + std::to_string(province.m_Colour >> 16 & 0xFF) + ";" +
                std::to_string(province.m_Colour >> 8 & 0xFF) + ";" + std::to_string(province.m_Colour & 0xFF) + ";" +
                province.m_Name + ";x\n";
    }
    return text;
}

std::string BuildAdjacencies(const SWorldMap& map)
{
    std::string text = "From;To;Type;Through;Comment\n";
    for (const SWorldCrossing& crossing : map.m_Crossings)
    {
        CheckField(crossing.m_Type);
        CheckField(crossing.m_Comment);
        text += std::to_string(crossing.m_From) + ";" + std::to_string(crossing.m_To) + ";" + crossing.m_Type + ";" +
                std::to_string(crossing.m_Through) + ";" + crossing.m_Comment + "\n";
    }
    text += "-1;-1;;-1;\n";
    return text;
}

std::vector<int> GetMapBorderHeights() { return {500, 1300, 2500}; }

std::vector<int> GetMapTerrainSheetHeights() { return {500}; }
