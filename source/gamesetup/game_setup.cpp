// The game setup's frame: construction, the visit (reset, enter, show, hide,
// the frame), the choice of a start, joining the session, the play and
// victory buttons with the can-start test, the tooltips and the reload.

#include "gamesetup/game_setup.h"

#include "application/element_tooltips.h"

#include "application/graphical_map.h"
#include "application/orv_application.h"
#include "bookmarks/bookmark.h"
#include "commands/clock_commands.h"
#include "commands/player_commands.h"
#include "commands/record_commands.h"
#include "commands/setup_commands.h"
#include "frontend/front_end.h"
#include "frontend/front_end_state.h"
#include "gamesetup/game_setup_rules.h"
#include "gamesetup/human_item.h"
#include "gamesetup/start_list_rows.h"
#include "gamesetup/victory_conditions_view.h"
#include "gamestate/command_log.h"
#include "gamestate/current_game_state.h"
#include "gamestate/history_database.h"
#include "gamestate/new_game.h"
#include "gamestate/session_door.h"
#include "stagedsetup/staged_setup_manager.h"
#include "stagedsetup/staged_setup_start.h"
#include "graphics/graphics.h"
#include "gui/button.h"
#include "gui/edit_box.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/gui_type.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/scrollbar.h"
#include "gui/text_box_type.h"
#include "gui/window.h"
#include "institutions/victory_conditions.h"
#include "maprender/province_manager.h"
#include "maths/mersenne_twister.h"
#include "net/largefile_handler.h"
#include "net/session_configuration.h"
#include "net/session_endpoint.h"
#include "persistence/id_registry.h"
#include "platform/clock.h"
#include "platform/system.h"
#include "platform/log.h"
#include "rules/defines.h"
#include "rules/game_settings.h"
#include "rules/map_rendering_options.h"
#include "rules/scenario.h"
#include "text/localised_text.h"
#include "vfs/byte_buffer.h"

#include <algorithm>

namespace
{
constexpr const char* TAB_BUTTONS[] = {"savedgame_tab", "newgame_tab", "scenario_tab", "cgm_tab"};

// Names the file whose change must rebuild the window. Without a GUI, or when the type is unknown,
// the front end's own interface file stands in.
std::string GetWindowFile(CGui* gui)
{
    const CGuiType* type = gui != nullptr ? gui->FindType(CGameSetup::WINDOW_TYPE) : nullptr;
    return type != nullptr ? type->GetSourceFile() : std::string(CFrontEnd::INTERFACE_FILE);
}

// Acts only when the button's state differs from the wanted one, so it can be called every frame.
// A null button is accepted, which lets callers pass a lookup's result straight in.
void SetButtonEnabled(CButton* button, bool enabled)
{
    if (button == nullptr)
        return;
    if (enabled && button->IsDisabled())
        button->Enable();
    else if (!enabled && !button->IsDisabled())
        button->Disable();
}
} // namespace

