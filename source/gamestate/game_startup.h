#pragma once
// The start-up road that the window program and the headless driver share:
// the game's arguments, the file system mounted with the user folder and
// the content packages, the system object, the logs and the settings; then
// the game data (the database load phase, the map, the game state set up at
// the start date with the history applied) and its release in reverse order.

#include "gamestate/first_game.h"
#include "platform/clock.h"
#include "vfs/game_file_system.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CClock;
class CLoadingScreen;
class CMap;
class CSystem;

struct SStartupOptions
{
    SMountOptions m_Mount;
    std::string m_LogPostfix;
    std::string m_SettingsFile;
    // "threads=": the game clock's worker threads; 0 when absent or unreadable.
    int m_Threads = 0;
    // The window program plays the intro movies; the headless driver does not.
    bool m_PlayIntroMovies = false;
    // "--country TAG" and "--load NAME": the game the program opens on.
    SFirstGameOptions m_FirstGame;
    // "--nudge": the position editor instead of the front end's screens.
    bool m_PositionEditor = false;
    // "--command-log FILE": the log of the commands the games of the run
    // execute (GetProgramCommandLog); empty: none.
    std::string m_CommandLog;
    // "--time-frames N": the window program times N paused frames and N at
    // the fastest speed in its first game, logs them and quits; 0: off.
    int m_TimedFrames = 0;
};

// A whole number from 1 to 1024, else 0.
int ParseThreadCount(const std::string& value);

// The game's own arguments: "logpostfix=", "settings=", "userdir=",
// "threads=", "exclude_dlc=", "mod=" (or "-mod" and the name), "dlcmod",
// "--country", "--load", "--command-log" and "--time-frames" with the next argument, and "--nudge"; others are passed
// over.
SStartupOptions ParseStartupArguments(const std::vector<std::string>& arguments);

enum class EStartupOutcome
{
    READY,   // mounted, the system, logs and settings installed
    LISTED,  // the package listing is in the message; nothing else was started
    FAILED,  // the message says why; what was started is shut down
};

struct SStartupResult
{
    EStartupOutcome m_Outcome = EStartupOutcome::FAILED;
    std::string m_Message;
    std::string m_WriteFolder;
    // The entry's clock, started once the system exists (READY only); every
    // "Total loadtime" line measures from m_StartTime.
    std::unique_ptr<CClock> m_Clock;
    double m_StartTime = 0.0;
};

// The movie player: the program KORVANE_MOVIE_PLAYER names, else
// "movies/binkplay" in the working folder.
std::string GetMoviePlayerPath();
// The intro movies' arguments to the player, in playing order.
std::vector<std::vector<std::string>> GetIntroMovieArguments();
// Starts the player with the arguments (no shell) and waits for it to end,
// asking every pollMilliseconds. False, at once, when it could not be started.
bool RunMoviePlayer(CSystem& system, const std::string& player, const std::vector<std::string>& arguments,
                    int pollMilliseconds);
// Both intro movies, one after the other; a missing player skips them with
// one log line.
void PlayIntroMovies(CSystem& system, int pollMilliseconds = 2000);

// The video checks before the application's start-up: video memory below 50
// MB only warns (log line and message box); a pixel-shader version (major x
// 256 + minor) below 2.0 logs, shows the error box and answers false: the
// program cannot run.
bool CheckVideoHardware(int videoMemory, std::uint32_t pixelShaderVersion, CSystem& system);

// Mounts the file system, installs the system, starts the entry's clock,
// opens the log files, plays the intro movies when asked, makes this machine
// the host of its identities, registers the commands, caps the worker
// threads, reads the settings, logs the version line and reads the
// localisation tables with their timing and memory lines (none at all fails:
// the data folder is not the game's; a table that cannot be read fails with
// a message box).
SStartupResult StartUpProgram(const SStartupOptions& options, std::unique_ptr<CSystem> system);
// Releases what StartUpProgram made, in reverse order.
void ShutDownProgram();

// Deletes the live game state and the history database; the units leave
// their provinces first, so the map must still stand.
void ReleaseGameState();

// The game's data in memory for one program run.
class CGameData
{
public:
    CGameData();
    // Releases the data in reverse order: the game state, the history, the
    // map, then the definitions.
    ~CGameData();
    CGameData(const CGameData&) = delete;
    CGameData& operator=(const CGameData&) = delete;

    // The defines, the database load phase (its failure path throws), the
    // map's cache stamp when the caches were rebuilt without the renderer to
    // write it, and the live game state set up at the start date of the
    // defines with the history applied up to it. Throws CException when the
    // game state cannot be set up.
    void Load(const CClock& clock, CLoadingScreen* loadingScreen, CSystem& system);
    // The steps of Load one by one, for the window's start-up, which runs
    // other phases between them: the defines; the database load phase; the
    // events; the game state at the start date with the history applied.
    void LoadDefines();
    void LoadDatabases(const CClock& clock, CLoadingScreen* loadingScreen, CSystem& system);
    static void LoadEvents();
    void SetUpGameState();
    CMap* GetMap() const { return m_Map.get(); }

private:
    void Release();

    std::unique_ptr<CMap> m_Map;
    bool m_Loaded = false;
};
