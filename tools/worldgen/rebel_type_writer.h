#pragma once
// The rebel types of the sample world, "common/rebel_types.txt": six types
// that between them use every key of a type (a nation-bound independence
// type, a defecting one, a smart and reinforcing one, a resilient one, a
// plain one and a triggered-only partisan type that converts), with their
// four texts each. Conditions and effects use only the built forms.

#include "worldgen/localisation_writer.h"

#include <string>
#include <vector>

std::string BuildRebelTypes();
// The names of the types, in file order.
std::vector<std::string> GetRebelTypeNames();
std::vector<SLocalisationRow> GetRebelTypeTextRows();
