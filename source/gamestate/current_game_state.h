#pragma once
// The live game state: exactly one at a time, made on first use and kept
// for every new game (it is reset, not replaced). It adds the flags the
// front end, the in-game view and the loading of a game set.

#include "gamestate/game_state.h"

class CPlayerScreen;

class CCurrentGameState : public CGameState
{
public:
    // The live game state, made when there is none; never null.
    static CCurrentGameState& Get();
    static CCurrentGameState& GetInstance() { return Get(); }
    // The live game state or null, making none.
    static CCurrentGameState* Peek();
    // Replaces the live game state, deleting the previous one when it
    // differs; null drops it, so that the next Get makes a fresh one.
    static void SetInstance(CCurrentGameState* state);

    // Set while a saved game is read.
    bool IsLoading() const { return m_Loading; }
    void SetLoading(bool loading) { m_Loading = loading; }
    bool IsTutorial() const { return m_Tutorial; }
    void SetTutorial(bool tutorial) { m_Tutorial = tutorial; }
    // 1 to 6 while a tutorial runs.
    int GetTutorialNumber() const { return m_TutorialNumber; }
    void SetTutorialNumber(int number) { m_TutorialNumber = number; }
    // Set while the in-game view is entered.
    bool IsGameRunning() const { return m_GameRunning; }
    void SetGameRunning(bool running) { m_GameRunning = running; }
    // The in-game shell while a game is played, null outside one (not
    // owned): the messages to the local player are shown through it.
    CPlayerScreen* GetInGameIdler() const;
    void SetInGameIdler(CPlayerScreen* idler);

protected:
    // Through the in-game shell while a game is played.
    void AnnounceVictory(const CFaction& faction) override;
    void ClearLoadingFlag() override { m_Loading = false; }
    void SetLoadingFlag() override { m_Loading = true; }
    bool IsLoadingFlagSet() const override { return m_Loading; }
    void ClearViewFlags() override;
    bool IsTutorialRunning() const override { return m_Tutorial; }
    void SetRunningFlag(bool running) override { m_GameRunning = running; }

private:
    bool m_Loading = false;
    bool m_Tutorial = false;
    int m_TutorialNumber = 0;
    bool m_GameRunning = false;
    CPlayerScreen* m_InGameIdler = nullptr;
};
