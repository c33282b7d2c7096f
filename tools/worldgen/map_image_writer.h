#pragma once
// The images of a sample world's map as Windows bitmap files: the 24-bit
// province image and the 8-bit terrain, rivers and climate images, all of one
// size, bottom row first.

#include "worldgen/world_map.h"

#include <array>
#include <cstdint>
#include <vector>

// A 24-bit bitmap (54 bytes of headers, no palette) whose pixel (x, y) has
// the colour 0xRRGGBB colours[indices[y * width + x]].
std::vector<std::uint8_t> BuildBitmap24(int width, int height, const std::vector<std::uint16_t>& indices,
                                        const std::vector<std::uint32_t>& colours);
// An 8-bit bitmap with a palette of 256 colours 0xRRGGBB; the pixel values
// are the palette indices, rows top first in memory.
std::vector<std::uint8_t> BuildBitmap8(int width, int height, const std::vector<std::uint8_t>& pixels,
                                       const std::array<std::uint32_t, 256>& palette);

// Each province pixel in the colour of its province in the definitions file.
std::vector<std::uint8_t> BuildProvinceBitmap(const SWorldMap& map);
// The terrain image indices, with a palette that shows each terrain's colour.
std::vector<std::uint8_t> BuildTerrainBitmap(const SWorldMap& map);
// 0 on rivers, 255 elsewhere.
std::vector<std::uint8_t> BuildRiverBitmap(const SWorldMap& map);
// Climate values, with a palette from blue (cold) to red (warm).
std::vector<std::uint8_t> BuildClimateBitmap(const SWorldMap& map);
