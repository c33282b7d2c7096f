// The staged setup's building level arithmetic.

#include "screens/province_setup_levels.h"

// Works out staged-setup clicks as plain arithmetic on levels and points, with -1 meaning that
// nothing is to be posted. PlanSetupBuildTargets chains the target and cost functions over the
// provinces, carrying the remaining points along.
int GetSetupBuildTarget(const SSetupBuildingLevel& province, bool control)
{
    int target = province.m_TemplateLevel;
    if (!control)
    {
        if (province.m_Level >= province.m_MaxLevel)
            return -1;
        target = province.m_Level + 1;
    }
    return target == province.m_Level ? -1 : target;
}

// Widened to 64 bits before multiplying, so large costs cannot overflow. Division truncates toward
// zero: 1500 gives 1 for a raise and -1 for a lowering.
std::int64_t GetSetupLevelCost(std::int32_t levelCost, int level, int target)
{
    return std::int64_t{levelCost} * (std::int64_t{target} - level) / 1000;
}

std::vector<int> PlanSetupBuildTargets(const std::vector<SSetupBuildingLevel>& provinces, bool control,
                                       std::int64_t points, std::int32_t levelCost)
{
    std::vector<int> targets;
    for (const SSetupBuildingLevel& province : provinces)
    {
        int target = GetSetupBuildTarget(province, control);
        const std::int64_t cost = target < 0 ? 0 : GetSetupLevelCost(levelCost, province.m_Level, target);
        if (target > province.m_Level && points < cost)
            target = -1;
        if (target >= 0)
            points -= cost;
        // Skipped provinces are recorded too, keeping results aligned with the input.
        targets.push_back(target);
    }
    return targets;
}

int GetSetupLoweredLevel(int level, int templateLevel, bool removable, bool keepsLastLevel)
{
    if (level < 1)
        return -1;
    const int lowered = level - 1;
    if (!removable && lowered < templateLevel)
        return -1;
    if (lowered == 0 && keepsLastLevel)
        return -1;
    return lowered;
}
