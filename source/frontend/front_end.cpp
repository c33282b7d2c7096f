// The front end's life: built, entered once (the map in political colours,
// the windows and screens made), reloaded with its interface file, left once.

#include "frontend/front_end.h"
#include "frontend/tutorial_screen.h"

#include "application/graphical_map.h"
#include "application/orv_application.h"
#include "commands/game_room.h"
#include "frontend/credits_screen.h"
#include "frontend/easymode_view.h"
#include "frontend/front_end_state.h"
#include "frontend/front_end_view.h"
#include "frontend/metaserver_interface.h"
#include "frontend/multiplayer_menu_view.h"
#include "frontend/settings_screen_forms.h"
#include "gamesetup/game_setup.h"
#include "gamestate/current_game_state.h"
#include "gamestate/new_game.h"
#include "graphics/3d_object_group.h"
#include "graphics/graphics.h"
#include "graphics/object_type.h"
#include "graphics/object_type_tables.h"
#include "gui/button.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/window.h"
#include "input/mouse.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_template.h"
#include "mapobjects/orv_graphics.h"
#include "maprender/province_manager.h"
#include "messagehandler/message_handler.h"
#include "net/session.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/system.h"
#include "rules/directory_settings.h"
#include "rules/game_settings.h"
#include "rules/map_rendering_options.h"
#include "rules/scenario.h"
#include "screens/right_click_menu.h"
#include "text/localised_text.h"

#include <algorithm>

namespace
{
// Builds and runs the front end around one camera, a set of windows and a table of screen slots.
// Enter resets the world, prepares artwork and map, and calls Reload, which makes the windows,
// then the screens that live in them, then the button bindings; Leave takes these down in the
// opposite direction. SetScreen and SwitchTo move between the slots, hiding the current screen
// before entering the next. An interface without some window leaves its slot empty, so the code
// looks screens and windows up afresh and tests for null.
double ClockSeconds(const COrvApplication* application)
{
    return application != nullptr ? application->GetClock().GetTime() : 0.0;
}

// Kept outside the class so that it outlasts a front end: a later one in the same run must not
// count as the start-up again.
bool g_StartUpTimed = false;

// The text passed in ends with the opening bracket and this adds the closing one: "Mapflags <"
// with 1.5 is logged as "Mapflags <1.5>".
void LogPhase(const char* text, double seconds)
{
    LOG(LOG_CATEGORY_TIMING) << text << seconds << ">" << std::endl;
}
} // namespace

CFrontEnd::CFrontEnd(CGraphics* graphics, CGui* gui, COrvApplication* application)
    : m_ExitGlue(this), m_Graphics(graphics), m_Gui(gui), m_Application(application),
      m_ObjectGroup(std::make_unique<C3dObjectGroup>()),
      m_MapCamera(graphics != nullptr ? graphics->GetScreenWidth() : 0,
                  graphics != nullptr ? graphics->GetScreenHeight() : 0),
      m_QuickStartGlues{CButtonObserverGlue<CFrontEnd>(this), CButtonObserverGlue<CFrontEnd>(this),
                        CButtonObserverGlue<CFrontEnd>(this), CButtonObserverGlue<CFrontEnd>(this)}
{
    // The localised default stands until a menu writes another name into the request.
    m_ConnectRequest.m_PlayerName = GetLocalisedText("FE_PLAYER");
    m_ExitGlue.m_OnClick = &CFrontEnd::OnExit;
    m_QuickStartGlues[0].m_OnClick = &CFrontEnd::OnQuickStartGer;
    m_QuickStartGlues[1].m_OnClick = &CFrontEnd::OnQuickStartUsa;
    m_QuickStartGlues[2].m_OnClick = &CFrontEnd::OnQuickStartJap;
    m_QuickStartGlues[3].m_OnClick = &CFrontEnd::OnQuickStartSov;
    m_ReloadRegistration.RegisterForReload(INTERFACE_FILE, this);
    if (m_Gui != nullptr)
        m_Gui->SetDefaultClickSound(CLICK_SOUND);
    if (const CMap* map = CMap::GetInstance())
        m_MapCamera.SetMapSize(map->GetWidth(), map->GetHeight());
    // The limits have to be set before the LookAt below, which clamps the start position to them.
    m_CameraLimits = GetDefaultCameraLimits();

    CCurrentGameState& state = CCurrentGameState::Get();
    state.SetInGameIdler(nullptr);
    state.RefreshIntel();
    LookAt(START_X, START_Y);
    m_MapCamera.SetHeight(START_HEIGHT);
    // The wheel never zooms the map behind the menu.
    m_MapCamera.SetZoomBlocked(true);
    if (CMap* map = CMap::GetInstance())
        map->SetIdler(nullptr);
    // No message is shown while the front end runs.
    CMessageHandler::GetInstance().SetEnabled(false);
}

