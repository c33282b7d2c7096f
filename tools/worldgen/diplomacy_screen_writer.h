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

// The staged setup's diplomacy sliders ("cgm_diplo_slider"), which stand
// where the screen's action and decision lists stand in the game: two to a
// line, then the leave button below them.
inline constexpr int STAGED_SLIDER_WIDTH = 220;
inline constexpr int STAGED_SLIDER_HEIGHT = 44;
struct SStagedPlace
{
    int m_X;
    int m_Y;
};
// The corner of the slider of the index (the neutrality slider 0, then the
// factions'), in the pixels of the 1024 x 768 screen.
SStagedPlace GetStagedSliderPlace(int index);
// The leave button's corner below the sliders of the count.
SStagedPlace GetStagedLeavePlace(int sliders);

std::string BuildDiplomacyScreenGui();
std::string BuildDiplomacyScreenGfx();
std::vector<SLocalisationRow> GetDiplomacyScreenTextRows();
std::vector<SGeneratedFile> BuildDiplomacyScreenFiles();
