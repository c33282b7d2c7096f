#pragma once
// The texts of the orders: each order type's name and description, and the
// names of the three stances.

#include "worldgen/localisation_writer.h"

#include <vector>

std::vector<SLocalisationRow> GetOrderTextRows();
