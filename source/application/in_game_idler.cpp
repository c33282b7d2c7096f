// The in-game shell: its construction, which takes the game up, its
// teardown, entering and leaving, the pause and the operations its windows
// will carry out.

#include "application/in_game_idler.h"

#include "application/order_of_battle_shell.h"
#include "screens/orders/orders_view.h"

#include "application/battle_status_markers.h"
#include "application/battle_plan_layer.h"
#include "application/chat_recipient_rows.h"
#include "application/convoy_arrows.h"
#include "application/in_game_chat_list.h"
#include "application/multiplayer_handler.h"
#include "application/graphical_map.h"
#include "application/hot_join_lobby.h"
#include "commands/game_room.h"
#include "lobby/channel_chat.h"
#include "gui/chat_window.h"
#include "application/message_log.h"
#include "application/in_game_menu.h"
#include "application/map_camera.h"
#include "application/map_mode_switch.h"
#include "application/map_selection.h"
#include "application/message_dialog.h"
#include "application/orv_application.h"
#include "application/plan_marks.h"
#include "screens/battle_plan_manager.h"
#include "screens/stagedsetup/staged_setup_bar.h"
#include "application/player_fog.h"
#include "application/save_game_window.h"
#include "application/selected_unit_panels.h"
#include "commands/clock_commands.h"
#include "country/country.h"
#include "frontend/connect_request.h"
#include "frontend/settings_screen_forms.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "stagedsetup/staged_setup_manager.h"
#include "graphics/2d_object.h"
#include "graphics/3d_object.h"
#include "graphics/3d_object_group.h"
#include "graphics/graphics.h"
#include "graphics/line_drawer.h"
#include "graphics/map_text_types.h"
#include "graphics/object_type_tables.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/text_block.h"
#include "gui/text_box_type.h"
#include "institutions/faction.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_template.h"
#include "mapobjects/orv_graphics.h"
#include "messagehandler/message.h"
#include "net/session.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/sdl_window.h"
#include "maprender/province_manager.h"
#include "rules/game_settings.h"
#include "application/in_game_screen.h"
#include "screens/combat_panel.h"
#include "screens/country_view.h"
#include "screens/production/production_view.h"
#include "screens/goto_box.h"
#include "screens/alerts/alert_manager.h"
#include "screens/side_menu.h"
#include "screens/unitpanel/reorg_panel.h"
#include "screens/unitpanel/unit_attachment_panel.h"
#include "screens/triggered_modifiers_view.h"
#include "screens/victory_conditions_window.h"
#include "screens/ledger/statistics_ledger.h"
#include "rules/map_rendering_options.h"
#include "screens/right_click_menu.h"
#include "screens/province_view.h"
#include "screens/diplomacy/diplomacydialogs/diplo_icon_strip.h"
#include "screens/top_bar.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "vfs/virtual_file_system.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorial_shell.h"

#include <algorithm>

// Takes up no game: it builds the members but registers with neither the graphics, the game state
// nor the map, and leaves m_TakesUpGame alone.
CInGameIdler::CInGameIdler() : m_ConnectRequest(std::make_unique<SConnectRequest>())
{
    InitialiseMembers();
}

