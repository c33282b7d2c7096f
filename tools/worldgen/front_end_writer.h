#pragma once
// The front end's interface: interface/temp_frontend.gui with the country
// selection window (the full screen, no panel of its own, so that the world
// map turning behind it shows) holding the version text, the main menu, the
// quick-start menu, the multiplayer menu's panels (multiplayer_menu_writer.h)
// and the tutorial screen ("tutorial_button_1" to "_6" and "back_button"), and the game setup screen's types (lobby_writer.h, victory_window_writer.h);
// interface/frontend.gfx with the sprites they and the setup screen's
// interface/options.gui (option_writer.h) add, their pictures, and the texts
// they show.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* FRONT_END_GUI_PATH = "interface/temp_frontend.gui";
inline constexpr const char* FRONT_END_GFX_PATH = "interface/frontend.gfx";
// The reference screen the front end is laid out on.
inline constexpr int FRONT_END_WIDTH = 1024;
inline constexpr int FRONT_END_HEIGHT = 768;

std::string BuildFrontEndGui();
std::string BuildFrontEndGfx();
// The menus' button labels, the front end's notices and the setup screen's texts.
std::vector<SLocalisationRow> GetFrontEndTextRows();
// temp_frontend.gui, options.gui, frontend.gfx and the pictures of its sprites.
std::vector<SGeneratedFile> BuildFrontEndFiles();
