#pragma once
// The figures of a designed division: its statistics summed, averaged or
// taken at their extreme over the brigades at the country's technology
// levels, the mean terrain and special adjusters, which unit groups it
// holds, and the IC, manpower and time of an order of serial × parallel
// divisions. Reckoning registers nothing: the regiments and types made on
// the way are scratch ones.

#include "maths/fixed_point.h"
#include "units/subunit_definition.h"
#include "units/unit_adjuster.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class CCountry;
class CStagedSetupCosts;

struct SDivisionOrder
{
    int m_Serial = 1;
    int m_Parallel = 1;
    bool m_Reserve = false;
    bool m_Staged = false;
};

struct SDivisionFigures
{
    // Each statistic in thousandths: sums, the organisation and softness
    // as means, the speed as the slowest (0 without brigades), the
    // piercing and armour as the largest.
    std::vector<std::int64_t> m_Statistics = std::vector<std::int64_t>(STAT_COUNT, 0);
    int m_Count = 0;
    std::vector<CUnitAdjuster> m_Terrain;
    CUnitAdjuster m_River;
    CUnitAdjuster m_Night;
    CUnitAdjuster m_Fort;
    CUnitAdjuster m_Amphibious;
    // The order's costs: IC a day, manpower and days in thousandths.
    CFixedPoint m_ICCost;
    CFixedPoint m_ManpowerCost;
    std::int64_t m_BuildTime = 0;
    bool m_HasBase = false;
    // By unit group: whether a brigade of it is in the division.
    std::vector<bool> m_Groups;

    CFixedPoint Get(EUnitStatistic statistic) const;
};

namespace division_statistics
{
SDivisionFigures Compute(const CCountry& country, const std::list<const CSubUnitDefinition*>& brigades,
                         const SDivisionOrder& order, const CStagedSetupCosts& staged);
// "<terrain>: <adjuster>\n" for every terrain whose mean is not nothing,
// then the river, night, fort and amphibious lines.
std::string BuildTerrainText(const SDivisionFigures& figures);
// The texts of the statistics' elements, by name.
std::vector<std::pair<const char*, std::string>> FormatStatistics(const SDivisionFigures& figures);
// Decimals only when the speed is not whole.
std::string FormatSpeed(std::int64_t speed);
// One group's share of the bonus: its value and the country's research.
CFixedPoint GetGroupBonus(const CCountry& country, int group);
} // namespace division_statistics
