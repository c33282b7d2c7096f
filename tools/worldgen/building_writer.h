#pragma once
// The building types of a sample world (common/buildings.txt): the special
// slots the game fills by modifier key (air base, naval base, anti-air,
// underground, industry), infrastructure and the other province buildings.

#include "worldgen/localisation_writer.h"

#include <string>
#include <vector>

// One block per building type (LF line ends).
std::string BuildBuildingTypes();
// The building types' names, in file order.
std::vector<std::string> GetBuildingTypeNames();
// The names of the building types shown on the map (`onmap`).
std::vector<std::string> GetOnMapBuildingTypeNames();
// The names of the building types ordered at the capital (`capital`).
std::vector<std::string> GetCapitalBuildingTypeNames();
// The name and the short name ("<name>_short") of every building type.
std::vector<SLocalisationRow> GetBuildingTextRows();
