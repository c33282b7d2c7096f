#pragma once
// What the player and setup commands ask of the screens that run a game's
// setup and of the in-game lobby. The screens register themselves under their
// fixed identities; a command finds them there, checked for their class, and
// does nothing with a screen that is not registered.

#include "net/game_launched_interface.h"
#include "persistence/id.h"
#include "persistence/reference_object.h"

#include <cstdint>
#include <string>

class CHumanPlayer;
class COrvDate;

// The game setup screen; the lobby server's launch notice reaches it too.
class CLobbyInterface : public CGameLaunchedInterface
{
public:
    static constexpr CID FIXED_ID{28, 32};

    // The registered setup screen, or null.
    static CLobbyInterface* Find();

    virtual void OnPlayerAdded(const std::string& name, int playerId) = 0;
    virtual void OnPlayerRemoved(const std::string& name, int playerId) = 0;
    virtual void OnPlayerChanged(const CHumanPlayer& player) = 0;
    // A loaded saved game is reverted to a fresh game state.
    virtual void Reset(bool clear, const COrvDate& date) = 0;
    // The game-play options changed; the option boxes show them again.
    virtual void OnOptionsChanged() = 0;
    // The player's machine loaded the setup's saved game (or failed to);
    // the checksum is that of the bytes it loaded.
    virtual void OnSaveLoaded(int playerId, bool loaded, std::int32_t checksum) = 0;
};

// The in-game lobby, where players join a running game.
class CIngameLobby : public CReferenceObject
{
public:
    virtual void OnPlayerArrived(const std::string& name, int playerId) = 0;
    virtual void OnPlayerLeft(const std::string& name, int playerId) = 0;
};
