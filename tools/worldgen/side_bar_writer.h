#pragma once
// The side bars at the left edge of the game screen and the unit windows
// opened beside them, written into interface/sidebars.gui and .gfx: the six
// bars (provinces, armies, navies, air, battles, deployment), the tree rows
// of units and bases and their indent, the deployment queue's and targets'
// rows, the attachment choice with its rows and the reorganisation window
// with its two kinds of brigade rows; their sprites and texts.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* SIDE_BAR_GUI_PATH = "interface/sidebars.gui";
inline constexpr const char* SIDE_BAR_GFX_PATH = "interface/sidebars.gfx";
// Each level of the army tree moves its rows this far right.
inline constexpr int SIDE_BAR_INDENT = 12;
inline constexpr int SIDE_BAR_WIDTH = 240;
// The counter sizes from a brigade to a theatre, and the pride star's frames.
inline constexpr int SIDE_BAR_SIZE_FRAMES = 6;
inline constexpr int PRIDE_STAR_FRAMES = 3;

std::string BuildSideBarGui();
std::string BuildSideBarGfx();
std::vector<SLocalisationRow> GetSideBarTextRows();
// sidebars.gui, sidebars.gfx and the pictures.
std::vector<SGeneratedFile> BuildSideBarFiles();
