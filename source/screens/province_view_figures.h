#pragma once
// What the province window makes of a province's figures, as plain
// functions: the frames of its weather, ground, wind and percentage icons,
// the temperature's text, how the building rows split between the two
// columns, the underground mission button's steps and the staged setup's
// cost text.

#include <cstdint>
#include <string>
#include <vector>

// Percentage icons count their frames from 1: frame p + 1 shows p percent,
// the percentage kept within 0 and 100.
int GetPercentageFrame(std::int64_t percent);
// The wind (thousandths) as a percentage of the strongest wind (30.000),
// 0 for a calm or negative wind, 100 from the cap on.
int GetWindPercent(std::int32_t wind);
// An underground's strength (thousandths, 1000 full) as a whole percentage,
// rounded.
int GetStrengthPercent(std::int32_t strength);
// 1 clear, 2 partly cloudy, 3 cloud, 4 rain, 5 thunderstorm, 6 snow, 7 snow
// storm, by the weather's type key text.
int GetWeatherFrame(const std::string& typeKey);
// The localised key of the weather's name.
const char* GetWeatherKey(const std::string& typeKey);
// 2 frozen, 3 muddy, 1 dry: frozen wins over mud.
int GetGroundFrame(std::int32_t frozen, std::int32_t mud);
const char* GetGroundKey(std::int32_t frozen, std::int32_t mud);
// "§G+12.5C", "§Y0.0C", "§R-2.3C": one decimal, truncated.
std::string FormatTemperature(std::int32_t temperature);

// The building types in their database order and whether each gets a row:
// the types up to (count - 1) / 2 go left, the rest right, and a type
// without a row never moves another across.
struct SBuildingColumns
{
    std::vector<int> m_Left;
    std::vector<int> m_Right;
};
SBuildingColumns SplitBuildingColumns(const std::vector<bool>& shown);

// The mission button's frames 1 partisans, 2 spread, 3 none: a click steps
// forward, a right click back, each wrapping round.
int GetNextMissionFrame(int frame);
int GetPreviousMissionFrame(int frame);

// The setup points text of a building: the cost of one level, red when the
// points cannot pay it, and with several provinces selected the cost of
// them all in brackets, red likewise.
std::string FormatSetupCost(std::int64_t levelCost, std::int64_t points, int selectedProvinces);
