#pragma once
// The icons of the map modes in the sample world: interface/map_mode_icons.gfx
// with a billboard type for every icon slot (air fighting and bombing, large
// air bases and anti-air, the naval fights and large naval bases, one per
// goods that shows a resource icon and one per strategic resource), the
// province icons (capital, objectives, supply depot, one per building type
// shown on the map, the weather keys and their flat-view variants), their
// small pictures, and the tooltip texts of the mode buttons.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* MAP_MODE_ICONS_GFX_PATH = "interface/map_mode_icons.gfx";

// Every icon type's name, in the file's order.
std::vector<std::string> GetMapModeIconTypeNames();
std::string BuildMapModeIconTypes();
std::vector<SGeneratedFile> BuildMapModeIconFiles();
// "MAPMODE_1" to "MAPMODE_16" and "MAPMODE_7G".
std::vector<SLocalisationRow> GetMapModeTextRows();