// Builds the setup around a window that may be null; the methods that use it test for that.
// Choices made later travel mostly as commands: a selected start posts its history date, OnPlay
// posts the seed and the start, and PrepareLaunch tests CanStart once more before Launch sets the
// game up.
CGameSetup::CGameSetup(CFrontEnd& frontEnd, CWindow* window)
    : m_FrontEnd(frontEnd), m_KickGlue(this), m_BanGlue(this), m_OwnShieldGlue(this), m_BackGlue(this),
      m_PlayGlue(this), m_VictoryGlue(this), m_ShieldGlue(this), m_Window(window), m_ChatEditGlue(this),
      m_ChatGlue(*this), m_NewGameTabGlue(this), m_SavedGameTabGlue(this), m_ScenarioTabGlue(this),
      m_CgmTabGlue(this), m_SaveGameGlue(this),
      m_Difficulty(GetLocalisedText("FE_DIFFICULTY"),
                   {GetLocalisedText("DIFF_VERY_EASY"), GetLocalisedText("DIFF_EASY"), GetLocalisedText("DIFF_NORMAL"),
                    GetLocalisedText("DIFF_HARD"), GetLocalisedText("DIFF_VERY_HARD")}),
      m_DifficultyPreviousGlue(this), m_DifficultyNextGlue(this),
      m_Arcade(GetLocalisedText("FE_ARCADE"), {GetLocalisedText("STANDARD_MODE"), GetLocalisedText("ARCADE_MODE")}),
      m_ArcadePreviousGlue(this), m_ArcadeNextGlue(this), m_OptionNextGlue(this), m_OptionPreviousGlue(this)
{
    m_WindowReload.RegisterForReload(GetWindowFile(frontEnd.GetGui()), this);
    m_KickGlue.m_OnButtonClicked = &CGameSetup::OnKick;
    m_BanGlue.m_OnButtonClicked = &CGameSetup::OnBan;
    m_OwnShieldGlue.m_OnClick = &CGameSetup::OnOwnShield;
    m_BackGlue.m_OnClick = &CGameSetup::OnBack;
    m_PlayGlue.m_OnClick = &CGameSetup::OnPlay;
    m_VictoryGlue.m_OnClick = &CGameSetup::OnVictoryConditionsButton;
    m_ShieldGlue.m_OnButtonClicked = &CGameSetup::OnShieldClicked;
    m_ChatEditGlue.m_OnEnter = &CGameSetup::OnChatEntered;
    m_NewGameTabGlue.m_OnClick = &CGameSetup::OnNewGameTab;
    m_SavedGameTabGlue.m_OnClick = &CGameSetup::OnSavedGameTab;
    m_ScenarioTabGlue.m_OnClick = &CGameSetup::OnScenarioTab;
    m_CgmTabGlue.m_OnClick = &CGameSetup::OnCgmTab;
    m_SaveGameGlue.m_OnChecked = &CGameSetup::OnSaveGameChecked;
    BuildChat();

    const CCurrentGameState& state = CCurrentGameState::Get();
    const CSession* session = GetSession();
    // Without a session the player has the id NO_PLAYER. Enter builds this player again, and
    // JoinSession gives it the id of the session joined.
    m_LocalPlayer = CHumanPlayer(m_FrontEnd.GetConnectRequest().m_PlayerName,
                                 session != nullptr ? session->GetMachineId() : CHumanPlayer::NO_PLAYER, false);
    m_ShownDate = state.GetDate();
    m_OptionsReload.RegisterForReload(OPTIONS_FILE, this);

    AttachWindowObservers(true);
    for (const char* name : {"play_button", "victoryconditions_button"})
        if (CButton* button = FindPressable(m_Window, name))
            button->SetAbsorbsWhenDisabled(true);
    // These two dates bound every start chosen from a bookmark or scenario, through
    // ClampedStartDate; the earlier one is also the default start.
    const CDefines& defines = CDefines::GetInstance();
    m_EarliestStart = defines.GetStartDate();
    m_LatestStart = defines.GetEndDate();
    if (!IsRegistered())
        CLobbyInterface::RegisterId(FIXED_ID);
    RegisterTransferListener();
    if (COrvApplication* application = m_FrontEnd.GetApplication())
        m_KeepAliveClock = application->GetSystem().CreateClock();
    m_VictoryView = std::make_unique<CSelectVictoryConditionsView>(m_FrontEnd, VICTORY_WINDOW_TYPE);
    BuildOptions();
}

CGameSetup::~CGameSetup()
{
    // The session can outlive the setup, so it must not keep a pointer to it as an observer.
    if (CSession* session = GetSession())
        session->RemoveObserver(this);
    DeleteShields();
    // The rows let go of their buttons while the window still holds them.
    if (m_Window != nullptr)
    {
        ClearListBoxes();
        // ClearListBoxes leaves the scenario and save lists alone, so they are emptied here as
        // well.
        for (CListBox* list : {FindList("scenarios", "bookmarks_list"), FindList("save_games", "save_games_list")})
            if (list != nullptr)
                list->DeleteAllRows();
    }
    // The glues are members, so the buttons must let go of them before the destructor's body ends
    // and the members go.
    AttachWindowObservers(false);
    m_VictoryView.reset();
    DestroyOptionWindow();
    m_TransferListener.reset();
}

void CGameSetup::BuildChat()
{
    CGui* gui = m_FrontEnd.GetGui();
    CFont* font = nullptr;
    // The font is looked up only when there is a window and the edit box type is known; otherwise
    // the text buffer is built with a null font.
    if (m_Window != nullptr)
        if (const auto* edit = dynamic_cast<const CEditBoxType*>(
                gui != nullptr ? gui->FindType("lobby_chat_edit") : nullptr))
            font = FindGuiFont(m_FrontEnd.GetGraphics(), edit->m_Font);
    m_ChatBuffer = std::make_unique<CChatBuffer>(
        CHAT_ID, std::make_unique<CTextBuffer>(gui != nullptr ? gui->GetClipboard() : nullptr, font));
    m_ChatBuffer->AddObserver(&m_ChatGlue);
    m_ChatBuffer->SetLogLines(CHAT_ROW_LIMIT);
}

