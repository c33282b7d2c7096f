// The in-game shell's frame: its steps in their fixed order, all on the
// main thread. Only the clock step hands real seconds to the game, and only
// while the game is not paused.

#include "application/in_game_idler.h"

#include "application/battle_plan_layer.h"
#include "application/graphical_map.h"
#include "application/in_game_screen.h"
#include "application/map_camera.h"
#include "application/map_camera_input.h"
#include "application/orv_minimap.h"
#include "application/orv_application.h"
#include "commands/clock_commands.h"
#include "gamestate/battle_plan_store.h"
#include "gamestate/command_log.h"
#include "screens/battle_plan_manager.h"
#include "gamestate/current_game_state.h"
#include "gamestate/game_play_settings.h"
#include "gamestate/human_player.h"
#include "stagedsetup/staged_setup_manager.h"
#include "graphics/battle_arrow.h"
#include "graphics/graphics.h"
#include "graphics/map_icon.h"
#include "gui/gui.h"
#include "gui/window.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/window_message.h"
#include "net/session.h"
#include "platform/clock.h"
#include "rules/defines.h"
#include "rules/scenario.h"

void CInGameIdler::Update(bool)
{
    // The battle plans and the objectives queue their arrows and icons anew
    // each frame; the rendering pass draws them.
    ClearArrowQueues();
    ClearIconQueues();
    RememberOpenDialogs();
    if (CMouse* mouse = GetMouse())
        mouse->Update();
    MeasureFrameTime();
    UpdateGameStateStatistics();
    UpdateOrdersView();
    UpdateLobbyChat();
    UpdateHousekeeping();
    UpdateStagedSetup();
    UpdateWindowsAndTutorial();
    m_HoveredUnit = nullptr;
    UpdateChatList();
    UpdateConvoyArrows();
    CheckEndDate();
    UpdateMenuPanel();
    UpdateScreenshot();
    UpdateMapLook();
    UpdateAutosave();
    UpdateMultiUnitPanel();
    RecoverDevice();
    RefreshMapModes();
    UpdateInput();
    UpdateBattlePlans();
    AdvanceGameClock();
    FollowIntelRedraws();
    RunComputerOpponent();
    UpdateUnitPanelsAndMapInput();
    ConsumeSelectionChange();
    FollowPlanMarksSelection();
    UpdateOrderOfBattleBrowser();
    UpdateSelectionHighlight();
    ChooseCursor();
    UpdateCamera();
    UpdateTooltip();
    ShowTooltipBox();
    EndFrameInput();
    Render();
    m_LogToggledThisFrame = false;
    UpdateMusic();
    TestLeave();
    UpdateStatisticsLedger();
    UpdateRightClickMenu();
    UpdateMessageCategories();
    UpdateMenuBarButtons();
}

void CInGameIdler::MeasureFrameTime()
{
    const auto now = static_cast<float>(GetEngineTime());
    if (m_FrameStamp > 0.0f)
        m_FrameTime = now - m_FrameStamp;
    m_FrameStamp = static_cast<float>(GetEngineTime());
}

// The war-loss statistics follow who plays which country in the game's own
// hourly tick, on every machine alike (the headless driver has no frame);
// the strategic-warfare window reads their changed mark.
void CInGameIdler::UpdateGameStateStatistics()
{
}


void CInGameIdler::CheckEndDate()
{
    const CCurrentGameState& state = CCurrentGameState::Get();
    const std::int32_t now = state.GetDate().GetHours();
    if (const CScenario* scenario = state.GetScenario())
    {
        if (now > scenario->GetEndDate().GetHours())
            EndGame();
        return;
    }
    if (now > CDefines::GetInstance().GetEndDate().GetHours())
        OfferResignAtEndDate();
}

// The menu panel's save button follows the staged setup mode.
// Saving is off while the staged setup runs.
void CInGameIdler::UpdateMenuPanel()
{
    if (m_Screen != nullptr && m_Screen->GetMenu() != nullptr && m_Screen->GetMenu()->IsVisible())
        m_Screen->SwitchButton(m_Screen->GetMenu()->FindWindow("menu_panel"), "menu_save_button",
                               !CStagedSetupManager::GetInstance().IsActive());
}

// While the device is lost and for the frames after its return, the frame
// has no time and its queued input is dropped; at the end the camera takes
// back the lock it had when the device went.
void CInGameIdler::RecoverDevice()
{
    if (m_DeviceWasReset)
    {
        m_DeviceWasReset = false;
        m_DeviceReady = true;
        m_FrameTime = 0.0f;
        m_RecoveryCountdown = DEVICE_RECOVERY_FRAMES;
    }
    else if (m_RecoveryCountdown <= 0 && m_DeviceReady)
        return;
    m_FrameTime = 0.0f;
    --m_RecoveryCountdown;
    m_InputEvents.clear();
    if (m_RecoveryCountdown != 0)
        return;
    if (CMapCamera* camera = GetCamera())
    {
        camera->SetLocked(m_SavedCameraLock);
        camera->SetWheelPending();
        camera->SetZoomBlocked(false);
    }
    m_CameraLockSaved = false;
}

