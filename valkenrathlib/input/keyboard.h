#pragma once
// The keyboard device that the application owns and hands to every idler: the
// interface, the inert default that stands in before the application makes its
// device, the key names of data files and the test for the keys that the GUI
// treats as commands.

#include <cstdint>
#include <string>

// A shortcut from a data file: the key or character code and the message it
// matches, MESSAGE_KEY_DOWN (256) or MESSAGE_CHAR (258); {0, 0} matches nothing.
struct SKeyShortcut
{
    int m_Key = 0;
    int m_Message = 0;

    bool operator==(const SKeyShortcut&) const = default;
};

class CKeyboard
{
public:
    virtual ~CKeyboard();

    // A key message (message, virtual-key code, key data) routed to the keyboard
    // by the window procedure.
    virtual bool OnKeyMessage(unsigned message, std::uint32_t key, std::int32_t keyData) = 0;
    // Once per frame, by the idler.
    virtual bool Update() = 0;
    // The key went down since the last Update.
    virtual bool WasPressed(int key) const = 0;
    // The same answer; the second argument is not used.
    virtual bool WasPressed(int key, int unused) const = 0;
    virtual bool AnyKeyPressed() const = 0;
    // The key is held.
    virtual bool IsDown(int key) const = 0;
    virtual bool IsShiftDown() const = 0;
    virtual bool IsAltDown() const = 0;
    virtual bool IsControlDown() const = 0;

    // The operating system's key state, which the keyboard keeps itself. Every key
    // message (down and up, whether or not the window procedure routes it to
    // OnKeyMessage) is handed here before the window procedure sees it.
    virtual void TrackKeyState(unsigned message, std::uint32_t key, std::int32_t keyData) = 0;
    // The key is down now in the system's key state (Shift, Ctrl and Alt are down
    // while either of their two keys is).
    virtual bool IsKeyStateDown(int key) const = 0;

    // A key name of a data file: "RIGHT", "LEFT", "UP", "DOWN", "ESCAPE",
    // "PAGE_UP", "PAGE_DOWN", "F1" to "F8" and "DEL" name key-down matches;
    // "SPACE", "ENTER" and any one character name character matches. Case matters;
    // anything else gives {0, 0}.
    static SKeyShortcut ParseKeyName(const std::string& name);
};

// The keyboard in use before the application's Init: every query answers false,
// every command does nothing.
class CNullKeyboard : public CKeyboard
{
public:
    bool OnKeyMessage(unsigned message, std::uint32_t key, std::int32_t keyData) override;
    bool Update() override;
    bool WasPressed(int key) const override;
    bool WasPressed(int key, int unused) const override;
    bool AnyKeyPressed() const override;
    bool IsDown(int key) const override;
    bool IsShiftDown() const override;
    bool IsAltDown() const override;
    bool IsControlDown() const override;
    void TrackKeyState(unsigned message, std::uint32_t key, std::int32_t keyData) override;
    bool IsKeyStateDown(int key) const override;
};

// The keys that the GUI treats as commands rather than text: for a character
// message only Tab; for key messages the arrows, Home, End, Insert with Ctrl or
// Shift held, Delete without Shift, Shift, Ctrl, Pause, Escape, F1 to F24, Page Up,
// Page Down and Tab. Ctrl and Shift are read from the keyboard's system key state.
bool IsCommandKey(int key, unsigned message, const CKeyboard& keyboard);
