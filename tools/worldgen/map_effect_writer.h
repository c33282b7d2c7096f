#pragma once
// The GLSL sources of the four map effects (terrain, water, terra incognita,
// borders) with every technique, parameter and sampler the map passes name.

#include <string>

// The source of one map effect file ("/FX/terrain_2_0.fx"); empty for a file
// that is no map effect.
std::string BuildMapEffectSource(const std::string& file);
