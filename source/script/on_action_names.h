#pragma once
// The names of the moments the game raises on-actions for. The raisers name
// them only through these, and the world generator writes a list for each.

#include <array>

inline constexpr const char* ON_ENCIRCLEMENT = "on_encirclement";
inline constexpr const char* ON_SURRENDER = "on_surrender";
inline constexpr const char* ON_COUP_SUCCESS = "on_coup_success";
inline constexpr const char* ON_COUP_FAIL = "on_coup_fail";
inline constexpr const char* ON_OUR_PRIDE_SUNK = "on_our_pride_sunk";
inline constexpr const char* ON_ENEMY_PRIDE_SUNK = "on_enemy_pride_sunk";
inline constexpr const char* ON_BATTLE_WON = "on_battle_won";
inline constexpr const char* ON_BATTLE_LOST = "on_battle_lost";
inline constexpr const char* ON_AIR_BATTLE_WON = "on_air_battle_won";
inline constexpr const char* ON_AIR_BATTLE_LOST = "on_air_battle_lost";
inline constexpr const char* ON_NAVAL_BATTLE_WON = "on_naval_battle_won";
inline constexpr const char* ON_NAVAL_BATTLE_LOST = "on_naval_battle_lost";
inline constexpr const char* ON_NUKE_DROPPED = "on_nuke_dropped";

inline constexpr std::array<const char*, 13> ON_ACTION_NAMES = {
    ON_ENCIRCLEMENT,    ON_SURRENDER,      ON_COUP_SUCCESS,     ON_COUP_FAIL,         ON_OUR_PRIDE_SUNK,
    ON_ENEMY_PRIDE_SUNK, ON_BATTLE_WON,    ON_BATTLE_LOST,      ON_AIR_BATTLE_WON,    ON_AIR_BATTLE_LOST,
    ON_NAVAL_BATTLE_WON, ON_NAVAL_BATTLE_LOST, ON_NUKE_DROPPED,
};
