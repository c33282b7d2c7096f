#pragma once
// The in-game lobby of a multiplayer game that the shell entered: the game
// room, which holds the game until every player is there and the host's
// start has run, and its window when the shell has a GUI.

#include "application/hot_join_lobby.h"

#include <memory>
#include <string>

class CGameRoom;
class CInGameIdler;
class CIngameLobbyWindow;
class CSession;

class CInGameLobby : public IHotJoinLobby
{
public:
    CInGameLobby(CInGameIdler& shell, CSession& session, const std::string& localPlayerName);
    // The lobby of a running game joined from the front end, whose room
    // holds the game received: the room's arrival follows the take-up.
    CInGameLobby(CInGameIdler& shell, std::unique_ptr<CGameRoom> joinedRoom);
    ~CInGameLobby() override;
    CInGameLobby(const CInGameLobby&) = delete;
    CInGameLobby& operator=(const CInGameLobby&) = delete;

    void Update() override;
    bool IsSessionLive() const override;
    bool HasStarted() const override;
    void OnGameStarted() override;
    void Reopen() override;

    CGameRoom& GetRoom() const { return *m_Room; }
    // Null without a GUI.
    CIngameLobbyWindow* GetWindow() const { return m_Window.get(); }

private:
    void BuildWindow(CInGameIdler& shell);

    std::unique_ptr<CGameRoom> m_Room;
    std::unique_ptr<CIngameLobbyWindow> m_Window;
};
