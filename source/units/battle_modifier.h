#pragma once
// Battle modifiers: the typed (attack, defence) pairs that a battle's
// preparation records on its units and sub-units each hour, and the keys by
// which the battle window, the alerts and the triggers name them.

#include "maths/fixed_point.h"

#include <cstdint>
#include <string>

enum EBattleModifier : std::uint32_t
{
    BM_DISSENT = 0,
    BM_LEADER_BONUS = 1,
    BM_DIFFICULTY = 2,
    BM_ENCIRCLEMENT_PENALTY = 3,
    BM_ENVELOPMENT_PENALTY = 4,
    BM_DIVISION_PENALTY = 5,
    BM_EXPERIENCE = 6,
    BM_MISSION_EFFICIENCY = 7,
    BM_TERRITORIAL_PRIDE = 8,
    BM_RADIO = 9,
    BM_DUGIN_MODIFIER = 10,
    BM_AMPH_PENALTY = 11,
    BM_FORT_MODIFIER = 12,
    BM_PARATROOP_PENALTY = 13,
    BM_RIVER_PENALTY = 14,
    BM_SHORE_BOMBARD = 15,
    BM_LACK_OF_SUPPLIES = 16,
    BM_MULTIPLE = 17,
    BM_COMBINED_ARMS = 18,
    BM_ARMOR_ADVANTAGE = 19,
    BM_BASE_PROXIMITY = 20,
    BM_POOR_SCREEN_PENALTY = 21,
    BM_RADAR_STATION = 22,
    BM_INTERCEPT = 23,
    BM_AIRCOMBAT = 24,
    BM_TERRAIN = 25,
    BM_WEATHER = 26,
    BM_NIGHT_MODIFIER = 27,
    BM_SURPRISE_PENALTY = 28,
    BM_SURPRISE_BONUS = 29,
    BM_COUNT = 30,
};

// The localisation key of the type's name ("BM_DISSENT" ...); "none" for a
// value outside the types.
const char* GetBattleModifierKey(std::uint32_t type);

// The factor a modifier value folds into a multiplier: 1.000 + value, at
// least 0.010.
CFixedPoint GetBattleModifierFactor(CFixedPoint value);
// multiplier × factor / 1000 in 64 bits, saturated.
CFixedPoint ApplyBattleModifierFactor(CFixedPoint multiplier, CFixedPoint value);

// One modifier of the current battle hour.
struct SBattleModifier
{
    std::uint32_t m_Reason = 0;
    CFixedPoint m_First;   // attack
    CFixedPoint m_Second;  // defence

    // The localised texts of the key and of the key followed by "_desc".
    std::string GetName() const;
    std::string GetDescription() const;
};
