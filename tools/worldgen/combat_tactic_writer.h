#pragma once
// The combat tactics of the sample world ("common/combat_tactics.txt") and
// the texts of tactics and battles: the tactic names, the effect lines, the
// counter lines, the battle names and the battle modifiers.

#include "worldgen/localisation_writer.h"

#include <string>
#include <vector>

std::string BuildCombatTactics();
// The tactics' names in file order; each begins with "tactic_".
std::vector<std::string> GetCombatTacticNames();
std::vector<SLocalisationRow> GetCombatTextRows();
