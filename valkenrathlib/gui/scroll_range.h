#pragma once
// Scroll ranges and values in thousandths, as scroll bars, scroll-bar groups
// and list boxes keep them: a float v is stored as floor((v + 0.0005) x 1000).

#include <cstdint>

struct SScrollRange
{
    std::int32_t m_Min = 0;
    std::int32_t m_Max = 0;
    std::int32_t m_Step = 0;
    // The number of step positions; 1 when the step is 0.
    std::int32_t m_Positions = 1;

    bool operator==(const SScrollRange&) const = default;
};

// floor((v + 0.0005) x 1000), saturated to 32 bits; NaN gives 0.
std::int32_t ToThousandths(double value);
// The range with its positions: ((max - min) x 1000 / step) / 1000 + 1 in
// 64 bits with truncating division, and 1 when the step is 0.
SScrollRange MakeScrollRange(std::int32_t min, std::int32_t max, std::int32_t step);
// The value on the range's grid: with step 1 only clamped into [min, max];
// otherwise the nearest of min + k x step (k below the positions), the lower
// one on a tie; min when there are no positions.
std::int32_t SnapToRange(std::int64_t value, const SScrollRange& range);
