#pragma once
// The meeting point of SDL2 and the engine's input: SDL events become the window
// messages of window_message.h (virtual-key codes, Windows-1252 characters,
// double-clicks, 120 a wheel notch), and cursor files become SDL cursors. Only
// sdl_input.cpp includes SDL.

#include "input/window_message.h"
#include "text/code_page.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;
struct SDL_Window;
class CCursorDevice;
class CMouse;

// Reads a whole file by name; false when it cannot. The program passes a reader
// over its virtual file system.
using CursorFileReader = std::function<bool(const std::string& name, std::vector<unsigned char>& bytes)>;

class CSdlInputTranslator
{
public:
    // Appends the messages that the event gives (often one, none for events of no
    // interest):
    // - key down and up: MESSAGE_KEY_DOWN / MESSAGE_KEY_UP, or the system forms
    //   while Alt is held without Ctrl, for Alt itself and for F10; the word is the
    //   virtual-key code, the long the key data (repeat count 1, scan codes that
    //   tell the Shift keys apart, the extended bit of the right Ctrl and Alt, Alt
    //   in bit 29 of the system forms, the previous state and the release bits).
    //   Enter, Tab, Backspace and Escape also give their character (13, 9, 8, 27)
    //   unless Alt or Ctrl is held, as the text input of SDL leaves them out;
    // - text input: one MESSAGE_CHAR per character, its Windows-1252 byte, or
    //   "?" for a character the code page lacks (control characters and
    //   malformed sequences are dropped); none while Alt is held without Ctrl;
    // - motion: MESSAGE_MOUSE_MOVE; buttons: down, up, and for every second click
    //   of a series the double-click message in place of the down; the wheel:
    //   MESSAGE_MOUSE_WHEEL with 120 a notch, positive away from the user. The long
    //   holds the client position, the word the MK_ flags;
    // - window: MESSAGE_SIZE, MESSAGE_ACTIVATE (1 gained, 0 lost),
    //   MESSAGE_MOUSE_LEAVE; quit: MESSAGE_CLOSE.
    void Translate(const SDL_Event& event, std::vector<SWindowMessage>& out);

private:
    std::uint32_t MouseFlags() const;

    // The buttons held (MK_ flags), the modifier state of the last key event and
    // the last cursor position.
    std::uint32_t m_Buttons = 0;
    unsigned m_Modifiers = 0;
    int m_X = 0;
    int m_Y = 0;
};

// The virtual-key code of an SDL key (key code, scan code, modifier state), by the
// key code where it names a key of the US layout, else by the scan code; keypad
// keys follow Num Lock. 0 when the key has none.
int SdlKeyToVirtualKey(int keycode, int scancode, unsigned modifiers);

// The default reader: the file from the virtual file system; false (after the
// file system's log line) when it cannot be opened or read.
bool ReadCursorFileFromFileSystem(const std::string& name, std::vector<unsigned char>& bytes);

// The cursor device of the SDL video subsystem; cursor files are read through
// the reader. Without video, loading fails and showing does nothing.
std::unique_ptr<CCursorDevice> CreateSdlCursorDevice(CursorFileReader reader = ReadCursorFileFromFileSystem);

// The window-message mouse for an SDL window (its client size taken from the
// window; null gives 0 x 0 until a size message), with an SDL cursor device.
std::unique_ptr<CMouse> CreateSdlMouse(SDL_Window* window, bool fullScreen,
                                       CursorFileReader reader = ReadCursorFileFromFileSystem);
