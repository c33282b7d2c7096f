/*
 * Checks that SDL events become the window messages which the keyboard and mouse code already
 * understands, and that cursors and text survive the change of system. Small builders make single
 * SDL events, a translator turns each into zero or more messages, and the result is compared as a
 * whole list. The translator remembers held buttons and Alt between events, so within a test the
 * order of the events is part of the input. The cursor test runs on SDL's dummy video driver and
 * accepts either outcome of cursor support.
 */
#include "input/cursor_device.h"
#include "input/mouse.h"
#include "input/sdl_input.h"
#include "input/win_keyboard.h"

#include "cursor_files.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <ostream>
#include <vector>

// GoogleTest finds this by the namespace of the argument's type, so it has to stay outside the
// unnamed namespace below. Without it a failed comparison would print raw bytes. The stream is set
// back to decimal because it is shared with the rest of the output.
void PrintTo(const SWindowMessage& m, std::ostream* os)
{
    *os << "{" << m.m_Message << ", " << m.m_WParam << ", 0x" << std::hex << m.m_LParam << std::dec << "}";
}

namespace
{
// The symbol is what the layout prints on the key, the scan code is its position, and mod holds
// the modifiers at the time of the event. Tests set them separately because the translation looks
// at all three.
SDL_Event Key(bool down, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod, bool repeat = false)
{
    SDL_Event event;
    // SDL_Event is a union, so it is cleared as a whole before the fields of one member are set.
    std::memset(&event, 0, sizeof(event));
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = sym;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event Text(const char* text)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = SDL_TEXTINPUT;
    // The copy leaves out the last byte, which the clearing has set to zero, so even a text that
    // is too long stays terminated.
    std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
    return event;
}

SDL_Event Button(bool down, Uint8 button, Uint8 clicks, int x, int y)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event Wheel(int y, bool flipped, int x = 0, int yPosition = 0)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = y;
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    event.wheel.mouseX = x;
    event.wheel.mouseY = yPosition;
    return event;
}

// Takes the translator by reference because its state has to carry over to the next event; the
// output list starts empty each time.
std::vector<SWindowMessage> Translate(CSdlInputTranslator& translator, const SDL_Event& event)
{
    std::vector<SWindowMessage> out;
    translator.Translate(event, out);
    return out;
}


// Key data is put together from unsigned flags but stored signed.
std::int32_t Data(std::uint32_t bits) { return static_cast<std::int32_t>(bits); }
} // namespace

TEST(SdlInput, KeyCodes)
{
    // Letters give the capital's code with or without Shift, and both sides of a modifier give one
    // code. The keypad depends on the Num Lock bit: keypad 8 is 104 with it and 38, the up arrow,
    // without it. A symbol that names no known key falls back on its position, so 0xE9 on the 2
    // key gives '2'.
    const struct
    {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        Uint16 mod;
        int key;
    } cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 0, 'A'},
        {SDLK_z, SDL_SCANCODE_Z, KMOD_SHIFT, 'Z'},
        {SDLK_5, SDL_SCANCODE_5, 0, '5'},
        {SDLK_F1, SDL_SCANCODE_F1, 0, 112},
        {SDLK_F12, SDL_SCANCODE_F12, 0, 123},
        {SDLK_F24, SDL_SCANCODE_F24, 0, 135},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, 27},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, 0, 13},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, 13},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 0, 37},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0, 34},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, 0, 46},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT, 16},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL, 17},
        {SDLK_RALT, SDL_SCANCODE_RALT, KMOD_RALT, 18},
        {SDLK_PAUSE, SDL_SCANCODE_PAUSE, 0, 19},
        {SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, 104},
        {SDLK_KP_8, SDL_SCANCODE_KP_8, 0, 38},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 0, 46},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0, 186},
        // Other layouts: the key position names the key.
        {0xE9, SDL_SCANCODE_2, 0, '2'},
        {0x0444, SDL_SCANCODE_A, 0, 'A'},
        {0xFC, SDL_SCANCODE_LEFTBRACKET, 0, 219},
        {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SdlKeyToVirtualKey(c.sym, c.scancode, c.mod), c.key) << c.sym;
}

