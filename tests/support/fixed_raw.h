#pragma once

#include "maths/fixed_point.h"

// A fixed-point value from its raw thousandths, the way the tests write
// exact expectations.
inline CFixedPoint Fixed(int raw)
{
    return CFixedPoint::FromRaw(raw);
}
