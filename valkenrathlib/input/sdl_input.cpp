// SDL2 events to window messages, and cursor files to SDL cursors.

#include "input/sdl_input.h"

#include "input/cursor.h"
#include "input/cursor_device.h"
#include "input/mouse.h"
#include "input/win_mouse.h"
#include "platform/exception.h"
#include "text/code_page.h"
#include "vfs/byte_buffer.h"
#include "vfs/file.h"

#include <SDL.h>

#include <algorithm>
#include <array>

namespace
{
// Turns SDL events into window messages and shows cursor files as SDL cursors. Translate appends
// zero or more messages for an event; it names a key by its key code first and by its position
// second. It remembers modifiers, held buttons and the last position between calls, because later
// events need them, so events must come in SDL's order. The cursor device builds all frames of a
// file before it touches a slot, then picks the visible frame from the time since the cursor was
// shown. CreateSdlMouse hands such a device to the mouse that owns it.
int KeypadKey(int keycode, bool numLock)
{
    // Num Lock decides between digit and navigation key: keypad 7 is VK_NUMPAD0 + 7 with it on and
    // VK_HOME with it off.
    switch (keycode)
    {
    case SDLK_KP_0: return numLock ? VK_NUMPAD0 : VK_INSERT;
    case SDLK_KP_1: return numLock ? VK_NUMPAD0 + 1 : VK_END;
    case SDLK_KP_2: return numLock ? VK_NUMPAD0 + 2 : VK_DOWN;
    case SDLK_KP_3: return numLock ? VK_NUMPAD0 + 3 : VK_NEXT;
    case SDLK_KP_4: return numLock ? VK_NUMPAD0 + 4 : VK_LEFT;
    case SDLK_KP_5: return numLock ? VK_NUMPAD0 + 5 : VK_CLEAR;
    case SDLK_KP_6: return numLock ? VK_NUMPAD0 + 6 : VK_RIGHT;
    case SDLK_KP_7: return numLock ? VK_NUMPAD0 + 7 : VK_HOME;
    case SDLK_KP_8: return numLock ? VK_NUMPAD0 + 8 : VK_UP;
    case SDLK_KP_9: return numLock ? VK_NUMPAD0 + 9 : VK_PRIOR;
    case SDLK_KP_PERIOD: return numLock ? VK_DECIMAL : VK_DELETE;
    default: return 0;
    }
}

// Gives 0 for a key code it does not know, which sends the caller on to the scancode. The range
// tests work because letters, digits and function keys run consecutively on both sides: SDLK_c
// becomes VK_A + 2.
int KeycodeToVirtualKey(int keycode, bool numLock)
{
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return VK_A + (keycode - SDLK_a);
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return VK_0 + (keycode - SDLK_0);
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12)
        return VK_F1 + (keycode - SDLK_F1);
    // SDL numbers F13 to F24 in a run apart from F1 to F12, while the virtual keys go on without a
    // gap, so F13 is VK_F1 + 12.
    if (keycode >= SDLK_F13 && keycode <= SDLK_F24)
        return VK_F1 + 12 + (keycode - SDLK_F13);
    if (const int keypad = KeypadKey(keycode, numLock))
        return keypad;
    switch (keycode)
    {
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_HOME: return VK_HOME;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_END: return VK_END;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_UP: return VK_UP;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_APPLICATION: return VK_APPS;
    // Left and right share one virtual key here; the side survives only in the key data, through
    // ScanCodeOf and IsExtendedKey.
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_LGUI: return VK_LWIN;
    case SDLK_RGUI: return VK_RWIN;
    default: return 0;
    }
}

// The keys of layouts whose key codes are not those of the US layout (accented
// letters, other scripts) are named by their position.
int ScancodeToVirtualKey(int scancode)
{
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return VK_A + (scancode - SDL_SCANCODE_A);
    // SDL's scancodes run from 1 to 9 with 0 after them, so 0 needs its own case below, and
    // SDL_SCANCODE_3 becomes VK_0 + 3.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return VK_0 + 1 + (scancode - SDL_SCANCODE_1);
    switch (scancode)
    {
    case SDL_SCANCODE_0: return VK_0;
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
    case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return VK_OEM_2;
    case SDL_SCANCODE_GRAVE: return VK_OEM_3;
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
    case SDL_SCANCODE_BACKSLASH: return VK_OEM_5;
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
    case SDL_SCANCODE_NONUSBACKSLASH: return VK_OEM_102;
    default: return 0;
    }
}

