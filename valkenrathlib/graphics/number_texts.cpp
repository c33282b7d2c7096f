// The number texts of the interface.

#include "graphics/number_texts.h"

#include "maths/fixed_point.h"

#include <cstdlib>

namespace
{
constexpr const char* LARGE_SUFFIXES[] = {"", "k", "M", "G"};
}

std::string FormatColoredPercent(std::int32_t ratio)
{
    const char* code = ratio == 1000 ? "\xA7Y" : (ratio > 1000 ? "\xA7G" : "\xA7R");
    // The product is formed in 64 bits because a ratio from 21475 up times 100000 no longer fits
    // 32. A ratio of 1500 gives 150000 thousandths, which is 150 percent.
    const std::int64_t percent = ratio == 1000 ? 100000 : static_cast<std::int64_t>(ratio) * 100000 / 1000;
    return code + ThousandthsToString(static_cast<std::int32_t>(percent), 2) + "%\xA7!";
}

std::string FormatLargeInteger(std::int32_t value)
{
    // Widened before the sign is dropped, since the most negative 32-bit value has no positive
    // 32-bit counterpart.
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(value));
    std::int64_t divisor = 1;
    int divisions = 0;
    // The cap of three keeps the suffix index inside the table. 1234567 divides twice and,
    // truncated, gives "1M".
    while (divisions < 3 && magnitude / divisor >= 1000)
    {
        divisor *= 1000;
        ++divisions;
    }
    const std::string sign = value < 0 ? "-" : "";
    return sign + std::to_string(magnitude / divisor) + LARGE_SUFFIXES[divisions];
}

std::string FormatThousandths(std::int32_t value)
{
    const std::int32_t whole = value / 1000;
    if (std::abs(whole) < 1000)
        return ThousandthsToString(value, 0);
    return FormatLargeInteger(whole);
}
