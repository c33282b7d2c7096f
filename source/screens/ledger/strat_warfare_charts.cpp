// The strategic-warfare window's charts and figures.

#include "screens/ledger/strat_warfare_charts.h"

#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/strat_warfare_statistics.h"
#include "graphics/2d_object.h"
#include "gui/element_texts.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "text/localised_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace strat_warfare_charts
{
namespace
{
// Turns loss samples, held as integers with 15 fraction bits, into chart lines, texts and
// comparison icons. RedrawCharts picks a draw routine by tab; that routine has BuildSeries collect
// one column per selected enemy, then takes maxima and sums from the result and writes them to
// named elements of the window. FindContainer leads from an enemy to its samples, for series and
// column sums alike. Values stay raw until ToFloat converts them for text and comparison. No state
// is kept between calls.
constexpr double ONE = 32768.0;
constexpr double IC_THRESHOLD = 8.0;
constexpr double MANPOWER_THRESHOLD = 2.0;

// Null means there is nothing to count for this enemy, and both callers skip it. The duration is
// forced into 0 to 2, so 5 reads scale 2.
const CStratWarfareContainer* FindContainer(const SChartSource& source, int enemy, int category)
{
    if (source.m_Set == nullptr)
        return nullptr;
    const auto& records = source.m_Set->GetRecords();
    const auto found = records.find(enemy);
    if (found == records.end())
        return nullptr;
    return &found->second.GetContainer(category, std::clamp(source.m_Duration, 0, 2));
}

CColor EnemyColour(int enemy)
{
    const CCountry* country = CCountryDataBase::GetInstance().GetCountryByIndex(enemy);
    return country != nullptr ? country->GetColor() : CColor(1.0f, 1.0f, 1.0f);
}

double ToFloat(std::int64_t value)
{
    return static_cast<double>(value) / ONE;
}

// An icon that is missing, or whose drawing object is not a line chart, is passed over without an
// error.
void SetChart(const CWindow& window, const char* name, const TSeriesList& series, std::int64_t maximum)
{
    CIcon* icon = window.FindIcon(name);
    auto* chart = icon != nullptr ? dynamic_cast<CLineChart*>(icon->GetDrawingObject()) : nullptr;
    if (chart == nullptr)
        return;
    // MakeChartPoints delivers percentages, so the axis ends at 100; the real maximum only scales
    // the points.
    chart->SetMaximum(100.0f);
    chart->SetSeries(MakeChartPoints(series, maximum));
}

void SetFrame(const CWindow& window, const char* name, int frame)
{
    // Frames count from 1 and states from 0: SAME_FRAME, 3, becomes state 2.
    if (CIcon* icon = window.FindIcon(name))
        icon->SetState(frame - 1);
}

void SetValueText(const CWindow& window, const char* name, const std::string& key, const char* parameter,
                  std::int64_t value, int decimals)
{
    SetElementText(window, name, GetLocalisedTextWithParameter(parameter, key, FormatValue(value, decimals)));
}

std::string DurationKey(const char* prefix, const SChartSource& source)
{
    // Keys count from 1 and durations from 0, so duration 0 gives SWM_CARGO_LOST_DESC_1. Nothing
    // is clamped here as it is in FindContainer: the duration must arrive within 0 to 2 to name
    // the scale the samples come from.
    return prefix + std::to_string(source.m_Duration + 1);
}

// Them against us, 3 within 8.0; otherwise 1 when the first side's losses
// are below the second's (ours) or at least them (theirs).
int CompareConvoyLosses(std::int64_t first, std::int64_t second, bool oursBelow)
{
    // Sums of 20.0 and 12.0 differ by exactly 8.0 and still count as the same. Equal sums end here
    // too.
    if (std::fabs(ToFloat(first) - ToFloat(second)) <= IC_THRESHOLD)
        return SAME_FRAME;
    // Sums of 10.0 and 30.0 give frame 1 on our side and frame 2 on theirs, so the two comparators
    // read the same order in opposite ways.
    if (oursBelow)
        return first < second ? 1 : 2;
    return first >= second ? 1 : 2;
}

void DrawNaval(const CWindow& window, const SChartSource& source)
{
    // Columns 0 to 2 hold our side and 3 to 5 theirs, each as convoys, cargo, attackers.
    const TSeriesList ourConvoys = BuildSeries(source, 0);
    const TSeriesList ourCargo = BuildSeries(source, 1);
    const TSeriesList ourAttackers = BuildSeries(source, 2);
    const TSeriesList theirConvoys = BuildSeries(source, 3);
    const TSeriesList theirCargo = BuildSeries(source, 4);
    const TSeriesList theirAttackers = BuildSeries(source, 5);
    // Convoys and attackers share one maximum so that their lines can be compared by height; cargo
    // has its own scale. Starting from MAXIMUM_START keeps the divisor above zero when there are
    // no losses.
    const std::int64_t ourMax = MaxValue(ourConvoys, ourAttackers, MAXIMUM_START);
    const std::int64_t ourCargoMax = MaxValue(ourCargo, MAXIMUM_START);
    const std::int64_t theirMax = MaxValue(theirConvoys, theirAttackers, MAXIMUM_START);
    const std::int64_t theirCargoMax = MaxValue(theirCargo, MAXIMUM_START);
    SetChart(window, "linechart_our_convoy_ic", ourConvoys, ourMax);
    SetChart(window, "linechart_our_enemy_ic", ourAttackers, ourMax);
    SetValueText(window, "our_graph_ic_max", "SWM_GRAPH_MAX_IC_VAL", "MAX", ourMax, 2);
    SetChart(window, "linechart_our_convoy_cargo", ourCargo, ourCargoMax);
    SetValueText(window, "our_cargo_max", "SWM_GRAPH_MAX_TONS_VAL", "MAX", ourCargoMax, 2);
    SetChart(window, "linechart_their_convoy_ic", theirConvoys, theirMax);
    SetChart(window, "linechart_their_enemy_ic", theirAttackers, theirMax);
    SetValueText(window, "their_graph_ic_max", "SWM_GRAPH_MAX_IC_VAL", "MAX", theirMax, 2);
    SetChart(window, "linechart_their_convoy_cargo", theirCargo, theirCargoMax);
    SetValueText(window, "their_cargo_max", "SWM_GRAPH_MAX_TONS_VAL", "MAX", theirCargoMax, 2);
    const std::int64_t ourConvoysSum = SumAll(ourConvoys);
    const std::int64_t ourAttackersSum = SumAll(ourAttackers);
    const std::int64_t theirConvoysSum = SumAll(theirConvoys);
    const std::int64_t theirAttackersSum = SumAll(theirAttackers);
    SetFrame(window, "comparator_our", CompareConvoyLosses(ourConvoysSum, ourAttackersSum, true));
    SetValueText(window, "our_defender_avg_ic", "SWM_GRAPH_TOTAL_VAL", "TOT", ourConvoysSum, 2);
    SetValueText(window, "our_attacker_avg_ic", "SWM_GRAPH_TOTAL_VAL", "TOT", ourAttackersSum, 2);
    SetFrame(window, "comparator_their", CompareConvoyLosses(theirConvoysSum, theirAttackersSum, false));
    SetValueText(window, "their_defender_avg_ic", "SWM_GRAPH_TOTAL_VAL", "TOT", theirConvoysSum, 2);
    SetValueText(window, "their_attacker_avg_ic", "SWM_GRAPH_TOTAL_VAL", "TOT", theirAttackersSum, 2);
    SetValueText(window, "cargo_desc_our", DurationKey("SWM_CARGO_LOST_DESC_", source), "NUM", SumAll(ourCargo), 2);
    SetValueText(window, "cargo_desc_their", DurationKey("SWM_CARGO_SUNK_DESC_", source), "NUM", SumAll(theirCargo),
                 2);
}

// Each bomber description names the other side's key: the texts were
// written that way round.
void DrawAir(const CWindow& window, const SChartSource& source)
{
    // The lines use columns 0, 1, 4 and 5; the damage totals below use 2, 3, 6 and 7, which have
    // no line.
    const TSeriesList ourBombers = BuildSeries(source, 0);
    const TSeriesList ourProvinces = BuildSeries(source, 1);
    const TSeriesList theirBombers = BuildSeries(source, 4);
    const TSeriesList theirProvinces = BuildSeries(source, 5);
    const std::int64_t ourMax = MaxValue(ourBombers, ourProvinces, MAXIMUM_START);
    const std::int64_t theirMax = MaxValue(theirBombers, theirProvinces, MAXIMUM_START);
    SetChart(window, "linechart_our_bombers", ourBombers, ourMax);
    SetChart(window, "linechart_our_province", ourProvinces, ourMax);
    SetValueText(window, "our_graph_ic_max", "SWM_GRAPH_MAX_IC_VAL", "MAX", ourMax, 2);
    SetValueText(window, "our_bombers_total_dam", "SWM_GRAPH_TOTAL_DAMAGE_VAL", "TOT",
                 SumColumnOfSelected(source, 2), 2);
    SetValueText(window, "our_province_total_dam", "SWM_GRAPH_TOTAL_DAMAGE_VAL", "TOT",
                 SumColumnOfSelected(source, 3), 2);
    SetChart(window, "linechart_their_bombers", theirBombers, theirMax);
    SetChart(window, "linechart_their_province", theirProvinces, theirMax);
    SetValueText(window, "their_graph_ic_max", "SWM_GRAPH_MAX_IC_VAL", "MAX", theirMax, 2);
    SetValueText(window, "their_bombers_total_dam", "SWM_GRAPH_TOTAL_DAMAGE_VAL", "TOT",
                 SumColumnOfSelected(source, 6), 2);
    SetValueText(window, "their_province_total_dam", "SWM_GRAPH_TOTAL_DAMAGE_VAL", "TOT",
                 SumColumnOfSelected(source, 7), 2);
    SetValueText(window, "our_province_desc", DurationKey("SWM_OUR_PROV_IC_LOSS_DESC_", source), "IC",
                 SumAll(ourProvinces), 1);
    SetValueText(window, "their_province_desc", DurationKey("SWM_THEIR_PROV_IC_LOSS_DESC_", source), "IC",
                 SumAll(theirProvinces), 1);
    SetValueText(window, "our_bombers_desc", DurationKey("SWM_THEIR_BOMBERS_IC_LOSS_DESC_", source), "IC",
                 SumAll(ourBombers), 1);
    SetValueText(window, "their_bombers_desc", DurationKey("SWM_OUR_BOMBERS_IC_LOSS_DESC_", source), "IC",
                 SumAll(theirBombers), 1);
}

// The six names are used by position: our line, their line, the maximum's text, our total, their
// total, the comparator icon. Their losses sit in the column after ours, so firstColumn 2 reads
// columns 2 and 3.
void DrawLandPair(const CWindow& window, const SChartSource& source, int firstColumn, const char* const names[6],
                  const char* maxKey, double threshold)
{
    const TSeriesList us = BuildSeries(source, firstColumn);
    const TSeriesList them = BuildSeries(source, firstColumn + 1);
    const std::int64_t maximum = MaxValue(us, them, MAXIMUM_START);
    SetChart(window, names[0], us, maximum);
    SetChart(window, names[1], them, maximum);
    SetValueText(window, names[2], maxKey, "MAX", maximum, 2);
    const std::int64_t usSum = SumAll(us);
    const std::int64_t themSum = SumAll(them);
    SetValueText(window, names[3], "SWM_GRAPH_TOTAL_VAL", "TOT", usSum, 2);
    SetValueText(window, names[4], "SWM_GRAPH_TOTAL_VAL", "TOT", themSum, 2);
    // Their sum goes first here; swapping the arguments would exchange frames 1 and 2.
    SetFrame(window, names[5], CompareLandLosses(themSum, usSum, threshold));
}

void DrawLand(const CWindow& window, const SChartSource& source)
{
    static const char* const IC_NAMES[6] = {"linechart_ic_loss_to_us", "linechart_ic_loss_to_them",
                                            "ic_loss_max_val",         "ic_loss_avg_us",
                                            "ic_loss_avg_them",        "comparator_ic"};
    static const char* const MANPOWER_NAMES[6] = {"linechart_man_loss_to_us", "linechart_man_loss_to_them",
                                                  "man_loss_max_val",         "man_loss_avg_us",
                                                  "man_loss_avg_them",        "comparator_man"};
    // The thresholds differ: a gap of 5.0 counts as the same in the first pair but not in the
    // second.
    DrawLandPair(window, source, 0, IC_NAMES, "SWM_GRAPH_MAX_IC_VAL", IC_THRESHOLD);
    DrawLandPair(window, source, 2, MANPOWER_NAMES, "SWM_GRAPH_MAX_MAN_VAL", MANPOWER_THRESHOLD);
}
} // namespace

TSeriesList BuildSeries(const SChartSource& source, int column)
{
    TSeriesList series;
    // An enemy without a record adds no entry, so positions here need not match the selection; the
    // colour therefore travels with the values.
    for (const int enemy : source.m_Selected)
        if (const CStratWarfareContainer* container = FindContainer(source, enemy, source.m_Tab))
            series.push_back({container->GetColumnSeries(column), EnemyColour(enemy)});
    return series;
}

// The start is a floor: samples of 100 and 200 with a start of 328 give 328, as does an empty
// list.
std::int64_t MaxValue(const TSeriesList& series, std::int64_t start)
{
    std::int64_t maximum = start;
    for (const SSeries& one : series)
        for (const std::int64_t value : one.m_Values)
            maximum = std::max(maximum, value);
    return maximum;
}

std::int64_t MaxValue(const TSeriesList& first, const TSeriesList& second, std::int64_t start)
{
    return MaxValue(second, MaxValue(first, start));
}

std::int64_t SumAll(const TSeriesList& series)
{
    std::int64_t sum = 0;
    for (const SSeries& one : series)
        for (const std::int64_t value : one.m_Values)
            sum += value;
    return sum;
}

// The category is fixed to air whatever m_Tab says, so column numbers are those of the air
// container.
std::int64_t SumColumnOfSelected(const SChartSource& source, int column)
{
    std::int64_t sum = 0;
    for (const int enemy : source.m_Selected)
        if (const CStratWarfareContainer* container =
                FindContainer(source, enemy, CStratWarfareRecord::CATEGORY_AIR))
            sum += container->SumColumn(column);
    return sum;
}

std::vector<std::vector<CLineChart::SPoint>> MakeChartPoints(const TSeriesList& series, std::int64_t maximum)
{
    std::vector<std::vector<CLineChart::SPoint>> points;
    if (series.empty())
    {
        const CLineChart::SPoint flat{CFixedPoint(), 0.0f, 1.0f, 0.0f};
        points.push_back({flat, flat, flat});
        return points;
    }
    for (const SSeries& one : series)
    {
        std::vector<CLineChart::SPoint>& line = points.emplace_back();
        for (auto value = one.m_Values.rbegin(); value != one.m_Values.rend(); ++value)
        {
            // The 128-bit product keeps a large value times 32768 from overflowing. The quotient
            // is the share of the maximum in 15 fraction bits: 3.0 of 8.0, raw 98304 of 262144,
            // gives 12288.
            const std::int64_t height =
                maximum == 0 ? 0 : static_cast<std::int64_t>(static_cast<__int128>(*value) * 32768 / maximum);
            const std::int64_t scaled = height * 100;
            // Rounds down to a whole percent, below zero too: 12288 makes 37.5 and becomes 37,
            // while -1.5 becomes -2. As the height was already cut, 29 of 100 ends as 28.
            const std::int64_t percent = scaled / 32768 - (scaled % 32768 < 0 ? 1 : 0);
            // 37 percent is stored as raw 37000. Clamping before the 32-bit cast makes an extreme
            // value stop at the limit and not wrap round.
            line.push_back({CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                percent * 1000, INT32_MIN, INT32_MAX))),
                            one.m_Colour.m_R, one.m_Colour.m_G, one.m_Colour.m_B});
        }
    }
    return points;
}

