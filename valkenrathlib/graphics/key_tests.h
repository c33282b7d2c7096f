#pragma once
// The tests of a key event that text input, the widget key filter, the chat
// window and the hot keys use to tell editing keys from typed characters.
// Control and Shift are read from the keyboard's system key state.

#include <cstdint>
#include <string>

class CKeyboard;

struct SKeyEvent
{
    // The virtual-key code of a key message, or the character of a
    // character message (its low byte).
    std::uint32_t m_Code = 0;
    // The window message; 258 is a character.
    std::uint32_t m_Message = 0;
};

// The typed character of a character message; empty for any other.
std::string KeyEventChar(const SKeyEvent& event);
bool IsDownKey(const SKeyEvent& event);
bool IsPauseKey(const SKeyEvent& event);
bool IsHomeKey(const SKeyEvent& event);
bool IsEndKey(const SKeyEvent& event);
// Left or right with neither Control nor Shift held; the message is not tested.
bool IsPlainLeftKey(const SKeyEvent& event, const CKeyboard& keyboard);
bool IsPlainRightKey(const SKeyEvent& event, const CKeyboard& keyboard);
bool IsShiftLeftKey(const SKeyEvent& event, const CKeyboard& keyboard);
bool IsShiftRightKey(const SKeyEvent& event, const CKeyboard& keyboard);
