#pragma once
// The order of battle of 1936: one file per country with land,
// "history/units/<TAG>_1936.txt", of top-level unit blocks placed in the
// country's own provinces. Divisions of two or three regiments stand under
// corps, corps under armies and armies under army groups as their numbers
// need; each top headquarters holds a plan in force over the country's first
// provinces, with objectives by priority: what its wars strike, then the
// capital to defend; a fleet lies in the country's first port
// and an air group at its capital. A country at war on the start date adds
// the forces of each of its fronts, under orders that bring them to battle
// in the first hours: divisions attacking across the border or guarding its
// target, a fleet patrolling the enemy's waters, fighters over the target
// and bombers striking it; and, beyond the tiny world, an airborne division
// with the transport planes to carry it at an air base by the front. A war
// across the sea gathers an invasion force in the attacker's port instead
// of the assault. Beyond the tiny world a country's port also holds a
// battle fleet, submarines, a loaded transport and a carrier with its air
// group, and its capital close support, naval and strategic bombers.

#include "worldgen/country_writer.h"
#include "worldgen/sound_writer.h"
#include "worldgen/start_wars.h"
#include "worldgen/world_map.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// An objective of a top headquarters' plan.
struct SPlanObjective
{
    int m_Province = 0;
    int m_Priority = 0;
};

// The objectives the country's wars give its plans, highest priority first:
// the province each assault strikes, then each raid's, then its own
// provinces the other side strikes; each province once, none at peace.
std::vector<SPlanObjective> GetWarObjectives(const std::vector<SStartWar>& wars, std::size_t position);
// The country's file text; empty for a country without land. The top
// headquarters' plans hold the war objectives, then the capital to defend.
std::string BuildOrderOfBattle(const SWorldMap& map, const SWorldCountry& country,
                               const std::vector<SPlanObjective>& warObjectives = {});
// The forces of the fronts of the country at that position of the list,
// with their airborne forces or without; empty for a country at peace.
std::string BuildWarForces(const std::vector<SStartWar>& wars, std::size_t position, bool airborne);
std::vector<SGeneratedFile> BuildOrderOfBattleFiles(const SWorldMap& map, const std::vector<SWorldCountry>& countries,
                                                    const std::vector<SStartWar>& wars);
// Whether the world's wars have airborne forces: not the tiny world, whose
// few units at the fronts open its wars as they always have.
bool HasAirborneForces(const SWorldMap& map);
// Whether the defender of the front keeps airborne forces: in its port by
// the front, unless the opening assault or raid strikes there.
bool HasAirborneBase(const SWarFront& front);
// The wings the files base at a front's airborne base: the attacker's where
// its assault starts (its fighters and bombers beside the transports), the
// defender's in its port by the front.
int GetFrontAirWings(bool attacker);
// Where the country's close support, naval and strategic bombers are based
// beyond the tiny world: its second province, or the capital when it has
// one province.
int GetBomberBase(const SWorldCountry& country);
// The wings the country's home air groups base in each province, beyond the
// tiny world (its capital's fighters, bombers, transports and carrier air
// group, and the bomber base's wings), for the air bases to make room;
// empty in the tiny world.
std::map<int, int> GetHomeAirWings(const SWorldMap& map, const SWorldCountry& country);
// The provinces where the country's file places divisions, ascending.
std::vector<int> GetGarrisonedProvinces(const SWorldCountry& country);
// The officers the forces of an order-of-battle text need: those of each
// regiment, ship and wing it places.
int CountOfficerNeed(const std::string& orderOfBattle);
// The provinces where an order-of-battle text places its units and
// headquarters (the seas its patrols sail included), ascending.
std::set<int> GetStartLocations(const std::string& orderOfBattle);
// "history/units/<TAG>_1936.txt".
std::string GetOrderOfBattlePath(const std::string& tag);
