/*
 * Checks keyboard input from shortcut names up to text editing. Two helpers give each key event to
 * a keyboard twice, first as tracked key state and then as a routed message, because the two calls
 * feed different answers: the sided system state and the held and pressed flags. Update ends a
 * frame and settles what is still held by asking the tracked state again. The last part drives a
 * text focus whose widget writes each call into a log, so that the order of calls is checked too.
 */
#include "input/keyboard.h"
#include "input/text_input_focus.h"
#include "input/win_keyboard.h"
#include "input/window_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr std::int32_t ALT_DATA = static_cast<std::int32_t>(KEY_DATA_ALT_DOWN);
// Both Shift keys arrive as VK_SHIFT, and only the scan code inside the key data tells the sides
// apart. A test that asks for a side has to pass one of these.
constexpr std::int32_t RIGHT_SHIFT_DATA = SCAN_CODE_RIGHT_SHIFT << KEY_DATA_SCAN_CODE_SHIFT;
constexpr std::int32_t LEFT_SHIFT_DATA = SCAN_CODE_LEFT_SHIFT << KEY_DATA_SCAN_CODE_SHIFT;

// A key goes down or up in the system and, like the window procedure does for
// the keys it routes, reaches the keyboard.
void Press(CKeyboard& keyboard, int key, std::int32_t data = 0, unsigned message = MESSAGE_KEY_DOWN)
{
    // Same order as for a routed key: the state knows about the key before its message is handled.
    keyboard.TrackKeyState(message, static_cast<std::uint32_t>(key), data);
    keyboard.OnKeyMessage(message, static_cast<std::uint32_t>(key), data);
}

void Release(CKeyboard& keyboard, int key, std::int32_t data = 0)
{
    // The tracked state is what lets the next Update drop the key. OnKeyMessage alone would leave
    // it held, since up messages change nothing there.
    keyboard.TrackKeyState(MESSAGE_KEY_UP, static_cast<std::uint32_t>(key), data);
    keyboard.OnKeyMessage(MESSAGE_KEY_UP, static_cast<std::uint32_t>(key), data);
}
} // namespace

