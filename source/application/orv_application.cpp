// The game's application object and its start-up.

#include "application/orv_application.h"

#include "application/animation_driver.h"
#include "application/frame_timing.h"
#include "application/graphical_map.h"
#include "application/in_game_idler.h"
#include "application/interface_types.h"
#include "application/lobby_keep_alive.h"
#include "application/map_console_hooks.h"
#include "application/map_entry_steps.h"
#include "application/orv_direct_sound.h"
#include "application/orv_gui.h"
#include "application/no_map_idler.h"
#include "bookmarks/bookmark.h"
#include "core/memory_meter.h"
#include "files/version.h"
#include "frontend/front_end.h"
#include "gamestate/data_checksum.h"
#include "gamestate/game_startup.h"
#include "gamestate/new_game.h"
#include "stagedsetup/staged_setup_manager.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "input/mouse.h"
#include "map/map.h"
#include "mapobjects/masked_3d_flag.h"
#include "mapobjects/orv_graphics.h"
#include "net/session.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "platform/clock.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "platform/system.h"
#include "rules/directory_settings.h"
#include "rules/game_settings.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "text/localised_text.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace
{
// The volumes the start-up pushed last; -1 so that the first start-up pushes both.
float g_LastStartEffectsVolume = -1.0f;
float g_LastStartMusicVolume = -1.0f;

// A duration line: the text, the seconds since the phase start, ">"; the phase
// start moves to now.
void LogDuration(const char* text, const CClock& clock, double& phaseStart)
{
    // The time is read once, so successive phases join without a gap: the end of one line's span
    // is the start of the next.
    const double now = clock.GetTime();
    LOG(LOG_CATEGORY_TIMING) << text << (now - phaseStart) << ">" << std::endl;
    phaseStart = now;
}

// A memory line: the text, the working set in KB, " KB]".
void LogMemory(const char* text)
{
    LOG(LOG_CATEGORY_MEMORY) << text << static_cast<long long>(GetUsedMemoryKB()) << " KB]" << std::endl;
}
} // namespace

// The paths reach the mouse in this order, so a row's position is its cursor's index. A missing
// row would leave a null pointer at the end of the array rather than fail to compile.
const char* const COrvApplication::CURSOR_FILES[CURSOR_COUNT] = {
    "/cursors/normal.cur",         "/cursors/busy.ani",         "/cursors/cant_move.cur",
    "/cursors/dragselect.ani",     "/cursors/selected.cur",     "/cursors/no_move.ani",
    "/cursors/friendly_move.ani",  "/cursors/attack_move.ani",  "/cursors/embark.cur",
    "/cursors/exploration.cur",    "/cursors/deploy_valid.ani", "/cursors/deploy_not_valid.cur",
    "/cursors/objective.cur",
};

// Copies the display, volume and mouse settings into the form the base application takes. It runs
// while the base classes are being built, before any member of COrvApplication exists, so it may
// use nothing but its argument.
SApplicationSettings COrvApplication::MakeApplicationSettings(const CSystemSettings& settings)
{
    SApplicationSettings application;
    application.m_Width = settings.GetGraphics().GetWidth();
    application.m_Height = settings.GetGraphics().GetHeight();
    application.m_FullScreen = settings.GetGraphics().IsFullScreen();
    application.m_MasterVolume = settings.GetMasterVolume();
    application.m_SoundFxVolume = settings.GetSoundFxVolume();
    application.m_MusicVolume = settings.GetMusicVolume();
    application.m_MouseSpeed = settings.GetMouseSpeed();
    return application;
}

COrvApplication::COrvApplication(CSystem& system, CSettings& settings)
    : COrvApplication(system, settings, nullptr)
{
}

