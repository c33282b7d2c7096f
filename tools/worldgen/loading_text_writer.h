#pragma once
// The texts the loading screen shows while the start-up loads the
// databases, the history and sums the data files, and while a game is
// entered.

#include "worldgen/localisation_writer.h"

#include <vector>

std::vector<SLocalisationRow> GetLoadingTextRows();
