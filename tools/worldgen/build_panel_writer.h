#pragma once
// The production screen's build panels, written into the production
// screen's files: the windows "brigade_builder_window",
// "air_builder_window" and "ship_builder_window" with their sort buttons,
// run counters, totals and selected-type sub-windows, the build
// confirmation "confirm_build", the rows "brigade_entry_3",
// "build_air_entry", "air_desc_entry", "build_ship_entry",
// "shipbuild_model_entry" and "shipbuild_possible_model_entry"; their
// sprites (a list button per unit group, the convoy, escort and building
// pictures, an icon per practical category) and their texts.

#include "worldgen/gui_block.h"
#include "worldgen/gui_writer.h"
#include "worldgen/localisation_writer.h"

#include <string>
#include <vector>

// The value columns of each panel's rows, in the order they stand; each has
// the sort button "sort_" followed by its name.
const std::vector<std::string>& GetBrigadeBuildColumns();
const std::vector<std::string>& GetAirBuildColumns();
const std::vector<std::string>& GetShipBuildColumns();

std::vector<CGuiBlock> BuildBuildPanelTypes();

// The parts the division designer's windows share with the build panels.
namespace build_panel_parts
{
// A row of a type list: "select", the name, the counter and one value text
// per column.
CGuiBlock TypeRow(const std::string& name, const std::vector<std::string>& columns);
// "sort_prio" and one "sort_<column>" per column, over the rows' columns.
void AddSortButtons(CGuiBlock& window, const std::vector<std::string>& columns);
// The parallel and serial counters with their labels, values and steps.
void AddRunCounters(CGuiBlock& window, int x, int y);
// "selected_brigade_red", "_orange" and "_green".
void AddColourMarks(CGuiBlock& window, int x, int y);
} // namespace build_panel_parts
std::vector<SGuiSprite> GetBuildPanelSprites();
std::vector<SLocalisationRow> GetBuildPanelTextRows();