CInGameIdler::CInGameIdler(CGraphics* graphics, CGui* gui, COrvApplication* application, bool multiplayer,
                           const SConnectRequest& request)
    : m_Graphics(graphics), m_Gui(gui), m_Application(application),
      m_ConnectRequest(std::make_unique<SConnectRequest>(request))
{
    // The initialiser list has set m_Graphics and m_Application by now. InitialiseMembers reads
    // both, the second through GetGraphicalMap, so neither may be assigned later in the body.
    InitialiseMembers();
    if (m_Gui != nullptr)
        m_Gui->SetDefaultClickSound("click");
    // Has to precede the first LogPhase, which logs the time elapsed since this stamp.
    m_PhaseStart = GetEngineTime();
    ListMusicFiles();
    if (m_Graphics != nullptr)
    {
        m_Graphics->RegisterLostDeviceInterface(this);
        // Remembered so that the destructor unregisters only what was registered here.
        m_LostDeviceRegistered = true;
    }
    SetMultiplayer(multiplayer);
    if (m_Gui != nullptr)
        m_AlertManager = std::make_unique<CAlertManager>(m_Graphics, this, m_Gui,
                                                         m_Application != nullptr ? &m_Application->GetClock() : nullptr);
    // The camera belongs to the graphical map and is only lent to the graphics; the destructor
    // takes it back if it is still the current one.
    if (CGraphicalMap* map = GetGraphicalMap(); map != nullptr && m_Graphics != nullptr)
        m_Graphics->SetCurrentCamera(&map->GetCamera());
    ResetMapRenderingOptions();
    // The history was applied by the new game's set-up, and a saved game
    // brings its own world.
    LogPhase("Moving History to Gamestate<");
    CCurrentGameState& state = CCurrentGameState::Get();
    // From here on the game state, and below it the map, hold a bare pointer to this object. The
    // destructor must clear both before the object goes.
    state.SetInGameIdler(this);
    if (CMap* map = CMap::GetInstance())
        map->SetIdler(this);
    LogPhase("Knowledge refreshment<");
    m_TakesUpGame = true;
    m_MenuBarReload.RegisterForReload(MENU_BAR_FILE, this);
    LogPhase("Final idler initialisation<");
}

void CInGameIdler::InitialiseMembers()
{
    // Runs in both constructors. Without an application GetGraphicalMap returns null, so the map
    // helpers below are then built with a null map.
    m_RootWindow = std::make_unique<C3dObjectGroup>();
    m_MapModes = std::make_unique<CMapModeSwitch>(static_cast<IMapModeHost&>(*this), GetGraphicalMap(),
                                                  CMap::GetInstance());
    m_PlayerFog = std::make_unique<CPlayerFog>();
    m_ConvoyArrows = std::make_unique<CConvoyArrows>(GetGraphicalMap());
    m_PlanMarks = std::make_unique<CPlanMarks>(GetGraphicalMap(), m_Graphics);
    m_BattlePlanLayer = std::make_unique<CBattlePlanLayer>(m_Graphics);
    // One entry for each message category, all starting at 0.
    m_CategoryFilter.assign(MESSAGE_CATEGORY_COUNT, 0);
    m_PauseHold = 0;
}

void CInGameIdler::ListMusicFiles()
{
    std::vector<std::string> names;
    CVirtualFileSystem::ListFiles(MUSIC_FOLDER, names, nullptr);
    for (const std::string& name : names)
    {
        if (name.find(".mp3") == std::string::npos)
            continue;
        const std::string path = std::string(MUSIC_FOLDER) + "/" + name;
        // The comparison is on the whole path, folder included, so an entry of EXCLUDED_SONGS
        // takes effect only if it is spelled as MUSIC_FOLDER, a slash and the file name.
        if (std::find(std::begin(EXCLUDED_SONGS), std::end(EXCLUDED_SONGS), path) == std::end(EXCLUDED_SONGS))
            m_MusicFiles.push_back(path);
    }
}

// Map mode 0 without recolouring, and its rendering options.
void CInGameIdler::ResetMapRenderingOptions()
{
    m_MapModes->ResetToTerrain();
}

void CInGameIdler::LogPhase(const char* text)
{
    const double now = GetEngineTime();
    CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_TIMING) << text << now - m_PhaseStart << ">" << std::endl;
    m_PhaseStart = now;
    KeepHoldingSessionAlive();
}

// Taking up a game runs before any frame can update the session, so each logged phase gives a
// holding session one update. In its other states the session is left to the housekeeping step.
void CInGameIdler::KeepHoldingSessionAlive()
{
    CSession* session = GetSession();
    if (session != nullptr && session->GetState() == CSession::STATE_HOLDING)
        session->Update();
}

