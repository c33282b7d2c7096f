#pragma once
// The unit rules' fixed-point arithmetic: products and quotients are formed
// in 64 bits and narrowed back with saturation.

#include "maths/fixed_point.h"

#include <algorithm>
#include <cstdint>

// The raw value of 64 bits as a fixed-point value, held to the 32-bit range.
inline CFixedPoint SaturatedRaw(std::int64_t raw)
{
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(std::clamp<std::int64_t>(raw, INT32_MIN, INT32_MAX)));
}