// Attaching and detaching walk the same table, so one call undoes the other. Reload relies on
// this: it detaches from the old window before destroying it and attaches to the new one. A
// control added here needs both branches.
void CGameSetup::AttachWindowObservers(bool attach)
{
    struct SBinding
    {
        const char* m_Name;
        CButtonObserver* m_Glue;
    };
    const SBinding bindings[] = {
        {"back_button", &m_BackGlue},         {"play_button", &m_PlayGlue},
        {"victoryconditions_button", &m_VictoryGlue}, {"savedgame_tab", &m_SavedGameTabGlue},
        {"newgame_tab", &m_NewGameTabGlue},   {"scenario_tab", &m_ScenarioTabGlue},
        {"cgm_tab", &m_CgmTabGlue},
    };
    // A window without one of these buttons is allowed; that binding is passed over.
    for (const SBinding& binding : bindings)
        if (CButton* button = FindPressable(m_Window, binding.m_Name))
        {
            if (attach)
                button->AddObserver(binding.m_Glue);
            else
                button->RemoveObserver(binding.m_Glue);
        }
    if (CEditBox* edit = m_Window != nullptr ? m_Window->FindEditBox("lobby_chat_edit") : nullptr)
    {
        if (attach)
            edit->AddObserver(&m_ChatEditGlue);
        else
            edit->RemoveObserver(&m_ChatEditGlue);
    }
    // The player's own shield sits in the nation panel, a sub-window, so it cannot share the table
    // above, which searches the main window.
    if (CButton* shield = FindPressable(FindSubWindow("singleplayer"), "player_shield"))
    {
        if (attach)
            shield->AddObserver(&m_OwnShieldGlue);
        else
            shield->RemoveObserver(&m_OwnShieldGlue);
    }
}

CWindow* CGameSetup::FindSubWindow(const char* name) const
{
    return m_Window != nullptr ? m_Window->FindWindow(name) : nullptr;
}

// A null window name searches the main window itself, as for "chatlog". The sub-window matters
// because "bookmarks_list" is the name of a list in several of them.
CListBox* CGameSetup::FindList(const char* window, const char* list) const
{
    if (window == nullptr)
        return m_Window != nullptr ? m_Window->FindListBox(list) : nullptr;
    CWindow* sub = FindSubWindow(window);
    return sub != nullptr ? sub->FindListBox(list) : nullptr;
}

int CGameSetup::GetMode() const
{
    return GetSetupMode();
}

CSession* CGameSetup::GetSession() const
{
    return m_FrontEnd.GetSession();
}

// The command is owned by this call: without a game session it is destroyed here and nothing is
// sent. Callers get no sign of that.
void CGameSetup::Post(std::unique_ptr<CCommand> command) const
{
    if (CSession* session = GetGameSession())
        session->PostCommand(std::move(command));
}

void CGameSetup::SetText(const char* element, const std::string& text) const
{
    SetText(m_Window, element, text);
}

void CGameSetup::SetText(CWindow* window, const char* element, const std::string& text) const
{
    if (window != nullptr)
        SetElementText(*window, element, text);
}

// The game state keeps no scenario and no staged setup until a start names
// them.
void CGameSetup::ClearStartState()
{
    // The setup's own record of the start and the game state's are cleared together, so that
    // CanStart and the launch do not see different starts.
    m_StartName.clear();
    m_StagedSetupStart = false;
    m_SelectedScenario = nullptr;
    CCurrentGameState& state = CCurrentGameState::Get();
    state.SetScenario(nullptr);
    state.SetStagedSetup(false);
    CStagedSetupManager::GetInstance().ClearTemplates();
}

void CGameSetup::ClearListBoxes()
{
    // Only the player, chat and bookmark lists are emptied; the scenario and save lists keep their
    // rows.
    for (CListBox* list : {FindList("multiplayer", "multiplayer_list"), FindList(nullptr, "chatlog"),
                           FindList("bookmarks", "bookmarks_list"), FindList("cgm_bookmarks", "bookmarks_list")})
        if (list != nullptr)
            list->DeleteAllRows();
}

// Brings the setup back to an unchosen start. The old lists are emptied before the bookmarks are
// filled in, and the default start is selected only after the save state is cleared, so no earlier
// saved game affects it.
void CGameSetup::Reset()
{
    ClearStartState();
    ClearListBoxes();
    FillBookmarkLists();
    OnStartCleared();
    if (m_Window != nullptr)
        m_Window->Hide();
    // The nation panel waits for the local player's country.
    if (CWindow* panel = FindSubWindow("singleplayer"))
        panel->Hide();
    ResetSaveState();
    // A client selects no default of its own; the start is for the host to choose.
    if (GetMode() != SETUP_CLIENT)
        SelectDefaultStart();
    TakeLobbyClient();
    m_InLobbyGame = m_LobbyClient != nullptr;
    if (m_LobbyClient != nullptr)
        RestartKeepAliveClock();
}

// Forgets the chosen save and its transfer. Afterwards GetStandings returns the plain standings,
// and CanStart sees neither a pending transfer nor a saved-game start.
void CGameSetup::ResetSaveState()
{
    m_SelectedSaveName.clear();
    m_ExpectedSaveChecksum = 0;
    ReleaseSaveTransfers();
    m_TransferPending = false;
    m_TransferDone = false;
    m_SavedGameStart = false;
    m_SaveHolders.Clear();
}

