// The live game state.

#include "gamestate/current_game_state.h"

#include "gamestate/live_services.h"
#include "gamestate/player_screen.h"
#include "rules/scenario.h"

#include <memory>

namespace
{
// Deletes the live instance when the program ends.
std::unique_ptr<CCurrentGameState>& LiveInstance()
{
    static std::unique_ptr<CCurrentGameState> instance;
    return instance;
}
} // namespace

CCurrentGameState& CCurrentGameState::Get()
{
    std::unique_ptr<CCurrentGameState>& instance = LiveInstance();
    if (!instance)
    {
        // Stored before the services are installed, so a call to Get during that step finds this
        // instance and does not make a second one.
        instance = std::make_unique<CCurrentGameState>();
        InstallLiveServices();
    }
    return *instance;
}

CCurrentGameState* CCurrentGameState::Peek()
{
    return LiveInstance().get();
}

void CCurrentGameState::SetInstance(CCurrentGameState* state)
{
    std::unique_ptr<CCurrentGameState>& instance = LiveInstance();
    // Resetting to the pointer already held would delete the state and leave a dangling pointer
    // behind.
    if (instance.get() != state)
        instance.reset(state);
}

// Leaves m_Tutorial and the in-game shell as they are; just the tutorial's number goes back to 0.
void CCurrentGameState::ClearViewFlags()
{
    m_Loading = false;
    m_GameRunning = false;
    m_TutorialNumber = 0;
}

CPlayerScreen* CCurrentGameState::GetInGameIdler() const
{
    return m_InGameIdler;
}

void CCurrentGameState::SetInGameIdler(CPlayerScreen* idler)
{
    m_InGameIdler = idler;
}

void CCurrentGameState::AnnounceVictory(const CFaction& faction)
{
    // Without a shell the base class handles the victory. The shell is also told whether a
    // scenario is set.
    if (m_InGameIdler == nullptr)
    {
        CGameState::AnnounceVictory(faction);
        return;
    }
    m_InGameIdler->AnnounceVictory(faction, GetScenario() != nullptr);
}
