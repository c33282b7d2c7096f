#pragma once
// The mouse cursors of the sample world: gfx/cursors/ with a small static
// cursor (.cur, one 16 x 16 image of 32-bit pixels) or a two-frame animated
// cursor (.ani) under each of the thirteen names the start-up loads.

#include "worldgen/sound_writer.h"

#include <cstdint>
#include <vector>

// A .cur file of one 16 x 16 arrow in the colour (0xRRGGBB), hot spot at (0, 0).
std::vector<std::uint8_t> BuildStaticCursor(std::uint32_t colour);
// A .ani file of two such arrows in the colours, each shown for 15 jiffies.
std::vector<std::uint8_t> BuildAnimatedCursor(std::uint32_t first, std::uint32_t second);
// The thirteen cursor files under gfx/cursors/.
std::vector<SGeneratedFile> BuildCursorFiles();
