#pragma once
// What the map camera reads of the frame's devices: the arrow keys, the
// pointer, the buttons that drag the map and the wheel's notches. The game
// screen and the front end share it.

#include "application/map_camera.h"

class CGui;
class CKeyboard;
class CMouse;

// Devices that are null leave their part at the defaults; without
// wheelAllowed the wheel reads 0. The wheel is the mouse's wheel delta as it
// stands, which the mouse already counts in notches (a message of 120 gives
// 1), so that one notch is one zoom step of the camera.
SMapCameraInput ReadMapCameraInput(const CKeyboard* keyboard, const CMouse* mouse, const CGui* gui,
                                   bool wheelAllowed);
