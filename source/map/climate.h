#pragma once
// The climate of provinces: a value per province from the climate bitmap,
// and the base temperature it gives with the province's terrain type. The
// weather starts from the base.

#include "maths/fixed_point.h"
#include "persistence/point.h"

#include <cstdint>
#include <vector>

class CBitmap;

// The value that leaves a terrain's temperature as it is; also the value of a
// position outside the climate image.
inline constexpr int NEUTRAL_CLIMATE_VALUE = 100;

// The first byte of the climate image's pixel at the position; 100 outside
// the image.
int GetClimateValueAt(const CBitmap& climateImage, int x, int y);
// The value under each province's unit position, in the given order.
std::vector<std::int32_t> SampleClimateValues(const CBitmap& climateImage,
                                              const std::vector<CPoint<int>>& unitPositions);

// temperature + (value x 1000 - 100,000) x 150 / 1000, with a 64-bit product
// and a quotient truncated toward zero: each unit above 100 adds 0.150. A
// value from a damaged cache cannot overflow it: the result saturates at the
// limits of CFixedPoint.
CFixedPoint ComputeClimateBase(CFixedPoint temperature, std::int32_t climateValue);
