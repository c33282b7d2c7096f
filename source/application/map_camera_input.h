#pragma once
// What the map camera reads of the frame's devices: the arrow keys, the
// pointer, the buttons that drag the map and the wheel's notches. The game
// screen and the front end share it.

#include "application/map_camera.h"

class CGui;
class CKeyboard;
class CMouse;

// One wheel notch in the mouse's wheel units.
inline constexpr int MAP_WHEEL_NOTCH = 120;

// Devices that are null leave their part at the defaults; without
// wheelAllowed the wheel reads 0.
SMapCameraInput ReadMapCameraInput(const CKeyboard* keyboard, const CMouse* mouse, const CGui* gui,
                                   bool wheelAllowed);
