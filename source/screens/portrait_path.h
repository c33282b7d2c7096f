#pragma once
// The portrait file of a minister's picture name. The names come from the
// game's data and from saved games, which a joining player receives from
// the host, so only a name that is one plain path component names a file.

#include <string>

// "gfx/pictures/portraits/" + name + ".tga"; empty for an empty name, one
// with a separator, "..", a leading "." or a control byte.
std::string GetMinisterPortraitPath(const std::string& picture);
