// Entering a game and leaving it. The first entry of a shell made for a game
// takes that game up behind the loading screen, phase by phase, each phase
// timed in the time log; the game screen is built where the world is ready
// and before the intelligence update, and finished after it.

#include "application/in_game_idler.h"

#include "tutorial/tutorial.h"

#include "gui/window.h"

#include "application/battle_plan_layer.h"
#include "application/order_of_battle_shell.h"
#include "application/battle_status_markers.h"
#include "application/graphical_map.h"
#include "application/hot_join_lobby.h"
#include "application/in_game_menu.h"
#include "application/in_game_screen.h"
#include "application/map_camera.h"
#include "application/orv_application.h"
#include "application/orv_gui.h"
#include "application/save_game_window.h"
#include "application/selected_unit_panels.h"
#include "country/country.h"
#include "gamestate/command_log.h"
#include "gamestate/current_game_state.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/position_type.h"
#include "map/map.h"
#include "mapobjects/orv_graphics.h"
#include "maprender/province_manager.h"
#include "messagehandler/message_handler.h"
#include "net/command.h"
#include "net/session.h"
#include "platform/log.h"
#include "platform/sdl_window.h"
#include "rules/scenario.h"
#include "screens/ledger/statistics_ledger.h"
#include "screens/combat_panel.h"
#include "screens/country_view.h"
#include "screens/diplomacy/diplomacydialogs/diplo_icon_strip.h"
#include "screens/battle_plan_manager.h"
#include "screens/goto_box.h"
#include "screens/ledger/strat_warfare_window.h"
#include "screens/outliner.h"
#include "screens/province_view.h"
#include "screens/right_click_menu.h"
#include "screens/side_menu.h"
#include "screens/unitpanel/reorg_panel.h"
#include "units/unit.h"
#include "screens/unitpanel/unit_attachment_panel.h"
#include "screens/top_bar.h"
#include "frontend/settings_screen_forms.h"
#include "screens/triggered_modifiers_view.h"
#include "screens/victory_conditions_window.h"
#include "sound/sound.h"
#include "screens/stagedsetup/staged_setup_bar.h"
#include "stagedsetup/staged_setup_manager.h"
#include "text/localised_text.h"

namespace
{
constexpr const char* ENTERED_WINDOW_TITLE = "Kvnr";
// The refresh flags of a full province refresh: owner, display state and the
// first (bits 0, 1 and 3).
constexpr std::uint32_t FULL_REFRESH_FLAGS = 11;

const CPositionType* FindPositionType(const CGui* gui, const char* name)
{
    return gui != nullptr ? dynamic_cast<const CPositionType*>(gui->FindType(name)) : nullptr;
}
} // namespace

