#pragma once
// The campaigns of the sample world: one file per scenario in the folder
// "scenarios", and the localisation rows of their titles and descriptions.

#include "worldgen/localisation_writer.h"

#include <string>
#include <vector>

struct SScenarioFile
{
    std::string m_Path;  // "scenarios/<name>.txt"
    std::string m_Text;
};

// The campaigns of 1936, 1939 and 1941, in that order, over the given
// country tags and the province ids 1 to provinceCount: every country shown
// and selectable, every province covered, victory conditions of their own,
// the later campaigns with strategic resources and reinforcement. Throws std::invalid_argument for a
// tag that is not three letters.
std::vector<SScenarioFile> BuildSampleScenarios(const std::vector<std::string>& tags, int provinceCount);

// Each campaign's own victory conditions, a file in the "common" folder
// that the campaign names.
std::vector<SScenarioFile> BuildScenarioVictoryConditions();
// The number of conditions each faction has in a campaign, and how many of
// them win it.
constexpr int SCENARIO_VICTORY_CONDITIONS = 3;
constexpr int SCENARIO_VICTORY_CONDITIONS_TO_WIN = 2;

// The years of the sample campaigns, in order; each names its own events
// file (GetScenarioEventFileName).
std::vector<int> GetSampleScenarioYears();
// The icon of the campaign of the year: the name of the sprite that pictures it.
std::string GetScenarioIconName(int year);

// The title and the description of each sample campaign.
std::vector<SLocalisationRow> GetScenarioRows();

// The end-game window's header, body and button of each campaign for each
// of the tags, won and lost ("ENDGAMEHEADER_<name>_<tag>_WIN" and so on, the
// campaign's name being its title key).
std::vector<SLocalisationRow> GetScenarioEndTextRows(const std::vector<std::string>& tags);
