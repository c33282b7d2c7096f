#pragma once
// The diplomacy screen's interface: interface/country_diplomacy.gui holds the
// screen's window "country_diplomacy" (the country screens' frame, the
// alignment triangle with the five filters, the drift list, the nine sorts
// and the country list, the selected country in "country_info" with its
// status, relation and war-goal panels, the empty action and decision lists,
// the trade automation box) and its background "topcolor_diplomacy"; the
// row and box types the screen builds at run time; the positions that place
// the faction boxes, the faction sort windows, the continent buttons and the
// triangle's origin. interface/country_diplomacy.gfx holds their sprites;
// and the texts they show. The continent button and the faction sort
// pictures are the intelligence screen's.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* DIPLOMACY_SCREEN_GUI_PATH = "interface/country_diplomacy.gui";
inline constexpr const char* DIPLOMACY_SCREEN_GFX_PATH = "interface/country_diplomacy.gfx";
// The frames of the casus belli symbols: one more than the highest
// "sprite_index" the generated casus belli types use.
inline constexpr int DIPLOMACY_WAR_GOAL_FRAMES = 8;

std::string BuildDiplomacyScreenGui();
std::string BuildDiplomacyScreenGfx();
std::vector<SLocalisationRow> GetDiplomacyScreenTextRows();
std::vector<SGeneratedFile> BuildDiplomacyScreenFiles();
