#pragma once
// The texts of the leaf conditions on goods, manpower, IC, the home front,
// revolts, cities, ports, leadership, strategic resources, spies and
// missions. The spy missions' titles come with the politics texts;
// "max_manpower" shows its keys as they stand and needs none.

#include "worldgen/localisation_writer.h"

#include <vector>

std::vector<SLocalisationRow> GetHomeFrontTriggerTextRows();