TEST(SdlInput, KeyMessages)
{
    CSdlInputTranslator translator;

    // The low word of the data is the repeat count, 1 here. In these cases only the modifier keys
    // add a scan code.
    EXPECT_EQ(Translate(translator, Key(true, SDLK_a, SDL_SCANCODE_A, 0)),
              (std::vector<SWindowMessage>{{MESSAGE_KEY_DOWN, 'A', 1}}));
    // A repeated key down differs only by the previous-down bit. A release carries that bit too,
    // together with the released bit.
    EXPECT_EQ(Translate(translator, Key(true, SDLK_a, SDL_SCANCODE_A, 0, true)),
              (std::vector<SWindowMessage>{{MESSAGE_KEY_DOWN, 'A', Data(1 | KEY_DATA_PREVIOUS_DOWN)}}));
    EXPECT_EQ(Translate(translator, Key(false, SDLK_a, SDL_SCANCODE_A, 0)),
              (std::vector<SWindowMessage>{
                  {MESSAGE_KEY_UP, 'A', Data(1 | KEY_DATA_PREVIOUS_DOWN | KEY_DATA_RELEASED)}}));

    // Enter gives its character too, as Windows does.
    EXPECT_EQ(Translate(translator, Key(true, SDLK_RETURN, SDL_SCANCODE_RETURN, 0)),
              (std::vector<SWindowMessage>{{MESSAGE_KEY_DOWN, 13, 1}, {MESSAGE_CHAR, 13, 1}}));

    // Alt, then Alt+Enter: system key downs with the context bit, no character.
    const std::uint32_t altData = 1 | (0x38u << KEY_DATA_SCAN_CODE_SHIFT) | KEY_DATA_ALT_DOWN;
    EXPECT_EQ(Translate(translator, Key(true, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT)),
              (std::vector<SWindowMessage>{{MESSAGE_SYSTEM_KEY_DOWN, VK_MENU, Data(altData)}}));
    // One message here against two for Enter alone: the character is held back while Alt is down.
    EXPECT_EQ(Translate(translator, Key(true, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT)),
              (std::vector<SWindowMessage>{{MESSAGE_SYSTEM_KEY_DOWN, 13, Data(1 | KEY_DATA_ALT_DOWN)}}));
    // The event's modifiers no longer contain Alt, so the context bit is gone, yet the release
    // must still come as a system key up to match its down.
    EXPECT_EQ(Translate(translator, Key(false, SDLK_LALT, SDL_SCANCODE_LALT, 0)),
              (std::vector<SWindowMessage>{{MESSAGE_SYSTEM_KEY_UP, VK_MENU,
                                            Data(1 | (0x38u << KEY_DATA_SCAN_CODE_SHIFT) |
                                                 KEY_DATA_PREVIOUS_DOWN | KEY_DATA_RELEASED)}}));

    // F10 is a system key by itself; Ctrl+Alt is not.
    EXPECT_EQ(Translate(translator, Key(true, SDLK_F10, SDL_SCANCODE_F10, 0)),
              (std::vector<SWindowMessage>{{MESSAGE_SYSTEM_KEY_DOWN, VK_F10, 1}}));
    // With Ctrl held as well, X comes as an ordinary key down without the Alt bit.
    EXPECT_EQ(Translate(translator, Key(true, SDLK_x, SDL_SCANCODE_X, KMOD_LCTRL | KMOD_LALT)),
              (std::vector<SWindowMessage>{{MESSAGE_KEY_DOWN, 'X', 1}}));

    // The right Ctrl carries the extended bit, the right Shift its scan code.
    EXPECT_EQ(Translate(translator, Key(true, SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL)),
              (std::vector<SWindowMessage>{
                  {MESSAGE_KEY_DOWN, VK_CONTROL, Data(1 | (0x1Du << KEY_DATA_SCAN_CODE_SHIFT) | KEY_DATA_EXTENDED)}}));
    // No extended bit here: the keyboard tells the Shift keys apart by scan code alone.
    EXPECT_EQ(Translate(translator, Key(true, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT)),
              (std::vector<SWindowMessage>{
                  {MESSAGE_KEY_DOWN, VK_SHIFT, Data(1 | (SCAN_CODE_RIGHT_SHIFT << KEY_DATA_SCAN_CODE_SHIFT))}}));

    // A key without a code gives no message at all, rather than one for key 0.
    EXPECT_TRUE(Translate(translator, Key(true, SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0)).empty());
}

