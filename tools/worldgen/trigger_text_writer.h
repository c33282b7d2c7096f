#pragma once
// The texts of the script conditions' lists: the headers of AND and OR
// blocks, of the scope switches and of the iterating blocks.

#include "worldgen/localisation_writer.h"

#include <vector>

std::vector<SLocalisationRow> GetTriggerTextRows();
// The texts of the leaf conditions on the calendar, identity, flags,
// variables, timed modifiers, politics, research and diplomacy.
std::vector<SLocalisationRow> GetLeafTriggerTextRows();
