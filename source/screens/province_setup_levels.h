#pragma once
// The arithmetic of the staged setup's building levels, which the province
// window's building rows post once the setup runs: what a click asks for in
// each selected province and what it costs from the player's setup points,
// and whether a right click may take a level away.

#include <cstdint>
#include <vector>

// A selected province as a setup click sees it.
struct SSetupBuildingLevel
{
    int m_Level = 0;
    int m_MaxLevel = 0;
    // The province's starting level of the building in the player's template.
    int m_TemplateLevel = 0;
};

// The level a click asks for: one above the level (none at the top), or with
// Control the template's level; -1 when that is the level already.
int GetSetupBuildTarget(const SSetupBuildingLevel& province, bool control);

// Whole setup points of going from the level to the target at the cost of
// one level (thousandths), truncated; negative when lowering.
std::int64_t GetSetupLevelCost(std::int32_t levelCost, int level, int target);

// The targets of one click over the provinces in selection order, -1 where
// nothing is posted: a raise the points left cannot pay is skipped, and
// each post's cost comes off the points (a lowering gives its points back).
std::vector<int> PlanSetupBuildTargets(const std::vector<SSetupBuildingLevel>& provinces, bool control,
                                       std::int64_t points, std::int32_t levelCost);

// The level a right click lowers to, or -1: nothing below level 1; below
// the template's level only where the building may be removed; never to 0
// while the building keeps its last level (an air base with planes, a
// naval base with ships in port, infrastructure under units).
int GetSetupLoweredLevel(int level, int templateLevel, bool removable, bool keepsLastLevel);