// The extended flag separates keys that share a virtual key: right Ctrl from left, keypad Enter
// from Return, and Home from keypad 7 without Num Lock, which is VK_HOME too but is not listed
// here.
bool IsExtendedKey(int keycode)
{
    switch (keycode)
    {
    case SDLK_RCTRL:
    case SDLK_RALT:
    case SDLK_INSERT:
    case SDLK_DELETE:
    case SDLK_HOME:
    case SDLK_END:
    case SDLK_PAGEUP:
    case SDLK_PAGEDOWN:
    case SDLK_LEFT:
    case SDLK_RIGHT:
    case SDLK_UP:
    case SDLK_DOWN:
    case SDLK_KP_ENTER:
    case SDLK_KP_DIVIDE:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_PRINTSCREEN:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_APPLICATION:
        return true;
    default:
        return false;
    }
}

// The two Shift keys differ by scan code, whereas the Ctrl pair and the Alt pair share one and
// differ by the extended flag. Other keys leave the scan code field of the key data at zero.
unsigned ScanCodeOf(int keycode)
{
    switch (keycode)
    {
    case SDLK_LSHIFT: return SCAN_CODE_LEFT_SHIFT;
    case SDLK_RSHIFT: return SCAN_CODE_RIGHT_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 0x1D;
    case SDLK_LALT:
    case SDLK_RALT: return 0x38;
    default: return 0;
    }
}

std::uint32_t ButtonFlag(Uint8 button)
{
    switch (button)
    {
    case SDL_BUTTON_LEFT: return MK_LBUTTON;
    case SDL_BUTTON_RIGHT: return MK_RBUTTON;
    case SDL_BUTTON_MIDDLE: return MK_MBUTTON;
    default: return 0;
    }
}

// The button's message; index 0 down, 1 up, 2 double-click.
unsigned ButtonMessage(std::uint32_t flag, int kind)
{
    // Relies on a button's down, up and double-click messages being consecutive numbers. A flag
    // that is neither left nor right counts as middle, so the caller must drop a zero flag first.
    const unsigned first = flag == MK_LBUTTON   ? MESSAGE_LEFT_BUTTON_DOWN
                           : flag == MK_RBUTTON ? MESSAGE_RIGHT_BUTTON_DOWN
                                                : MESSAGE_MIDDLE_BUTTON_DOWN;
    return first + static_cast<unsigned>(kind);
}
} // namespace

// The key code goes first so that letters follow the layout: the A key of a French keyboard is
// VK_A although it sits where the US layout has Q. Its é key has no entry by key code and falls
// back to its position, giving VK_0 + 2.
int SdlKeyToVirtualKey(int keycode, int scancode, unsigned modifiers)
{
    if (const int key = KeycodeToVirtualKey(keycode, (modifiers & KMOD_NUM) != 0))
        return key;
    return ScancodeToVirtualKey(scancode);
}

// Combines the buttons held now with the modifiers of the last key event.
std::uint32_t CSdlInputTranslator::MouseFlags() const
{
    std::uint32_t flags = m_Buttons;
    if (m_Modifiers & KMOD_SHIFT)
        flags |= MK_SHIFT;
    if (m_Modifiers & KMOD_CTRL)
        flags |= MK_CONTROL;
    return flags;
}

