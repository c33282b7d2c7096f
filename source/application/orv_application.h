#pragma once
// The game's application object: the engine's application with the game's name
// and its two version records, its own clock, the graphics object, the GUI
// manager, the game's session and the game's data, and the game's start-up in
// Init: twenty-one phases in a fixed order behind the loading screen, each
// writing its duration and, for the early ones, the memory in use.

#include "gamestate/data_checksum.h"
#include "gamestate/first_game.h"
#include "platform/application.h"

#include <memory>
#include <string>
#include <vector>

class CAnimationDriver;
class CGraphicalMap;
class CGraphics;
class CLoadingScreen;
class CMapEntrySteps;
class CLobbyKeepAlive;
class COrvGraphics;
class COrvGui;
class CSession;
class CSessionConfiguration;
class CVersion;

class CClock;
class CGameData;
class CSettings;
class CSystemSettings;

// The engine's view of the user settings, made before the application: the
// window reads it while the application is being constructed.
struct SOrvApplicationSettingsHolder
{
    SApplicationSettings m_ApplicationSettings;
};

class COrvApplication : private SOrvApplicationSettingsHolder, public CApplication
{
public:
    static constexpr const char* NAME = "Kvnr";
    static constexpr const char* VERSION_TEXT = GAME_VERSION_TEXT;
    // The second version record's name until the engine starts.
    static constexpr const char* INITIAL_VERSION_NAME = "Kvnr 1.0";
    // The first version record's minimum value (whole, as the record keeps it).
    static constexpr int MIN_VERSION_VALUE = 1010;
    static constexpr const char* SOUND_DEFINITIONS_FILE = "interface/sound.sfx";
    static constexpr const char* TITLE_MUSIC_FILE = "music/titletheme_korvane.mp3";
    // The cursor files in the gfx folder, in the order of the mouse's cursor
    // numbers; cursor 1 is the busy cursor the start-up shows.
    static constexpr int CURSOR_COUNT = 13;
    static constexpr int BUSY_CURSOR = 1;
    static const char* const CURSOR_FILES[CURSOR_COUNT];

    // Makes the window (CWindowException when there is none) and a clock
    // through the system. The settings are not owned.
    COrvApplication(CSystem& system, CSettings& settings);
    // The same with a window made by the caller (tests).
    COrvApplication(CSystem& system, CSettings& settings, std::unique_ptr<CApplicationWindow> window);
    // Releases the modes, the clock and the session, then music and sound
    // (the silent ones take their place on next use), the graphical map, the
    // game data, the GUI manager and the graphics object, in that order.
    ~COrvApplication() override;

    // The game's start-up, phase by phase: the defines, the engine (window,
    // mouse, keyboard, second version record), the cursors, sound and music
    // with the title music, the graphics object and every .gfx file, the GUI
    // manager and every .gui file, the databases, events, sound effects,
    // flags, the game state at the start date with the history applied, the
    // session, the first mode, the data checksum, the bookmarks and the staged
    // setup's reset. A load that fails lets its exception through.
    void Init() override;
    // GetVersion answers the second version record: "Kvnr 1.0" until the
    // engine starts, then the engine's "kvnr 1.0". GetReleaseVersion answers
    // the first: the title, minValue 1010 and the data checksum.

    // The data checksum over the data folders, added to the first version
    // record's data number.
    void CreateDataChecksum();
    // The graphics object on the SDL window; throws CWindowException, after a
    // message box, when no device can be made.
    void CreateGraphics();
    // The 3-D map of the loaded world, built once behind the loading screen
    // and timed; later calls only log. No map without a graphics device or a
    // loaded map. The first mode that shows the map calls it.
    void InitialiseMap();
    CGraphicalMap* GetGraphicalMap() const { return m_GraphicalMap.get(); }
    CAnimationDriver* GetAnimationDriver() const { return m_AnimationDriver.get(); }
    CGraphics* GetGraphics() const;
    COrvGui* GetGui() const { return m_Gui.get(); }
    // The game graphics object's loading screen; null without a window.
    CLoadingScreen* GetLoadingScreen() const;
    // Reads interface/sound.sfx into the current sound object; a missing file
    // throws CFileException.
    static void LoadSoundEffects();

