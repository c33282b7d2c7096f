#pragma once
// A 128-bit intermediate brought back into 64 bits, saturating at the ends.

#include <algorithm>
#include <cstdint>
#include <limits>

using Int128 = __int128;

inline std::int64_t ClampToInt64(Int128 value)
{
    return static_cast<std::int64_t>(std::clamp<Int128>(value, std::numeric_limits<std::int64_t>::min(),
                                                        std::numeric_limits<std::int64_t>::max()));
}
