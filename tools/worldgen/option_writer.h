#pragma once
// The game setup screen's option window, interface/options.gui: one row per
// option, its title beside a value box between a previous and a next arrow,
// on a panel in the lobby's left column below the start lists; the arrows'
// sprites and pictures, and the option titles, values and change notice.

#include "worldgen/gui_block.h"
#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* OPTIONS_GUI_PATH = "interface/options.gui";

std::string BuildOptionsGui();
// The spriteType entries of the arrows, for the front end's .gfx.
std::string BuildOptionSpriteTypes();
// options.gui and the arrows' pictures.
std::vector<SGeneratedFile> BuildOptionFiles();
std::vector<SLocalisationRow> GetOptionTextRows();
