#pragma once
// The sample world's marks on the land: interface/mapflags.gfx with two flag
// cloth types (one of the default size, one sized) and two masked 3-D flag
// types (a single frame, and four frames side by side), their mask and frame
// pictures, the effects of the fronts and the masked flags, and the fronts'
// arrow picture.

#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* MAP_FLAGS_GFX_PATH = "interface/mapflags.gfx";
inline constexpr const char* FLAG_CLOTH_TYPE = "flag_cloth";
inline constexpr const char* WIDE_FLAG_CLOTH_TYPE = "flag_cloth_wide";
inline constexpr const char* MASKED_FLAG_TYPE = "masked_flag";
inline constexpr const char* FRAMED_MASKED_FLAG_TYPE = "masked_flag_framed";
inline constexpr int FRAMED_MASKED_FLAG_FRAMES = 4;
inline constexpr const char* FRONT_EFFECT_PATH = "gfx/FX/front.fx";
inline constexpr const char* MASKED_FLAG_EFFECT_PATH = "gfx/FX/masked3dflag.fx";
inline constexpr const char* FRONT_ARROW_PATH = "gfx/mapitems/front_arrow.tga";

std::string BuildMapFlagTypes();
// "Front": the arrow picture repeated along the band, over the map plane.
std::string BuildFrontEffect();
// "Masked3dFlag": the country's cell of the atlas in the mask, under the frame,
// on a quad that faces the camera around CameraPosition.
std::string BuildMasked3dFlagEffect();
std::vector<SGeneratedFile> BuildMapMarkFiles();
