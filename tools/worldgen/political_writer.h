#pragma once
// The political definitions of the sample world in the "common" folder:
// ideologies with their factions, the technology folders and research
// categories, minister types, government positions, governments, laws,
// occupation policies and covert operations, with the texts of every key.

#include "worldgen/localisation_writer.h"

#include <string>
#include <vector>

std::string BuildIdeologies();
// The factions' icons are numbered from 1, one a faction in the order of
// the ideology groups; a faction icon sprite has a frame for each.
int GetFactionIconCount();
// The factions' tags in the order of ideologies.txt.
std::vector<std::string> GetFactionTags();
// faction_aims.txt: each faction's victory conditions.
std::string BuildFactionAims();
// A campaign's own victory conditions: the faction aims that the campaign's
// start does not fulfil already, the first of each faction primary.
std::string BuildCampaignFactionAims(int startYear);
std::string BuildTechnologyStructure();
// The technology folders and research categories of "technology.txt".
const std::vector<const char*>& GetTechnologyFolderKeys();
const std::vector<const char*>& GetPracticalCategoryKeys();
const std::vector<const char*>& GetTheoreticalCategoryKeys();
std::string BuildMinisterTypes();
std::string BuildGovernmentPositions();
std::string BuildGovernments();
std::string BuildLaws();
std::string BuildOccupationPolicies();
std::string BuildCovertOperations();
// The "align_towards_<faction>" static modifiers the factions' influence names.
std::string BuildAlignTowardsModifiers();
std::vector<std::string> GetAlignTowardsModifierTags();

// The keys the world's countries choose from.
struct SPoliticalChoices
{
    std::vector<std::string> m_Ideologies;
    // The group of each ideology, in the same order.
    std::vector<std::string> m_IdeologyGroups;
    // Every government with the ideologies it lets serve.
    std::vector<std::pair<std::string, std::vector<std::string>>> m_Governments;
    // Every position with the minister types that may fill it.
    std::vector<std::pair<std::string, std::vector<std::string>>> m_Positions;
};
const SPoliticalChoices& GetPoliticalChoices();

// Every key the files define, file by file (for the test that keys are unique
// and never keywords).
std::vector<std::string> GetPoliticalKeys();

// The texts of every key of these files, and of the texts their code renders.
std::vector<SLocalisationRow> GetPoliticalTextRows();
