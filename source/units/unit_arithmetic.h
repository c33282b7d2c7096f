#pragma once
// The unit rules' fixed-point arithmetic: products and quotients are formed
// in 64 bits and narrowed back with saturation.

#include "maths/fixed_point.h"

#include <algorithm>
#include <cstdint>

