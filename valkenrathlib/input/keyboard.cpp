// The keyboard interface, its inert default, key names and command keys.

#include "input/keyboard.h"

#include "input/window_message.h"


// Looks key names up in a fixed table to get a key and message pair, and sorts incoming keys into
// commands and text. Neither function keeps state: the command test asks the keyboard it is handed
// for held Shift and Ctrl. The null keyboard answers no to both, so with it Insert is text while
// Delete is a command.
CKeyboard::~CKeyboard() = default;

SKeyShortcut CKeyboard::ParseKeyName(const std::string& name)
{
    struct SNamedKey
    {
        const char* m_Name;
        int m_Key;
        int m_Message;
    };
    // Space and Enter can match character messages because their key codes equal their characters,
    // 32 and 13. The function keys count up from VK_F1, so F8 is VK_F1 + 7.
    static const SNamedKey NAMES[] = {
        {"RIGHT", VK_RIGHT, MESSAGE_KEY_DOWN},
        {"LEFT", VK_LEFT, MESSAGE_KEY_DOWN},
        {"UP", VK_UP, MESSAGE_KEY_DOWN},
        {"DOWN", VK_DOWN, MESSAGE_KEY_DOWN},
        {"ESCAPE", VK_ESCAPE, MESSAGE_KEY_DOWN},
        {"SPACE", VK_SPACE, MESSAGE_CHAR},
        {"ENTER", VK_RETURN, MESSAGE_CHAR},
        {"PAGE_UP", VK_PRIOR, MESSAGE_KEY_DOWN},
        {"PAGE_DOWN", VK_NEXT, MESSAGE_KEY_DOWN},
        {"F1", VK_F1, MESSAGE_KEY_DOWN},
        {"F2", VK_F1 + 1, MESSAGE_KEY_DOWN},
        {"F3", VK_F1 + 2, MESSAGE_KEY_DOWN},
        {"F4", VK_F1 + 3, MESSAGE_KEY_DOWN},
        {"F5", VK_F1 + 4, MESSAGE_KEY_DOWN},
        {"F6", VK_F1 + 5, MESSAGE_KEY_DOWN},
        {"F7", VK_F1 + 6, MESSAGE_KEY_DOWN},
        {"F8", VK_F1 + 7, MESSAGE_KEY_DOWN},
        {"DEL", VK_DELETE, MESSAGE_KEY_DOWN},
    };
    for (const SNamedKey& entry : NAMES)
        if (name == entry.m_Name)
            return {entry.m_Key, entry.m_Message};
    // A character message carries the character as an unsigned byte, so the
    // letters above 127 must be compared as such.
    if (name.size() == 1)
        return {static_cast<unsigned char>(name[0]), MESSAGE_CHAR};
    // An empty name ends here, and so does a longer one outside the table, such as "F9" or "up".
    return {};
}

bool IsCommandKey(int key, unsigned message, const CKeyboard& keyboard)
{
    // The message must be tested before the key, because characters and virtual keys share
    // numbers: "." is 46, the code of VK_DELETE, and "t" is 116, the code of VK_F5.
    if (message == MESSAGE_CHAR)
        return key == VK_TAB;
    switch (key)
    {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_PAUSE:
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_TAB:
        return true;
    case VK_INSERT:
        return keyboard.IsKeyStateDown(VK_CONTROL) || keyboard.IsKeyStateDown(VK_SHIFT);
    case VK_DELETE:
        return !keyboard.IsKeyStateDown(VK_SHIFT);
    default:
        return key >= VK_F1 && key <= VK_F24;
    }
}

bool CNullKeyboard::OnKeyMessage(unsigned, std::uint32_t, std::int32_t) { return false; }
bool CNullKeyboard::Update() { return false; }
bool CNullKeyboard::WasPressed(int) const { return false; }
bool CNullKeyboard::WasPressed(int, int) const { return false; }
bool CNullKeyboard::AnyKeyPressed() const { return false; }
bool CNullKeyboard::IsDown(int) const { return false; }
bool CNullKeyboard::IsShiftDown() const { return false; }
bool CNullKeyboard::IsAltDown() const { return false; }
bool CNullKeyboard::IsControlDown() const { return false; }
void CNullKeyboard::TrackKeyState(unsigned, std::uint32_t, std::int32_t) {}
bool CNullKeyboard::IsKeyStateDown(int) const { return false; }