void CSdlInputTranslator::Translate(const SDL_Event& event, std::vector<SWindowMessage>& out)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        const SDL_Keysym& keysym = event.key.keysym;
        // SDL has already applied the key to the modifier state it reports.
        m_Modifiers = keysym.mod;
        const int key = SdlKeyToVirtualKey(keysym.sym, keysym.scancode, keysym.mod);
        // The modifiers are stored before this return, so even a key without a virtual key keeps
        // them current for later mouse and text events.
        if (key == 0)
            return;
        const bool down = event.type == SDL_KEYDOWN;
        const bool alt = (keysym.mod & KMOD_ALT) != 0;
        const bool control = (keysym.mod & KMOD_CTRL) != 0;
        // Alt makes a key a system key unless Ctrl is held too; F10 is one regardless. The test
        // for VK_MENU is needed for Alt's own release, when SDL's modifiers no longer contain Alt.
        // So Alt+F4 is a system key and Ctrl+Alt+F4 an ordinary one.
        const bool system = ((alt || key == VK_MENU) && !control) || key == VK_F10;

        // The 1 is the repeat count in the low bits of the key data.
        std::uint32_t data = 1 | (ScanCodeOf(keysym.sym) << KEY_DATA_SCAN_CODE_SHIFT);
        if (IsExtendedKey(keysym.sym))
            data |= KEY_DATA_EXTENDED;
        if (system && alt)
            data |= KEY_DATA_ALT_DOWN;
        // A release always follows a held key, so it carries this flag as well as auto-repeat
        // does; a first press does not.
        if (!down || event.key.repeat)
            data |= KEY_DATA_PREVIOUS_DOWN;
        if (!down)
            data |= KEY_DATA_RELEASED;
        const unsigned message = down ? (system ? MESSAGE_SYSTEM_KEY_DOWN : MESSAGE_KEY_DOWN)
                                      : (system ? MESSAGE_SYSTEM_KEY_UP : MESSAGE_KEY_UP);
        out.push_back({message, static_cast<std::uint32_t>(key), static_cast<std::int32_t>(data)});

        // The characters of these keys come from the key, not from SDL's text input.
        if (down && !alt && !control)
        {
            // The character follows its key-down message. Keypad Enter yields 13 as well, since it
            // has already become VK_RETURN.
            std::uint32_t character = 0;
            switch (key)
            {
            case VK_RETURN: character = 13; break;
            case VK_TAB: character = 9; break;
            case VK_BACK: character = 8; break;
            case VK_ESCAPE: character = 27; break;
            default: break;
            }
            if (character != 0)
                out.push_back({MESSAGE_CHAR, character, static_cast<std::int32_t>(data)});
        }
        return;
    }
    case SDL_TEXTINPUT:
    {
        // With Alt alone held Windows sends system characters, which the engine
        // does not take.
        if ((m_Modifiers & KMOD_ALT) && !(m_Modifiers & KMOD_CTRL))
            return;
        // The search for the terminator stops at the end of the event's fixed array. Each
        // converted byte becomes one message, so é, two bytes in UTF-8, arrives as the single
        // character 233; the unsigned cast below keeps it from turning negative.
        const char* text = event.text.text;
        const std::size_t length =
            static_cast<std::size_t>(std::find(text, text + sizeof(event.text.text), '\0') - text);
        // As in a Windows window of the code page, a character that it lacks
        // arrives as "?", so that the player sees it was not taken.
        for (const char c : Utf8ToWindows1252(std::string_view(text, length), '?'))
            out.push_back({MESSAGE_CHAR, static_cast<unsigned char>(c), 1});
        return;
    }
    case SDL_MOUSEMOTION:
        m_X = event.motion.x;
        m_Y = event.motion.y;
        out.push_back({MESSAGE_MOUSE_MOVE, MouseFlags(), MakeLParam(m_X, m_Y)});
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        // Buttons other than left, right and middle leave before the stored position and buttons
        // change.
        const std::uint32_t flag = ButtonFlag(event.button.button);
        if (flag == 0)
            return;
        m_X = event.button.x;
        m_Y = event.button.y;
        // Clicks counted 1, 2, 3, 4 give kinds 0, 2, 0, 2.
        int kind;
        if (event.type == SDL_MOUSEBUTTONDOWN)
        {
            m_Buttons |= flag;
            // Windows turns the second click of a pair into a double-click; the
            // third starts a new pair.
            kind = (event.button.clicks >= 2 && event.button.clicks % 2 == 0) ? 2 : 0;
        }
        else
        {
            m_Buttons &= ~flag;
            kind = 1;
        }
        // The flags are read after m_Buttons changed, so a press includes its own button and a
        // release does not.
        out.push_back({ButtonMessage(flag, kind), MouseFlags(), MakeLParam(m_X, m_Y)});
        return;
    }
    case SDL_MOUSEWHEEL:
    {
        // Held in 64 bits so that neither the negation nor the multiplication by WHEEL_DELTA can
        // overflow.
        std::int64_t notches = event.wheel.y;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            notches = -notches;
        // A purely horizontal scroll has no vertical part and sends nothing.
        if (notches == 0)
            return;
        // The amount must fit the signed upper half of the word. With the Windows delta of 120,
        // one notch down is -120, stored as 0xFF88; 300 notches would be 36000 and stop at 32767.
        const std::int64_t amount = std::clamp<std::int64_t>(notches * WHEEL_DELTA, -32768, 32767);
        const std::uint32_t word = (static_cast<std::uint32_t>(amount) & 0xFFFFu) << 16 | MouseFlags();
#if SDL_VERSION_ATLEAST(2, 26, 0)
        // From SDL 2.26 the wheel event has its own position; before that, the last motion or
        // button position is used.
        m_X = event.wheel.mouseX;
        m_Y = event.wheel.mouseY;
#endif
        out.push_back({MESSAGE_MOUSE_WHEEL, word, MakeLParam(m_X, m_Y)});
        return;
    }
    case SDL_WINDOWEVENT:
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Width and height share one 32-bit value, 16 bits each, hence the clamp.
            out.push_back({MESSAGE_SIZE, 0, MakeLParam(std::clamp(event.window.data1, 0, 0xFFFF),
                                                       std::clamp(event.window.data2, 0, 0xFFFF))});
            return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.push_back({MESSAGE_ACTIVATE, 1, 0});
            return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.push_back({MESSAGE_ACTIVATE, 0, 0});
            return;
        case SDL_WINDOWEVENT_LEAVE:
            out.push_back({MESSAGE_MOUSE_LEAVE, 0, 0});
            return;
        default:
            return;
        }
    case SDL_QUIT:
        out.push_back({MESSAGE_CLOSE, 0, 0});
        return;
    default:
        return;
    }
}

