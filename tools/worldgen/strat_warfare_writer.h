#pragma once
// The strategic-warfare window and the lend-lease panel:
// interface/strategic_warfare.gui holds "swm_window" (the tabs, the time
// scales, the selection buttons, the list of war records and one chart area
// per category, "sub_naval", "sub_air" and "sub_land") and its row
// "swm_list_entry"; interface/strategic_warfare.gfx holds their sprites and
// the line chart; the production screen's file takes the lend-lease panel
// "lendlease_distribution_window" and its row "lendlease_country_entry".

#include "worldgen/gui_block.h"
#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* STRAT_WARFARE_GUI_PATH = "interface/strategic_warfare.gui";
inline constexpr const char* STRAT_WARFARE_GFX_PATH = "interface/strategic_warfare.gfx";
inline constexpr const char* STRAT_WARFARE_CHART_SPRITE = "GFX_swm_line_chart";

std::string BuildStratWarfareGui();
std::string BuildStratWarfareGfx();
std::vector<SLocalisationRow> GetStratWarfareTextRows();
std::vector<SGeneratedFile> BuildStratWarfareFiles();
// The lend-lease panel's types, written into the production screen's file.
std::vector<CGuiBlock> BuildLendLeaseTypes();
