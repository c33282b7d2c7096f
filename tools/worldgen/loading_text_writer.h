#pragma once
// The texts the start-up shows on the loading screen while it loads the
// databases, the history and sums the data files.

#include "worldgen/localisation_writer.h"

#include <vector>

std::vector<SLocalisationRow> GetLoadingTextRows();
