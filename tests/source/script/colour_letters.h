#pragma once

// Yellow and white as the expected description texts spell them.

#include "text/colour_codes.h"

#include <string>

inline const std::string Y = COLOUR_YELLOW;
inline const std::string W = COLOUR_WHITE;
