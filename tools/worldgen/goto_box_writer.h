#pragma once
// The go-to box of the game screen: interface/goto_box.gui with the window
// "goto_box" (its edit box "goto_edit", the list "provinces" of matching
// provinces, and the buttons "goto" and "cancel"), and its texts. Its rows
// are the save window's "save_game_entry" of menubar.gui, and its sprites
// are the menu bar's.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* GOTO_BOX_GUI_PATH = "interface/goto_box.gui";

std::string BuildGotoBoxGui();
std::vector<SLocalisationRow> GetGotoBoxTextRows();
std::vector<SGeneratedFile> BuildGotoBoxFiles();