CFrontEnd::~CFrontEnd()
{
    // Leave runs here, while the camera, the glues and the object group it works with are still
    // alive; after an explicit Leave there is nothing left to do.
    if (m_Entered)
        Leave();
}

// The application's session comes first, even when it is null; the base class is asked only when
// there is no application.
CSession* CFrontEnd::GetSession() const
{
    return m_Application != nullptr ? m_Application->GetSession() : COrvIdler::GetSession();
}

CSession* CFrontEnd::ReplaceSession(std::unique_ptr<CSession> session)
{
    if (m_Application == nullptr)
        return nullptr;
    // The joined room goes before the session is replaced, because it must not outlast the session
    // it was joined through.
    m_JoinedRoom.reset();
    m_Application->SetSession(std::move(session));
    // The new session belongs to the application, and the pointer returned is only borrowed.
    // Without an application null is returned and the session passed in is destroyed.
    return m_Application->GetSession();
}

void CFrontEnd::SetJoinedRoom(std::unique_ptr<CGameRoom> room)
{
    // The front end owns the room from here on; a room held before is destroyed, and passing null
    // just drops it.
    m_JoinedRoom = std::move(room);
}

CGraphicalMap* CFrontEnd::GetGraphicalMap() const
{
    return m_Application != nullptr ? m_Application->GetGraphicalMap() : nullptr;
}

void CFrontEnd::SetCursor(int cursor) const
{
    if (CMouse* mouse = GetMouse())
        mouse->SetCursor(cursor);
}

void CFrontEnd::OnInput(const SInputEvent& event)
{
    m_Events.push_back(event);
}

// The first call in a run returns the clock's reading itself, so that the time before the entry
// counts too; later calls return the length of the entry. With now at 12 and the entry begun at 9,
// the first call gives 12 and a later one 3.
double CFrontEnd::MeasureLoadTime(double now, double entryStart)
{
    if (g_StartUpTimed)
        return now - entryStart;
    g_StartUpTimed = true;
    return now;
}

