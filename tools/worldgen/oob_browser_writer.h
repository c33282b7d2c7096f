#pragma once
// The order-of-battle browser: interface/oobbrowser.gui with the window
// "oobbrowser" (its label, tree list and buttons, and the split pane
// "split_window" beside it), the row "oob_unit_entry" (the sub-window
// "oob_actual_entry" that the rows indent) and the leader drag ghost
// "oob_leader_entry"; interface/oobbrowser.gfx with their sprites; the
// pictures; and the texts the browser shows.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* OOB_BROWSER_GUI_PATH = "interface/oobbrowser.gui";
inline constexpr const char* OOB_BROWSER_GFX_PATH = "interface/oobbrowser.gfx";
// The browser's two-look buttons: normal and highlighted or open.
inline constexpr int OOB_BROWSER_TOGGLE_FRAMES = 2;

std::string BuildOrderOfBattleBrowserGui();
std::vector<SLocalisationRow> GetOrderOfBattleBrowserTextRows();
// oobbrowser.gui, oobbrowser.gfx and the pictures.
std::vector<SGeneratedFile> BuildOrderOfBattleBrowserFiles();