void CInGameIdler::Enter()
{
    // The game's steps below reach the session and the screen through the
    // current view; what the doors held before is put back at the end.
    COrvIdler* const installed = GetInstalled();
    CPlayerScreen* const installedScreen = GetInstalledScreen();
    const ISessionHolder* const installedHolder = GetSessionHolder();
    SetCurrent(this);
    COrvIdler::Enter();
    if (GetTimer() == nullptr && m_Application != nullptr)
        SetTimer(&m_Application->GetClock());
    CSelectable::SetSelectionHolder(this);
    ReadUnitListLayout();
    ResetMapModeForEntry();
    ForgetLastTrack();
    m_PhaseStart = GetEngineTime();
    ShowLoadingText("LOAD_GFX", true);
    ShowLoadingText("LOAD_EVENTS", false);
    SetSoundEnabled(false);
    ShowLoadingText("ADAPTING_HISTORY", false);
    m_Paused = true;
    // The messages of the take-up are not shown: they would pop up and pause
    // a game that is not running yet.
    CMessageHandler::GetInstance().SetEnabled(false);
    const bool takesUpGame = m_TakesUpGame;
    if (takesUpGame)
    {
        m_TakesUpGame = false;
        CCurrentGameState::Get().EnterGame(this);
    }
    else
        EnterScreen();

    SetSoundEnabled(true);
    if (m_Screen != nullptr)
        m_Screen->BuildSecondHalf(m_CategoryFilter);
    BuildStagedSetupBar();
    BuildInGameLobby();
    // The tutorial's start decides when its messages show.
    if (!CCurrentGameState::Get().IsTutorial())
        CMessageHandler::GetInstance().SetEnabled(true);
    ApplySkins();
    LogPhase("skin loading<");
    ClearProvinceRefreshes();
    RefreshProvinceDisplays();
    RequestProvinceRefresh(REFRESH_ALL, FULL_REFRESH_FLAGS);
    if (takesUpGame)
    {
        // A loaded game goes on as it was saved: its save logged this hash.
        LOG(LOG_CATEGORY_GAME) << "State hash after the take-up: " << CCurrentGameState::Get().GetStateHash()
                               << std::endl;
        StartComputerOpponents();
    }

    if (auto* graphics = dynamic_cast<COrvGraphics*>(m_Graphics))
        graphics->ReleaseLoadingScreens();
    if (m_Application != nullptr)
        if (auto* window = dynamic_cast<CSdlWindow*>(m_Application->GetWindow()))
            window->SetTitle(ENTERED_WINDOW_TITLE);
    m_FrameStamp = 0.0f;
    m_ClockStamp = static_cast<float>(GetEngineTime());
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "The game starts paused for " << GetPlayerTag().ToString() << std::endl;
    SetCurrent(installed);
    CPlayerScreen::SetCurrent(installedScreen);
    SetSessionHolder(installedHolder);
}

void CInGameIdler::OnEnterGamePhaseDone(EEnterGamePhase phase)
{
    if (phase == EEnterGamePhase::WorldReady)
        EnterScreen();
    else if (const char* text = GetEnterGamePhaseText(phase))
        LogPhase(text);
}

// The world is ready: the camera, the map's layers, the first half of the
// game screen and the top bar.
void CInGameIdler::BuildGameScreen()
{
    if (auto* gui = dynamic_cast<COrvGui*>(m_Gui); gui != nullptr && m_Screen == nullptr)
    {
        m_LogToggledThisFrame = false;
        m_Screen = std::make_unique<CInGameScreen>(*this, *gui);
        m_Screen->BuildFirstHalf();
        BuildMenu(m_Screen->GetMenu(), *gui);
        m_RightClickMenu = std::make_unique<CRightClickMenu>(*gui, GetRootWindow());
    }
}

void CInGameIdler::EnterScreen()
{
    m_Paused = true;
    if (m_Graphics != nullptr)
        m_Viewport = {0, 0, m_Graphics->GetScreenWidth(), m_Graphics->GetScreenHeight()};
    if (CGraphicalMap* map = GetGraphicalMap())
    {
        map->GetProvinceManager().RefreshResourceIcons();
        // The terrain's handler sets the map's layers and colours.
        m_MapModes->RunHandler(GetMapMode());
        map->GetCamera().SetHeight(CMapCamera::START_HEIGHT);
        InstallBattleMarkers(*map);
    }
    PlaceCameraForEntry();
    // The GUI owns the box; a missing type gives a box that says so.
    if (m_Gui != nullptr && m_TooltipTextBox == nullptr)
        m_TooltipTextBox = m_Gui->CreateTextBox(TOOLTIP_TYPE);
    if (m_TooltipTextBox != nullptr)
        m_TooltipTextBox->Hide();
    BuildGameScreen();
    if (m_TopBar == nullptr)
    {
        STopBarPanelMakers makers;
        makers.m_MakeOutliner = [](CInGameIdler& shell) { return std::make_unique<COutLiner>(shell); };
        makers.m_MakeStratWarfare = [](CInGameIdler& shell) { return std::make_unique<CStratWarfareWindow>(shell); };
        m_TopBar = std::make_unique<CTopBar>(*this, std::move(makers));
        m_TopBar->Show();
    }
    BuildSmallWindows();
    BuildDiplomaticIcons();
    if (m_ProvinceView == nullptr)
        m_ProvinceView = std::make_unique<CProvinceView>(*this);
    RebuildCountryViews();
    m_BattlePlanLayer->LoadSettings();
    if (m_BattlePlanManager == nullptr)
        m_BattlePlanManager = std::make_unique<CBattlePlanManager>(*this);
    MakeOrderOfBattleBrowser();
    ShowPlanDisplayFrame();
    LogPhase("graphics objects setup<");
}