namespace
{
// The sixteen cursors of a mouse as SDL cursors. An animated cursor keeps one SDL
// cursor per frame and switches them by the time since it was shown.
class CSdlCursorDevice : public CCursorDevice
{
public:
    // The reader may be empty; LoadCursor then fails, while the arrow cursor still works.
    explicit CSdlCursorDevice(CursorFileReader reader) : m_Reader(std::move(reader)) {}

    ~CSdlCursorDevice() override
    {
        // Quitting SDL's video frees every cursor already.
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
            return;
        for (SSlot& slot : m_Slots)
            FreeFrames(slot);
        // The arrow is shared by the slots, so it is freed once here and not by FreeFrames.
        if (m_Arrow)
            SDL_FreeCursor(m_Arrow);
    }

    bool LoadCursor(int slot, const std::string& fileName) override
    {
        if (!IsSlot(slot) || !m_Reader)
            return false;
        std::vector<unsigned char> bytes;
        if (!m_Reader(fileName, bytes))
            return false;
        SCursor cursor;
        std::string error;
        if (!ReadCursorFile(bytes.data(), bytes.size(), cursor, error))
            return false;

        // Built apart from the slot, so that a failure at a later frame frees only the new cursors
        // and the old ones stay in use.
        SSlot loaded;
        for (SCursorImage& image : cursor.m_Frames)
        {
            // The surface borrows the image's pixels without copying them, so the image must
            // outlive it. SDL_CreateColorCursor takes its own copy, which lets the surface go at
            // once. The row length is width x 4 bytes, 128 for a 32-pixel image.
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
                image.m_Rgba.data(), image.m_Width, image.m_Height, 32, image.m_Width * 4, SDL_PIXELFORMAT_RGBA32);
            SDL_Cursor* frame = surface ? SDL_CreateColorCursor(surface, image.m_HotX, image.m_HotY) : nullptr;
            if (surface)
                SDL_FreeSurface(surface);
            if (!frame)
            {
                FreeFrames(loaded);
                return false;
            }
            loaded.m_Frames.push_back(frame);
        }
        loaded.m_Sequence = std::move(cursor.m_Sequence);
        loaded.m_Rates = std::move(cursor.m_Rates);

        SSlot& target = m_Slots[static_cast<std::size_t>(slot)];
        // The old cursors must be freed before the assignment, which would otherwise drop their
        // raw pointers.
        FreeFrames(target);
        target = std::move(loaded);
        // Freeing the cursor on screen makes SDL fall back to its default, so the shown slot is
        // applied again, with its animation restarted.
        if (slot == m_Shown)
            ShowCursor(slot);
        return true;
    }

    void SetArrowCursor(int slot) override
    {
        if (!IsSlot(slot))
            return;
        SSlot& target = m_Slots[static_cast<std::size_t>(slot)];
        FreeFrames(target);
        // Set after FreeFrames, which resets the whole slot, this mark included.
        target.m_Arrow = true;
        if (slot == m_Shown)
            ShowCursor(slot);
    }

    // Restarts the animation even when the slot is already shown. An empty slot leaves the current
    // cursor on screen but is remembered, so a later LoadCursor into it shows the new cursor at
    // once.
    void ShowCursor(int slot) override
    {
        if (!IsSlot(slot))
            return;
        m_Shown = slot;
        m_ShownAt = SDL_GetTicks64();
        m_Step = 0;
        Apply();
    }

