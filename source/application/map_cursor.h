#pragma once
// The mouse cursor of the map screen: what a right click would do with the
// selection at the place under the mouse.

#include "map/selectable.h"

class CCountry;
class CDeployment;
class CProvince;

// The cursors by number, as the application loads them.
enum EMapCursor : int
{
    MAP_CURSOR_NONE = 0,
    MAP_CURSOR_BOX = 3,
    MAP_CURSOR_POINTER = 4,
    MAP_CURSOR_CANNOT_GO = 5,
    MAP_CURSOR_GO = 6,
    MAP_CURSOR_ATTACK = 7,
    MAP_CURSOR_BOARD = 8,
    MAP_CURSOR_TARGET = 10,
    MAP_CURSOR_NO_TARGET = 11,
    MAP_CURSOR_COMPUTER = 12,
    // The cursor stays as it was.
    MAP_CURSOR_UNCHANGED = -1,
};

// What the frame knows when it chooses.
struct SMapCursorQuery
{
    bool m_BoxDragging = false;
    // A left press on the map is held.
    bool m_DragArmed = false;
    const CSelection* m_Selection = nullptr;
    // The object being deployed (map mode 14); null outside that mode.
    const CDeployment* m_Target = nullptr;
    const CProvince* m_HoveredProvince = nullptr;
    const CSelectable* m_HoveredObject = nullptr;
    bool m_OverInterface = false;
    const CCountry* m_Player = nullptr;
};

struct SMapCursorChoice
{
    int m_Cursor = MAP_CURSOR_UNCHANGED;
    // The province to highlight (a selected province); 0 for none.
    int m_HighlightedProvince = 0;
};

SMapCursorChoice ChooseMapCursor(const SMapCursorQuery& query);