void CGameSetup::SelectDefaultStart()
{
    ClearStartState();
    m_ShownDate = m_EarliestStart;
    CCurrentGameState& state = CCurrentGameState::Get();
    // The history is moved from the state's current date to the new one, so this must run before
    // SetDate overwrites the current date.
    CHistoryDataBase::GetInstance().MoveToDate(m_EarliestStart, state.GetDate());
    state.SetDate(m_EarliestStart);
    state.RefreshIntel();
    RefreshMapForNewState();
    const CList<CBookmark>& bookmarks = CBookmarkList::GetInstance().GetBookmarks(CBookmarkList::HALF_NORMAL);
    // The first bookmark is selected by a command, so the selection takes effect when that command
    // executes, not on return. With no bookmarks the start stays unchosen at the earliest date.
    if (!bookmarks.IsEmpty())
        Post(std::make_unique<CSelectBookmark>(*bookmarks.begin()));
}

void CGameSetup::RefreshMapForNewState()
{
    m_FrontEnd.ShowPoliticalMap();
    CMapRenderingOptions& options = CSettings::GetInstance().GetMapRenderingOptions();
    // The options are part of the shared settings object, so both values stay in force after the
    // setup is left, until something else sets them.
    options.m_MapModeLayerMask = MAP_LAYER_MASK;
    options.m_MapMode = MAP_LAYER_SELECTOR;
}

void CGameSetup::Enter()
{
    m_StartName.clear();
    m_StagedSetupStart = false;
    m_SelectedScenario = nullptr;
    // Only a single player's visit clears the game state's start too. In the other modes just this
    // setup's own record is dropped, and the scenario and staged setup in the state are left as
    // they stand.
    if (GetMode() == SETUP_SINGLE_PLAYER)
        ClearStartState();
    ShowVersionText();
    UpdateWorldYear();
    if (GetMode() != SETUP_SINGLE_PLAYER)
        SetChatEditShown(true);
    else
    {
        // The endpoint is connected before the machine id is read below and before JoinSession
        // posts the player.
        if (CSession* session = GetSession())
            session->GetEndpoint().Connect(false, 0);
        SetChatEditShown(false);
    }
    const CSession* session = GetSession();
    m_LocalPlayer = CHumanPlayer(m_FrontEnd.GetConnectRequest().m_PlayerName,
                                 session != nullptr ? session->GetMachineId() : CHumanPlayer::NO_PLAYER, false);
    LoadOptions();
    // Hide withdraws the listener's id, so each visit has to register it again.
    RegisterTransferListener();
    JoinSession();
    EnterLobbyGame();
    m_FrontEnd.SetCursor(CURSOR_NORMAL);
    m_SavedGameStart = false;
}

void CGameSetup::ShowVersionText()
{
    // Despite its name, this element shows the version constant; no sum is computed here.
    SetText(FindSubWindow("multiplayer"), "checksum", COrvApplication::VERSION_TEXT);
}

void CGameSetup::SetChatEditShown(bool shown)
{
    CEditBox* edit = m_Window != nullptr ? m_Window->FindEditBox("lobby_chat_edit") : nullptr;
    if (edit == nullptr)
        return;
    // Hiding also makes the line read-only, and showing it undoes that, so both properties change
    // together.
    edit->SetReadOnly(!shown);
    if (shown)
    {
        // Text left from an earlier visit is dropped whenever the line is shown.
        edit->SetText("");
        edit->Show();
        return;
    }
    edit->Hide();
    // A hidden line keeps no keyboard focus: the keys go to the front end.
    if (CGui* gui = m_FrontEnd.GetGui(); gui != nullptr && gui->GetFocus() == edit)
        gui->SetFocus(nullptr);
}

void CGameSetup::JoinSession()
{
    CSession* session = GetSession();
    if (session == nullptr)
        return;
    // The observation ends in PostSeedAndStart, in Launch or in the destructor, whichever comes
    // first.
    session->AddObserver(this);
    // In the accepted hot join state no command to add the player is posted from here.
    if (session->GetState() != CSession::STATE_HOT_JOIN_ACCEPTED)
        Post(std::make_unique<CAddPlayer>(m_LocalPlayer.GetName(), session->GetMachineId(), true, false));
    // The player takes the session's machine id, under which Show looks it up in the game state
    // and GetStandings recognises its own standing.
    m_LocalPlayer = CHumanPlayer(m_LocalPlayer.GetName(), session->GetMachineId(), false);
    // The lobby server hears of the join once its client exists.
    AddChatLine(GetLocalisedText("CONNECTED"));
    m_Joined = true;
    // The run-time identities go on from the counter as it stands, under the
    // session's machine id: a counter moved here would reach the save.
    CIdRegistry::GetInstance().SetMachineSlot(static_cast<std::uint16_t>(session->GetMachineId()));
    CSettings& settings = CSettings::GetInstance();
    bool changed = false;
    if (m_LocalPlayer.GetName() != settings.GetLastPlayer())
    {
        settings.SetLastPlayer(m_LocalPlayer.GetName());
        changed = true;
    }
    const std::string& host = m_FrontEnd.GetConnectRequest().m_Configuration.GetAddressText();
    // Only a client has a host worth remembering. Both names are compared with the stored ones
    // first, so an unchanged visit does not write the settings file.
    if (GetMode() == SETUP_CLIENT && host != settings.GetLastHost())
    {
        settings.SetLastHost(host);
        changed = true;
    }
    // A settings file that cannot be written keeps the old names.
    if (changed)
        settings.Save();
}

