#pragma once
// The graphics files of the sample world: the button effect, the picture of
// the loading screen, and the settings file's graphics block.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* BUTTON_EFFECT_PATH = "gfx/FX/buttonstate.fx";
inline constexpr const char* LOADING_BACKGROUND_PATH = "gfx/load_textbg.dds";
inline constexpr const char* GRAPHICS_SETTINGS_PATH = "settings.txt";
inline constexpr int LOADING_BACKGROUND_WIDTH = 256;
inline constexpr int LOADING_BACKGROUND_HEIGHT = 128;

// The effect with the techniques "up", "down", "over" and "disable": the
// texture of tex0 times the vertex colour and "Color", its coordinates moved
// by "vXOffset" along u, darker pressed, lighter under the pointer, grey
// when disabled.
std::string BuildButtonStateEffect();
// A DDS picture of A8R8G8B8 texels: bands of blue and gold with a frame.
std::vector<std::uint8_t> BuildLoadingBackground();
// graphics = { ... }: a 1024 x 768 window, no multisampling; then the yearly
// autosave, the game's default, written out.
std::string BuildGraphicsSettings();