void CFrontEnd::Enter()
{
    // A second Enter without a Leave between them does nothing.
    if (m_Entered)
        return;
    m_Entered = true;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "entering frontend..." << std::endl;
    const double entryStart = ClockSeconds(m_Application);
    double phaseStart = entryStart;
    // The map behind the menu and the starts offered show the world as its
    // history leaves it at the start date. The history keeps its wars and
    // armies until a start is launched, so that the game setup can move it
    // to any start date.
    ResetGameState(true);
    CCurrentGameState& state = CCurrentGameState::Get();
    state.ResetPlayers();
    // Null when there is no graphics object or it is of another kind; the loading text and the
    // release of the loading screens are then left out.
    auto* graphics = dynamic_cast<COrvGraphics*>(m_Graphics);
    if (graphics != nullptr)
        graphics->DrawLoadingText(GetLocalisedText("LOAD_GFX"), false);
    // The game's own artwork goes; the front end's is made ready.
    if (m_Graphics != nullptr)
    {
        // The game's types are unloaded first, so that the two sets of artwork need not be held
        // together.
        m_Graphics->GetTypes().UnloadTypesOfGroup(LOAD_GROUP_INGAME);
        m_Graphics->GetTypes().LoadTypesOfGroup(LOAD_GROUP_FRONTEND);
    }
    LogPhase("Initialising frontend artwork <", ClockSeconds(m_Application) - phaseStart);

    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "entering frontend...init map" << std::endl;
    if (m_Application != nullptr)
        m_Application->InitialiseMap();
    // The three times logged from here share this start, so each includes the ones before it: 2, 3
    // and 7 mean that the phases took 2, 1 and 4 seconds. The map's initialisation just above
    // falls in none of them, only in the total.
    phaseStart = ClockSeconds(m_Application);
    CGraphicalMap* map = GetGraphicalMap();
    if (map != nullptr)
    {
        // The map now points at a camera that is a member of this object; Leave has to take it
        // back.
        map->UseCamera(&m_MapCamera);
        map->GetProvinceManager().RefreshProvinceModels(*map);
    }
    if (m_Application != nullptr)
    {
        m_FrameTimer = m_Application->GetSystem().CreateClock();
        m_FrameTimer->Start();
        // The base class gets a bare pointer to a clock owned here, which Leave replaces with
        // null.
        SetTimer(m_FrameTimer.get());
    }
    LogPhase("Mapflags <", ClockSeconds(m_Application) - phaseStart);

    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "orv idler restore" << std::endl;
    COrvIdler::Enter();
    LogPhase("Device objects <", ClockSeconds(m_Application) - phaseStart);
    // On the first entry there are no screens yet, so Reload only builds.
    Reload();
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "reloaded" << std::endl;
    SetCursor(CURSOR_NORMAL);
    LogPhase("frontend screens <", ClockSeconds(m_Application) - phaseStart);
    if (m_Application != nullptr)
        LOG(LOG_CATEGORY_TIMING) << "\n\n\nTotal loadtime was "
                                 << MeasureLoadTime(ClockSeconds(m_Application), entryStart)
                                 << " seconds.\n\n\n" << std::endl;

    ShowPoliticalMap();
    // A reference to the settings' own options: the values written here stay after the front end
    // is left, as Leave does not restore the former ones.
    CMapRenderingOptions& options = CSettings::GetInstance().GetMapRenderingOptions();
    options.m_MapModeLayerMask = LAYER_MASK;
    options.m_MapMode = LAYER_SELECTOR;
    state.SetInGameIdler(nullptr);
    RequestProvinceRefresh(REFRESH_ALL, 0xF);
    state.SetTutorialNumber(0);
    // This has to follow Reload, which creates the tutorial screen and opens a menu that the
    // switch then replaces.
    EnterTutorialWhenAsked();
    if (graphics != nullptr)
        graphics->ReleaseLoadingScreens();
    // The menu is made here and not with the windows, so it survives a Reload; only the element it
    // refers to is forgotten then.
    if (m_Gui != nullptr)
        m_RightClickMenu = std::make_unique<CRightClickMenu>(*m_Gui, m_ObjectGroup.get());
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "done frontend" << std::endl;
}

void CFrontEnd::ShowPoliticalMap()
{
    CGraphicalMap* map = GetGraphicalMap();
    if (map == nullptr)
        return;
    CProvinceManager& provinces = map->GetProvinceManager();
    // What a game may have left on the map is cleared first, then the political colours are filled
    // in, and the textures are refreshed last.
    provinces.HideProvinceOverlays();
    provinces.ReleaseAirIcons();
    provinces.ReleaseNavalIcons();
    provinces.ReleaseAreaCircles();
    provinces.FillPoliticalMapMode();
    map->RefreshProvinceTextures(false);
}