TEST(SdlInput, TranslatedKeysFeedTheKeyboard)
{
    CSdlInputTranslator translator;
    CWinKeyboard keyboard;
    // Hands on each message in the order the translator made them, state first and then the
    // handler, as the application does for real messages.
    auto feed = [&](const SDL_Event& event) {
        for (const SWindowMessage& m : Translate(translator, event))
        {
            keyboard.TrackKeyState(m.m_Message, m.m_WParam, m.m_LParam);
            keyboard.OnKeyMessage(m.m_Message, m.m_WParam, m.m_LParam);
        }
    };
    feed(Key(true, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT));
    feed(Key(true, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_RSHIFT | KMOD_LALT));
    // The side survives the trip: the scan code leads to the right Shift, and the missing extended
    // bit to the left Alt.
    EXPECT_TRUE(keyboard.IsKeyStateDown(VK_RSHIFT));
    EXPECT_TRUE(keyboard.IsKeyStateDown(VK_LMENU));
    EXPECT_TRUE(keyboard.IsShiftDown());
    keyboard.Update();
    // Shift goes up while Alt stays in the modifiers. The tracked state drops Shift at once, but
    // the held flag waits for the next Update, which must keep Alt.
    feed(Key(false, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_LALT));
    EXPECT_FALSE(keyboard.IsKeyStateDown(VK_SHIFT));
    keyboard.Update();
    EXPECT_FALSE(keyboard.IsShiftDown());
    EXPECT_TRUE(keyboard.IsDown(VK_MENU));
}

TEST(SdlInput, TextToWindows1252)
{
    CSdlInputTranslator translator;
    // a, e-acute, euro sign, a CJK character (which the code page lacks: "?",
    // as Windows gives it), a control character (none), space.
    EXPECT_EQ(Translate(translator, Text("a\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD\x01 ")),
              (std::vector<SWindowMessage>{{MESSAGE_CHAR, 'a', 1},
                                           {MESSAGE_CHAR, 0xE9, 1},
                                           {MESSAGE_CHAR, 0x80, 1},
                                           {MESSAGE_CHAR, '?', 1},
                                           {MESSAGE_CHAR, 32, 1}}));

    // A bad sequence is dropped whole and reading goes on after it, which the trailing "x" and "!"
    // prove. Dropping differs from the "?" above, which is for a valid character of the basic
    // plane that the code page lacks. A hex escape takes in every hex digit after it, so the
    // letter next to one must not be 0 to 9 or a to f.
    const struct
    {
        const char* utf8;
        const char* windows1252;
    } cases[] = {
        {"plain", "plain"},
        {"\xC2\xA7R", "\xA7R"},             // colour code
        {"\xE2\x80\x94\xC5\x93", "\x97\x9C"}, // em dash, oe
        {"\xC2\x81", ""},                   // a C1 control: no such byte
        {"\x01\x7F", ""},                   // control characters
        {"\xC0\xAF", ""},                   // overlong
        {"\xED\xA0\x80x", "x"},             // a surrogate
        {"\xF0\x9F\x98\x80!", "!"},         // outside the basic plane
        {"\xE2\x82", ""},                   // cut short
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToWindows1252(c.utf8), std::string(c.windows1252)) << c.utf8;

    // With Alt held (a system character in Windows) the text is not taken.
    Translate(translator, Key(true, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT));
    EXPECT_TRUE(Translate(translator, Text("a")).empty());
}

