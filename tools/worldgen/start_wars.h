#pragma once
// The wars a sample world is fighting on its start date: pairs of countries
// that share a border (over land or a strait), and where on that border and
// its seas their forces meet. The history writer declares the wars and
// builds the bases by the front; the order-of-battle writer sends the forces.

#include "worldgen/country_writer.h"
#include "worldgen/world_map.h"

#include <cstddef>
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
};

struct SStartWar
{
    // Positions in the country list.
    std::size_t m_Attacker = 0;
    std::size_t m_Defender = 0;
    SWarFront m_Front;
};

// The war-start date of the history (before the game's start date) and the
// date of the peace that ends the start wars, before the later wars begin.
inline constexpr const char* START_WAR_DATE = "1935.12.1";
inline constexpr const char* START_PEACE_DATE = "1938.1.1";

// At least two wars, one for every ten countries with land: first between
// countries not at war yet, in list order, then, when too few are found,
// with countries already at war. Two countries fight at most one war; no
// war in a world where no two countries border each other.
std::vector<SStartWar> PlanStartWars(const SWorldMap& map, const std::vector<SWorldCountry>& countries);

// Whether the two countries (positions in the list) fight one of the wars.
bool AreAtWar(const std::vector<SStartWar>& wars, std::size_t first, std::size_t second);
