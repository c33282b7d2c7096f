#pragma once
// The texts of the diplomacy screen's status summary and of a country's
// drift between the factions.

#include "worldgen/localisation_writer.h"

#include <vector>

std::vector<SLocalisationRow> GetDiplomaticStatusTextRows();