    void Animate() override
    {
        // Negative until the first ShowCursor.
        if (m_Shown < 0)
            return;
        const SSlot& slot = m_Slots[static_cast<std::size_t>(m_Shown)];
        // Static cursors, arrow slots and empty slots stop here.
        if (slot.m_Sequence.size() < 2)
            return;
        // A rate below 1 counts as 1 here and in the walk below; the two must agree, and the cycle
        // must not be zero as a divisor. The walk also needs one rate for each step.
        std::uint64_t cycle = 0;
        for (const int rate : slot.m_Rates)
            cycle += static_cast<std::uint64_t>(std::max(rate, 1));
        // Multiplying before dividing keeps fractions of a second. With rates 6, 6 and 12 the
        // cycle is 24; after 500 ms, 30 jiffies have passed, which leaves 6, and the walk uses up
        // step 0 and stops at step 1.
        std::uint64_t jiffies = (SDL_GetTicks64() - m_ShownAt) * 60 / 1000 % cycle;
        std::size_t step = 0;
        while (step + 1 < slot.m_Sequence.size() &&
               jiffies >= static_cast<std::uint64_t>(std::max(slot.m_Rates[step], 1)))
        {
            jiffies -= static_cast<std::uint64_t>(std::max(slot.m_Rates[step], 1));
            ++step;
        }
        // SDL is called only when the step changes. As the step comes from elapsed time, a slow
        // frame skips steps rather than slowing the animation.
        if (step != m_Step)
        {
            m_Step = step;
            Apply();
        }
    }

private:
    // The frames are owned raw pointers with no destructor to free them; a slot must pass through
    // FreeFrames before it is overwritten or dropped.
    struct SSlot
    {
        std::vector<SDL_Cursor*> m_Frames;
        std::vector<int> m_Sequence;
        std::vector<int> m_Rates;
        // Only a mark: the arrow cursor itself belongs to the device.
        bool m_Arrow = false;
    };

    static bool IsSlot(int slot) { return slot >= 0 && slot < MOUSE_CURSOR_COUNT; }

    static void FreeFrames(SSlot& slot)
    {
        for (SDL_Cursor* frame : slot.m_Frames)
            SDL_FreeCursor(frame);
        slot = SSlot();
    }

    // Shows the current step of the shown slot.
    void Apply()
    {
        // Needs a valid m_Shown, which ShowCursor and Animate check before calling.
        const SSlot& slot = m_Slots[static_cast<std::size_t>(m_Shown)];
        if (slot.m_Arrow)
        {
            // Made at first use; if SDL fails to make it, the next call tries again.
            if (!m_Arrow)
                m_Arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
            if (m_Arrow)
                SDL_SetCursor(m_Arrow);
            return;
        }
        if (m_Step >= slot.m_Sequence.size())
            return;
        // A negative index becomes a huge unsigned one and fails the range test below.
        const std::size_t frame = static_cast<std::size_t>(slot.m_Sequence[m_Step]);
        if (frame < slot.m_Frames.size())
            SDL_SetCursor(slot.m_Frames[frame]);
    }

    CursorFileReader m_Reader;
    std::array<SSlot, MOUSE_CURSOR_COUNT> m_Slots;
    SDL_Cursor* m_Arrow = nullptr;
    int m_Shown = -1;
    std::uint64_t m_ShownAt = 0;
    std::size_t m_Step = 0;
};
} // namespace

// Reads the whole file, replacing the contents of bytes on success. A CFileException becomes
// false; other exceptions pass through to the caller.
bool ReadCursorFileFromFileSystem(const std::string& name, std::vector<unsigned char>& bytes)
{
    try
    {
        CFile file(CStream::TYPE_BINARY, name, false);
        CByteBuffer buffer;
        if (!file.ReadAll(buffer))
            return false;
        bytes.assign(buffer.GetData(), buffer.GetData() + buffer.GetSize());
        return true;
    }
    catch (const CFileException&)
    {
        return false;
    }
}

std::unique_ptr<CCursorDevice> CreateSdlCursorDevice(CursorFileReader reader)
{
    return std::make_unique<CSdlCursorDevice>(std::move(reader));
}

std::unique_ptr<CMouse> CreateSdlMouse(SDL_Window* window, bool fullScreen, CursorFileReader reader)
{
    // Without a window the mouse starts with a size of 0 x 0.
    int width = 0;
    int height = 0;
    if (window)
        SDL_GetWindowSize(window, &width, &height);
    return std::make_unique<CWinMouse>(fullScreen, width, height, CreateSdlCursorDevice(std::move(reader)));
}
