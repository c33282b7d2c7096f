// The texts of the map.

#include "worldgen/map_text_writer.h"

#include "worldgen/terrain_writer.h"

#include <string>

// Rows are appended in a fixed order: the fixed texts, the terrain, then the map's continents,
// regions and provinces. Keys are not checked for duplicates, so a key that occurs in two sources
// ends up in the list twice. $NAME$ and $DIR$ stay in the texts as placeholders.
std::vector<SLocalisationRow> GetMapTextRows(const SWorldMap& map)
{
    std::vector<SLocalisationRow> rows = {
        {"ANY_ALL", "All"},
        {"CALC_PATHS", "Calculating paths..."},
        {"REGION_NAME", "Region of $NAME$"},
        {"TERRAIN_MOVEMENT_COST", "Movement cost: "},
        {"TERRAIN_ATTACK", "Attack: "},
        {"TERRAIN_DEFENCE", "Defence: "},
        {"TERRAIN_ATTRITION", "Attrition: "},
        {"TEMPERATURE", "Temperature"},
        {"PRESSURE", "Pressure"},
        {"WINDSPEED", "Wind"},
        {"HUMIDITY", "Humidity"},
        {"OVERCAST", "Overcast"},
        {"PRECIPITATION", "Precipitation"},
        {"MUDDY", "Mud"},
        {"FROZEN", "Frost"},
        {"WEATHER_FRONT", "A weather front moving $DIR$"},
        {"DIR_WEST", "west"},
        {"DIR_NORTHWEST", "north-west"},
        {"DIR_NORTH", "north"},
        {"DIR_NORTHEAST", "north-east"},
        {"DIR_EAST", "east"},
        {"DIR_SOUTHEAST", "south-east"},
        {"DIR_SOUTH", "south"},
        {"DIR_SOUTHWEST", "south-west"},
    };
    for (const SLocalisationRow& row : GetTerrainTextRows())
        rows.push_back(row);
    for (const SWorldArea& continent : map.m_Continents)
        rows.push_back({continent.m_Key, continent.m_Name});
    for (const SWorldArea& region : map.m_Regions)
        rows.push_back({region.m_Key, region.m_Name});
    // Provinces with an id of zero or less get no row. The key is built from the id and not from
    // the position in the list: id 12 gives "PROV12".
    for (const SWorldProvince& province : map.m_Provinces)
        if (province.m_Id > 0)
            rows.push_back({"PROV" + std::to_string(province.m_Id), province.m_Name});
    return rows;
}
