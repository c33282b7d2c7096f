#pragma once
// The files of the sample world that the game state reads when it is set up:
// the colours handed out to regions and continents, and the presets of the
// game-play settings.

#include "worldgen/world_map.h"

#include <string>

inline constexpr const char* COLOUR_LIST_PATH = "interface/colors.txt";
inline constexpr const char* GAME_PLAY_SETTINGS_PATH = "gameplaysettings.txt";
// About two dozen, fewer than the regions of the default and large worlds, so
// that colours repeat there.
inline constexpr int SAMPLE_COLOUR_COUNT = 24;

// color = { r g b } blocks of 0 to 255 values, hues spread around the wheel.
std::string BuildColourList();
// gameplaysettings = { setgameplayoptions = { 2 0 } }: the defaults.
std::string BuildGamePlaySettings();
// The default and large worlds preset the settings; the tiny one does not,
// so that both ways of the set-up run.
bool HasGamePlaySettings(EWorldSize size);
