#pragma once
// Orientation codes of interface elements: the corner or edge of the
// surrounding area that an element's position is measured from, and the
// placement rule that turns a position into a point of that area.

#include "persistence/point.h"

#include <string_view>

enum EOrientation : int
{
    ORIENTATION_UPPER_LEFT = 0,
    ORIENTATION_UPPER_RIGHT = 1,
    ORIENTATION_LOWER_LEFT = 2,
    ORIENTATION_LOWER_RIGHT = 3,
    ORIENTATION_CENTER = 4,
    ORIENTATION_CENTER_UP = 5,
    ORIENTATION_CENTER_DOWN = 6,
};

// The code of an orientation name, compared exactly (case included); any other
// text, the empty one included, gives UPPER_LEFT.
int OrientationFromName(std::string_view name);

// The point at which an element with the requested position and orientation
// code stands in an area of the given size. Only CENTER looks at the text: a
// centred text box is centred on the area's centre by half its box width.
// Halves truncate toward zero.
CPoint<int> GetOrientedPosition(int x, int y, int orientation, bool centred, int areaWidth, int areaHeight,
                                int boxWidth);
