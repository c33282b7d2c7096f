#pragma once
// The battle window and the brigade view: interface/combat_view.gui with the
// window "combat", its side windows ("combat_side_l", "combat_side_r",
// "naval_l_combat_side", "naval_r_combat_side", "air_combat_side"), the
// modifier row "combat_modifier", the unit rows "division_option",
// "ship_l_option", "ship_r_option" and "wing_option", and the brigade view's
// windows "brigade_view", "brigade_detail", "sunk_ships_view" and
// "sunk_ship"; interface/combat_view.gfx with their sprites (the bars and
// progress of 101 frames, the modifier pictures "CMOD_" + key, the ships'
// "GFX_navalcombat_l_"/"r_" + type), the tactic pictures and the texts.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* COMBAT_VIEW_GUI_PATH = "interface/combat_view.gui";
inline constexpr const char* COMBAT_VIEW_GFX_PATH = "interface/combat_view.gfx";
// The frames of the bars and of the battle's progress: 0 to 100 percent.
inline constexpr int COMBAT_BAR_FRAMES = 101;
inline constexpr int COMBAT_WIDTH_STRIP_FRAMES = 5;
inline constexpr int BRIGADE_EXPERIENCE_FRAMES = 11;

std::string BuildCombatViewGui();
std::vector<SLocalisationRow> GetCombatViewTextRows();
// The battle sounds: land, naval and air fights and bombings.
std::vector<std::string> GetCombatSoundNames();
// shipTypes: the keys of the ship types, each with its two facing pictures.
std::vector<SGeneratedFile> BuildCombatViewFiles(const std::vector<std::string>& shipTypes);
