#pragma once
// The chart window types of the sample world: interface/charts.gfx with a
// line chart, an animated sprite and a panel billboard, the line chart
// effect, the pictures they name and the plain white texture. The particle
// emitter type is the one of interface/pictures.gfx (PARTICLE_TYPE).

#include "worldgen/sound_writer.h"

#include <string>
#include <vector>

inline constexpr const char* WINDOW_CHARTS_GFX_PATH = "interface/charts.gfx";
inline constexpr const char* LINE_CHART_TYPE = "GFX_line_chart";
inline constexpr const char* CHART_PULSE_SPRITE = "GFX_chart_pulse";
inline constexpr const char* CHART_PANEL_TYPE = "chart_panel";
inline constexpr const char* LINE_CHART_EFFECT_PATH = "gfx/FX/linechart.fx";
inline constexpr const char* WHITE_TEXTURE_PATH = "gfx/white.tga";
inline constexpr const char* CHART_PULSE_TEXTURE_PATH = "gfx/interface/chart_pulse.tga";
inline constexpr const char* CHART_PANEL_TEXTURE_PATH = "gfx/interface/chart_panel.tga";
inline constexpr int LINE_CHART_WIDTH = 240;
inline constexpr int LINE_CHART_HEIGHT = 120;

// The text of interface/charts.gfx.
std::string BuildWindowChartTypes();
// "linechart": segment i of the shared corners joins points i and i + 1 of
// vColorHeight, spread over the chart by vHalfLineWidthScale.y and widened
// by its half line width.
std::string BuildLineChartEffect();
// The definitions, the effect and the pictures.
std::vector<SGeneratedFile> BuildWindowChartFiles();
