#pragma once
// The production screen's division designer: interface/divisiondesigner.gui
// with the windows "division_designer" (the template buttons, the chosen
// brigades, the division's figures and totals, the terrain bonus, one
// combined-arms indicator per unit group after the first, the run counters,
// the costs, the colour marks, the on-completion list and the picture) and
// "brigade_picker" (the sort buttons over the list of brigade types), the
// rows "brigade_entry", "brigade_entry_2" and "on_complete_entry";
// interface/divisiondesigner.gfx with their sprites; and their texts.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* DIVISION_DESIGNER_GUI_PATH = "interface/divisiondesigner.gui";
inline constexpr const char* DIVISION_DESIGNER_GFX_PATH = "interface/divisiondesigner.gfx";
inline constexpr int DIVISION_TEMPLATE_BUTTONS = 12;

// The value texts of the division's figures, by the total icon beside them
// (null for a figure without one).
struct SDivisionFigure
{
    const char* m_Value;
    const char* m_Total;
};
const std::vector<SDivisionFigure>& GetDivisionFigures();

std::string BuildDivisionDesignerGui();
std::vector<SLocalisationRow> GetDivisionDesignerTextRows();
std::vector<SGeneratedFile> BuildDivisionDesignerFiles();
