// Scroll ranges in thousandths.

#include "gui/scroll_range.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Converts floats to thousandths, builds ranges with their count of grid points and puts values
// back on that grid. Range arithmetic runs in 64 bits and is saturated on the way out, so extreme
// 32-bit bounds do not wrap.
std::int32_t SaturateTo32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}
} // namespace

std::int32_t ToThousandths(double value)
{
    if (std::isnan(value))
        return 0;
    const double scaled = std::floor((value + 0.0005) * 1000.0);
    // Compared before the cast, because converting a double outside the 32-bit range is undefined.
    if (scaled <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (scaled >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(scaled);
}

SScrollRange MakeScrollRange(std::int32_t min, std::int32_t max, std::int32_t step)
{
    SScrollRange range{min, max, step, 1};
    if (step != 0)
    {
        // Bounds 0 to 1000 with step 300 give 3333 / 1000 + 1 = 4 positions: 0, 300, 600 and 900.
        const std::int64_t span = static_cast<std::int64_t>(max) - min;
        range.m_Positions = SaturateTo32(span * 1000 / step / 1000 + 1);
    }
    return range;
}

std::int32_t SnapToRange(std::int64_t value, const SScrollRange& range)
{
    if (range.m_Step == 1)
    {
        if (value >= range.m_Max)
            return range.m_Max;
        return static_cast<std::int32_t>(std::max<std::int64_t>(value, range.m_Min));
    }
    if (range.m_Positions <= 0 || range.m_Step == 0)
        return range.m_Min;
    const std::int64_t step = range.m_Step;
    const std::int64_t offset = value - range.m_Min;
    std::int64_t k = offset / step;
    const std::int64_t rest = offset - k * step;
    // Nearest grid point, the lower one on a tie (works for either sign).
    if (2 * rest > step && step > 0)
        ++k;
    else if (2 * rest < step && step < 0)
        ++k;
    // With bounds 0 to 1000 and step 300, a value of 1000 gives k = 3 and rest 100, so it lands on
    // 900, not on the maximum.
    k = std::clamp<std::int64_t>(k, 0, range.m_Positions - 1);
    return SaturateTo32(range.m_Min + k * step);
}