// The plan window's working copies follow the store and its changed plans
// are sent; the plans' map objects are built as they arrive and the shown
// ones are queued for the marker pass. A game of one machine sends too:
// the store is what its save holds.
void CInGameIdler::UpdateBattlePlans()
{
    if (m_BattlePlanManager != nullptr)
    {
        m_BattlePlanManager->Update();
        m_BattlePlanManager->SendChangedPlans(GetEngineTime());
    }
    m_BattlePlanLayer->Update(CCurrentGameState::Get().GetBattlePlans(), GetPlayerTag());
}

void CInGameIdler::AdvanceGameClock()
{
    const auto now = static_cast<float>(GetEngineTime());
    if (!m_Paused)
        CCurrentGameState::Get().AdvanceClock(now - m_ClockStamp);
    m_ClockStamp = now;
}

void CInGameIdler::RunComputerOpponent()
{
    if (!IsGameRunning())
        return;
    if (IsMultiplayerGame())
        RunFirstMultiplayerAIStep();
    CCurrentGameState& state = CCurrentGameState::Get();
    const bool due = !state.IsAIPassDone() || state.IsAISerialTickPending();
    state.RunAIPass();
    // A replay of the run's commands runs the pass where it ran here.
    if (due)
        GetProgramCommandLog().NoteAIPass(state.GetDate().GetHours());
}

// Once per game, before its first hour runs, on every machine alike.
void CInGameIdler::RunFirstMultiplayerAIStep()
{
    if (m_FirstAIStepDone)
        return;
    m_FirstAIStepDone = true;
    CCurrentGameState::Get().RunStartOfPlayAIStep();
}

void CInGameIdler::UpdateUnitPanelsAndMapInput()
{
    UpdateSelectedUnitPanels();
    UpdatePanels();
    UpdatePauseNotice();
    if (m_BattlePlanManager != nullptr)
        m_BattlePlanManager->HandleMapInput(GetCamera(), GetMouse(), GetKeyboard(), m_InputEvents);
    HandleMapInput();
}

// The air mode's circles follow the selection.
void CInGameIdler::ConsumeSelectionChange()
{
    if (m_SelectionChanged)
        m_MapModes->RefreshAirMode();
    m_SelectionChanged = false;
}

void CInGameIdler::UpdateCamera()
{
    CMapCamera* camera = GetCamera();
    if (camera == nullptr)
        return;
    const bool active = m_Application == nullptr || m_Application->IsActive();
    CMouse* mouse = GetMouse();
    CKeyboard* keyboard = GetKeyboard();
    if (active)
    {
        SMapCameraInput input =
            ReadMapCameraInput(keyboard, mouse, m_Gui, m_DeviceReady && m_RecoveryCountdown <= 0);
        // The arrow keys are the camera's unless a shown widget has the
        // focus or a popup or the menu holds the keyboard.
        input.m_GuiOwnsKeyboard = (m_Gui != nullptr && m_Gui->HasVisibleFocus()) || IsKeyboardHeldByDialog();
        // The wheel over the statistics ledger scrolls its table, not the map.
        if (IsStatisticsLedgerOpen())
            input.m_Wheel = 0;
        if (input.m_Wheel != 0)
            camera->SetWheelPending();
        std::vector<SMapCameraKey> keys{SMapCameraKey{1, 1, 0, false}};
        camera->Update(input, keys, m_FrameTime);
    }
    // The GUI's update ran before the camera moved, and runs not at all
    // while the arrow keys scroll: the minimap frames the view drawn now.
    if (COrvMinimap* minimap = GetMinimap())
        minimap->FollowCamera();
}

void CInGameIdler::EndFrameInput()
{
    m_InputEvents.clear();
    if (CKeyboard* keyboard = GetKeyboard())
        keyboard->Update();
}

// Map mode 8 is off in arcade play; the plans toggle is off while the plans
// window is open, which draws the plans anyway.
void CInGameIdler::UpdateMenuBarButtons()
{
    if (m_Screen == nullptr)
        return;
    m_Screen->SwitchButton(m_Screen->GetMenuBar(), "mapmode_8",
                           !CCurrentGameState::Get().GetGamePlaySettings().IsArcade());
    m_Screen->SwitchButton(m_Screen->GetMenuBar(), "menubar_plans_toggle",
                           m_BattlePlanManager == nullptr || !m_BattlePlanManager->IsVisible());
}
