#pragma once
// A game of several machines stands in the shell's in-game lobby until its
// players are there: the host's start is pressed in the lobby's window, as
// its player presses it. The caller runs its frames and clicks.

#include "application/in_game_idler.h"
#include "application/in_game_lobby.h"
#include "application/ingame_lobby_window.h"
#include "commands/game_room.h"
#include "gui/window.h"

// runUntil(condition, seconds) runs frames until the condition holds (false
// after the seconds); click(element) clicks it through the window's input.
template <class TRunUntil, class TClick>
bool StartFromTheInGameLobby(CInGameIdler& shell, int players, TRunUntil runUntil, TClick click)
{
    CInGameLobby* lobby = nullptr;
    if (!runUntil([&] { return (lobby = dynamic_cast<CInGameLobby*>(shell.GetHotJoinLobby())) != nullptr; }, 30))
        return false;
    CGameRoom& room = lobby->GetRoom();
    const auto ready = [&] {
        return room.GetArrivedCount() >= players && room.CanStart() && !room.IsHoldingClock() &&
               lobby->GetWindow() != nullptr && lobby->GetWindow()->GetWindow() != nullptr;
    };
    return runUntil(ready, 120) && click(lobby->GetWindow()->GetWindow()->FindButton("start_button")) &&
           runUntil([&] { return shell.IsSessionLive(); }, 30);
}
