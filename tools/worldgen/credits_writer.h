#pragma once
// The credits the front end rolls: "interface/credits.txt", headings marked
// by a leading "§"; the tiny world's file is shorter than the screen's 35
// slots, the others' longer.

#include "worldgen/sound_writer.h"
#include "worldgen/world_map.h"

#include <string>

inline constexpr const char* CREDITS_PATH = "interface/credits.txt";

std::string BuildCredits(EWorldSize size);
SGeneratedFile BuildCreditsFile(EWorldSize size);
