#pragma once
// The player's screen of a test: the null screen that also holds the
// session, installed at both doors of the simulation at once, as the window
// program's game views are. Tests derive from it to record what a rule asks
// of the screen.

#include "gamestate/player_screen.h"
#include "gamestate/session_door.h"

class CTestScreen : public CPlayerScreen, public ISessionHolder
{
public:
    CSession* GetSession() const override { return m_Session; }
    void SetSession(CSession* session) { m_Session = session; }

    // Installs the screen and its session at the doors (null removes both).
    static void SetCurrent(CTestScreen* screen)
    {
        CPlayerScreen::SetCurrent(screen);
        SetSessionHolder(screen);
    }

private:
    CSession* m_Session = nullptr;
};
