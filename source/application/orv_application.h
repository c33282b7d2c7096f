#pragma once
// The game's application object: the engine's application with the game's name
// and version, its own clock, the game's data and the game's start-up in Init.
// What of the start-up exists so far: the window and input, sound and music,
// the databases with the game state at the start date, the sound effects'
// definitions, the flag atlas, the first mode of the
// program, the data checksum and the start bookmarks.

#include "platform/application.h"

#include <memory>

class CGraphicalMap;
class CGraphics;
class CLoadingScreen;
class COrvGraphics;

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
    static constexpr const char* VERSION_TEXT = "Kvnr v4.02";
    static constexpr const char* SOUND_DEFINITIONS_FILE = "interface/sound.sfx";

    // Makes the window (CWindowException when there is none) and a clock
    // through the system. The settings are not owned.
    COrvApplication(CSystem& system, CSettings& settings);
    // The same with a window made by the caller (tests).
    COrvApplication(CSystem& system, CSettings& settings, std::unique_ptr<CApplicationWindow> window);
    // Deletes the bookmarks, the game data, the clock, then the music and the
    // sound objects (the silent ones take their place on next use).
    ~COrvApplication() override;

    // The game's start-up: starts the clock, shows the window and makes the
    // devices (the engine's Init), installs sound and music, loads the
    // databases and sets the game state up at the start date, reads the
    // sound effects' definitions, requests the
    // first mode, adds the data checksum to the first version record and
    // reads the start bookmarks. A load that fails lets its exception through.
    void Init() override;
    // The data checksum over the data folders, added to the first version
    // record's data number.
    void CreateDataChecksum();
    // The graphics object on the SDL window; throws CWindowException, after a
    // message box, when no device can be made.
    void CreateGraphics();
    // The 3-D map of the loaded world, built behind the loading screen once
    // the data is loaded; null without a graphics device or a map.
    void CreateGraphicalMap();
    CGraphicalMap* GetGraphicalMap() const { return m_GraphicalMap.get(); }
    CGraphics* GetGraphics() const;
    // The game graphics object's loading screen; null without a window.
    CLoadingScreen* GetLoadingScreen() const;

    // What the engine reads of the user settings: the window's size and mode,
    // the volumes and the mouse speed.
    static SApplicationSettings MakeApplicationSettings(const CSystemSettings& settings);

    CClock& GetClock() const { return *m_Clock; }
    CSettings& GetGameSettings() const { return m_GameSettings; }

private:
    // Silent objects when the master volume is negative; otherwise the music
    // object of the system and the game's sound object, the silent sound object
    // when the sound object cannot be made. Then the first volumes and the
    // sound's first update.
    void InitSound();
    // Reads the sound definitions into the current sound object.
    void LoadSoundEffects();

    CSettings& m_GameSettings;
    std::unique_ptr<CClock> m_Clock;
    // The game's graphics object, made after the window when it is an SDL window.
    std::unique_ptr<COrvGraphics> m_Graphics;
    std::unique_ptr<CGameData> m_GameData;
    std::unique_ptr<CGraphicalMap> m_GraphicalMap;
};
