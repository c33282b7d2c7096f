#pragma once
// The map objects of the sample world that mark the selection: the three
// projection types the units lay over provinces (interface/projections.gfx),
// their pictures and the effect "projectioneffect" (gfx/FX/project.fx); and
// the chain-of-command lines' effect "Hierarchy" and line picture; and the
// weather billboard types with their strips of frames.

#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* PROJECTIONS_GFX_PATH = "interface/projections.gfx";
inline constexpr const char* PROJECTION_EFFECT_PATH = "gfx/FX/project.fx";
inline constexpr const char* SELECTION_PROJECTION = "selection_projection";
inline constexpr const char* LEGAL_SELECTION_PROJECTION = "legal_selection_projection";
inline constexpr const char* ILLEGAL_SELECTION_PROJECTION = "illegal_selection_projection";
inline constexpr const char* HIERARCHY_EFFECT_PATH = "gfx/FX/hierarchy.fx";
inline constexpr const char* HIERARCHY_LINE_PATH = "gfx/mapitems/hierarchy_line.tga";
inline constexpr const char* WEATHER_GFX_PATH = "interface/weather.gfx";

// The text of interface/projections.gfx.
std::string BuildProjectionTypes();
// The texture cast from above through TextureMatrix, faded by Alpha.
std::string BuildProjectionEffect();
// The text of interface/weather.gfx: weather cards of one, two and three
// layers' pictures.
std::string BuildWeatherTypes();
// The ribbons placed around CameraPosition, the line picture running along
// them with Time, tinted by each link's colour.
std::string BuildHierarchyEffect();
// The definitions, pictures and effects.
std::vector<SGeneratedFile> BuildMapObjectFiles();
