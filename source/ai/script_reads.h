#pragma once
// The arithmetic of a few script reads, apart from the bindings so that it
// can be checked on its own numbers. Raw values are thousandths.

#include <cstdint>

// dy * dy / 1000 + dx * dx / 1000 from the point to the corner, each product
// in 64 bits and each quotient truncated; saturated at the largest value.
std::int64_t GetScriptSquaredDistanceRaw(std::int32_t x, std::int32_t y, std::int32_t cornerX, std::int32_t cornerY);

// Assigned over needed transports (1.000 when none are needed), times the
// delivery factor for lend-lease; not capped above 1.000, saturated at the
// ends of the range.
std::int32_t GetScriptConvoyEfficiencyRaw(std::int64_t assigned, std::int64_t needed, bool lendLease,
                                          std::int32_t deliveryFactorRaw);
