#pragma once
// The texts of the leaf conditions on force sizes, battle statistics,
// units, leaders, brigades, supply and the side of a running battle.

#include "worldgen/localisation_writer.h"

#include <vector>

std::vector<SLocalisationRow> GetBattleTriggerTextRows();
