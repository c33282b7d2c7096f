#pragma once
// Two small widgets the screens build into their windows:
// interface/panel_widgets.gui with the window type "datewidget" (the text
// box "date" and the eight arrows "year_up" ... "hour_down" that step it)
// and the decision list's row "diplomatic_decision_entry" (the title
// "name", the button "select_button" and the icon "info_icon"), and their
// texts. Their sprites are the country screens', the menu bar's and the top
// bar's.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* PANEL_WIDGET_GUI_PATH = "interface/panel_widgets.gui";

std::string BuildPanelWidgetGui();
std::vector<SLocalisationRow> GetPanelWidgetTextRows();
std::vector<SGeneratedFile> BuildPanelWidgetFiles();
