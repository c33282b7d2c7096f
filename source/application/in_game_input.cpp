// The in-game frame's input step: the two activity events, the keys that
// work everywhere on the game screen (F11, F12, Alt+Enter), the GUI's
// dispatch, and the selections asked for since the last frame.

#include "application/in_game_idler.h"

#include "application/map_camera.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "gui/gui.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/window_message.h"

namespace
{
constexpr int VK_F11_KEY = 122;
constexpr int VK_F12_KEY = 123;

bool IsKeyDown(const SInputEvent& event, int key)
{
    return event.m_Keyboard != 0 && event.m_Message != MESSAGE_CHAR && event.m_Key == key;
}
} // namespace

void CInGameIdler::UpdateInput()
{
    CMouse* mouse = GetMouse();
    CKeyboard* keyboard = GetKeyboard();
    if (mouse != nullptr && mouse->HasChanged())
    {
        SInputEvent activity;
        activity.m_Mouse = mouse;
        activity.m_Action = MOUSE_ACTIVITY_ACTION;
        activity.m_Button = INPUT_BUTTON_LEFT;
        m_InputEvents.push_back(activity);
        mouse->ClearChanged();
    }
    if (keyboard != nullptr && keyboard->AnyKeyPressed())
    {
        SInputEvent activity;
        activity.m_Keyboard = 1;
        m_InputEvents.push_back(activity);
    }
    const SMousePoint position = GetMousePosition();
    for (SInputEvent& event : m_InputEvents)
    {
        if (IsKeyDown(event, VK_F11_KEY))
        {
            event.m_Handled = true;
            RequestScreenshot();
        }
        else if (IsKeyDown(event, VK_F12_KEY))
        {
            event.m_Handled = true;
            RequestMapLook();
        }
        else if (IsKeyDown(event, VK_RETURN) && keyboard != nullptr && keyboard->IsDown(VK_MENU))
            SwitchFullScreen();
        else if (event.m_Keyboard == 0)
            ScrollMultiUnitList(event, position);
    }
    OfferChatKeys();
    const CMapCamera* camera = GetCamera();
    if (m_Gui != nullptr && m_DeviceReady && m_RecoveryCountdown == 0 && (camera == nullptr || !camera->IsKeyScrolling()))
        m_Gui->DispatchInput(mouse, keyboard, m_InputEvents);
    ApplyDeferredSelection();
}

// A failed change is logged by the graphics object; the flag stays turned.
void CInGameIdler::SwitchFullScreen()
{
    if (m_Graphics == nullptr)
        return;
    CGraphicsSettings& settings = m_Graphics->GetSettings();
    settings.SetFullScreen(!settings.IsFullScreen());
    m_Graphics->Reset(m_Graphics->GetScreenWidth(), m_Graphics->GetScreenHeight(), settings.GetRefreshRate(),
                      settings.IsFullScreen());
}
