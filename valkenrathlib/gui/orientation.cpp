// Orientation names and the placement of elements in their area.

#include "gui/orientation.h"

#include <array>
#include <cstdint>

// Turns orientation names into codes and codes into points. Type readers call the first function
// while loading, and the second adds the area's full or half extent to a requested position,
// depending on the code. Neither keeps any state.
int OrientationFromName(std::string_view name)
{
    // The index is the returned code, so the order must match EOrientation.
    static constexpr std::array<std::string_view, 7> NAMES = {
        "UPPER_LEFT", "UPPER_RIGHT", "LOWER_LEFT", "LOWER_RIGHT", "CENTER", "CENTER_UP", "CENTER_DOWN",
    };
    for (int code = 0; code < static_cast<int>(NAMES.size()); ++code)
        if (NAMES[code] == name)
            return code;
    return ORIENTATION_UPPER_LEFT;
}

CPoint<int> GetOrientedPosition(int x, int y, int orientation, bool centred, int areaWidth, int areaHeight,
                                int boxWidth)
{
    // 64-bit sums: positions and areas come from data files.
    const auto clip = [](long long value) {
        // Saturates instead of wrapping: 2147483647 plus an area of 800 stays 2147483647.
        return static_cast<int>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
    };
    const long long halfWidth = areaWidth / 2;
    const long long halfHeight = areaHeight / 2;
    switch (orientation)
    {
    // The position is an offset from the corner, so x = -20 in an area 800 wide gives 780.
    case ORIENTATION_UPPER_RIGHT: return {clip(1LL * x + areaWidth), y};
    case ORIENTATION_LOWER_LEFT: return {x, clip(1LL * y + areaHeight)};
    case ORIENTATION_LOWER_RIGHT: return {clip(1LL * x + areaWidth), clip(1LL * y + areaHeight)};
    case ORIENTATION_CENTER:
        // With x = 10, area width 801 and box width 101, centred text starts at 10 + 400 - 50 =
        // 360, other elements at 410.
        return {clip(x + halfWidth - (centred ? boxWidth / 2 : 0)), clip(y + halfHeight)};
    case ORIENTATION_CENTER_UP: return {clip(x + halfWidth), y};
    case ORIENTATION_CENTER_DOWN: return {clip(x + halfWidth), clip(1LL * y + areaHeight)};
    default: return {x, y};
    }
}
