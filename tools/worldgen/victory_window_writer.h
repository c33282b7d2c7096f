#pragma once
// The game setup screen's choice of victory conditions, which the front end's
// files hold: the panel "victory_conditions_window" in the middle of the
// screen (shown only while the faction's leader chooses) with the faction's
// header, the list of conditions, the count chosen and the accept and cancel
// buttons; the list's row "condition_entry"; their sprites, pictures and
// texts.

#include "worldgen/gui_block.h"
#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

std::vector<CGuiBlock> BuildVictoryWindowTypes();
// The spriteType entries of the buttons and the rows, for the front end's .gfx.
std::string BuildVictoryWindowSpriteTypes();
std::vector<SGeneratedFile> BuildVictoryWindowPictures();
std::vector<SLocalisationRow> GetVictoryWindowTextRows();
