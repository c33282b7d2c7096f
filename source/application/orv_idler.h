#pragma once
// The game's idler base: the front end, the in-game view and the other modes
// of the game derive from it. Commands reach the current view through it and
// ask it for what belongs to the screen (pause, speed, the start of a game,
// the lobby); a view that does not offer an operation ignores the call.

#include "platform/idler.h"

#include <string>

class CBookmark;
class CEvent;
class CEventScope;
class CScenario;
class CSession;

class COrvIdler : public CIdler
{
public:
    // The installed view when there is one; otherwise the application's
    // current idler when it is a game view; otherwise a view that ignores
    // every call and has no session.
    static COrvIdler& GetCurrent();
    // Installs the view that GetCurrent answers (null removes it); not owned.
    static void SetCurrent(COrvIdler* view);

    // The session the view's commands are posted to; null when it has none.
    virtual CSession* GetSession() const { return m_Session; }
    void SetSession(CSession* session) { m_Session = session; }

    virtual bool IsPaused() const { return false; }
    // True only for the front end.
    virtual bool IsFrontEnd() const { return false; }
    // A game of several machines; the connection to the host was lost. Both
    // answer from the view's session (false without one).
    virtual bool IsMultiplayer() const;
    virtual bool IsHostLost() const;
    // Pauses (true) or resumes the game on behalf of the named player.
    virtual void RequestPause(bool pause, const std::string& playerName);
    // A machine falls too far behind: pause the game, or lower the speed.
    virtual void RequestLagPause();
    virtual void RequestLowerSpeed();
    virtual void StartGame();
    virtual void LobbyStartGame();
    virtual void SelectScenario(const CScenario& scenario);
    // The host chose the start bookmark; the game setup screen shows it.
    virtual void SelectBookmark(const CBookmark& bookmark);
    virtual void ClearBookmark();
    virtual void ReopenLobby();
    // An autosave starts (true) or has ended.
    virtual void Autosave(bool start);
    // The top panel shows the player's country again at its next frame.
    virtual void RefreshTopPanel();

    // The game clock's hooks, called by the hourly tick after the hour's
    // updates: the hour, and a new day, month or year.
    virtual void OnHourPassed();
    virtual void OnDayPassed();
    virtual void OnMonthPassed();
    virtual void OnYearPassed();
    // Opens an information dialog of the interface type with the localised
    // title and description of the two text keys, kept and updated by the
    // view until it closes.
    virtual void ShowInfoDialog(const std::string& interfaceType, const std::string& titleKey,
                                const std::string& descriptionKey);

    // The event windows of the local player: whether one is open for the
    // event, and opening one for the event in the scope. The base opens none
    // (the answer is false): the player's events are then answered by the
    // options' AI chances.
    virtual bool IsEventWindowOpen(const CEvent& event) const;
    virtual bool OpenEventWindow(const CEvent& event, const CEventScope& scope);

    void Update(bool frame) override;
    void Init(CMouse* mouse, CKeyboard* keyboard) override;
    void Enter() override;
    void Leave() override;

private:
    CSession* m_Session = nullptr;
};
