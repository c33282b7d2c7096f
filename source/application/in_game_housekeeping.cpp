// The in-game frame's housekeeping: the panels, the pause timer of the time
// log, the sessions, the updateables, the camera's input lock, and the
// windows and the tutorial that follow.

#include "application/in_game_idler.h"

#include "ai/ai_script_context.h"
#include "application/hot_join_lobby.h"
#include "application/map_camera.h"
#include "application/orv_application.h"
#include "frontend/settings_screen_forms.h"
#include "gamestate/current_game_state.h"
#include "gamestate/phase_times.h"
#include "stagedsetup/staged_setup_manager.h"
#include "net/session.h"
#include "platform/log.h"
#include "screens/goto_box.h"
#include "screens/province_view.h"
#include "screens/top_bar.h"
#include "screens/triggered_modifiers_view.h"
#include "screens/victory_conditions_window.h"

namespace
{
// Kept for the process, from game to game: when the running stretch that the
// next paused frame logs began (0: not yet), and whether that pause is logged.
float s_PauseTimerStart = 0.0f;
bool s_PauseLogged = false;
} // namespace

void CInGameIdler::UpdateHousekeeping()
{
    // The staged setup's bar refreshes in the staged setup's own step
    // (in_game_staged_setup.cpp); while that mode is active it takes the top
    // bar's place.
    if (m_TopBar != nullptr)
    {
        if (!CStagedSetupManager::GetInstance().IsActive())
            m_TopBar->Update();
        m_TopBar->UpdatePauseBackground();
    }
    m_MessageRowsAdded = false;
    const auto now = static_cast<float>(GetEngineTime());
    if (!m_Paused)
    {
        s_PauseLogged = false;
        if (s_PauseTimerStart == 0.0f)
            s_PauseTimerStart = now;
    }
    else if (!s_PauseLogged)
    {
        CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_TIMING)
            << "Timer check for " << CCurrentGameState::Get().GetDate().ToString() << " at "
            << now - s_PauseTimerStart << " seconds." << std::endl;
        s_PauseTimerStart = 0.0f;
        s_PauseLogged = true;
    }
    // A multiplayer game's start of play comes before any hour that the
    // session's commands may run.
    if (IsMultiplayerGame() && IsGameRunning())
        RunFirstMultiplayerAIStep();
    if (CSession* session = GetSession())
    {
        // The session's commands, the hour's tick among them, as the
        // driver's profile counts them.
        const CGamePhaseScope phase(EGamePhase::COMMANDS);
        session->Update();
    }
    if (m_Application != nullptr && m_Application->GetLobbySession() != GetSession())
        m_Application->UpdateLobbySession();
    COrvIdler::Update(true);
    // The tutorial's exclusive page and the statistics ledger hold the
    // camera; the country screens do not hold it yet.
    if (CMapCamera* camera = GetCamera())
        camera->SetLocked(m_TutorialExclusive || IsStatisticsLedgerOpen());
}

void CInGameIdler::UpdateWindowsAndTutorial()
{
    // What the computer's scripts printed on other threads reaches the
    // console now.
    ShowWaitingScriptLines();
    UpdateTutorial();
    UpdateDiplomaticIcons();
    if (m_ModifiersView != nullptr)
        m_ModifiersView->Update();
    if (m_GoalsView != nullptr)
        m_GoalsView->Update();
    if (m_GotoBox != nullptr)
        m_GotoBox->Update();
    if (m_SettingsScreen != nullptr && m_SettingsScreen->IsOpen())
        m_SettingsScreen->PreviewVolumes();
    if (m_HotJoinLobby != nullptr)
        m_HotJoinLobby->Update();
    if (m_ProvinceView != nullptr)
        m_ProvinceView->Update();
}
