#pragma once
// Rounding sizes up to powers of two (texture sizes in the graphics settings).

#include <cstdint>

// The smallest power of two that is at least n, starting from 1: 1 for 0 and
// 1; 0 when n is above 2,147,483,648 (the doubling runs out of bits).
std::uint32_t NextPowerOfTwo(std::uint32_t n);