// The tutorial screen asks for a tutorial game before it launches one; the
// front end it returns to opens on the tutorial screen again.
void CFrontEnd::EnterTutorialWhenAsked()
{
    // Without the request the screen that Reload opened stays.
    if (!CCurrentGameState::Get().IsTutorial())
        return;
    if (GetScreen(SCREEN_TUTORIAL) == nullptr)
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "The tutorial flag is set, but the interface has no tutorial window"
                                         << std::endl;
        return;
    }
    SwitchTo(SCREEN_TUTORIAL);
}

void CFrontEnd::Leave()
{
    if (!m_Entered)
        return;
    m_Entered = false;
    // A join not taken up by a launch ends with the front end, while its
    // session stands.
    m_JoinedRoom.reset();
    if (CGraphicalMap* map = GetGraphicalMap())
        map->UseCamera(nullptr);
    // The graphics object may hold the same camera. It is cleared only if it is this one, so that
    // a camera set by someone else stays in use.
    if (m_Graphics != nullptr && m_Graphics->GetCurrentCamera() == &m_MapCamera)
        m_Graphics->SetCurrentCamera(nullptr);
    // The right-click menu and the idler's own state go after the windows; the camera has been
    // detached by now.
    DestroyWindowsAndScreens();
    m_RightClickMenu.reset();
    m_RightClickElement = nullptr;
    SetTimer(nullptr);
    COrvIdler::Leave();
    CMessageHandler::GetInstance().SetEnabled(true);
}

bool CFrontEnd::Reload()
{
    // The switch to the main menu lets the current screen run its Hide while its window still
    // stands. Clearing the simple setting first makes the rebuild end on the main menu too, even
    // when it began on the quick start.
    if (!m_Screens.empty())
    {
        CSettings::GetInstance().SetSimple(false);
        SwitchTo(SCREEN_MAIN_MENU);
        DestroyWindowsAndScreens();
    }
    // The order matters: the screens take windows as arguments, the glues need the buttons in
    // those windows, and the last call looks at which slots were filled.
    BuildWindows();
    BuildScreens();
    AttachExitGlue(true);
    BindQuickStartButtons(true);
    DisableButtonsOfEmptySlots();
    // Here the setting decides the screen. SwitchTo leaves it as it is, while SetScreen with the
    // main menu writes it again as false.
    if (CSettings::GetInstance().IsSimple())
        SwitchTo(SCREEN_QUICK_START);
    else
        SetScreen(SCREEN_MAIN_MENU);
    return true;
}

void CFrontEnd::DestroyWindowsAndScreens()
{
    // The two glue calls find their buttons through the main window, so they come before it is
    // destroyed.
    AttachExitGlue(false);
    BindQuickStartButtons(false);
    // The screens detach their glues from the windows, which must still stand.
    for (std::unique_ptr<CFrontEndView>& screen : m_Screens)
        screen.reset();
    if (m_LobbyWindow != nullptr)
    {
        m_LobbyWindow->Hide();
        m_LobbyWindow->Destroy();
        // Each pointer is set to null once its object is gone, so a second call passes over it,
        // and lookups through the main window give null until it is built again.
        m_LobbyWindow = nullptr;
    }
    if (m_TooltipBox != nullptr)
    {
        m_TooltipBox->Hide();
        m_TooltipBox->Kill();
        m_TooltipBox = nullptr;
    }
    if (m_MainWindow != nullptr)
    {
        m_MainWindow->Hide();
        m_MainWindow->Destroy();
        m_MainWindow = nullptr;
    }
    // The menu's rows may name elements of the windows just destroyed.
    m_RightClickElement = nullptr;
}

