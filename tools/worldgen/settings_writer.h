#pragma once
// The texts of the game settings for the sample world: the names under which
// the settings screen shows the automatic-save intervals. The settings file
// itself is written by the game, with its defaults, on the first save.

#include "worldgen/localisation_writer.h"

#include <string>
#include <vector>

// The table of the settings texts in the localisation folder.
inline constexpr const char* SETTINGS_TEXT_TABLE_NAME = "settings_texts.csv";

// One row for each interval text ("NEVER" .. "FIVE_YEAR") with its English name.
std::vector<SLocalisationRow> GetSettingsTextRows();
std::string BuildSettingsTextTable();
