#pragma once
// Choosing an index at random with probabilities proportional to weights.

#include <cstdint>
#include <vector>

// The index chosen by random among count weights: r = random modulo the sum of
// the positive weights, and the first index whose running sum of positive
// weights exceeds r. Weights of 0 or below are never chosen. -1 when count is
// 0 or below, weights is null, or no weight is positive. A negative random
// counts from the top of the sum, so every answer is a positive-weight index.
std::int32_t PickWeightedIndex(const std::int32_t* weights, std::int32_t count, std::int32_t random);
std::int32_t PickWeightedIndex(const std::vector<std::int32_t>& weights, std::int32_t random);
