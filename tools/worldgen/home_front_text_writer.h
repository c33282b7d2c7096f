#pragma once
// The texts of the home front: the strategic-warfare window's tallies and
// the top bar's tooltips of national unity and dissent.

#include "worldgen/localisation_writer.h"

#include <vector>

std::vector<SLocalisationRow> GetHomeFrontTextRows();
