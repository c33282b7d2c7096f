#pragma once
// The request dialogs of the diplomacy screen: interface/diplomacydialogs.gui
// holds the dialogs "DefaultDiplomacyDialog" (shields, title, description and
// the chance line over its background), "TradeDiplomacyDialog" (six goods
// sliders with their value texts and reset buttons, and "debt_desc"),
// "ExpeditionDialog" (the army, air and navy tabs over "unitlist_list"),
// "LicenceDialog" (the designs, the money slider and the run counters) and
// "DeclareWarDialog" (the casus belli list and the country and state
// choices), the rows "expedition_entry", "prod_share_entry",
// "wargoal_state_item" and "wargoal_country_item" and the position
// "browser_offset"; interface/diplomacydialogs.gfx their sprites; and the
// texts the dialogs show.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* REQUEST_DIALOGS_GUI_PATH = "interface/diplomacydialogs.gui";
inline constexpr const char* REQUEST_DIALOGS_GFX_PATH = "interface/diplomacydialogs.gfx";
// The frames of a unit counter's size mark.
inline constexpr int EXPEDITION_COUNTER_SIZE_FRAMES = 7;

std::string BuildRequestDialogsGui();
std::string BuildRequestDialogsGfx();
std::vector<SLocalisationRow> GetRequestDialogTextRows();
std::vector<SGeneratedFile> BuildRequestDialogFiles();
