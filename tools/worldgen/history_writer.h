#pragma once
// The history of the sample world, from 1936.1.1: one file per land province
// ("history/provinces/<region>/<id> - <name>.txt") with its owner,
// controller, cores, manpower, leadership, points, buildings, goods and
// some resources and later changes; one per country ("history/countries/
// <TAG> - <Name>.txt") with its capital, government, ideology, ministers,
// laws, technologies, abilities, values, goods, party organisation and
// popularity, alignment, factions, friends, order of battle and a 1938
// change of government; one leader file per country ("history/leaders/
// <TAG>.txt", three commanders of the three kinds with traits and a dated
// promotion, and a free leader of every kind and rank 0 to 4 whose traits
// hold every trait effect); the agreements and relation values of neighbouring countries
// ("history/diplomacy/agreements.txt"); one file per war ("history/wars/
// <nnn> - <Name>.txt", its sides joining on 1939.9.1); and the overrides of
// the 1939 campaign ("scenarios/1939/"). The wars of the start date add
// their own war files after those, keep their sides out of pacts with each
// other, and build bases by their fronts.

#include "worldgen/country_writer.h"
#include "worldgen/sound_writer.h"
#include "worldgen/start_wars.h"
#include "worldgen/world_map.h"

#include <string>
#include <vector>

std::vector<SGeneratedFile> BuildHistoryFiles(const SWorldMap& map, const std::vector<SWorldCountry>& countries,
                                              const std::vector<SStartWar>& wars);
// "history/countries/<TAG> - <Name>.txt".
std::string GetCountryHistoryPath(const SWorldCountry& country);
// The leader ids of a country's leader file: the country's position times
// 100 plus 1 to 9.
int GetLeaderId(int countryPosition, int leader);
// The name of that leader, as its file gives it.
std::string GetLeaderName(int countryPosition, int leader);