void CFrontEnd::BuildWindows()
{
    if (m_Gui == nullptr)
        return;
    // Any of these may come back null when the interface does not define the type; the later steps
    // test for it.
    if ((m_TooltipBox = m_Gui->CreateTextBoxOfType(TOOLTIP_TYPE)) != nullptr)
        m_TooltipBox->Hide();
    if ((m_MainWindow = m_Gui->CreateWindowIn(MAIN_WINDOW_TYPE, m_ObjectGroup.get())) != nullptr)
    {
        const std::string& mod = CDirectorySettings::Get().GetModFolderName();
        std::string version = COrvApplication::VERSION_TEXT;
        // The mod's folder name serves as the key of its localised name. Without a mod the label
        // shows the version text alone.
        if (!mod.empty())
            version += "    Mod: " + GetLocalisedText(mod);
        SetElementText(*m_MainWindow, "version_label", version);
        m_MainWindow->Show();
        // Each screen shows its own window; one no screen drives yet would
        // lie over the menus and take their clicks.
        m_MainWindow->HideSubWindows();
    }
    if ((m_LobbyWindow = m_Gui->CreateWindowIn(LOBBY_WINDOW_TYPE, m_ObjectGroup.get())) != nullptr)
        m_LobbyWindow->Hide();
}

// Each screen whose window the interface defines; a slot stays empty without it.
void CFrontEnd::BuildScreens()
{
    // Clearing before resizing destroys whatever screens are left and gives every slot a null
    // pointer, so the code below fills only the slots it can.
    m_Screens.clear();
    m_Screens.resize(SCREEN_COUNT);
    if (m_LobbyWindow != nullptr)
    {
        m_Screens[SCREEN_GAME_SETUP] = std::make_unique<CGameSetup>(*this, m_LobbyWindow);
        m_Screens[SCREEN_GAME_SETUP]->Hide();
    }
    if (CWindow* menu = GetMainMenuWindow())
    {
        m_Screens[SCREEN_MAIN_MENU] = std::make_unique<CFrontEndState>(*this, *menu);
        // The main menu is shown but not entered; its Enter comes with the first switch to it.
        m_Screens[SCREEN_MAIN_MENU]->Show();
    }
    if (CWindow* quick = GetQuickStartWindow())
    {
        m_Screens[SCREEN_QUICK_START] = std::make_unique<CEasymodeView>(*quick, *this);
        m_Screens[SCREEN_QUICK_START]->Hide();
    }
    // No window has been built for this screen at this point, so the interface is asked for the
    // type instead. The credits, which create their window on Enter, are tested in the same way.
    if (m_Gui != nullptr && m_Gui->FindType(CFrontendSettingsScreen::WINDOW_TYPE) != nullptr)
    {
        m_Screens[SCREEN_SETTINGS] = std::make_unique<CFrontendSettingsScreen>(*this);
        m_Screens[SCREEN_SETTINGS]->Hide();
    }
    if (m_Gui != nullptr && m_Gui->FindType(CCreditsScreen::WINDOW_TYPE) != nullptr)
    {
        // The credits get a clock of their own because they start it anew on each visit. Without
        // an application it stays null, and the text does not roll.
        std::unique_ptr<CClock> clock;
        if (m_Application != nullptr)
            clock = m_Application->GetSystem().CreateClock();
        m_Screens[SCREEN_CREDITS] =
            std::make_unique<CCreditsScreen>(*this, *m_Gui, m_ObjectGroup.get(), std::move(clock));
        m_Screens[SCREEN_CREDITS]->Hide();
    }
    CWindow* multiplayer = FindMainSubWindow(CMultiplayerMenuView::MAIN_WINDOW);
    CWindow* connection = FindMainSubWindow(CMultiplayerMenuView::CONNECT_WINDOW);
    // The view works with both windows, so one alone is not enough to make it.
    if (multiplayer != nullptr && connection != nullptr)
    {
        m_Screens[SCREEN_MULTIPLAYER] = std::make_unique<CMultiplayerMenuView>(*this, *multiplayer, *connection);
        m_Screens[SCREEN_MULTIPLAYER]->Hide();
    }
    if (CWindow* tutorial = FindMainSubWindow(CTutorialScreen::WINDOW))
        InstallScreen(SCREEN_TUTORIAL, std::make_unique<CTutorialScreen>(*tutorial, *this));
    if (m_Gui != nullptr && m_Gui->FindType(CMetaserverInterface::LOGIN_WINDOW) != nullptr)
    {
        std::unique_ptr<CClock> clock;
        if (m_Application != nullptr)
            clock = m_Application->GetSystem().CreateClock();
        InstallScreen(SCREEN_LOBBY, std::make_unique<CMetaserverInterface>(*this, std::move(clock)));
    }
}

