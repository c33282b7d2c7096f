/*
 * Samples one frame's keys, pointer and wheel into a plain struct that starts at its defaults and
 * is filled only from the devices present.
 */
#include "application/map_camera_input.h"

#include "gui/gui.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/window_message.h"

SMapCameraInput ReadMapCameraInput(const CKeyboard* keyboard, const CMouse* mouse, const CGui* gui,
                                   bool wheelAllowed)
{
    SMapCameraInput input;
    if (keyboard != nullptr)
    {
        input.m_Left = keyboard->IsDown(VK_LEFT);
        input.m_Up = keyboard->IsDown(VK_UP);
        input.m_Right = keyboard->IsDown(VK_RIGHT);
        input.m_Down = keyboard->IsDown(VK_DOWN);
    }
    // Worked out even without a keyboard. The arrow keys are recorded regardless, so whoever reads
    // the struct has to weigh them against this flag.
    input.m_GuiOwnsKeyboard = gui != nullptr && gui->HasVisibleFocus();
    if (mouse != nullptr)
    {
        input.m_CursorInside = mouse->IsInsideWindow();
        input.m_CursorX = mouse->GetPosition().m_X;
        input.m_CursorY = mouse->GetPosition().m_Y;
        input.m_DragHeld = mouse->IsRightDown() || mouse->IsMiddleDown();
        input.m_Wheel = wheelAllowed ? mouse->GetWheelDelta() : 0;
    }
    return input;
}
