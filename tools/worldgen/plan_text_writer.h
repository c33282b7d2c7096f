#pragma once
// The texts of the unit plans' stances: each land, air and naval stance's
// name and, under its key with "_DESC", its description.

#include "worldgen/localisation_writer.h"

#include <vector>

std::vector<SLocalisationRow> GetPlanTextRows();
