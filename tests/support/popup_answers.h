#pragma once
// How the window tests that let a game run answer what it pops up, as a
// player does: Return agrees to the popup in front, which holds the keyboard
// while it is open, and space lets a game a message paused run on; at the
// end every open popup is answered and the game paused in the same frame.

#include "application/in_game_idler.h"
#include "application/orv_dialog.h"
#include "support/pushed_mouse.h"

#include <SDL.h>

#include <functional>

// One frame of the running game: Return for the popup in front, else space
// when a message paused the game.
inline void PlayOnAFrame(const CInGameIdler& shell, SDL_Window* window, const std::function<void()>& runFrame)
{
    if (shell.FindFrontDialog() != nullptr)
        PushKeyPress(window, SDLK_RETURN, SDL_SCANCODE_RETURN);
    else if (shell.IsPaused())
        PushText(window, " ");
    runFrame();
}

// Return closes the popups still open, the one in front first; whether
// none is left.
inline bool AnswerThePopups(const CInGameIdler& shell, SDL_Window* window, const std::function<void()>& runFrame)
{
    for (int popup = 0; popup < 40 && shell.FindFrontDialog() != nullptr; ++popup)
    {
        PushKeyPress(window, SDLK_RETURN, SDL_SCANCODE_RETURN);
        runFrame();
    }
    return shell.FindFrontDialog() == nullptr;
}

// Return for each popup open, which frees the keyboard at once, and space
// in the same frame: the game stops at the hour it stands at, whatever a
// popup of that hour would have done; then what popped up meanwhile is
// answered. Whether the game stands with no popup open.
inline bool AnswerThePopupsAndPause(const CInGameIdler& shell, SDL_Window* window,
                                    const std::function<void()>& runFrame)
{
    for (const SUpdateableNode& node : shell.GetUpdateables())
        if (const auto* popup = dynamic_cast<const COrvDialog*>(node.m_Updateable);
            popup != nullptr && !popup->IsClosed())
            PushKeyPress(window, SDLK_RETURN, SDL_SCANCODE_RETURN);
    if (!shell.IsPaused())
        PushText(window, " ");
    runFrame();
    return AnswerThePopups(shell, window, runFrame) && shell.IsPaused();
}
