#pragma once
// The engine's picture, chart, bar, water, particle and map text types of the
// sample world: interface/pictures.gfx with one entry of each kind, their
// pictures, the effect files they name and the ocean's bump picture. The
// cornered panel is a frame (its middle is transparent); the cornered button
// is filled.

#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* PICTURES_GFX_PATH = "interface/pictures.gfx";
inline constexpr const char* CORNERED_PANEL_SPRITE = "GFX_panel_cornered";
inline constexpr const char* CORNERED_BUTTON_SPRITE = "GFX_button_cornered";
inline constexpr const char* RESIZEABLE_BOX_SPRITE = "GFX_resizeable_box";
inline constexpr const char* SCROLLING_BAND_SPRITE = "GFX_scrolling_band";
inline constexpr const char* PIE_CHART_SPRITE = "GFX_pie_chart";
inline constexpr const char* ANIMATED_GEMS_SPRITE = "GFX_animated_gems";
inline constexpr const char* BAR_CHART_SPRITE = "GFX_bar_chart";
inline constexpr const char* PROGRESS_BAR_SPRITE = "GFX_progress_bar";
inline constexpr const char* WATER_PRIMITIVE_TYPE = "water_surface";
inline constexpr const char* PROGRESS_BAR_3D_TYPE = "progress_bar_3d";
inline constexpr const char* FLARE_TYPE = "flare_sparks";
inline constexpr const char* GUN_SMOKE_TYPE = "gun_smoke";
inline constexpr const char* PARTICLE_TYPE = "particle_fountain";
inline constexpr const char* MAP_TEXT_TYPE = "map_text";
inline constexpr const char* ANIMATED_MAP_TEXT_TYPE = "animated_map_text";
inline constexpr const char* BAR_CHART_EFFECT_PATH = "gfx/FX/barchart.fx";
inline constexpr const char* PROGRESS_BAR_EFFECT_PATH = "gfx/FX/progressbar3d.fx";
inline constexpr const char* INTERFACE_PROGRESS_BAR_EFFECT_PATH = "gfx/FX/progressbar.fx";
inline constexpr const char* SCROLLING_EFFECT_PATH = "gfx/FX/scrolling.fx";
inline constexpr const char* OCEAN_BUMP_PATH = "gfx/oceanBump.tga";

// The text of interface/pictures.gfx.
std::string BuildPictureTypes();
// "barchart": the bars of vColorBarheight placed by vScreenPosWidthHeight.
std::string BuildBarChartEffect();
// "tec0": vFirstColor up to CurrentState across u, vSecondColor after it.
std::string BuildProgressBarEffect();
// "tec0" plain, "ScrollTech" the texture of tex0 moved by CurrentState along u.
std::string BuildScrollingEffect();
// The definitions, pictures and effects.
std::vector<SGeneratedFile> BuildPictureTypeFiles();