void CGameSetup::Show()
{
    TakeLobbyClient();
    if (CWindow* main = m_FrontEnd.GetMainWindow())
        main->Hide();
    if (m_Window != nullptr)
        m_Window->Show();
    if (GetMode() == SETUP_SINGLE_PLAYER)
        SetChatEditShown(false);
    // Country index 0 means the local player has no country yet, and the nation panel then stays
    // hidden.
    const CHumanPlayer& local = CCurrentGameState::Get().FindHumanPlayer(m_LocalPlayer.GetId());
    if (CWindow* panel = FindSubWindow("singleplayer"); panel != nullptr && local.GetCountry().GetIndex() == 0)
        panel->Hide();
    if (CListBox* log = FindList(nullptr, "chatlog"); log != nullptr && log->GetScrollbar() != nullptr)
        log->ScrollToEnd();
    ShowCurrentStartList();
    // A client follows the start chosen elsewhere, so its list tabs are disabled.
    SetTabsEnabled(GetMode() != SETUP_CLIENT);
}

void CGameSetup::SetTabsEnabled(bool enabled)
{
    for (const char* name : TAB_BUTTONS)
        SetButtonEnabled(FindPressable(m_Window, name), enabled);
}

// The main menu's scene comes back only when the setup stood in its place:
// the hide right after the screen is built leaves the menus as they are.
void CGameSetup::Hide()
{
    // Read before the window is hidden, since afterwards it would always be false and the main
    // window would not be restored.
    const bool shown = m_Window != nullptr && m_Window->IsVisible();
    if (m_Window != nullptr)
        m_Window->Hide();
    if (m_VictoryView != nullptr)
        m_VictoryView->Hide();
    if (shown)
        m_FrontEnd.RestoreMainWindow();
    for (CIcon* shield : m_Shields)
        shield->Hide();
    // A game joined from the multiplayer menu receives its transfer through
    // its own listener: the setup's stands only while the setup does.
    if (m_TransferListener)
        m_TransferListener->UnregisterId();
}

void CGameSetup::Update()
{
    // Only lists in a visible sub-window have their rows refreshed; the hidden ones cost nothing
    // each frame.
    for (const char* name : {"bookmarks", "cgm_bookmarks", "scenarios"})
        if (CWindow* sub = FindSubWindow(name); sub != nullptr && sub->IsVisible())
            if (CListBox* list = sub->FindListBox("bookmarks_list"))
                list->RefreshShownRows();
    CCurrentGameState& state = CCurrentGameState::Get();
    // The date can change through a command executed in the session rather than on this screen, so
    // it is compared each frame and the world year follows.
    if (state.GetDate() != m_ShownDate)
    {
        m_ShownDate = state.GetDate();
        UpdateWorldYear();
    }
    if (m_VictoryView != nullptr && m_VictoryView->IsVisible())
        m_VictoryView->Update();
    if (m_RefreshNationPanel || state.HavePlayersChanged())
    {
        // The players-changed flag is cleared only when it alone caused the refresh. If a refresh
        // was requested at the same time, the flag stays set and the panel is refreshed once more
        // in the next frame.
        if (!m_RefreshNationPanel)
            state.SetPlayersChanged(false);
        m_RefreshNationPanel = false;
        RefreshNationPanel();
    }
    CheckSaveArrival();
    // The buttons come after the save check, so their state follows what that check has just
    // found.
    UpdatePlayButton();
    UpdateVictoryButton();
    UpdateLobbyKeepAlive();
}

// A valid start is not enough: the machine must also have authority or an open lobby. With
// CanStart true but neither of these, the button is disabled. Without a session it is disabled
// too, although CanStart counts a missing session as authority.
void CGameSetup::UpdatePlayButton()
{
    CButton* play = FindPressable(m_Window, "play_button");
    const CSession* session = GetSession();
    const bool lobbyOpen = session != nullptr && session->IsLobbyOpen();
    const bool authority = session != nullptr && session->HasAuthority();
    SetButtonEnabled(play, CanStart() && (lobbyOpen || authority));
}

// A saved game brings the choices it was saved with.
void CGameSetup::UpdateVictoryButton()
{
    SetButtonEnabled(FindPressable(m_Window, "victoryconditions_button"),
                     !m_SavedGameStart && m_VictoryView != nullptr && m_VictoryView->CanChoose());
}