// The idler's own timer comes first, then the application's clock. With neither the time stays 0,
// which MeasureFrameTime takes for "no earlier frame", so m_FrameTime is then left as it was.
double CInGameIdler::GetEngineTime() const
{
    if (const CClock* timer = GetTimer())
        return timer->GetTime();
    if (m_Application != nullptr)
        return m_Application->GetClock().GetTime();
    return 0.0;
}

CInGameIdler::~CInGameIdler()
{
    // The ledger, the alerts and the orders view go first, while the rest of this object is still
    // whole; the alert manager, for one, was handed a pointer to it.
    m_StatisticsLedger.reset();
    m_AlertManager.reset();
    m_OrdersView.reset();
    UninstallBattleMarkers();
    ClearMapArrows();
    m_PlanMarks->Clear();
    m_MenuBarReload.UnregisterForReload();
    if (m_Application != nullptr)
        CSettings::GetInstance().Save();
    if (m_Graphics != nullptr && m_LostDeviceRegistered)
        m_Graphics->UnregisterLostDeviceInterface(this);
    // If another shell has already put itself into the game state, the test against this object
    // leaves that registration, and the map's, untouched.
    if (CCurrentGameState* state = CCurrentGameState::Peek(); state != nullptr && state->GetInGameIdler() == this)
    {
        state->SetInGameIdler(nullptr);
        if (CMap* map = CMap::GetInstance())
            map->SetIdler(nullptr);
    }
    // The objects still selected are let go without being told: they may be
    // on their way out with the game.
    m_Selection.RemoveAll();
    CSelectable::ClearSelectionHolder(this);
    // A camera that someone else made current in the meantime stays. The test for a map keeps a
    // null GetCamera from matching a null current camera.
    if (m_Graphics != nullptr && GetGraphicalMap() != nullptr && m_Graphics->GetCurrentCamera() == GetCamera())
        m_Graphics->SetCurrentCamera(nullptr);
}

// Measuring also loads the text into the box, and ShowTooltipBox relies on that: it sets only the
// position and the visibility, never the text.
STooltipSize CInGameIdler::MeasureTooltip(const std::string& text) const
{
    if (m_TooltipTextBox == nullptr)
        return COrvIdler::MeasureTooltip(text);
    // The box grows with the text's lines: its type's height would cut a
    // tooltip longer than usual.
    m_TooltipTextBox->SetTextWithoutHeight(text);
    const C2dObject* drawn = m_TooltipTextBox->GetDrawingObject();
    if (drawn == nullptr)
        return STooltipSize();
    const SScreenSize size = drawn->GetSize();
    return {size.m_Width, size.m_Height};
}

// The box follows the record that the tooltip step keeps.
void CInGameIdler::ShowTooltipBox()
{
    if (m_TooltipTextBox == nullptr)
        return;
    // UpdateTooltip runs just before this step in the frame, so the record is this frame's.
    // Swapping the two would show the box at the previous frame's place.
    const STooltipBox& box = GetTooltipBox();
    if (!box.m_Shown)
    {
        m_TooltipTextBox->Hide();
        return;
    }
    m_TooltipTextBox->SetPosition({static_cast<std::int16_t>(box.m_X), static_cast<std::int16_t>(box.m_Y)});
    m_TooltipTextBox->Show();
}

// Events pile up here between frames. The frame's steps read the same queue, and EndFrameInput
// empties it after the last of them; RecoverDevice empties it earlier while the device recovers.
void CInGameIdler::OnInput(const SInputEvent& event)
{
    m_InputEvents.push_back(event);
}

void CInGameIdler::OnDeviceLost()
{
    if (m_DragLine != nullptr)
        m_DragLine->OnLostDevice();
}