// Takes ownership of the screen either way: when the slot is out of range, SCREEN_NONE or already
// taken, the screen is destroyed and false is returned. BuildScreens clears the table, so a screen
// put in from elsewhere lasts only until the next Reload and has to be installed again after it.
bool CFrontEnd::InstallScreen(int slot, std::unique_ptr<CFrontEndView> screen)
{
    if (m_Screens.empty())
        m_Screens.resize(SCREEN_COUNT);
    if (slot < 0 || slot >= static_cast<int>(m_Screens.size()) || slot == SCREEN_NONE ||
        m_Screens[static_cast<std::size_t>(slot)] != nullptr || screen == nullptr)
        return false;
    screen->Hide();
    m_Screens[static_cast<std::size_t>(slot)] = std::move(screen);
    return true;
}

// The window is searched for on each call and not remembered, so no pointer to a destroyed one is
// left after a Reload.
CWindow* CFrontEnd::FindMainSubWindow(const char* name) const
{
    return m_MainWindow != nullptr ? m_MainWindow->FindWindow(name) : nullptr;
}

CWindow* CFrontEnd::GetMainMenuWindow() const
{
    return FindMainSubWindow(MAIN_MENU_WINDOW);
}

CWindow* CFrontEnd::GetQuickStartWindow() const
{
    return FindMainSubWindow(QUICK_START_WINDOW);
}

CFrontEndView* CFrontEnd::GetScreen(int screen) const
{
    // Covers the time before the table is built, when its size is 0, as well as negative numbers
    // and ones past the end. An empty slot gives null too, so one test is enough for callers.
    if (screen < 0 || screen >= static_cast<int>(m_Screens.size()))
        return nullptr;
    return m_Screens[static_cast<std::size_t>(screen)].get();
}

// Attaching and detaching share one lookup, so both act on the same button; a menu without an exit
// button, or with another kind of element by that name, is passed over.
void CFrontEnd::AttachExitGlue(bool attach)
{
    CWindow* menu = GetMainMenuWindow();
    auto* exit = menu != nullptr ? dynamic_cast<CButton*>(menu->FindButton("exit_button")) : nullptr;
    if (exit == nullptr)
        return;
    if (attach)
        exit->AddObserver(&m_ExitGlue);
    else
        exit->RemoveObserver(&m_ExitGlue);
}

// A quick start whose country the world lacks, or that owns no province,
// has nothing to start: its button is off.
void CFrontEnd::BindQuickStartButtons(bool bind)
{
    CWindow* quick = GetQuickStartWindow();
    if (quick == nullptr)
        return;
    // The row picks the button, its glue and the country tested, so the table and the handlers set
    // in the constructor must keep the same order.
    for (std::size_t row = 0; row < QUICK_STARTS.size(); ++row)
    {
        auto* button = dynamic_cast<CButton*>(quick->FindButton(QUICK_STARTS[row].m_Button));
        if (button == nullptr)
            continue;
        if (!bind)
        {
            button->RemoveObserver(&m_QuickStartGlues[row]);
            continue;
        }
        button->AddObserver(&m_QuickStartGlues[row]);
        // Tested at each binding against the world as it is then; Enter resets the game state
        // before it gets here.
        if (!IsQuickStartPlayable(static_cast<int>(row)))
            button->Disable();
    }
}

