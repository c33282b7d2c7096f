#pragma once
// Mouse input for the window tests, pushed into SDL's queue as the window
// would receive it from a player: the frame loop's next drain hands it on.

#include "gui/gui_object.h"

#include <gtest/gtest.h>

#include <SDL.h>

inline void PushMotion(SDL_Window* window, SGuiPoint at)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(window);
    event.motion.x = at.m_X;
    event.motion.y = at.m_Y;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

inline void PushButton(SDL_Window* window, Uint32 type, SGuiPoint at, Uint8 button = SDL_BUTTON_LEFT)
{
    SDL_Event event{};
    event.type = type;
    event.button.windowID = SDL_GetWindowID(window);
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = at.m_X;
    event.button.y = at.m_Y;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// A left click as a player makes it: the pointer moves there, the button
// goes down and comes up again.
inline void PushClick(SDL_Window* window, SGuiPoint at)
{
    PushMotion(window, at);
    PushButton(window, SDL_MOUSEBUTTONDOWN, at);
    PushButton(window, SDL_MOUSEBUTTONUP, at);
}
