#pragma once
// The colour codes of displayed texts: the colour byte 0xA7 and a letter. A
// coloured span ends with white, the texts' own colour.

#include <string>

inline constexpr const char* COLOUR_GREEN = "\xA7G";
inline constexpr const char* COLOUR_RED = "\xA7R";
inline constexpr const char* COLOUR_YELLOW = "\xA7Y";
inline constexpr const char* COLOUR_WHITE = "\xA7W";

// The text in yellow, the colour of names in descriptions.
inline std::string YellowText(const std::string& text)
{
    return COLOUR_YELLOW + text + COLOUR_WHITE;
}
