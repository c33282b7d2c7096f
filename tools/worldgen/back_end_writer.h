#pragma once
// The end-of-game screen of the sample world: interface/backend.gui with the
// full-screen window "back_end" (the player's shield and country, the result
// line, a column per faction of the world war with its icon, name, "won"
// mark, members, victory conditions, counts and progress bar, and the "Exit"
// button), the rows of its member boxes and condition lists;
// interface/backend.gfx with their sprites, their pictures and the texts.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* BACK_END_GUI_PATH = "interface/backend.gui";
inline constexpr const char* BACK_END_GFX_PATH = "interface/backend.gfx";
// The progress bar shows 0 to 100 percent in its 101 frames.
inline constexpr int BACK_END_PROGRESS_FRAMES = 101;

std::string BuildBackEndGui();
std::string BuildBackEndGfx();
// The result lines, the counts' texts and the button's label.
std::vector<SLocalisationRow> GetBackEndTextRows();
// backend.gui, backend.gfx and the pictures of the sprites.
std::vector<SGeneratedFile> BuildBackEndFiles();