// The settings holder is a base listed ahead of CApplication, so m_ApplicationSettings is already
// filled when it is passed to the CApplication constructor. As a plain member it would not exist
// yet at that point.
COrvApplication::COrvApplication(CSystem& system, CSettings& settings, std::unique_ptr<CApplicationWindow> window)
    : SOrvApplicationSettingsHolder{MakeApplicationSettings(settings)},
      CApplication(system, m_ApplicationSettings, NAME, VERSION_TEXT, std::move(window)),
      m_GameSettings(settings),
      m_AnimationDriver(std::make_unique<CAnimationDriver>(system)),
      m_Clock(system.CreateClock()),
      m_GameData(std::make_unique<CGameData>())
{
    // Written to the shared release record, from which GetSessionVersion later copies it.
    GetReleaseVersionRecord().m_MinValue = CFixedPoint(MIN_VERSION_VALUE);
    // Until Init starts the engine, the game's version record reads "Kvnr 1.0".
    GetEngineVersion() = SApplicationVersion(INITIAL_VERSION_NAME);
}

// Tears down by hand, users before what they use, instead of relying on the reverse order of
// declaration. A new member that points into another one needs its own place in this sequence.
COrvApplication::~COrvApplication()
{
    // The modes post to the session and draw through the graphics object.
    ReleaseIdlers();
    m_Clock.reset();
    m_Session.reset();
    // This pointer does not own its session, so it is cleared before the adopted session it may
    // point to is destroyed.
    m_LobbySession = nullptr;
    m_LobbyKeepAlive.reset();
    m_AdoptedLobbySession.reset();
    CMusic::SetInstance(nullptr);
    CSound::SetInstance(nullptr);
    CBookmarkList::SetInstance(nullptr);
    // The graphical map reads the map, so it goes first; then the game state,
    // the history, the map and the definitions.
    if (m_MapEntrySteps != nullptr && &GetSimulationSteps() == m_MapEntrySteps.get())
        SetSimulationSteps(nullptr);
    m_MapEntrySteps.reset();
    m_GraphicalMap.reset();
    m_GameData.reset();
    m_LobbyLoginTexts[0].clear();
    m_LobbyLoginTexts[1].clear();
    // The interface was built with a pointer to the graphics object, so it has to go first.
    m_Gui.reset();
    m_Graphics.reset();
    m_AnimationDriver.reset();
}

// Runs the whole start-up in dependency order: defines, base application, sound, graphics,
// interface, databases, game state, session, map, first mode. phaseStart is handed on by
// reference, so each duration line covers the time since the previous one. Without a window the
// graphics steps are passed over and the rest still runs.
void COrvApplication::Init()
{
    const std::vector<std::string> bookmarkFiles = GetStartBookmarkPaths();

    m_GameData->LoadDefines();
    m_Clock->Start();
    // Taken after LoadDefines, so the time spent on the defines appears in no duration line.
    double phaseStart = m_Clock->GetTime();

    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "App Init" << std::endl;
    CApplication::Init();
    LoadCursors();
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Cursors Defines" << std::endl;

    LogMemory("Used RAM before sound&music [");
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Sound..." << std::endl;
    InitSound();
    LogDuration("Initiliasing Music & Sound<", *m_Clock, phaseStart);
    LogMemory("Used RAM after sound init [");

    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Initialise Graphics..." << std::endl;
    CreateGraphics();
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Graphics Done" << std::endl;
    LogMemory("Used RAM COrvGraphics construction [");
    ReadInterfaceGraphics(phaseStart);
    CreateGui(phaseStart);

    m_GameData->LoadDatabases(*m_Clock, GetLoadingScreen(), GetSystem());
    LogDuration("****> databases was total of <", *m_Clock, phaseStart);

    ShowLoadingText("LOAD_EVENTS", false);
    CGameData::LoadEvents();
    ShowLoadingText("LOADING_SOUNDS", false);
    LoadSoundEffects();
    LogDuration("Loading Soundeffects <", *m_Clock, phaseStart);

    // The flags need the countries, and the game font and the shields the atlas.
    if (m_Graphics)
    {
        m_Graphics->LoadFlags();
        InitMasked3dFlagEffect(*m_Graphics);
    }
    LogDuration("Loading Flags <", *m_Clock, phaseStart);

    m_GameData->SetUpGameState();
    LogDuration("history execute <", *m_Clock, phaseStart);
    // Must come before CreateFirstIdler, which chooses the front end only when a session exists.
    CreateSession();

    // The map is built here, behind the loading screen; the front end (or,
    // without a map, the mode that says so) is the first mode.
    InitialiseMap();
    LogDuration("World map built <", *m_Clock, phaseStart);
    RequestIdler(CreateFirstIdler());
    LogDuration("Idler Initialised <", *m_Clock, phaseStart);

    CreateDataChecksum();
    // The list of files was gathered at the top of Init; the bookmarks themselves are read only
    // now, after the databases and the history.
    CBookmarkList::GetInstance().Load(bookmarkFiles);
    CStagedSetupManager::ResetForStart();
}

