#pragma once
// The pictures the game graphics object reads of the sample world: a flag for
// every country (gfx/flags/<TAG>.tga, 93 x 64 bands in the country's colours,
// 24 and 32 bits, the first as run-length data), two square loading pictures,
// and the masked shield type of interface/shields.gfx with its mask, its
// outer picture and its effect.

#include "worldgen/sound_writer.h"

#include <cstdint>
#include <string>
#include <vector>

struct SWorldCountry;

inline constexpr const char* FLAG_FOLDER_PATH = "gfx/flags";
inline constexpr int FLAG_PICTURE_WIDTH = 93;
inline constexpr int FLAG_PICTURE_HEIGHT = 64;
inline constexpr const char* LOADING_SCREEN_FOLDER_PATH = "gfx/loadingscreens";
inline constexpr int LOADING_PICTURE_SIZE = 256;
inline constexpr const char* SHIELDS_GFX_PATH = "interface/shields.gfx";
inline constexpr const char* MASKED_SHIELD_SPRITE = "GFX_masked_shield";
inline constexpr const char* MASKED_SHIELD_EFFECT_PATH = "gfx/FX/maskedshield.fx";
inline constexpr const char* FLAG_RETREAT_PATH = "gfx/interface/flag_retreat.tga";
inline constexpr int SHIELD_MASK_WIDTH = 32;
inline constexpr int SHIELD_MASK_HEIGHT = 40;
inline constexpr int SHIELD_OUTER_WIDTH = 40;
inline constexpr int SHIELD_OUTER_HEIGHT = 48;
// A flag small enough for a line of text: a plain oblong in a dark rim.
inline constexpr const char* SMALL_SHIELD_SPRITE = "GFX_small_shield";
inline constexpr int SMALL_SHIELD_MASK_WIDTH = 16;
inline constexpr int SMALL_SHIELD_MASK_HEIGHT = 12;
inline constexpr int SMALL_SHIELD_OUTER_WIDTH = SMALL_SHIELD_MASK_WIDTH + 2;
inline constexpr int SMALL_SHIELD_OUTER_HEIGHT = SMALL_SHIELD_MASK_HEIGHT + 2;

// The flag of a country: the index chooses two or three bands, across or
// down, 24 or 32 bits; index 0 writes its picture as run-length data.
std::vector<std::uint8_t> BuildFlagPicture(const SWorldCountry& country, std::size_t index);
std::vector<SGeneratedFile> BuildFlagFiles(const std::vector<SWorldCountry>& countries);
// Two square loading pictures of 256 texels, named in the order they show.
std::vector<SGeneratedFile> BuildLoadingScreenFiles();
// The masked shield effect: "tex0" (the flag atlas) through "FlagCoords"
// (columns, rows, u, v) in the alpha of "tex1" (the mask), one technique per
// button state.
std::string BuildMaskedShieldEffect();
// interface/shields.gfx, the shields' pictures and their effect.
std::vector<SGeneratedFile> BuildShieldFiles();