void CGameSetup::OnVictoryConditionsButton()
{
    // The conditions are tested again at the click, and an open view is not opened a second time.
    if (m_VictoryView != nullptr && !m_VictoryView->IsVisible() && m_VictoryView->CanChoose())
        m_VictoryView->Open();
}

// A loaded saved game keeps the seed it holds; a new one takes the clock's
// seconds. Every machine executes the seed before the start command, and the
// launch draws from it.
void CGameSetup::OnPlay()
{
    HideOptionWindow();
    // The options are applied before the start goes out, whether through the lobby or by the
    // commands below.
    ApplyOptions();
    // When the lobby takes the launch on, no seed or start is posted from here.
    if (!RequestLobbyLaunch())
        PostSeedAndStart();
}

// The order of posting matters: the log listens first, then come the victory choices, the seed and
// the start. Anything posted after the start command could come too late for the launch.
void CGameSetup::PostSeedAndStart()
{
    const bool loaded = CCurrentGameState::Get().IsLoadedGame();
    COrvApplication* application = m_FrontEnd.GetApplication();
    const double seconds = application != nullptr ? application->GetClock().GetTime() : 0.0;
    // Without an application there is no clock, and the seed is made from 0 seconds.
    const std::int32_t seed = loaded ? GetRandomSeed() : CFrontEnd::MakeLaunchSeed(seconds);
    // The log of a new game begins with its launch: what it is set up from
    // is in it, as a loaded game's is in its save.
    if (CSession* session = GetSession(); session != nullptr && !loaded)
        GetProgramCommandLog().Listen(*session);
    if (!loaded)
        PostVictoryChoices();
    // A loaded game sends its random count along with its seed, to go on from where it was saved;
    // a new game begins at count 0.
    Post(std::make_unique<CSetRandomSeed>(seed, loaded ? GetRandomCount() : 0));
    Post(std::make_unique<CLobbyStartGame>());
    // The start has been posted, so the setup stops following the session's events.
    if (CSession* session = GetSession())
        session->RemoveObserver(this);
}

// Every machine chose a new game's victory conditions as the start date was
// set, each from its own random state: the game plays for the host's.
void CGameSetup::PostVictoryChoices() const
{
    // One command is posted for each faction that has choices; with none, nothing is sent.
    for (const auto& [faction, choices] : CCurrentGameState::Get().GetVictoryConditions().GetChoices())
        Post(CChooseVictoryConditionsCommand::FromChoices(faction, choices));
}

// While the start is not possible, the screen gets its normal frame and the launch is held back,
// so a missing save or player can still arrive. Launch runs only on a call whose own test
// succeeds, whatever the play button showed earlier.
bool CGameSetup::PrepareLaunch()
{
    if (!CanStart())
    {
        Update();
        return false;
    }
    Launch();
    return true;
}

// The history stands at the chosen start: the new game takes its wars,
// armies and events over. A game of several machines goes on on the
// setup's session, which the in-game shell takes over connected: every
// machine launches on the start command, and a machine that closed its
// connection here (on the host, every peer's) would play alone. A game of
// one machine plays on a session of its own that keeps this machine's id,
// so that the local player stays local.
void CGameSetup::Launch()
{
    // Both marked nations lose their mark before the game begins: the quick start's country and
    // the one selected here.
    MarkNation(m_QuickStartCountry, false);
    MarkNation(m_SelectedNation, false);
    CCurrentGameState& state = CCurrentGameState::Get();
    // A loaded game already has its wars and armies, so only a new one is set up from the
    // scenario, which is null for a bookmark start.
    if (!state.IsLoadedGame())
        SetUpNewGame(state.GetScenario());
    CSession* session = GetSession();
    if (GetMode() != SETUP_SINGLE_PLAYER)
    {
        if (session != nullptr)
            session->RemoveObserver(this);
        return;
    }
    // Taken from the old session while it still exists, since ReplaceSession below puts the new
    // one in its place.
    const int machine = session != nullptr ? session->GetMachineId() : 0;
    auto launch = std::make_unique<CSession>(LAUNCH_SESSION_NAME, CSession::INITIAL_ADDRESS_TEXT,
                                             CSessionConfiguration::MODE_LOCAL, CSession::INITIAL_PORT,
                                             CSession::INITIAL_PEER_LIMIT, 0, 0, CVersion());
    launch->SetMachineId(machine);
    // The setup leaves the old session before the front end replaces it, so no observer pointer
    // stays behind there.
    if (session != nullptr)
        session->RemoveObserver(this);
    m_FrontEnd.ReplaceSession(std::move(launch));
}

