#pragma once
// The wars a sample world is fighting on its start date: pairs of countries
// that share a border (over land or a strait), and where on that border and
// its seas their forces meet. The history writer declares the wars and
// builds the bases by the front; the order-of-battle writer sends the forces.

#include "worldgen/country_writer.h"
#include "worldgen/world_map.h"

#include <cstddef>
#include <map>
#include <vector>

// Where two countries' forces meet: province ids, 0 where the map offers
// none (a side without a port sends no fleet).
struct SWarFront
{
    // The attacker's province its assault starts from, and the defender's
    // province across the border that it attacks (the defender's capital
    // only when no other lies on the border). A target that none of the
    // defender's divisions holds gets a guard division.
    int m_From = 0;
    int m_Target = 0;
    bool m_Guarded = false;
    // A second defender province on the border, attacked from m_RaidFrom;
    // 0 when the border has no other.
    int m_RaidFrom = 0;
    int m_Raid = 0;
    // Each side's port nearest to the front and the sea off it: each fleet
    // starts in its own sea and patrols the other's.
    int m_AttackerPort = 0;
    int m_AttackerSea = 0;
    int m_DefenderPort = 0;
    int m_DefenderSea = 0;
    // A war across the sea: no army can walk from the attacker's land to the
    // defender's capital. The assault then starts from the attacker's port
    // (m_From, its m_AttackerPort), where divisions wait with transports and
    // escorts to land at the defender's port (m_Target, its
    // m_DefenderPort); there is no raid.
    bool m_Overseas = false;
};

struct SStartWar
{
    // Positions in the country list.
    std::size_t m_Attacker = 0;
    std::size_t m_Defender = 0;
    SWarFront m_Front;
    // The countries that join each side of a war between blocs, in the
    // order they joined. Empty for a war of two.
    std::vector<std::size_t> m_AttackerAllies;
    std::vector<std::size_t> m_DefenderAllies;
};

// The war-start date of the history (before the game's start date) and the
// date of the peace that ends the start wars, before the later wars begin.
inline constexpr const char* START_WAR_DATE = "1935.12.1";
inline constexpr const char* START_PEACE_DATE = "1938.1.1";

// At least two wars, one for every ten countries with land: first between
// countries not at war yet, in list order, then, when too few are found,
// with countries already at war. Two countries fight at most one war and
// never on both sides; no war in a world where no two countries border each
// other. In a world of twenty countries with land or more, the first two
// wars are fought between blocs, formed as each war is declared: up to two
// countries at peace join each side in turns, each bordering a country of
// the other side, so that the fronts run across the land of several
// countries.
// The large world and the world of islands then add wars across the sea (see
// GetOverseasWarCount): an attacker with a port, in list order, takes the
// first country it is not at war with whose capital its armies cannot reach
// by land and which has a port.
std::vector<SStartWar> PlanStartWars(const SWorldMap& map, const std::vector<SWorldCountry>& countries);

// How many wars across the sea the world adds to those over its borders.
std::size_t GetOverseasWarCount(EWorldSize size);

// The land mass of each land province: provinces an army can walk between,
// over land borders and straits, share a number.
std::map<int, int> FindLandMasses(const SWorldMap& map);

// Whether the two countries (positions in the list) fight each other in one
// of the wars, as leaders or allies on opposite sides.
bool AreAtWar(const std::vector<SStartWar>& wars, std::size_t first, std::size_t second);

// The land forts on the wars' fronts, in worlds where blocs form (the
// smaller ones keep their fronts open): every province of one side that an
// army can step to from the other side's land, but the provinces the opening
// assaults and raids start from and strike, gets a fort of level 0 to 5 from
// its id. Province id to level, levels above 0 only.
std::map<int, int> PlanFrontForts(const SWorldMap& map, const std::vector<SWorldCountry>& countries,
                                  const std::vector<SStartWar>& wars);
