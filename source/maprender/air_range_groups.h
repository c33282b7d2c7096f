#pragma once
// The air mode's range circles: the air units at one base grouped by close
// ranges, and the look of each group's circle.

#include "core/color.h"

#include <cstdint>
#include <vector>

// One based air unit: its range and strengths in thousandths and whether it
// is selected.
struct SAirRangeUnit
{
    std::int64_t m_Range = 0;
    std::int64_t m_Strength = 0;
    std::int64_t m_MaxStrength = 0;
    bool m_Selected = false;
};

struct SAirRangeGroup
{
    std::int64_t m_Range = 0;
    std::int64_t m_Strength = 0;
    std::int64_t m_MaxStrength = 0;
    int m_Units = 0;
    bool m_Selected = false;
};

// Ranges this close (thousandths) share a circle.
inline constexpr std::int64_t AIR_RANGE_STEP = 100;
inline constexpr float RADIUS_PER_RANGE = 0.25f;
inline constexpr float UNSELECTED_CIRCLE_ALPHA = 0.3f;

// The units in ascending order of range (equal ranges keep their order); a
// unit joins the last group when its range is at most the step beyond the
// group's, which then takes the unit's range, so a chain of close ranges
// forms one group.
std::vector<SAirRangeGroup> GroupAirRanges(std::vector<SAirRangeUnit> units);
// The circle's radius in map units.
float GetAreaCircleRadius(const SAirRangeGroup& group);
// Grey by the strength share (full bright when the types give no maximum),
// faint when units are selected but none of the group's.
CColor GetAreaCircleColour(const SAirRangeGroup& group, bool unitsSelected);