// Collects the setup's state into one plain record and leaves the decision to CheckCanStart, so
// the play button, the tooltip and PrepareLaunch all judge by the same rules. It changes nothing
// and can be called every frame.
bool CGameSetup::CanStart(std::string* reason) const
{
    SStartChoice choice;
    choice.m_TransferPending = m_TransferPending;
    choice.m_VictoryWindowOpen = m_VictoryView != nullptr && m_VictoryView->IsVisible();
    choice.m_SavedGameStart = m_SavedGameStart;
    choice.m_StagedSetupStart = m_StagedSetupStart;
    choice.m_ScenarioSelected = m_SelectedScenario != nullptr;
    const CSession* session = GetSession();
    // A missing session counts as authority here.
    choice.m_Authority = session == nullptr || session->HasAuthority();
    // The order decides: the first visible sub-window wins. If "cgm_bookmarks" and "save_games"
    // were both visible, the list would be CGM_BOOKMARKS. With none visible, the record keeps its
    // default.
    const std::pair<const char*, EStartList> lists[] = {{"bookmarks", EStartList::BOOKMARKS},
                                                        {"cgm_bookmarks", EStartList::CGM_BOOKMARKS},
                                                        {"scenarios", EStartList::SCENARIOS},
                                                        {"save_games", EStartList::SAVE_GAMES}};
    for (const auto& [name, list] : lists)
        if (const CWindow* sub = FindSubWindow(name); sub != nullptr && sub->IsVisible())
        {
            choice.m_VisibleList = list;
            break;
        }
    std::string key;
    const bool can = CheckCanStart(choice, GetStandings(), &key);
    // The caller's string is always overwritten, with an empty text when there is no reason to
    // give. The text is looked up only for a caller that asked for it.
    if (reason != nullptr)
        *reason = key.empty() ? std::string() : GetLocalisedText(key);
    return can;
}

std::string CGameSetup::GetPlayTooltip() const
{
    std::string reason;
    CanStart(&reason);
    // The standings' own message takes precedence; the reason from CanStart is shown only when
    // that gives no key.
    const SSetupText text = ChoosePlayTooltip(GetStandings(), GetMode() == SETUP_SINGLE_PLAYER, std::string());
    if (text.m_Key.empty())
        return reason;
    // These two texts contain a placeholder, TAG or NAME, to be filled with the parameter; the
    // other keys are looked up as they are.
    if (text.m_Key == "NOT_EXIST")
        return GetLocalisedTextWithParameter("TAG", text.m_Key, text.m_Parameter);
    if (text.m_Key == "CANT_START_REASON_SAVE_NOT_HELD")
        return GetLocalisedTextWithParameter("NAME", text.m_Key, text.m_Parameter);
    return GetLocalisedText(text.m_Key);
}

std::vector<SPlayerStanding> CGameSetup::GetStandings() const
{
    std::vector<SPlayerStanding> standings = GetPlayerStandings(CCurrentGameState::Get());
    // Who holds the chosen save matters only for a saved-game start; otherwise the standings are
    // used unchanged.
    if (!m_SavedGameStart)
        return standings;
    const CSession* session = GetSession();
    const bool authority = session == nullptr || session->HasAuthority();
    for (SPlayerStanding& standing : standings)
        if (authority || standing.m_Id == m_LocalPlayer.GetId())
            standing.m_HoldsChosenGame = m_SaveHolders.Holds(standing.m_Id);
    return standings;
}

// Elements are told apart by name, and names not listed go to the victory view. An empty text
// means there is no tooltip, as for a null element.
STooltip CGameSetup::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    if (element == nullptr)
        return tooltip;
    const std::string& name = element->GetName();
    if (name == "play_button")
        tooltip.m_Texts[0] = GetPlayTooltip();
    else if (name == SHIELD_TYPE)
        tooltip.m_Texts[0] = GetShieldTooltip(element);
    else if (name == "button_kick")
        tooltip.m_Texts[0] = GetLocalisedText("TIP_KICK");
    else if (name == "button_ban")
        tooltip.m_Texts[0] = GetLocalisedText("TIP_BAN");
    else if (name == "victoryconditions_button")
    {
        const auto* button = dynamic_cast<const CButton*>(element);
        // The button gets a text only while disabled, and the text tells a saved game's fixed
        // choices from a start that allows none.
        if (button != nullptr && button->IsDisabled())
            tooltip.m_Texts[0] =
                GetLocalisedText(m_SavedGameStart ? "VC_BUTTON_DISABLED_SAVE" : "VC_BUTTON_DISABLED_INVALID");
    }
    else if (m_VictoryView != nullptr)
        m_VictoryView->GetTooltip(element, tooltip.m_Texts[0]);
    return tooltip;
}

COrvDate CGameSetup::ClampedStartDate(const COrvDate& date) const
{
    return ClampStartDate(date, m_EarliestStart, m_LatestStart);
}

