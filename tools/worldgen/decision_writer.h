#pragma once
// The decisions and missions of the sample world: a political and a
// diplomatic table, one mission of every target kind, the decision some
// country histories take, and their texts.

#include "worldgen/country_writer.h"
#include "worldgen/localisation_writer.h"

#include <string>
#include <vector>

inline constexpr const char* DECISION_FILE_PATH = "decisions/sample_decisions.txt";
inline constexpr const char* MISSION_FILE_PATH = "missions/sample_missions.txt";
// The decision that every third country's history has taken.
inline constexpr const char* HISTORY_DECISION = "sample_founding_charter";

// Both tables: a major decision, conditions on flags, variables and dates,
// effects on variables and threat with a random list, and AI weights.
std::string BuildDecisionFile();
// One mission per target kind, weighted with modifiers, with allow, success
// and abort conditions (one abort empty) and effects on variables.
std::string BuildMissionFile();
// The names of the decisions and of the missions, in file order.
std::vector<std::string> GetSampleDecisionNames();
std::vector<std::string> GetSampleMissionNames();

// Titles, descriptions and headers of the above, the default mission
// headers of the first countries, and the threat effect's texts.
std::vector<SLocalisationRow> GetDecisionTextRows(const std::vector<SWorldCountry>& countries);
