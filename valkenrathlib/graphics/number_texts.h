#pragma once
// Numbers as the short texts the interface shows: a ratio as a coloured
// percentage (the fonts' colour codes), a large integer with a thousands
// suffix (k, M, G), and a value in thousandths that takes the suffix form
// once it grows large.

#include <cstdint>
#include <string>

// 1000 is 100 %: yellow at 100 %, green above, red below.
std::string FormatColoredPercent(std::int32_t ratio);
std::string FormatLargeInteger(std::int32_t value);
std::string FormatThousandths(std::int32_t value);
