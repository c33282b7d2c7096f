#pragma once
// The statistics ledger's military pages: interface/ledger_military.gui holds
// the icons that head the unit statistics columns ("ledger_sort_..." and
// "sort_strat_a"), the pie pages' heading and legend text types, their
// "no_pie_data_window" and the position types that size and place the four
// pies; interface/ledger_military.gfx holds the icons' sprites; the texts of
// the unit, commander and pie pages and the statistic icons' tooltips.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* LEDGER_MILITARY_GUI_PATH = "interface/ledger_military.gui";
inline constexpr const char* LEDGER_MILITARY_GFX_PATH = "interface/ledger_military.gfx";

// The names of the statistic icons, in the order their sprites are written.
const std::vector<std::string>& GetLedgerStatisticIconNames();
std::string BuildLedgerMilitaryGui();
std::vector<SLocalisationRow> GetLedgerMilitaryTextRows();
std::vector<SGeneratedFile> BuildLedgerMilitaryFiles();
