#pragma once
// The intelligence screen's interface: interface/espionage.gui holds the
// screen's window "country_espionage" (the country screens' frame, the
// player's spies at home in "own_country_info", the country list with its
// sort and filter buttons, the chosen target in "country_info" with its
// lists and section buttons) and its background "topcolor_espionage"; the
// rows "espionage_country_entry", "spy_mission_entry",
// "espionage_faction_box_window" and "domesticpanel_relation_entry"; the
// button "continent_button"; the five position types that place the faction
// boxes and continent buttons. interface/espionage.gfx holds their sprites,
// one "GFX_sort_<faction>" per faction; and the texts they show.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* ESPIONAGE_GUI_PATH = "interface/espionage.gui";
inline constexpr const char* ESPIONAGE_GFX_PATH = "interface/espionage.gfx";
// The frames of the priority buttons (priorities 0 to 3) and of the spy bar
// (0 to 10 spies).
inline constexpr int ESPIONAGE_PRIORITY_FRAMES = 4;
inline constexpr int ESPIONAGE_SPY_BAR_FRAMES = 11;

std::string BuildEspionageGui();
std::string BuildEspionageGfx();
std::vector<SLocalisationRow> GetEspionageTextRows();
std::vector<SGeneratedFile> BuildEspionageFiles();
