#pragma once
// The order of battle of 1936: one file per country with land,
// "history/units/<TAG>_1936.txt", of top-level unit blocks placed in the
// country's own provinces. Divisions of two or three regiments stand under
// corps, corps under armies and armies under army groups as their numbers
// need; each top headquarters holds a plan in force over the country's first
// provinces, defending the capital; a fleet lies in the country's first port
// and an air group at its capital.

#include "worldgen/country_writer.h"
#include "worldgen/sound_writer.h"
#include "worldgen/world_map.h"

#include <string>
#include <vector>

// The country's file text; empty for a country without land.
std::string BuildOrderOfBattle(const SWorldMap& map, const SWorldCountry& country);
std::vector<SGeneratedFile> BuildOrderOfBattleFiles(const SWorldMap& map, const std::vector<SWorldCountry>& countries);
// "history/units/<TAG>_1936.txt".
std::string GetOrderOfBattlePath(const std::string& tag);