TEST(SdlInput, ClicksAndDoubleClicks)
{
    CSdlInputTranslator translator;
    const std::int32_t at = MakeLParam(10, 20);
    EXPECT_EQ(Translate(translator, Button(true, SDL_BUTTON_LEFT, 1, 10, 20)),
              (std::vector<SWindowMessage>{{MESSAGE_LEFT_BUTTON_DOWN, MK_LBUTTON, at}}));
    // The mask lists the buttons held after the event, so the released one is no longer in it.
    EXPECT_EQ(Translate(translator, Button(false, SDL_BUTTON_LEFT, 1, 10, 20)),
              (std::vector<SWindowMessage>{{MESSAGE_LEFT_BUTTON_UP, 0, at}}));
    EXPECT_EQ(Translate(translator, Button(true, SDL_BUTTON_LEFT, 2, 10, 20)),
              (std::vector<SWindowMessage>{{MESSAGE_LEFT_BUTTON_DOUBLE_CLICK, MK_LBUTTON, at}}));
    // A click count of 3 is a plain press again, not a second double-click.
    EXPECT_EQ(Translate(translator, Button(true, SDL_BUTTON_LEFT, 3, 10, 20)),
              (std::vector<SWindowMessage>{{MESSAGE_LEFT_BUTTON_DOWN, MK_LBUTTON, at}}));
    // The left button was pressed again above and not released, so the mask holds both buttons.
    // The negative x checks that a position outside the window is packed like any other.
    EXPECT_EQ(Translate(translator, Button(true, SDL_BUTTON_RIGHT, 2, -3, 4)),
              (std::vector<SWindowMessage>{
                  {MESSAGE_RIGHT_BUTTON_DOUBLE_CLICK, MK_LBUTTON | MK_RBUTTON, MakeLParam(-3, 4)}}));
    // Only the message is compared, because the mask still carries the buttons held from the steps
    // before.
    EXPECT_EQ(Translate(translator, Button(true, SDL_BUTTON_MIDDLE, 1, 0, 0)).front().m_Message,
              MESSAGE_MIDDLE_BUTTON_DOWN);
    // The extra buttons have no message and give an empty list.
    EXPECT_TRUE(Translate(translator, Button(true, SDL_BUTTON_X1, 1, 0, 0)).empty());
}

TEST(SdlInput, WheelNotches)
{
    CSdlInputTranslator translator;
    // One notch is 120, and a flipped wheel changes the sign: 2 gives -240. Large counts must be
    // limited before they are packed into 16 bits. 1000 notches are 120000, and cut to 16 bits
    // that would read as -11072, a scroll the other way.
    const struct
    {
        int notches;
        bool flipped;
        int amount;
    } cases[] = {{1, false, 120}, {-1, false, -120}, {2, true, -240}, {1000, false, 32767}, {-1000, false, -32768}};
    for (const auto& c : cases)
    {
        const std::vector<SWindowMessage> out = Translate(translator, Wheel(c.notches, c.flipped, 5, 6));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].m_Message, MESSAGE_MOUSE_WHEEL);
        EXPECT_EQ(SignedHighWord(out[0].m_WParam), c.amount) << c.notches;
        EXPECT_EQ(out[0].m_LParam, MakeLParam(5, 6));
    }
    // An event without vertical steps, such as a sideways scroll, makes no message.
    EXPECT_TRUE(Translate(translator, Wheel(0, false)).empty());
}