// The goals and modifiers windows and the go-to box, hidden until their
// buttons open them.
void CInGameIdler::BuildSmallWindows()
{
    if (m_ModifiersView == nullptr)
        m_ModifiersView = std::make_unique<CTriggeredModifiersView>(*this, CTriggeredModifiersView::WINDOW_TYPE);
    if (m_GoalsView == nullptr)
        m_GoalsView = std::make_unique<CVictoryConditionsView>(*this, CVictoryConditionsView::WINDOW_TYPE);
    if (m_GotoBox == nullptr)
        m_GotoBox = std::make_unique<CGotoBox>(*this);
    if (m_SettingsScreen == nullptr)
    {
        m_SettingsScreen = std::make_unique<CIngameSettingsScreen>(*this);
        m_SettingsScreen->Hide();
    }
}

void CInGameIdler::InstallBattleMarkers(CGraphicalMap& map)
{
    UninstallBattleMarkers();
    m_BattleMarkers = std::make_unique<CBattleStatusMarkers>(map, [this] { ClearSelection(); });
    m_BattleMarkers->SetCombatViewDoors([this](CCombat* battle) { SetCombatView(battle); },
                                        [this] { return GetCombatView(); });
    m_BattleMarkers->SetOrderDoor([this](CUnit& unit, CProvince& target, bool queued) {
        if (CSession* session = GetSession())
            if (std::unique_ptr<CCommand> order = unit.MakeRightClickOrder(target, queued))
                session->PostCommand(std::move(order));
    });
    SetCombatServices(m_BattleMarkers.get());
}

void CInGameIdler::UninstallBattleMarkers()
{
    if (m_BattleMarkers == nullptr)
        return;
    if (&GetCombatServices() == m_BattleMarkers.get())
        SetCombatServices(nullptr);
    m_BattleMarkers.reset();
}

// A missing type leaves one row at (0, 0); a row step of 0 counts as 1.
void CInGameIdler::ReadUnitListLayout()
{
    const CPositionType* start = FindPositionType(m_Gui, UNIT_LIST_START_TYPE);
    const CPositionType* offset = FindPositionType(m_Gui, UNIT_LIST_OFFSET_TYPE);
    m_UnitListLayout = SUnitListLayout();
    if (start == nullptr || offset == nullptr)
    {
        if (m_Gui != nullptr)
            CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_ERROR)
                << "Missing unitlist_start or unitlist_offset gui type." << std::endl;
        return;
    }
    m_UnitListLayout.m_StartX = static_cast<std::int16_t>(start->GetPosition().m_X);
    m_UnitListLayout.m_StartY = static_cast<std::int16_t>(start->GetPosition().m_Y);
    m_UnitListLayout.m_OffsetX = static_cast<std::int16_t>(offset->GetPosition().m_X);
    m_UnitListLayout.m_OffsetY = static_cast<std::int16_t>(offset->GetPosition().m_Y);
    if (m_UnitListLayout.m_OffsetY == 0)
        m_UnitListLayout.m_OffsetY = 1;
    const int screenHeight = m_Graphics != nullptr ? m_Graphics->GetScreenHeight() : m_Gui->GetScreenHeight();
    m_UnitListLayout.m_Rows = (screenHeight - m_UnitListLayout.m_StartY) / m_UnitListLayout.m_OffsetY - 1;
}

// A game entered in the air or naval mode lets that mode's icons go.
void CInGameIdler::ResetMapModeForEntry()
{
    m_MapModes->SetMapMode(MAPMODE_TERRAIN);
}

void CInGameIdler::ShowLoadingText(const char* key, bool nextPicture)
{
    if (auto* graphics = dynamic_cast<COrvGraphics*>(m_Graphics))
        graphics->DrawLoadingText(GetLocalisedText(key), true, nextPicture);
}

