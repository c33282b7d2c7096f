#pragma once
// Where a mouse's sixteen cursors live and are shown: the SDL layer makes the
// device that turns cursor files into system cursors (sdl_input.h); a mouse
// without one keeps only the index of its cursor.

#include <string>

class CCursorDevice
{
public:
    virtual ~CCursorDevice();

    // Reads the cursor file (.cur or .ani, told apart by content) into the slot;
    // false, leaving the slot as it was, when the file cannot be read or made
    // into a cursor.
    virtual bool LoadCursor(int slot, const std::string& fileName) = 0;
    // Puts the system arrow cursor into the slot.
    virtual void SetArrowCursor(int slot) = 0;
    // Shows the cursor of the slot (nothing when the slot is empty).
    virtual void ShowCursor(int slot) = 0;
    // Advances the frames of an animated cursor that is shown; once per frame.
    virtual void Animate() = 0;
};