TEST(SdlCursorDevice, LoadsAndShowsWithoutADisplay)
{
    using namespace cursor_files;
    const Bytes frame = MakeCur({MakeMonochromeDib()}, {3}, 1, 1);
    // The files live in memory. The broken one is the first 30 bytes of the good one, so its image
    // is cut off.
    std::map<std::string, Bytes> files = {
        {"normal.cur", frame},
        {"busy.ani", MakeAni({frame, MakeCur({MakeAlphaDib()}, {2}, 0, 0)}, {0, 1, 0}, {1, 1, 1})},
        {"broken.cur", Bytes(frame.begin(), frame.begin() + 30)},
    };
    // Stands in for reading from disk and answers false for an unknown name. It refers to the map
    // above, which therefore has to outlive the devices that use the reader.
    auto reader = [&](const std::string& name, std::vector<unsigned char>& bytes) {
        auto it = files.find(name);
        if (it == files.end())
            return false;
        bytes = it->second;
        return true;
    };

    // Before video is up no SDL cursor can be made.
    std::unique_ptr<CCursorDevice> before = CreateSdlCursorDevice(reader);
    EXPECT_FALSE(before->LoadCursor(0, "normal.cur"));

    // The dummy driver, so that the test never depends on a display. It has no
    // cursors: then every load fails and nothing else may go wrong. (With a real
    // driver the same steps load every valid file.)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // SDL reads the hint when video starts, so it must be set before this call.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Finds out whether this driver can make a cursor at all. The loads below are compared with
    // the answer, so the test holds for both kinds of driver.
    bool supported = false;
    {
        Uint32 pixel = 0xFFFFFFFF;
        // The surface uses the pixel's memory directly, so the pixel must live until the surface
        // is freed. The pitch of 4 is one pixel of 32 bits.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(&pixel, 1, 1, 32, 4, SDL_PIXELFORMAT_RGBA32);
        SDL_Cursor* probe = surface ? SDL_CreateColorCursor(surface, 0, 0) : nullptr;
        supported = probe != nullptr;
        if (probe)
            SDL_FreeCursor(probe);
        if (surface)
            SDL_FreeSurface(surface);
    }
    {
        // This device is destroyed at the end of the block, while video is still up, unlike the
        // last one in this test.
        std::unique_ptr<CCursorDevice> device = CreateSdlCursorDevice(reader);
        EXPECT_EQ(device->LoadCursor(0, "normal.cur"), supported);
        EXPECT_EQ(device->LoadCursor(1, "busy.ani"), supported);
        EXPECT_FALSE(device->LoadCursor(2, "broken.cur"));
        EXPECT_FALSE(device->LoadCursor(3, "missing.cur"));
        // The file is good but the slot is not: slots end at 15.
        EXPECT_FALSE(device->LoadCursor(16, "normal.cur"));
        // Slot 2 failed to load above and gets the arrow, while slot 3 stays empty on purpose for
        // the step below.
        device->SetArrowCursor(2);
        device->ShowCursor(1);
        device->Animate();
        device->ShowCursor(2);
        device->ShowCursor(3); // empty slot: nothing to show
        device->Animate();
        // Replacing the shown cursor shows the new one.
        device->ShowCursor(0);
        // Slot 0 is on show at this point, so the load replaces a cursor in use.
        EXPECT_EQ(device->LoadCursor(0, "busy.ani"), supported);

        // The same steps through a whole mouse, with a failing file in the middle. The chosen slot
        // is reported as 2 whether or not the driver could load anything.
        std::unique_ptr<CMouse> mouse = CreateSdlMouse(nullptr, false, reader);
        mouse->LoadCursors({"normal.cur", "broken.cur", "busy.ani"});
        mouse->SetCursor(2);
        mouse->Update();
        EXPECT_EQ(mouse->GetCursor(), 2);
    }
    // A device that outlives video does not touch the freed cursors.
    std::unique_ptr<CCursorDevice> outliving = CreateSdlCursorDevice(reader);
    EXPECT_EQ(outliving->LoadCursor(0, "normal.cur"), supported);
    SDL_Quit();
    // Destroys the device after SDL has shut down, which is the order this part is about.
    outliving.reset();
}

TEST(Windows1252Text, BecomesUtf8AndBackForTheClipboard)
{
    const std::string text = "a\xA7R\x97\x9C\x80\n\tz";
    const std::string utf8 = Windows1252ToUtf8(text);
    EXPECT_EQ(utf8, "a\xC2\xA7R\xE2\x80\x94\xC5\x93\xE2\x82\xAC\n\tz");
    // The way back is not exact: the newline and tab that were kept on the way out are dropped
    // here. Code that needs line breaks from the clipboard can't rely on this function for them.
    EXPECT_EQ(Utf8ToWindows1252(utf8), "a\xA7R\x97\x9C\x80z") << "control characters are no text";
    // 0x81 and 0x8D have no character in Windows-1252. Of the control characters, newline and tab
    // pass in the text above, while 0x01 and 0x7F do not.
    EXPECT_EQ(Windows1252ToUtf8("\x81\x8D\x01x\x7F"), "x") << "unassigned bytes and controls are dropped";
}