TEST(ParseKeyName, Table)
{
    // The message is part of the result because a code alone is ambiguous: 39 with 256 is the
    // right arrow, while 258 marks keys that come as a character. A single character gives its
    // byte read unsigned, so "\xE4" is 228 and not -28. Names match exactly and by case; anything
    // else gives {0, 0}, as "Right", "DELETE" and "F9" do.
    const struct
    {
        std::string name;
        int key;
        int message;
    } cases[] = {
        {"RIGHT", 39, 256}, {"LEFT", 37, 256},      {"UP", 38, 256},        {"DOWN", 40, 256},
        {"ESCAPE", 27, 256}, {"SPACE", 32, 258},    {"ENTER", 13, 258},     {"PAGE_UP", 33, 256},
        {"PAGE_DOWN", 34, 256}, {"F1", 112, 256},   {"F5", 116, 256},       {"F8", 119, 256},
        {"DEL", 46, 256},    {"a", 97, 258},        {"A", 65, 258},         {"1", 49, 258},
        {"\xE4", 228, 258},  {"F9", 0, 0},          {"esc", 0, 0},          {"Right", 0, 0},
        {"", 0, 0},          {"DELETE", 0, 0},      {"ab", 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CKeyboard::ParseKeyName(c.name), (SKeyShortcut{c.key, c.message})) << c.name;
}

TEST(CommandKey, Table)
{
    // These keyboards get tracked state only, no OnKeyMessage and no Update, so the modifier that
    // IsCommandKey sees can come only from that state.
    CWinKeyboard plain;
    CWinKeyboard control;
    control.TrackKeyState(MESSAGE_KEY_DOWN, VK_CONTROL, 0);
    CWinKeyboard shift;
    shift.TrackKeyState(MESSAGE_KEY_DOWN, VK_SHIFT, LEFT_SHIFT_DATA);

    // The last three columns are the answers with no modifier, with Ctrl and with Shift. Only two
    // keys depend on them: Insert is a command only together with Ctrl or Shift, and Delete stops
    // being one with Shift. VK_F24 + 1 pins the upper end of the function keys. Tab counts under
    // both messages, Enter under neither.
    const struct
    {
        int key;
        unsigned message;
        bool plain;
        bool control;
        bool shift;
    } cases[] = {
        {VK_TAB, MESSAGE_CHAR, true, true, true},
        {'a', MESSAGE_CHAR, false, false, false},
        {VK_RETURN, MESSAGE_CHAR, false, false, false},
        {VK_UP, MESSAGE_KEY_DOWN, true, true, true},
        {VK_DOWN, MESSAGE_KEY_DOWN, true, true, true},
        {VK_LEFT, MESSAGE_KEY_DOWN, true, true, true},
        {VK_RIGHT, MESSAGE_KEY_DOWN, true, true, true},
        {VK_HOME, MESSAGE_KEY_DOWN, true, true, true},
        {VK_END, MESSAGE_KEY_DOWN, true, true, true},
        {VK_INSERT, MESSAGE_KEY_DOWN, false, true, true},
        {VK_DELETE, MESSAGE_KEY_DOWN, true, true, false},
        {VK_SHIFT, MESSAGE_KEY_DOWN, true, true, true},
        {VK_CONTROL, MESSAGE_KEY_DOWN, true, true, true},
        {VK_PAUSE, MESSAGE_KEY_DOWN, true, true, true},
        {VK_ESCAPE, MESSAGE_KEY_DOWN, true, true, true},
        {VK_F1, MESSAGE_KEY_DOWN, true, true, true},
        {VK_F10, MESSAGE_SYSTEM_KEY_DOWN, true, true, true},
        {VK_F24, MESSAGE_KEY_DOWN, true, true, true},
        {VK_F24 + 1, MESSAGE_KEY_DOWN, false, false, false},
        {VK_PRIOR, MESSAGE_KEY_DOWN, true, true, true},
        {VK_NEXT, MESSAGE_KEY_DOWN, true, true, true},
        {VK_TAB, MESSAGE_KEY_DOWN, true, true, true},
        {VK_RETURN, MESSAGE_KEY_DOWN, false, false, false},
        {VK_MENU, MESSAGE_KEY_DOWN, false, false, false},
        {'A', MESSAGE_KEY_DOWN, false, false, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(IsCommandKey(c.key, c.message, plain), c.plain) << c.key << " " << c.message;
        EXPECT_EQ(IsCommandKey(c.key, c.message, control), c.control) << c.key << " with Ctrl";
        EXPECT_EQ(IsCommandKey(c.key, c.message, shift), c.shift) << c.key << " with Shift";
    }
    // The inert keyboard has no key down.
    CNullKeyboard inert;
    // Without a modifier to report, Insert and Delete answer as in the plain column.
    EXPECT_FALSE(IsCommandKey(VK_INSERT, MESSAGE_KEY_DOWN, inert));
    EXPECT_TRUE(IsCommandKey(VK_DELETE, MESSAGE_KEY_DOWN, inert));
}

TEST(WinKeyboard, HeldAndPressedAcrossUpdates)
{
    CWinKeyboard keyboard;
    Press(keyboard, 'A');
    EXPECT_TRUE(keyboard.IsDown('A'));
    EXPECT_TRUE(keyboard.WasPressed('A'));
    // The second argument makes no difference to a key pressed in this frame.
    EXPECT_TRUE(keyboard.WasPressed('A', 12345));
    EXPECT_TRUE(keyboard.AnyKeyPressed());
    EXPECT_FALSE(keyboard.IsDown('B'));

    // Still down: held stays, pressed lasts one frame.
    EXPECT_TRUE(keyboard.Update());
    EXPECT_TRUE(keyboard.IsDown('A'));
    EXPECT_FALSE(keyboard.WasPressed('A'));
    EXPECT_FALSE(keyboard.AnyKeyPressed());

    Release(keyboard, 'A');
    EXPECT_TRUE(keyboard.IsDown('A')); // the up message itself is not the keyboard's business
    keyboard.Update();
    EXPECT_FALSE(keyboard.IsDown('A'));
}

TEST(WinKeyboard, TapBetweenFramesIsHeldForOneUpdate)
{
    // Down and up before the frame: the asynchronous state still reports the key as
    // pressed since the last query, so the first Update keeps it held.
    CWinKeyboard keyboard;
    Press(keyboard, 'Q');
    Release(keyboard, 'Q');
    // Q is marked by its down message and is up again by now. The query made here uses up the
    // "pressed since" mark, so the second Update finds nothing and lets Q go.
    keyboard.Update();
    EXPECT_TRUE(keyboard.IsDown('Q'));
    EXPECT_FALSE(keyboard.WasPressed('Q'));
    keyboard.Update();
    EXPECT_FALSE(keyboard.IsDown('Q'));
}

TEST(WinKeyboard, OnlyDownMessagesMark)
{
    CWinKeyboard keyboard;
    // The return value is true even for messages that mark nothing, so it can't be used to tell
    // whether a key was taken.
    EXPECT_TRUE(keyboard.OnKeyMessage(MESSAGE_CHAR, 'x', 0));
    EXPECT_TRUE(keyboard.OnKeyMessage(MESSAGE_KEY_UP, 'X', 0));
    EXPECT_TRUE(keyboard.OnKeyMessage(MESSAGE_KEY_DOWN, 300, 0)); // no such key: ignored
    EXPECT_FALSE(keyboard.AnyKeyPressed());
    EXPECT_FALSE(keyboard.IsDown('x'));
    // Codes outside 0 to 255 are answered with false, on both ends of the range.
    EXPECT_FALSE(keyboard.IsDown(-1));
    EXPECT_FALSE(keyboard.WasPressed(256));
}

TEST(WinKeyboard, AltEnterAndModifiers)
{
    CWinKeyboard keyboard;
    // Alt is only tracked here and its message never reaches OnKeyMessage. The held and pressed
    // VK_MENU below therefore comes from handling Enter, whose system key down carries the Alt
    // bit.
    keyboard.TrackKeyState(MESSAGE_SYSTEM_KEY_DOWN, VK_MENU, ALT_DATA);
    Press(keyboard, VK_RETURN, ALT_DATA, MESSAGE_SYSTEM_KEY_DOWN);
    EXPECT_TRUE(keyboard.IsDown(VK_RETURN));
    EXPECT_TRUE(keyboard.WasPressed(VK_RETURN));
    EXPECT_TRUE(keyboard.IsDown(VK_MENU));
    EXPECT_TRUE(keyboard.WasPressed(VK_MENU));
    // Alt is asked by the sided codes, which no message carries.
    EXPECT_FALSE(keyboard.IsAltDown());
    // The data has no extended bit, so the tracked state files this Alt under the left side.
    EXPECT_TRUE(keyboard.IsKeyStateDown(VK_LMENU));

    // Enter released, Alt still held in the system: 18 stays held.
    keyboard.Update();
    // Only the state hears of this release, which is enough: Update asks it for Enter and for Alt
    // separately.
    keyboard.TrackKeyState(MESSAGE_SYSTEM_KEY_UP, VK_RETURN, ALT_DATA);
    keyboard.Update();
    EXPECT_TRUE(keyboard.IsDown(VK_MENU));
    EXPECT_FALSE(keyboard.IsDown(VK_RETURN));

    Press(keyboard, VK_SHIFT, RIGHT_SHIFT_DATA);
    Press(keyboard, VK_CONTROL);
    EXPECT_TRUE(keyboard.IsShiftDown());
    EXPECT_TRUE(keyboard.IsControlDown());
}

TEST(WinKeyboard, SidedModifierState)
{
    CWinKeyboard keyboard;
    // Ctrl shows its side by the extended bit, where Shift uses the scan code. With the bit set,
    // only VK_RCONTROL goes down.
    const std::int32_t extended = static_cast<std::int32_t>(KEY_DATA_EXTENDED);
    keyboard.TrackKeyState(MESSAGE_KEY_DOWN, VK_SHIFT, LEFT_SHIFT_DATA);
    keyboard.TrackKeyState(MESSAGE_KEY_DOWN, VK_SHIFT, RIGHT_SHIFT_DATA);
    keyboard.TrackKeyState(MESSAGE_KEY_DOWN, VK_CONTROL, extended);
    EXPECT_TRUE(keyboard.IsKeyStateDown(VK_LSHIFT));
    EXPECT_TRUE(keyboard.IsKeyStateDown(VK_RSHIFT));
    EXPECT_TRUE(keyboard.IsKeyStateDown(VK_RCONTROL));
    EXPECT_FALSE(keyboard.IsKeyStateDown(VK_LCONTROL));

    // Shift stays down while the other Shift key is.
    keyboard.TrackKeyState(MESSAGE_KEY_UP, VK_SHIFT, LEFT_SHIFT_DATA);
    // The code without a side is down while at least one side is. Releasing the left key clears
    // VK_LSHIFT alone, and VK_SHIFT follows only when the right key goes up as well.
    EXPECT_TRUE(keyboard.IsKeyStateDown(VK_SHIFT));
    keyboard.TrackKeyState(MESSAGE_KEY_UP, VK_SHIFT, RIGHT_SHIFT_DATA);
    EXPECT_FALSE(keyboard.IsKeyStateDown(VK_SHIFT));
    keyboard.TrackKeyState(MESSAGE_KEY_UP, VK_CONTROL, extended);
    EXPECT_FALSE(keyboard.IsKeyStateDown(VK_CONTROL));
}

TEST(NullKeyboard, AnswersNothing)
{
    CNullKeyboard keyboard;
    Press(keyboard, 'A');
    EXPECT_FALSE(keyboard.IsDown('A'));
    EXPECT_FALSE(keyboard.WasPressed('A'));
    EXPECT_FALSE(keyboard.AnyKeyPressed());
    EXPECT_FALSE(keyboard.IsKeyStateDown('A'));
    EXPECT_FALSE(keyboard.IsControlDown());
}

namespace
{
// Writes every callback as one string into a single log. Edit commands are logged by number, so
// the expected list also pins the numeric values of ETextEditCommand.
class CRecordingWidget : public CTextInputWidget
{
public:
    bool IsActive() const override { return m_Active; }
    void OnMousePosition(int x, int y) override { m_Log.push_back("pos " + std::to_string(x) + "," + std::to_string(y)); }
    void OnMouseButton(bool down) override { m_Log.push_back(down ? "down" : "up"); }
    void InsertCharacter(unsigned char c) override { m_Log.push_back("char " + std::to_string(c)); }
    void OnEditCommand(ETextEditCommand command) override { m_Log.push_back("edit " + std::to_string(command)); }
    void CancelEdit() override { m_Log.push_back("cancel"); }

    bool m_Active = true;
    std::vector<std::string> m_Log;
};
} // namespace

TEST(TextInputFocus, KeysAndCharacters)
{
    // A focus without a widget is valid: it is inactive and refuses keys instead of reaching for a
    // widget.
    CTextInputFocus empty;
    EXPECT_FALSE(empty.IsActive());
    EXPECT_FALSE(empty.OnKeyDown(VK_HOME));

    CRecordingWidget widget;
    CTextInputFocus focus(&widget);
    EXPECT_TRUE(focus.IsActive());
    // Ten keys leave nine entries: eight edit commands numbered in this order, then the cancel
    // from Escape. 'A' logs nothing, since letters arrive through OnCharacter. The casts give the
    // braced list one element type.
    for (int key : {int(VK_HOME), int(VK_END), int(VK_LEFT), int(VK_RIGHT), int(VK_DELETE), int(VK_BACK), int(VK_TAB),
                    int(VK_RETURN), int(VK_ESCAPE), int('A')})
        focus.OnKeyDown(key);
    // 13 is refused and 14 is taken, which pins the lower limit for characters. Enter has already
    // been logged as command 7 by its key down, so taking 13 too would make it count twice.
    EXPECT_FALSE(focus.OnCharacter(13));
    EXPECT_TRUE(focus.OnCharacter(14));
    EXPECT_TRUE(focus.OnCharacter(0xE9));
    const std::vector<std::string> expected = {"edit 0", "edit 1", "edit 2", "edit 3", "edit 4", "edit 5",
                                               "edit 6", "edit 7", "cancel", "char 14", "char 233"};
    EXPECT_EQ(widget.m_Log, expected);

    // The focus asks the widget each time and keeps no copy, so a widget that turns inactive needs
    // no extra call.
    widget.m_Active = false;
    EXPECT_FALSE(focus.IsActive());
}