// The front end needs graphics, a built map and a session together; if one of them is absent, the
// no-map mode is made instead. Init and RequestFrontEnd both come through here, so they follow the
// same rule.
CIdler* COrvApplication::CreateFirstIdler()
{
    if (m_Graphics && m_GraphicalMap && m_Session)
        return new CFrontEnd(m_Graphics.get(), m_Gui.get(), this);
    auto* noMap = new CNoMapIdler(*this, m_Graphics.get(), m_Gui.get());
    noMap->SetSession(m_Session.get());
    return noMap;
}

// Hands the options out once: the stored copy is set back to its defaults, so a second call gets a
// default SFirstGameOptions and does not start the same game again.
SFirstGameOptions COrvApplication::TakeFirstGame()
{
    SFirstGameOptions options = m_FirstGame;
    m_FirstGame = SFirstGameOptions();
    return options;
}

// A positive count replaces a timing already under way with a fresh one; zero or a negative count
// drops it.
void COrvApplication::SetTimedFrames(int frames)
{
    m_FrameTiming = frames > 0 ? std::make_unique<CFrameTiming>(frames) : nullptr;
}

// Reading the request clears it, so one request opens the editor at most once.
bool COrvApplication::TakePositionEditorRequest()
{
    const bool requested = m_PositionEditorRequested;
    m_PositionEditorRequested = false;
    return requested;
}

void COrvApplication::RequestFrontEnd()
{
    RequestIdler(CreateFirstIdler());
}

// Needs the mouse object and the directory settings. The busy cursor is set as soon as the files
// are loaded, since the long part of the start-up still lies ahead.
void COrvApplication::LoadCursors()
{
    const CDirectorySettings& folders = CDirectorySettings::Get();
    std::vector<std::string> cursors;
    cursors.reserve(CURSOR_COUNT);
    for (const char* file : CURSOR_FILES)
        cursors.push_back(folders.GetFilePath(DIRECTORY_GFX, file));
    CMouse* mouse = GetMouse();
    mouse->LoadCursors(cursors);
    mouse->SetCursor(BUSY_CURSOR);
    // The system cursor is shown over the window, twice as the show count
    // of the platform the game was made for wants it.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        SDL_ShowCursor(SDL_ENABLE);
        SDL_ShowCursor(SDL_ENABLE);
    }
}

// Reads the type definitions first and loads the types they declare afterwards. Without graphics
// it logs 0 files and still writes its timing and memory lines.
void COrvApplication::ReadInterfaceGraphics(double& phaseStart)
{
    const int files = m_Graphics ? ReadInterfaceTypeFiles(*m_Graphics) : 0;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Read " << files << " .gfx files" << std::endl;
    LogDuration("Loading .gfx files <", *m_Clock, phaseStart);

    ShowLoadingText("LOADING_MAP_SPRITES", true);
    LogMemory("Used RAM after .gfx files [");
    if (m_Graphics)
        m_Graphics->GetTypes().LoadAllTypes();
    LogDuration("Initialise Graphics<", *m_Clock, phaseStart);
    LogMemory("Used RAM after InitGraphics [");
}

