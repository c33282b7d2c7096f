// The air units' range groups.

#include "maprender/air_range_groups.h"

#include <algorithm>

// Sorts a base's air units by range and sums close ones into groups, from which the other two
// functions derive each circle's radius and colour.
std::vector<SAirRangeGroup> GroupAirRanges(std::vector<SAirRangeUnit> units)
{
    std::stable_sort(units.begin(), units.end(),
                     [](const SAirRangeUnit& a, const SAirRangeUnit& b) { return a.m_Range < b.m_Range; });
    std::vector<SAirRangeGroup> groups;
    for (const SAirRangeUnit& unit : units)
    {
        // Measured from the last unit added, not the group's first: ranges 1000, 1090 and 1180
        // form one group of range 1180, while 1300 starts another.
        if (groups.empty() || unit.m_Range - groups.back().m_Range > AIR_RANGE_STEP)
            groups.push_back({});
        SAirRangeGroup& group = groups.back();
        group.m_Range = unit.m_Range;
        group.m_Strength += unit.m_Strength;
        group.m_MaxStrength += unit.m_MaxStrength;
        ++group.m_Units;
        group.m_Selected = group.m_Selected || unit.m_Selected;
    }
    return groups;
}

float GetAreaCircleRadius(const SAirRangeGroup& group)
{
    return static_cast<float>(group.m_Range) / 1000.0f * RADIUS_PER_RANGE;
}

CColor GetAreaCircleColour(const SAirRangeGroup& group, bool unitsSelected)
{
    // Strengths 500 of 1000 give 0.5; the test also avoids dividing by zero.
    const float b = group.m_MaxStrength > 0
                        ? static_cast<float>(static_cast<double>(group.m_Strength) / static_cast<double>(group.m_MaxStrength))
                        : 1.0f;
    return CColor(b, b, b, unitsSelected && !group.m_Selected ? UNSELECTED_CIRCLE_ALPHA : 1.0f);
}
