#pragma once
// The texts of the battle messages' pieces: joining words, outcomes, the
// unit counts of a side and the bombing targets.

#include "worldgen/localisation_writer.h"

#include <vector>

std::vector<SLocalisationRow> GetBattleTextRows();