// Each later page turns its own button on when its screen exists.
void CFrontEnd::DisableButtonsOfEmptySlots()
{
    struct SScreenButton
    {
        const char* m_Name;
        int m_Screen;
    };
    static constexpr SScreenButton BUTTONS[] = {
        {"settings_button", SCREEN_SETTINGS},  {"single_player_button", SCREEN_GAME_SETUP},
        {"multi_player_button", SCREEN_MULTIPLAYER}, {"credits_button", SCREEN_CREDITS},
        {"tutorial_button", SCREEN_TUTORIAL},
    };
    // This button lies inside the multiplayer window, not in either of the two menus searched
    // below, so it is handled apart.
    CWindow* multiplayer = FindMainSubWindow(CMultiplayerMenuView::MAIN_WINDOW);
    if (GetScreen(SCREEN_LOBBY) == nullptr && multiplayer != nullptr)
        if (auto* button = dynamic_cast<CButton*>(multiplayer->FindButton("metaserver")))
            button->Disable();
    // Both menus are searched for every name, since a page such as the tutorial can be reached
    // from either; a name that one of them lacks is skipped.
    for (CWindow* window : {GetMainMenuWindow(), GetQuickStartWindow()})
    {
        if (window == nullptr)
            continue;
        for (const SScreenButton& entry : BUTTONS)
            if (GetScreen(entry.m_Screen) == nullptr)
                if (auto* button = dynamic_cast<CButton*>(window->FindButton(entry.m_Name)))
                    button->Disable();
    }
}

void CFrontEnd::SetScreen(int screen)
{
    // A request for an empty slot is logged and changes nothing: the current screen stays, and so
    // do the camera lock and the simple setting.
    if (GetScreen(screen) == nullptr)
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Front-end screen " << screen << " does not exist; staying on screen "
                                         << m_CurrentScreen << std::endl;
        return;
    }
    // RestoreMainWindow locks the camera, and LookAt ignores a locked one. The lock is lifted
    // before the switch, so the setup screen can already move the map in its Enter.
    if (screen == SCREEN_GAME_SETUP || screen == SCREEN_NONE)
        m_MapCamera.SetLocked(false);
    // The setting remembers which of the two menus was used last, and Reload goes by it; the other
    // screens leave it alone.
    if (screen == SCREEN_MAIN_MENU || screen == SCREEN_QUICK_START)
        CSettings::GetInstance().SetSimple(screen != SCREEN_MAIN_MENU);
    SwitchTo(screen);
}

// The bare switch: unlike SetScreen it logs nothing for an empty slot and touches neither the
// setting nor the camera. Switching to the current screen hides it and enters it again.
void CFrontEnd::SwitchTo(int screen)
{
    CFrontEndView* next = GetScreen(screen);
    if (next == nullptr)
        return;
    if (CFrontEndView* current = GetScreen(m_CurrentScreen))
        current->Hide();
    m_CurrentScreen = screen;
    next->Enter();
    next->Show();
    // The widgets of the screen left behind keep no mouse-over state.
    if (m_Gui != nullptr)
        m_Gui->ResetInputState();
}

void CFrontEnd::RestoreMainWindow()
{
    if (m_MainWindow != nullptr)
        m_MainWindow->Show();
    if (m_LobbyWindow != nullptr)
        m_LobbyWindow->Hide();
    // The camera has to move before it is locked. If it is locked already, LookAt does nothing and
    // the map stays where it was.
    LookAt(START_X, START_Y);
    m_MapCamera.SetLocked(true);
}

void CFrontEnd::CenterOnProvince(const CProvince& province)
{
    const CProvinceTemplate* place = province.GetTemplate();
    if (place == nullptr)
        return;
    // The two offsets add up to 10 less than the centre, so a province centred at y 500 is looked
    // at from 490. LookAt may still clamp that to the limits.
    LookAt(static_cast<float>(place->GetCentreX()), static_cast<float>(place->GetCentreY()) - 20.0f + 10.0f);
}

void CFrontEnd::SelectBookmark(const CBookmark& bookmark)
{
    if (CFrontEndView* setup = GetScreen(SCREEN_GAME_SETUP))
        setup->SelectBookmark(bookmark);
    // A bookmark carries no box of its own here, so the height and limits a scenario may have set
    // are put back to the defaults; the position is left as it is.
    m_MapCamera.SetHeight(START_HEIGHT);
    SetCameraLimits(GetDefaultCameraLimits());
}

