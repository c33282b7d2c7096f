#pragma once
// The strategic-warfare window's charts: for the current tab, one line per
// selected enemy over the samples of the chosen time scale, the maxima that
// scale each pair of charts, the totals and descriptions beside them and the
// icons that compare both sides' losses. Everything is computed afresh from
// the statistics and the selection at every redraw.

#include "core/color.h"
#include "graphics/line_chart_type.h"

#include <cstdint>
#include <string>
#include <vector>

class CStratWarfareSet;
class CWindow;

namespace strat_warfare_charts
{
// 0.01 in 15 fraction bits: no maximum is ever below it.
inline constexpr std::int64_t MAXIMUM_START = 328;
inline constexpr int SAME_FRAME = 3;

struct SSeries
{
    std::vector<std::int64_t> m_Values;  // newest first
    CColor m_Colour;
};
using TSeriesList = std::vector<SSeries>;

// What a redraw reads: the player's records, the enemies of the selected
// rows in list order, the tab (0 naval, 1 air, 2 land) and the time scale.
struct SChartSource
{
    const CStratWarfareSet* m_Set = nullptr;
    std::vector<int> m_Selected;
    int m_Tab = 0;
    int m_Duration = 0;
};

// One series per selected enemy that has a record, in selection order.
TSeriesList BuildSeries(const SChartSource& source, int column);
std::int64_t MaxValue(const TSeriesList& series, std::int64_t start);
std::int64_t MaxValue(const TSeriesList& first, const TSeriesList& second, std::int64_t start);
std::int64_t SumAll(const TSeriesList& series);
// The column's sums of the selected enemies' air containers of the scale.
std::int64_t SumColumnOfSelected(const SChartSource& source, int column);

// The points the chart draws, oldest at the left: a value's height is its
// whole percentage of the maximum, in thousandths. No series gives one flat
// green line of three points.
std::vector<std::vector<CLineChart::SPoint>> MakeChartPoints(const TSeriesList& series, std::int64_t maximum);
// The value in 15 fraction bits as the decimals' fixed text, always with a
// point whatever the locale.
std::string FormatValue(std::int64_t value, int decimals);
// Land: 3 when the two differ by the threshold or less, else 1 when the
// enemy's losses are at least ours, 2 when below.
int CompareLandLosses(std::int64_t them, std::int64_t us, double threshold);

// Fills the tab's sub-window from the source; the others keep what they show.
void RedrawCharts(const CWindow& tabWindow, const SChartSource& source);
} // namespace strat_warfare_charts