// Reads every .gui file into one interface object and resolves the types once at the end. The
// screen size has to be set before ResolveTypes, or full-screen window types would be resolved
// without it.
void COrvApplication::CreateGui(double& phaseStart)
{
    ShowLoadingText("LOADING_GUI_DEF", false);
    // Assigning the new object directly would build it while the old one still existed; the reset
    // makes sure that two are never alive together.
    m_Gui.reset();
    m_Gui = std::make_unique<COrvGui>(m_Graphics.get());
    // Full-screen window types take the screen's size when they are resolved.
    if (m_Graphics)
        m_Gui->SetScreenSize(m_Graphics->GetScreenWidth(), m_Graphics->GetScreenHeight());
    for (const std::string& path : CDirectorySettings::Get().ListFiles(DIRECTORY_INTERFACE, "", ".gui",
                                                                       CDirectorySettings::LIST_BASE_FIRST))
    {
        // A file with errors has logged them; its good entries stay.
        ReadPersistentFile(path, *m_Gui);
        LOG(LOG_CATEGORY_SETUP) << "Loaded GUI Definition File: " << path << std::endl;
    }
    LogMemory("Used RAM after GUI loaded [");
    m_Gui->ResolveTypes();
    LogDuration("Loading GUI <", *m_Clock, phaseStart);
    LogMemory("Used RAM after GUI inited [");
}

// Does nothing without a graphics object, so the start-up steps can call it unconditionally.
void COrvApplication::ShowLoadingText(const char* key, bool advancePicture)
{
    if (CLoadingScreen* screen = GetLoadingScreen())
        screen->DrawLoadingText(GetLocalisedText(key), advancePicture);
}

void COrvApplication::CreateSession()
{
    // A game on this machine alone; a network game puts its own in its place.
    m_Session = std::make_unique<CSession>(CSession::INITIAL_SESSION_NAME, CSession::INITIAL_ADDRESS_TEXT,
                                           CSessionConfiguration::MODE_LOCAL, CSession::INITIAL_PORT,
                                           CSession::INITIAL_PEER_LIMIT, 0, 0, CVersion());
}

// The former session is destroyed by the assignment. Null is accepted: OnFrame then updates
// nothing, and CreateFirstIdler falls back to the no-map mode.
void COrvApplication::SetSession(std::unique_ptr<CSession> session)
{
    m_Session = std::move(session);
}

// Updates the session on behalf of modes that are neither the in-game mode nor a front end; those
// two are left out here. The casts yield null when there is no current mode, and the session is
// then still updated.
void COrvApplication::OnFrame()
{
    const auto* mode = dynamic_cast<const COrvIdler*>(GetCurrentIdler());
    const bool ownFrame = dynamic_cast<const CInGameIdler*>(mode) != nullptr || (mode != nullptr && mode->IsFrontEnd());
    if (m_Session && !ownFrame)
        m_Session->Update();
}

void COrvApplication::OnWindowResized(int width, int height)
{
    CApplication::OnWindowResized(width, height);
    // When the graphics object is absent or reports no change, the interface and the cameras keep
    // their old size, so they stay in step with what is drawn.
    if (!m_Graphics || !m_Graphics->ChangeScreenSize(width, height))
        return;
    if (m_Gui)
        m_Gui->ChangeScreenSize(width, height);
    if (m_GraphicalMap)
    {
        // The map's own camera and the one in use can be different objects, so both are given the
        // size.
        m_GraphicalMap->GetOwnCamera().SetScreenSize(width, height);
        m_GraphicalMap->GetCamera().SetScreenSize(width, height);
    }
}

// Leaves m_Graphics null when there is no window, which the later steps check for. With a window,
// a missing device is fatal: the half-made object is dropped and the exception ends Init.
void COrvApplication::CreateGraphics()
{
    SDL_Window* window = GetWindow() ? GetWindow()->GetSdlWindow() : nullptr;
    if (window == nullptr)
        return;
    // The old graphics object is released before a new one is made for the same window.
    m_Graphics.reset();
    m_Graphics = std::make_unique<COrvGraphics>(window, m_GameSettings.GetGraphics());
    if (m_Graphics->HasDevice())
        return;
    // Everything after this point draws: without a device the game cannot run.
    const char* const text = "Failed to create a graphics device.\nExiting.";
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text, window);
    m_Graphics.reset();
    throw CWindowException(__FILE__, __LINE__, "No graphics device could be created");
}