void CFrontEnd::SelectScenario(const CScenario& scenario)
{
    // The limits go first because LookAt clamps to them. With an old box from x 100 to 400 and a
    // new centre at 1500, the other order would stop the camera at 400.
    SetCameraLimits(ChooseCameraLimits(scenario));
    LookAt(static_cast<float>(scenario.GetCameraCenterX()), static_cast<float>(scenario.GetCameraCenterY()));
    m_MapCamera.SetHeight(static_cast<float>(scenario.GetCameraHeight()));
    if (CFrontEndView* setup = GetScreen(SCREEN_GAME_SETUP))
        setup->SelectScenario(scenario);
}

void CFrontEnd::ClearBookmark()
{
    // Only the setup screen's choice is dropped; the camera keeps its height, limits and position.
    if (CFrontEndView* setup = GetScreen(SCREEN_GAME_SETUP))
        setup->ClearStart();
}

void CFrontEnd::SetupScreenHookTwo(int value)
{
    // Handed on to the setup screen unchanged; without that screen the call has no effect.
    if (CFrontEndView* setup = GetScreen(SCREEN_GAME_SETUP))
        setup->SetupHookTwo(value);
}

void CFrontEnd::SetupScreenHookThree()
{
    if (CFrontEndView* setup = GetScreen(SCREEN_GAME_SETUP))
        setup->SetupHookThree();
}

SFrontEndCameraLimits CFrontEnd::GetDefaultCameraLimits() const
{
    const CMap* map = CMap::GetInstance();
    if (map == nullptr)
        return {};
    // A map no taller than NORTH_MARGIN gives 0 as the upper y limit and not a negative one, which
    // would lie below the lower limit.
    return {0.0f, static_cast<float>(map->GetWidth()), 0.0f,
            static_cast<float>(std::max(map->GetHeight() - CMapCamera::NORTH_MARGIN, 0))};
}

SFrontEndCameraLimits CFrontEnd::ChooseCameraLimits(const CScenario& scenario) const
{
    const int minX = scenario.GetCameraMinX();
    const int maxX = scenario.GetCameraMaxX();
    const int minY = scenario.GetCameraMinY();
    const int maxY = scenario.GetCameraMaxY();
    // One negative value discards the whole box: 0, -1, 0 and 300 give the default limits on all
    // four sides, not on the one alone.
    if (minX < 0 || maxX < 0 || minY < 0 || maxY < 0)
        return GetDefaultCameraLimits();
    return {static_cast<float>(minX), static_cast<float>(maxX), static_cast<float>(minY), static_cast<float>(maxY)};
}

// The default limits are the whole map, which the camera keeps to by
// itself (wrapping east to west); a scenario's box holds it inside.
void CFrontEnd::SetCameraLimits(const SFrontEndCameraLimits& limits)
{
    m_CameraLimits = limits;
    // The comparison is by value, so a scenario whose box happens to equal the whole map is
    // treated as having none.
    if (limits == GetDefaultCameraLimits())
        m_MapCamera.ClearScrollBox();
    else
        m_MapCamera.SetScrollBox(limits.m_MinX, limits.m_MinY, limits.m_MaxX, limits.m_MaxY);
}

void CFrontEnd::LookAt(float x, float y)
{
    // A locked camera ignores the request, which is not kept for later; whoever wants to move it
    // has to unlock it first.
    if (m_MapCamera.IsLocked())
        return;
    const SFrontEndCameraLimits& limits = m_CameraLimits;
    // std::clamp requires that the upper bound is not below the lower one, which the inner max
    // ensures. With limits 500 and 300 both bounds become 500, and so does x.
    m_MapCamera.JumpTo(std::clamp(x, limits.m_MinX, std::max(limits.m_MinX, limits.m_MaxX)),
                       std::clamp(y, limits.m_MinY, std::max(limits.m_MinY, limits.m_MaxY)));
}
