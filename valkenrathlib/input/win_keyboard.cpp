// The window-message keyboard.

#include "input/win_keyboard.h"

#include "input/window_message.h"

// Keeps two records of the keyboard: what key messages reported for the current frame, written by
// OnKeyMessage, and the key state that TrackKeyState follows through downs and ups. Update joins
// them once a frame. A key up never clears a held key in OnKeyMessage; Update does so once the
// tracked state shows the key up, so both methods need the same messages.
bool CWinKeyboard::OnKeyMessage(unsigned message, std::uint32_t key, std::int32_t keyData)
{
    if ((message == MESSAGE_KEY_DOWN || message == MESSAGE_SYSTEM_KEY_DOWN) && key < KEY_COUNT)
    {
        m_Held[key] = true;
        m_Pressed[key] = true;
        m_AnyKeyPressed = true;
        if (message == MESSAGE_SYSTEM_KEY_DOWN && (static_cast<std::uint32_t>(keyData) & KEY_DATA_ALT_DOWN))
        {
            m_Held[VK_MENU] = true;
            m_Pressed[VK_MENU] = true;
        }
    }
    return true;
}

bool CWinKeyboard::Update()
{
    // A tap that goes down and up between two Updates stays held through the first, because its
    // m_StatePressed mark is still set, and is dropped by the second.
    for (int key = 0; key < KEY_COUNT; ++key)
    {
        // Asking for the asynchronous state consumes its "pressed since" mark.
        if (!m_StateDown[key] && !m_StatePressed[key])
            m_Held[key] = false;
        m_StatePressed[key] = false;
        m_Pressed[key] = false;
    }
    m_AnyKeyPressed = false;
    return true;
}

bool CWinKeyboard::WasPressed(int key) const { return IsKey(key) && m_Pressed[key]; }
bool CWinKeyboard::WasPressed(int key, int) const { return WasPressed(key); }
bool CWinKeyboard::AnyKeyPressed() const { return m_AnyKeyPressed; }
bool CWinKeyboard::IsDown(int key) const { return IsKey(key) && m_Held[key]; }
bool CWinKeyboard::IsShiftDown() const { return m_Held[VK_SHIFT]; }
bool CWinKeyboard::IsControlDown() const { return m_Held[VK_CONTROL]; }
bool CWinKeyboard::IsAltDown() const { return m_Held[VK_LMENU] || m_Held[VK_RMENU]; }

void CWinKeyboard::SetKeyState(int key, bool down)
{
    // A repeated down finds the key already down and leaves no new mark.
    if (down && !m_StateDown[key])
        m_StatePressed[key] = true;
    m_StateDown[key] = down;
}

void CWinKeyboard::TrackKeyState(unsigned message, std::uint32_t key, std::int32_t keyData)
{
    bool down;
    if (message == MESSAGE_KEY_DOWN || message == MESSAGE_SYSTEM_KEY_DOWN)
        down = true;
    else if (message == MESSAGE_KEY_UP || message == MESSAGE_SYSTEM_KEY_UP)
        down = false;
    else
        return;
    // SetKeyState indexes its arrays unchecked, so larger codes must stop here.
    if (key >= KEY_COUNT)
        return;

    // The messages name Shift, Ctrl and Alt by their shared codes; the sided codes
    // follow from the scan code (Shift) or the extended-key bit (Ctrl, Alt), and
    // the shared code stays down while either side is.
    const std::uint32_t data = static_cast<std::uint32_t>(keyData);
    const bool extended = (data & KEY_DATA_EXTENDED) != 0;
    int left = 0;
    int right = 0;
    bool isRight = extended;
    switch (key)
    {
    case VK_SHIFT:
        left = VK_LSHIFT;
        right = VK_RSHIFT;
        // Key data 0x00360001 gives scan code 0x36, the right Shift; other values count as left.
        isRight = ((data >> KEY_DATA_SCAN_CODE_SHIFT) & 0xFFu) == SCAN_CODE_RIGHT_SHIFT;
        break;
    case VK_CONTROL:
        left = VK_LCONTROL;
        right = VK_RCONTROL;
        break;
    case VK_MENU:
        left = VK_LMENU;
        right = VK_RMENU;
        break;
    default:
        SetKeyState(static_cast<int>(key), down);
        return;
    }
    SetKeyState(isRight ? right : left, down);
    // With both Shifts down, releasing the left clears 160, but 161 keeps 16 down.
    SetKeyState(static_cast<int>(key), m_StateDown[left] || m_StateDown[right]);
}

bool CWinKeyboard::IsKeyStateDown(int key) const { return IsKey(key) && m_StateDown[key]; }
