// Rounding sizes up to powers of two.

#include "maths/power_of_two.h"

std::uint32_t NextPowerOfTwo(std::uint32_t n)
{
    std::uint32_t value = 1;
    // Unsigned doubling wraps to 0 past 2^31, which ends the loop.
    while (value < n && value != 0)
        value <<= 1;
    return value;
}
