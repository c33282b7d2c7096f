#pragma once
// The shell's map look: a picture of the whole province map, one pixel per
// pixel of the province-id image, each land province in the colour of the
// country that controls it, sea white; written as a 24-bit BMP file.

#include "application/screenshot.h"

#include <cstdint>
#include <string>
#include <vector>

class CBitmap;
class CGameState;
class CMap;

class CMapLook
{
public:
    static constexpr const char* NAME_PREFIX = "Screenshots/Kvnr_MAP_";
    // Who a map look of a multiplayer game is named after.
    static constexpr const char* MULTIPLAYER_NAME = "mp";
    // The share of its brightness an overlord's colour keeps on a vassal.
    static constexpr float VASSAL_BRIGHTNESS = 0.75f;
    static constexpr std::uint32_t WHITE = 0xFFFFFFFF;
    static constexpr std::uint32_t BLACK = 0xFF000000;

    // The colour (A, R, G, B from the top byte down) of every value a pixel
    // of the province-id image can hold. White: no template, an id of 0 or
    // less, sea, or no game province. Land, by the controller's map colour,
    // black for no controller; in the players' view black unless the
    // province has an owner and its controller is played by a human, or is a
    // vassal whose overlord is, in the overlord's colour darkened.
    static std::vector<std::uint32_t> BuildProvinceColours(const CMap& map, const CGameState& state,
                                                           bool playersView);
    // The picture of the map in the colours: 24 bits a pixel, packed rows,
    // the top row first in memory, north up: the picture's top row is the
    // map's last row. False for a map of no size.
    static bool Paint(const CMap& map, const std::vector<std::uint32_t>& colours, CBitmap& picture);
    // The picture written under the name (a path of the virtual file system)
    // whole or not at all.
    static SPictureResult Write(CBitmap& picture, const std::string& name);
};