    // The game's session: the single-machine one the start-up makes, until a
    // network game puts its own in its place (the old one is deleted).
    CSession* GetSession() const { return m_Session.get(); }
    void SetSession(std::unique_ptr<CSession> session);
    // A new single-machine session in place of the game's, as the start-up
    // makes it.
    void ReplaceWithLocalSession() { CreateSession(); }
    // The lobby's session, not owned; null outside the lobby. Another session
    // in its place ends one the application adopted.
    CSession* GetLobbySession() const { return m_LobbySession; }
    void SetLobbySession(CSession* session);
    // The lobby's screen goes with the front end while the game it set up
    // runs: the application keeps its session open.
    void AdoptLobbySession(std::unique_ptr<CSession> session);
    // The lobby's session runs its commands when it is not the game's; an
    // adopted one also sends the lobby server its keep-alives with the
    // stored login, since no lobby screen is there to send them.
    void UpdateLobbySession();
    // The lobby session that a game set up through the lobby keeps lost its
    // server: no keep-alives go out any more, and the game says so.
    bool IsLobbyConnectionLost() const;
    // Tests set the clock the adopted session's keep-alives read.
    void SetLobbyKeepAliveClock(std::unique_ptr<CClock> clock);
    const CLobbyKeepAlive* GetLobbyKeepAlive() const { return m_LobbyKeepAlive.get(); }
    // The game the player chose in the online lobby, which the multiplayer
    // menu joins as soon as it shows; none until the lobby's screens set it.
    const CSessionConfiguration* GetLobbyConnection() const { return m_LobbyConnection.get(); }
    void SetLobbyConnection(std::unique_ptr<CSessionConfiguration> connection);
    // The version record every session of this program carries: the release
    // record's name, numbers and minimum.
    CVersion GetSessionVersion() const;
    // The two texts of the lobby's login record, kept after a login.
    const std::string& GetLobbyLoginText(int index) const { return m_LobbyLoginTexts[index & 1]; }
    void SetLobbyLoginText(int index, const std::string& text) { m_LobbyLoginTexts[index & 1] = text; }

    // What the engine reads of the user settings: the window's size and mode,
    // the volumes and the mouse speed.
    static SApplicationSettings MakeApplicationSettings(const CSystemSettings& settings);

    CClock& GetClock() const { return *m_Clock; }
    // The map's answer to the intelligence passes' redraws, installed with
    // the graphical map; null before it.
    CMapEntrySteps* GetMapEntrySteps() const { return m_MapEntrySteps.get(); }
    // The game the program opens on, until the front end starts games.
    void SetFirstGame(const SFirstGameOptions& options) { m_FirstGame = options; }
    const SFirstGameOptions& GetFirstGame() const { return m_FirstGame; }
    // The options, once: a later front end starts no game of its own.
    SFirstGameOptions TakeFirstGame();
    // "--nudge": the front end opens the position editor at once, asked once.
    void SetPositionEditorRequested(bool requested) { m_PositionEditorRequested = requested; }
    bool TakePositionEditorRequest();
    CSettings& GetGameSettings() const { return m_GameSettings; }

    // The mode after a finished game, requested as the next idler: a new
    // front end (without a map, the mode that says there is none).
    void RequestFrontEnd();

    // The session's frame: the commands posted since the last one run before
    // the mode's update; the in-game shell and the front end run them in
    // their own frames.
    void OnFrame() override;
    // The device, the interface and the map's camera take the window's new size.
    void OnWindowResized(int width, int height) override;

private:
    void LoadCursors();
    // Silent objects when the master volume is negative; otherwise the music
    // object of the system and the game's sound object, the silent sound object
    // when the sound object cannot be made. Then the first volumes, the
    // sound's first update and the title music when the master volume is
    // above 0.
    void InitSound();
    void PlayTitleMusic();
    void ReadInterfaceGraphics(double& phaseStart);
    void CreateGui(double& phaseStart);
    // Shows the localised text of the key on the loading screen.
    void ShowLoadingText(const char* key, bool advancePicture);
    void CreateSession();
    CIdler* CreateFirstIdler();

    CSettings& m_GameSettings;
    SFirstGameOptions m_FirstGame;
    bool m_PositionEditorRequested = false;
    // Made while the application is built, deleted last.
    std::unique_ptr<CAnimationDriver> m_AnimationDriver;
    std::unique_ptr<CClock> m_Clock;
    std::unique_ptr<CSession> m_Session;
    CSession* m_LobbySession = nullptr;
    std::unique_ptr<CSession> m_AdoptedLobbySession;
    std::unique_ptr<CLobbyKeepAlive> m_LobbyKeepAlive;
    std::unique_ptr<CSessionConfiguration> m_LobbyConnection;
    std::string m_LobbyLoginTexts[2];
    // The game's graphics object, made after the window when it is an SDL window.
    std::unique_ptr<COrvGraphics> m_Graphics;
    std::unique_ptr<COrvGui> m_Gui;
    std::unique_ptr<CGameData> m_GameData;
    std::unique_ptr<CGraphicalMap> m_GraphicalMap;
    std::unique_ptr<CMapEntrySteps> m_MapEntrySteps;
};