std::string FormatValue(std::int64_t value, int decimals)
{
    char text[64];
    // to_chars writes no terminating zero, so the string ends at the returned pointer. The buffer
    // is ample for one or two decimals: a 64-bit value over 32768 has at most 15 digits before the
    // point.
    const auto result =
        std::to_chars(text, text + sizeof(text), ToFloat(value), std::chars_format::fixed, decimals);
    return std::string(text, result.ptr);
}

int CompareLandLosses(std::int64_t them, std::int64_t us, double threshold)
{
    // With a threshold of 8.0, them 20.0 and us 5.0 gives 1, the reverse gives 2, and 12.0 against
    // 5.0 gives 3.
    if (std::fabs(ToFloat(them) - ToFloat(us)) <= threshold)
        return SAME_FRAME;
    return them >= us ? 1 : 2;
}

void RedrawCharts(const CWindow& tabWindow, const SChartSource& source)
{
    // The window must be the sub-window of source.m_Tab: elements are found by name, and naval and
    // air share names such as our_graph_ic_max. An unknown tab changes nothing.
    switch (source.m_Tab)
    {
    case CStratWarfareRecord::CATEGORY_NAVAL: DrawNaval(tabWindow, source); break;
    case CStratWarfareRecord::CATEGORY_AIR: DrawAir(tabWindow, source); break;
    case CStratWarfareRecord::CATEGORY_LAND: DrawLand(tabWindow, source); break;
    default: break;
    }
}
} // namespace strat_warfare_charts