void CInGameIdler::OnDeviceReset()
{
    // Only a mark: RecoverDevice picks it up in the next frame and then holds the frame time at 0
    // for DEVICE_RECOVERY_FRAMES frames. A further reset during that stretch starts the count
    // again.
    m_DeviceWasReset = true;
    // A reset may come with a new screen size.
    if (m_Graphics != nullptr)
        m_Viewport = {0, 0, m_Graphics->GetScreenWidth(), m_Graphics->GetScreenHeight()};
    if (m_TopBar != nullptr)
        m_TopBar->FollowScreenSize();
    if (m_DragLine != nullptr)
        m_DragLine->OnResetDevice();
    if (CMusic* music = CMusic::GetInstance())
        music->Start();
    if (CSound* sound = CSound::GetInstance())
        sound->SetEnabled(true);
}

CGraphicalMap* CInGameIdler::GetGraphicalMap() const
{
    return m_Application != nullptr ? m_Application->GetGraphicalMap() : nullptr;
}

CMapCamera* CInGameIdler::GetCamera() const
{
    CGraphicalMap* map = GetGraphicalMap();
    return map != nullptr ? &map->GetCamera() : nullptr;
}

CSession* CInGameIdler::GetSession() const
{
    if (m_Application != nullptr)
        return m_Application->GetSession();
    return COrvIdler::GetSession();
}

// The top bar must exist, and a multiplayer game also needs a live session. The computer
// opponent's pass and the first multiplayer step both wait for this.
bool CInGameIdler::IsGameRunning() const
{
    return m_TopBar != nullptr && (!IsMultiplayerGame() || IsSessionLive());
}

// Without a hot-join lobby there is nothing to wait for, so the game counts as started;
// IsSessionLive follows the same rule.
bool CInGameIdler::HasGameStarted() const
{
    return m_HotJoinLobby == nullptr || m_HotJoinLobby->HasStarted();
}

bool CInGameIdler::IsSessionLive() const
{
    return m_HotJoinLobby == nullptr || m_HotJoinLobby->IsSessionLive();
}

// Takes ownership and destroys any lobby held before. Given null, HasGameStarted and IsSessionLive
// both answer true from then on.
void CInGameIdler::SetHotJoinLobby(std::unique_ptr<IHotJoinLobby> lobby)
{
    m_HotJoinLobby = std::move(lobby);
}

// An unforced request toggles the pause. A forced one makes the pause forced, even if the game was
// already paused, and a second forced one lifts it.
void CInGameIdler::PauseWithText(bool forced, const std::string& requester)
{
    // Whatever this request does, a set-pause of the game over that was on
    // its way has arrived or is overtaken: the next frame past the end looks
    // at the pause afresh.
    m_EndPausePosted = false;
    // Only a request that finds the game running becomes the pause's requester and starts the
    // hold; later ones leave that record as it is.
    if (!m_Paused)
    {
        m_PauseRequester = requester;
        m_PauseTime = GetEngineTime();
        m_PauseHold = PAUSE_HOLD_SECONDS;
    }
    if (!forced)
    {
        // Unforced requests cannot lift a forced pause, nor another player's pause during its
        // hold. If A pauses and B asks while m_PauseHold is not 0, B is refused, but A may resume
        // at once.
        if (m_ForcedPause || (m_PauseHold != 0 && requester != m_PauseRequester))
            return;
        if (m_Paused)
            Unpause();
        else
            m_Paused = true;
        return;
    }
    if (m_ForcedPause && m_Paused)
    {
        Unpause();
        // Cleared even when Unpause refuses because the staged setup is active; the pause then
        // goes on as an unforced one.
        m_ForcedPause = false;
        return;
    }
    m_Paused = true;
    m_ForcedPause = true;
}

// Can leave the game paused, so callers must not take a return from here as proof that it runs.
void CInGameIdler::Unpause()
{
    if (CStagedSetupManager::GetInstance().IsActive())
        return;
    m_Paused = false;
    m_WasUnpaused = true;
}