// Replaces any earlier choice: the saved-game and scenario starts are cleared first, so exactly
// one kind of start remains for CanStart to judge.
void CGameSetup::OnBookmarkSelected(const CBookmark& bookmark)
{
    m_SavedGameStart = false;
    m_SelectedScenario = nullptr;
    CCurrentGameState& state = CCurrentGameState::Get();
    state.SetScenario(nullptr);
    ChooseBookmarkStart(bookmark);
    m_StartName = bookmark.GetName();
    // A bookmark of the cgm kind makes this a staged setup start, a condition CanStart passes on.
    m_StagedSetupStart = bookmark.IsCgm();
    const COrvDate date = ClampedStartDate(bookmark.GetDate());
    // Only the machine with authority posts the date, so a choice carried out on several machines
    // sends it once. The others get the date when the command reaches them.
    if (const CSession* session = GetSession(); session != nullptr && session->HasAuthority())
        Post(std::make_unique<CSetHistoryDate>(date));
    AddStartChatLines(bookmark.GetName(), bookmark.GetDescription());
    LayOutShields(bookmark.GetCountries());
    UpdateWorldYear();
}

void CGameSetup::AddStartChatLines(const std::string& name, const std::string& description)
{
    // While the window is hidden nothing is written, so a start selected out of sight leaves no
    // lines in the chat.
    if (m_Window == nullptr || !m_Window->IsVisible())
        return;
    // The name stands between two colour codes: "Alpha" becomes the code, "Y", "Alpha", the code
    // and "W", so the first colour ends with the name.
    AddChatLine(std::string(1, COLOUR_CODE) + "Y" + name + COLOUR_CODE + "W");
    AddChatLine(description);
}

void CGameSetup::OnScenarioSelected(const CScenario& scenario)
{
    m_SavedGameStart = false;
    CCurrentGameState& state = CCurrentGameState::Get();
    // The state takes a non-const pointer, hence the cast. The state and m_SelectedScenario both
    // keep the address, so the scenario must live as long as it is selected.
    state.SetScenario(const_cast<CScenario*>(&scenario));
    // A scenario is never a staged setup, so the flag and templates an earlier bookmark may have
    // left are removed.
    state.SetStagedSetup(false);
    CStagedSetupManager::GetInstance().ClearTemplates();
    m_StartName = scenario.GetLocalisedName();
    m_StagedSetupStart = false;
    m_SelectedScenario = &scenario;
    const COrvDate date = ClampedStartDate(scenario.GetStartDate());
    if (const CSession* session = GetSession(); session != nullptr && session->HasAuthority())
        Post(std::make_unique<CSetHistoryDate>(date));
    AddStartChatLines(scenario.GetLocalisedName(), scenario.GetLocalisedDesc());
    const CList<CCountryTag>& countries = scenario.GetCountries();
    // The shields are laid out from a vector, as for bookmarks, so the list is copied into one.
    LayOutShields(std::vector<CCountryTag>(countries.begin(), countries.end()));
    UpdateWorldYear();
}

void CGameSetup::OnStartCleared()
{
    ClearStartState();
    DeleteShields();
    // The countries go together with the shields made for them, so no later layout can bring back
    // those of the cleared start.
    m_StartCountries.clear();
}

std::string CGameSetup::GetStartName() const
{
    // An empty name stands for a start without a title of its own, and the heading for saved games
    // is given instead.
    return m_StartName.empty() ? GetLocalisedText("SAVED_GAMES") : m_StartName;
}

// Takes the old window apart completely before building the new one: observers, shields and list
// rows must go while the window still holds its controls. Every pointer into the old window is
// invalid after Destroy.
bool CGameSetup::Reload()
{
    Hide();
    AttachWindowObservers(false);
    DeleteShields();
    m_StartCountries.clear();
    if (m_Window != nullptr)
    {
        ClearListBoxes();
        m_Window->Destroy();
        // Set to null at once, so that without a GUI the setup goes on with no window rather than
        // with a destroyed one.
        m_Window = nullptr;
    }
    if (CGui* gui = m_FrontEnd.GetGui())
        m_Window = gui->CreateWindowIn(WINDOW_TYPE, m_FrontEnd.GetObjectGroup());
    if (m_Window != nullptr)
        m_Window->SetTooltipScope(ElementTooltips::SETUP_SCOPE);
    if (GetMode() == SETUP_SINGLE_PLAYER)
        SetChatEditShown(false);
    AttachWindowObservers(true);
    // The option window is built anew as well, and LoadOptions must follow its creation to fill
    // it.
    DestroyOptionWindow();
    CreateOptionWindow();
    LoadOptions();
    // The new window's lists are filled at once rather than at the next visit.
    FillBookmarkLists();
    ShowCurrentStartList();
    m_StartName.clear();
    ShowVersionText();
    UpdateWorldYear();
    if (m_Window != nullptr)
        m_Window->Show();
    // The chat line is hidden again after the window is shown, so that a single player does not
    // see it whatever showing the window does to its children.
    if (GetMode() == SETUP_SINGLE_PLAYER)
        SetChatEditShown(false);
    // The front end is given the new pointer even when it is null, so it does not keep the
    // destroyed window. The result tells whether a window was created.
    m_FrontEnd.SetLobbyWindow(m_Window);
    return m_Window != nullptr;
}
