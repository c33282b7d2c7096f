#pragma once
// The window tests make their window through MakeWindowRetrying. A display
// server that is still starting, or busy drawing another test's frames, can
// refuse a window for a moment, and a window test that gave up at once would
// skip where it should have drawn. The window's own start tries the video a
// few times at a short fixed pause; this makes the whole window again, after
// growing pauses. With no display named (DISPLAY, WAYLAND_DISPLAY or
// SDL_VIDEODRIVER) there is nothing to wait for: the first refusal stands.

#include "platform/application_window.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace display_retry
{
// Three tries: the pauses between them are 200 and 400 ms.
constexpr int WINDOW_ATTEMPTS = 3;
constexpr int FIRST_PAUSE_MS = 200;

inline bool IsDisplayNamed()
{
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

// What make() returns; while it throws a CWindowException it is called
// again, and the last try's exception is thrown on.
template <class Make>
auto MakeWindowRetrying(Make&& make) -> decltype(make())
{
    for (int attempt = 1;; ++attempt)
    {
        try
        {
            return make();
        }
        catch (const CWindowException&)
        {
            if (attempt >= WINDOW_ATTEMPTS || !IsDisplayNamed())
                throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(FIRST_PAUSE_MS << (attempt - 1)));
    }
}
} // namespace display_retry