void CInGameIdler::TogglePause()
{
    // A tutorial page that is no task holds the game where it is.
    if (m_Tutorial != nullptr && !m_Tutorial->IsCurrentPageInteractive())
        return;
    // A multiplayer game pauses on every machine alike or not at all: in its
    // lobby, before the host's start, the pause stays as it is.
    if (IsMultiplayerGame())
    {
        CSession* session = GetSession();
        // This branch does not touch m_Paused itself; it posts a command carrying the local
        // player's name and returns.
        if (session != nullptr && HasGameStarted())
            session->PostCommand(
                std::make_unique<CPauseGame>(CCurrentGameState::Get().GetLocalHumanPlayer().GetName(), false));
        return;
    }
    // The local game bypasses PauseWithText, so no requester, pause time or hold is recorded.
    if (m_Paused)
        Unpause();
    else
        m_Paused = true;
}

void CInGameIdler::RequestLagPause()
{
    CSession* session = GetSession();
    // Only the machine with authority posts, so that one lag does not bring a command from every
    // machine.
    if (session == nullptr || !session->HasAuthority())
        return;
    session->PostCommand(
        std::make_unique<CPauseGame>(CCurrentGameState::Get().GetLocalHumanPlayer().GetName(), false, true));
}

bool CInGameIdler::ShowMessagePopup(const CMessage& message, const char* windowType,
                                    std::function<bool(CMessage&)> callback)
{
    if (m_Gui == nullptr)
        return false;
    auto popup = std::make_unique<CMessageDialog>(message, this, *m_Gui, std::move(callback), windowType);
    // On false the popup is destroyed here, and the callback with it.
    if (popup->GetWindow() == nullptr)
        return false;
    // Must come before the popup joins the updateables: MakeRoomForPopup walks that list and would
    // otherwise find the newcomer there, as a popup of its own subject, and decline it.
    if (!popup->PausesTheGame())
        MakeRoomForPopup(*popup);
    AddUpdateable(popup.release());
    return true;
}

// Popups that leave the game running would pile up at the top speed: a new
// one takes the place of a standing one of its type and subject, and of the
// others only the newest few stay; the message log keeps every message its
// type logs.
void CInGameIdler::MakeRoomForPopup(const CMessageDialog& newcomer)
{
    std::vector<CMessageDialog*> standing;
    for (const SUpdateableNode& node : GetUpdateables())
    {
        auto* popup = dynamic_cast<CMessageDialog*>(node.m_Updateable);
        // Popups that are closed or about to be removed no longer take up room, and those that
        // pause the game are neither counted nor declined.
        if (popup == nullptr || node.m_RemovalPending || popup->IsClosed() || popup->PausesTheGame())
            continue;
        if (popup->HasTheSubjectOf(newcomer))
            popup->Decline();
        else
            standing.push_back(popup);
    }
    // Leaves one place for the newcomer. With a limit of 3 and five standing, indices 0, 1 and 2
    // are declined and two stay; with two standing none is. The sum avoids an unsigned subtraction
    // that would wrap when fewer stand than the limit.
    for (std::size_t oldest = 0; oldest + MAX_RUNNING_POPUPS <= standing.size(); ++oldest)
        standing[oldest]->Decline();
}

// The text block of the interface's "MessageMapText" given the text, rising
// with the map's animated text type over the province.
void CInGameIdler::ShowMapText(CProvince& province, const std::string& text)
{
    CGraphicalMap* map = GetGraphicalMap();
    CGraphicalProvince* entry = map != nullptr ? map->FindEntry(province.GetProvinceID()) : nullptr;
    // An entry is found only through a map, so testing the entry covers the map too.
    if (entry == nullptr || m_Graphics == nullptr)
        return;
    CTextBlock block;
    if (const auto* type = m_Gui != nullptr ? dynamic_cast<const CTextBoxType*>(m_Gui->FindType(MESSAGE_MAP_TEXT_TYPE))
                                            : nullptr;
        type != nullptr && !type->GetTextBlocks().empty())
        block = *type->GetTextBlocks().front();
    // The block is a copy, so the interface type's own block keeps its text. If the type is
    // missing, the text goes into a default block.
    block.SetText(text);
    auto* rising = dynamic_cast<CAnimatedMapTextType*>(m_Graphics->GetTypes().Find3dType(MAP_TEXT_OBJECT_TYPE));
    map->AddMapText(*entry, rising, block);
}

