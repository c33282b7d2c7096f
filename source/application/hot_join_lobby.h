#pragma once
// What the in-game shell asks of the hot-join lobby of a multiplayer game:
// the player list of a running game, where players who dropped out come
// back. The shell owns it, runs its step every frame and lets the game run
// on this machine only while the lobby reports the session live.

class IHotJoinLobby
{
public:
    virtual ~IHotJoinLobby() = default;
    // The lobby's frame, after the session's update of the same frame.
    virtual void Update() = 0;
    // Every player is in and the game may run; false while the lobby holds
    // the game for a player on the way in.
    virtual bool IsSessionLive() const = 0;
    // The host's start ran on this machine: the game runs.
    virtual void OnGameStarted() {}
    // The host's start has run here.
    virtual bool HasStarted() const { return true; }
    // The host reopened the lobby on every machine: the game halts again.
    virtual void Reopen() {}
};
