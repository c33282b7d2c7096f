#pragma once

// Where the staged setup's controls on the country screens are placed from:
// their positions are given for a 1024 x 768 screen, and keep their place
// against the centre of a larger one.

class CGraphics;
struct SGuiPoint;

// The corner of the 1024 x 768 area centred on the screen.
SGuiPoint GetStagedLayoutBase(int screenWidth, int screenHeight);
// The same for the back buffer's size; (0, 0) without graphics.
SGuiPoint GetStagedLayoutBase(const CGraphics* graphics);
