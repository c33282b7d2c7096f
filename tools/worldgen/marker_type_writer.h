#pragma once
// The markers of the sample world's map: interface/markers.gfx with a
// billboard type of four frames and a label font, a unit-arrow type, a
// battle-plan arrow type and a map-info type; their pictures; the effect
// files the billboards, unit arrows, battle arrows, map icons and area
// circles draw with; and the area circles' sector picture.

#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* MARKERS_GFX_PATH = "interface/markers.gfx";
inline constexpr const char* MARKER_BILLBOARD_TYPE = "battle_billboard";
inline constexpr const char* MARKER_ARROW_TYPE = "unit_arrow";
inline constexpr const char* MARKER_BATTLE_ARROW_TYPE = "battle_plan_arrow";
inline constexpr const char* MARKER_MAP_INFO_TYPE = "battle_plan_icon";
inline constexpr const char* MARKER_LABEL_FONT = "allies_country";
inline constexpr const char* BILLBOARD_EFFECT_PATH = "gfx/FX/billboard.fx";
inline constexpr const char* BATTLE_ARROW_EFFECT_PATH = "gfx/FX/battlearrow.fx";
inline constexpr const char* MAP_INFO_EFFECT_PATH = "gfx/FX/mapinfo.fx";
inline constexpr const char* UNIT_ARROW_EFFECT_PATH = "gfx/FX/arrow.fx";
inline constexpr const char* CIRCLE_EFFECT_PATH = "gfx/FX/circle.fx";
inline constexpr const char* SECTOR_PICTURE_PATH = "map/Sector.dds";

// The text of interface/markers.gfx.
std::string BuildMarkerTypes();
// "standard": the frame of tex0 at vXOffset on a camera-facing square.
std::string BuildBillboardEffect();
// "BattleArrow": body (tex0) and head (tex1) in the layer colour.
std::string BuildBattleArrowEffect();
// "MapInfo" the icons, "MapInfoText" their texts.
std::string BuildMapInfoEffect();
// "Arrow": a unit arrow's texture.
std::string BuildUnitArrowEffect();
// The sector picture mirrored around a point, scaled by vStrength.
std::string BuildCircleEffect();
// The definitions, pictures and effects.
std::vector<SGeneratedFile> BuildMarkerFiles();
