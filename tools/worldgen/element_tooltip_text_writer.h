#pragma once
// The texts the in-game shell's element tooltips show: the buttons of the
// unit panels and the multi-unit panel, the combat view's dice, the menu
// bar's categories and windows, and the general rules' texts.

#include "worldgen/localisation_writer.h"

#include <vector>

std::vector<SLocalisationRow> GetElementTooltipTextRows();
