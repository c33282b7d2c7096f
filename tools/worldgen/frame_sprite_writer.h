#pragma once
// The sprite types of interface/core.gfx that the engine's screen layer looks
// up by name: the tooltip icons, a counter and a small counter per unit type,
// a tile sprite, a four-state button and a DXT3 icon with a transparency
// check, with their pictures under gfx/interface/ (sizes that are powers of
// two and sizes that are not, with alpha and without).

#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* FRAME_BUTTON_SPRITE = "GFX_frame_button";
inline constexpr const char* FRAME_TILE_SPRITE = "GFX_frame_tile";
inline constexpr const char* FRAME_DXT3_SPRITE = "GFX_frame_masked_icon";
inline constexpr int FRAME_BUTTON_FRAME_WIDTH = 48;
inline constexpr int FRAME_BUTTON_HEIGHT = 24;
inline constexpr int FRAME_TILE_WIDTH = 160;
inline constexpr int FRAME_TILE_HEIGHT = 64;
// The small marks that texts draw with "{" and two digits: 00 to 10.
inline constexpr int STRENGTH_MARK_FRAMES = 11;

// The entries, to stand inside the spriteTypes block.
std::string BuildFrameSpriteTypes(const std::vector<std::string>& unitTypes);
std::vector<SGeneratedFile> BuildFrameSpritePictures(const std::vector<std::string>& unitTypes);
