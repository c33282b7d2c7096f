#pragma once
// The settings screen's window types: "menu_settings" in the front end's
// file and "menu_settings_ingame" in the game screen's, with their tabs, the
// four pages of controls and the buttons that apply or leave; and the texts
// they show.

#include "worldgen/gui_block.h"
#include "worldgen/localisation_writer.h"

#include <vector>

// The in-game form has no counter scale slider.
CGuiBlock BuildSettingsScreenType(bool inGame);
std::vector<SLocalisationRow> GetSettingsScreenTextRows();
