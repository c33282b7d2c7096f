#pragma once
// The input events of the engine keep the shape of Windows window messages:
// the message numbers, the virtual-key codes and the layout of the word and
// long parameters are the ones that data files, shortcuts and the idlers
// compare against. The SDL layer (sdl_input.h) produces these messages.

#include <cstdint>

// Message numbers.
enum : unsigned
{
    MESSAGE_SIZE = 5,                // long: client width (low word), height (high word)
    MESSAGE_ACTIVATE = 6,            // word: 0 inactive, 1 active
    MESSAGE_CLOSE = 16,
    MESSAGE_KEY_DOWN = 256,          // word: virtual-key code; long: key data
    MESSAGE_KEY_UP = 257,
    MESSAGE_CHAR = 258,              // word: Windows-1252 character code
    MESSAGE_SYSTEM_KEY_DOWN = 260,   // a key with Alt held (not with Ctrl), Alt itself, F10
    MESSAGE_SYSTEM_KEY_UP = 261,
    MESSAGE_MOUSE_MOVE = 512,        // word: MK_ flags; long: client x (low word), y (high word)
    MESSAGE_LEFT_BUTTON_DOWN = 513,
    MESSAGE_LEFT_BUTTON_UP = 514,
    MESSAGE_LEFT_BUTTON_DOUBLE_CLICK = 515,
    MESSAGE_RIGHT_BUTTON_DOWN = 516,
    MESSAGE_RIGHT_BUTTON_UP = 517,
    MESSAGE_RIGHT_BUTTON_DOUBLE_CLICK = 518,
    MESSAGE_MIDDLE_BUTTON_DOWN = 519,
    MESSAGE_MIDDLE_BUTTON_UP = 520,
    MESSAGE_MIDDLE_BUTTON_DOUBLE_CLICK = 521,
    MESSAGE_MOUSE_WHEEL = 522,       // word: MK_ flags (low), signed wheel amount, 120 a notch (high)
    MESSAGE_MOUSE_LEAVE = 675,       // the cursor left the client area
};

// Key data (long parameter of the key and character messages).
enum : std::uint32_t
{
    KEY_DATA_REPEAT_COUNT_MASK = 0xFFFFu,
    KEY_DATA_SCAN_CODE_SHIFT = 16,   // 8 bits of scan code
    KEY_DATA_EXTENDED = 1u << 24,    // right Ctrl and right Alt, among others
    KEY_DATA_ALT_DOWN = 1u << 29,    // the context code
    KEY_DATA_PREVIOUS_DOWN = 1u << 30,
    KEY_DATA_RELEASED = 1u << 31,
};

// Scan codes that tell the two Shift keys apart.
enum : unsigned
{
    SCAN_CODE_LEFT_SHIFT = 0x2A,
    SCAN_CODE_RIGHT_SHIFT = 0x36,
};

// Button and modifier flags of the mouse messages' word parameter.
enum : std::uint32_t
{
    MK_LBUTTON = 0x01,
    MK_RBUTTON = 0x02,
    MK_SHIFT = 0x04,
    MK_CONTROL = 0x08,
    MK_MBUTTON = 0x10,
};

// One notch of the wheel.
constexpr int WHEEL_DELTA = 120;

// Virtual-key codes.
enum : int
{
    VK_BACK = 8,
    VK_TAB = 9,
    VK_CLEAR = 12,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18,   // Alt
    VK_PAUSE = 19,
    VK_CAPITAL = 20,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,  // Page Up
    VK_NEXT = 34,   // Page Down
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_SNAPSHOT = 44,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_0 = 48,      // to VK_0 + 9
    VK_A = 65,      // to VK_A + 25
    VK_LWIN = 91,
    VK_RWIN = 92,
    VK_APPS = 93,
    VK_NUMPAD0 = 96, // to VK_NUMPAD0 + 9
    VK_MULTIPLY = 106,
    VK_ADD = 107,
    VK_SUBTRACT = 109,
    VK_DECIMAL = 110,
    VK_DIVIDE = 111,
    VK_F1 = 112,    // to VK_F24 = 135
    VK_F10 = 121,
    VK_F24 = 135,
    VK_NUMLOCK = 144,
    VK_SCROLL = 145,
    VK_LSHIFT = 160,
    VK_RSHIFT = 161,
    VK_LCONTROL = 162,
    VK_RCONTROL = 163,
    VK_LMENU = 164,
    VK_RMENU = 165,
    VK_OEM_1 = 186,      // ;
    VK_OEM_PLUS = 187,   // =
    VK_OEM_COMMA = 188,
    VK_OEM_MINUS = 189,
    VK_OEM_PERIOD = 190,
    VK_OEM_2 = 191,      // /
    VK_OEM_3 = 192,      // `
    VK_OEM_4 = 219,      // [
    VK_OEM_5 = 220,      // backslash
    VK_OEM_6 = 221,      // ]
    VK_OEM_7 = 222,      // '
    VK_OEM_102 = 226,    // the extra key beside the left Shift
};

// One window message as the engine's devices receive it.
struct SWindowMessage
{
    unsigned m_Message = 0;
    std::uint32_t m_WParam = 0;
    std::int32_t m_LParam = 0;

    bool operator==(const SWindowMessage&) const = default;
};

// The word and long parameters pack two 16-bit halves.
constexpr std::int32_t MakeLParam(int low, int high)
{
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(low) & 0xFFFFu) |
                                     ((static_cast<std::uint32_t>(high) & 0xFFFFu) << 16));
}
constexpr unsigned LowWord(std::uint32_t value) { return value & 0xFFFFu; }
constexpr unsigned HighWord(std::uint32_t value) { return (value >> 16) & 0xFFFFu; }
constexpr int SignedLowWord(std::uint32_t value) { return static_cast<std::int16_t>(value & 0xFFFFu); }
constexpr int SignedHighWord(std::uint32_t value) { return static_cast<std::int16_t>((value >> 16) & 0xFFFFu); }
