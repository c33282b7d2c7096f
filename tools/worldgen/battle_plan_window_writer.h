#pragma once
// The battle plan window of the game screen: interface/battleplans.gui with
// the window "battleplans_window" (its three tabs, the plan list, the three
// action panels, the name prompt, the drawing tools with their options and
// the text prompt), the row "battleplan_entry", the option entry type
// "battleplan_tool_option_entry", the window's sprites and its texts.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* BATTLE_PLAN_WINDOW_GUI_PATH = "interface/battleplans.gui";
inline constexpr const char* BATTLE_PLAN_WINDOW_GFX_PATH = "interface/battleplans_window.gfx";

// The seven tool buttons of "tools", by tool number.
const std::vector<std::string>& GetBattlePlanToolButtons();
std::string BuildBattlePlanWindowGui();
std::vector<SLocalisationRow> GetBattlePlanWindowTextRows();
std::vector<SGeneratedFile> BuildBattlePlanWindowFiles();
