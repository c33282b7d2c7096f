#pragma once
// The generator's pictures: uncompressed 32-bit TGA files, and A8R8G8B8 DDS
// files of one level, top row first.

#include <cstdint>
#include <functional>
#include <vector>

// The colour of the texel at (x, y) as ARGB.
using FTgaTexel = std::function<std::uint32_t(int x, int y)>;

std::vector<std::uint8_t> BuildTga32(int width, int height, const FTgaTexel& texel);
std::vector<std::uint8_t> BuildDds32(int width, int height, const FTgaTexel& texel);
