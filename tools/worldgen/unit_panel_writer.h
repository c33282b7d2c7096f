#pragma once
// The selected unit's panel: interface/unitpanel.gui with the panel window
// "single_unitpanel" (its list, the order-of-battle button and the two
// pop-up lists) and the windows of its rows: the brigade row and the upgrade
// list's row, the brigade list, the status strip and the command buttons;
// interface/unitpanel.gfx with their sprites; the pictures; and the texts
// the rows show.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* UNIT_PANEL_GUI_PATH = "interface/unitpanel.gui";
inline constexpr const char* UNIT_PANEL_GFX_PATH = "interface/unitpanel.gfx";
// The sprite frames the rows choose among.
inline constexpr int UNIT_PANEL_UPGRADE_FRAMES = 2;
inline constexpr int UNIT_PANEL_PRIDE_FRAMES = 3;
inline constexpr int UNIT_PANEL_WIDTH_FRAMES = 5;
inline constexpr int UNIT_PANEL_EXPERIENCE_FRAMES = 11;
inline constexpr int UNIT_PANEL_DISTANCE_FRAMES = 2;
inline constexpr int UNIT_PANEL_THEATRE_FRAMES = 2;
// The supply and fuel gauges: one frame per whole percent up to full.
inline constexpr int UNIT_PANEL_SUPPLY_FRAMES = 100;

std::string BuildUnitPanelGui();
std::string BuildUnitPanelGfx();
std::vector<SLocalisationRow> GetUnitPanelTextRows();
// unitpanel.gui, unitpanel.gfx and the pictures.
std::vector<SGeneratedFile> BuildUnitPanelFiles();