// Builds the graphical map at most once, and only with a graphics device and a loaded map.
// Otherwise m_GraphicalMap stays null, which CreateFirstIdler reads as the sign to show the no-map
// mode.
void COrvApplication::InitialiseMap()
{
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "initialise map" << std::endl;
    if (m_GraphicalMap != nullptr)
        return;
    const CMap* map = CMap::GetInstance();
    if (m_Graphics == nullptr || !m_Graphics->HasDevice() || map == nullptr || !map->IsLoaded())
        return;
    // A local start time, so these two lines leave Init's phase start alone and its "World map
    // built" line still covers the whole step.
    double start = m_Clock->GetTime();
    m_GraphicalMap = std::make_unique<CGraphicalMap>(*m_Graphics, *map, GetLoadingScreen());
    m_MapEntrySteps = std::make_unique<CMapEntrySteps>();
    // Installed as a raw pointer; the destructor uninstalls it before deleting the object, unless
    // other steps have taken its place.
    SetSimulationSteps(m_MapEntrySteps.get());
    InstallMapConsoleHooks();
    LogDuration("Initialising Graphical Map <", *m_Clock, start);
    LogDuration("Cleaning up after Graphical Map <", *m_Clock, start);
}

// Works on a temporary version carrying the record's name and data, then stores only the data part
// back. GetSessionVersion copies it from there, so a version taken before this step lacks the
// result.
void COrvApplication::CreateDataChecksum()
{
    SApplicationVersion& record = GetReleaseVersionRecord();
    CVersion version(record.m_Name);
    version.SetData(record.m_Data);
    ::CreateDataChecksum(version, *m_Clock, GetLoadingScreen());
    record.m_Data = version.GetData();
}

// Points at a session owned elsewhere, or at none with null. If that is not the adopted session,
// the adopted one is destroyed together with its keep-alive; passing the adopted session itself
// keeps both.
void COrvApplication::SetLobbySession(CSession* session)
{
    m_LobbySession = session;
    if (m_AdoptedLobbySession != nullptr && m_AdoptedLobbySession.get() != session)
    {
        m_LobbyKeepAlive.reset();
        m_AdoptedLobbySession.reset();
    }
}

// Takes ownership, unlike SetLobbySession. The pointer is set before the clock, because
// SetLobbyKeepAliveClock makes a keep-alive only when an adopted session is present; adopting null
// therefore clears all three.
void COrvApplication::AdoptLobbySession(std::unique_ptr<CSession> session)
{
    m_AdoptedLobbySession = std::move(session);
    m_LobbySession = m_AdoptedLobbySession.get();
    SetLobbyKeepAliveClock(GetSystem().CreateClock());
}

// Replaces the keep-alive with one that runs on the given clock. With no adopted session the clock
// is discarded and no keep-alive exists.
void COrvApplication::SetLobbyKeepAliveClock(std::unique_ptr<CClock> clock)
{
    m_LobbyKeepAlive =
        m_AdoptedLobbySession != nullptr ? std::make_unique<CLobbyKeepAlive>(std::move(clock)) : nullptr;
}

void COrvApplication::UpdateLobbySession()
{
    // The lobby can be the game session itself, which is updated elsewhere in the frame; a second
    // update here would run it twice.
    if (m_LobbySession == nullptr || m_LobbySession == m_Session.get())
        return;
    m_LobbySession->Update();
    // Checked after the update, so a loss noticed during this very call is handled at once.
    if (IsLobbyConnectionLost())
    {
        if (m_LobbyKeepAlive != nullptr)
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "The connection to the lobby server was lost." << std::endl;
        // Dropping the keep-alive also limits the log line to one: later calls still find the
        // connection lost, but no keep-alive.
        m_LobbyKeepAlive.reset();
        return;
    }
    // Only an adopted session is kept alive, with the two stored login texts; a session merely
    // pointed to is just updated.
    if (m_LobbyKeepAlive != nullptr && m_LobbySession == m_AdoptedLobbySession.get())
        m_LobbyKeepAlive->Update(*m_LobbySession, m_LobbyLoginTexts[0], m_LobbyLoginTexts[1]);
}