void CInGameIdler::SetSoundEnabled(bool enabled)
{
    if (m_Graphics == nullptr)
        return;
    if (CSound* sound = CSound::GetInstance())
        sound->SetEnabled(enabled);
}

// A scenario's centre and box; otherwise the acting capital of the player's
// country and the whole map. A box with a negative side, or a minimum above
// its maximum, is no box. A locked camera keeps its place, once.
void CInGameIdler::PlaceCameraForEntry()
{
    CMapCamera* camera = GetCamera();
    if (camera == nullptr)
        return;
    const CScenario* scenario = CCurrentGameState::Get().GetScenario();
    if (!camera->IsLocked())
    {
        if (scenario != nullptr)
            camera->JumpTo(static_cast<float>(scenario->GetCameraCenterX()),
                           static_cast<float>(scenario->GetCameraCenterY()));
        else
            GoToCapital();
    }
    camera->ClearScrollBox();
    if (scenario != nullptr)
    {
        const int minX = scenario->GetCameraMinX();
        const int maxX = scenario->GetCameraMaxX();
        const int minY = scenario->GetCameraMinY();
        const int maxY = scenario->GetCameraMaxY();
        if (minX >= 0 && maxX >= 0 && minY >= 0 && maxY >= 0 && minX <= maxX && minY <= maxY)
            camera->SetScrollBox(static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX),
                                 static_cast<float>(maxY));
    }
    camera->SetLocked(false);
}

// A loaded game's saved commands go out first; a loaded game's computer
// opponents then run one tick each before the next pass. A loaded game's
// pass due at the take-up runs at once, before the first update executes the
// saved commands: the game that saved them ran its pass first, and so does
// the headless driver. A game of several machines runs its first pass once
// its lobby lets it start.
void CInGameIdler::StartComputerOpponents()
{
    // The log of the run, when one is kept, begins with the game taken up.
    if (CSession* session = GetSession(); session != nullptr && GetProgramCommandLog().IsOpen())
        GetProgramCommandLog().Listen(*session);
    CCurrentGameState& state = CCurrentGameState::Get();
    const bool loaded = state.IsLoadedGame();
    if (loaded)
        state.PostSavedCommands();
    state.StartAI();
    if (loaded && !IsMultiplayerGame())
        RunComputerOpponent();
    LogPhase("AI Started<");
}

void CInGameIdler::Leave()
{
    // Its windows go before the GUI's.
    m_Tutorial.reset();
    if (m_TooltipTextBox != nullptr)
        m_TooltipTextBox->Hide();
    // The lobby's window and the chat list watch the screen's chat buffer.
    DeleteMultiplayerShell();
    m_HotJoinLobby.reset();
    m_UnitPanels.reset();
    m_AttachmentPanel.reset();
    m_ReorgPanel.reset();
    m_OrderOfBattle.reset();
    m_SetupBar.reset();
    m_TopBar.reset();
    // Before the screen whose window holds the icons.
    m_DiploIcons.reset();
    OpenPanel(0);
    // The ledger's widgets go while the manager that owns them still stands.
    m_StatisticsLedger.reset();
    m_CountryViews.clear();
    m_SideBars.clear();
    m_ModifiersView.reset();
    m_GoalsView.reset();
    m_GotoBox.reset();
    m_BattlePlanManager.reset();
    m_SettingsScreen.reset();
    m_ProvinceView.reset();
    m_SaveWindow.reset();
    m_Menu.reset();
    m_RightClickMenu.reset();
    m_MenuElement = nullptr;
    m_MenuProvinceId = 0;
    m_Screen.reset();
    if (m_EndGameWindow != nullptr)
        m_EndGameWindow->Kill();
    m_EndGameWindow = nullptr;
    m_AppliedSkin.clear();
    m_MessageLogOpen = false;
    m_InputEvents.clear();
    CSelectable::ClearSelectionHolder(this);
    COrvIdler::Leave();
    // The next game in this process starts the staged setup afresh.
    CStagedSetupManager::GetInstance().Reset();
}
