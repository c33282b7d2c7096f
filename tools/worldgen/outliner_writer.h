#pragma once
// The outliner beside the map: interface/outliner.gui with the window
// "outliner" (its nine section toggles across the top and the list under
// them), its bottom piece, the rows of the list (section titles, battles,
// forces with their unit entry, allied objectives), the configuration
// window with its rows and the indent of a child force;
// interface/outliner.gfx with their sprites; the pictures; and the texts
// the outliner shows.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* OUTLINER_GUI_PATH = "interface/outliner.gui";
inline constexpr const char* OUTLINER_GFX_PATH = "interface/outliner.gfx";
// The rows of the list are all this tall; a child force is indented by
// this much per level.
inline constexpr int OUTLINER_ROW_HEIGHT = 16;
inline constexpr int OUTLINER_INDENT = 10;
// The expand button shows a collapsed and an expanded unit.
inline constexpr int OUTLINER_EXPAND_FRAMES = 2;

std::string BuildOutlinerGui();
std::string BuildOutlinerGfx();
std::vector<SLocalisationRow> GetOutlinerTextRows();
// outliner.gui, outliner.gfx and the pictures.
std::vector<SGeneratedFile> BuildOutlinerFiles();