// True only while the adopted session is also the current lobby session; for a borrowed session it
// stays false even when that one has lost its host.
bool COrvApplication::IsLobbyConnectionLost() const
{
    return m_AdoptedLobbySession != nullptr && m_LobbySession == m_AdoptedLobbySession.get() &&
           m_AdoptedLobbySession->WasHostLost();
}

void COrvApplication::SetLobbyConnection(std::unique_ptr<CSessionConfiguration> connection)
{
    m_LobbyConnection = std::move(connection);
}

// Builds a fresh version from the release record on each call, so it reflects the data checksum
// once CreateDataChecksum has stored it.
CVersion COrvApplication::GetSessionVersion() const
{
    const SApplicationVersion& record = GetReleaseVersion();
    CVersion version(record.m_Name);
    version.SetExecutable(record.m_Executable);
    version.SetData(record.m_Data);
    version.SetMinValue(record.m_MinValue);
    return version;
}

CGraphics* COrvApplication::GetGraphics() const { return m_Graphics.get(); }

// The graphics object doubles as the loading screen, so this is null exactly when there are no
// graphics.
CLoadingScreen* COrvApplication::GetLoadingScreen() const { return m_Graphics.get(); }

// Needs the sound instance that InitSound installs, so it has to run after it; with the null sound
// the definitions file is still opened.
void COrvApplication::LoadSoundEffects()
{
    // A missing file throws from the lexer and ends the start-up, as a
    // missing database file does; a bad entry is logged and passed over.
    CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(SOUND_DEFINITIONS_FILE));
    CSound::GetInstance()->LoadDefinitions(reader);
}

// A negative master volume selects the null music and sound objects, so callers can go on using
// the instances without asking whether sound is on. Zero is different: the real objects are made,
// but the title music is not started.
void COrvApplication::InitSound()
{
    if (m_GameSettings.GetMasterVolume() < 0.0f)
    {
        LOG(LOG_CATEGORY_SETUP) << "Sound disabled (mastervolume is set to a negative value in settings.txt)."
                                << std::endl;
        CMusic::SetInstance(std::make_unique<CNullMusic>());
        CSound::SetInstance(std::make_unique<CNullSound>());
    }
    else
    {
        try
        {
            CMusic::SetInstance(GetSystem().CreateMusic());
            CSound::SetInstance(std::make_unique<COrvDirectSound>());
        }
        catch (const CSoundException&)
        {
            // The music object made before the failure stays.
            CSound::SetInstance(std::make_unique<CNullSound>());
            LOG(LOG_CATEGORY_SETUP) << "Failed to initialize sound. Sound card not installed." << std::endl;
        }
    }

    // The settings are percentages, and the master scales both others. Master 80 with effects 50
    // and music 100 gives 0.8 * 0.5 = 0.4 for the effects and 0.8 * 1.0 = 0.8 for the music.
    const float master = m_GameSettings.GetMasterVolume() * 0.01f;
    const float effects = master * (m_GameSettings.GetSoundFxVolume() * 0.01f);
    const float music = master * (m_GameSettings.GetMusicVolume() * 0.01f);
    if (effects != g_LastStartEffectsVolume)
        CSound::GetInstance()->SetEffectsVolume(effects);
    if (music != g_LastStartMusicVolume)
        CMusic::GetInstance()->SetVolume(music);
    g_LastStartEffectsVolume = effects;
    g_LastStartMusicVolume = music;

    CSound::GetInstance()->Update(static_cast<float>(m_Clock->GetTime()));
    if (m_GameSettings.GetMasterVolume() > 0.0f)
        PlayTitleMusic();
}

// Start is called only when Play reports success. File errors alone are caught here; other
// exceptions pass on to InitSound's caller.
void COrvApplication::PlayTitleMusic()
{
    CMusic& music = *CMusic::GetInstance();
    try
    {
        if (music.Play(TITLE_MUSIC_FILE))
            music.Start();
    }
    catch (const CFileException& exception)
    {
        // The game goes on without its title music.
        LOG(LOG_CATEGORY_ERROR) << "Cannot play " << TITLE_MUSIC_FILE << ": " << exception.GetDescription()
                                << std::endl;
    }
}