void CInGameIdler::RefreshProvinceOnMap(CProvince& province)
{
    RequestProvinceRefresh(province.GetProvinceID(), REFRESH_DISPLAY_STATE);
}

// The icon and its flag are made on first use; the icon's frame follows the
// mode, the flag names the country.
void CInGameIdler::ShowAlliedObjectiveMarker(CProvince& province, int flagCountry, int mode)
{
    CGraphicalMap* map = GetGraphicalMap();
    CGraphicalProvince* entry = map != nullptr ? map->FindEntry(province.GetProvinceID()) : nullptr;
    if (entry == nullptr)
        return;
    // Must precede the reading of the icon, which may not exist until this call.
    map->AddAlliedObjective(*entry);
    C3dObject* icon = entry->m_AlliedObjectiveIcon.m_pObject;
    if (icon == nullptr)
        return;
    // The frame number has 16 bits, so mode must lie between 0 and 65535 to arrive unchanged.
    icon->SetFrame(static_cast<std::uint16_t>(mode));
    icon->Show();
    map->ShowAlliedObjectiveFlag(*entry, flagCountry);
}

void CInGameIdler::HideAlliedObjectiveMarker(CProvince& province)
{
    CGraphicalMap* map = GetGraphicalMap();
    CGraphicalProvince* entry = map != nullptr ? map->FindEntry(province.GetProvinceID()) : nullptr;
    if (entry != nullptr)
        map->HideAlliedObjective(*entry);
}

void CInGameIdler::PlayInterfaceSound(const std::string& name)
{
    if (CSound* sound = CSound::GetInstance())
        sound->PlayByName(name);
}

void CInGameIdler::OpenLendLeaseWindow()
{
    // Nothing happens if the country view is absent or is not a production view.
    if (auto* production = dynamic_cast<CProductionView*>(GetCountryView(PRODUCTION_SCREEN)))
        production->OpenLendLeaseWindow();
}

void CInGameIdler::RequestOutlinerRebuild()
{
    if (m_TopBar != nullptr)
        m_TopBar->RequestOutlinerRebuild();
}

void CInGameIdler::RelabelProvince(CProvince& province)
{
    // Copies the name the province has now, so a renaming must be done before this call.
    if (CGraphicalMap* map = GetGraphicalMap())
        map->GetProvinceManager().SetProvinceText(province.GetProvinceID(), province.GetName());
}

void CInGameIdler::RefreshUndergroundMarker(CProvince& province)
{
    CGraphicalMap* map = GetGraphicalMap();
    if (CGraphicalProvince* entry = map != nullptr ? map->FindEntry(province.GetProvinceID()) : nullptr)
        map->RefreshUndergroundState(*entry, province);
}

// Has the parameter and result of a popup callback as ShowMessagePopup takes it; the message
// itself is not used.
bool CInGameIdler::ToggleTechnologyScreen(CMessage&)
{
    ToggleCountryView(TECHNOLOGY_SCREEN);
    return true;
}

void CInGameIdler::AnnounceVictory(const CFaction& faction, bool scenarioRuns)
{
    LOG(LOG_CATEGORY_GAME) << "Victory: faction " << faction.GetTag() << " (" << faction.GetName() << ") won"
                           << (scenarioRuns ? ", the scenario ends" : ", ending the game is offered") << std::endl;
    // The same two outcomes as in CheckEndDate: a scenario ends outright, while a game without one
    // only gets the offer to resign.
    if (scenarioRuns)
        EndGame();
    else
        OfferResignAtEndDate();
}
