// The key-event tests.

#include "graphics/key_tests.h"

#include "input/keyboard.h"
#include "input/window_message.h"

namespace
{
bool IsCode(const SKeyEvent& event, int key) { return event.m_Code == static_cast<std::uint32_t>(key); }

// Character codes and virtual-key codes overlap: '(' is 40, and so is VK_DOWN. Without the message
// check, typing that character would count as the down key. Every other message passes, key
// releases included.
bool IsKeyMessage(const SKeyEvent& event, int key)
{
    return IsCode(event, key) && event.m_Message != MESSAGE_CHAR;
}

bool IsPlain(const CKeyboard& keyboard) { return !keyboard.IsKeyStateDown(VK_CONTROL) && !keyboard.IsKeyStateDown(VK_SHIFT); }
} // namespace

std::string KeyEventChar(const SKeyEvent& event)
{
    if (event.m_Message != MESSAGE_CHAR)
        return {};
    // Only the low byte is kept, so 0x141 gives "A". Code 0 gives a string of length one holding a
    // NUL, not an empty one.
    return std::string(1, static_cast<char>(event.m_Code & 0xFF));
}

bool IsDownKey(const SKeyEvent& event) { return IsKeyMessage(event, VK_DOWN); }
bool IsPauseKey(const SKeyEvent& event) { return IsKeyMessage(event, VK_PAUSE); }
bool IsHomeKey(const SKeyEvent& event) { return IsKeyMessage(event, VK_HOME); }
bool IsEndKey(const SKeyEvent& event) { return IsKeyMessage(event, VK_END); }

bool IsPlainLeftKey(const SKeyEvent& event, const CKeyboard& keyboard)
{
    return IsCode(event, VK_LEFT) && IsPlain(keyboard);
}

bool IsPlainRightKey(const SKeyEvent& event, const CKeyboard& keyboard)
{
    return IsCode(event, VK_RIGHT) && IsPlain(keyboard);
}

// Control is not tested, so Control+Shift+Left passes here, while IsPlainLeftKey refuses it.
bool IsShiftLeftKey(const SKeyEvent& event, const CKeyboard& keyboard)
{
    return IsKeyMessage(event, VK_LEFT) && keyboard.IsKeyStateDown(VK_SHIFT);
}

bool IsShiftRightKey(const SKeyEvent& event, const CKeyboard& keyboard)
{
    return IsKeyMessage(event, VK_RIGHT) && keyboard.IsKeyStateDown(VK_SHIFT);
}
