#pragma once
// The fonts of interface/fonts.gfx: the bitmap fonts the game names (the
// loading and frames-per-second fonts, the interface, counter and map fonts),
// each a gfx/fonts/<name>.fnt descriptor and its .tga picture drawn from a
// small built-in pixel font (glyphs 32 to 255 that Windows-1252 prints, no
// anti-aliasing, a power-of-two picture), and one system font.

#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* FONTS_GFX_PATH = "interface/fonts.gfx";
inline constexpr const char* LOADING_FONT = "Loading_Font";
inline constexpr const char* SYSTEM_FONT = "system_font";

// The names of the bitmap fonts written.
std::vector<std::string> GetBitmapFontNames();
// The glyph cell of a font of the scale: width and height in pixels.
int GetFontCellWidth(int scale);
// How far a glyph of the bitmap font of that name moves the pen, in pixels:
// every glyph alike; 0 for a name no bitmap font has.
int GetFontAdvance(const std::string& font);
std::vector<SGeneratedFile> BuildFontFiles();
