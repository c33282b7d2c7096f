#pragma once
// The application's one top-level window as the application sees it: a queue of
// window messages that the frame loop drains each frame, a default processing for
// the messages the application leaves alone, and the posted quit message. The SDL
// window (sdl_window.h) is the real one; tests give the application their own.

#include "input/window_message.h"
#include "platform/exception.h"

#include <cstdint>
#include <string>

struct SDL_Window;

// Window messages of the window itself, beside the input messages of
// window_message.h.
enum : unsigned
{
    MESSAGE_DESTROY = 2,
    MESSAGE_QUIT = 18,                    // word: the exit code; never reaches a window procedure
    MESSAGE_ACTIVATE_APPLICATION = 28,    // word: 1 activated, 0 deactivated
    MESSAGE_SET_CURSOR = 32,
    MESSAGE_GET_MIN_MAX_INFO = 36,        // see CWindowMessageHandler::OnGetMinMaxInfo
    MESSAGE_NC_LEFT_BUTTON_DOWN = 161,    // word: hit-test code (2 the caption)
    MESSAGE_NC_LEFT_BUTTON_UP = 162,
};

// The word parameter of the activation message.
enum : unsigned
{
    ACTIVATE_INACTIVE = 0,
    ACTIVATE_ACTIVE = 1,
    ACTIVATE_CLICK_ACTIVE = 2,
};

// The hit-test code of the caption (non-client button messages).
constexpr std::uint32_t HIT_TEST_CAPTION = 2;

// The sizes a user may drag the window to, in pixels.
struct SMinMaxInfo
{
    int m_MinTrackWidth = 0;
    int m_MinTrackHeight = 0;
    int m_MaxTrackWidth = 0;
    int m_MaxTrackHeight = 0;
};

// The window procedure of a window: every message the window's queue gives is
// handed here, and the window asks it for the sizes it may take.
class CWindowMessageHandler
{
public:
    virtual ~CWindowMessageHandler();

    // The message's result (0 for most messages).
    virtual std::int64_t HandleWindowMessage(const SWindowMessage& message) = 0;
    // A window asks once, after it is made; null asks for nothing and answers 0.
    virtual std::int64_t OnGetMinMaxInfo(SMinMaxInfo* info) = 0;
};

// What the window is made from.
struct SWindowCreation
{
    // The window's title.
    std::string m_Name;
    int m_Width = 0;
    int m_Height = 0;
    bool m_FullScreen = false;
};

class CApplicationWindow
{
public:
    virtual ~CApplicationWindow();

    // Shows the window in its default state.
    virtual void Show() = 0;
    // Brings what the window shows up to date.
    virtual void Update() = 0;
    // Removes every waiting message and hands each to the handler. A posted quit
    // message comes after all others and is not handed on. The last message
    // removed is written to last, which is left as it was when none was waiting.
    virtual void PumpMessages(CWindowMessageHandler& handler, SWindowMessage& last) = 0;
    // Posts the quit message with the exit code as its word.
    virtual void PostQuitMessage(int exitCode) = 0;
    // What the system does with a message its window procedure leaves alone:
    // closing the window destroys it (the handler then receives MESSAGE_DESTROY).
    virtual std::int64_t DefaultProcedure(CWindowMessageHandler& handler, const SWindowMessage& message) = 0;
    // The SDL window, for the mouse and the graphics device; null when there is none.
    virtual SDL_Window* GetSdlWindow() const = 0;
};

// A window that could not be made: no display, or no OpenGL 3.3 core context.
class CWindowException : public CException
{
public:
    using CException::CException;
};
